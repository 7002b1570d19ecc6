// The main window from the start-up to the end of the run: its named areas,
// creation with the six start-up points, the first verse in the preview, the
// settings dialog when no module opens, closing, and the geometry stored at
// the end and found again at the next start.
#include "mainwindow/panels/BackgroundChoicesUnit.h"
#include "mainwindow/panels/JournalPanelUnit.h"
#include "mainwindow/panels/PlanToolbarUnit.h"
#include "mainwindow/panels/PreviewAreaUnit.h"
#include "mainwindow/settings/SettingsPathsUnit.h"
#include "mainwindow/settings/SettingsUnit.h"
#include "mainwindow/panels/StylePanelUnit.h"
#include "tests/mainwindow/StylePanelProbe.h"
#include "mainwindow/window/WindowShellUnit.h"
#include "mainwindow/lists/cDIBSFlowImages.h"

#include "core/FirstNullUnit.h"
#include "core/ParamsUnit.h"
#include "core/PictureUnit.h"
#include "core/TitleUnit.h"
#include "output/OutScreenUnit.h"
#include "output/SlideObjectsUnit.h"
#include "platform/MessageBoxUnit.h"

#include "tests/TestSupport.h"
#include "tests/core/DataFolderFixture.h"
#include "tests/mainwindow/WindowTestSupport.h"
#include "tests/modules/BibleQtSamples.h"

#include "tests/mainwindow/RecordingFrame.h"
#include "tests/mainwindow/JournalPanelProbe.h"
#include "tests/mainwindow/PreviewAreaProbe.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QListWidget>
#include <QProgressBar>
#include <QSplitter>
#include <gtest/gtest.h>

#include <memory>

namespace {

using BibleQtSamples::bookLines;
using BibleQtSamples::textBytes;
using BibleQtSamples::writeBytes;


// Counts the close requests a window receives.
class CloseCounter : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Only close requests are counted; other events pass unnoticed.
        if (event->type() == QEvent::Close)
            ++closes;
        // False lets the event go on to the window, so counting changes nothing about how it
        // closes.
        return false;
    }
    int closes = 0;
};

// Fixture that owns the settings and leaves the window to the test. Windows are locals of the test
// body, so they are destroyed before TearDown() and can still write their geometry into params.
class MainWindow : public LocalizeEngineTest
{
protected:
    void SetUp() override
    {
        LocalizeEngineTest::SetUp();
        // The scheme factory, the sample template and the settings all have to be in place before
        // a window is created, as its start-up draws on them.
        InstallAnimSchemeFactory();
        ASSERT_TRUE(InstallSampleTemplate());
        params = std::make_unique<TParams>(DataFolder + "Lumiscript.ini", QSize(1600, 1000));
        // The global is a plain pointer to the object the fixture owns; whoever replaces params
        // has to set it again.
        Params = params.get();
    }
    // The global is cleared before its object goes, so that nothing finds a dangling pointer. The
    // base comes last, mirroring the order of SetUp().
    void TearDown() override
    {
        FreeSplash();
        Params = nullptr;
        params.reset();
        ReleasePluginFrameList();
        LocalizeEngineTest::TearDown();
    }

    // A Bible module of two books; verse texts as the verse list shows them.
    void writeBible(const QString &name)
    {
        // The folder goes below the data folder, while the path added at the end is relative to
        // it. Genesis has two chapters, with two verses and one; Exodus has one chapter with one
        // verse. The tests count on these numbers. Since the last line adds to params, the
        // settings must exist before the call.
        const QString folder = DataFolder + "Modules/" + name + "/";
        QStringList ini = {"BibleName = Библия " + name, "BibleShortName = " + name, "ChapterSign = <h4>",
                           "VerseSign = <p>", "Bible = Y", "OldTestament = Y", "BookQty = 2"};
        ini += bookLines("gen.htm", "Бытие", "Быт", 2);
        ini += bookLines("exo.htm", "Исход", "Исх", 1);
        ASSERT_TRUE(writeBytes(folder + "bibleqt.ini", textBytes(ini)));
        ASSERT_TRUE(writeBytes(folder + "gen.htm", textBytes({"<h4>1", "<p>1 В начале сотворил Бог небо и землю.",
                                                              "<p>2 Земля же была безвидна и пуста", "<h4>2",
                                                              "<p>1 Так совершены небо и земля"})));
        ASSERT_TRUE(writeBytes(folder + "exo.htm", textBytes({"<h4>1", "<p>1 Вот имена сынов Израилевых"})));
        params->BiblePaths.Add("Modules/" + name + "/", true);
    }

