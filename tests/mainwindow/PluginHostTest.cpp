// The plug-in host without a main window: a new frame's contents and
// defaults, its background, registration with and without the list, the bars
// of a page's flags, the plan dialogs' filter, the clickable head and the
// drawing of a journal or plan row through the frame, and the host object a
// frame is given, made of the window's parts and commands.
#include "core/ColorUnit.h"
#include "mainwindow/lists/CoolTabSet.h"
#include "mainwindow/panels/PluginHostUnit.h"
#include "mainwindow/lists/VerseListUnit.h"
#include "platform/Image32.h"
#include "platform/MessageBoxUnit.h"

#include "tests/mainwindow/RecordingFrame.h"
#include "tests/mainwindow/SearchPanelProbe.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPointer>

#include <gtest/gtest.h>

// No host is set and nothing is registered here, so these are the values that construction alone
// leaves. The three indexes start at -1, since 0 would already name a first entry. The four page
// switches start allowed, so a plug-in whose pages can't follow one has to turn it off itself.
TEST(PluginFrame, ANewFrameHasItsContentsAndDefaults)
{
    TRecordingFrame frame;
    EXPECT_EQ(frame.PluginPanel->objectName(), "PluginPanel");
    EXPECT_EQ(frame.PluginPanel->parentWidget(), &frame);
    EXPECT_EQ(frame.PlugImage->size(), QSize(16, 16));
    EXPECT_TRUE(frame.PlugImage->isHidden());
    EXPECT_EQ(frame.PMModulesTabs->objectName(), "PMModulesTabs");
    EXPECT_EQ(frame.PMMainMenuSett->objectName(), "PMMainMenuSett");
    EXPECT_TRUE(frame.PMMainMenuSett->actions().isEmpty());
    EXPECT_EQ(frame.DIBILBase.Count(), 1);
    EXPECT_EQ(frame.FModuleIndex, -1);
    EXPECT_EQ(frame.FSecondModuleIndex, -1);
    EXPECT_EQ(frame.FBackgroundIndex, -1);
    EXPECT_TRUE(frame.FAllowPageSubDivide && frame.FAllowVersSubDivide && frame.FAllowLinkSlides &&
                frame.FAllowWordWrap);
    EXPECT_EQ(frame.FSecondTabMode, 0);
    EXPECT_EQ(frame.FPageFlags, 0);
    EXPECT_EQ(frame.FFocusSource, pfsNone);
    EXPECT_EQ(frame.FSearchWords, nullptr);
    EXPECT_EQ(frame.FParams, nullptr);
}

TEST(PluginFrame, TheBackgroundIsACopyWithTheSizeOfThePictureGiven)
{
    TRecordingFrame frame;
    TImage32 red(4, 3);
    red.Fill(0xFFFF0000);
    frame.SetBackground(red);
    // The caller's picture turns green after it was handed over. The frame must still answer red,
    // or a plug-in that reuses its picture would change the background without calling
    // SetBackground.
    red.Fill(0xFF00FF00);
    const std::shared_ptr<TImage32> background = frame.GetBackground();
    ASSERT_TRUE(background);
    EXPECT_EQ(background->Width(), 4);
    EXPECT_EQ(background->Height(), 3);
    EXPECT_EQ(background->Pixel(3, 2), 0xFFFF0000u);
}

TEST(PluginFrame, WithoutAListRegistrationSaysSoAndFreesTheFrame)
{
    // The list is global and may be left over from another test. With it in place the registration
    // below would succeed and show no box.
    ReleasePluginFrameList();
    ScopedMessageBoxRecorder boxes;
    // A QPointer turns null when its object is deleted, so the test can ask whether the frame was
    // freed without touching freed memory.
    QPointer<TRecordingFrame> frame = new TRecordingFrame;
    EXPECT_FALSE(RegisterPluginFrame(frame));
    EXPECT_TRUE(frame.isNull());
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, "Plugin Manager is not install");
    EXPECT_EQ(boxes.shown[0].caption, "Error!");
    EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::OK);

    // With the list the frame joins it and stays the list's until installed.
    InitPluginFrameList();
    frame = new TRecordingFrame;
    // Registration takes the frame over whatever it returns: on false it is already deleted, on
    // true the list deletes it. A caller must not delete the frame after either result.
    EXPECT_TRUE(RegisterPluginFrame(frame));
    EXPECT_EQ(PluginFrameList->Count(), 1);
    ReleasePluginFrameList();
    EXPECT_TRUE(frame.isNull());
    EXPECT_EQ(PluginFrameList, nullptr);
}

