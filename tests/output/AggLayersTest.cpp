// stack_blur_gray8 trips a false use-after-free warning of GCC 12 in the library header.
#pragma GCC diagnostic ignored "-Wuse-after-free"
#include "output/AggLayersUnit.h"
#include "output/SRegionsUnit.h"

// agg_blur.h uses renderer_base without including it.
#include <agg_renderer_base.h>
#include <agg_blur.h>
#include <agg_pixfmt_gray.h>

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

TImage32 filledLayer(int w, int h, quint32 argb)
{
    TImage32 image(w, h);
    image.Fill(argb);
    return image;
}

} // namespace

TEST(AggLayers, CompositionOfOnePixel)
{
    struct Case
    {
        quint32 source, target, expected;
    };
    const Case cases[] = {
        // white face at alpha 128 over a black shadow at alpha 128
        {Argb::make(255, 255, 255, 128), Argb::make(0, 0, 0, 128), Argb::make(170, 170, 170, 192)},
        {Argb::make(10, 20, 30, 0), Argb::make(1, 2, 3, 77), Argb::make(1, 2, 3, 77)},          // clear source: kept
        {Argb::make(10, 20, 30, 255), Argb::make(1, 2, 3, 77), Argb::make(10, 20, 30, 255)},    // opaque: replaced
        {Argb::make(10, 20, 30, 40), Argb::make(200, 200, 200, 0), Argb::make(10, 20, 30, 40)}, // over nothing
        // oa = 255 - (55 * 155 >> 8) = 222, wd = (200 * 155 + 255) >> 8 = 122
        {Argb::make(0, 100, 255, 100), Argb::make(255, 100, 0, 200), Argb::make(140, 100, 114, 222)},
    };
    for (const Case &c : cases) {
        // Every case also at the end of a row, past the four-pixel steps.
        TImage32 source = filledLayer(6, 1, 0), target = filledLayer(6, 1, 0);
        source.SetPixel(1, 0, c.source);
        source.SetPixel(5, 0, c.source);
        target.SetPixel(1, 0, c.target);
        target.SetPixel(5, 0, c.target);
        SuperMaskedBlit(source, target);
        EXPECT_EQ(target.Pixel(1, 0), c.expected) << std::hex << c.source << " over " << c.target;
        EXPECT_EQ(target.Pixel(5, 0), c.expected);
    }
}

TEST(AggLayers, CompositionIsClippedToBothPictures)
{
    TImage32 source = filledLayer(4, 4, Argb::make(9, 9, 9, 255));
    TImage32 target = filledLayer(5, 5, 0);
    SuperMaskedBlit(source, QRect(0, 0, 4, 4), target, QPoint(3, -2));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(Argb::alpha(target.Pixel(x, y)), (x >= 3 && y < 2) ? 255u : 0u) << x << "," << y;
}