    // Creates, shows and then runs the event queue once, because the end of start-up is posted and
    // not called. The caller owns the window, and destroying it is what stores the geometry.
    static std::unique_ptr<TMainForm> startWindow()
    {
        std::unique_ptr<TMainForm> form(CreateMainForm());
        form->show();
        QCoreApplication::processEvents();
        return form;
    }

    // A language rewrites the window's tables in place: put back for the
    // tests that follow.
    SavedWindowTexts savedTexts;
    // Held by a smart pointer so that a test can destroy and rebuild it, which stands for the end
    // of one run and the start of the next.
    std::unique_ptr<TParams> params;
    // No box waits for an answer; a test that looks at them records its own.
    ScopedMessageBoxRecorder unexpectedBoxes;
};

// Other code and the language files find controls by their object names, so a lost name would
// break them without a compile error. Looking them up in a window that was only constructed shows
// that they exist before start-up.
TEST_F(MainWindow, EveryAreaHasItsNamedControls)
{
    TMainForm form;
    for (const char *name :
         {"MainPageControl", "TSBible", "TSText", "LBClass", "LBBook", "LBChapter", "LBVerse", "EBookFastInput",
          "EChaptFastInput", "EVersFastInput", "TabMap", "PanelSearch", "ESearch", "SBSearchToggle", "NotebookSearch",
          "PBCreaIDX", "PanelSearchRes", "LBSearchRes", "LSearchResCount", "SBHideSearchResult", "PanelModulesSel",
          "CTSBooks", "PFastInput", "EFastInput", "ETextHeader", "MText", "SBAddTextToPlan", "SBClearText", "PPlanHist",
          "PPlan", "PHistory", "LBPlanBible", "LBPlanText", "LBPlanPlug", "TBPlan", "LBHistoryBible", "LBHistoryText",
          "LBHistoryPlug", "CTSSelectViewport", "PreviewPanel", "Panel42", "CTSRealViewport", "PreviewRealPanel",
          "SBShowOutScr", "SBHideOutScr", "PSBPrewievPrev", "PSBPrewievNext", "PSBAllPrev", "PSBAllNext",
          "PSBBlackScreen", "PSBBlankSlide", "CBPageSubDiv", "CBVersSubDiv", "CBLinkSlides", "CBWordWrap",
          "SBTextColor", "SBReferColor", "SBOutLineColor", "SBShadowColor", "CBOutLineActive", "CBShadowActive",
          "PngSBOpenFontExtSett", "PngSBOpenFontSettSaveAs", "CBAnimScheme", "GBBackGr", "PngSBSelSlideBg",
          "PngSBSelCommonBg", "PngSBShowingBackGr", "PSBCommonBgToSlideBg", "PSBSlideBgToCommonBg",
          "PSBSelSlideBgAspectRatio", "PSBSelCommonBgAspectRatio", "LBBackGrFiles", "DIBFISlideBG", "DIBFICommonBG",
          "MainMenu", "ATB_GUI_FontSize", "N2", "N24", "N35", "NSettings", "NSlideConstr", "NTranslate", "N5",
          "ReactionOnF5", "ReactionOnShowBlankSlide"})
        EXPECT_NE(form.findChild<QObject *>(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_EQ(form.objectName(), "MainForm");
    EXPECT_EQ(MainForm, &form);
    EXPECT_EQ(OutScreenHost, Inside(form).OutputHost.get());
    // The picture list: preview, live, common, Bible page and Text page backgrounds.
    EXPECT_EQ(Inside(form).DIBImageListMain.Count(), 5);
}

// Counts the splash's steps through the start: four after creation and six after the first show.
// Then it follows the first verse from the lists into the preview, and the posted end of start-up
// last.
TEST_F(MainWindow, StartUpShowsTheFirstVerseBehindTheSplash)
{
    writeBible("RST");
    // Shown before the window is created, since the first four steps are counted during creation.
    ShowStartupSplash();
    ASSERT_NE(FormTitle, nullptr);
    ScopedMessageBoxRecorder boxes;

    std::unique_ptr<TMainForm> form(CreateMainForm());
    // Creation: begun, settings applied, pictures scanned, modules loaded.
    EXPECT_EQ(FormTitle->PBTitle->value(), 4);
    EXPECT_EQ(form->windowTitle(), ApplicationTitle());
    ASSERT_EQ(Inside(form).BibleModules.Count(), 1);
    EXPECT_TRUE(Inside(form).BibleModules[0]->Loaded);
    EXPECT_EQ(CurrentPluginParams, params->FindPluginParams("Bible"));
    ASSERT_NE(params->FindPluginParams("Text"), nullptr);
    EXPECT_EQ(params->FindPluginParams("Text")->defmoduletabindex, -1);

    // Shown here without startWindow(), which would also run the event queue and with it the end
    // of start-up, checked as still open below.
    form->show();
    // The class list filled and the preview ready.
    EXPECT_EQ(FormTitle->PBTitle->value(), 6);
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.shown.value(0).text.toStdString();

    ASSERT_NE(Inside(form).PreviewForm, nullptr);
    EXPECT_EQ(Inside(form).PreviewForm->parentWidget(), PreviewAreaProbe(Inside(form).PreviewArea).PreviewPanel());
    EXPECT_EQ(StylePanelProbe(Inside(form).StylePanel).CBAnimScheme()->currentText(), "Default");
    EXPECT_EQ(Inside(form).LBBook->count(), 2);
    EXPECT_EQ(Inside(form).LBChapter->count(), 2);
    ASSERT_EQ(Inside(form).LBVerse->count(), 2);
    EXPECT_EQ(Inside(form).LBVerse->currentRow(), 0);
    // The preview has to hold the same text as the selected row, not merely some verse.
    EXPECT_EQ(Inside(form).PreviewForm->FQuote, Inside(form).LBVerse->item(0)->text());
    EXPECT_TRUE(Inside(form).PreviewForm->FQuote.contains("В начале сотворил Бог"));
    EXPECT_EQ(Inside(form).PreviewForm->FReferCommon, "Бытие 1:1 ");
    EXPECT_EQ(Inside(form).CurrentQuote.Class, 1);
    EXPECT_EQ(Inside(form).CurrentQuote.Book, 0);
    EXPECT_TRUE(Inside(form).PreviewDirty);

    // The verse is drawn: the frame holds the text's white.
    const QImage frame = Inside(form).PreviewForm->ComposeFrame();
    // A pixel counts as white when its three colours are above 220, which takes in slightly darker
    // edges of the letters. The limit of 50 only proves that text was drawn, not how much.
    int white = 0;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            if (qRed(frame.pixel(x, y)) > 220 && qGreen(frame.pixel(x, y)) > 220 && qBlue(frame.pixel(x, y)) > 220)
                ++white;
    EXPECT_GT(white, 50);

    // The end of start-up was posted.
    EXPECT_FALSE(Inside(form).StartupDone);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Inside(form).StartupDone);
}

// Three ways to end up without a module: no path, a path to nothing, and a description that lists
// no books. In each the settings open on the paths page, and after a cancel the window still
// finishes its start with empty lists and an empty preview.
TEST_F(MainWindow, WithoutAModuleThatOpensTheSettingsOpenOnThePathsPageAndStartUpGoesOn)
{
    const QString broken = DataFolder + "Modules/Broken/";
    const struct
    {
        const char *what;
        QStringList paths;
    } cases[] = {
        {"no module path", {}},
        {"a folder that is gone", {"Modules/Gone/"}},
        {"a description without books", {"Modules/Broken/"}},
    };
    ASSERT_TRUE(writeBytes(broken + "bibleqt.ini", textBytes({"BibleName = Сломанный", "BookQty = 0"})));
    for (const auto &c : cases) {
        // The settings object is shared by the three rounds, so the paths of the round before are
        // removed first.
        params->BiblePaths.Clear();
        for (const QString &path : c.paths)
            params->BiblePaths.Add(path, true);
        // Takes the boxes about unreadable modules in this round; their number and wording are not
        // checked here.
        ScopedMessageBoxRecorder boxes;
        bool onPathsPage = false;
        // Set before the window is made, because the dialog opens within the start-up and would
        // otherwise have nobody to close it.
        whenModal<TSettingsForm>([&](TSettingsForm *dialog) {
            onPathsPage = dialog->PCSettings->currentWidget() == dialog->TSPath;
            dialog->BBCancelClick();
        });
        std::unique_ptr<TMainForm> form = startWindow();
        EXPECT_TRUE(onPathsPage) << c.what;
        EXPECT_EQ(SettingsForm, nullptr) << c.what;
        EXPECT_TRUE(Inside(form).BibleModules.isEmpty()) << c.what;
        EXPECT_EQ(Inside(form).LBVerse->count(), 0) << c.what;
        // The preview exists without a module as well; only its quote is empty.
        ASSERT_NE(Inside(form).PreviewForm, nullptr) << c.what;
        EXPECT_TRUE(Inside(form).PreviewForm->FQuote.isEmpty()) << c.what;
        EXPECT_TRUE(Inside(form).StartupDone) << c.what;
    }
}

TEST_F(MainWindow, AModulePathAddedInTheSettingsAtStartUpIsTheModuleStartUpGoesOnWith)
{
    writeBible("RST");
    // The module's files stay on disk and only the path is dropped, so the dialog can add it
    // again.
    params->BiblePaths.Clear();
    ShowStartupSplash();
    bool asked = false;
    whenModal<TSettingsForm>([&](TSettingsForm *dialog) {
        asked = true;
        // The splash, which stays on top, has stepped aside for the dialog.
        EXPECT_TRUE(FormTitle == nullptr || !FormTitle->isVisible());
        EXPECT_NE(qobject_cast<TMainForm *>(dialog->parentWidget()), nullptr);
        // Does what an operator would do on the paths page; OK then has to store the path, load
        // the module and let the start go on from there.
        dialog->Paths->AddModuleRow("Modules/RST/", true);
        dialog->BBOkClick();
    });
    std::unique_ptr<TMainForm> form = startWindow();
    EXPECT_TRUE(asked);
    EXPECT_EQ(params->BiblePaths.Count(), 1);
    ASSERT_EQ(Inside(form).BibleModules.Count(), 1);
    EXPECT_TRUE(Inside(form).BibleModules[0]->Loaded);
    // The lists are filled just as they are after a start with a stored path.
    EXPECT_EQ(Inside(form).LBBook->count(), 2);
    ASSERT_EQ(Inside(form).LBVerse->count(), 2);
    EXPECT_TRUE(Inside(form).PreviewForm->FQuote.contains("В начале сотворил Бог"));
    // The settings file holds the path for the next start.
    QFile file(DataFolder + "Lumiscript.ini");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A stored path is put in quotes and followed by its flag: the true passed above becomes 1.
    EXPECT_TRUE(file.readAll().contains("\"Modules/RST/\"|1"));
}

// The panel on screen can be wider than its share because of a minimum width. Storing the width
// measured would then change the share at each run, so an untouched window must write back the
// value it read.
TEST_F(MainWindow, AnUntouchedWindowWritesBackThePlanShareItRead)
{
    // A first start (the default 800 x 600 window) and one on a wide window.
    for (const int width : {800, 1500}) {
        // Each round begins like a first start: the old settings are dropped, their file is
        // deleted and new defaults are made. The file is removed after the object, which writes it
        // when it is destroyed.
        Params = nullptr;
        params.reset();
        QFile::remove(DataFolder + "Lumiscript.ini");
        params = std::make_unique<TParams>(DataFolder + "Lumiscript.ini", QSize(1600, 1000));
        Params = params.get();
        // 800 is the default width, so it is left unset there and the first round runs on defaults
        // alone.
        if (width != 800)
            params->width = width;
        writeBible("RST");
        {
            // The inner block ends the window's life before the settings are closed, because the
            // window hands its values to them when it is destroyed.
            std::unique_ptr<TMainForm> form = startWindow();
            EXPECT_EQ(form->width(), width);
            // The plan panel takes the share, but not less than it can be read at.
            EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).PPlan()->width(), PlanWidthForShare(Inside(form).JournalPanel->width(), 0.2f,
                                                              JournalPanelProbe(Inside(form).JournalPanel).SplitterPlanHist()->handleWidth(), false,
                                                              PlanSplitterMinSize))
                << width;
        }
        // Destroying the settings writes the file, which is then read back from disk.
        Params = nullptr;
        params.reset();
        QFile settings(DataFolder + "Lumiscript.ini");
        ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
        // This is the float 0.2 widened to a double and written with 15 digits and a decimal
        // comma. Any share worked out from pixels would give other digits.
        EXPECT_TRUE(settings.readAll().contains("PlanWidth=0,200000002980232\r\n")) << width;
    }

    // A panel the operator has moved stores the share it has now.
    params = std::make_unique<TParams>(DataFolder + "Lumiscript.ini", QSize(1600, 1000));
    Params = params.get();
    writeBible("RST");
    float moved = 0;
    {
        std::unique_ptr<TMainForm> form = startWindow();
        const int total = Inside(form).JournalPanel->width();
        // The plan gets half of the panel and the history the rest less the splitter's handle, so
        // the sizes add up to the total.
        JournalPanelProbe(Inside(form).JournalPanel).SplitterPlanHist()->setSizes({total / 2, total - total / 2 - JournalPanelProbe(Inside(form).JournalPanel).SplitterPlanHist()->handleWidth()});
        QCoreApplication::processEvents();
        // Taken while the window still exists, for comparison with what it stores on its way out.
        moved = PlanWidthShare(JournalPanelProbe(Inside(form).JournalPanel).PPlan()->width(), total);
    }
    // First makes sure that the splitter really moved to about a half; otherwise the next line
    // could pass with the old share.
    EXPECT_NEAR(moved, 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(params->PlanWidth, moved);
}

