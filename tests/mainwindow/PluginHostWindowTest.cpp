// Plug-in pages in a started main window: installation (pages, settings menu,
// plan-dialog filter, page keys), the page change for every kind of page,
// the frame's host services, its journal and plan lists, a show and the end
// of the run.
#include "mainwindow/panels/BackgroundChoicesUnit.h"
#include "mainwindow/panels/JournalPanelUnit.h"
#include "tests/mainwindow/MainFormAccess.h"
#include "tests/mainwindow/SearchPanelProbe.h"
#include "mainwindow/panels/StylePanelUnit.h"
#include "tests/mainwindow/StylePanelProbe.h"
#include "tests/mainwindow/LiveWindowFixture.h"

#include "core/ParamsUnit.h"
#include "mainwindow/panels/PluginHostUnit.h"
#include "mainwindow/window/SlideCommandQueueUnit.h"
#include "modules/TSearhStringThreadUnit.h"
#include "platform/Image32.h"

#include "tests/TestSupport.h"
#include "tests/mainwindow/RecordingFrame.h"
#include "tests/mainwindow/JournalPanelProbe.h"
#include "tests/mainwindow/BackgroundChoicesProbe.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>

#include <stdexcept>

namespace {

// A search thread that records its cancels and whether the Bible page was
// still shown then.
class CancelledThread : public TSearchStringThread
{
public:
    explicit CancelledThread(TMainForm *form) : TSearchStringThread(true, QString()), m_form(form) {}
    void Cancel() override
    {
        ++cancels;
        // The page is read inside the call because the order matters: once the change is over, the
        // index could no longer tell whether the cancel came before it.
        onBiblePage = Inside(m_form).MainPageControl->currentIndex() == 0;
    }
    int cancels = 0;
    bool onBiblePage = false;

private:
    TMainForm *m_form;
};

} // namespace

// The tests drive the window as a user would, with key presses and mouse events, and read the
// results through the probes and from the frame's records. A test that needs special contents in a
// frame registers it and fills it before startWindow.
class PluginHostWindow : public LiveStartedWindow
{
protected:
    // One frame registered ("Songs", "*.lpls"), then the window started.
    void startWithFrame()
    {
        // The order matters: the pages are made while the window starts, so a frame registered
        // afterwards would not be installed.
        frame = RegisterRecordingFrame();
        startWindow();
    }
    // The digit keys follow each other in Qt's key codes, so adding the digit to Key_0 gives its
    // key. The digits count from 1 and the pages from 0: Ctrl+3 opens page 2, the first plug-in
    // page.
    void ctrl(int digit) { pressKey(form.get(), Qt::Key_0 + digit, Qt::ControlModifier); }
    // Visibility is asked relative to the form, so the answer does not depend on the form being on
    // the screen. A hidden parent between the two still makes it false.
    bool shown(QWidget *widget) const { return widget->isVisibleTo(form.get()); }
    QMenu *settingsMenu() const { return Inside(form).MainMenu->findChild<QMenu *>("N13"); }
    // A mouse event at x on a row of a plug-in list.
    void mouse(TVirtualListBox *list, QEvent::Type type, int row, int x)
    {
        // The x stays as given, in the viewport's coordinates, while y is the middle of the row.
        // The tests can thus aim at exact pixels of the head without knowing the row height.
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        const QPoint pos(x, rect.center().y());
        const QPoint global = list->viewport()->mapToGlobal(pos);
        // Qt reports the buttons that are down after the event. A release therefore carries none,
        // and neither does a move, which stands for the mouse passing over the row without
        // dragging.
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease || type == QEvent::MouseMove
                                             ? Qt::NoButton
                                             : Qt::MouseButtons(Qt::LeftButton);
        QMouseEvent event(type, pos, global, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &event);
    }
    void click(TVirtualListBox *list, int row, int x)
    {
        mouse(list, QEvent::MouseButtonPress, row, x);
        mouse(list, QEvent::MouseButtonRelease, row, x);
    }
    void doubleClick(TVirtualListBox *list, int row, int x)
    {
        // Qt sends press, release, double click and release, so the row also gets an ordinary
        // click before the double click. That is why a double click on a head logs "Open" as well
        // as the show.
        click(list, row, x);
        mouse(list, QEvent::MouseButtonDblClick, row, x);
        mouse(list, QEvent::MouseButtonRelease, row, x);
    }
    // The pointer is borrowed. The list owns the frame until the window starts, and after that it
    // is deleted together with the form.
    TRecordingFrame *frame = nullptr;
};

