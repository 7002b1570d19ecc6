// The main menu in a started window: the language menu and a language
// switch, the class rows of modules without some groups, the settings
// dialog (cancelled, confirmed, kept closed by a plug-in page), the
// translation editor's return, help, About, the memory figures and the
// width of the top-level items.
#include "mainwindow/window/SlideCommandQueueUnit.h"
#include "mainwindow/panels/BackgroundChoicesUnit.h"
#include "mainwindow/panels/PreviewAreaUnit.h"
#include "mainwindow/panels/StylePanelUnit.h"
#include "tests/mainwindow/LiveWindowFixture.h"

#include "core/AboutUnit.h"
#include "core/ParamsUnit.h"
#include "core/TranslateHookUnit.h"
#include "mainwindow/lists/DIBFlowImagesUnit.h"
#include "mainwindow/keys/KeyDispatcherUnit.h"
#include "mainwindow/lists/cDIBSFlowImages.h"
#include "mainwindow/window/MainMenuUnit.h"
#include "mainwindow/settings/SettingsUnit.h"
#include "output/DoubleSlideFormUnit.h"
#include "platform/IniFile.h"
#include "platform/ShellUnit.h"

#include "tests/TestSupport.h"
#include "tests/mainwindow/BackgroundPictures.h"
#include "tests/mainwindow/MainFormAccess.h"
#include "tests/mainwindow/RecordingFrame.h"
#include "tests/mainwindow/PreviewAreaProbe.h"
#include "tests/mainwindow/StylePanelProbe.h"

#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QMenu>
#include <QMenuBar>

namespace {

// Text of the English language file. A value may hold two fields split by a comma, with ~ around a
// field: "Show,~Show the slide~" gives the show button the text "Show" and the tooltip "Show the
// slide", while an empty first field, as in ",~Close~", stands before a tooltip alone. The doubled
// backslash writes a backslash and an n into the file, which the window must turn into a line
// break. The LTitle line is a decoy: the picker's title has to come from TextMessages44.
const QStringList EnglishLines = {
    "[_info_]",
    "lang=English",
    "[MainForm]",
    "N1=&File",
    "N14=&Language",
    "NSettings=&Options",
    "NTranslate=~&Interface translation~",
    "Label3D2=Preview",
    "SBShowOutScr=Show,~Show the slide~",
    "Label3D21=~Slide window~",
    "SongsPluginFrame=,Lieder",
    "TextMessages0=Whole Bible",
    "TextMessages1=Old Testament",
    "TextMessages2=New Testament",
    "TextMessages3=Apocrypha",
    "TextMessages4=Other",
    "TextMessages14=All",
    "TextMessages26=No\\nslide",
    "TextMessages44=Slide background:",
    "TextMessages45=Common background:",
    "[DIBFISlideBGForm]",
    "PngSBBClose=,~Close~",
    "LTitle=~not the picker's title~",
    "[DIBFICommonBGForm]",
    "PngSBBRefresh=,~Refresh~",
};

} // namespace

// Fixture with two languages on disk and no window yet. The tests call startWindow() themselves,
// so they can register plug-in pages or change the module paths first; what is set up after that
// call is not part of the window's creation.
class MainMenuWindow : public LiveStartedWindow
{
protected:
    // The base set-up runs first, because the lines below already use the data folder and
    // Localize. A failed ASSERT here ends the set-up, and GoogleTest then skips the test body.
    void SetUp() override
    {
        LiveStartedWindow::SetUp();
        writeLanguage("en", EnglishLines);
        // German translates a single menu item on purpose: after a switch from English, whatever
        // it lacks shows which texts stay.
        writeLanguage("de", {"[_info_]", "lang=Deutsch", "[MainForm]", "N1=&Datei"});
        // Only English gets a flag, stored under the same stem as its .lng file, so one test can
        // check an item with an icon and one without.
        QImage flag(16, 11, QImage::Format_RGB32);
        flag.fill(Qt::blue);
        ASSERT_TRUE(flag.save(DataFolder + "language/en.png"));
        // The folder is read again now that both files are there; without the rescan the count
        // below would not take them in.
        Localize->RescanLanguages();
        ASSERT_EQ(Localize->Languages().Count(), 2);
    }

