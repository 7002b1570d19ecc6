// The preview area's own steps without a main window, with a stand-in host:
// the strips' tabs showing the preview or the slide viewport in its place,
// the menu over tab 1, undocking the slide viewport beside the preview and
// docking it back, each fitted to the output, what goes to the host for the
// settings and from the slide buttons, and the steps before the first show
// (no preview, no viewport).
#include "mainwindow/lists/CoolTabSet.h"
#include "mainwindow/window/OutputHostUnit.h"
#include "mainwindow/panels/PreviewAreaUnit.h"
#include "tests/mainwindow/PreviewAreaProbe.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// What the area told its host, and the preview and viewport it hands out.
struct TPreviewHostLog
{
    // Both views stay null until makeViews() fills them in, which is how a test gets the state
    // before the first show.
    QWidget *preview = nullptr;
    QWidget *viewport = nullptr;
    // 1024 by 768 is 4:3, the ratio the fitting checks compare with; change one and the other has
    // to follow.
    QSize target{1024, 768};
    std::vector<int> tabs;
    std::vector<bool> undocked;
    int refreshes = 0;
    int aspectReleases = 0;
    int roomChanges = 0;
    std::vector<QToolButton *> clicked;
    std::vector<QToolButton *> pressed;
};

// The area owns this host, so a test cannot ask it directly. It writes into the fixture's log
// instead, and the test reads it there.
class TStandInPreviewHost : public TPreviewHost
{
public:
    explicit TStandInPreviewHost(TPreviewHostLog &log) : m_log(log) {}
    QWidget *Preview() const override { return m_log.preview; }
    QSize PreviewTarget() const override { return m_log.target; }
    QWidget *SlideViewport() const override { return m_log.viewport; }
    void RefreshSlideViewport() override { ++m_log.refreshes; }
    void ReleaseSlideViewportAspect() override { ++m_log.aspectReleases; }
    void ViewportTabChosen(int tab) override { m_log.tabs.push_back(tab); }
    void SlideViewportUndocked(bool undocked) override { m_log.undocked.push_back(undocked); }
    // Runs the change inside the call, so that its effects are there when the test checks right
    // after an undock or a dock.
    void ChangeRoomBeside(const std::function<void()> &change) override
    {
        ++m_log.roomChanges;
        change();
    }
    void SlideButtonClicked(QToolButton *button) override { m_log.clicked.push_back(button); }
    void SlideButtonPressed(QToolButton *button) override { m_log.pressed.push_back(button); }

private:
    TPreviewHostLog &m_log;
};

class PreviewAreaSteps : public ::testing::Test
{
protected:
    // The window has to be shown, because QWidget::isVisible() is true only when the ancestors are
    // shown too. The plain widget with stretch 1 takes the spare width beside the area. The log
    // holds no views yet at this point.
    void SetUp() override
    {
        window.resize(900, 300);
        auto *layout = new QHBoxLayout(&window);
        layout->addWidget(new QWidget(&window), 1);
        area = new TPreviewArea(std::make_unique<TStandInPreviewHost>(log), &window);
        layout->addWidget(area);
        window.show();
    }
    // The window's first show: the preview and the slide viewport made in
    // the area's panel, the preview fitted.
    void makeViews()
    {
        // A child added to a parent that is already shown stays hidden until its own show(), hence
        // the explicit call for the preview. The fit comes last, since it needs the preview in the
        // log.
        log.preview = new QWidget(area->ViewHolder());
        log.viewport = new QWidget(area->ViewHolder());
        log.preview->show();
        log.viewport->hide();
        area->FitPreview();
    }
    PreviewAreaProbe probe() const { return PreviewAreaProbe(area); }
    TCoolTabSet *strip() const { return probe().CTSSelectViewport(); }

    QWidget window;
    // Not deleted by the fixture: the window is its parent and deletes it.
    TPreviewArea *area = nullptr;
    TPreviewHostLog log;
};

TEST_F(PreviewAreaSteps, TabOneShowsTheRefreshedViewportOverThePreviewAndTabZeroThePreview)
{
    makeViews();
    const QRect previewBounds = log.preview->geometry();
    // Stops the test on an empty or tiny rectangle, for which the ratio and the later comparison
    // of bounds would mean little.
    ASSERT_GT(previewBounds.width(), 100);
    // The output's 4:3 kept inside the panel.
    EXPECT_NEAR(double(previewBounds.width() + 6) / double(previewBounds.height() + 6), 4.0 / 3.0, 0.05);

    // The change of tab is expected to reach the host within this call, as no events are processed
    // before the checks.
    strip()->SetTabIndex(TPreviewArea::vtSlide);
    EXPECT_EQ(log.tabs, std::vector<int>{1});
    EXPECT_EQ(log.refreshes, 1);
    EXPECT_TRUE(log.viewport->isVisible());
    EXPECT_FALSE(log.preview->isVisible());
    EXPECT_EQ(log.viewport->geometry(), previewBounds);

    strip()->SetTabIndex(0);
    EXPECT_EQ(log.tabs, (std::vector<int>{1, 0}));
    EXPECT_TRUE(log.preview->isVisible());
    EXPECT_FALSE(log.viewport->isVisible());
    // Still 1: going back to the preview does not refresh the viewport.
    EXPECT_EQ(log.refreshes, 1);
}

