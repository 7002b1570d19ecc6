// The image browser without showing its window: grid geometry, hit testing,
// the pixels of a paint, and the smooth-scroll steps with a fixed interval.
#include "tests/mainwindow/FlowImagesFixture.h"

#include "core/RealTimerUnit.h"

#include <QStatusBar>

#include <cmath>
#include <numbers>

namespace {

using FlowGeometry = FlowImagesFixture;
using FlowPainting = FlowImagesFixture;
using FlowScrolling = FlowImagesFixture;

TEST_F(FlowGeometry, GridFollowsTheImageAreaAndTheItemCount)
{
    struct Case
    {
        int clientWidth, clientHeight, count;
        int columns, rows, contentHeight;
        bool bar;
    } cases[] = {
        // The window's first size: 634 x 266 beside the bar.
        {651, 305, 60, 6, 10, 960, true},
        // All rows show: the bar hides and the area takes its width.
        {651, 305, 12, 6, 2, 192, false},
        {651, 305, 13, 6, 3, 288, true},
        // Narrower than one cell: still one column.
        {100, 300, 10, 1, 10, 960, true},
        {100, 300, 1, 1, 1, 96, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.clientWidth << " x " << c.clientHeight << ", " << c.count << " items");
        TDIBFlowImages one;
        {
            std::lock_guard lock(one.Lock());
            for (int i = 0; i < c.count; ++i)
                one.Items().AddNew(QString::number(i));
        }
        TDIBFlowImagesForm &f = *one.Form();
        f.SetClientSize(c.clientWidth, c.clientHeight);
        EXPECT_EQ(f.LayoutGrid(), c.contentHeight);
        EXPECT_EQ(f.Columns(), c.columns);
        EXPECT_EQ(f.Rows(), c.rows);
        EXPECT_EQ(f.ScrollBarShown(), c.bar);
        EXPECT_EQ(f.DIBIC->width(), c.clientWidth - (c.bar ? 17 : 0));
        EXPECT_EQ(f.SBRight->Max(), std::max(c.contentHeight, f.DIBIC->height()));
        EXPECT_EQ(f.SBRight->PageSize(), f.DIBIC->height());
        EXPECT_TRUE(f.SBBottom->isHidden());
    }
}

TEST_F(FlowGeometry, InsideBoundsHoldWholeCellsBesideTheBar)
{
    addItems(20);
    browser.SetInsideBounds(2, 3);
    EXPECT_EQ(form().ClientWidth(), 209);
    EXPECT_EQ(form().ClientHeight(), 327);
    EXPECT_EQ(form().DIBIC->size(), QSize(192, 288));
    EXPECT_EQ(browser.Width(), form().width());
    EXPECT_EQ(browser.GetLastBounds().size(), form().size());

    // Never smaller than one cell.
    browser.SetLastBounds(QRect(0, 0, 10, 10));
    EXPECT_EQ(form().size(), QSize(96, 96));
}

TEST_F(FlowGeometry, AnEmptyListKeepsItsColumnsAndHitsNothing)
{
    addItems(20);
    browser.SetInsideBounds(2, 3);
    ASSERT_TRUE(form().ScrollBarShown());
    form().PaintItems(true);
    ASSERT_EQ(form().HitTest(48, 48), 0);
    clearItems();
    browser.Refresh();
    EXPECT_EQ(form().LayoutGrid(), 0);
    EXPECT_EQ(form().Columns(), 2);
    EXPECT_EQ(form().Rows(), 10);
    EXPECT_FALSE(form().ScrollBarShown());
    for (int y = -1; y < 300; y += 7)
        for (int x = -1; x < 210; x += 7)
            ASSERT_EQ(form().HitTest(x, y), -1) << x << ", " << y;
}

TEST_F(FlowGeometry, OnlyADrawnPictureIsHitAndItsCentreIsFullyClose)
{
    browser.SetInsideBounds(3, 2);
    addItems(6);
    browser.Refresh();
    for (int i = 0; i < 6; ++i)
        setPicture(i, solid(40, 40, Red));
    EXPECT_EQ(form().HitTest(48, 48), -1) << "never drawn";
    form().PaintItems(true);
    ASSERT_EQ(browser.Items().GetObject(0)->FittedWidth, 86);

    struct Case
    {
        int x, y, index;
        float fx, fy;
    } cases[] = {
        {48, 48, 0, 1, 1},    // the centre of the picture
        {5, 48, 0, 0, 1},     // its left edge
        {48, 5, 0, 1, 0},     // its top edge
        {4, 48, -1, 0, 0},    // the margin
        {91, 48, -1, 0, 0},   // just past its right edge
        {48, 91, -1, 0, 0},   // just past its bottom edge
        {144, 144, 4, 1, 1},  // the centre of the fifth
        {-1, 10, -1, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        float fx = -1, fy = -1;
        EXPECT_EQ(form().HitTest(c.x, c.y, &fx, &fy), c.index);
        EXPECT_FLOAT_EQ(fx, c.fx);
        EXPECT_FLOAT_EQ(fy, c.fy);
    }
    // The enlargement follows the nearer edge.
    form().PEMouseMove(48, 48);
    EXPECT_FLOAT_EQ(form().ZoomProgress(), 1);
    form().PEMouseMove(5, 48);
    EXPECT_FLOAT_EQ(form().ZoomProgress(), 0);
    EXPECT_EQ(form().HoverIndex(), 0);
    EXPECT_EQ(form().stat1->currentMessage(), "Picture0.jpg");
}

TEST_F(FlowGeometry, IndexOfImageMatchesTheExactFileName)
{
    addItems(3);
    EXPECT_EQ(browser.GetIndexOfImage(fileName(1)), 1);
    EXPECT_EQ(browser.GetIndexOfImage(fileName(1).toUpper()), -1);
    EXPECT_EQ(browser.GetIndexOfImage("/pictures/picture1.jpg"), -1);
    EXPECT_EQ(browser.GetIndexOfImage(QString()), -1);
}

// The items of a 3 x 2 grid, the bar hidden: a 305 x 192 image area.
class FlowPixels : public FlowImagesFixture
{
protected:
    void SetUp() override
    {
        browser.SetInsideBounds(3, 2);
        addItems(6);
        browser.Refresh();
        ASSERT_EQ(form().DIBIC->size(), QSize(305, 192));
    }

    quint32 at(int x, int y) const { return browser.ExistingForm()->BackBuffer().Pixel(x, y); }
};

TEST_F(FlowPixels, PicturesFitTheirCellAndCentre)
{
    setPicture(0, solid(160, 120, Red));  // landscape
    setPicture(1, solid(120, 160, Blue)); // portrait
    form().PaintItems(true);

    // Landscape: 86 wide from x 5, 64 high centred (y 16 to 79).
    EXPECT_EQ(at(5, 16), Red);
    EXPECT_EQ(at(90, 79), Red);
    EXPECT_EQ(at(48, 48), Red);
    EXPECT_NE(at(4, 48), Red);
    EXPECT_NE(at(91, 48), Red);
    EXPECT_NE(at(48, 15), Red);
    EXPECT_NE(at(48, 80), Red);
    // Portrait: 86 high from y 5, 64 wide centred (x 96 + 16 to 96 + 79).
    EXPECT_EQ(at(112, 5), Blue);
    EXPECT_EQ(at(175, 90), Blue);
    EXPECT_NE(at(111, 48), Blue);
    EXPECT_NE(at(176, 48), Blue);
    EXPECT_NE(at(144, 4), Blue);
    EXPECT_NE(at(144, 91), Blue);

    EXPECT_EQ(browser.Items().GetObject(0)->FittedWidth, 86);
    EXPECT_EQ(browser.Items().GetObject(0)->FittedHeight, 64);
    EXPECT_EQ(browser.Items().GetObject(1)->FittedWidth, 64);
    EXPECT_EQ(browser.Items().GetObject(1)->FittedHeight, 86);

    // The background: white at the top, RGB(224, 229, 237) at the bottom,
    // shadowed below and right of a picture.
    EXPECT_EQ(at(300, 0), 0xFFFFFFFF);
    EXPECT_EQ(at(300, 191), 0xFFE0E5ED);
    const auto darker = [](quint32 shadowed, quint32 plain) { return Argb::red(shadowed) < Argb::red(plain); };
    EXPECT_TRUE(darker(at(92, 50), at(95, 50)));
    EXPECT_TRUE(darker(at(50, 81), at(50, 86)));
}

TEST_F(FlowPixels, AMissingPictureIsACrossedBoxThatKeepsItsFittedSize)
{
    form().PaintItems(true);
    // Cell 2 spans x 192 to 287: a white box 86 x 86 from (197, 5).
    EXPECT_EQ(at(240, 20), 0xFFFFFFFF);
    EXPECT_EQ(at(197, 5), 0xFF000000);
    EXPECT_EQ(at(282, 90), 0xFF000000);
    EXPECT_EQ(at(197, 90), 0xFF000000);
    EXPECT_EQ(at(282, 5), 0xFF000000);
    EXPECT_EQ(at(239, 47), 0xFF000000);
    EXPECT_NE(at(196, 47), 0xFFFFFFFF);

    setPicture(2, solid(160, 120, Green));
    form().PaintItems(true);
    EXPECT_EQ(at(197, 16), Green);
    EXPECT_NE(at(240, 10), Green);
    const TDIBFlowImagesItem *item = browser.Items().GetObject(2);
    EXPECT_EQ(item->FittedWidth, 86);
    EXPECT_EQ(item->FittedHeight, 86);
    // So the lookup still hits above the picture, where the box was.
    EXPECT_EQ(form().HitTest(240, 8), 2);
}

TEST_F(FlowPixels, TheHoveredPictureDoublesInsideTheArea)
{
    for (int i = 0; i < 6; ++i)
        setPicture(i, solid(50, 50, i == 2 ? Green : Red));
    form().PaintItems(true);
    // The centre of the last picture of the top row: fully enlarged, 172 x 172.
    form().PEMouseMove(240, 48);
    ASSERT_EQ(form().HoverIndex(), 2);
    form().PaintItems(true);
    // It would reach past the right edge (x 326) and the top (y -38): it
    // grows to the left and down instead, over its neighbours.
    EXPECT_EQ(at(304, 0), Green);
    EXPECT_EQ(at(133, 0), Green);
    EXPECT_EQ(at(133, 171), Green);
    EXPECT_NE(at(132, 50), Green);
    EXPECT_NE(at(200, 172), Green);
    EXPECT_EQ(at(110, 150), Red) << "the neighbours stay beside it";

    // Nearer the left edge: partly enlarged, still kept inside on the right.
    form().PEMouseMove(197 + 21, 48);
    const float progress = std::sin(21.0f / 43 * std::numbers::pi_v<float> / 2);
    EXPECT_FLOAT_EQ(form().ZoomProgress(), progress);
    const int grow = int(86 * (100 * double(progress) / 200));
    ASSERT_GT(283 + grow, 305);
    form().PaintItems(true);
    EXPECT_EQ(at(304, 48), Green);
    EXPECT_EQ(at(305 - 86 - 2 * grow, 48), Green);
    EXPECT_NE(at(305 - 86 - 2 * grow - 1, 48), Green);
}

TEST_F(FlowPixels, TheSelectionFillsTheCellAndFramesIt)
{
    setPicture(0, solid(160, 120, Red));
    form().SelectItem(0);
    form().PaintItems(true);
    // The box reaches the margins around the picture: (0, 11) to (95, 84).
    EXPECT_EQ(at(0, 11), TDIBFlowImagesForm::SelectionFrame);
    EXPECT_EQ(at(95, 84), TDIBFlowImagesForm::SelectionFrame);
    EXPECT_EQ(at(2, 13), TDIBFlowImagesForm::SelectionFill);
    EXPECT_EQ(at(93, 82), TDIBFlowImagesForm::SelectionFill);
    EXPECT_EQ(at(5, 16), Red);
    EXPECT_NE(at(48, 10), TDIBFlowImagesForm::SelectionFill);
    EXPECT_EQ(browser.ItemIndex(), 0);
}

TEST(FlowLines, LinesSkipPixelsOutsideThePicture)
{
    TImage32 picture(5, 4);
    picture.Fill(0);
    TDIBFlowImagesForm::DrawLine(picture, -2, -2, 6, 6, 1);
    TDIBFlowImagesForm::DrawLine(picture, 4, 0, 4, 0, 2);
    QStringList rows;
    for (int y = 0; y < 4; ++y) {
        QString row;
        for (int x = 0; x < 5; ++x)
            row += QString::number(picture.Pixel(x, y));
        rows << row;
    }
    EXPECT_EQ(rows, QStringList({"10002", "01000", "00100", "00010"}));
}

// 60 items in 3 columns (20 rows, 1920 pixels) seen through 288 x 288.
class FlowScroll : public FlowImagesFixture
{
protected:
    void SetUp() override
    {
        addItems(60);
        browser.SetInsideBounds(3, 3);
        form().RTSlide->DebugInterval = true;
        ASSERT_TRUE(form().ScrollBarShown());
        ASSERT_EQ(form().SBRight->maximum(), 1920 - 288 + 1);
    }

    int position() { return form().SBRight->value(); }

    // Steps until the slide timer stops; the number of steps.
    int slide()
    {
        int steps = 0;
        while (form().RTSlide->Enabled() && steps < 1000) {
            form().RTSlideTimer();
            ++steps;
        }
        return steps;
    }
};

TEST_F(FlowScroll, QuickNotchesDoubleTheSpeedUpToForty)
{
    EXPECT_FLOAT_EQ(form().TimeFactor(), 1);
    const float speeds[] = {5, 10, 20, 40, 40};
    for (int notch = 0; notch < 5; ++notch) {
        form().FormMouseWheelDown();
        EXPECT_FLOAT_EQ(form().ScrollSpeed(), speeds[notch]);
        EXPECT_EQ(form().ScrollTarget(), 48 * (notch + 1));
        EXPECT_TRUE(form().RTSlide->Enabled());
    }
    EXPECT_GT(slide(), 1);
    EXPECT_EQ(position(), 240);
    EXPECT_EQ(form().FirstVisibleIndex(), 2 * 3);

    // The other way: from rest, one notch up.
    form().FormMouseWheelUp();
    EXPECT_FLOAT_EQ(form().ScrollSpeed(), -5);
    EXPECT_EQ(form().ScrollTarget(), 192);
    slide();
    EXPECT_EQ(position(), 192);
}

TEST(FlowBraking, HalvesTheSpeedNearTheTarget)
{
    struct Case
    {
        int target;
        float speed, position, braked;
    } cases[] = {
        {100, 10, 50, 10},   // 50 to go, more than four steps
        {100, 10, 60, 5},    // 40 to go: four steps
        {100, 0.6f, 99.9f, 0.5f},
        {100, 10, 120, 5},   // already past
        {0, -10, 50, -10},
        {0, -10, 40, -5},
        {0, -0.7f, 1, -0.5f},
        {0, -10, -20, -5},
    };
    for (const Case &c : cases) {
        float speed = c.speed;
        TDIBFlowImagesForm::BrakeScroll(c.target, speed, c.position);
        EXPECT_FLOAT_EQ(speed, c.braked) << c.target << " " << c.speed << " " << c.position;
    }
}

TEST_F(FlowScroll, TheEndsStopTheBarAndTheTimer)
{
    // Past the end: the bar stops at max - page size + 1.
    form().SetScrollPosition(1600);
    form().FormMouseWheelDown();
    form().FormMouseWheelDown();
    slide();
    EXPECT_FALSE(form().RTSlide->Enabled());
    EXPECT_EQ(position(), 1920 - 288 + 1);

    // Past the top: the target lies above 0, the bar shows 0.
    form().SetScrollPosition(20);
    form().FormMouseWheelUp();
    EXPECT_EQ(form().ScrollTarget(), -28);
    slide();
    EXPECT_FALSE(form().RTSlide->Enabled());
    EXPECT_EQ(position(), 0);
}

TEST_F(FlowScroll, AListThatFitsDoesNotMove)
{
    clearItems();
    addItems(9);
    browser.Refresh();
    ASSERT_FALSE(form().ScrollBarShown());
    const int target = form().ScrollTarget();
    form().FormMouseWheelDown();
    EXPECT_EQ(form().ScrollTarget(), target);
    EXPECT_EQ(slide(), 1);
    EXPECT_EQ(position(), 0);
}

TEST_F(FlowScroll, AResizeKeepsTheTopRowsFirstItemInView)
{
    form().SetScrollPosition(5 * 96);
    ASSERT_EQ(form().FirstVisibleIndex(), 15);
    // Two columns: item 15 now lies in row 7, which comes to the top.
    form().SetClientSize(2 * 96 + 17, form().ClientHeight());
    ASSERT_EQ(form().Columns(), 2);
    EXPECT_EQ(position(), 7 * 96);
    EXPECT_EQ(form().FirstVisibleIndex(), 15);
    // And the items are drawn where the lookup finds them.
    EXPECT_EQ(form().HitTest(96 + 48, 48), 15);
    EXPECT_EQ(form().HitTest(48, 96 + 48), 16);
    // Back to three: row 5 again.
    form().SetClientSize(3 * 96 + 17, form().ClientHeight());
    EXPECT_EQ(position(), 5 * 96);
}

TEST_F(FlowScroll, CentringPutsTheRowInTheMiddle)
{
    form().CenterItem(30); // row 10: its middle at the area's middle
    EXPECT_EQ(position(), 10 * 96 - 96);
    form().CenterItem(0);
    EXPECT_EQ(position(), 0);
    form().CenterItem(59);
    EXPECT_EQ(position(), 1920 - 288 + 1);
    form().CenterItem(60); // out of range: nothing
    form().CenterItem(-1);
    EXPECT_EQ(position(), 1920 - 288 + 1);
}

TEST_F(FlowScroll, AGrowingListCanBeScrolledToItsEnd)
{
    clearItems();
    addItems(6);
    browser.Refresh();
    ASSERT_FALSE(form().ScrollBarShown());
    addItems(54);
    browser.Refresh();
    EXPECT_TRUE(form().ScrollBarShown());
    EXPECT_EQ(form().Rows(), 20);
    EXPECT_EQ(form().SBRight->maximum(), 1920 - 288 + 1);
    form().SetScrollPosition(2000);
    EXPECT_EQ(form().HitTest(48, 288 - 48), -1) << "not drawn yet";
    form().PaintItems(true);
    EXPECT_EQ(form().HitTest(48, 288 - 48), 57);
}

} // namespace
