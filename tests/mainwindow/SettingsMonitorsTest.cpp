// What the monitor page of the settings dialog shows and stores, without a
// window: the texts of a monitor, the entries of the monitor list and the
// numbers they stand for, the sketch's two panels, the default size.
#include "mainwindow/SettingsMonitorsUnit.h"

#include <gtest/gtest.h>

namespace {

using Monitors::TMonitor;

TEST(SettingsMonitors, AMonitorIsNamedByMakerAndModelOnTheOutputItHangsOn)
{
    const struct
    {
        TMonitor monitor;
        const char *entry, *info, *row, *status;
    } cases[] = {
        {{QRect(0, 0, 1920, 1080), "DP-1", "Dell", "U2415", true, false},
         "Основной - Dell U2415", "Dell U2415 на DP-1", "Основной - Dell U2415 на DP-1", "Основной"},
        {{QRect(1920, 0, 1280, 1024), "VGA-1", " Samsung ", "", false, false},
         "Samsung", "Samsung на VGA-1", "Samsung на VGA-1", "Не основной"},
        // Without maker and model the output's name stands alone.
        {{QRect(1920, 0, 1280, 1024), "HDMI-1", "", "", false, false}, "HDMI-1", "HDMI-1", "HDMI-1", "Не основной"},
        {{QRect(0, 0, 800, 600), "offscreen", "", "", true, true},
         "Основной - offscreen", "offscreen", "Основной - offscreen", "Виртуальный"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(MonitorEntryText(c.monitor), QString::fromUtf8(c.entry));
        EXPECT_EQ(MonitorInfoText(c.monitor), QString::fromUtf8(c.info));
        EXPECT_EQ(MirrorRowCaption(c.monitor), QString::fromUtf8(c.row));
        EXPECT_EQ(MonitorStatusText(c.monitor), QString::fromUtf8(c.status));
    }
}

TEST(SettingsMonitors, EntriesStandForMonitorNumbersAndTheUnknownOneForTheConfiguredNumber)
{
    const struct
    {
        int itemIndex, monitorCount, configured, number;
    } toNumber[] = {
        {-1, 2, 5, 0}, {0, 2, 5, 0}, {1, 2, 5, 1}, {2, 2, 5, 2}, {3, 2, 5, 5}, {2, 1, 3, 3}, {1, 0, 0, 0},
    };
    for (const auto &c : toNumber)
        EXPECT_EQ(MonitorNumberOfEntry(c.itemIndex, c.monitorCount, c.configured), c.number)
            << c.itemIndex << " of " << c.monitorCount;

    const struct
    {
        int number, monitorCount, entry;
    } toEntry[] = {
        {0, 2, 0}, {-3, 2, 0}, {1, 2, 1}, {2, 2, 2}, {3, 2, 3}, {7, 2, 3}, {3, 1, 2},
    };
    for (const auto &c : toEntry)
        EXPECT_EQ(EntryOfMonitorNumber(c.number, c.monitorCount), c.entry) << c.number << " of " << c.monitorCount;
}

TEST(SettingsMonitors, TheSketchScalesThePrimaryMonitorAndTheOutputAreaTogether)
{
    // The sketch of the page: 112 x 80, so 96 x 64 inside its margins.
    const QSize sketch(112, 80);
    const struct
    {
        const char *layout;
        QRect primary, output;
        QRect primaryPanel, outputPanel;
    } cases[] = {
        // Scale 0.06, offsets 8 and 10.
        {"custom area inside the primary", QRect(0, 0, 1600, 1000), QRect(0, 0, 800, 600), QRect(8, 10, 96, 60),
         QRect(8, 10, 48, 36)},
        // Scale 0.03 over 3200 x 1080; offsets 8 and 23.8.
        {"monitor left of the primary", QRect(0, 0, 1920, 1080), QRect(-1280, 0, 1280, 1024), QRect(46, 23, 57, 32),
         QRect(8, 23, 38, 30)},
        {"monitor right of the primary", QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024), QRect(8, 23, 57, 32),
         QRect(65, 23, 38, 30)},
        // Scale 64 / 1668 over 1600 x 1668; offsets 25.3 and 8.
        {"monitor above the primary", QRect(0, 0, 1600, 900), QRect(0, -768, 1024, 768), QRect(25, 37, 61, 34),
         QRect(25, 8, 39, 29)},
        // X11 may put the primary monitor anywhere on the desktop.
        {"primary right of the origin", QRect(1920, 0, 1920, 1080), QRect(0, 0, 1920, 1080), QRect(56, 26, 48, 27),
         QRect(8, 26, 48, 27)},
        {"no monitor known", QRect(), QRect(0, 0, 800, 600), QRect(13, 8, 0, 0), QRect(13, 8, 85, 64)},
    };
    for (const auto &c : cases) {
        const TSketchPanels panels = SketchPanels(sketch, c.primary, c.output);
        EXPECT_EQ(panels.Primary, c.primaryPanel) << c.layout;
        EXPECT_EQ(panels.Output, c.outputPanel) << c.layout;
        EXPECT_TRUE(QRect(QPoint(0, 0), sketch).contains(panels.Primary | panels.Output)) << c.layout;
    }
}

TEST(SettingsMonitors, AnEmptyOrZeroDefaultSizeKeepsTheSizeStoredBefore)
{
    const struct
    {
        const char *field;
        int before, stored;
    } cases[] = {
        {"1024", 800, 1024}, {"", 800, 800},      {"0", 600, 600},
        {"0000", 600, 600},  {"12x", 600, 600},   {"9999", 800, 9999},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DefaultSizeValue(QString::fromUtf8(c.field), c.before), c.stored) << c.field;
}

} // namespace