TEST_F(PluginHostWindow, WithoutPlugInsThereAreTwoPagesAndNothingAdded)
{
    startWindow();
    EXPECT_EQ(Inside(form).MainPageControl->count(), 2);
    EXPECT_EQ(PlanFilterEntryCount(Inside(form).Pages.PlanDialogFilter()), 2);
    EXPECT_EQ(Inside(form).Pages.PlanDialogFilter(), PlanDialogBaseFilter);
    EXPECT_EQ(settingsMenu()->findChild<QAction *>("N13Plugins"), nullptr);
    EXPECT_EQ(settingsMenu()->findChild<QAction *>("MenuItemSett0"), nullptr);
    EXPECT_NE(form->FindAction("ReactionOnCtrl1"), nullptr);
    EXPECT_NE(form->FindAction("ReactionOnCtrl2"), nullptr);
    // There is one key action for each page, so with two pages a third must not exist.
    EXPECT_EQ(form->FindAction("ReactionOnCtrl3"), nullptr);

    ctrl(2);
    EXPECT_EQ(Inside(form).MainPageControl->currentIndex(), 1);
    EXPECT_EQ(form->CurrentModeName(), "Text");
    EXPECT_TRUE(shown(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryText()));
    EXPECT_FALSE(shown(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryBible()));
    EXPECT_FALSE(shown(Inside(form).Panel_MudulesSearch));
    ctrl(1);
    EXPECT_EQ(Inside(form).MainPageControl->currentIndex(), 0);
    EXPECT_TRUE(shown(Inside(form).Panel_MudulesSearch));
    EXPECT_TRUE(shown(JournalPanelProbe(Inside(form).JournalPanel).LBPlanBible()));
    EXPECT_EQ(Inside(form).CTSBooks->Tabs()->Count(), 2);
}

TEST_F(PluginHostWindow, AFrameGetsItsPageMenuFilterAndKey)
{
    // The first frame has no settings commands, the second has one.
    TRecordingFrame *plain = RegisterRecordingFrame("Hymns");
    frame = RegisterRecordingFrame();
    QAction *source = frame->PMMainMenuSett->addAction("Настройки песен");
    int triggered = 0;
    QObject::connect(source, &QAction::triggered, [&] { ++triggered; });
    // This picture is what sets the two tabs apart below: page 3 has an icon, while page 2, whose
    // frame was given none, has not.
    frame->PngILMainMenuSett.append(QIcon(QPixmap(16, 16)));
    startWindow();

    // The frames' pages follow the two built-in ones in the order of the list: "Hymns" at place 0
    // gets page 2 and "Songs" at place 1 gets page 3.
    ASSERT_EQ(Inside(form).MainPageControl->count(), 4);
    EXPECT_EQ(Inside(form).MainPageControl->tabText(3), "Songs");
    EXPECT_FALSE(Inside(form).MainPageControl->tabIcon(3).isNull());
    EXPECT_TRUE(Inside(form).MainPageControl->tabIcon(2).isNull());
    EXPECT_EQ(PlanFilterEntryCount(Inside(form).Pages.PlanDialogFilter()), 4);
    EXPECT_TRUE(Inside(form).Pages.PlanDialogFilter().endsWith("|Lumiscript Plan File - Songs (*.lpls)|*.lpls"));
    // The frame shares these objects with the window and has no copies, so a change made on one
    // side is seen on the other.
    EXPECT_EQ(frame->FParams, Params->FindPluginParams("Songs"));
    EXPECT_EQ(frame->FSearchWords, &Inside(form).SearchWords);
    EXPECT_EQ(frame->FModuleStore, Inside(form).ModuleReader->CacheModule.get());
    EXPECT_TRUE(frame->log.contains("Localize 0"));

    // One separator, then the item of the frame with commands, named by its place in the list.
    const QList<QAction *> items = settingsMenu()->actions();
    EXPECT_EQ(settingsMenu()->findChildren<QAction *>("N13Plugins").size(), 1);
    EXPECT_EQ(settingsMenu()->findChild<QAction *>("MenuItemSett0"), nullptr);
    QAction *item = settingsMenu()->findChild<QAction *>("MenuItemSett1");
    ASSERT_NE(item, nullptr);
    ASSERT_GE(items.size(), 2);
    EXPECT_EQ(items.last(), item);
    EXPECT_TRUE(items[items.size() - 2]->isSeparator());
    EXPECT_EQ(item->text(), "Songs");
    ASSERT_NE(item->menu(), nullptr);
    ASSERT_EQ(item->menu()->actions().size(), 1);
    EXPECT_EQ(item->menu()->actions()[0]->text(), "Настройки песен");
    // The command is triggered from the window's menu and must reach the handler connected to the
    // frame's own action.
    item->menu()->actions()[0]->trigger();
    EXPECT_EQ(triggered, 1);

    ctrl(4);
    EXPECT_EQ(form->ActivePluginFrame(), frame);
    EXPECT_EQ(form->CurrentModeName(), "Songs");
    // The current parameters are global and move with the page, so code that reads them works on
    // the settings of the plug-in shown.
    EXPECT_EQ(CurrentPluginParams, frame->FParams);
    EXPECT_TRUE(frame->log.contains("PageActivated"));
    EXPECT_FALSE(plain->log.contains("PageActivated"));
}

