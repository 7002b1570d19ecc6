/*
 * Checks how slide style settings held as percentages become pixels. A table of styles runs
 * through the outline and shadow getters at various font heights; a second test takes the font
 * size limits as shares of the output height and resolves the alignment override. The expected
 * values fix rounding as well as clamping.
 */
#include "core/SlideParamsUnit.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TSlideParams styled(float outline, float offset, float blur, float opacity, bool outlineOn = true, bool shadowOn = true)
{
    TSlideParams sp;
    sp.outlineenable = outlineOn;
    sp.shadowenable = shadowOn;
    sp.FontParam.QuoteOutLineWidth = outline;
    sp.FontParam.ShadowOffset = offset;
    sp.FontParam.ShadowBlur = blur;
    sp.FontParam.ShadowOpacity = opacity;
    return sp;
}

} // namespace

TEST(SlideParams, OutlineAndShadowScaleWithTheFontHeight)
{
    // The sign of the height makes no difference: -50 and 50 give the same pixels. Offset and blur
    // add 0.5 and then truncate, so a blur of 1 % at height 30 is 0.3, then 0.8, and ends as 0.
    // Opacity ignores the height and is only truncated.
    const struct
    {
        const char *what;
        TSlideParams sp;
        double fontHeight;
        float outline;
        int offset, blur, opacity;
    } cases[] = {
        {"character height -50", styled(1, 5, 0, 0), -50, 0.5f, 3, 0, 0}, // trunc(0.5 + 2.5)
        {"cell height 50", styled(1, 5, 0, 0), 50, 0.5f, 3, 0, 0},
        {"fractional height of the page arrows", styled(1, 10, 1, 0), -54.9, 0.549f, 5, 1, 0}, // trunc(0.5 + 5.49)
        {"half a pixel rounds up, less rounds down", styled(2, 2, 1, 200.9f), -30, 0.6f, 1, 0, 200},
        {"default style draws no shadow", styled(1, 0, 0, 0), -100, 1, 0, 0, 0},
        {"outline off", styled(7, 5, 5, 255, false, true), -100, 0, 5, 5, 255},
        {"shadow off", styled(1, 5, 5, 255, true, false), -100, 1, 0, 0, 0},
        {"absurd percentages stay in range", styled(1, 1e30f, -1e30f, 1e30f), -100, 1, INT_MAX, INT_MIN, INT_MAX},
    };
    for (const auto &c : cases) {
        EXPECT_FLOAT_EQ(c.sp.OutlineWidth(c.fontHeight), c.outline) << c.what;
        EXPECT_EQ(c.sp.ShadowOffsetPixels(c.fontHeight), c.offset) << c.what;
        EXPECT_EQ(c.sp.ShadowBlurPixels(c.fontHeight), c.blur) << c.what;
        EXPECT_EQ(c.sp.ShadowOpacityValue(), c.opacity) << c.what;
    }
}

TEST(SlideParams, FontSizeLimitsAndAlignment)
{
    TSlideParams sp;
    sp.fontminsize = 10;
    sp.fontmaxsize = 15;
    EXPECT_EQ(sp.FontMinPixelHeight(1080), 108);
    EXPECT_EQ(sp.FontMaxPixelHeight(1080), 162);
    EXPECT_EQ(sp.FontMaxPixelHeight(599), 89); // 89.85 truncated
    // Shares beyond 0..100 % are held to the output.
    sp.fontmaxsize = 2000000000;
    // 2000000000 times 1080 does not fit in 32 bits, so the limit must hold without relying on a
    // 32-bit product.
    EXPECT_EQ(sp.FontMaxPixelHeight(1080), 1080);
    sp.fontminsize = -7;
    EXPECT_EQ(sp.FontMinPixelHeight(1080), 0);

    // Only a set override replaces the template's alignment (0 left, 1 right, 2 centre).
    const int expected[][2] = {{0, 2}, {1, 0}, {2, 1}, {3, 2}};
    // A set override is the wanted alignment plus one, which leaves 0 free to mean "not set".
    for (const auto &e : expected) {
        sp.FontParam.AlignOverride = e[0];
        EXPECT_EQ(sp.QuoteAlignment(2), e[1]) << e[0];
    }
}
