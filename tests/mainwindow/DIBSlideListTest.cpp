/*
 * Checks a horizontal strip of captioned pictures: how the items are placed and sized, how the
 * strip scrolls, and what its frame, colours and image list do. The fixture shows a new list for
 * each test; a test usually fixes the inner area with sizeContainer(), adds items whose pictures
 * go through the list's own image list, and then reads the geometry of the image and label
 * widgets. Picture height comes from the container's height and width from the picture's ratio, so
 * the container has to be sized before exact rectangles mean anything. Those rectangles are
 * relative to the container, and tests that read pixels shift them by its position.
 */
#include "mainwindow/lists/DIBSlideList.h"

#include "core/ControlClassesUnit.h"
#include "output/DIBFadeLabelMS.h"
#include "tests/TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QThread>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

TImage32 solidPicture(int width, int height, quint32 argb = 0xFF808080)
{
    TImage32 picture(width, height);
    picture.Fill(argb);
    return picture;
}

// Runs the event loop until `done` holds (repaints wait for the window
// system's update timer); false after a second without it.
template <class Pred>
bool waitFor(Pred done)
{
    QElapsedTimer clock;
    clock.start();
    // The condition is tested once more after the loop, so one that comes true during the last
    // turn still counts.
    while (!done() && clock.elapsed() < 1000) {
        QCoreApplication::processEvents();
        QThread::msleep(2);
    }
    return done();
}

// A shown strip whose container is `width` x `height`.
class SlideList : public ::testing::Test
{
protected:
    // The list must be on screen, since isVisible() is false for children of a hidden widget and
    // no paint events would come.
    void SetUp() override { list.show(); }

    void sizeContainer(int width, int height)
    {
        // The container gets what the frame and the scroll bar leave. With a frame of 2, a
        // container of 300 x 125 needs a list 304 wide and 129 plus the bar's height tall.
        const int frame = 2 * list.frameWidth();
        list.resize(width + frame, height + frame + list.ScrollBar()->height());
        ASSERT_EQ(list.Container()->size(), QSize(width, height));
    }

    // An item with a caption and a picture `width` x `height`.
    int add(const QString &caption, int width, int height, quint32 argb = 0xFF808080)
    {
        const int index = list.AddItem(caption);
        // The picture is stored under the number AddItem() returned, so item and picture share one
        // index.
        list.DIBImages().Assign(index, solidPicture(width, height, argb));
        return index;
    }

    QRect image(int i) const { return list.GetItem(i)->Image()->geometry(); }
    QRect label(int i) const { return list.GetItem(i)->Label()->geometry(); }

    void wheel(QWidget *target, int delta)
    {
        QWheelEvent event(QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(target, &event);
        // Every wheel event has to be accepted, even at either end of the strip, or Qt would pass
        // it on to the parent widget.
        EXPECT_TRUE(event.isAccepted());
    }

    TDIBSlideList list;
};

} // namespace