TEST_F(PluginHostWindow, ThePagesFlagsShowTheBarsAndTheListsAreThePlugIns)
{
    startWithFrame();
    const struct
    {
        // The rows 7 and 15 differ by the bit 8, and their bars differ just by the fast input.
        int flags;
        bool bar, tabs, splitter, search, fastInput;
    } cases[] = {
        {7, true, true, true, true, false},
        {0, false, false, false, false, false},
        {15, true, true, true, true, true},
        {ppModuleBar | ppFastInput, true, false, false, false, true},
    };
    for (const auto &c : cases) {
        frame->FPageFlags = c.flags;
        // The Bible page shows all the bars. Going through it first means that a bar found hidden
        // was hidden by this case's flags and not by those of the case before, and that each case
        // is a real page change.
        form->ShowPage(0);
        form->ShowPluginPage(frame);
        EXPECT_EQ(shown(Inside(form).Panel_MudulesSearch), c.bar) << c.flags;
        EXPECT_EQ(shown(Inside(form).PanelModulesSel), c.tabs) << c.flags;
        EXPECT_EQ(shown(searchProbe().splitter()), c.splitter) << c.flags;
        EXPECT_EQ(shown(Inside(form).SearchPanel), c.search) << c.flags;
        EXPECT_EQ(shown(Inside(form).PFastInput), c.fastInput) << c.flags;
        EXPECT_TRUE(shown(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryPlug()) && shown(JournalPanelProbe(Inside(form).JournalPanel).LBPlanPlug()));
        EXPECT_FALSE(shown(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryBible()) || shown(JournalPanelProbe(Inside(form).JournalPanel).LBPlanBible()));
        EXPECT_FALSE(shown(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryText()) || shown(JournalPanelProbe(Inside(form).JournalPanel).LBPlanText()));
    }
    // Without modules the tab strip is empty; back on the Bible page all
    // of the bar shows again with the Bible's tabs.
    EXPECT_EQ(Inside(form).CTSBooks->Tabs()->Count(), 0);
    form->ShowPage(0);
    for (QWidget *part : std::initializer_list<QWidget *>{Inside(form).Panel_MudulesSearch, Inside(form).PanelModulesSel,
                                                          searchProbe().splitter(), Inside(form).SearchPanel,
                                                          Inside(form).PFastInput})
        EXPECT_TRUE(shown(part)) << part->objectName().toStdString();
    EXPECT_EQ(Inside(form).CTSBooks->Tabs()->Count(), 2);
}

