// The designer's canvas: picking an object, its frame and handles, resizing
// and moving it by the handles in percent of a 314 x 234 canvas, the limits
// that put the cursor back, the three events; then the same through the
// canvas window's frame widgets and mouse.
#include "output/OutScreenUnit.h"
#include "output/cDIBSImage.h"
#include "tests/output/SurfaceTestSupport.h"

#include <QApplication>
#include <QMouseEvent>

#include <cmath>
#include <utility>

#include <gtest/gtest.h>

namespace {

// A canvas without a window that records where the cursor was put back and
// how often the frame changed.
class TestCanvas : public TOutScreenSurface
{
public:
    QList<QPoint> cursorMoves;
    int frameChanges = 0;
    // Run once inside the next step's pending events, as a mouse move
    // arriving meanwhile would.
    std::function<void()> duringPendingEvents;

protected:
    void MoveCursorTo(const QPoint &p) override { cursorMoves.append(p); }
    void SelectionFrameChanged() override { ++frameChanges; }
    void ProcessPendingMessages() override
    {
        if (const auto nested = std::exchange(duringPendingEvents, nullptr))
            nested();
    }
};

class CanvasEditing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(loadTestFonts());
        canvas.FEditorMode = true;
        setUpStyle(canvas);
        canvas.FQuote = QStringLiteral("16. Ибо так возлюбил Бог мир, что отдал Сына Своего Единородного");
        canvas.FReferCommon = QStringLiteral("От Иоанна 3:16 ");
        layOut(canvas, 314, 234, 800, 600);
        canvas.PrepareEditing();
        pictures.Add(solid(8, 8, 0xFF00FF00));
        canvas.OnSelect = [this](int index) { selects.append(index); };
        canvas.OnDeselect = [this] { ++deselects; };
        canvas.OnChanged = [this](TOutScrObjCoord *obj) { changes.append(obj); };
    }

    TOutScrObjCoord *add(const ObjectPlace &place)
    {
        TOutScrObjCoord *obj = addObject(canvas, place, &pictures);
        canvas.LayoutObjects();
        canvas.PlaceObjectsAtRest();
        return obj;
    }

    // A drag of a handle from (100, 100) by (dx, dy) in one move.
    void drag(int handle, int dx, int dy)
    {
        canvas.BeginHandleDrag(handle, QPoint(100, 100));
        canvas.DragHandle(QPoint(100 + dx, 100 + dy));
        canvas.EndHandleDrag();
    }

    TestCanvas canvas;
    TDIBImageList pictures;
    QList<int> selects;
    int deselects = 0;
    QList<TOutScrObjCoord *> changes;
};

} // namespace

TEST_F(CanvasEditing, FrameAndHandlesSitOnTheControlAndTheFrameIsAHollowOutline)
{
    TOutScrObjCoord *obj = add({sotImage, 10, 10, 20, 20});
    obj->Front()->SetBounds(10, 20, 101, 51);
    canvas.ShowSelectionFrame(obj->Front());
    const TSelectionFrame &f = canvas.SelectionFrame();
    EXPECT_TRUE(f.Visible);
    EXPECT_EQ(f.Frame, QRect(10, 20, 101, 51));
    const QPoint expected[FrameHandleCount] = {{8, 18},  {57, 18},  {107, 18}, {107, 42}, {107, 67},
                                               {57, 67}, {8, 67},   {8, 42},   {55, 40}};
    for (int handle = 0; handle < FrameHandleCount; ++handle)
        EXPECT_EQ(f.Handles[size_t(handle)], expected[handle]) << "handle " << handle;

    const QRegion outline = TOutScreenSurface::FrameRegion(101, 51);
    for (const QPoint in : {QPoint(0, 0), QPoint(99, 25), QPoint(50, 49), QPoint(0, 49), QPoint(99, 0)})
        EXPECT_TRUE(outline.contains(in)) << in.x() << "," << in.y();
    for (const QPoint out : {QPoint(1, 1), QPoint(100, 0), QPoint(50, 25), QPoint(0, 50), QPoint(100, 50)})
        EXPECT_FALSE(outline.contains(out)) << out.x() << "," << out.y();
}