// The shadow takes the face's alpha scaled by the opacity, in the shadow's
// colour, only where the face has some, moved by the offset.
TEST(AggLayers, ShadowFromTheGlyphBoxes)
{
    TImage32 face = filledLayer(10, 10, Argb::make(255, 255, 255, 0));
    face.SetPixel(2, 2, Argb::make(255, 255, 255, 255));
    face.SetPixel(3, 2, Argb::make(255, 255, 255, 100));
    face.SetPixel(8, 8, Argb::make(255, 255, 255, 255));  // outside every box: no shadow
    TSRegions regions;
    regions.AddRect(QRect(QPoint(1, 1), QPoint(4, 3)));
    struct Case
    {
        unsigned opacity;
        quint32 full, partial;
    };
    for (const Case &c : {Case{127, 127, 50}, Case{255, 255, 100}, Case{0, 0, 0}}) {
        TImage32 shadow = filledLayer(10, 10, Argb::make(0, 0, 255, 0));
        shadow.SetPixel(6, 5, Argb::make(1, 1, 1, 33));  // under a clear face pixel: untouched
        MakeShadowByRegions(face, shadow, regions, 3, 0x00FF00, c.opacity);
        EXPECT_EQ(shadow.Pixel(5, 5), Argb::make(0, 255, 0, c.full)) << c.opacity;
        EXPECT_EQ(shadow.Pixel(6, 5), c.opacity ? Argb::make(0, 255, 0, c.partial) : Argb::make(0, 255, 0, 0));
        EXPECT_EQ(shadow.Pixel(7, 6), Argb::make(0, 0, 255, 0));
        EXPECT_EQ(Argb::alpha(shadow.Pixel(9, 9)), 0u);
    }
    // Moved up and left, and clipped where it leaves the picture.
    TImage32 gone = filledLayer(10, 10, 0);
    MakeShadowByRegions(face, gone, regions, -3, 0, 255);  // (2, 2) and (3, 2) land above the picture
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(gone.Pixel(x, y), 0u) << x << "," << y;
    TImage32 moved = filledLayer(10, 10, 0);
    MakeShadowByRegions(face, moved, regions, -2, 0, 255);
    EXPECT_EQ(Argb::alpha(moved.Pixel(0, 0)), 255u);
    EXPECT_EQ(Argb::alpha(moved.Pixel(1, 0)), 100u);
}

// The blur of the alpha channel is the published stack blur, rows first, the
// library's implementation being the reference; colours stay as they are.
TEST(AggLayers, BlurMatchesTheLibraryStackBlurOnAlpha)
{
    QRandomGenerator random(99);
    struct Case
    {
        int w, h, radius, reference;
    };
    for (const Case c : {Case{37, 23, 1, 1}, Case{64, 40, 3, 3}, Case{50, 300, 20, 20}, Case{30, 20, 1000, 254}}) {
        TImage32 layer(c.w, c.h);
        std::vector<agg::int8u> gray(size_t(c.w) * c.h);
        for (int y = 0; y < c.h; ++y) {
            for (int x = 0; x < c.w; ++x) {
                // Sparse text-like content with long zero stretches.
                const quint32 a = random.bounded(4) == 0 ? random.bounded(256) : 0;
                layer.SetPixel(x, y, Argb::make(x & 0xFF, y & 0xFF, 77, a));
                gray[size_t(y) * c.w + x] = agg::int8u(a);
            }
        }
        agg::rendering_buffer buffer(gray.data(), c.w, c.h, c.w);
        agg::pixfmt_gray8 pixf(buffer);
        agg::stack_blur_gray8(pixf, c.reference, c.reference);

        TImage32 hinted = layer;
        ShadowBlur(layer, c.radius);
        ShadowBlur(hinted, c.radius, QRect(0, 0, c.w, c.h));
        for (int y = 0; y < c.h; ++y) {
            for (int x = 0; x < c.w; ++x) {
                const quint32 p = layer.Pixel(x, y);
                ASSERT_EQ(Argb::alpha(p), gray[size_t(y) * c.w + x]) << "radius " << c.radius << " at " << x << "," << y;
                ASSERT_EQ(p & 0x00FFFFFF, Argb::make(x & 0xFF, y & 0xFF, 77, 0));
                ASSERT_EQ(hinted.Pixel(x, y), p);
            }
        }
    }
}

// Work skipped outside the area that holds alpha must not change the result.
TEST(AggLayers, BlurAreaHintGivesTheSameResult)
{
    TImage32 whole = filledLayer(200, 120, 0);
    for (int y = 40; y < 60; ++y)
        for (int x = 70; x < 150; x += 3)
            whole.SetPixel(x, y, Argb::make(0, 0, 0, 255));
    whole.SetPixel(199, 119, Argb::make(0, 0, 0, 200));  // at the very edge: repeated there
    TImage32 hinted = whole;
    ShadowBlur(whole, 7);
    ShadowBlur(hinted, 7, QRect(QPoint(70, 40), QPoint(199, 119)));
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_EQ(hinted.Pixel(x, y), whole.Pixel(x, y)) << x << "," << y;
    EXPECT_GT(Argb::alpha(whole.Pixel(65, 50)), 0u);  // the blur did spread
}