TEST_F(PreviewAreaSteps, TheMenuIsOfferedOverTabOneAndOffersTheOtherPlace)
{
    EXPECT_EQ(probe().CTSRealViewport()->PopupMenu(), probe().PMSelViewport());
    EXPECT_EQ(strip()->PopupMenu(), nullptr);
    area->OfferViewportMenu(1);
    EXPECT_EQ(strip()->PopupMenu(), probe().PMSelViewport());
    area->OfferViewportMenu(0);
    EXPECT_EQ(strip()->PopupMenu(), nullptr);
    // Offered again first, so that the withdrawal has a menu to take away; after the offer over
    // tab 0 the strip has none, and the check would pass whatever the call did.
    area->OfferViewportMenu(1);
    area->WithdrawViewportMenu();
    EXPECT_EQ(strip()->PopupMenu(), nullptr);

    // The two actions are checked after this call, which sets their visibility by where the
    // viewport is now. It is therefore repeated after the undocking below. QAction::isVisible()
    // does not need the menu to be open.
    area->PrepareViewportMenu();
    EXPECT_TRUE(probe().NUnDocSlideViewport()->isVisible());
    EXPECT_FALSE(probe().NDocSlideViewport()->isVisible());
    probe().NUnDocSlideViewport()->trigger();
    area->PrepareViewportMenu();
    EXPECT_FALSE(probe().NUnDocSlideViewport()->isVisible());
    EXPECT_TRUE(probe().NDocSlideViewport()->isVisible());
}

TEST_F(PreviewAreaSteps, UndockingPutsTheViewportFittedIntoItsOwnPanelAndDockingBringsTabOneBack)
{
    makeViews();
    strip()->SetTabIndex(TPreviewArea::vtSlide);
    // Forgets the 1 from choosing the slide tab, so that the 0 expected below can come only from
    // the undocking, which removes the selected tab and falls back to tab 0.
    log.tabs.clear();

    probe().NUnDocSlideViewport()->trigger();
    EXPECT_FALSE(area->SlideViewportDocked());
    EXPECT_TRUE(probe().Panel42()->isVisible());
    EXPECT_EQ(log.roomChanges, 1);
    EXPECT_EQ(strip()->Tabs()->Count(), 1);
    EXPECT_EQ(strip()->TabIndex(), 0);
    EXPECT_EQ(log.tabs, std::vector<int>{0});
    EXPECT_EQ(log.undocked, std::vector<bool>{true});
    EXPECT_TRUE(log.preview->isVisible());
    EXPECT_EQ(log.viewport->parentWidget(), probe().PreviewRealPanel());
    // Qt hides a widget when it gets a new parent, so this shows that the undocking made the
    // viewport visible again after moving it.
    EXPECT_TRUE(log.viewport->isVisible());
    const QRect fitted = log.viewport->geometry();
    EXPECT_TRUE(probe().PreviewRealPanel()->rect().contains(fitted));
    // The view is 6 pixels smaller each way than the 4:3 box it is fitted to: 194 by 144, for
    // example, gives 200 / 150 = 1.333. The tolerance takes up rounding to whole pixels.
    EXPECT_NEAR(double(fitted.width() + 6) / double(fitted.height() + 6), 4.0 / 3.0, 0.05);
    // Its panel resized: fitted again.
    probe().PreviewRealPanel()->resize(probe().PreviewRealPanel()->width(), probe().PreviewRealPanel()->height() / 2);
    // No events are processed after the resize, so the new fit has to happen while the panel
    // handles it.
    EXPECT_LT(log.viewport->height(), fitted.height());

    probe().NDocSlideViewport()->trigger();
    EXPECT_TRUE(area->SlideViewportDocked());
    EXPECT_FALSE(probe().Panel42()->isVisible());
    EXPECT_EQ(log.roomChanges, 2);
    // Counted over both steps; the same round trip without a viewport leaves it at 0.
    EXPECT_EQ(log.aspectReleases, 1);
    EXPECT_EQ(log.undocked, (std::vector<bool>{true, false}));
    EXPECT_EQ(strip()->Tabs()->Items(), (QStringList{QString(), QLatin1Char(' ') + probe().Label3D21()->text()}));
    // Docking adds the slide tab again but does not select it, so the viewport comes back hidden,
    // already lying on the preview's bounds.
    EXPECT_EQ(strip()->TabIndex(), 0);
    EXPECT_EQ(log.viewport->parentWidget(), probe().PreviewPanel());
    EXPECT_FALSE(log.viewport->isVisible());
    EXPECT_EQ(log.viewport->geometry(), log.preview->geometry());
}