    // Writes a language under its stem, the name the settings later store, or replaces the file if
    // the stem is there already. Lines are joined with CR LF and encoded as UTF-8; no line end
    // follows the last one.
    void writeLanguage(const QString &stem, const QStringList &lines)
    {
        writeFile("language/" + stem + ".lng", lines.join("\r\n").toUtf8());
    }

    QMenu *languageMenu() const { return LanguageMenuOf(Inside(form).MainMenu); }
    // A language rewrites the window's tables in place: put back for the
    // tests that follow.
    SavedWindowTexts m_savedTexts;
    // The language entries come after a fixed head of the menu, so the first FirstLanguageItem
    // actions are skipped. The list is read afresh at each call, because the entries change when
    // the translation editor returns.
    QList<QAction *> languageItems() const { return languageMenu()->actions().mid(FirstLanguageItem); }
    // Finds an item by the caption from the file's "lang=" line, not by the stem: "Deutsch" finds
    // the entry of de.lng. The match is exact, and the result is null when no item has that text.
    QAction *languageItem(const QString &caption) const
    {
        for (QAction *item : languageItems())
            if (item->text() == caption)
                return item;
        return nullptr;
    }
    // The class list's texts from top to bottom; an empty list gives an empty result.
    QStringList classRows() const
    {
        QStringList rows;
        for (int row = 0; row < Inside(form).LBClass->count(); ++row)
            rows << Inside(form).LBClass->item(row)->text();
        return rows;
    }
    // The caption is returned with the ampersand that marks its access key, so expected values are
    // written as "&File".
    QString menuCaption(const char *name) const { return form->FindMenuItem(name)->text(); }
    // The rows of the four navigation lists.
    QList<int> place() const
    {
        // A list without a current row gives -1, so comparing two places also catches a selection
        // that was lost.
        return {Inside(form).LBClass->currentRow(), Inside(form).LBBook->currentRow(), Inside(form).LBChapter->currentRow(),
                Inside(form).LBVerse->currentRow()};
    }
};

// Nothing is chosen here: the menu shows what the rescan found, the window keeps its built-in
// Russian texts, and no item is marked as the default.
TEST_F(MainMenuWindow, TheLanguageMenuListsEachLanguageWithItsFlag)
{
    startWindow();
    const QList<QAction *> items = languageItems();
    ASSERT_EQ(items.size(), 2);
    // An entry of the fixed head, which languageItems() passes over.
    EXPECT_EQ(languageMenu()->actions()[1]->objectName(), "N26");
    QAction *english = languageItem("English");
    QAction *german = languageItem("Deutsch");
    ASSERT_TRUE(english && german);
    EXPECT_FALSE(english->icon().isNull());
    EXPECT_TRUE(german->icon().isNull());
    EXPECT_EQ(languageMenu()->defaultAction(), nullptr) << "no language loaded";
    EXPECT_EQ(form->FindMenuItem("NTranslate")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F12));
    // The key is appended to the hint in brackets; the language switch has to keep this form.
    EXPECT_EQ(PreviewAreaProbe(Inside(form).PreviewArea).SBShowOutScr()->toolTip(), "Показать слайд (F5)");
}

