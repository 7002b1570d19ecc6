// A language file as the translation editor reads and writes it back: the
// editor opened on a small window, the language chosen, its rows filled, and
// saved; read again and saved again, the file stays the same bytes, and the
// editor shows every row as before.
#include "fuzz/FuzzSupport.h"

#include "core/LocalizeUnit.h"
#include "platform/FileUtils.h"
#include "translation/LocalizeTranslateUnit.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// The window the editor translates: a caption, a label, a field and a button.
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
        return w;
    }();
    return *window;
}

// The editor on the language "xx" (its file is the only one), saved: the
// file's bytes and the rows the editor showed.
QByteArray openAndSave(QStringList &rows)
{
    TLocalizeTranslateForm editor;
    editor.SetTranslatedForm(&translatedWindow());
    editor.FormShow();
    const int index = editor.CBLangList->count() > 0 ? 0 : -1;
    if (index < 0)
        return QByteArray();
    editor.CBLangList->setCurrentIndex(index);
    editor.CBLangListChange();
    rows.clear();
    for (int i = 0; i < editor.LVObjects->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = editor.LVObjects->topLevelItem(i);
        rows.append(row->text(0) + QLatin1Char('|') + row->text(1) + QLatin1Char('|') + row->text(2));
    }
    editor.SetModified();
    editor.TBSaveClick();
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
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FileUtils::removeTree(Fuzz::Folder() + QStringLiteral("language"));
    Fuzz::WriteFile(QStringLiteral("language/xx.lng"), Fuzz::Bytes(data, size));
    Localize->RescanLanguages();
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
