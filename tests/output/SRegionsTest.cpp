/*
 * Checks a list that takes rectangles one at a time and keeps them apart, so that they cover the
 * added area without sharing a pixel. Fixed cases pin the pieces left after a split, the codes
 * returned by AddRect and Classify, and the mode that merges instead of splitting. A seeded random
 * run then compares the list with a plain pixel set built from the same input. The helpers copy
 * the list into QRect values first, so the checks work on a snapshot.
 */
#include "output/SRegionsUnit.h"

#include <QRandomGenerator>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// Both corners belong to the rectangle: box(0, 0, 9, 9) is 10 by 10 pixels, and right = left - 1
// gives width 0.
QRect box(int l, int t, int r, int b)
{
    return QRect(QPoint(l, t), QPoint(r, b));
}

QList<QRect> contents(const TSRegions &regions)
{
    QList<QRect> list;
    for (const QRect *r : regions)
        list.append(*r);
    return list;
}

// Pixels covered, as a set of (x, y) keys.
QSet<quint32> pixels(const QList<QRect> &rects)
{
    // The key has y in the upper 16 bits and x in the lower, so coordinates must lie in 0..65535;
    // a negative x would overwrite the y half. The random test stays within 0..43.
    QSet<quint32> set;
    for (const QRect &r : rects)
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                set.insert(quint32(y) << 16 | quint32(x));
    return set;
}

bool anyOverlap(const QList<QRect> &rects)
{
    for (qsizetype i = 0; i < rects.size(); ++i)
        for (qsizetype j = i + 1; j < rects.size(); ++j)
            if (rects[i].intersects(rects[j]))
                return true;
    return false;
}

} // namespace

TEST(SRegions, OverlapSplitsIntoThreeRectangles)
{
    TSRegions regions;
    regions.AddRect(box(0, 0, 9, 9));
    regions.AddRect(box(5, 5, 14, 14));
    const QList<QRect> got = contents(regions);
    ASSERT_EQ(got.size(), 3);
    // Rows 5 to 9, where both rectangles lie, become one strip of the joint width 0..14; the rows
    // above and below keep their own widths. The areas add up: 50 + 75 + 50 = 175 = 100 + 100 -
    // 25.
    for (const QRect &expected : {box(0, 0, 9, 4), box(0, 5, 14, 9), box(5, 10, 14, 14)})
        EXPECT_TRUE(got.contains(expected)) << expected.left() << "," << expected.top();
    EXPECT_FALSE(anyOverlap(got));
}

TEST(SRegions, ContainedCoveringEmptyAndRepeatedRectangles)
{
    TSRegions regions;
    EXPECT_EQ(regions.AddRect(box(0, 0, 9, 9)), 0);
    EXPECT_EQ(regions.AddRect(box(2, 2, 5, 5)), -1);  // inside: nothing changes
    EXPECT_EQ(regions.AddRect(box(0, 0, 9, 9)), -1);  // the same again: one copy
    EXPECT_EQ(regions.AddRect(box(5, 5, 4, 9)), -1);  // empty (right < left)
    EXPECT_EQ(regions.AddRect(box(3, 3, 3, 2)), -1);  // empty (bottom < top)
    EXPECT_EQ(contents(regions), QList<QRect>{box(0, 0, 9, 9)});

    regions.AddRect(box(20, 0, 25, 5));
    EXPECT_EQ(regions.AddRect(box(-1, -1, 30, 10)), 0);  // covers both: they go, it stays
    EXPECT_EQ(contents(regions), QList<QRect>{box(-1, -1, 30, 10)});
}

TEST(SRegions, ClassifyCodes)
{
    const QRect e = box(10, 10, 19, 19);
    struct Case { QRect n; int code; };
    // The codes of 1 and more add up the edges of n that fall inside e: bottom 1, right 2, top 4,
    // left 8. For (15, 12, 25, 15) left, top and bottom are inside: 8 + 4 + 1 = 13. With no edge
    // inside, 0 means that n covers e and -1 that they share no pixel, as for n starting at x = 20
    // beside e ending at 19.
    const Case cases[] = {
        {box(0, 0, 5, 5), -1},    {box(20, 10, 25, 19), -1}, {box(12, 12, 15, 15), 15},
        {box(0, 0, 30, 30), 0},   {box(0, 5, 30, 12), 1},    {box(5, 0, 15, 30), 2},
        {box(5, 5, 15, 15), 3},   {box(0, 15, 30, 25), 4},   {box(0, 12, 30, 15), 5},
        {box(12, 0, 15, 30), 10}, {box(15, 15, 25, 25), 12}, {box(15, 12, 25, 15), 13},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TSRegions::Classify(e, c.n), c.code) << c.n.left() << "," << c.n.top();
}

// Whatever is added, the list never overlaps itself and covers exactly the
// union of what was added: every split rule takes part in this.
TEST(SRegions, RandomAdditionsKeepUnionWithoutOverlap)
{
    // The fixed seed repeats the same rectangles in each run, so a reported round can be
    // reproduced.
    QRandomGenerator random(1234);
    for (int round = 0; round < 200; ++round) {
        TSRegions regions;
        QList<QRect> added;
        const int count = 2 + random.bounded(8);
        for (int i = 0; i < count; ++i) {
            const int l = random.bounded(30), t = random.bounded(30);
            const QRect r = box(l, t, l + random.bounded(15), t + random.bounded(15));
            added.append(r);
            regions.AddRect(r);
        }
        const QList<QRect> got = contents(regions);
        ASSERT_FALSE(anyOverlap(got)) << "round " << round;
        ASSERT_EQ(pixels(got), pixels(added)) << "round " << round;
    }
}

TEST(SRegions, MergeModeGrowsTheRectangleMet)
{
    TSRegions regions;
    regions.MergeMode = true;
    regions.AddRect(box(0, 0, 9, 9));
    // The stored rectangle grows to the bounding box of both, corners included, and -1 tells that
    // no entry was added.
    EXPECT_EQ(regions.AddRect(box(5, 5, 14, 14)), -1);
    EXPECT_EQ(contents(regions), QList<QRect>{box(0, 0, 14, 14)});
    EXPECT_EQ(regions.AddRect(box(2, 2, 3, 3)), -1);
    EXPECT_EQ(regions.AddRect(box(-5, -5, 20, 20)), 0);
    EXPECT_EQ(contents(regions), QList<QRect>{box(-5, -5, 20, 20)});
}