// Follows one window through two switches, English and then German. It checks the texts, the
// plug-in page, the stored setting and the menu mark, then that keys and menu items still fire
// once, and last what the settings file holds.
TEST_F(MainMenuWindow, ChoosingALanguageTranslatesTheWindowAndIsStored)
{
    // Registered before the start, since the window builds its tabs while it is created. The page
    // gets tab index 2, behind the Bible and Text pages.
    TRecordingFrame *frame = RegisterRecordingFrame();
    startWindow();
    EXPECT_EQ(Inside(form).MainPageControl->tabText(2), "Songs");
    // Drops what the page logged during the start, so that the exact comparison below sees the
    // switch alone.
    frame->log.clear();
    languageItem("English")->trigger();

    EXPECT_EQ(Localize->LanguageStem(), "en");
    EXPECT_EQ(menuCaption("N1"), "&File");
    EXPECT_EQ(menuCaption("NTranslate"), "&Interface translation");
    EXPECT_EQ(Inside(form).MainMenu->findChild<QMenu *>("N14")->title(), "&Language");
    EXPECT_EQ(PreviewAreaProbe(Inside(form).PreviewArea).CTSSelectViewport()->Tabs()->Strings(0), "Preview");
    EXPECT_EQ(PreviewAreaProbe(Inside(form).PreviewArea).CTSRealViewport()->Tabs()->Strings(0), "Slide window");
    ASSERT_NE(Inside(form).SlideViewport, nullptr);
    // The carriage returns and outer blanks of the slide's caption are taken away, so the
    // comparison rests on the words and the one line break.
    EXPECT_EQ(Inside(form).SlideViewport->DIBITNoSlide().Caption().remove(QLatin1Char('\r')).trimmed(), "No\nslide");
    // The picker titles come from the window's message table, entries 44 and 45. The LTitle line
    // in the picker's own section must not win.
    EXPECT_EQ(Inside(form).BackgroundChoices->SlidePicker()->Form()->LTitle->text(), "Slide background:");
    EXPECT_EQ(Inside(form).BackgroundChoices->CommonPicker()->Form()->LTitle->text(), "Common background:");
    EXPECT_EQ(Inside(form).BackgroundChoices->SlidePicker()->Form()->PngSBBClose->toolTip(), "Close");
    EXPECT_EQ(Inside(form).BackgroundChoices->CommonPicker()->Form()->PngSBBRefresh->toolTip(), "Refresh");
    // The rows are already in the list when the language changes, so the switch has to rewrite
    // them in place.
    EXPECT_EQ(classRows(), (QStringList{"Whole Bible", "Old Testament"}));
    EXPECT_EQ(BranchGroupName(2), "New Testament") << "a module read from now on";
    // Comparing the whole log shows that the page was told once and received no other call.
    EXPECT_EQ(frame->log, QStringList{"Localize 1"});
    // The page's caption is the second field of "SongsPluginFrame=,Lieder"; the first one is
    // empty.
    EXPECT_EQ(Inside(form).MainPageControl->tabText(2), "Lieder");
    // The setting holds the file's stem, not the caption shown in the menu.
    EXPECT_EQ(params->Ini->ReadString("settings", "localize", ""), "en");
    EXPECT_EQ(languageMenu()->defaultAction(), languageItem("English"));
    EXPECT_TRUE(languageItem("English")->font().bold());
    EXPECT_EQ(PreviewAreaProbe(Inside(form).PreviewArea).SBShowOutScr()->text(), "Show");
    EXPECT_EQ(PreviewAreaProbe(Inside(form).PreviewArea).SBShowOutScr()->toolTip(), "Show the slide (F5)");

    // The other one: what it lacks keeps the first one's text.
    languageItem("Deutsch")->trigger();
    EXPECT_EQ(menuCaption("N1"), "&Datei");
    EXPECT_EQ(menuCaption("NTranslate"), "&Interface translation");
    EXPECT_EQ(params->Ini->ReadString("settings", "localize", ""), "de");
    EXPECT_EQ(languageMenu()->defaultAction(), languageItem("Deutsch"));
    EXPECT_FALSE(languageItem("English")->font().bold());
    // German has no hint for this button, so the English one stays. The key must be added to the
    // bare hint: added to the text already shown, it would read "Show the slide (F5) (F5)" after
    // the second switch.
    EXPECT_EQ(PreviewAreaProbe(Inside(form).PreviewArea).SBShowOutScr()->toolTip(), "Show the slide (F5)") << "one key, however often applied";
    // The menu still only shows the keys: the key dispatcher fires each
    // command once, from its key or from its item.
    for (const QAction *item : Inside(form).MainMenu->findChildren<QAction *>()) {
        // Items without a key are passed over, as a QAction's context is Qt::WindowShortcut unless
        // it is set. With Qt::WidgetShortcut, Qt does not fire a key across the whole window
        // beside the dispatcher.
        if (!item->shortcut().isEmpty()) {
            EXPECT_EQ(item->shortcutContext(), Qt::WidgetShortcut) << item->objectName().toStdString();
        }
    }
    EXPECT_EQ(form->FindMenuItem("N24")->shortcut(), QKeySequence(Qt::Key_F5));
    // What the first show posted goes first.
    QCoreApplication::processEvents();
    PostedCommands posted;
    form->installEventFilter(&posted);
    // The window is activated and the verse list focused first, so that the key press takes the
    // path it takes in use.
    form->activateWindow();
    Inside(form).LBVerse->setFocus();
    pressKey(Inside(form).LBVerse, Qt::Key_F5);
    form->FindMenuItem("N24")->trigger();
    QCoreApplication::processEvents();
    // One entry comes from the key and one from the menu item. A third would mean that the key had
    // also fired the item's own shortcut.
    EXPECT_EQ(posted.commands, QList<int>({UM_SHOWSLIDE, UM_SHOWSLIDE}));
    // The filter goes before the queue runs, so that it no longer holds back what the window posts
    // to itself.
    form->removeEventFilter(&posted);
    // The two shows, caught above before their turn, run and end: the
    // switch given after them waits for their change otherwise.
    Inside(form).SlideCommands->RunWaiting();
    ticksUntilIdle();
    // A switch fired twice would switch back.
    const bool common = params->ShowCommonBackGr;
    pressKey(Inside(form).LBVerse, Qt::Key_F9, Qt::ControlModifier);
    EXPECT_EQ(params->ShowCommonBackGr, !common);
    // The menu item flips the same switch back, so the test leaves the setting as it found it and
    // shows that this way, too, fires once.
    form->FindMenuItem("N30")->trigger();
    EXPECT_EQ(params->ShowCommonBackGr, common);

    // The choice is what the next start loads.
    params->Save();
    // A second reader on the same path sees what reached the disk, not the values params holds in
    // memory.
    TIniFile stored(DataFolder + "Lumiscript.ini");
    EXPECT_EQ(stored.ReadString("settings", "localize", ""), "de");
}

