#include "output/AggFontEngineUnit.h"
#include "output/FontUnit.h"
#include "tests/output/TestFonts.h"

#include <agg_font_cache_manager.h>

#include <gtest/gtest.h>

#include <cmath>

TEST(AggFontEngine, FamilyWeightAndSlantPickTheFontFile)
{
    ASSERT_TRUE(loadTestFonts());
    struct Case
    {
        const char *family;
        int weight;
        bool italic;
        const char *file;
    };
    const Case cases[] = {
        {"Liberation Sans", 400, false, "LiberationSans-Regular.ttf"},
        {"Liberation Sans", 700, false, "LiberationSans-Bold.ttf"},
        {"Liberation Sans", 400, true, "LiberationSans-Italic.ttf"},
        {"Arial", 400, false, "LiberationSans-Regular.ttf"},  // the metric twin stands in
    };
    for (const Case &c : cases) {
        TAggFontEngine engine;
        engine.weight(c.weight);
        engine.italic(c.italic);
        engine.size(70);
        ASSERT_TRUE(engine.create_font(QString::fromLatin1(c.family), agg::glyph_ren_agg_gray8)) << c.family;
        EXPECT_TRUE(engine.FontFile().endsWith(QLatin1String(c.file))) << qPrintable(engine.FontFile());
    }
}

// Character height 70 px: the em is 70 px and the cell comes from the OS/2
// Windows ascent and descent (1854 and 434 of 2048 units): 78 = 63 + 15.
// A cell height of 78 (a negative engine height) gives the same font.
TEST(AggFontEngine, WindowsMetricsAtCharacterAndCellHeight)
{
    ASSERT_TRUE(loadTestFonts());
    for (int height : {70, -78}) {
        TAggFontEngine engine;
        engine.size(height);
        ASSERT_TRUE(engine.create_font(QStringLiteral("Liberation Sans"), agg::glyph_ren_agg_gray8));
        TTextMetric tm;
        ASSERT_TRUE(engine.GetTextMetrics(tm));
        EXPECT_EQ(engine.PixelsPerEm(), 70) << height;
        EXPECT_EQ(tm.tmHeight, 78);
        EXPECT_EQ(tm.tmAscent, 63);
        EXPECT_EQ(tm.tmDescent, 15);
        EXPECT_EQ(tm.tmInternalLeading, 8);
        TOutlineTextMetric otm;
        ASSERT_TRUE(engine.GetOutlineTextMetrics(otm));
        EXPECT_LT(otm.otmsUnderscorePosition, 0);  // below the baseline
        EXPECT_GE(otm.otmsUnderscoreSize, 1);
    }
}

// Heights come from templates and settings as they stand; no glyph is made
// larger than the largest output can show.
TEST(AggFontEngine, HeightsBeyondTheLargestOutputAreHeldToIt)
{
    ASSERT_TRUE(loadTestFonts());
    const struct
    {
        double height;
        int ppem;
    } cases[] = {{2147483647.0, 16384}, {-2147483647.0, 16384}, {1e30, 16384}, {-1e30, 16384},
                 {std::nan(""), 16}, {-100000.0, 16384}, {16384.0, 16384}, {-78.0, 70}};
    for (const auto &c : cases) {
        TAggFontEngine engine;
        engine.size(c.height);
        ASSERT_TRUE(engine.create_font(QStringLiteral("Liberation Sans"), agg::glyph_ren_agg_gray8)) << c.height;
        EXPECT_EQ(engine.PixelsPerEm(), c.ppem) << c.height;
    }
}

TEST(AggFontEngine, SizesInPointsAreCharacterHeightsAt96Dpi)
{
    struct Case { int points; int height; };
    for (const Case c : {Case{100, -133}, Case{12, -16}, Case{8, -11}, Case{28, -37}}) {
        TFont font;
        font.SetSize(c.points);
        EXPECT_EQ(font.Height(), c.height) << c.points;
        EXPECT_EQ(font.Size(), c.points);
    }
}

TEST(AggFontEngine, CharactersTheFontLacksHaveNoGlyph)
{
    ASSERT_TRUE(loadTestFonts());
    TAggFontEngine engine;
    engine.size(40);
    ASSERT_TRUE(engine.create_font(QStringLiteral("Liberation Sans"), agg::glyph_ren_agg_gray8));
    agg::font_cache_manager<TAggFontEngine> cache(engine);
    EXPECT_NE(cache.glyph('A'), nullptr);
    EXPECT_NE(cache.glyph(0x0416), nullptr);  // Ж
    EXPECT_EQ(cache.glyph(0x4E2D), nullptr);  // a Chinese character: not in this font
}

// The same font twice is one font: the glyph cache keeps serving its glyphs.
TEST(AggFontEngine, RecreatingTheSameFontKeepsItsGlyphs)
{
    ASSERT_TRUE(loadTestFonts());
    TAggFontEngine engine;
    agg::font_cache_manager<TAggFontEngine> cache(engine);
    engine.size(40);
    ASSERT_TRUE(engine.create_font(QStringLiteral("Liberation Sans"), agg::glyph_ren_outline));
    const std::string signature = engine.font_signature();
    const agg::glyph_cache *first = cache.glyph('W');
    ASSERT_TRUE(engine.create_font(QStringLiteral("Liberation Sans"), agg::glyph_ren_outline));
    EXPECT_EQ(engine.font_signature(), signature);
    EXPECT_EQ(cache.glyph('W'), first);

    engine.size(41);
    ASSERT_TRUE(engine.create_font(QStringLiteral("Liberation Sans"), agg::glyph_ren_outline));
    EXPECT_NE(engine.font_signature(), signature);
}