// Runs the window three times over the same settings. The first takes over the given geometry and
// stores a changed one, the second finds that and is closed maximised, and the third has to open
// maximised.
TEST_F(MainWindow, GeometryIsStoredAtTheEndAndRestoredAtTheNextStart)
{
    writeBible("RST");
    params->left = 30;
    params->top = 40;
    params->width = 1000;
    params->height = 700;
    params->PlanWidth = 0.4f;
    {
        std::unique_ptr<TMainForm> form = startWindow();
        EXPECT_EQ(form->pos(), QPoint(30, 40));
        EXPECT_EQ(form->size(), QSize(1000, 700));
        // The plan panel takes its stored share while the window starts.
        EXPECT_NEAR(float(JournalPanelProbe(Inside(form).JournalPanel).PPlan()->width()) / float(Inside(form).JournalPanel->width()), 0.4f, 0.02f);
        // Moved and resized after the start, so the values checked below can only come from what
        // is stored at the end.
        form->move(50, 60);
        form->resize(1100, 750);
        QCoreApplication::processEvents();
    }
    // Read after the block, since the window writes its geometry when it is destroyed.
    EXPECT_EQ(params->left, 50);
    EXPECT_EQ(params->top, 60);
    EXPECT_EQ(params->width, 1100);
    EXPECT_EQ(params->height, 750);
    EXPECT_FALSE(params->winmax);
    // The window grew from 1000 to 1100 pixels, but the plan's share stays, because the panel
    // widens in proportion.
    EXPECT_NEAR(params->PlanWidth, 0.4f, 0.02f);
    EXPECT_EQ(params->FindPluginParams("Bible")->defmoduletabindex, 0);
    EXPECT_EQ(params->FindPluginParams("Bible")->defmoduletabindexsecond, -1);

    // Closed maximised: the normal size stays as stored, the next start
    // opens maximised.
    params->PluginParamsList.Clear();
    {
        std::unique_ptr<TMainForm> form = startWindow();
        EXPECT_EQ(form->pos(), QPoint(50, 60));
        EXPECT_EQ(form->size(), QSize(1100, 750));
        form->setWindowState(Qt::WindowMaximized);
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(params->winmax);
    // Still 1100 by 750: storing the maximised size would leave the next run no normal size to go
    // back to.
    EXPECT_EQ(params->width, 1100);
    EXPECT_EQ(params->height, 750);
    params->PluginParamsList.Clear();
    // Not shown: the state must be set by the creation itself.
    std::unique_ptr<TMainForm> form(CreateMainForm());
    EXPECT_TRUE(form->windowState() & Qt::WindowMaximized);
}

// Closing asks the plug-in pages first. A refusal leaves the window open and the run going;
// consent hides the window and sends one close request to the hidden first form.
TEST_F(MainWindow, ClosingHidesTheWindowAndEndsTheRunUnlessAPageRefuses)
{
    writeBible("RST");
    // The list has to exist before the page is added, and the page must be in it before the window
    // is created. TearDown() releases the list.
    InitPluginFrameList();
    auto *frame = new TRecordingFrame;
    frame->mayClose = false;
    PluginFrameList->Add(frame);
    // This form and its counter are declared before the window, so they outlive it and can receive
    // the request it sends on closing.
    TFirstNullForm first;
    FirstNullForm = &first;
    CloseCounter counter;
    first.installEventFilter(&counter);
    params->ShowCommonBackGr = true;

    std::unique_ptr<TMainForm> form = startWindow();
    // The Bible page, the Text page and the recording one.
    EXPECT_EQ(Inside(form).MainPageControl->count(), 3);
    form->close();
    EXPECT_EQ(frame->asked, 1);
    EXPECT_TRUE(form->isVisible());
    // The flag has to be down again after a refusal, or the window would count as closing while it
    // is still in use.
    EXPECT_FALSE(Inside(form).Closing);
    EXPECT_EQ(counter.closes, 0);

    frame->mayClose = true;
    form->close();
    EXPECT_TRUE(Inside(form).Closing);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(counter.closes, 1);
    // The common background counts as off only while the live window fades.
    EXPECT_TRUE(params->ShowCommonBackGr);
}

// Here the language is loaded before the window exists, so its texts must be applied during
// creation and not by a switch in the menu. Some of them go on to other parts: the object names,
// the settings store and the picture loaders.
TEST_F(MainWindow, TheWindowsTextsFollowTheLoadedLanguage)
{
    writeFile("language/en.lng", textBytes({"[_info_]", "lang=English", "[MainForm]",
                                            "CBPageSubDiv=~&Pages~,~Split into pages~", "TextMessages44=Slide background:",
                                            "ObjTypeName1=Common reference",
                                            "ErrorMessages15=Picture not found:", "ErrorMessages7=Warning"}));
    // Rescanning makes the new file known to the engine before it is loaded by its stem.
    engine->RescanLanguages();
    engine->LoadLanguage("en");
    writeBible("RST");
    {
        std::unique_ptr<TMainForm> form(CreateMainForm());
        EXPECT_EQ(MainTextMessages.value(44), "Slide background:");
        EXPECT_EQ(Inside(form).BackgroundChoices->SlidePicker()->Title(), "Slide background:");
        EXPECT_EQ(ObjTypeNames.value(1), "Common reference");
        EXPECT_EQ(StylePanelProbe(Inside(form).StylePanel).CBPageSubDiv()->text(), "&Pages");
        EXPECT_EQ(StylePanelProbe(Inside(form).StylePanel).CBPageSubDiv()->toolTip(), "Split into pages");
        // The settings store says its save errors in the window's words.
        ASSERT_EQ(params->ErrorTexts.size(), 2);
        // Compared with the window's own table and not with a literal, so the check holds whether
        // or not the language translates that entry.
        EXPECT_EQ(params->ErrorTexts[1], MainErrorMessages.value(14));
        // So do the picture loaders' warnings.
        EXPECT_EQ(HelpersMessages.value(hmImageNotFound), "Picture not found:");
        // The language file has no line for this message, so the built-in Russian text stays
        // between the two translated ones.
        EXPECT_EQ(HelpersMessages.value(hmImageCannotOpen), "Не удается открыть изображение:");
        EXPECT_EQ(HelpersMessages.value(hmWarningCaption), "Warning");
    }
}

// Checks the links in the table of changeable keys: a row's action, menu item and button must be
// the objects with these names. A wrong link would put a changed key on the wrong item or hint.
TEST_F(MainWindow, TheChangeableKeysAreTiedToTheirActionsMenuItemsAndButtons)
{
    writeBible("RST");
    std::unique_ptr<TMainForm> form(CreateMainForm());
    // A null button means that the key has none; the comparison below then sets an empty string
    // against an empty one.
    const struct
    {
        const char *key, *action, *menuItem, *button;
    } rows[] = {
        {"ShowSlide", "ReactionOnF5", "N24", "SBShowOutScr"},
        {"HideSlide", "ReactionOnEsc", "N25", "SBHideOutScr"},
        {"MainWin", "ReactionOnF6", "N22", nullptr},
        {"ShowBackGrOnSlide", "ReactionOnF9", "N30", "PngSBShowingBackGr"},
        {"ShowBlackScreen", "ReactionOnBlackScreen", "N34", "PSBBlackScreen"},
        {"ShowBlankSlide", "ReactionOnShowBlankSlide", "N35", "PSBBlankSlide"},
    };
    // The count takes in the closing entry that marks the end of the table, so 14 rows stand
    // before it.
    ASSERT_EQ(HotKeyParams.size(), 15);
    EXPECT_EQ(HotKeyParams.last().KeyName, HotKeyTableEnd);
    for (const auto &r : rows) {
        // Looked up by name, so the order of the rows does not matter to this test.
        const auto row = std::find_if(HotKeyParams.begin(), HotKeyParams.end(),
                                      [&](const THotKeyParam &p) { return p.KeyName == r.key; });
        ASSERT_NE(row, HotKeyParams.end()) << r.key;
        ASSERT_NE(row->KeyAction, nullptr) << r.key;
        EXPECT_EQ(row->KeyAction->objectName(), r.action);
        ASSERT_NE(row->KeyMenuItem, nullptr) << r.key;
        EXPECT_EQ(row->KeyMenuItem->objectName(), r.menuItem);
        EXPECT_EQ(row->HintButton ? row->HintButton->objectName() : QString(), QString::fromLatin1(r.button));
    }
    // A menu item runs its action.
    int triggered = 0;
    // Counts at the action while the menu item is triggered, which shows that the item passes the
    // command on, and does so once.
    QObject::connect(HotKeyParams[0].KeyAction, &QAction::triggered, [&] { ++triggered; });
    HotKeyParams[0].KeyMenuItem->trigger();
    EXPECT_EQ(triggered, 1);
}

// Pure arithmetic without a window: the stored share, the place of the preview and the plan's
// width after a resize, each with its limits.
TEST(MainWindowLayout, PlanShareAndPreviewBounds)
{
    // Stored share of the plan panel.
    EXPECT_FLOAT_EQ(PlanWidthShare(100, 400), 0.25f);
    // 369 of 400 is kept as 0.9225, but 370 of 400, which is 0.925, is stored as 1: a plan that
    // takes nearly the whole panel counts as taking all of it.
    EXPECT_FLOAT_EQ(PlanWidthShare(369, 400), 0.9225f);
    EXPECT_FLOAT_EQ(PlanWidthShare(370, 400), 1.0f);
    // A panel without width gives 0 instead of a division by zero.
    EXPECT_FLOAT_EQ(PlanWidthShare(0, 0), 0.0f);

    // The preview keeps the output's aspect with equal bands on both sides.
    const struct
    {
        // Panel size, output size, expected place. The output's shape is fitted into the whole
        // panel, then 3 pixels come off each side. For 406 x 306 and 1920 x 1080 the height is 406
        // * 1080 / 1920 = 228, less 6 is 222, and (306 - 222) / 2 puts it at 42. In the third case
        // the height limits: 306 * 800 / 600 = 408, less 6 is 402.
        int pw, ph, ow, oh;
        QRect bounds;
    } cases[] = {
        {406, 306, 812, 612, QRect(3, 3, 400, 300)},
        {406, 306, 1920, 1080, QRect(3, 42, 400, 222)},
        {806, 306, 800, 600, QRect(202, 3, 402, 300)},
        {400, 300, 1920, 1080, QRect(3, 40, 394, 219)},
        {600, 300, 1024, 768, QRect(103, 3, 394, 294)},
        // A side of 0 or less: no place at all.
        {0, 300, 1920, 1080, QRect()},
        {400, -2, 1920, 1080, QRect()},
        {400, 300, -1, -1, QRect()},
        {400, 300, 1920, 0, QRect()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FitPreviewRect(c.pw, c.ph, c.ow, c.oh), c.bounds) << c.pw << "x" << c.ph << " " << c.ow << "x" << c.oh;

    // The plan panel keeps its share when the plan/history panel changes width.
    EXPECT_EQ(KeptPlanWidth(119, 598, 266), 52);
    // Old plan width, old total, new total: 200 * 1328 / 1000 is 265.6, and the fraction is cut
    // off. The line above works alike, 52.9 becoming 52.
    EXPECT_EQ(KeptPlanWidth(200, 1000, 1328), 265);
    // The result does not fall below 1, neither for a panel shrunk to nothing nor, in the next
    // line, for an old total of 0.
    EXPECT_EQ(KeptPlanWidth(100, 400, 0), 1);
    EXPECT_EQ(KeptPlanWidth(0, 0, 300), 1);
}

} // namespace