TEST(PluginHost, APagesFlagsChooseTheBarsItShows)
{
    const struct
    {
        // The third value needs two flags at once: it is true in the rows with both ppModuleTabs
        // and ppSearch, and false where just one of them is set. The other values each follow a
        // single flag.
        int flags;
        TPageBars bars;
    } cases[] = {
        {0, {}},
        {ppModuleBar | ppModuleTabs | ppSearch, {true, true, true, true, false}},
        {ppModuleBar | ppModuleTabs | ppSearch | ppFastInput, {true, true, true, true, true}},
        {ppModuleBar | ppModuleTabs, {true, true, false, false, false}},
        {ppModuleBar | ppSearch | ppFastInput, {true, false, false, true, true}},
        // Without the bar its parts are set up all the same, unseen.
        {ppModuleTabs | ppSearch, {false, true, true, true, false}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PluginPageBars(c.flags), c.bars) << c.flags;
}

TEST(PluginHost, EveryPlugInAddsOneEntryToThePlanDialogsFilter)
{
    EXPECT_EQ(PlanFilterEntryCount(PlanDialogBaseFilter), 2);
    // An entry is a text and a mask, joined by bars. Appending "Songs" adds two parts, the text
    // with the mask in brackets and the mask itself, and so raises the count from 2 to 3.
    const QString filter = AppendPlanFilter(PlanDialogBaseFilter, "Songs", "*.lpls");
    EXPECT_EQ(filter, PlanDialogBaseFilter + "|Lumiscript Plan File - Songs (*.lpls)|*.lpls");
    EXPECT_EQ(PlanFilterEntryCount(filter), 3);
    EXPECT_EQ(PlanFilterEntryCount(AppendPlanFilter(filter, "Hymns", "*.lplh")), 4);
    // An empty filter has no entries; it does not count as one blank entry.
    EXPECT_EQ(PlanFilterEntryCount(QString()), 0);
}

TEST(PluginHost, TheHeadOfARowStartsTwoPixelsIn)
{
    const struct
    {
        // Both ends belong to the head, and the width counts from the row's left edge, not from x
        // 2. With width 40 the head covers 2 to 40, so 41 is outside; with width 0 even x 2 is.
        int x, width;
        bool over;
    } cases[] = {{0, 40, false}, {1, 40, false}, {2, 40, true}, {40, 40, true}, {41, 40, false}, {2, 0, false}};
    for (const auto &c : cases)
        EXPECT_EQ(OverItemHead(c.x, c.width), c.over) << c.x << " " << c.width;
    EXPECT_EQ(FocusSourceListKind(pfsJournal), lkJournal);
    EXPECT_EQ(FocusSourceListKind(pfsPlan), lkPlan);
    // A source that is neither the journal nor the plan gives -1, a kind for which the host has no
    // list.
    EXPECT_EQ(FocusSourceListKind(pfsNone), -1);
    EXPECT_EQ(FocusSourceListKind(2), -1);
}

TEST(PluginHost, ARowIsDrawnByTheFrameHeadThenTail)
{
    TRecordingFrame frame;
    frame.journal = {QStringLiteral("Часть 1"), QStringLiteral("Часть 2")};
    // The tail starts where the head ends: the head is drawn at x 2 and is 30 wide, so the tail is
    // expected at x 32.
    frame.headWidth = 30;
    QPalette palette;
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::darkCyan);
    palette.setColor(QPalette::Highlight, QColor(0, 0, 128));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    QImage image(200, 40, QImage::Format_ARGB32);
    // The row is the lower half of the image. Pixel (199, 39) is its last corner, far from the
    // texts, and (0, 0) lies above it and must stay black.
    const QRect row(0, 20, 200, 20);

    const struct
    {
        bool selected, focused;
        // The frame may use its own colours unless the row is selected in a list with the focus.
        bool ownColours;
        QColor background;
    } cases[] = {
        {false, false, true, Qt::white},
        {false, true, true, Qt::white},
        {true, true, false, QColor(0, 0, 128)},
        // The selection of a list without the focus is lightened.
        {true, false, true, TColorToQColor(LightenColor(QColorToTColor(QColor(0, 0, 128)), 0.8f))},
    };
    for (const auto &c : cases) {
        // The same frame and image serve all the cases, so both are reset; otherwise the calls or
        // pixels of the case before could be taken for this one's.
        frame.drawn.clear();
        image.fill(Qt::black);
        QPainter painter(&image);
        DrawPluginListRow(painter, row, frame, lkJournal, 1, c.selected, c.focused, palette, "Liberation Sans");
        painter.end();
        EXPECT_EQ(frame.drawn, (QStringList{QStringLiteral("head 0 1 %1 x2").arg(c.ownColours), "tail 0 1 x32"}))
            << c.selected << c.focused;
        EXPECT_EQ(image.pixelColor(199, 39), c.background) << c.selected << c.focused;
        EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::black)) << "only the row is filled";
        // The underline marks the part of the row that can be clicked. It must not stay on in the
        // font the tail gets.
        EXPECT_TRUE(frame.headFont.underline());
        EXPECT_FALSE(frame.tailFont.underline());
        EXPECT_EQ(frame.headFont.family(), "Liberation Sans");
    }
}

