// What the settings dialog's OK stores for the texts of its number fields,
// and which texts the fill threshold and the animation rate take back; the
// module path a chosen file stands for; the font families offered.
#include "mainwindow/settings/SettingsBasicUnit.h"
#include "mainwindow/settings/SettingsFontsUnit.h"
#include "mainwindow/settings/SettingsPathsUnit.h"

#include <gtest/gtest.h>

TEST(SettingsFields, StoredValuesOfTheNumberFields)
{
    const struct
    {
        const char *text;
        int percent, animation, crossfade, hide;
        bool takenBack;
    } cases[] = {
        {"", 0, 30, 100, 100, false},
        {"0", 0, 30, 1, 0, false}, // the output timers divide by the animation rate
        {"1", 1, 1, 1, 1, false},
        {"30", 30, 30, 30, 30, false},
        {"100", 100, 100, 100, 100, false},
        {"101", 101, 101, 101, 101, true},
        // Above 1000 Hz the timers would not wait at all.
        {"1000", 1000, 1000, 1000, 1000, true},
        {"1001", 1001, 1000, 1001, 1001, true},
        {"9999", 9999, 1000, 9999, 9999, true},
        {"12a", 0, 30, 100, 100, false},
    };
    for (const auto &c : cases) {
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(PercentFillingValue(text), c.percent) << c.text;
        EXPECT_EQ(AnimTimerFreqValue(text), c.animation) << c.text;
        EXPECT_EQ(CrossfadeTimeValue(text), c.crossfade) << c.text;
        EXPECT_EQ(HideSlideTimeValue(text), c.hide) << c.text;
        EXPECT_EQ(ExceedsHundred(text), c.takenBack) << c.text;
    }
}

TEST(SettingsPaths, AChosenFileGivesItsModulePathInItsRealSpelling)
{
    const struct
    {
        const char *file, *path;
    } cases[] = {
        {"/data/Modules/RST/bibleqt.ini", "/data/Modules/RST/"},
        {"/data/Modules/KJV/BIBLEQT.INI", "/data/Modules/KJV/"},
        {"C:\\Bibles\\Nrt\\BibleQt.Ini", "C:/Bibles/Nrt/"},
        {"/media/Songs/Песни.LMM", "/media/Songs/Песни.LMM"},
        {"/media/Songs/songs.lmm", "/media/Songs/songs.lmm"},
        {"/data/Modules/RST/bibleqt.ini.bak", ""},
        {"/data/Modules/RST/readme.txt", ""},
        {"/data/Modules/lmm", ""},
        {"/data/Modules/my.lmm.zip", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ChosenModulePath(QString::fromUtf8(c.file)), QString::fromUtf8(c.path)) << c.file;
}

TEST(SettingsFonts, FamiliesAreOfferedOnceSortedWithoutRegardToCase)
{
    EXPECT_EQ(OfferedFontFamilies({"Liberation Sans", "DejaVu Sans", "arial"},
                                  {"Corvella LM", "Liberation Sans", "Arial", "", "dejavu sans"}),
              (QStringList{"arial", "Corvella LM", "DejaVu Sans", "Liberation Sans"}));
    const struct
    {
        float interval;
        int position;
        const char *text;
    } cases[] = {{0.7f, 0, "0,70"}, {0.8f, 10, "0,80"}, {1.0f, 30, "1,00"}, {1.2f, 50, "1,20"},
                 {1.5f, 50, "1,20"}, {0.0f, 0, "0,70"}, {0.999f, 29, "0,99"}};
    for (const auto &c : cases) {
        EXPECT_EQ(LineIntervalPosition(c.interval), c.position) << c.interval;
        EXPECT_EQ(LineIntervalText(c.position), c.text) << c.interval;
    }
    // Shown in an interface whose language writes a point.
    EXPECT_EQ(LineIntervalText(30, QLatin1Char('.')), "1.00");
    EXPECT_EQ(LineIntervalText(1, QLatin1Char('.')), "0.71");
}