TEST_F(PluginHostWindow, CtrlThreeLeavesTheBiblePagesSearchFirstAndDoesNothingOnThePlugInPage)
{
    startWithFrame();
    // The index builder would give the module a search thread of its own.
    form->StopIndexThread();
    TModuleItem *alpha = Inside(form).BibleModules[Alpha];
    // The module's own thread is stopped before the pointer is replaced; otherwise it would run on
    // with nothing in the module pointing to it.
    alpha->StopSearchThread();
    auto *thread = new CancelledThread(form.get());
    alpha->SearchThread = thread;
    Params->FindPluginParams(BibleModeName)->defmoduletabindex = Alpha;
    searchProbe().results()->SetResults({TReference(0, 0, 1, 0)}, QString(), true, QString());
    // The one hit has to be there at the start, or the empty result list after the change would
    // prove nothing.
    ASSERT_EQ(searchProbe().results()->SearchHits.size(), 1);

    ctrl(3);
    EXPECT_EQ(form->ActivePluginFrame(), frame);
    EXPECT_EQ(thread->cancels, 1);
    EXPECT_TRUE(thread->onBiblePage);
    EXPECT_TRUE(searchProbe().results()->SearchHits.isEmpty());

    // With the records emptied, anything the second Ctrl+3 did to the frame would show. The cancel
    // count must stay at 1 for the same reason.
    frame->log.clear();
    frame->calls.clear();
    ctrl(3);
    EXPECT_TRUE(frame->log.isEmpty());
    EXPECT_TRUE(frame->calls.isEmpty());
    EXPECT_EQ(thread->cancels, 1);

    // Leaving the plug-in page clears the frame's results.
    ctrl(1);
    EXPECT_EQ(Inside(form).MainPageControl->currentIndex(), 0);
}

TEST_F(PluginHostWindow, APlugInPageAllowsItsSwitchesAndSecondTab)
{
    startWithFrame();
    // Just two of the four switches are turned off. The other two keep their default of allowed,
    // so the check shows that each switch controls its own box.
    frame->FAllowWordWrap = false;
    frame->FAllowLinkSlides = false;
    form->ShowPluginPage(frame);
    EXPECT_TRUE(StylePanelProbe(Inside(form).StylePanel).CBPageSubDiv()->isEnabled());
    EXPECT_TRUE(StylePanelProbe(Inside(form).StylePanel).CBVersSubDiv()->isEnabled());
    EXPECT_FALSE(StylePanelProbe(Inside(form).StylePanel).CBLinkSlides()->isEnabled());
    EXPECT_FALSE(StylePanelProbe(Inside(form).StylePanel).CBWordWrap()->isEnabled());
    EXPECT_FALSE(Inside(form).CTSBooks->TwoSelTab());
    form->ShowPage(0);
    EXPECT_TRUE(StylePanelProbe(Inside(form).StylePanel).CBLinkSlides()->isEnabled());
    EXPECT_TRUE(Inside(form).CTSBooks->TwoSelTab());

    // The second tab mode is read when the page is shown, so the new value takes effect with the
    // next ShowPluginPage. With mode 0 the strip had refused a second tab.
    frame->FSecondTabMode = 1;
    form->ShowPluginPage(frame);
    EXPECT_TRUE(Inside(form).CTSBooks->TwoSelTab());
}

TEST_F(PluginHostWindow, TheChangeForTheShownPageKeepsTheTemplateButAppliesTheRest)
{
    startWithFrame();
    form->ShowPluginPage(frame);
    EXPECT_EQ(Inside(form).Pages.LastPageIndex, 2);
    EXPECT_EQ(BackgroundChoicesProbe(Inside(form).BackgroundChoices).SlideBgAppliedIndex(), -1);

    // The probe returns a reference, so 7 can be written in as a mark. Applying the template again
    // would replace it.
    BackgroundChoicesProbe(Inside(form).BackgroundChoices).SlideBgAppliedIndex() = 7;
    // The list, the bar and the text colour are put wrong by hand, so that each can be right
    // afterwards only if the refresh set it again. The frame's flags are 0 by default, which is
    // why the bar has to go.
    JournalPanelProbe(Inside(form).JournalPanel).LBHistoryPlug()->hide();
    Inside(form).Panel_MudulesSearch->show();
    Inside(form).PreviewForm->Style.textcolor = 123;
    frame->log.clear();
    form->RefreshModePage();
    EXPECT_EQ(BackgroundChoicesProbe(Inside(form).BackgroundChoices).SlideBgAppliedIndex(), 7) << "the template is not applied again";
    EXPECT_TRUE(shown(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryPlug()));
    EXPECT_FALSE(shown(Inside(form).Panel_MudulesSearch));
    EXPECT_EQ(Inside(form).PreviewForm->Style.textcolor, frame->FParams->SlideParams.textcolor);
    EXPECT_EQ(frame->log, QStringList{"PageActivated"});

    // Through the frame's own refresh too.
    frame->FOnPageRefresh();
    EXPECT_EQ(frame->log, (QStringList{"PageActivated", "PageActivated"}));
    // The flag must be down after a refresh as well, or the frame would go on believing that a
    // page change is under way.
    EXPECT_FALSE(Inside(form).Pages.PageSwitching);
}

