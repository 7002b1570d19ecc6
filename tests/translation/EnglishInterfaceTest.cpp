// The languages the program brings (bundle/language: en.lng with its flag,
// and ru.lng, the built-in Russian texts as a language file, with its flag):
// English translates every text of every window the translation editor lists
// and of every message table, the Songs page's among them; Russian holds
// exactly the built-in texts. Both reach the data folder at the first start.
// Chosen from the language menu, each turns everything the windows show into
// its language at once, and so it stays after a restart. Qt's own texts are
// Russian in the built-in interface.
#include "core/AboutUnit.h"
#include "core/FoldersUnit.h"
#include "core/LocalizeUnit.h"
#include "core/QtTextsUnit.h"
#include "mainwindow/panels/FontExtSettUnit.h"
#include "mainwindow/window/MainMenuUnit.h"
#include "mainwindow/panels/PreviewAreaUnit.h"
#include "modules/CacheModuleUnit.h"
#include "output/DoubleSlideFormUnit.h"
#include "output/SlideFormUnit.h"
#include "platform/FileDialogUnit.h"
#include "plugins/SongColorSetUnit.h"
#include "plugins/SongEditNameUnit.h"
#include "plugins/SongsPlugUnit.h"
#include "tests/mainwindow/MainFormAccess.h"
#include "translation/FormFactoryUnit.h"

#include "tests/TestSupport.h"
#include "tests/mainwindow/NavigationFixture.h"
#include "tests/output/TestFonts.h"
#include "tests/translation/HandedWindow.h"
#include "tests/translation/ShownTexts.h"
#include "tests/mainwindow/PreviewAreaProbe.h"

#include <QAbstractButton>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace {

const QString BundleFolder = QStringLiteral(LUMI_SOURCE_DIR "/bundle/");

bool hasCyrillic(const QString &text)
{
    return HasCyrillic(text);
}

// A recorded line is a text of the language when its value holds a letter:
// the others are symbols, which no language changes, or the values of edit
// and combo boxes ("2,", ","), which a language file would put back into
// the boxes whenever their window is translated.
bool isLanguageText(const TValueList &lines, qsizetype i)
{
    const QString key = lines.Name(i), value = lines.ValueFromIndex(i);
    return !key.trimmed().isEmpty() && lines.IndexOfName(key) == i &&
           std::any_of(value.cbegin(), value.cend(), [](QChar c) { return c.isLetter(); });
}

} // namespace

class EnglishInterface : public StartedWindow
{
protected:
    void SetUp() override
    {
        StartedWindow::SetUp();
        ASSERT_TRUE(loadTestFonts());
        // Contents in Latin letters, so that a Cyrillic letter anywhere is
        // an interface text.
        writeModule("KJV", "King James Version", "KJV", {{"Genesis", "Gen"}, {"Exodus", "Exo"}});
        writeModule("WEB", "World English Bible", "WEB", {{"Genesis", "Gen"}});
        writeSongbook();
        params->BiblePaths.Add("Modules/evening.lmm", true);
        // The program folder is the data folder here: the version histories
        // lie beside the program, the languages reach the data folder as at
        // the first start.
        for (const char *file : {"history.txt", "history.en.txt"})
            ASSERT_TRUE(QFile::copy(BundleFolder + file, ProgramFolder + file)) << file;
        ASSERT_TRUE(InstallBundledLanguages(BundleFolder, DataFolder));
        Localize->RescanLanguages();
        RegisterSongsPlugin();
        popup = std::make_unique<TFontExtSettForm>();
    }
    void TearDown() override
    {
        InstallQtTexts(QLocale::C);
        form.reset();
        live.reset();
        SlideForm = nullptr;
        popup.reset();
        restoreBuiltInTables();
        StartedWindow::TearDown();
    }

