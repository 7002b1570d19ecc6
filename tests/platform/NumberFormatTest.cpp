/*
 * Checks the number-to-text conversions by running tables of values through them: doubles written
 * as text and read back, doubles and floats read from text, and doubles cut to int. The written
 * form uses a comma as decimal separator and at most fifteen significant digits, and the readers
 * refuse a point. A reader reports failure through its return value, so the tests preset the
 * output variable to see what a refusal does to it.
 */
#include "platform/NumberFormat.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

TEST(NumberFormat, FloatsAreWrittenWithFifteenDigitsAndAComma)
{
    // The float 0.2f widened to double shows its own error within fifteen digits, hence
    // 0,200000002980232. Sixteen integer digits switch to an exponent (1e15), fifteen do not. The
    // literal 9.9999999999999999 is already the double 10.
    const struct
    {
        double value;
        const char *text;
    } cases[] = {
        {0, "0"},
        {0.2, "0,2"},
        {double(0.2f), "0,200000002980232"},
        {37, "37"},
        {-1.5, "-1,5"},
        {100, "100"},
        {1.0 / 3, "0,333333333333333"},
        {2.0 / 3, "0,666666666666667"},
        {123456.789, "123456,789"},
        {1e14, "100000000000000"},
        {999999999999999.0, "999999999999999"},
        {1e15, "1E15"},
        {123456789012345678.0, "1,23456789012346E17"},
        {1e20, "1E20"},
        {0.00001, "0,00001"},
        {0.000012345, "0,000012345"},
        {1.5e-7, "1,5E-7"},
        {-2.5e-10, "-2,5E-10"},
        {9.9999999999999999, "10"},
        {std::numeric_limits<double>::infinity(), "INF"},
        {std::nan(""), "NAN"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(NumberFormat::FloatToStr(c.value), QString::fromLatin1(c.text)) << c.text;
        double back = 0;
        if (std::isfinite(c.value)) {
            ASSERT_TRUE(NumberFormat::TryStrToFloat(NumberFormat::FloatToStr(c.value), back)) << c.text;
            // The tolerance is relative because digits past the fifteenth are lost:
            // 123456789012345678 comes back as 123456789012346000, 322 off where about 1235 is
            // allowed. Zero has no tolerance and must return exactly.
            EXPECT_NEAR(back, c.value, std::fabs(c.value) * 1e-14) << c.text;
        } else {
            // INF and NAN can be written but not read back.
            EXPECT_FALSE(NumberFormat::TryStrToFloat(NumberFormat::FloatToStr(c.value), back)) << c.text;
        }
    }
}

TEST(NumberFormat, FloatReadingAcceptsOnlyTheCommaForm)
{
    const struct
    {
        const char *text;
        bool ok;
        double value;
    } cases[] = {
        {"0,2", true, 0.2},     {" 3 ", true, 3},       {"+1,25", true, 1.25},  {"5,", true, 5},
        {",5", true, 0.5},      {"1E3", true, 1000},    {"2,5e-2", true, 0.025}, {"-0", true, 0},
        {"0.35", false, 0},     {"1,2,3", false, 0},    {"", false, 0},          {",", false, 0},
        {"1E", false, 0},       {"e5", false, 0},       {"1 000", false, 0},     {"inf", false, 0},
        {"0x10", false, 0},
    };
    for (const auto &c : cases) {
        // A marker no row expects, so a refused text is seen to leave the variable untouched.
        double v = -99;
        EXPECT_EQ(NumberFormat::TryStrToFloat(QString::fromLatin1(c.text), v), c.ok) << c.text;
        if (c.ok)
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        else
            EXPECT_EQ(v, -99) << c.text;
    }
}

// A value kept in 32 bits: one no float holds fails, as text that is no
// number does, instead of becoming infinite.
TEST(NumberFormat, SingleReadingRefusesWhatNoFloatHolds)
{
    // The limit lies near 3.4028E38, so 3,4E38 passes and 3,5E38 fails. Too small is no failure:
    // 1E-50 becomes zero.
    const struct
    {
        const char *text;
        bool ok;
        float value;
    } cases[] = {
        {"0,2", true, 0.2f},  {"3,4E38", true, 3.4e38f}, {"-3,4E38", true, -3.4e38f}, {"1E-50", true, 0.0f},
        {"3,5E38", false, 0}, {"-1E39", false, 0},        {"1E400", false, 0},
        {"10033333333333333333333333333333333333333333333333333333", false, 0},
        {"INF", false, 0},    {"NAN", false, 0},          {"0.5", false, 0},
    };
    for (const auto &c : cases) {
        float v = -99;
        EXPECT_EQ(NumberFormat::TryStrToSingle(QString::fromLatin1(c.text), v), c.ok) << c.text;
        EXPECT_EQ(v, c.ok ? c.value : -99.0f) << c.text;
        // The same refusals make StrToSingleDef return the caller's default, here 7.
        EXPECT_EQ(NumberFormat::StrToSingleDef(QString::fromLatin1(c.text), 7), c.ok ? c.value : 7.0f) << c.text;
    }
}

// Out-of-range values stop at the int limits and NaN gives 0; a plain cast would be undefined for
// them.
TEST(NumberFormat, TruncationGoesTowardZeroAndStaysInRange)
{
    const struct
    {
        double value;
        int result;
    } cases[] = {{37.9, 37}, {-37.9, -37}, {0.999, 0}, {-0.5, 0}, {3e9, INT_MAX}, {-3e9, INT_MIN},
                 {std::numeric_limits<double>::quiet_NaN(), 0}, {std::numeric_limits<double>::infinity(), INT_MAX}};
    for (const auto &c : cases)
        EXPECT_EQ(NumberFormat::TruncToInt(c.value), c.result) << c.value;
}
