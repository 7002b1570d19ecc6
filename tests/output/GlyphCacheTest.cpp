// The glyph caches of the text element: fonts dropped least recently used
// first past the font count or the byte budget, the current font kept, and
// an element that measures and draws at hundreds of heights (as a service of
// paginations does) holding no more than its budgets, with the same widths and
// pixels for a height whose glyphs were made again.
#include "output/GlyphCacheUnit.h"
#include "output/cDIBSImage.h"
#include "tests/output/TestFonts.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstring>
#include <vector>

namespace {

// A glyph of `size` bytes of data for the character `code` in the current font.
bool cacheGlyph(TGlyphCachePool &pool, unsigned code, unsigned size)
{
    agg::glyph_cache *glyph = pool.cache_glyph(code, code, size, agg::glyph_data_gray8, agg::rect_i(0, 0, 1, 1), 10, 0);
    if (glyph && size > 0)
        std::memset(glyph->data, 0x5A, size);
    return glyph != nullptr;
}

// Whether the font still holds the character's glyph (making it current).
bool holds(TGlyphCachePool &pool, const char *font, unsigned code)
{
    pool.font(font);
    return pool.find_glyph(code) != nullptr;
}

std::size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

} // namespace

TEST(GlyphCachePool, DropsTheFontUsedLeastRecentlyPastTheFontCount)
{
    TGlyphCachePool pool(3, 64 * 1024 * 1024);
    for (const char *font : {"a", "b", "c"}) {
        pool.font(font);
        ASSERT_TRUE(cacheGlyph(pool, 'x', 100));
    }
    // "a" used again: "b" is now the least recently used.
    EXPECT_TRUE(holds(pool, "a", 'x'));
    pool.font("d");
    EXPECT_EQ(pool.FontCount(), 3);
    EXPECT_TRUE(holds(pool, "a", 'x'));
    EXPECT_TRUE(holds(pool, "c", 'x'));
    // "b" was dropped and comes back empty (dropping "d", used least recently).
    EXPECT_FALSE(holds(pool, "b", 'x'));
    EXPECT_FALSE(holds(pool, "d", 'x'));
    EXPECT_EQ(pool.FontCount(), 3);
}

TEST(GlyphCachePool, DropsFontsPastTheByteBudgetButNeverTheCurrentOne)
{
    const std::size_t budget = 160 * 1024;
    TGlyphCachePool pool(100, budget);
    pool.font("a");
    for (unsigned code = 'A'; code < 'A' + 8; ++code)
        ASSERT_TRUE(cacheGlyph(pool, code, 10000));
    const std::size_t oneFont = pool.Bytes();
    // Eight glyphs of 10,000 bytes in blocks of about 16 KB, with the tables.
    EXPECT_GE(oneFont, 80000u);
    EXPECT_LE(oneFont, 8 * 16384u + 16384u);

    pool.font("b");
    for (unsigned code = 'A'; code < 'A' + 8; ++code)
        ASSERT_TRUE(cacheGlyph(pool, code, 10000));
    // Two such fonts pass the budget: the older went once the newer grew.
    EXPECT_LE(pool.Bytes(), budget);
    EXPECT_EQ(pool.FontCount(), 1);
    EXPECT_TRUE(pool.find_glyph('A'));
    EXPECT_FALSE(holds(pool, "a", 'A'));

    // One font larger than the whole budget stays while it is current.
    pool.font("big");
    ASSERT_TRUE(cacheGlyph(pool, 'A', 400000));
    ASSERT_TRUE(cacheGlyph(pool, 0x0410, 100));
    EXPECT_GT(pool.Bytes(), budget);
    EXPECT_EQ(pool.FontCount(), 1);
    EXPECT_TRUE(pool.find_glyph('A'));
    EXPECT_TRUE(pool.find_glyph(0x0410));
    // A glyph already cached is not cached again.
    EXPECT_FALSE(cacheGlyph(pool, 'A', 100));
}

class TextElementGlyphCaches : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(loadTestFonts()); }

    static void style(TCustomDIBImagesText &text, int height)
    {
        text.BeginUpdateParameters();
        text.AggFont().SetName(QStringLiteral("Liberation Sans"));
        text.AggFont().SetHeight(float(-height));
        text.AggFont().SetOutlineWidth(2.0f);
        text.EndUpdateParameters();
    }

    const QString line = QString::fromUtf8("Благодать и истина произошли через Иисуса Христа, 1:17 — John!");
};

// Every trial height of a pagination is a font of its own: over a service the
// element met hundreds of heights, and the caches kept 128 of them, tens of
// megabytes of glyphs.
TEST_F(TextElementGlyphCaches, MeasuringAtManyHeightsStaysWithinTheBudget)
{
    TDIBImagesText text;
    text.SetBounds(0, 0, 400, 300);
    std::vector<int> widths;
    style(text, 30);
    widths.push_back(text.TextWidth(line));
    const std::size_t before = heapInUse();
    for (int height = 31; height < 230; ++height) {
        style(text, height);
        widths.push_back(text.TextWidth(line));
    }
    EXPECT_LE(text.GlyphCacheBytes(), TCustomDIBImagesText::FillCacheBytes + 512 * 1024);
#if !defined(__SANITIZE_ADDRESS__)
    // What malloc holds for them (the sanitizer's allocator is not malloc's).
    EXPECT_LE(heapInUse() - std::min(before, heapInUse()), TCustomDIBImagesText::FillCacheBytes + 1024 * 1024);
#else
    (void)before;
#endif
    // Heights whose glyphs were dropped measure as they did.
    for (int height : {30, 31, 100, 229}) {
        style(text, height);
        EXPECT_EQ(text.TextWidth(line), widths[std::size_t(height - 30)]) << height;
    }
}

TEST_F(TextElementGlyphCaches, DrawingAtManyHeightsStaysWithinTheBudgetsAndDrawsTheSame)
{
    TDIBImagesText text;
    text.SetBounds(0, 0, 1200, 200);
    text.SetSyncDIBSizes(true);
    const auto render = [&](int height) {
        style(text, height);
        text.SetCaption(QString());
        text.SetCaption(line);
        return text.OutputImage();
    };
    const TImage32 first = render(40);
    const std::size_t before = heapInUse();
    for (int height = 41; height < 120; ++height)
        render(height);
    const std::size_t budgets = TCustomDIBImagesText::FillCacheBytes + TCustomDIBImagesText::OutlineCacheBytes +
                                TCustomDIBImagesText::StrokeCacheBytes;
    EXPECT_LE(text.GlyphCacheBytes(), budgets + 512 * 1024);
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_LE(heapInUse() - std::min(before, heapInUse()), budgets + 1024 * 1024);
#else
    (void)before;
#endif
    const TImage32 again = render(40);
    ASSERT_EQ(again.Width(), first.Width());
    ASSERT_EQ(again.Height(), first.Height());
    EXPECT_EQ(0, std::memcmp(again.Bits(), first.Bits(), std::size_t(first.Width()) * first.Height() * 4));
}