TEST_F(CanvasEditing, EveryHandleDraggedOutwardsGrowsTheObjectWhereItsAnchorSays)
{
    // Half the canvas each way: 157 px is 50 % of the width, 117 px of the height.
    const struct
    {
        int handle, dx, dy;
        float width, height;
    } cases[] = {
        {fhTopLeft, -157, -117, 70, 70}, {fhTop, 0, -117, 20, 70},       {fhTopRight, 157, -117, 70, 70},
        {fhRight, 157, 0, 70, 20},       {fhBottomRight, 157, 117, 70, 70}, {fhBottom, 0, 117, 20, 70},
        {fhBottomLeft, -157, 117, 70, 70}, {fhLeft, -157, 0, 70, 20},
    };
    for (const auto &c : cases) {
        canvas.Objects().Clear();
        TOutScrObjCoord *obj = add({sotImage, 10, 10, 20, 20});
        canvas.SelectObjectAt(obj->Front());
        changes.clear();
        drag(c.handle, c.dx, c.dy);
        const TSpriteParam &p = obj->Active();
        EXPECT_NEAR(p.Width, c.width, 0.01) << "handle " << c.handle;
        EXPECT_NEAR(p.Height, c.height, 0.01) << "handle " << c.handle;
        // A left-anchored, top-anchored object keeps its place.
        EXPECT_FLOAT_EQ(p.IndentionX, 10);
        EXPECT_FLOAT_EQ(p.IndentionY, 10);
        EXPECT_EQ(changes.size(), 1) << "handle " << c.handle;
        // The object was laid out again and the frame follows it.
        EXPECT_EQ(obj->Front()->Width(), int(314 * c.width / 100 + 0.5f));
        EXPECT_EQ(canvas.SelectionFrame().Frame.size(), QSize(obj->Front()->Width(), obj->Front()->Height()));
    }
    EXPECT_TRUE(canvas.cursorMoves.isEmpty());
}

TEST_F(CanvasEditing, ResizingStopsAtTheEdgeAndAtATenthOfAPercentAndPutsTheCursorBack)
{
    TOutScrObjCoord *obj = add({sotImage, 10, 10, 20, 20});
    canvas.SelectObjectAt(obj->Front());
    TSpriteParam &p = obj->Active();
    canvas.BeginHandleDrag(fhRight, QPoint(100, 100));
    canvas.DragHandle(QPoint(257, 100));
    EXPECT_NEAR(p.Width, 70, 0.01);
    EXPECT_TRUE(canvas.cursorMoves.isEmpty());
    // Further right it stops at the canvas's edge: 100 - IndentionX.
    canvas.DragHandle(QPoint(400, 104));
    EXPECT_FLOAT_EQ(p.Width, 90);
    ASSERT_EQ(canvas.cursorMoves.size(), 1);
    EXPECT_EQ(canvas.cursorMoves.last(), QPoint(257, 104));
    // Past the opposite side it keeps a tenth of a percent.
    canvas.DragHandle(QPoint(-600, 104));
    EXPECT_FLOAT_EQ(p.Width, 0.1f);
    EXPECT_EQ(canvas.cursorMoves.last(), QPoint(257, 104));
    // Vertically the same.
    canvas.BeginHandleDrag(fhBottom, QPoint(100, 100));
    canvas.DragHandle(QPoint(100, 500));
    EXPECT_FLOAT_EQ(p.Height, 90);
    EXPECT_EQ(canvas.cursorMoves.last(), QPoint(100, 100));
    canvas.DragHandle(QPoint(100, -900));
    EXPECT_FLOAT_EQ(p.Height, 0.1f);
    EXPECT_FLOAT_EQ(p.IndentionX, 10);
    EXPECT_FLOAT_EQ(p.IndentionY, 10);
}