// The face layer's pixel rule through AGG's span calls.
TEST(AggLayers, FacePixelRule)
{
    const agg::rgba8 white(255, 255, 255, 255);
    TImage32 layer = filledLayer(4, 1, Argb::make(0, 0, 0, 0));
    layer.SetPixel(1, 0, Argb::make(0, 0, 200, 100));
    TFacePixfmt pixf(layer);
    const agg::int8u covers[] = {60, 128, 255, 0};
    pixf.blend_solid_hspan(0, 0, 4, white, covers);
    // Empty pixel: exact colour, the cover as alpha.
    EXPECT_EQ(layer.Pixel(0, 0), Argb::make(255, 255, 255, 60));
    // Blend: (x * 256 + (255 - x) * 128) >> 8, alpha 100 + 128 - ((128 * 100 + 255) >> 8) = 178.
    EXPECT_EQ(layer.Pixel(1, 0), Argb::make(127, 127, 227, 178));
    EXPECT_EQ(layer.Pixel(2, 0), Argb::make(255, 255, 255, 255));

    // A run: cover 255 paints, cover 128 blends with (255 * 129) >> 8 = 128:
    // (0 * 256 + 255 * 128) >> 8 = 127, alpha 200 + 128 - ((128 * 200 + 255) >> 8) = 228.
    TImage32 run = filledLayer(3, 1, Argb::make(0, 0, 0, 200));
    TFacePixfmt runPixf(run);
    runPixf.blend_hline(0, 0, 1, white, 255);
    runPixf.blend_hline(1, 0, 2, white, 128);
    EXPECT_EQ(run.Pixel(0, 0), Argb::make(255, 255, 255, 255));
    EXPECT_EQ(run.Pixel(1, 0), Argb::make(127, 127, 127, 228));
    EXPECT_EQ(run.Pixel(2, 0), run.Pixel(1, 0));
}

TEST(AggLayers, PoolLendsItsLargestPicturesAgain)
{
    TLayerPool pool;
    TImage32 big = pool.Take(1000, 500);
    const quint32 *bits = big.Bits();
    pool.Give(std::move(big));
    TImage32 again = pool.Take(400, 300);  // smaller: the same memory, reshaped
    EXPECT_EQ(again.Bits(), bits);
    EXPECT_EQ(again.Width(), 400);
    EXPECT_EQ(again.Height(), 300);
    pool.Give(TImage32(10, 10));  // too small to keep
    EXPECT_EQ(pool.KeptPixels(), 0);
    qsizetype largest = 0;
    for (int i = 0; i < TLayerPool::MaxKept + 2; ++i) {
        pool.Give(TImage32(300 + i, 300));
        if (i >= 2)
            largest += 300 * (300 + i);
    }
    EXPECT_EQ(pool.KeptPixels(), largest);
}

// Making the shadow straight into the blur's plane gives what making it and
// then blurring it gives, clipped edges and negative offsets included.
TEST(AggLayers, ShadowMadeAndBlurredInOneGo)
{
    QRandomGenerator random(7);
    TImage32 face = filledLayer(90, 60, Argb::make(255, 255, 255, 0));
    TSRegions regions;
    for (const QRect &r : {QRect(0, 0, 20, 15), QRect(30, 10, 25, 30), QRect(70, 45, 20, 15)}) {
        regions.AddRect(r);
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                face.SetPixel(x, y, Argb::make(255, 255, 255, random.bounded(3) ? random.bounded(256) : 0));
    }
    face.SetPixel(60, 5, Argb::make(255, 255, 255, 255));  // outside every box
    for (int offset : {4, 0, -3}) {
        for (int radius : {0, 1, 5, 300}) {
            TImage32 reference = filledLayer(90, 60, Argb::make(0, 128, 0, 0));
            TImage32 fused = reference;
            MakeShadowByRegions(face, reference, regions, offset, 0x008000, 150);
            ShadowBlur(reference, radius);
            MakeBlurredShadowByRegions(face, fused, regions, offset, 150, radius);
            for (int y = 0; y < 60; ++y)
                for (int x = 0; x < 90; ++x)
                    ASSERT_EQ(fused.Pixel(x, y), reference.Pixel(x, y))
                        << "offset " << offset << " radius " << radius << " at " << x << "," << y;
        }
    }
}