    // A songbook "Evening" of one group and one song of two parts.
    void writeSongbook()
    {
        TModuleItem songbook;
        songbook.Kind = mkSongbook;
        songbook.Name = "Evening";
        songbook.ShortName = "EV";
        songbook.Charset = 204;
        songbook.Path = DataFolder + "Modules/evening.lmm";
        TSongName *song = songbook.Songs->AddNew();
        song->Title = "Abide with me";
        for (const char *name : {"Verse 1", "Chorus"}) {
            TSongChunk *part = song->Parts.AddNew();
            part->Name = name;
            part->Text = "Abide with me\r\nfast falls the eventide\r\n";
        }
        TSongGroup *group = songbook.Groups->AddNew();
        group->Name = "Night";
        group->SongList = {song};
        TCacheModule store;
        ASSERT_TRUE(store.SaveModule(&songbook)) << store.LastError().toStdString();
    }
    // The module list is the settings dialog's to store; the test's own.
    // Two Bibles and a songbook.
    void addModulePaths()
    {
        params->BiblePaths.Add("Modules/KJV/", true);
        params->BiblePaths.Add("Modules/WEB/", true);
        params->BiblePaths.Add("Modules/evening.lmm", true);
    }

    // The live window, then the main window, as the program makes them.
    void startProgram()
    {
        live = std::make_unique<TSlideForm>();
        SlideForm = live.get();
        startWindow();
        // The settings list whether each module has its index.
        ASSERT_TRUE(waitUntil([&] { return AllModulesSearchable(*form); }));
    }

    // The end of a run and the start of the next: the settings are written
    // as the run ends, the tables start from their built-in texts, and the
    // start-up loads the stored language.
    void restart()
    {
        form.reset();
        live.reset();
        SlideForm = nullptr;
        popup.reset();
        params.reset();
        Params = nullptr;
        restoreBuiltInTables();
        InstallQtTexts(QLocale::C);
        ReleasePluginFrameList();
        FreeTextNotFoundForms();
        engine = std::make_unique<TLocalize>();
        Localize = engine.get();
        LoadStartupLanguage();
        RegisterSongsPlugin();
        popup = std::make_unique<TFontExtSettForm>();
        params = std::make_unique<TParams>(DataFolder + "Lumiscript.ini", QSize(1600, 1000));
        Params = params.get();
        params->width = 1200;
        params->height = 800;
        addModulePaths();
        startProgram();
    }

    // A language chosen as the operator chooses it: a click on the menu's
    // title in the bar, then one on the language's item.
    void chooseLanguage(const QString &caption)
    {
        QMenu *languages = LanguageMenuOf(Inside(form).MainMenu);
        form->activateWindow();
        sendClick(Inside(form).MainMenu, Inside(form).MainMenu->actionGeometry(languages->menuAction()).center());
        ASSERT_TRUE(waitUntil([&] { return languages->isVisible(); }, 5000)) << "the language menu did not open";
        QAction *item = nullptr;
        for (QAction *a : languages->actions())
            if (a->text() == caption)
                item = a;
        ASSERT_NE(item, nullptr) << caption.toStdString() << " is not offered";
        sendClick(languages, languages->actionGeometry(item).center());
        ASSERT_TRUE(waitUntil([&] { return !languages->isVisible(); }, 5000));
    }

    // The class list's rows, of the other Bible too (its lists are made
    // when its tab is chosen).
    QStringList classRows()
    {
        QStringList rows;
        for (int tab : {1, 0}) {
            pressTab(Inside(form).CTSBooks, tab);
            EXPECT_EQ(Inside(form).ModuleIndex, tab);
            QStringList shown;
            for (int row = 0; row < Inside(form).LBClass->count(); ++row)
                shown << Inside(form).LBClass->item(row)->text();
            EXPECT_TRUE(rows.isEmpty() || rows == shown) << shown.join(", ").toStdString();
            rows = shown;
        }
        return rows;
    }

    TSongsPluginFrame *songs() const
    {
        return static_cast<TSongsPluginFrame *>(PluginFrameList->Get(PluginFrameList->Count() - 1));
    }