// The choice reaches the file at once, not first at the end of the run: a
// run that ends in a crash starts again in the language chosen. The file is
// replaced whole, leaving nothing beside it.
TEST_F(MainMenuWindow, ALanguageChosenFromTheMenuIsInTheSettingsFileAtOnce)
{
    startWindow();
    // Hidden files are listed as well, so a temporary file with a leading dot would be noticed if
    // a save left it behind.
    const QStringList before = QDir(DataFolder).entryList(QDir::Files | QDir::Hidden);
    // Two choices in a row: the first may create the entry, the second has to replace it.
    for (const char *language : {"English", "Deutsch"}) {
        SCOPED_TRACE(language);
        languageItem(language)->trigger();
        // Opened anew in each round and without a call of params->Save(), so the value can only
        // have been written by the switch itself.
        const TIniFile stored(DataFolder + "Lumiscript.ini");
        EXPECT_EQ(stored.ReadString("settings", "localize", ""), Localize->LanguageStem());
        // Guards the line above: if no language were loaded, an empty stem would equal the empty
        // default and the comparison would prove nothing.
        EXPECT_FALSE(Localize->LanguageStem().isEmpty());
        QStringList files = QDir(DataFolder).entryList(QDir::Files | QDir::Hidden);
        // The settings file is taken out of both lists, so it does not matter whether it existed
        // before the first switch. All other names must be the same as before.
        files.removeAll("Lumiscript.ini");
        QStringList expected = before;
        expected.removeAll("Lumiscript.ini");
        EXPECT_EQ(files, expected);
    }
}

// The file disappears after the menu was built, so its item can still be chosen. The switch
// reports the missing file, empties the stored language, marks the chosen item all the same and
// leaves the Russian captions standing.
TEST_F(MainMenuWindow, AMissingLanguageFileIsSaidAndTheSwitchStillEnds)
{
    startWindow();
    QFile::remove(DataFolder + "language/de.lng");
    ScopedMessageBoxRecorder boxes;
    languageItem("Deutsch")->trigger();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, "Language set \"de\" not found");
    // The default "x" tells an entry stored empty from one that is not there: a missing entry
    // would give "x".
    EXPECT_EQ(params->Ini->ReadString("settings", "localize", "x"), "");
    EXPECT_EQ(languageMenu()->defaultAction(), languageItem("Deutsch"));
    EXPECT_EQ(menuCaption("N1"), "&Файл");
}

// Modules that lack some groups have rows whose numbers differ from the group numbers. These tests
// check that a language switch translates a row by its group and not by its position.
class ClassRowsWindow : public MainMenuWindow
{
protected:
    // A first module with the books of the groups given, then the window
    // started and switched to English.
    void startOn(int books, const QStringList &groups)
    {
        // The path list is emptied before the window starts, so that the module written below is
        // the first one.
        params->BiblePaths.Clear();
        QList<std::pair<QString, QString>> list;
        for (int b = 1; b <= books; ++b)
            list.append({QStringLiteral("Книга %1").arg(b), QStringLiteral("Кн%1").arg(b)});
        writeModule("Groups", "Группы", "ГР", list, groups);
        // The window still has its Russian texts on return. The tests compare those rows first and
        // then trigger the English item themselves.
        startWindow();
    }
};