TEST_F(CanvasEditing, TheCentreHandleMovesByTheAnchorAndNeverMovesACentredObjectSideways)
{
    const struct
    {
        int align, dx, dy;
        float indentX, indentY;
    } cases[] = {
        {0, 157, 117, 60, 60},   // left, top: right and down go away from the anchors
        {1, 157, 0, -40, 10},    // right: moving right comes nearer the right edge
        {2, 157, 0, 10, 10},     // centred: the place follows the width alone
        {4, 0, -117, 10, 60},    // bottom: dragged up gains IndentionY
        {5, -157, -117, 60, 60}, // right and bottom
    };
    for (const auto &c : cases) {
        canvas.Objects().Clear();
        TOutScrObjCoord *obj = add({sotImage, 10, 10, 20, 20, c.align});
        canvas.SelectObjectAt(obj->Front());
        changes.clear();
        drag(fhCentre, c.dx, c.dy);
        EXPECT_NEAR(obj->Active().IndentionX, c.indentX, 0.01) << "align " << c.align;
        EXPECT_NEAR(obj->Active().IndentionY, c.indentY, 0.01) << "align " << c.align;
        EXPECT_FLOAT_EQ(obj->Active().Width, 20);
        EXPECT_EQ(changes.size(), 1);
    }
    // Moves have no limits: an object may leave the canvas.
    canvas.Objects().Clear();
    TOutScrObjCoord *obj = add({sotImage, 10, 10, 20, 20});
    canvas.SelectObjectAt(obj->Front());
    drag(fhCentre, -1000, 0);
    EXPECT_LT(obj->Active().IndentionX, -300);
    EXPECT_TRUE(canvas.cursorMoves.isEmpty());
}

TEST_F(CanvasEditing, SelectingRaisesItsEventsOnceAndFramesOnlyWhatTheShownSceneHas)
{
    TOutScrObjCoord *shown = add({sotImage, 10, 10, 20, 20});
    TOutScrObjCoord *hidden = add({sotImage, 50, 50, 20, 20, 0, false});
    EXPECT_TRUE(canvas.SelectObjectAt(shown->Front()));
    EXPECT_EQ(selects, QList<int>{0});
    EXPECT_TRUE(canvas.SelectionFrame().Visible);
    // Pressed again: no second event, the frame stays.
    EXPECT_TRUE(canvas.SelectObjectAt(shown->Front()));
    EXPECT_EQ(selects, QList<int>{0});
    EXPECT_TRUE(canvas.SelectionFrame().Visible);
    // Disabled in the shown scene: selected and reported, but not framed.
    EXPECT_TRUE(canvas.SelectObjectAt(hidden->Front()));
    EXPECT_EQ(selects, (QList<int>{0, 1}));
    EXPECT_EQ(canvas.SelectedObject(), hidden);
    EXPECT_FALSE(canvas.SelectionFrame().Visible);
    EXPECT_EQ(deselects, 0);
    // The empty canvas: nothing selected, the frame hidden.
    canvas.SelectObjectAt(shown->Front());
    EXPECT_FALSE(canvas.SelectObjectAt(nullptr));
    EXPECT_EQ(deselects, 1);
    EXPECT_EQ(canvas.SelectedObject(), nullptr);
    EXPECT_FALSE(canvas.SelectionFrame().Visible);
    // Outside editor mode nothing happens.
    canvas.FEditorMode = false;
    EXPECT_FALSE(canvas.SelectObjectAt(shown->Front()));
    EXPECT_EQ(deselects, 1);
    EXPECT_EQ(canvas.SelectedObject(), nullptr);
}

TEST_F(CanvasEditing, TheFrameFollowsTheEnabledFlagOfTheSceneShown)
{
    const struct
    {
        bool ownScene2, enabled1, enabled2;
        int scene;
        bool framed;
    } cases[] = {
        {false, true, false, 2, true},  // without a scene 2 of its own, set 1 counts
        {false, false, true, 2, false}, {true, true, false, 1, true}, {true, true, false, 2, false},
        {true, false, true, 2, true},   {true, false, true, 1, false},
    };
    for (const auto &c : cases) {
        canvas.Objects().Clear();
        TOutScrObjCoord *obj = add({sotImage, 10, 10, 20, 20});
        obj->EnableParamsVariant = c.ownScene2;
        obj->Params1().Enabled = c.enabled1;
        obj->Params2().Enabled = c.enabled2;
        canvas.SetParamsVariant(c.scene);
        EXPECT_TRUE(canvas.SelectObjectAt(obj->Front()));
        EXPECT_EQ(canvas.SelectionFrame().Visible, c.framed)
            << c.ownScene2 << c.enabled1 << c.enabled2 << " scene " << c.scene;
    }
}