    // Everything the windows of the translation editor's list show (the
    // songs attributes dialog for a song, a songbook and read-only), the live
    // window's title, the no-slide text of the slide viewport, and the songs
    // page's import and save choosers, which are asked and cancelled.
    // Template object names, module names on the tabs and the names
    // languages give themselves in the language menu are contents, not
    // interface.
    TShownTexts walkEverything()
    {
        TShownTexts texts;
        TShownTextsWalk walk(texts);
        walk.data = {QRegularExpression("^SlideConstructorForm\\|(.*/)?LVObjects\\|row\\d+\\.0$"),
                     QRegularExpression("^MainForm\\|.*N14(\\|menu)?/\\d+\\|item$"),
                     QRegularExpression("^MainForm\\|(.*/)?CTSBooks\\|tab")};
        const HandedWindow handed(*form);
        const QStringList names = TranslatableFormNames();
        for (int i = 0; i < names.size(); ++i) {
            bool callerFrees = false;
            QWidget *window = CreateFormForTranslation(i, callerFrees);
            if (!window) {
                ADD_FAILURE() << names[i].toStdString() << " could not be had";
                continue;
            }
            if (auto *legend = qobject_cast<TSongColorsetForm *>(window))
                legend->FormShow();
            walk.window(names[i], window);
            if (auto *attributes = qobject_cast<TSongEditNameForm *>(window)) {
                attributes->SetMode(enkSongbook, true);
                walk.window(names[i] + ":songbook", attributes);
                attributes->SetMode(enkSong, false);
                walk.window(names[i] + ":view", attributes);
            }
            if (callerFrees)
                delete window;
        }
        walk.window("SlideForm", SlideForm);
        if (Inside(form).SlideViewport)
            walk.add("MainForm|SlideViewport|placeholder", Inside(form).SlideViewport->DIBITNoSlide().Caption());
        ScopedFileDialogAnswer choosers(std::nullopt);
        songs()->NImportModuleSoftProject->trigger();
        songs()->NNewModule->trigger();
        form->ShowPage(0);
        EXPECT_EQ(choosers.shown.size(), 2);
        for (const FileDialogRequest &chooser : choosers.shown) {
            const QString key = chooser.mode == FileDialogMode::SaveFile ? "save chooser" : "import chooser";
            walk.add(key + "||title", chooser.title);
            for (qsizetype i = 0; i < chooser.filters.size(); ++i)
                walk.add(key + QString("||type%1").arg(i), chooser.filters[i].description);
        }
        return texts;
    }

    std::unique_ptr<TFontExtSettForm> popup;
    std::unique_ptr<TSlideForm> live;
    // The main window's tables and the texts made from them, put back.
    SavedWindowTexts m_savedTexts;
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
        const HandedWindow handed(*form);
        for (int i = 0; i < TranslatableFormNames().size(); ++i) {
            bool callerFrees = false;
            QWidget *window = CreateFormForTranslation(i, callerFrees);
            if (auto *legend = qobject_cast<TSongColorsetForm *>(window))
                legend->FormShow();
            if (callerFrees)
                delete window;
        }
    }

    // The lines of the built-in texts that the loaded language lacks, or
    // gives in Russian, as a language file holds them: the translation
    // editor shows them as untranslated. Texts without letters (numbers,
    // symbols) need none, and an unnamed control has no key of its own: all
    // of a window's share "".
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
                if (!isLanguageText(*texts, i))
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