// No makeViews() here: the host answers null for both views, and the steps have to get by without
// them.
TEST_F(PreviewAreaSteps, BeforeTheFirstShowTheStepsMoveOnlyTheStripsAndPanels)
{
    area->FitPreview();
    area->PlaceSlideViewport();
    // The strip has tabs 0 and 1, so 5 is ignored. The host is not told either: its log below
    // holds just the 1 of the next call.
    area->SelectViewportTab(5);
    EXPECT_EQ(strip()->TabIndex(), 0);
    area->SelectViewportTab(1);
    EXPECT_EQ(strip()->TabIndex(), 1);
    EXPECT_EQ(log.tabs, std::vector<int>{1});
    EXPECT_EQ(log.refreshes, 0);

    area->UndockSlideViewport();
    EXPECT_TRUE(probe().Panel42()->isVisible());
    EXPECT_EQ(strip()->Tabs()->Count(), 1);
    area->DockSlideViewport();
    EXPECT_EQ(strip()->Tabs()->Count(), 2);
    EXPECT_EQ(log.aspectReleases, 0);
    // The host hears of both moves even with no viewport to move, while no aspect is released.
    EXPECT_EQ(log.undocked, (std::vector<bool>{true, false}));
}

TEST_F(PreviewAreaSteps, EachSlideButtonTellsTheHostOfItsClicksAndOfPressesOfAnyMouseButton)
{
    const QList<QToolButton *> buttons = area->SlideButtons();
    ASSERT_EQ(buttons.size(), 8);
    for (QToolButton *button : buttons) {
        const std::string name = button->objectName().toStdString();
        log.clicked.clear();
        log.pressed.clear();
        // Sends a press and a release, so one entry is due in each log.
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(log.pressed, std::vector<QToolButton *>{button}) << name;
        EXPECT_EQ(log.clicked, std::vector<QToolButton *>{button}) << name;
        // The right button presses without a click.
        QTest::mouseClick(button, Qt::RightButton);
        // The logs run on within one button's turn: 1 + 1 presses, and still 1 click.
        EXPECT_EQ(log.pressed.size(), 2u) << name;
        EXPECT_EQ(log.clicked.size(), 1u) << name;
        // A quick second press arrives as a double click and clicks again.
        const QPoint at = button->rect().center();
        // Sent by hand so that the double-click event comes alone, with no ordinary press before
        // it. It brings the presses from 2 to 3, and the release after it completes the second
        // click.
        QMouseEvent twice(QEvent::MouseButtonDblClick, at, button->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(button, &twice);
        QTest::mouseRelease(button, Qt::LeftButton, {}, at);
        EXPECT_EQ(log.pressed, (std::vector<QToolButton *>{button, button, button})) << name;
        EXPECT_EQ(log.clicked, (std::vector<QToolButton *>{button, button})) << name;
    }
    // The panel the area watches for its size is no slide button.
    log.pressed.clear();
    QTest::mouseClick(probe().PreviewPanel(), Qt::LeftButton);
    EXPECT_TRUE(log.pressed.empty());
}

TEST_F(PreviewAreaSteps, TheTabCaptionsAndTheFrameRateComeFromTheirLabels)
{
    probe().Label3D2()->setText(QStringLiteral("Preview"));
    probe().Label3D21()->setText(QStringLiteral("Slide window"));
    // The captions are taken from the labels here. The slide tab's gets a leading blank, " Slide
    // window", while the undocked viewport's own strip shows the same text without it.
    area->LocalizeTabCaptions();
    EXPECT_EQ(strip()->Tabs()->Items(), (QStringList{"Preview", " Slide window"}));
    EXPECT_EQ(probe().CTSRealViewport()->Tabs()->Items(), QStringList{"Slide window"});

    EXPECT_FALSE(area->FrameRateShown());
    area->ShowFrameRate(true);
    area->SetFrameRateText(QStringLiteral("25"));
    EXPECT_TRUE(area->FrameRateShown());
    EXPECT_EQ(probe().Label3D13()->text(), "25");
}

TEST_F(PreviewAreaSteps, TheLiveWindowsFrameRateReachesTheLabelOnceTheAreaIsThere)
{
    TPreviewArea *made = nullptr;
    TOutputHostParts parts;
    // Captures the variable by reference, so the host sees the area as soon as it is set below,
    // without being built again.
    parts.FrameRate = [&made]() -> TFrameRateDisplay * { return made; };
    TWindowOutputHost host(std::move(parts));
    EXPECT_FALSE(host.FrameRateVisible());
    // With no area yet the call has nowhere to write, and it has to return without dereferencing
    // null.
    host.SetFrameRateText(QStringLiteral("lost"));

    made = area;
    // The area is there now, but its frame rate is not shown, so the answer has to come from the
    // area and not from its mere presence.
    EXPECT_FALSE(host.FrameRateVisible());
    area->ShowFrameRate(true);
    EXPECT_TRUE(host.FrameRateVisible());
    host.SetFrameRateText(QStringLiteral("FPS = 50Hz"));
    EXPECT_EQ(probe().Label3D13()->text(), "FPS = 50Hz");
}

} // namespace
