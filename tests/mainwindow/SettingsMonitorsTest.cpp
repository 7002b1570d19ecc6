// What the monitor page of the settings dialog shows and stores, without a
// window: the texts of a monitor, the entries of the monitor list and the
// numbers they stand for, the sketch's two panels, the default size.
#include "mainwindow/settings/SettingsMonitorsUnit.h"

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
        {{QRect(0, 0, 1920, 1080), "DP-1", "Dell", "U2415", true, false, QRect()},
         "Основной - Dell U2415", "Dell U2415 на DP-1", "Основной - Dell U2415 на DP-1", "Основной"},
        {{QRect(1920, 0, 1280, 1024), "VGA-1", " Samsung ", "", false, false, QRect()},
         "Samsung", "Samsung на VGA-1", "Samsung на VGA-1", "Не основной"},
        // Without maker and model the output's name stands alone.
        {{QRect(1920, 0, 1280, 1024), "HDMI-1", "", "", false, false, QRect()}, "HDMI-1", "HDMI-1", "HDMI-1", "Не основной"},
        {{QRect(0, 0, 800, 600), "offscreen", "", "", true, true, QRect()},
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

// The sketch's labels: none clipped by the sketch or cut by a small panel,
// none over another, the primary's never under the output panel. With the
// output area at the primary's origin the primary's "0, 0" would lie under
// the output's "800 x 600"; a short output panel could not hold its size.
TEST(SettingsMonitors, TheSketchLabelsNeitherOverlapNorGetCut)
{
    const QSize sketch(112, 80);
    const QSize position(22, 10), size(44, 10);
    const struct
    {
        const char *layout;
        QRect primary, output;
    } cases[] = {
        {"custom area at the primary's origin", QRect(0, 0, 1600, 1000), QRect(0, 0, 800, 600)},
        {"custom area inside the primary", QRect(0, 0, 1600, 1000), QRect(300, 200, 1000, 600)},
        {"short monitor below the primary", QRect(0, 0, 1920, 1080), QRect(0, 1080, 920, 108)},
        {"small custom area", QRect(0, 0, 1920, 1080), QRect(0, 0, 320, 240)},
        {"monitor right of the primary", QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)},
        {"the output is the primary", QRect(0, 0, 1600, 1000), QRect(0, 0, 1600, 1000)},
    };
    for (const auto &c : cases) {
        const TSketchPanels panels = SketchPanels(sketch, c.primary, c.output);
        const TSketchLabels labels = SketchLabelPlaces(sketch, panels, position, size, position, size);
        const QRect all[] = {labels.PrimaryPos, labels.PrimarySize, labels.OutputPos, labels.OutputSize};
        EXPECT_FALSE(labels.OutputSize.isEmpty()) << c.layout;
        for (int i = 0; i < 4; ++i) {
            if (all[i].isEmpty())
                continue;
            EXPECT_TRUE(QRect(QPoint(0, 0), sketch).contains(all[i])) << c.layout << " " << i;
            for (int j = i + 1; j < 4; ++j)
                EXPECT_FALSE(all[i].adjusted(-4, -1, 4, 1).intersects(all[j])) << c.layout << " " << i << " " << j;
            if (i < 2) {
                EXPECT_FALSE(all[i].intersects(panels.Output)) << c.layout << " " << i;
            }
            // A label lies whole inside its own panel or wholly outside it.
            const QRect &own = i < 2 ? panels.Primary : panels.Output;
            EXPECT_TRUE(own.contains(all[i]) || !own.intersects(all[i])) << c.layout << " " << i;
        }
    }
    // Room enough: the place at the top left of its panel, the size in its middle.
    const TSketchPanels wide = SketchPanels(sketch, QRect(0, 0, 1920, 1080), QRect(1920, 0, 1920, 1080));
    const TSketchLabels roomy = SketchLabelPlaces(sketch, wide, QSize(10, 8), QSize(20, 8), QSize(10, 8), QSize(20, 8));
    EXPECT_EQ(roomy.PrimaryPos.topLeft(), wide.Primary.topLeft() + QPoint(2, 1));
    EXPECT_EQ(roomy.OutputPos.topLeft(), wide.Output.topLeft() + QPoint(2, 1));
    EXPECT_TRUE(wide.Output.contains(roomy.OutputSize));
    EXPECT_LE(qAbs(roomy.OutputSize.center().x() - wide.Output.center().x()), 1);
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