// The lines of the built-in texts that the loaded language gives otherwise
// or lacks, and of its keys that are no such text of a window or table; the
// whole expected file is written beside the test program as
// "<stem>.lng.expected".
QString differencesFromTheBuiltInTexts(TLocalize &engine)
{
    QString differences;
    TClassesStringList<TValueList> &originals = engine.Originals();
    for (qsizetype f = 0; f < originals.Count(); ++f) {
        const TValueList *texts = originals.GetObject(f);
        const TValueList *language = TLocalize::FindList(engine.Sections(), originals.Strings(f), false);
        for (qsizetype i = 0; i < texts->Count(); ++i) {
            const QString key = texts->Name(i);
            if (!isLanguageText(*texts, i))
                continue;
            const QString value = language ? language->Value(key) : QString();
            if (value != texts->ValueFromIndex(i))
                differences += "[" + originals.Strings(f) + "] " + key + ": " + texts->ValueFromIndex(i) + " / " +
                               value + "\n";
        }
    }
    TClassesStringList<TValueList> &sections = engine.Sections();
    for (qsizetype s = 0; s < sections.Count(); ++s) {
        const TValueList *texts = TLocalize::FindList(originals, sections.Strings(s), false);
        const TValueList *lines = sections.GetObject(s);
        for (qsizetype i = 0; i < lines->Count(); ++i) {
            const qsizetype line = texts ? texts->IndexOfName(lines->Name(i)) : -1;
            if (line < 0 || !isLanguageText(*texts, line))
                differences += "[" + sections.Strings(s) + "] " + lines->Name(i) + ": (none)\n";
        }
    }
    if (!differences.isEmpty()) {
        const QString stem = engine.LanguageStem();
        const QString expected = QCoreApplication::applicationDirPath() + "/" + stem + ".lng.expected";
        sections.Clear();
        for (qsizetype f = 0; f < originals.Count(); ++f) {
            const TValueList *texts = originals.GetObject(f);
            TValueList *lines = sections.GetObject(sections.AddNew(originals.Strings(f)));
            for (qsizetype i = 0; i < texts->Count(); ++i)
                if (isLanguageText(*texts, i))
                    lines->Lines.append(texts->Lines[i]);
        }
        engine.SaveLanguage();
        QFile::remove(expected);
        QFile::copy(TLocalize::LanguageFilePath(stem), expected);
        differences += "The file with the built-in texts: " + expected + "\n";
    }
    return differences;
}

TEST_F(EnglishInterface, TheRussianFileHoldsExactlyTheBuiltInTexts)
{
    startWindow();
    recordEveryWindow();
    Localize->LoadLanguage(BuiltInLanguageStem);
    ASSERT_EQ(Localize->LanguageName(), "Русский");
    const QString differences = differencesFromTheBuiltInTexts(*Localize);
    EXPECT_TRUE(differences.isEmpty()) << differences.toStdString();
}

// Texts still enclosed in the quote characters of caption values.
QString quotedTexts(const TShownTexts &texts)
{
    QString lines;
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        if (it.value().size() > 1 && it.value().startsWith('~') && it.value().endsWith('~'))
            lines += it.key() + " = " + it.value() + "\n";
    return lines;
}

// The lines of texts at fault, none expected.
#define EXPECT_NONE(lines, when) EXPECT_TRUE((lines).isEmpty()) << (when) << ":\n" << (lines).toStdString()

TEST_F(EnglishInterface, EveryWindowShowsTheChosenLanguageAtOnceAfterARestartAndBackInRussian)
{
    // What the built-in texts show, on a first run of its own: the windows
    // of the next run are made for the first time after the switch.
    LoadStartupLanguage();
    startProgram();
    const TShownTexts builtIn = walkEverything();
    ASSERT_FALSE(CyrillicTexts(builtIn).isEmpty());
    restart();
    ASSERT_EQ(Localize->LanguageStem(), "");

    chooseLanguage("English");
    ASSERT_EQ(Localize->LanguageStem(), "en");
    const TShownTexts english = walkEverything();
    EXPECT_NONE(CyrillicTexts(english), "English chosen from the menu");
    EXPECT_NONE(quotedTexts(english), "English chosen from the menu");
    EXPECT_EQ(form->windowTitle(), ApplicationTitle());

    restart();
    ASSERT_EQ(Localize->LanguageStem(), "en");
    const TShownTexts englishAgain = walkEverything();
    EXPECT_NONE(CyrillicTexts(englishAgain), "English after a restart");
    EXPECT_NONE(DifferentTexts(english, englishAgain), "English after a restart");

    chooseLanguage("Русский");
    ASSERT_EQ(Localize->LanguageStem(), BuiltInLanguageStem);
    EXPECT_NONE(DifferentTexts(builtIn, walkEverything()), "Russian chosen from the menu");
    restart();
    ASSERT_EQ(Localize->LanguageStem(), BuiltInLanguageStem);
    EXPECT_NONE(DifferentTexts(builtIn, walkEverything()), "Russian after a restart");
}

#undef EXPECT_NONE

// The language menu's items after its separator: caption and whether it
// has a flag; the current one marked "*".
QStringList languageItems(QMenu *menu)
{
    QStringList items;
    for (const QAction *item : menu->actions().mid(FirstLanguageItem))
        items << item->text() + (item->icon().isNull() ? "" : " flag") + (menu->defaultAction() == item ? " *" : "");
    items.sort();
    return items;
}

