// The English language the program brings (bundle/language: en.lng and its
// flag en.png): it translates every text of every window the translation
// editor lists and of every message table, the Songs page's among them; it
// reaches the data folder at the first start; chosen from the language menu
// it turns the windows, their messages and Qt's own texts English, and so
// they stay after a restart. Qt's own texts are Russian in the built-in
// interface.
#include "core/LocalizeUnit.h"
#include "core/QtTextsUnit.h"
#include "mainwindow/FontExtSettUnit.h"
#include "mainwindow/MainMenuUnit.h"
#include "output/SlideFormUnit.h"
#include "plugins/SongColorSetUnit.h"
#include "plugins/SongsPlugUnit.h"
#include "translation/FormFactoryUnit.h"

#include "tests/TestSupport.h"
#include "tests/mainwindow/NavigationFixture.h"
#include "tests/output/TestFonts.h"

#include <QAbstractButton>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <QToolButton>

namespace {

const QString BundledLanguages = QStringLiteral(LUMI_SOURCE_DIR "/bundle/language/");

bool hasCyrillic(const QString &text)
{
    for (const QChar c : text)
        if (c.script() == QChar::Script_Cyrillic)
            return true;
    return false;
}

} // namespace

class EnglishInterface : public StartedWindow
{
protected:
    void SetUp() override
    {
        StartedWindow::SetUp();
        ASSERT_TRUE(loadTestFonts());
        writeModule("RST", "Библия", "RST", {{"Бытие", "Быт"}});
        ASSERT_TRUE(QDir().mkpath(DataFolder + "language"));
        for (const char *file : {"en.lng", "en.png"})
            ASSERT_TRUE(QFile::copy(BundledLanguages + file, DataFolder + "language/" + file)) << file;
        Localize->RescanLanguages();
        RegisterSongsPlugin();
        popup = std::make_unique<TFontExtSettForm>();
    }
    void TearDown() override
    {
        InstallQtTexts(QLocale::C);
        form.reset();
        popup.reset();
        restoreBuiltInTables();
        StartedWindow::TearDown();
    }

    // A loaded language rewrites the program's tables in place; the engine
    // recorded their built-in texts, which the tests that follow expect.
    void restoreBuiltInTables()
    {
        TClassesStringList<TMessageSectionList> &registered = Localize->MessageSections();
        for (qsizetype f = 0; f < registered.Count(); ++f) {
            const TValueList *originals = TLocalize::FindList(Localize->Originals(), registered.Strings(f), false);
            if (!originals)
                continue;
            for (const TMessageSection &table : *registered.GetObject(f))
                for (qsizetype n = 0; n < table.Table->size(); ++n) {
                    const qsizetype line = originals->IndexOfName(table.Section + QString::number(n));
                    if (line >= 0)
                        (*table.Table)[n] = TLocalize::DecodeLineBreaks(originals->ValueFromIndex(line));
                }
        }
    }

    // Every window of the translation editor's list made once, the legend
    // dialog's table registered as its showing does: the engine then holds
    // the built-in texts of all of them and of every table.
    void recordEveryWindow()
    {
        for (int i = 0; i < TranslatableFormNames().size(); ++i) {
            bool callerFrees = false;
            QWidget *window = CreateFormForTranslation(i, callerFrees);
            if (auto *legend = qobject_cast<TSongColorsetForm *>(window))
                legend->FormShow();
            if (callerFrees)
                delete window;
        }
    }

    // The lines of the built-in Russian texts that the loaded language lacks,
    // or gives in Russian, as a language file holds them. Texts without
    // Cyrillic letters (numbers, symbols, "X") need none, and an unnamed
    // control has no key of its own: all of a window's share "".
    QString untranslated()
    {
        QString missing;
        TClassesStringList<TValueList> &originals = Localize->Originals();
        for (qsizetype f = 0; f < originals.Count(); ++f) {
            const QString window = originals.Strings(f);
            const TValueList *texts = originals.GetObject(f);
            const TValueList *language = TLocalize::FindList(Localize->Sections(), window, false);
            QString lines;
            for (qsizetype i = 0; i < texts->Count(); ++i) {
                const QString key = texts->Name(i);
                const QString original = texts->ValueFromIndex(i);
                if (key.isEmpty() || !hasCyrillic(original))
                    continue;
                const QString value = language ? language->Value(key) : QString();
                if (value.isEmpty() || hasCyrillic(value))
                    lines += key + "=" + original + "\n";
            }
            if (!lines.isEmpty())
                missing += "[" + window + "]\n" + lines;
        }
        return missing;
    }

    std::unique_ptr<TFontExtSettForm> popup;
    // The main window's tables and the texts made from them, put back.
    SavedWindowTexts m_savedTexts;
};

TEST_F(EnglishInterface, TranslatesEveryTextOfEveryWindowAndTable)
{
    startWindow();
    recordEveryWindow();
    Localize->LoadLanguage("en");
    ASSERT_EQ(Localize->LanguageName(), "English");
    const QString missing = untranslated();
    EXPECT_TRUE(missing.isEmpty()) << missing.toStdString();
}