TEST_F(CanvasEditing, TheControlUnderAPointIsTheTopmostShownOne)
{
    TOutScrObjCoord *low = add({sotImage, 0, 0, 50, 50});
    TOutScrObjCoord *high = add({sotImage, 25, 25, 50, 50});
    EXPECT_EQ(canvas.ControlAt(QPoint(10, 10)), low->Front());
    EXPECT_EQ(canvas.ControlAt(QPoint(100, 80)), high->Front());
    EXPECT_EQ(canvas.ControlAt(QPoint(300, 220)), nullptr);
    high->Front()->SetVisible(false);
    EXPECT_EQ(canvas.ControlAt(QPoint(100, 80)), low->Front());
    // The frozen picture over everything belongs to the background.
    canvas.TakeSnapShot();
    EXPECT_EQ(canvas.ControlAt(QPoint(10, 10)), nullptr);
}

TEST_F(CanvasEditing, AResizedQuotationIsPagedAgainAndEveryStepOnlyOnce)
{
    TOutScrObjCoord *quote = add({sotQuote1, 0, 0, 30, 30, 2});
    canvas.CalcFontSizeLimits();
    canvas.ShowQuote(canvas.FQuote, 0);
    const float narrowHeight = std::abs(canvas.QuotePages().DisplayHeight[0]);
    canvas.SelectObjectAt(quote->Front());
    // A move arriving while the step lets events through is dropped.
    canvas.duringPendingEvents = [this] { canvas.DragHandle(QPoint(0, 0)); };
    canvas.BeginHandleDrag(fhRight, QPoint(100, 100));
    canvas.DragHandle(QPoint(257, 100));
    EXPECT_EQ(changes, QList<TOutScrObjCoord *>{quote});
    EXPECT_NEAR(quote->Active().Width, 80, 0.01);
    // Wider, the quotation is paged again at a larger font.
    EXPECT_GT(std::abs(canvas.QuotePages().DisplayHeight[0]), narrowHeight);
    EXPECT_FALSE(quote->Front()->AggText()->Caption().isEmpty());
    EXPECT_EQ(quote->Front()->Width(), int(314 * 0.8 + 0.5));
    // A move without a pressed handle, or without a selection, does nothing.
    canvas.EndHandleDrag();
    canvas.DragHandle(QPoint(300, 100));
    canvas.BeginHandleDrag(fhRight, QPoint(100, 100));
    canvas.ClearSelection();
    canvas.DragHandle(QPoint(300, 100));
    EXPECT_EQ(changes.size(), 1);
}

TEST_F(CanvasEditing, ACanvasShapedUnlikeItsOutputKeepsTheQuotationInsideItsObject)
{
    // A 4:3 canvas for a 16:9 output: lines broken at the output's width.
    layOut(canvas, 314, 234, 560, 315);
    canvas.Style.shadowenable = false;
    TOutScrObjCoord *quote = add({sotQuote1, 0, 3, 94, 80, 2});
    canvas.CalcFontSizeLimits();
    canvas.ShowQuote(QStringLiteral("16. Ибо так возлюбил Бог мир, что отдал Сына Своего Единородного, дабы всякий "
                                    "верующий в Него, не погиб, но имел жизнь вечную"),
                     0);
    const QImage frame = canvas.ComposeFrame();
    const QRect box(quote->Front()->Left(), quote->Front()->Top(), quote->Front()->Width(), quote->Front()->Height());
    const QRect ink = inkBounds(frame.copy(box));
    ASSERT_FALSE(ink.isEmpty());
    // Not cut at the object's sides.
    EXPECT_GT(ink.left(), 0);
    EXPECT_LT(ink.right(), box.width() - 1);
}