TEST_F(PluginHostWindow, WhileTheLiveWindowChangesItsTextTheNewTemplateWaits)
{
    startWithFrame();
    // The slide is shown first and the page changed without waiting, so the change meets a live
    // window that is still busy with its text.
    showSlide();
    form->ShowPluginPage(frame);
    EXPECT_TRUE(Inside(form).SlideUpdatePending);
    // The ticks carry the live window to the end of its change, and the waiting update is then
    // taken up.
    ticksUntilIdle();
    EXPECT_FALSE(Inside(form).SlideUpdatePending);

    // Idle and showing its text, the live window keeps it and takes the Bible's template.
    ASSERT_EQ(live->FPhase, 0);
    ASSERT_GT(live->TextLevel, 0);
    // The local name hides the fixture's shown() in this test. The text is kept to prove that the
    // page change alters the look of the live window and not its words.
    const QString shown = live->FQuote;
    form->ShowPage(0);
    EXPECT_FALSE(Inside(form).SlideUpdatePending);
    EXPECT_EQ(live->FQuote, shown);
}

TEST_F(PluginHostWindow, ThePreviewBackgroundIsTheFramesOrBlack)
{
    startWithFrame();
    form->ShowPluginPage(frame);
    std::shared_ptr<TImage32> background = Inside(form).DIBImageListMain.Item(TMainForm::miPreviewBackground);
    ASSERT_TRUE(background);
    // Each pixel is checked, and the first wrong one ends the test instead of giving one message
    // per pixel.
    for (int y = 0; y < background->Height(); ++y)
        for (int x = 0; x < background->Width(); ++x)
            ASSERT_EQ(background->Pixel(x, y), 0xFF000000u);

    TImage32 red(4, 3);
    red.Fill(0xFFFF0000);
    frame->SetBackground(red);
    // Giving the frame a background does not reach the preview by itself; the refresh of the page
    // carries it over. The picture is then fetched again, because the earlier pointer need not be
    // the one now in the list.
    form->RefreshModePage();
    background = Inside(form).DIBImageListMain.Item(TMainForm::miPreviewBackground);
    EXPECT_EQ(background->Width(), 4);
    EXPECT_EQ(background->Height(), 3);
    EXPECT_EQ(background->Pixel(1, 1), 0xFFFF0000u);
}

TEST_F(PluginHostWindow, AnErrorInTheChangeStillEndsTheSwitchAndThawsThePreview)
{
    startWithFrame();
    bool switching = false, frozen = false;
    // The handler runs in the middle of the change and notes the two states before it throws.
    // Noting them later would be too late, as both must be undone by the time ShowPluginPage
    // returns.
    frame->onActivated = [&] {
        switching = frame->IsPageSwitching();
        frozen = Inside(form).PreviewForm->DIBImageSnapShot().Visible();
        throw std::runtime_error("page");
    };
    // The exception must not leave this call; if it did, the checks below would not be reached.
    form->ShowPluginPage(frame);
    EXPECT_TRUE(switching);
    EXPECT_TRUE(frozen);
    // The error does not take the change back: the plug-in page stays the current one.
    EXPECT_EQ(Inside(form).MainPageControl->currentIndex(), 2);
    EXPECT_FALSE(Inside(form).Pages.PageSwitching);
    // The snapshot covers the preview during the change. If it stayed visible after an error, the
    // user would go on seeing the old picture.
    EXPECT_FALSE(Inside(form).PreviewForm->DIBImageSnapShot().Visible());
}