TEST_F(SlideList, StartsAsAnEmptyStripWithItsDefaults)
{
    TDIBSlideList fresh;
    EXPECT_EQ(fresh.size(), QSize(250, 150));
    EXPECT_EQ(fresh.focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(fresh.ScrollBar()->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(fresh.ScrollBar()->orientation(), Qt::Horizontal);
    EXPECT_EQ(fresh.GetCount(), 0);
    EXPECT_EQ(fresh.GetShowItemIndex(), -1);
    EXPECT_EQ(fresh.GetItemIndex(), -1);
    EXPECT_EQ(fresh.BorderWidth(), 10);
    EXPECT_EQ(fresh.DistanceWidth(), 10);
    EXPECT_EQ(fresh.BorderStyle(), bsSingle);
    EXPECT_TRUE(fresh.Ctl3D());
    EXPECT_EQ(fresh.Color(), clWindow);
    EXPECT_EQ(fresh.Container()->palette().color(QPalette::Window), TColorToQColor(clWindow));
    EXPECT_EQ(fresh.DIBImages().Name(), "DIBImageList");
    // The image list's name follows the strip's object name, which is put in front of it.
    fresh.setObjectName("DIBSlideList1");
    EXPECT_EQ(fresh.DIBImages().Name(), "DIBSlideList1DIBImageList");
}

TEST_F(SlideList, LaysItemsOutByPictureRatio)
{
    // Empty captions take no room: the picture height is the container's
    // less twice the border and the caption gap of 5.
    struct Case
    {
        const char *name;
        QSize container;
        int border, distance;
        QList<QSize> pictures; // an empty size: the item has no picture
        QList<QRect> images;
        QList<int> labelLefts;
    };
    // In the first case the height is 125 - 2 * 10 - 5 = 100 and the widths are 100 * 4 / 3 = 133
    // and 100 * 16 / 9 = 177, fractions cut. The lefts follow as 10, 10 + 133 + 10 = 153 and 153 +
    // 177 + 10 = 340. An empty caption has no width and stands at the picture's middle: 10 + 133 /
    // 2 = 76. In the last case 20 - 20 - 5 is negative, so the height becomes 0 and only the gaps
    // remain.
    const QList<Case> cases = {
        {"4:3, 16:9, none",
         {300, 125},
         10,
         10,
         {{400, 300}, {1600, 900}, {}},
         {{10, 10, 133, 100}, {153, 10, 177, 100}, {340, 10, 0, 100}},
         {76, 241, 340}},
        {"narrow border, past the right edge",
         {200, 95},
         5,
         2,
         {{16, 9}, {4, 3}, {1, 1}},
         {{5, 5, 142, 80}, {149, 5, 106, 80}, {257, 5, 80, 80}},
         {76, 202, 297}},
        {"no room for a picture", {200, 20}, 10, 10, {{4, 3}, {16, 9}}, {{10, 10, 0, 0}, {20, 10, 0, 0}}, {10, 20}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        list.Clear();
        list.SetBorderWidth(c.border);
        list.SetDistanceWidth(c.distance);
        sizeContainer(c.container.width(), c.container.height());
        for (int i = 0; i < c.pictures.size(); ++i) {
            if (c.pictures[i].isEmpty()) {
                list.AddItem(QString());
                // The image list holds no picture 99, so this item has none and gets no width.
                // Without this call it would keep the empty picture, which is laid out as a
                // square.
                list.GetItem(i)->Image()->SetPicture(&list.DIBImages(), 99);
            } else {
                add(QString(), c.pictures[i].width(), c.pictures[i].height());
            }
        }
        // The picture number was set on the item's image and not through the list, so the strip is
        // laid out explicitly before anything is measured.
        list.Realign();
        for (int i = 0; i < c.pictures.size(); ++i) {
            EXPECT_EQ(image(i), c.images[i]) << "item " << i;
            // QRect::bottom() is the last row inside the picture; one more is the first row below
            // it, and 5 is the caption gap.
            EXPECT_EQ(label(i).topLeft(), QPoint(c.labelLefts[i], c.images[i].bottom() + 1 + 5)) << "item " << i;
            // Items beyond the right edge also count as visible, because isVisible() takes no
            // account of clipping.
            EXPECT_TRUE(list.GetItem(i)->Image()->isVisible());
            EXPECT_TRUE(list.GetItem(i)->Label()->isVisible());
        }
    }
}

TEST_F(SlideList, CaptionTakesItsHeightBelowThePicture)
{
    sizeContainer(400, 140);
    add("Psalm 23", 400, 300);
    add("John 3:16", 1600, 900);
    for (int i = 0; i < 2; ++i) {
        ASSERT_GT(label(i).height(), 0);
        // The caption's height depends on the font, so the parts are added up instead of compared
        // with fixed numbers: border, picture, gap, caption and border must fill the 140 exactly.
        EXPECT_EQ(10 + image(i).height() + 5 + label(i).height() + 10, 140);
        EXPECT_EQ(label(i).top(), image(i).top() + image(i).height() + 5);
        // The caption is centred under its wider picture.
        EXPECT_EQ(label(i).left() - image(i).left(), (image(i).width() - label(i).width()) / 2);
    }
    EXPECT_EQ(image(1).left(), image(0).left() + image(0).width() + 10);
}

TEST_F(SlideList, WideCaptionCentresThePictureAndWidensTheItem)
{
    sizeContainer(800, 100);
    add("A caption that is much wider than the small picture above it", 4, 3);
    add(QString(), 4, 3);
    const int captionWidth = label(0).width();
    ASSERT_GT(captionWidth, image(0).width());
    EXPECT_EQ(label(0).left(), 10);
    // An item is as wide as the wider of its two parts, and the narrower one is centred in it. The
    // halves are whole numbers, so the two centres may differ by a pixel.
    EXPECT_EQ(image(0).left(), 10 + (captionWidth - image(0).width()) / 2);
    EXPECT_LE(std::abs(image(0).center().x() - label(0).center().x()), 1);
    EXPECT_EQ(image(1).left(), 10 + captionWidth + 10);
}

TEST_F(SlideList, BorderAndDistanceReLayTheStripAtOnce)
{
    sizeContainer(600, 125);
    add(QString(), 400, 300);
    add(QString(), 400, 300);
    ASSERT_EQ(image(1), QRect(153, 10, 133, 100));

    list.SetBorderWidth(20);
    // Doubling the border leaves 125 - 40 - 5 = 80 for the picture and 80 * 4 / 3 = 106 for its
    // width, so the second item starts at 20 + 106 + 10 = 136.
    EXPECT_EQ(image(0), QRect(20, 20, 106, 80));
    EXPECT_EQ(image(1), QRect(136, 20, 106, 80));
    list.SetDistanceWidth(0);
    EXPECT_EQ(image(1).left(), 126);

    // The same values again lay nothing out.
    list.GetItem(1)->Image()->move(500, 0);
    list.SetBorderWidth(20);
    list.SetDistanceWidth(0);
    EXPECT_EQ(image(1).topLeft(), QPoint(500, 0));
    list.SetDistanceWidth(1);
    EXPECT_EQ(image(1).topLeft(), QPoint(127, 20));
}

TEST_F(SlideList, ScrollBarScrollsItemByItem)
{
    sizeContainer(600, 125);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(add(QString(), 400, 300), i);
    QScrollBar *bar = list.ScrollBar();
    EXPECT_EQ(bar->minimum(), 0);
    // The bar counts items, not pixels: three items give positions 0 to 2, and a page is one item.
    EXPECT_EQ(bar->maximum(), 2);
    EXPECT_EQ(bar->pageStep(), 1);

    bar->setValue(1);
    EXPECT_EQ(list.GetShowItemIndex(), 1);
    EXPECT_FALSE(list.GetItem(0)->Image()->isVisible());
    EXPECT_FALSE(list.GetItem(0)->Label()->isVisible());
    // The first item shown takes the place at the left border, and those before it are hidden
    // rather than moved off to the left.
    EXPECT_EQ(image(1).left(), 10);
    EXPECT_EQ(image(2).left(), 153);

    // From code the bar follows.
    list.SetShowItemIndex(2);
    EXPECT_EQ(bar->value(), 2);
    EXPECT_FALSE(list.GetItem(1)->Image()->isVisible());
    EXPECT_EQ(image(2).left(), 10);
    list.SetShowItemIndex(0);
    EXPECT_TRUE(list.GetItem(0)->Image()->isVisible());
    EXPECT_EQ(image(0).left(), 10);
}

TEST_F(SlideList, WheelMovesOneItemANotch)
{
    sizeContainer(600, 125);
    for (int i = 0; i < 3; ++i)
        add(QString(), 400, 300);

    wheel(&list, -120); // toward the user
    EXPECT_EQ(list.GetShowItemIndex(), 1);
    EXPECT_EQ(image(1).left(), 10);
    // The bar itself scrolls no further than the strip does.
    wheel(list.ScrollBar(), -120);
    EXPECT_EQ(list.GetShowItemIndex(), 2);
    // The last item is already in front, so a further notch changes neither the index nor the bar.
    wheel(&list, -120);
    EXPECT_EQ(list.GetShowItemIndex(), 2);
    EXPECT_EQ(list.ScrollBar()->value(), 2);
    wheel(&list, 120);
    EXPECT_EQ(list.GetShowItemIndex(), 1);

    // Half notches, as touchpads send them, add up to one item.
    wheel(&list, 60);
    EXPECT_EQ(list.GetShowItemIndex(), 1);
    wheel(&list, 60);
    EXPECT_EQ(list.GetShowItemIndex(), 0);
    // Past the first item nothing moves.
    wheel(&list, 120);
    EXPECT_EQ(list.GetShowItemIndex(), 0);
}

TEST_F(SlideList, ItemsAndTheirControlsGoWithClear)
{
    sizeContainer(600, 125);
    for (int i = 0; i < 3; ++i)
        add("Slide", 400, 300);
    list.SetShowItemIndex(1);
    // Each item has two widgets in the container, an image and a label.
    ASSERT_EQ(list.Container()->findChildren<QWidget *>().size(), 6);

    // With an owner passed in, the call leaves both the item count and the image list at 3, and
    // GetItem() returns null for any index outside 0 to 2.
    list.AddItem("Slide", &list);
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.DIBImages().Count(), 3);
    EXPECT_EQ(list.GetItem(2)->Owner(), list.GetItem(0)->Owner());
    EXPECT_EQ(list.GetItem(3), nullptr);
    EXPECT_EQ(list.GetItem(-1), nullptr);

    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetItem(0), nullptr);
    EXPECT_EQ(list.DIBImages().Count(), 0);
    EXPECT_TRUE(list.Container()->findChildren<QWidget *>().isEmpty());
    // Clearing removes the items, their widgets and their pictures, but the bar's range, its value
    // and the first shown index stay as they were.
    EXPECT_EQ(list.ScrollBar()->maximum(), 2);
    EXPECT_EQ(list.ScrollBar()->value(), 1);
    EXPECT_EQ(list.GetShowItemIndex(), 1);

    // Stored, nothing more.
    list.SetItemIndex(7);
    // The strip is empty by now, so the index is neither checked nor limited to the items present.
    EXPECT_EQ(list.GetItemIndex(), 7);
}

TEST_F(SlideList, AssignedPictureTakesItsWidthAndIsRepainted)
{
    sizeContainer(600, 125);
    const int index = list.AddItem(QString());
    // The empty picture is a square one.
    EXPECT_EQ(image(index), QRect(10, 10, 100, 100));

    TEventCounter counter(QEvent::Paint);
    list.GetItem(index)->Image()->installEventFilter(&counter);
    // The paint caused by showing the item is waited for first and the counter then reset, so that
    // a later count can be put down to the new picture.
    ASSERT_TRUE(waitFor([&] { return counter.count > 0; }));

    counter.count = 0;
    list.DIBImages().Assign(index, solidPicture(1600, 900));
    // The geometry is checked before the event loop runs again, so Assign() itself must lay the
    // strip out; only the repaint comes later.
    EXPECT_EQ(image(index), QRect(10, 10, 177, 100));
    EXPECT_EQ(list.GetItem(index)->Image()->Picture()->Width(), 1600);
    EXPECT_TRUE(waitFor([&] { return counter.count > 0; }));

    // A new picture of the same shape moves nothing and is still shown.
    counter.count = 0;
    // 160 x 90 has the same ratio, so the width stays 100 * 16 / 9 = 177. With no change of size
    // to trigger a paint, the image has to ask for one itself.
    list.DIBImages().Assign(index, solidPicture(160, 90, 0xFF0000FF));
    EXPECT_EQ(image(index), QRect(10, 10, 177, 100));
    EXPECT_TRUE(waitFor([&] { return counter.count > 0; }));
}

TEST_F(SlideList, BorderStyleAndColour)
{
    sizeContainer(300, 125);
    EXPECT_EQ(list.frameStyle(), QFrame::WinPanel | QFrame::Sunken);
    EXPECT_EQ(list.frameWidth(), 2);
    // The container starts right inside the frame, so its position follows the frame's width: 2,
    // then 1, then 0.
    EXPECT_EQ(list.Container()->pos(), QPoint(2, 2));

    list.SetCtl3D(false);
    EXPECT_EQ(list.frameStyle(), QFrame::Box | QFrame::Plain);
    EXPECT_EQ(list.frameWidth(), 1);
    EXPECT_EQ(list.Container()->pos(), QPoint(1, 1));

    list.SetBorderStyle(bsNone);
    EXPECT_EQ(list.frameWidth(), 0);
    EXPECT_EQ(list.Container()->pos(), QPoint(0, 0));
    EXPECT_EQ(list.ScrollBar()->geometry().bottom(), list.height() - 1);
    // Without a border the 3D look has nothing to change.
    list.SetCtl3D(true);
    EXPECT_EQ(list.frameWidth(), 0);

    // The colour value holds red in its lowest byte, so 0x0000FF is pure red and not blue.
    list.SetColor(0x0000FF);
    EXPECT_EQ(list.Container()->palette().color(QPalette::Window), QColor(255, 0, 0));
    const QImage shown = list.grab().toImage();
    EXPECT_EQ(shown.pixel(150, 60), qRgb(255, 0, 0));
}

TEST_F(SlideList, GrabShowsEachCaptionedPictureInItsPlace)
{
    // The width has to hold all three items. With captions 15 high, for example, the pictures are
    // 160 - 20 - 5 - 15 = 120 high and 160, 213 and 120 wide, which with four gaps of 10 makes 533
    // of the 560.
    sizeContainer(560, 160);
    const quint32 colours[] = {0xFFD02020, 0xFF20A040, 0xFF2040D0};
    add("Psalm 23", 400, 300, colours[0]);
    add("John 3:16", 1600, 900, colours[1]);
    add("Romans 8", 300, 300, colours[2]);

    const QImage shown = list.grab().toImage();
    // The grab covers the whole widget with its frame, while item geometry is relative to the
    // container, so every rectangle is shifted by this origin.
    const QPoint origin = list.Container()->pos();
    const QRgb background = TColorToQColor(clWindow).rgb();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QRect picture = image(i).translated(origin);
        // A picture outside the grabbed image would make the pixel reads below meaningless, so the
        // test stops here instead.
        ASSERT_TRUE(QRect(QPoint(), shown.size()).contains(picture.center()));
        EXPECT_EQ(shown.pixel(picture.center()), colours[i]);
        EXPECT_EQ(shown.pixel(picture.left() + 2, picture.top() + 2), colours[i]);
        EXPECT_EQ(shown.pixel(picture.right() - 2, picture.bottom() - 2), colours[i]);
        // Above the picture lies the border, and the caption's text below it.
        EXPECT_EQ(shown.pixel(picture.center().x(), picture.top() - 3), background);
        const QRect caption = label(i).translated(origin);
        // Glyph shapes and smoothing differ between fonts, so dark pixels are counted and only a
        // small minimum is asked for, enough to show that text was drawn.
        int inked = 0;
        for (int y = caption.top(); y <= caption.bottom(); ++y)
            for (int x = caption.left(); x <= caption.right(); ++x)
                inked += qGray(shown.pixel(x, y)) < 128;
        EXPECT_GT(inked, 10);
        // Between two items the background shows.
        EXPECT_EQ(shown.pixel(picture.right() + 5, picture.center().y()), background);
    }
}