TEST_F(CanvasEditing, DeletingOrClearingObjectsForgetsTheSelection)
{
    TOutScrObjCoord *obj = add({sotImage, 10, 10, 20, 20});
    add({sotImage, 50, 50, 20, 20});
    canvas.SelectObjectAt(obj->Front());
    canvas.DeleteObject(0);
    EXPECT_EQ(canvas.SelectedObject(), nullptr);
    EXPECT_FALSE(canvas.SelectionFrame().Visible);
    EXPECT_EQ(canvas.Objects().Count(), 1);
    EXPECT_EQ(deselects, 0);
    canvas.SelectObjectAt(canvas.Objects().Items(0)->Front());
    canvas.ClearSchemeObjects(canvas.Objects(), &pictures);
    EXPECT_EQ(canvas.SelectedObject(), nullptr);
    EXPECT_FALSE(canvas.SelectionFrame().Visible);
}

// --- the canvas window ---

TEST(CanvasWindow, FrameWidgetsAndMouseDriveTheSelection)
{
    ASSERT_TRUE(loadTestFonts());
    QWidget panel;
    panel.resize(320, 240);
    auto *form = new TOutScreenForm(&panel);
    setUpStyle(*form);
    form->FEditorMode = true;
    form->SetOutputSize(800, 600);
    form->setGeometry(3, 3, 314, 234);
    TDIBImageList pictures;
    pictures.Add(solid(8, 8, 0xFF00FF00));
    TOutScrObjCoord *obj = addObject(*form, {sotImage, 10, 10, 20, 20}, &pictures);
    form->LayoutObjects();
    form->PlaceObjectsAtRest();
    int changes = 0, deselects = 0;
    form->OnChanged = [&](TOutScrObjCoord *) { ++changes; };
    form->OnDeselect = [&] { ++deselects; };
    panel.show();
    // Shown: the frame is an outline from the start.
    EXPECT_FALSE(form->PFrame->mask().isEmpty());

    const auto send = [](QWidget *to, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(at), QPointF(to->mapToGlobal(at)), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(to, &event);
    };
    const QRect control(obj->Front()->Left(), obj->Front()->Top(), obj->Front()->Width(), obj->Front()->Height());
    send(form, QEvent::MouseButtonPress, control.center(), Qt::LeftButton);
    send(form, QEvent::MouseButtonRelease, control.center(), Qt::NoButton);
    EXPECT_EQ(form->SelectedObject(), obj);
    EXPECT_TRUE(form->PFrame->isVisible());
    EXPECT_EQ(form->PFrame->geometry(), control);
    EXPECT_EQ(form->PFrame->mask(), TOutScreenSurface::FrameRegion(control.width(), control.height()));
    EXPECT_EQ(form->PVertex[fhCentre]->objectName(), "PVertexCentr");
    EXPECT_EQ(form->PVertex[fhRight]->objectName(), "PVertex4");
    EXPECT_EQ(form->PVertex[fhRight]->pos(), form->SelectionFrame().Handles[fhRight]);
    EXPECT_EQ(form->PVertex[fhRight]->size(), QSize(FrameHandleSize, FrameHandleSize));
    EXPECT_EQ(form->PVertex[fhCentre]->size(), QSize(FrameCentreSize, FrameCentreSize));
    EXPECT_EQ(form->PVertex[fhRight]->cursor().shape(), Qt::SizeHorCursor);
    EXPECT_EQ(form->PVertex[fhCentre]->cursor().shape(), Qt::SizeAllCursor);

    // The right handle dragged 157 px to the right.
    QWidget *right = form->PVertex[fhRight];
    send(right, QEvent::MouseButtonPress, QPoint(2, 2), Qt::LeftButton);
    send(right, QEvent::MouseMove, QPoint(2 + 157, 2), Qt::LeftButton);
    send(right, QEvent::MouseButtonRelease, QPoint(2 + 157, 2), Qt::NoButton);
    EXPECT_NEAR(obj->Active().Width, 70, 0.01);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(form->PFrame->width(), obj->Front()->Width());
    EXPECT_EQ(form->DraggedHandle(), -1);

    // A press on the empty canvas hides the frame.
    send(form, QEvent::MouseButtonPress, QPoint(300, 220), Qt::LeftButton);
    EXPECT_EQ(deselects, 1);
    EXPECT_FALSE(form->PFrame->isVisible());
    EXPECT_FALSE(form->PVertex[fhCentre]->isVisible());
}