// Without an Old Testament the New Testament stands in row 1. Taking the name by row number would
// turn it into TextMessages1, "Old Testament", instead of TextMessages2.
TEST_F(ClassRowsWindow, ANewTestamentModuleKeepsItsGroupName)
{
    startOn(2, {"Bible = Y", "NewTestament = Y"});
    EXPECT_EQ(classRows(), (QStringList{"Вся Библия", "Нов.Завет"}));
    languageItem("English")->trigger();
    EXPECT_EQ(classRows(), (QStringList{"Whole Bible", "New Testament"}));
}

// Both groups sit one row above their number: rows 1 and 2 must take TextMessages2 and
// TextMessages3.
TEST_F(ClassRowsWindow, NewTestamentAndApocryphaKeepTheirGroupNames)
{
    startOn(28, {"Bible = Y", "NewTestament = Y", "Apocrypha = Y"});
    EXPECT_EQ(classRows(), (QStringList{"Вся Библия", "Нов.Завет", "Неканон."}));
    languageItem("English")->trigger();
    EXPECT_EQ(classRows(), (QStringList{"Whole Bible", "New Testament", "Apocrypha"}));
}

// Row 0 has two possible names. With "Bible = N" it is TextMessages14, "All", and not
// TextMessages0, "Whole Bible", so the switch has to know which of them the row shows.
TEST_F(ClassRowsWindow, AModuleListedWithoutABibleKeepsItsAllRow)
{
    startOn(40, {"Bible = N", "OldTestament = Y", "NewTestament = Y"});
    // value(0) gives an empty string for an empty list, so a missing row fails the check without
    // reading past the end.
    ASSERT_EQ(classRows().value(0), "Всё");
    languageItem("English")->trigger();
    EXPECT_EQ(classRows().value(0), "All");
}

TEST_F(MainMenuWindow, CancellingTheSettingsChangesNothing)
{
    startWindow();
    openPlace(1, 1, 2);
    const QList<int> before = place();
    const QString quote = Inside(form).PreviewForm->FQuote;
    const QRect bounds = Inside(form).PreviewForm->geometry();
    bool opened = false;
    // The handler is set before the trigger, because trigger() returns only when the modal dialog
    // has closed. The handler therefore has to close it.
    whenModal<TSettingsForm>([&](TSettingsForm *settings) {
        opened = true;
        // TopDialogForm names the dialog while it is open and must be null again once it has
        // closed.
        EXPECT_EQ(TopDialogForm, settings);
        settings->BBCancelClick();
    });
    form->FindMenuItem("NSettings")->trigger();
    EXPECT_TRUE(opened);
    EXPECT_EQ(place(), before);
    EXPECT_EQ(Inside(form).PreviewForm->FQuote, quote);
    EXPECT_EQ(Inside(form).PreviewForm->geometry(), bounds);
    EXPECT_EQ(TopDialogForm, nullptr);
}

