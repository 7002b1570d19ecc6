// The test screen that shows where an output area lies, and the mirror
// targets of the settings dialog that own one.
#include "output/TestScreenUnit.h"

#include "core/ControlClassesUnit.h"

#include <gtest/gtest.h>

TEST(TestScreen, MarkIsACentredSquareHalfTheWindowWide)
{
    const struct
    {
        QSize window;
        QRect mark;
    } cases[] = {
        {{413, 297}, {103, 45, 206, 206}},
        {{800, 600}, {200, 100, 400, 400}},
        {{1920, 400}, {480, -280, 960, 960}}, // wider than tall: the square overflows
    };
    for (const auto &c : cases) {
        TTestScreenForm screen;
        screen.resize(c.window);
        screen.show();
        EXPECT_EQ(screen.DIBContainer1->geometry(), QRect(QPoint(1, 1), c.window - QSize(2, 2)));
        EXPECT_EQ(screen.DIBImageBlackScreen->geometry(), c.mark) << c.window.width();
    }
    EXPECT_EQ(TTestScreenForm::GridTile().size(), QSize(50, 50));
    const QImage mark = TTestScreenForm::MarkPicture();
    EXPECT_EQ(mark.size(), QSize(451, 451));
    EXPECT_EQ(qAlpha(mark.pixel(0, 0)), 0); // transparent around the mark
}

TEST(TestScreen, OnlyTheSettingsDialogsMirrorTargetsHaveOne)
{
    TDoubleMonitor plain;
    EXPECT_EQ(plain.Monitor, -1);
    TMirrorTargetScreen working;
    ASSERT_NE(working.TestScreen(), nullptr);
    EXPECT_TRUE(working.TestScreen()->isWindow());
    // Copying moves the target, never the window.
    working.Monitor = 1;
    plain.Assign(working);
    EXPECT_EQ(plain.Monitor, 1);
}
