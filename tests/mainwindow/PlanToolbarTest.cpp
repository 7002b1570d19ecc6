// The plan toolbar's rules without a window: the buttons for a current row,
// the row after a delete, the toolbar's place in a narrow or wide column, the
// splitter giving way, the pictures; and the Text page's texts.
#include "mainwindow/panels/PlanToolbarUnit.h"
#include "mainwindow/panels/TextPageUnit.h"

#include <gtest/gtest.h>

#include <QImage>

TEST(PlanToolbar, ButtonsFollowTheCurrentRow)
{
    const struct
    {
        int row, count;
        TPlanButtonStates states;
    } cases[] = {
        {-1, 0, {false, false, false}}, {-1, 3, {false, false, false}}, {0, 3, {true, false, true}},
        {1, 3, {true, true, true}},     {2, 3, {true, true, false}},     {0, 1, {true, false, false}},
        {3, 3, {false, false, false}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PlanButtonStates(c.row, c.count), c.states) << c.row << " of " << c.count;
}

TEST(PlanToolbar, TheRowAfterADeleteIsTheSameIndexOrTheOneBefore)
{
    EXPECT_EQ(RowAfterDelete(1, 3), 1);
    EXPECT_EQ(RowAfterDelete(3, 3), 2);
    EXPECT_EQ(RowAfterDelete(0, 0), -1);
}

TEST(PlanToolbar, ANarrowColumnPutsTheToolbarOnALineOfItsOwn)
{
    // A toolbar of 114 x 18: the column needs 148 pixels for it to sit beside the caption.
    const TPlanPlacement narrow = PlanToolbarPlacement(147, 114, 18);
    EXPECT_EQ(narrow.ToolBar, QPoint(0, 24));
    EXPECT_TRUE(narrow.TopBorder);
    EXPECT_EQ(narrow.ListHeight, 222);
    const TPlanPlacement wide = PlanToolbarPlacement(148, 114, 18);
    EXPECT_EQ(wide.ToolBar, QPoint(34, 6));
    EXPECT_FALSE(wide.TopBorder);
    EXPECT_EQ(wide.ListHeight, 240);
}

TEST(PlanToolbar, TheSplitterGivesThePlanTheWholeWidthOrOnePixel)
{
    // total 400, handle 5
    EXPECT_EQ(PlanWidthWhileDragged(200, 195, 400, 5), -1);
    EXPECT_EQ(PlanWidthWhileDragged(365, 30, 400, 5), 395);
    EXPECT_EQ(PlanWidthWhileDragged(364, 31, 400, 5), -1);
    EXPECT_EQ(PlanWidthWhileDragged(30, 365, 400, 5), 1);
    EXPECT_EQ(PlanWidthWhileDragged(31, 364, 400, 5), -1);
    // Too narrow for both: the plan takes the width, which is itself too narrow.
    EXPECT_EQ(PlanWidthWhileDragged(10, 10, 25, 5), 1);
}

TEST(PlanToolbar, EveryButtonHasItsOwnPictureAndAGreyOneWhenDisabled)
{
    QList<QImage> pictures;
    for (int b = 0; b < PlanButtonCount; ++b) {
        const QIcon icon = PlanButtonIcon(TPlanButton(b));
        const QImage normal = icon.pixmap(16, 16, QIcon::Normal).toImage();
        const QImage disabled = icon.pixmap(16, 16, QIcon::Disabled).toImage();
        EXPECT_NE(normal, disabled) << b;
        bool coloured = false, grey = true;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const QColor n = normal.pixelColor(x, y), d = disabled.pixelColor(x, y);
                coloured = coloured || (n.alpha() > 0 && n.saturation() > 60);
                grey = grey && (d.alpha() == 0 || d.saturation() < 20);
            }
        EXPECT_TRUE(coloured) << b;
        EXPECT_TRUE(grey) << b;
        for (const QImage &other : pictures)
            EXPECT_NE(normal, other) << b;
        pictures.append(normal);
    }
}

TEST(TextPage, TheBodysLinesAreTrimmedAndJoinedWithBars)
{
    EXPECT_EQ(TextPageQuote(QStringLiteral("a\n b \nc")), "a | b | c");
    EXPECT_EQ(TextPageQuote(QString()), "");
    EXPECT_EQ(TextPageReference(QStringLiteral("X")), "X ");
    EXPECT_EQ(TextPageReference(QString()), " ");
    EXPECT_FALSE(TextPageHasText(QString(), QString()));
    EXPECT_TRUE(TextPageHasText(QStringLiteral("X"), QString()));
    EXPECT_TRUE(TextPageHasText(QString(), QStringLiteral("\n")));
}