TEST_F(EnglishInterface, EnglishAndRussianChosenFromTheMenuTurnEverythingOverAndStaySoAfterARestart)
{
    // The start-up on the built-in language: Qt's own texts are Russian too.
    LoadStartupLanguage();
    startProgram();
    EXPECT_TRUE(hasCyrillic(live->windowTitle())) << live->windowTitle().toStdString();
    EXPECT_EQ(questionButtons(form.get()), QStringList({"&Да", "&Нет", "Отмена"}));
    EXPECT_EQ(form->FindMenuItem("N1")->text(), "&Файл");
    EXPECT_EQ(languageItems(LanguageMenuOf(Inside(form).MainMenu)), QStringList({"English flag", "Русский flag"}));

    const auto isEnglish = [this](const char *when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(form->FindMenuItem("N1")->text(), "&File");
        EXPECT_EQ(form->FindMenuItem("NSettings")->text(), "&Options");
        EXPECT_EQ(Inside(form).MainPageControl->tabText(0), "&Bible");
        EXPECT_EQ(Inside(form).MainPageControl->tabText(2), "&Songs");
        EXPECT_EQ(classRows(), QStringList({"Whole Bible", "Old Testament"}));
        EXPECT_EQ(songs()->LBGroup->item(0)->text(), "All songs");
        EXPECT_EQ(MainErrorMessages.value(emWarningCaption), "Warning");
        EXPECT_FALSE(hasCyrillic(PreviewAreaProbe(Inside(form).PreviewArea).SBShowOutScr()->toolTip())) << PreviewAreaProbe(Inside(form).PreviewArea).SBShowOutScr()->toolTip().toStdString();
        EXPECT_EQ(questionButtons(form.get()), QStringList({"&No", "&Yes", "Cancel"}));
        EXPECT_FALSE(hasCyrillic(SlideForm->windowTitle())) << SlideForm->windowTitle().toStdString();
        EXPECT_EQ(form->windowTitle(), ApplicationTitle());
        // A blank at a message's end survives in quotes.
        EXPECT_EQ(MainTextMessages.value(12), "John 3:16 ");
        EXPECT_EQ(languageItems(LanguageMenuOf(Inside(form).MainMenu)), QStringList({"English flag *", "Русский flag"}));
    };
    const auto isRussian = [this](const char *when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(form->FindMenuItem("N1")->text(), "&Файл");
        EXPECT_EQ(form->FindMenuItem("NSettings")->text(), "&Установки");
        EXPECT_EQ(Inside(form).MainPageControl->tabText(0), "&Библия");
        EXPECT_EQ(Inside(form).MainPageControl->tabText(2), "&Песни");
        EXPECT_EQ(classRows(), QStringList({"Вся Библия", "Ветх.Завет"}));
        EXPECT_EQ(songs()->LBGroup->item(0)->text(), "Все песни");
        EXPECT_EQ(MainErrorMessages.value(emWarningCaption), "Внимание");
        EXPECT_EQ(PreviewAreaProbe(Inside(form).PreviewArea).SBShowOutScr()->toolTip(), "Показать слайд (F5)");
        EXPECT_EQ(questionButtons(form.get()), QStringList({"&Да", "&Нет", "Отмена"}));
        EXPECT_EQ(form->windowTitle(), ApplicationTitle());
        EXPECT_EQ(languageItems(LanguageMenuOf(Inside(form).MainMenu)), QStringList({"English flag", "Русский flag *"}));
    };

    chooseLanguage("English");
    isEnglish("English chosen from the menu");
    restart();
    ASSERT_EQ(Localize->LanguageStem(), "en");
    isEnglish("English after a restart");

    // The way back.
    chooseLanguage("Русский");
    isRussian("Russian chosen from the menu");
    EXPECT_EQ(params->Ini->ReadString("settings", "localize", ""), BuiltInLanguageStem);
    restart();
    ASSERT_EQ(Localize->LanguageStem(), BuiltInLanguageStem);
    isRussian("Russian after a restart");
}
