// The preview and the slide viewport of a started main window with a live
// output window: the two viewport strips, tab 1 showing the live window's
// picture (or the "no slide" placeholder before any show), undocking beside
// the preview with the plan and history keeping their shares, docking back,
// a closing viewport docking itself, both settings kept for the next start,
// and the preview left alone while its panel or the output has no size.
#include "mainwindow/panels/JournalPanelUnit.h"
#include "mainwindow/panels/PreviewAreaUnit.h"
#include "output/DoubleSlideFormUnit.h"

#include "tests/mainwindow/LiveWindowFixture.h"
#include "tests/mainwindow/JournalPanelProbe.h"
#include "tests/mainwindow/MainFormAccess.h"
#include "tests/mainwindow/PreviewAreaProbe.h"

#include <QAction>
#include <QMenu>
#include <QSplitter>

// Drives a started main window whose slide viewport shares the preview's place or stands beside
// it. The tests press tabs, trigger the undock and dock actions or close the viewport, then check
// three things together: which widgets are visible, which panel is the viewport's parent, and the
// values in params. SetUp only adjusts params, so a test calls startWindow before it uses the
// accessors. These look the widgets up through form at each call and cache nothing, which lets a
// test go on using them after restartWindow.
class ViewportsWindow : public LiveStartedWindow
{
protected:
    static constexpr int PreviewTab = 0, SlideTab = 1;

    void SetUp() override
    {
        // The base set-up comes first, and the width is written before a test calls startWindow,
        // so the window already opens wide.
        LiveStartedWindow::SetUp();
        // Room enough for the plan panel's toolbar at its share once undocked.
        params->width = 1600;
    }