// ===========================================================================
// The host object: the window's parts and commands without the window

namespace {

// The window's parts the host is made of, and a record of the commands it ran.
struct THostParts
{
    TVirtualListBox journal, plan;
    TCoolTabSet tabs;
    TSearchPanel search;
    QObject *wheelControl = nullptr;
    int wheelStep = 3;
    bool previewDirty = true;
    bool pageSwitching = false;
    TPluginFrame *shown = nullptr;
    QStringList ran;

    // The parts are addresses of this object's members and lambdas that hold this, so the object
    // must stay where it is and outlive the host. The tests declare it before the host, which is
    // therefore destroyed first.
    TPluginHostParts parts()
    {
        TPluginHostParts p;
        p.ModuleTabs = &tabs;
        p.Journal = &journal;
        p.Plan = &plan;
        p.Search = &search;
        // This is the address of the pointer itself, so the host can replace the control that the
        // window holds.
        p.WheelControl = &wheelControl;
        p.WheelStep = &wheelStep;
        p.PreviewDirty = &previewDirty;
        p.PageSwitching = &pageSwitching;
        // The frame is asked for at the time of use, so a test can set it after the host was made.
        p.ShownFrame = [this] { return shown; };
        p.ShowSlide = [this] { ran.append(QStringLiteral("show")); };
        p.StepPage = [this](int direction, int target) {
            ran.append(QStringLiteral("step %1 %2").arg(direction).arg(target));
        };
        p.NavigationKey = [this](int &key, Qt::KeyboardModifiers shift, TPluginFrame *frame) {
            // The key is recorded before it may be set to 0 below, so the record has the key as it
            // was pressed.
            ran.append(QStringLiteral("key %1%2").arg(key).arg(shift & Qt::ShiftModifier ? QStringLiteral(" shift") : QString()));
            // The window eats the arrow keys it handles.
            if (frame == shown)
                key = 0;
        };
        p.StopIndexBuilder = [this] { ran.append(QStringLiteral("stop")); };
        p.WakeIndexBuilder = [this] { ran.append(QStringLiteral("wake")); };
        return p;
    }
};

} // namespace

