// The monitor list: the machine's screens with what the window system tells
// of them, primary first, and a fixed list in its place while tests hold one.
#include "platform/MonitorsUnit.h"

#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

TEST(Monitors, TheMachineListStartsWithThePrimaryScreenAndTellsWhatTheScreensAre)
{
    const QList<Monitors::TMonitor> monitors = Monitors::List();
    const QList<QScreen *> screens = QGuiApplication::screens();
    ASSERT_EQ(monitors.size(), screens.size());
    ASSERT_FALSE(monitors.isEmpty());
    QScreen *primary = QGuiApplication::primaryScreen();
    EXPECT_TRUE(monitors[0].Primary);
    EXPECT_EQ(monitors[0].Bounds, primary->geometry());
    EXPECT_EQ(monitors[0].Name, primary->name());
    EXPECT_EQ(monitors[0].Manufacturer, primary->manufacturer());
    EXPECT_EQ(monitors[0].Model, primary->model());
    // Starts at 1 because entry 0 was checked above as the primary one.
    for (qsizetype i = 1; i < monitors.size(); ++i)
        EXPECT_FALSE(monitors[i].Primary);
    // The offscreen platform draws into memory: no monitor shows its screens.
    EXPECT_EQ(monitors[0].Virtual, QGuiApplication::platformName() == QLatin1String("offscreen"));
    EXPECT_EQ(Monitors::Rects().value(0), primary->geometry());
    EXPECT_EQ(Monitors::PrimaryWorkArea(), primary->availableGeometry());
}

TEST(Monitors, TheWorkAreaIsTheFixedOneOrTheWholeRectangle)
{
    {
        // Plain rectangles carry no work area, so the first rectangle comes back whole, 1024 by
        // 768.
        const Monitors::TScopedMonitors rects({QRect(0, 0, 1024, 768), QRect(1024, 0, 800, 600)});
        EXPECT_EQ(Monitors::PrimaryWorkArea(), QRect(0, 0, 1024, 768));
    }
    // The last rectangle is the work area, 40 pixels narrower and 34 lower than the bounds, so the
    // two can't be confused.
    Monitors::TMonitor docked{QRect(0, 0, 1280, 1024), "DP-1", "", "", true, false, QRect(0, 0, 1240, 990)};
    {
        const Monitors::TScopedMonitors fixed(QList<Monitors::TMonitor>{docked});
        EXPECT_EQ(Monitors::PrimaryWorkArea(), QRect(0, 0, 1240, 990));
    }
    // An empty list is still a fixed list: the result is an empty rectangle, not the work area of
    // the real primary screen.
    const Monitors::TScopedMonitors none(QList<QRect>{});
    EXPECT_TRUE(Monitors::PrimaryWorkArea().isEmpty());
}

TEST(Monitors, AFixedListStandsInForTheMachinesWhileItIsHeld)
{
    // Must be read before a list is fixed, as it is the reference for both comparisons below.
    const QList<QRect> machine = Monitors::Rects();
    {
        // The second screen lies left of the primary one, so its negative x has to survive
        // unchanged.
        const Monitors::TScopedMonitors rects({QRect(0, 0, 1920, 1080), QRect(-1280, 0, 1280, 1024)});
        const QList<Monitors::TMonitor> listed = Monitors::List();
        ASSERT_EQ(listed.size(), 2);
        EXPECT_EQ(listed[1].Bounds, QRect(-1280, 0, 1280, 1024));
        // Entries given as bare rectangles are named by position, counting from 1, and the first
        // becomes the primary.
        EXPECT_EQ(listed[0].Name, "Monitor-1");
        EXPECT_EQ(listed[1].Name, "Monitor-2");
        EXPECT_TRUE(listed[0].Primary);
        EXPECT_FALSE(listed[1].Primary);
        EXPECT_FALSE(listed[0].Virtual);
        {
            Monitors::TMonitor tv{QRect(0, 0, 3840, 2160), "HDMI-1", "Sony", "TV", true, false, QRect()};
            // Holds nest: this one hides the two rectangles until its block ends, and then the
            // outer list returns, not the machine's.
            const Monitors::TScopedMonitors named(QList<Monitors::TMonitor>{tv});
            ASSERT_EQ(Monitors::List().size(), 1);
            EXPECT_EQ(Monitors::List()[0].Model, "TV");
            EXPECT_EQ(Monitors::Count(), 1);
        }
        EXPECT_EQ(Monitors::Rects(), QList<QRect>({QRect(0, 0, 1920, 1080), QRect(-1280, 0, 1280, 1024)}));
    }
    EXPECT_EQ(Monitors::Rects(), machine);

    // Unlike the scoped holder, a list set this way stays until it is cleared by hand.
    Monitors::SetFixed(QList<QRect>{QRect(0, 0, 640, 480)});
    EXPECT_EQ(Monitors::List().value(0).Name, "Monitor-1");
    // Passing nullopt brings the machine's list back; without it the 640 by 480 screen would leak
    // into later tests.
    Monitors::SetFixed(std::nullopt);
    EXPECT_EQ(Monitors::Rects(), machine);
}

} // namespace