// Every pair of alphas with colours of all kinds, in the four-pixel steps and
// at a row's end: the formula's own results, never a channel above 255.
TEST(AggLayers, CompositionOfEveryAlphaPair)
{
    QRandomGenerator random(5);
    const int w = 259;  // 256 in steps of four, then three alone at the row's end
    TImage32 source(w, 256), target(w, 256);
    for (int sa = 0; sa < 256; ++sa) {
        for (int x = 0; x < w; ++x) {
            const quint32 da = x & 0xFF;
            source.SetPixel(x, sa, Argb::make(random.bounded(256), random.bounded(256), random.bounded(256), sa));
            target.SetPixel(x, sa, Argb::make(random.bounded(256), random.bounded(256), random.bounded(256), da));
        }
    }
    const TImage32 before = target;
    SuperMaskedBlit(source, target);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < w; ++x) {
            const quint32 sp = source.Pixel(x, y), dp = before.Pixel(x, y);
            const quint32 sa = Argb::alpha(sp), da = Argb::alpha(dp);
            quint32 expected = dp;
            if (sa == 255 || (sa && da == 0)) {
                expected = sp;
            } else if (sa) {
                const quint32 oa = 255 - (((255 - da) * (255 - sa)) >> 8);
                const quint32 wd = (da * (255 - sa) + 255) >> 8;
                expected = Argb::make((Argb::red(sp) * sa + Argb::red(dp) * wd) / oa,
                                      (Argb::green(sp) * sa + Argb::green(dp) * wd) / oa,
                                      (Argb::blue(sp) * sa + Argb::blue(dp) * wd) / oa, oa);
            }
            ASSERT_EQ(target.Pixel(x, y), expected) << "sa " << sa << " da " << da;
        }
    }
}

TEST(AggLayers, PoolClearsOnlyWhatWasWrittenOnAPictureOfTheSameFill)
{
    TLayerPool pool;
    TImage32 layer = pool.TakeFilled(400, 300, 0x00112233);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            ASSERT_EQ(layer.Pixel(x, y), 0x00112233u);
    const quint32 *bits = layer.Bits();
    FillBlock(layer, QRect(10, 20, 30, 40), 0xFF000000);
    layer.SetPixel(399, 299, 0x12345678);  // outside what it is given back with
    pool.Give(std::move(layer), 0x00112233, QRect(10, 20, 30, 40));
    TImage32 again = pool.TakeFilled(400, 300, 0x00112233);
    EXPECT_EQ(again.Bits(), bits);
    EXPECT_EQ(again.Pixel(25, 30), 0x00112233u);
    EXPECT_EQ(again.Pixel(399, 299), 0x12345678u);  // trusted as told
    // Another fill, or a picture given back without telling, is filled whole.
    pool.Give(std::move(again), 0x00112233, QRect());
    TImage32 other = pool.TakeFilled(400, 300, 0x00445566);
    EXPECT_EQ(other.Pixel(399, 299), 0x00445566u);
    other.SetPixel(0, 0, 1);
    pool.Give(std::move(other));
    EXPECT_EQ(pool.TakeFilled(400, 300, 0x00445566).Pixel(0, 0), 0x00445566u);
}