TEST_F(EnglishInterface, EveryKeyOfTheFileBelongsToAWindowOrTableOfTheProgram)
{
    startWindow();
    recordEveryWindow();
    Localize->LoadLanguage("en");
    QString unknown;
    TClassesStringList<TValueList> &sections = Localize->Sections();
    for (qsizetype s = 0; s < sections.Count(); ++s) {
        const TValueList *originals = TLocalize::FindList(Localize->Originals(), sections.Strings(s), false);
        const TValueList *lines = sections.GetObject(s);
        // An empty key would give its text to every unnamed control.
        for (qsizetype i = 0; i < lines->Count(); ++i)
            if (!originals || lines->Name(i).isEmpty() || originals->IndexOfName(lines->Name(i)) < 0)
                unknown += "[" + sections.Strings(s) + "] " + lines->Name(i) + "\n";
    }
    EXPECT_TRUE(unknown.isEmpty()) << unknown.toStdString();
}

// A question box as the program shows one, its button texts read while it
// is open; answered No.
QStringList questionButtons(QWidget *parent)
{
    const MessageBoxHandler previous = SetMessageBoxHandler({});
    QStringList texts;
    whenModal<QMessageBox>([&](QMessageBox *box) {
        for (const QAbstractButton *button : box->buttons())
            texts << button->text();
        box->button(QMessageBox::No)->click();
    });
    ShowMessageBox("?", "Lumiscript", MsgIcon::Question, MsgButtons::YesNoCancel, parent);
    SetMessageBoxHandler(previous);
    texts.sort();
    return texts;
}

TEST_F(EnglishInterface, ChosenFromTheMenuItTurnsEverythingEnglishAndStaysSoAfterARestart)
{
    // The start-up on the built-in language: Qt's own texts are Russian too.
    LoadStartupLanguage();
    // The live window is made before the main window, as the program makes it.
    auto live = std::make_unique<TSlideForm>();
    SlideForm = live.get();
    startWindow();
    EXPECT_TRUE(hasCyrillic(live->windowTitle())) << live->windowTitle().toStdString();
    EXPECT_EQ(questionButtons(form.get()), QStringList({"&Да", "&Нет", "Отмена"}));
    EXPECT_EQ(form->FindMenuItem("N1")->text(), "&Файл");

    QMenu *languages = form->LanguageMenu();
    ASSERT_EQ(languages->actions().size(), FirstLanguageItem + 1);
    QAction *english = languages->actions()[FirstLanguageItem];
    EXPECT_EQ(english->text(), "English");
    EXPECT_FALSE(english->icon().isNull());
    english->trigger();

    const auto isEnglish = [this](const char *when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(form->FindMenuItem("N1")->text(), "&File");
        EXPECT_EQ(form->FindMenuItem("NSettings")->text(), "&Options");
        EXPECT_EQ(form->MainPageControl->tabText(0), "&Bible");
        EXPECT_EQ(form->MainPageControl->tabText(2), "&Songs");
        EXPECT_EQ(form->LBClass->item(0)->text(), "Whole Bible");
        EXPECT_EQ(MainErrorMessages.value(emWarningCaption), "Warning");
        EXPECT_FALSE(hasCyrillic(form->SBShowOutScr->toolTip())) << form->SBShowOutScr->toolTip().toStdString();
        EXPECT_EQ(questionButtons(form.get()), QStringList({"&No", "&Yes", "Cancel"}));
        EXPECT_FALSE(hasCyrillic(SlideForm->windowTitle())) << SlideForm->windowTitle().toStdString();
    };
    isEnglish("chosen from the menu");
    EXPECT_EQ(languages->defaultAction(), english);
    // A blank at a message's end survives in quotes.
    EXPECT_EQ(MainTextMessages.value(12), "John 3:16 ");

    // A restart: the settings are written as the run ends, the tables start
    // from their built-in texts, and the start-up loads the stored language.
    form.reset();
    live.reset();
    SlideForm = nullptr;
    popup.reset();
    params.reset();
    Params = nullptr;
    restoreBuiltInTables();
    InstallQtTexts(QLocale::C);
    ReleasePluginFrameList();
    engine = std::make_unique<TLocalize>();
    Localize = engine.get();
    LoadStartupLanguage();
    ASSERT_EQ(Localize->LanguageStem(), "en");
    RegisterSongsPlugin();
    popup = std::make_unique<TFontExtSettForm>();
    params = std::make_unique<TParams>(DataFolder + "Lumiscript.ini", QSize(1600, 1000));
    Params = params.get();
    // The module list is the settings dialog's to store; the test's own.
    params->BiblePaths.Add("Modules/RST/", true);
    live = std::make_unique<TSlideForm>();
    SlideForm = live.get();
    startWindow();
    isEnglish("after a restart");
    EXPECT_EQ(form->LanguageMenu()->defaultAction(), form->LanguageMenu()->actions()[FirstLanguageItem]);
    form.reset();
}
