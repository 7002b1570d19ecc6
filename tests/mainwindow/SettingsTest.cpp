// What the settings dialog's OK stores for the texts of its number fields,
// and which texts the fill threshold and the animation rate take back.
#include "mainwindow/SettingsBasicUnit.h"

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
        {"9999", 9999, 9999, 9999, 9999, true},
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