// Confirming rebuilds the lists and scans the pictures again. The place, the quote and the running
// slide must come through unchanged, although no setting is altered in the dialog.
TEST_F(MainMenuWindow, ConfirmedSettingsKeepThePlaceAndLeaveTheSlideAsItIs)
{
    startWindow();
    openPlace(1, 1, 2);
    const QList<int> before = place();
    const QString quote = Inside(form).PreviewForm->FQuote;
    showSlide();
    // Lets the show come to rest, so that a phase other than 0 further down can only come from the
    // dialog.
    ticksUntilIdle();
    ASSERT_GT(live->TextLevel, 0);
    // A picture folder given since the start.
    ASSERT_TRUE(writeJpeg(DataFolder + "Pictures/a.jpg", Qt::red));
    // The folder goes straight into params and not through the dialog, so the pickers know nothing
    // of it yet. The counts taken next are those from before the scan.
    params->PicturePaths.Add("Pictures");
    const qsizetype slidePictures = Inside(form).BackgroundChoices->SlidePicker()->Items().Count();
    const qsizetype commonPictures = Inside(form).BackgroundChoices->CommonPicker()->Items().Count();
    whenModal<TSettingsForm>([&](TSettingsForm *settings) { settings->BBOkClick(); });
    form->FindMenuItem("NSettings")->trigger();
    EXPECT_EQ(place(), before) << "the rebuilt lists selected their first rows";
    EXPECT_EQ(Inside(form).BackgroundChoices->SlidePicker()->Items().Count(), slidePictures + 1)
        << "the pictures are scanned again";
    EXPECT_EQ(Inside(form).BackgroundChoices->CommonPicker()->Items().Count(), commonPictures + 1);
    EXPECT_EQ(Inside(form).PreviewForm->FQuote, quote);
    // The expected bounds are computed from the panel and target sizes as they are now, because
    // the test panel has no fixed size.
    const QRect fitted = FitPreviewRect(PreviewAreaProbe(Inside(form).PreviewArea).PreviewPanel()->width(), PreviewAreaProbe(Inside(form).PreviewArea).PreviewPanel()->height(),
                                        Inside(form).PreviewForm->TargetWidth(), Inside(form).PreviewForm->TargetHeight());
    EXPECT_EQ(Inside(form).PreviewForm->geometry(), fitted);
    EXPECT_EQ(live->FPhase, 0) << "nothing the slide is laid out with changed: it stays as it is drawn";
    EXPECT_FALSE(live->DIBImageSnapShot().Visible() && live->DIBImageSnapShot().Opacity() > 0);
    // More ticks show that no change of the slide was merely waiting for its turn.
    ticksUntilIdle();
    EXPECT_EQ(live->FQuote, quote);
}

// Pages are asked in the order they were registered, and the first refusal ends the round: the
// second page is not asked and the dialog does not open.
TEST_F(MainMenuWindow, APlugInPageThatRefusesKeepsTheSettingsClosed)
{
    TRecordingFrame *first = RegisterRecordingFrame("Hymns");
    TRecordingFrame *second = RegisterRecordingFrame();
    startWindow();
    first->maySaveOrRevert = false;
    bool opened = false;
    // Set once for both attempts: the first trigger opens nothing, so the handler is still waiting
    // when the second one opens the dialog.
    whenModal<TSettingsForm>([&](TSettingsForm *settings) {
        opened = true;
        settings->BBCancelClick();
    });
    form->FindMenuItem("NSettings")->trigger();
    EXPECT_FALSE(opened);
    EXPECT_TRUE(first->log.contains("SaveOrRevert"));
    EXPECT_FALSE(second->log.contains("SaveOrRevert"));
    // Both agree: the dialog opens.
    first->maySaveOrRevert = true;
    form->FindMenuItem("NSettings")->trigger();
    EXPECT_TRUE(opened);
}