TEST(PluginHost, TheFrameReachesTheListOfTheKindItNames)
{
    THostParts window;
    TWindowPluginHost host(window.parts());
    TRecordingFrame frame;
    frame.SetHost(&host);
    frame.journal = {"Часть 1", "Часть 2", "Часть 3"};
    frame.plan = {"Часть 4", "Часть 5"};
    frame.planIndex = 1;

    // The frame passes its own row count and selected row: two plan rows with row 1 selected. The
    // journal is not filled by this call.
    frame.RefreshHostPlan();
    EXPECT_EQ(window.plan.Count(), 2);
    EXPECT_EQ(window.plan.ItemIndex(), 1);
    EXPECT_EQ(window.journal.Count(), 0);

    host.SetPlugListRows(lkJournal, 3, -1);
    EXPECT_EQ(window.journal.Count(), 3);
    EXPECT_EQ(window.plan.Count(), 2);
    const struct
    {
        int list, count;
        TVirtualListBox *box;
    } kinds[] = {{lkJournal, 3, &window.journal}, {lkPlan, 2, &window.plan}, {2, 0, nullptr}, {-1, 0, nullptr}};
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.list);
        EXPECT_EQ(host.PlugList(k.list), k.box);
        EXPECT_EQ(host.PlugListCount(k.list), k.count);
        // A kind that names no list changes neither.
        host.SelectPlugListRow(k.list, 0);
        host.SetPlugListRows(k.list, k.count, 0);
        if (k.box) {
            EXPECT_EQ(k.box->ItemIndex(), 0);
        }
    }
    EXPECT_EQ(window.journal.Count(), 3);
    EXPECT_EQ(window.plan.Count(), 2);

    // The journal row the frame selects, within the rows there are.
    frame.SetHostJournalIndex(2);
    EXPECT_EQ(window.journal.ItemIndex(), 2);
    // Three rows allow 0 to 2. An index past them is ignored and the selection stays on row 2,
    // while -1 is a valid request that clears it.
    frame.SetHostJournalIndex(3);
    EXPECT_EQ(window.journal.ItemIndex(), 2);
    frame.SetHostJournalIndex(-1);
    EXPECT_EQ(window.journal.ItemIndex(), -1);
}

TEST(PluginHost, TheFrameSetsTheWindowsStateAndRunsItsCommands)
{
    THostParts window;
    TWindowPluginHost host(window.parts());
    TRecordingFrame frame;
    frame.SetHost(&host);
    // The window's key command sets the key to 0 just for the shown frame, so the key check below
    // depends on this.
    window.shown = &frame;

    QObject control;
    frame.SetWheelControl(&control);
    frame.SetWheelStep(5);
    EXPECT_EQ(window.wheelControl, &control);
    EXPECT_EQ(window.wheelStep, 5);
    EXPECT_EQ(frame.GetWheelControl(), &control);
    frame.SetPreviewDirty(false);
    EXPECT_FALSE(window.previewDirty);
    EXPECT_FALSE(frame.IsPageSwitching());
    // The flag changes on the window's side after the host was made, and the frame must see the
    // new value, not a copy from the start.
    window.pageSwitching = true;
    EXPECT_TRUE(frame.IsPageSwitching());

    frame.ShowSlide();
    frame.StepPage(1, 2);
    // The key the window handled comes back handled.
    int key = Qt::Key_Up;
    frame.NavigationKeyDown(key, Qt::ShiftModifier);
    EXPECT_EQ(key, 0);
    frame.StopIndexBuilder();
    frame.WakeIndexBuilder();
    EXPECT_EQ(window.ran, (QStringList{"show", "step 1 2", QStringLiteral("key %1 shift").arg(int(Qt::Key_Up)), "stop",
                                       "wake"}));

    SearchPanelProbe(&window.search).box()->setText("слава");
    QString text;
    EXPECT_EQ(frame.GetHostSearchText(text), "слава");

    window.tabs.Tabs()->AddStrings({"Один", "Два"});
    frame.SelectModuleTab(1);
    EXPECT_EQ(window.tabs.TabIndex(), 1);
    // Two tabs have the indexes 0 and 1, so 2 is refused and tab 1 stays selected.
    frame.SelectModuleTab(2);
    EXPECT_EQ(window.tabs.TabIndex(), 1);
}

TEST(PluginHost, WithoutAPreviewItsServicesDoNothing)
{
    // Before the window's first show there is no preview.
    THostParts window;
    TWindowPluginHost host(window.parts());
    TRecordingFrame frame;
    frame.SetHost(&host);
    window.shown = &frame;
    // The frame is both the shown one and visible, which leaves the missing preview as the reason
    // why the calls below do nothing.
    frame.show();
    EXPECT_FALSE(host.HasPreview());
    EXPECT_TRUE(frame.GetPreviewPageLines(0).isEmpty());
    EXPECT_FALSE(frame.SetPreviewText("Часть 9"));
    EXPECT_FALSE(frame.SetPreviewPage(0));
    EXPECT_FALSE(frame.SetPreviewCaption("Куплет 9"));
    frame.SetPreviewAlign(2);
    host.SetPreviewQuote("Часть 9", true);
    host.ShowPreviewPage(0);
    host.SetPreviewCharset(1);
    // None of the preview calls may fall back on a command of the window, such as showing a slide.
    EXPECT_TRUE(window.ran.isEmpty());
}