    TCoolTabSet *strip() const { return PreviewAreaProbe(Inside(form).PreviewArea).CTSSelectViewport(); }
    TDoubleSlideForm *viewport() const { return Inside(form).SlideViewport; }
    // The casts matter: an integer division would give 0 for a plan narrower than its panel.
    float planShare() const { return float(JournalPanelProbe(Inside(form).JournalPanel).PPlan()->width()) / float(Inside(form).JournalPanel->width()); }
    void hover(TCoolTabSet *tabs, int tab)
    {
        const QPoint pos = tabPoint(tabs, tab);
        // A move without a button is a hover, not a press or a drag. sendEvent delivers it before
        // returning, so the strip's menu can be checked on the next line, and the event may live
        // on the stack.
        QMouseEvent move(QEvent::MouseMove, pos, tabs->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(tabs, &move);
    }
    // The share of the viewport's picture in the grey of the placeholder's
    // checkerboard (its white is the text's too).
    double checkerShare() const
    {
        const QImage shot = viewport()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        qint64 grey = 0;
        // Each pixel of exactly this grey adds 1; blended shades don't count. The result runs from
        // 0 to 1. An empty picture would give 0/0, a NaN, which fails the "greater" and the "less"
        // checks alike.
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                grey += shot.pixel(x, y) == TDoubleSlideForm::CheckerGrey;
        return double(grey) / (double(shot.width()) * shot.height());
    }
};

TEST_F(ViewportsWindow, TheStripsAreBottomTabSetsCaptionedByTheirLabels)
{
    startWindow();
    // The comparison is exact, including the leading space of the second caption, which the
    // undocked strip's caption lacks.
    EXPECT_EQ(strip()->Tabs()->Items(), (QStringList{"Предварительный просмотр", " Окно Слайда"}));
    EXPECT_EQ(strip()->Position(), ctspBottom);
    EXPECT_EQ(strip()->TabIndex(), PreviewTab);
    EXPECT_EQ(PreviewAreaProbe(Inside(form).PreviewArea).CTSRealViewport()->Tabs()->Items(), QStringList{"Окно Слайда"});
    EXPECT_EQ(PreviewAreaProbe(Inside(form).PreviewArea).CTSRealViewport()->Position(), ctspBottom);
    // The undocked strip always offers the menu, the other one over tab 1 only.
    EXPECT_EQ(PreviewAreaProbe(Inside(form).PreviewArea).CTSRealViewport()->PopupMenu(), PreviewAreaProbe(Inside(form).PreviewArea).PMSelViewport());
    EXPECT_EQ(strip()->PopupMenu(), nullptr);
    // The strip's menu follows the tab last hovered: set over the slide tab, taken away again over
    // the preview tab.
    hover(strip(), SlideTab);
    EXPECT_EQ(strip()->PopupMenu(), PreviewAreaProbe(Inside(form).PreviewArea).PMSelViewport());
    hover(strip(), PreviewTab);
    EXPECT_EQ(strip()->PopupMenu(), nullptr);
    // Emitting the signal by hand updates which items are visible without opening a menu on the
    // screen.
    emit PreviewAreaProbe(Inside(form).PreviewArea).PMSelViewport()->aboutToShow();
    EXPECT_TRUE(PreviewAreaProbe(Inside(form).PreviewArea).NUnDocSlideViewport()->isVisible());
    EXPECT_FALSE(PreviewAreaProbe(Inside(form).PreviewArea).NDocSlideViewport()->isVisible());
}

TEST_F(ViewportsWindow, TabOneShowsTheLiveWindowsPictureOrThePlaceholderBeforeAnyShow)
{
    startWindow();
    ASSERT_NE(viewport(), nullptr);
    EXPECT_FALSE(viewport()->isVisible());

    pressTab(strip(), SlideTab);
    EXPECT_EQ(strip()->TabIndex(), SlideTab);
    // The setting changes with the press itself, not at the window's closing.
    EXPECT_EQ(params->SelectViewPortMode, SlideTab);
    EXPECT_TRUE(viewport()->isVisible());
    EXPECT_FALSE(Inside(form).PreviewForm->isVisible());
    // The two widgets take turns in the same rectangle, so switching tabs moves nothing.
    EXPECT_EQ(viewport()->geometry(), Inside(form).PreviewForm->geometry());
    EXPECT_EQ(viewport()->PlaceholderOpacity(), 255);
    // An even checkerboard is about half grey; 0.3 leaves room for the text drawn over it.
    EXPECT_GT(checkerShare(), 0.3);

    pressTab(strip(), PreviewTab);
    EXPECT_EQ(params->SelectViewPortMode, PreviewTab);
    EXPECT_TRUE(Inside(form).PreviewForm->isVisible());
    EXPECT_FALSE(viewport()->isVisible());

    // Shown and hidden again: its last picture.
    openPlace(0, 0, 0);
    form->ShowSlide();
    // The show has to run to its end before the hide, and the hide before the checks, or the frame
    // could be caught halfway through a change.
    ticksUntilIdle();
    QCoreApplication::processEvents();
    form->HideSlide();
    ticksUntilIdle();
    ASSERT_FALSE(live->WindowVisible());
    // The window is hidden but its last frame is still there. Without a frame the checks below
    // would say nothing about the kept picture.
    ASSERT_FALSE(live->Frame().isNull());
    pressTab(strip(), SlideTab);
    EXPECT_TRUE(viewport()->isVisible());
    EXPECT_EQ(viewport()->PlaceholderOpacity(), 0);
    // A few pixels of the slide may happen to have the same grey: of 60000 pixels, up to 119 pass.
    EXPECT_LT(checkerShare(), 0.002);
}

TEST_F(ViewportsWindow, UndockingPutsTheViewportBesideThePreviewAndDockingBringsItBack)
{
    startWindow();
    pressTab(strip(), SlideTab);
    // Width and share are taken while docked, as the measure for both the undocking and the
    // docking back.
    const int planHistWidth = Inside(form).JournalPanel->width();
    const float share = planShare();
    // Undocking takes at least 328 pixels from this panel; the bound makes sure that something is
    // left to share, 73 pixels at 401.
    ASSERT_GT(planHistWidth, 400);

    PreviewAreaProbe(Inside(form).PreviewArea).NUnDocSlideViewport()->trigger();
    EXPECT_EQ(strip()->Tabs()->Count(), 1);
    // The slide tab was selected and is now gone, so the selection and its setting both fall back
    // to the preview.
    EXPECT_EQ(strip()->TabIndex(), PreviewTab);
    EXPECT_EQ(params->SelectViewPortMode, PreviewTab);
    EXPECT_EQ(params->RealViewportPos, 1);
    EXPECT_TRUE(Inside(form).PreviewForm->isVisible());
    EXPECT_TRUE(PreviewAreaProbe(Inside(form).PreviewArea).Panel42()->isVisible());
    EXPECT_EQ(PreviewAreaProbe(Inside(form).PreviewArea).Panel42()->width(), 328);
    // QRect::right() is the last column inside the rectangle, so a greater x means that the panels
    // don't overlap.
    EXPECT_GT(PreviewAreaProbe(Inside(form).PreviewArea).Panel42()->x(), PreviewAreaProbe(Inside(form).PreviewArea).Panel2()->geometry().right());
    EXPECT_EQ(viewport()->parentWidget(), PreviewAreaProbe(Inside(form).PreviewArea).PreviewRealPanel());
    EXPECT_TRUE(viewport()->isVisible());
    // A child's geometry is in its parent's coordinates, hence the parent's rect() and not its
    // geometry().
    EXPECT_TRUE(PreviewAreaProbe(Inside(form).PreviewArea).PreviewRealPanel()->rect().contains(viewport()->geometry()));
    // The room comes from the plan and history, which keep their shares.
    EXPECT_LE(Inside(form).JournalPanel->width(), planHistWidth - 328);
    // Widths are whole pixels, so the share can't be kept exactly; in a panel of 500 pixels one
    // pixel is 0.002.
    EXPECT_NEAR(planShare(), share, 0.01);
    emit PreviewAreaProbe(Inside(form).PreviewArea).PMSelViewport()->aboutToShow();
    EXPECT_FALSE(PreviewAreaProbe(Inside(form).PreviewArea).NUnDocSlideViewport()->isVisible());
    EXPECT_TRUE(PreviewAreaProbe(Inside(form).PreviewArea).NDocSlideViewport()->isVisible());
    // The undocked strip's tab shows the preview beside the viewport.
    pressTab(PreviewAreaProbe(Inside(form).PreviewArea).CTSRealViewport(), 0);
    EXPECT_TRUE(viewport()->isVisible());

    PreviewAreaProbe(Inside(form).PreviewArea).NDocSlideViewport()->trigger();
    EXPECT_EQ(strip()->Tabs()->Items(), (QStringList{"Предварительный просмотр", " Окно Слайда"}));
    // Docking selects the preview, although the slide tab was selected before the undocking. The
    // viewport is therefore hidden until its tab is pressed.
    EXPECT_EQ(strip()->TabIndex(), PreviewTab);
    EXPECT_EQ(params->RealViewportPos, 0);
    EXPECT_FALSE(PreviewAreaProbe(Inside(form).PreviewArea).Panel42()->isVisible());
    EXPECT_EQ(viewport()->parentWidget(), PreviewAreaProbe(Inside(form).PreviewArea).PreviewPanel());
    EXPECT_FALSE(viewport()->isVisible());
    EXPECT_EQ(Inside(form).JournalPanel->width(), planHistWidth);
    EXPECT_NEAR(planShare(), share, 0.01);
    pressTab(strip(), SlideTab);
    EXPECT_TRUE(viewport()->isVisible());
    EXPECT_EQ(viewport()->geometry(), Inside(form).PreviewForm->geometry());
}

TEST_F(ViewportsWindow, ClosingTheUndockedViewportDocksIt)
{
    startWindow();
    form->NUnDocSlideViewportClick();
    ASSERT_TRUE(PreviewAreaProbe(Inside(form).PreviewArea).Panel42()->isVisible());
    // Closing must lead to the same state as the dock action: one viewport, back in the preview's
    // panel, with both tabs in the strip.
    viewport()->close();
    // Events are run first, so that work queued by the close is done before the checks.
    QCoreApplication::processEvents();
    EXPECT_FALSE(PreviewAreaProbe(Inside(form).PreviewArea).Panel42()->isVisible());
    EXPECT_EQ(viewport()->parentWidget(), PreviewAreaProbe(Inside(form).PreviewArea).PreviewPanel());
    EXPECT_EQ(strip()->Tabs()->Count(), 2);
    EXPECT_EQ(params->RealViewportPos, 0);
    EXPECT_FALSE(viewport()->isVisible());
}

TEST_F(ViewportsWindow, BothSettingsComeBackAtTheNextStart)
{
    startWindow();
    pressTab(strip(), SlideTab);
    restartWindow();
    EXPECT_EQ(strip()->TabIndex(), SlideTab);
    EXPECT_TRUE(viewport()->isVisible());
    EXPECT_FALSE(Inside(form).PreviewForm->isVisible());
    EXPECT_FALSE(PreviewAreaProbe(Inside(form).PreviewArea).Panel42()->isVisible());

    // Undocked with the slide tab selected. The next start must open with the one remaining tab,
    // not with an index of 1 that the strip no longer has.
    form->NUnDocSlideViewportClick();
    restartWindow();
    EXPECT_TRUE(PreviewAreaProbe(Inside(form).PreviewArea).Panel42()->isVisible());
    EXPECT_EQ(strip()->Tabs()->Count(), 1);
    EXPECT_EQ(strip()->TabIndex(), PreviewTab);
    EXPECT_EQ(viewport()->parentWidget(), PreviewAreaProbe(Inside(form).PreviewArea).PreviewRealPanel());
    EXPECT_TRUE(viewport()->isVisible());
    EXPECT_TRUE(Inside(form).PreviewForm->isVisible());
}

TEST_F(ViewportsWindow, ThePreviewStaysWhileItsPanelOrTheOutputHasNoSize)
{
    startWindow();
    const QRect bounds = Inside(form).PreviewForm->geometry();
    // Guards the comparisons below: a preview that started out empty would pass them without
    // showing anything.
    ASSERT_GT(bounds.width(), 100);
    // If the preview were fitted to this panel of width 0, its bounds would collapse and the next
    // check would fail.
    PreviewAreaProbe(Inside(form).PreviewArea).PreviewPanel()->resize(0, PreviewAreaProbe(Inside(form).PreviewArea).PreviewPanel()->height());
    EXPECT_EQ(Inside(form).PreviewForm->geometry(), bounds);
    PreviewAreaProbe(Inside(form).PreviewArea).PreviewPanel()->resize(PreviewAreaProbe(Inside(form).PreviewArea).PreviewPanel()->width(), -5);
    EXPECT_EQ(Inside(form).PreviewForm->geometry(), bounds);
}