// The editor is replaced by a handler that changes the language files and reports two things: its
// return value says whether the edit was confirmed, and the changed flag whether the current
// language was edited. Three runs cover cancelled, confirmed for another language, and confirmed
// for the current one.
TEST_F(MainMenuWindow, TheTranslationEditorsReturnRebuildsTheLanguages)
{
    startWindow();
    languageItem("English")->trigger();
    // A caption set by hand shows that the return from the editor resets it, even after a cancel.
    StylePanelProbe(Inside(form).StylePanel).GBBackGr()->setTitle("Фон");
    bool ok = false, current = false;
    QWidget *edited = nullptr;
    // The lambda holds ok and current by reference, so the test picks the outcome of the next run
    // by setting them. The former handler is kept, to be put back at the end.
    const TranslateEditorHandler previous = SetTranslateEditorHandler([&](QWidget *window, bool &changed) {
        edited = window;
        // The editor adds a language and changes the current one.
        writeLanguage("fr", {"[_info_]", "lang=Français"});
        QStringList lines = EnglishLines;
        // The new line has to stand inside the [MainForm] section, so it goes right behind that
        // heading; appended at the end it would belong to the last picker's section.
        lines.insert(lines.indexOf("[MainForm]") + 1, "N2=&Quit");
        writeLanguage("en", lines);
        Localize->RescanLanguages();
        // The engine already holds the new text for N2 after this, in each of the runs. Whether
        // the window takes it over depends on the flag set next.
        Localize->LoadLanguage(Localize->LanguageStem());
        changed = current;
        return ok;
    });

    // Cancelled: nothing but the group box's caption. Ctrl+F12 reaches it
    // through the key dispatcher.
    ASSERT_NE(Inside(form).KeyDispatcher, nullptr);
    EXPECT_TRUE(Inside(form).KeyDispatcher->Dispatch(QKeyCombination(Qt::ControlModifier, Qt::Key_F12)));
    EXPECT_EQ(edited, form.get());
    // The French file exists by now, but a cancelled editor leaves the menu with its two entries.
    EXPECT_EQ(languageItems().size(), 2);
    EXPECT_EQ(StylePanelProbe(Inside(form).StylePanel).GBBackGr()->title(), " ");
    // Another language edited: the menu only.
    ok = true;
    form->FindMenuItem("NTranslate")->trigger();
    EXPECT_EQ(Localize->LanguageStem(), "en");
    EXPECT_EQ(languageItems().size(), 3);
    // N2 keeps its Russian text: the English file had no such line when the window was translated,
    // and the editor reported no change of the current language.
    EXPECT_EQ(menuCaption("N2"), "&Выход");
    EXPECT_EQ(languageMenu()->defaultAction(), languageItem("English"));
    // The current one: the window follows it.
    current = true;
    form->FindMenuItem("NTranslate")->trigger();
    EXPECT_EQ(menuCaption("N2"), "&Quit");
    // Still three: the entries are rebuilt, not added to those already there.
    EXPECT_EQ(languageItems().size(), 3);
    EXPECT_NE(languageItem("Français"), nullptr);
    // The handler refers to locals of this test, so it must not stay installed after the test
    // ends.
    SetTranslateEditorHandler(previous);
}

// Both recorders stand in for the outside world: one notes links instead of opening them, the
// other notes boxes instead of waiting for an answer.
TEST_F(MainMenuWindow, HelpWithoutItsFileSaysSoAndOpensNothing)
{
    startWindow();
    ScopedOpenUrlRecorder links;
    ScopedMessageBoxRecorder boxes;
    form->FindMenuItem("N6")->trigger();
    EXPECT_TRUE(links.opened.isEmpty());
    ASSERT_EQ(boxes.shown.size(), 1);
    // Only the end is compared, since the folder in front of the name changes with the test's data
    // folder.
    EXPECT_TRUE(boxes.shown[0].text.endsWith("Help 2.3.chm"));
    EXPECT_EQ(boxes.shown[0].parent, form.get());
}

TEST_F(MainMenuWindow, AboutAndMemory)
{
    startWindow();
    bool about = false;
    whenModal<TAboutBox>([&](TAboutBox *box) {
        // Compared while the box is open, because the global is null again once it has closed.
        about = AboutBox == box;
        box->OKButtonClick();
    });
    form->FindMenuItem("N5")->trigger();
    EXPECT_TRUE(about);
    EXPECT_EQ(AboutBox, nullptr);

    // The item is not shown in the menu, so the action is triggered directly.
    QAction *memory = form->FindMenuItem("N17");
    EXPECT_FALSE(memory->isVisible());
    ScopedMessageBoxRecorder boxes;
    memory->trigger();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].caption, "Память");
    EXPECT_TRUE(boxes.shown[0].text.startsWith("Занято памяти: "));
    EXPECT_FALSE(boxes.shown[0].text.contains("?")) << "this system tells its figures";
}

// The expected width is the caption measured in the menu bar's font plus 16. The ampersand counts
// as a character in it, although the menu does not draw it.
TEST_F(MainMenuWindow, TopLevelItemsAreTheirCaptionsWidthAndSixteen)
{
    startWindow();
    const QFontMetrics canvas(Inside(form).MainMenu->font());
    for (const char *name : {"N1", "N18", "N4"}) {
        QAction *item = form->FindMenuItem(name);
        EXPECT_EQ(Inside(form).MainMenu->actionGeometry(item).width(), canvas.horizontalAdvance(item->text()) + 16) << name;
    }
    // The same check with the caption written out, so that it does not lean on what text()
    // returns.
    EXPECT_EQ(Inside(form).MainMenu->actionGeometry(form->FindMenuItem("N1")).width(),
              canvas.horizontalAdvance("&Файл") + 16);
    EXPECT_FALSE(form->FindMenuItem("N2")->icon().isNull());
}