TEST_F(PluginHostWindow, ASwitchAskedForDuringTheSwitchRunsAfterIt)
{
    startWithFrame();
    QStringList order;
    frame->onActivated = [&] { order.append("plug-in page"); };
    // Runs in the event pass of the page being left.
    QTimer::singleShot(0, form.get(), [&] {
        order.append("asked");
        // This asks for page 1 while the change to page 2 is still going on. The request is kept,
        // the plug-in page is completed, and then page 1 is shown.
        form->ShowPage(1);
    });
    ctrl(3);
    EXPECT_EQ(order, (QStringList{"asked", "plug-in page"}));
    // The later request decides where the window ends up, and the stored last page has to agree
    // with the tab shown.
    EXPECT_EQ(Inside(form).MainPageControl->currentIndex(), 1);
    EXPECT_EQ(Inside(form).Pages.LastPageIndex, 1);
    EXPECT_EQ(form->CurrentModeName(), "Text");
}

TEST_F(PluginHostWindow, TheHostServicesActOnlyWithinTheirLimits)
{
    startWithFrame();
    // On the Bible page the frame's preview services do nothing.
    const QString quote = Inside(form).PreviewForm->FQuote;
    EXPECT_FALSE(frame->SetPreviewText("Часть 9"));
    EXPECT_FALSE(frame->SetPreviewPage(0));
    EXPECT_FALSE(frame->SetPreviewCaption("Куплет 9"));
    EXPECT_FALSE(frame->SetPreviewFont(QString()));
    EXPECT_EQ(Inside(form).PreviewForm->FQuote, quote);

    frame->journal = {"Часть 1", "Часть 2", "Часть 3"};
    frame->plan = {"Часть 4"};
    frame->planIndex = 0;
    auto *one = new TModuleItem;
    one->Name = one->ShortName = "Один";
    auto *two = new TModuleItem;
    two->Name = two->ShortName = "Два";
    frame->FModules.Add(one);
    frame->FModules.Add(two);
    frame->FModuleIndex = 0;
    // Showing the page pulls the contents out of the frame: three journal rows, one plan row with
    // row 0 selected, and a tab for each of the two modules.
    form->ShowPluginPage(frame);
    EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryPlug()->Count(), 3);
    EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBPlanPlug()->Count(), 1);
    EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBPlanPlug()->ItemIndex(), 0);
    EXPECT_EQ(Inside(form).CTSBooks->Tabs()->Count(), 2);

    EXPECT_TRUE(frame->SetPreviewText("Часть 9"));
    EXPECT_EQ(Inside(form).PreviewForm->FQuote, "Часть 9");
    EXPECT_TRUE(frame->SetPreviewCaption("Куплет 9"));
    EXPECT_EQ(Inside(form).PreviewForm->FReferCommon, "Куплет 9");

    const struct
    {
        // The rows run in order and build on each other. With three rows, 0 to 2 select and -1
        // clears; -2 and 3 are ignored, so both leave the 2 set just before them.
        int index, expected;
    } journal[] = {{1, 1}, {-1, -1}, {2, 2}, {-2, 2}, {3, 2}, {0, 0}};
    for (const auto &c : journal) {
        frame->SetHostJournalIndex(c.index);
        EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryPlug()->ItemIndex(), c.expected) << c.index;
    }

    frame->selected.clear();
    // Tabs 5 and -1 are both refused, so -1 does not clear the tab as it clears a list. The frame
    // is told of a real change only, hence the single 1 in its record.
    frame->SelectModuleTab(5);
    frame->SelectModuleTab(-1);
    EXPECT_EQ(Inside(form).CTSBooks->TabIndex(), 0);
    frame->SelectModuleTab(1);
    EXPECT_EQ(Inside(form).CTSBooks->TabIndex(), 1);
    EXPECT_EQ(frame->selected, QList<int>{1});

    // An empty name stands for the quote font of the plug-in's parameters, while a name that is
    // given is used as it is.
    frame->FParams->SlideParams.FontParam.QuoteFontName = "Liberation Serif";
    EXPECT_TRUE(frame->SetPreviewFont(QString()));
    EXPECT_EQ(Inside(form).PreviewForm->QuoteFontName(), "Liberation Serif");
    EXPECT_TRUE(frame->SetPreviewFont("DejaVu Sans"));
    EXPECT_EQ(Inside(form).PreviewForm->QuoteFontName(), "DejaVu Sans");

    // Kind 2 names no list, so both selections must survive the call.
    frame->ClearHostListSelection(2);
    EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBPlanPlug()->ItemIndex(), 0);
    EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryPlug()->ItemIndex(), 0);
    frame->ClearHostListSelection(lkPlan);
    EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBPlanPlug()->ItemIndex(), -1);
    frame->ClearHostListSelection(lkJournal);
    EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryPlug()->ItemIndex(), -1);

    frame->plan.append("Часть 5");
    frame->planIndex = 1;
    // The window does not watch the frame's data. A row appended to the plan appears in the list
    // after this call, which also moves the selection to the frame's index.
    frame->RefreshHostPlan();
    EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBPlanPlug()->Count(), 2);
    EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBPlanPlug()->ItemIndex(), 1);

    frame->SetPreviewDirty(false);
    EXPECT_FALSE(Inside(form).PreviewDirty);
    frame->SetWheelStep(5);
    EXPECT_EQ(Inside(form).Wheel.Step, 5);
    QString text;
    searchProbe().box()->setText("слава");
    EXPECT_EQ(frame->GetHostSearchText(text), "слава");
}

