// Where the main window opens from a stored place: the place itself while
// the title bar lies on a screen, else the nearest screen's area.
#include "mainwindow/window/WindowPlaceUnit.h"

#include <gtest/gtest.h>

namespace {

// Two screens side by side: the second begins at x 1600, where the first ends, and is 24 pixels
// taller.
const QRect Left(0, 0, 1600, 1000);
const QRect Right(1600, 0, 1280, 1024);

struct TPlaceCase
{
    const char *what;
    QRect stored;
    QList<QRect> screens;
    QPoint expected;
};

} // namespace

TEST(WindowPlace, TheTitleBarAlwaysOpensOnAScreen)
{
    // A place is kept while 100 pixels of the bar remain: -1000 + 1100 leaves 100, but -1050 +
    // 1100 leaves 50, so x becomes 0. Otherwise the window is pushed just inside the nearest
    // screen: x 2000 becomes 1600 - 1100 = 500, y 990 becomes 1000 - 700 = 300. A window larger
    // than the screen goes to its top left corner.
    const TPlaceCase cases[] = {
        {"on the screen", {140, 90, 1100, 760}, {Left}, {140, 90}},
        {"on the second screen", {1700, 50, 1000, 700}, {Left, Right}, {1700, 50}},
        {"across both screens", {1200, 100, 1000, 700}, {Left, Right}, {1200, 100}},
        {"partly off the left edge, 100 pixels of the bar to take", {-1000, 100, 1100, 700}, {Left}, {-1000, 100}},
        {"partly off the bottom, the bar on the screen", {200, 900, 1100, 700}, {Left}, {200, 900}},
        {"above the screen, as a hidden window read its place", {-1, -20, 1100, 760}, {Left}, {0, 0}},
        {"less than 100 pixels of the bar on the screen", {-1050, 100, 1100, 700}, {Left}, {0, 100}},
        {"the bar below the screen's bottom", {200, 990, 1100, 700}, {Left}, {200, 300}},
        {"on a screen that is no longer there", {2000, 300, 1100, 700}, {Left}, {500, 300}},
        {"far away, the nearest screen taken", {5000, -3000, 800, 600}, {Left, Right}, {2080, 0}},
        {"larger than the screen", {-50, -50, 2000, 1500}, {Left}, {0, 0}},
        {"below a shorter second screen, nearer the first", {1700, 1010, 800, 600}, {Left, QRect(1600, 0, 1280, 800)},
         {800, 400}},
        {"without screens", {-1, -20, 1100, 760}, {}, {-1, -20}},
    };
    // A failed case doesn't stop the loop; its description is printed with the failure.
    for (const TPlaceCase &c : cases)
        EXPECT_EQ(PlaceOnScreens(c.stored, c.screens), c.expected) << c.what;
}
