// A language file as the translation editor reads and writes it back: the
// language chosen, the rows of a small window and of its message table made
// from it as the editor makes them, and saved; read again and saved again,
// the file stays the same bytes and every row reads as before. The rows come
// from the editor's own row functions, without the editor's window, so that
// the target tries many files a second.
#include "fuzz/FuzzSupport.h"

#include "core/LocalizeUnit.h"
#include "platform/Exceptions.h"
#include "platform/FileUtils.h"
#include "translation/TranslateRowsUnit.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>

namespace {

// The window whose texts are translated (a caption, a label, a field with a
// hint and a button) and its message table, recorded by the program's
// language engine as every window of the program is. Made once, never shown.
QStringList Messages = {QStringLiteral("Ошибка"), QStringLiteral("Внимание\nстрока"), QStringLiteral("Файл: %s"),
                        QStringLiteral("ENDOFMESSAGES")};

QDialog &translatedWindow()
{
    static QDialog *window = [] {
        auto *w = new QDialog;
        w->setObjectName(QStringLiteral("MainForm"));
        w->setWindowTitle(QStringLiteral("Главное окно"));
        auto *layout = new QVBoxLayout(w);
        auto *label = new QLabel(QStringLiteral("&План:"), w);
        label->setObjectName(QStringLiteral("LPlan"));
        auto *edit = new QLineEdit(w);
        edit->setObjectName(QStringLiteral("ESearch"));
        edit->setToolTip(QStringLiteral("Поиск"));
        auto *button = new QPushButton(QStringLiteral("Показать"), w);
        button->setObjectName(QStringLiteral("BSShow"));
        layout->addWidget(label);
        layout->addWidget(edit);
        layout->addWidget(button);
        Localize->LocalizeForm(w);
        Localize->LocalizeMessages(w, QStringLiteral("TextMessages"), &Messages);
        return w;
    }();
    return *window;
}

// The editor's steps on the first listed language (the file "xx"): the
// language loaded, the rows of the window and of its message tables, the
// language saved. The file's bytes, or nothing when no language is listed.
QByteArray openAndSave(QStringList &rows)
{
    QDialog &window = translatedWindow();
    TLocalize edited;
    if (edited.Languages().Count() == 0)
        return QByteArray();
    edited.LoadLanguage(edited.Languages()[0]->Stem);
    const QString name = window.objectName();
    const TValueList *originals = TLocalize::FindList(Localize->Originals(), name, false);
    TValueList *translations = TLocalize::FindList(edited.Sections(), name, true);
    rows.clear();
    for (const TObjectRow &row : WindowObjectRows(edited.Parser(), originals, translations, &window))
        rows.append(QStringList{row.Key, row.Type, row.Caption, row.Hint, row.NewCaption, row.NewHint}.join(u'|'));
    if (const TMessageSectionList *sections = TLocalize::FindList(Localize->MessageSections(), name, false))
        for (const TMessageSection &section : *sections)
            for (const TMessageRow &row : MessageRows(originals, *translations, section.Section, *section.Table))
                rows.append(QStringList{section.Section, row.Number, row.Original, row.Translation}.join(u'|'));
    try {
        edited.SaveLanguage();
    } catch (const EFileError &) {
        // The old file stays; what is compared is what the file holds.
    }
    QByteArray bytes;
    FileUtils::readWholeFile(TLocalize::LanguageFilePath(QStringLiteral("xx")), bytes);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::SetUp();
    static TLocalize engine;
    Localize = &engine;
    translatedWindow();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FileUtils::removeTree(Fuzz::Folder() + QStringLiteral("language"));
    Fuzz::WriteFile(QStringLiteral("language/xx.lng"), Fuzz::Bytes(data, size));
    QStringList firstRows, secondRows;
    const QByteArray first = openAndSave(firstRows);
    if (first.isEmpty())
        return 0;
    const QByteArray second = openAndSave(secondRows);
    if (second != first || secondRows != firstRows) {
        std::fprintf(stderr, "a language file changed on its way round:\n%s\n---\n%s\n", first.constData(),
                     second.constData());
        for (qsizetype i = 0; i < qMax(firstRows.size(), secondRows.size()); ++i)
            if (firstRows.value(i) != secondRows.value(i))
                std::fprintf(stderr, "row %lld: %s / %s\n", static_cast<long long>(i), qPrintable(firstRows.value(i)),
                             qPrintable(secondRows.value(i)));
        std::abort();
    }
    return 0;
}