TEST_F(PluginHostWindow, TheListsHeadsOpenAndTheirRowsPreview)
{
    startWithFrame();
    frame->journal = {"Часть 1", "Часть 2"};
    frame->plan = {"Часть 3"};
    form->ShowPluginPage(frame);
    TVirtualListBox *journal = JournalPanelProbe(Inside(form).JournalPanel).LBHistoryPlug();
    // A repaint draws at once, so the frame's record is filled before the next line reads it.
    journal->viewport()->repaint();
    EXPECT_TRUE(frame->drawn.contains("head 0 0 1 x2"));
    // The head is 40 wide here and starts at x 2, which puts the tail at 42. It also explains the
    // cursor cases below, where x 40 is still on the head and 41 is not.
    EXPECT_TRUE(frame->drawn.contains("tail 0 1 x42"));

    // The hand only over the head, which starts 2 pixels in.
    const struct
    {
        int x;
        Qt::CursorShape cursor;
    } cursors[] = {{0, Qt::ArrowCursor}, {1, Qt::ArrowCursor}, {2, Qt::PointingHandCursor},
                   {40, Qt::PointingHandCursor}, {41, Qt::ArrowCursor}};
    for (const auto &c : cursors) {
        mouse(journal, QEvent::MouseMove, 1, c.x);
        EXPECT_EQ(journal->viewport()->cursor().shape(), c.cursor) << c.x;
    }
    EXPECT_EQ(journal->toolTip(), "Часть 2");
    // Moving the mouse over the list is enough to give it the wheel; no click is needed.
    EXPECT_EQ(Inside(form).Wheel.Control, journal);

    frame->log.clear();
    // At x 1 the click is on the row but left of the head, so the row is previewed without being
    // opened. At x 5 it is on the head, and the opening comes before the preview.
    click(journal, 1, 1);
    EXPECT_EQ(frame->log, QStringList{"Preview 0 1"});
    EXPECT_EQ(frame->FFocusSource, pfsJournal);
    frame->log.clear();
    click(journal, 0, 5);
    EXPECT_EQ(frame->log, (QStringList{"Open 0 0", "Preview 0 0"}));

    frame->log.clear();
    click(JournalPanelProbe(Inside(form).JournalPanel).LBPlanPlug(), 0, 20);
    EXPECT_EQ(frame->log, (QStringList{"Open 1 0", "Preview 1 0"}));
    EXPECT_EQ(frame->FFocusSource, pfsPlan);
    // The kind starts at -1, so the plan's value can only have come from the call.
    int kind = -1;
    form->ActivePluginFrame(&kind);
    EXPECT_EQ(kind, lkPlan);
}

TEST_F(PluginHostWindow, AShowRecordsTheChangedPreviewOnceAndAJournalRowNotAgain)
{
    startWithFrame();
    form->ShowPluginPage(frame);
    // The flag says that the preview has changed since it was last recorded. The show commits the
    // preview first and adds the journal row after that.
    Inside(form).PreviewDirty = true;
    frame->log.clear();
    form->ShowSlide();
    EXPECT_EQ(frame->log, (QStringList{"Commit 1", "Add 0"}));
    EXPECT_EQ(frame->journal, QStringList{"Часть 1"});
    EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryPlug()->Count(), 1);
    // The new row is added without being selected.
    EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryPlug()->ItemIndex(), -1);
    // The live window finishes its change here, so the next show starts from rest.
    ticksUntilIdle();

    // The same preview again: nothing new.
    form->ShowSlide();
    EXPECT_EQ(frame->journal.size(), 1);
    ticksUntilIdle();

    // A double click on a journal row shows it without a new entry; on a plan row it records.
    frame->part = 2;
    // Both the part and the flag are set so that a recording would be due. The journal can then
    // keep its single row only because the show comes from a journal row.
    Inside(form).PreviewDirty = true;
    frame->log.clear();
    doubleClick(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryPlug(), 0, 20);
    EXPECT_TRUE(frame->log.contains("Open 0 0"));
    EXPECT_TRUE(frame->log.contains("Shown 0 0"));
    // The preview is committed before the row is reported as shown.
    EXPECT_LT(frame->log.indexOf("Commit 1"), frame->log.indexOf("Shown 0 0"));
    EXPECT_EQ(frame->journal.size(), 1);
    // The flag holds for the length of one show. If it stayed up, later shows would not be
    // recorded either, such as the one from the plan below.
    EXPECT_FALSE(Inside(form).JournalShowing);
    ticksUntilIdle();

    frame->plan = {"Часть 2"};
    // The plan was changed in the frame alone, so the list is given its row by hand; without it
    // there would be no row to click.
    JournalPanelProbe(Inside(form).JournalPanel).LBPlanPlug()->SetCount(1);
    Inside(form).PreviewDirty = true;
    doubleClick(JournalPanelProbe(Inside(form).JournalPanel).LBPlanPlug(), 0, 20);
    EXPECT_EQ(frame->journal, (QStringList{"Часть 1", "Часть 2"}));
    EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryPlug()->Count(), 2);
}

TEST_F(PluginHostWindow, AJournalRowDoubleClickedWhileACommandRunsIsShownInItsTurnAndNotRecordedAgain)
{
    startWithFrame();
    form->ShowPluginPage(frame);
    Inside(form).PreviewDirty = true;
    form->ShowSlide();
    ticksUntilIdle();
    ASSERT_EQ(frame->journal, QStringList{"Часть 1"});

    // The double click comes while another slide command runs (as inside a
    // box that command opened): the row's show waits for its turn, whole.
    frame->part = 2;
    Inside(form).PreviewDirty = true;
    frame->log.clear();
    Inside(form).SlideCommands->Post(0, [this] { doubleClick(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryPlug(), 0, 20); });
    // The posted command gets its turn in this event pass, and the double click inside it asks for
    // a show that has to wait until the command is done.
    QCoreApplication::processEvents();
    ticksUntilIdle();
    // The last commit is taken and the first "Shown", so the comparison below covers every commit
    // in the record.
    const int open = int(frame->log.indexOf("Open 0 0")), commit = int(frame->log.lastIndexOf("Commit 1")),
              shown = int(frame->log.indexOf("Shown 0 0"));
    // With the opening found at 0 or later, the two comparisons that follow also prove that the
    // commit and the show are in the record, since a missing entry would give -1.
    EXPECT_GE(open, 0);
    EXPECT_LT(open, commit);
    EXPECT_LT(commit, shown) << frame->log.join(", ").toStdString();
    EXPECT_EQ(frame->journal.size(), 1) << "shown again, not recorded again";
    EXPECT_FALSE(Inside(form).JournalShowing);
}

TEST_F(PluginHostWindow, AtTheEndOfTheRunNoFrameIsFreedTwice)
{
    startWithFrame();
    QPointer<TRecordingFrame> installed = frame;
    // Registered after the pages were made: it stays the list's.
    QPointer<TRecordingFrame> late = RegisterRecordingFrame("Late");
    // Destroying the window deletes the installed frame but not the late one.
    form.reset();
    EXPECT_TRUE(installed.isNull());
    EXPECT_FALSE(late.isNull());
    // The list holds the late frame alone. The installed one left it when its page was made; if it
    // were still listed, the release below would delete it a second time.
    ASSERT_EQ(PluginFrameList->Count(), 1);
    ReleasePluginFrameList();
    EXPECT_TRUE(late.isNull());
    EXPECT_EQ(PluginFrameList, nullptr);
}
