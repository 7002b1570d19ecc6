/*
 * Checks a stroke generator whose width can be divided unevenly between the two sides of a path.
 * Small polygons go through the stroke converter, and the result is judged in two ways: rasterised
 * into a pixel grid, or read back as a raw vertex list. The lists are compared with hand-computed
 * corners or with the stroke of the AGG library itself.
 */
#include "output/SAggStrokeUnit.h"

#include <agg_conv_stroke.h>
#include <agg_path_storage.h>
#include <agg_pixfmt_gray.h>
#include <agg_rasterizer_scanline_aa.h>
#include <agg_renderer_base.h>
#include <agg_renderer_scanline.h>
#include <agg_scanline_p.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The order of the points sets the direction of travel, and with it the side an uneven split
// widens.
agg::path_storage polygon(std::initializer_list<std::pair<double, double>> points)
{
    agg::path_storage path;
    bool first = true;
    for (auto [x, y] : points) {
        if (first)
            path.move_to(x, y);
        else
            path.line_to(x, y);
        first = false;
    }
    path.close_polygon();
    return path;
}

// Coverage of a vertex source on a 40 x 40 grid whose (0, 0) is pixel (20, 20)
// (y up); cover(x, y) is the pixel whose lower-left corner is (x, y).
class Coverage
{
public:
    // All drawing happens here, so the source is not needed afterwards. It is taken non-const
    // because reading vertices moves its state on.
    template <class Source>
    explicit Coverage(Source &source) : m_pixels(40 * 40, 0)
    {
        agg::rendering_buffer buffer(m_pixels.data(), 40, 40, 40);
        agg::pixfmt_gray8 pixf(buffer);
        agg::renderer_base<agg::pixfmt_gray8> base(pixf);
        // The rasterizer fills by the non-zero rule by default, so two nested contours of opposite
        // direction leave the middle empty.
        agg::rasterizer_scanline_aa<> ras;
        agg::scanline_p8 sl;
        agg::trans_affine shift = agg::trans_affine_translation(20, 20);
        agg::conv_transform<Source> moved(source, shift);
        ras.add_path(moved);
        agg::render_scanlines_aa_solid(ras, sl, base, agg::gray8(255));
    }
    // Both coordinates must lie in -20 to 19, as nothing checks them. cover(-2, 3) reads index 23
    // * 40 + 18 = 938.
    int cover(int x, int y) const { return m_pixels[size_t(y + 20) * 40 + size_t(x + 20)]; }

private:
    std::vector<agg::int8u> m_pixels;
};

// The vertices of a converter, commands included.
template <class Source>
std::vector<std::tuple<unsigned, double, double>> vertices(Source &source)
{
    std::vector<std::tuple<unsigned, double, double>> list;
    source.rewind(0);
    // Declared outside the loop, so a command that leaves the coordinates unwritten is stored with
    // the values before it.
    double x, y;
    unsigned cmd;
    while (!agg::is_stop(cmd = source.vertex(&x, &y)))
        list.emplace_back(cmd, x, y);
    return list;
}

} // namespace

TEST(SAggStroke, SplitIsClampedToTheUnitRange)
{
    sagg::svcgen_stroke stroke;
    EXPECT_EQ(stroke.split(), 0.5);
    stroke.split(1.5);
    EXPECT_EQ(stroke.split(), 1.0);
    stroke.split(-1);
    EXPECT_EQ(stroke.split(), 0.0);
    stroke.width(2);
    EXPECT_EQ(stroke.width(), 2.0);  // the full width, not half of it
}

// Split 1 puts the whole width on the left of travel: outside a clockwise
// contour (a glyph's outer edge), inside an anticlockwise one (a hole).
TEST(SAggStroke, SplitOnePutsTheWidthOnTheLeftOfTravel)
{
    auto clockwise = polygon({{0, 0}, {0, 10}, {10, 10}, {10, 0}});
    auto anticlockwise = polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    struct Case
    {
        agg::path_storage *path;
        bool outside;
    };
    for (const Case &c : {Case{&clockwise, true}, Case{&anticlockwise, false}}) {
        sagg::sconv_stroke<agg::path_storage> stroke(*c.path);
        stroke.width(2);
        stroke.split(1);
        const Coverage cov(stroke);
        // The scan runs two pixels beyond the widest frame (-2 to 11), so stray ink around it is
        // caught too.
        for (int y = -4; y < 14; ++y) {
            for (int x = -4; x < 14; ++x) {
                const bool inSquare = x >= 0 && x < 10 && y >= 0 && y < 10;
                const bool inFrame = c.outside ? (!inSquare && x >= -2 && x < 12 && y >= -2 && y < 12)
                                               : (inSquare && !(x >= 2 && x < 8 && y >= 2 && y < 8));
                // Edges on whole coordinates leave no partly covered pixels, hence exact 0 or 255.
                // The corner pixel (-2, -2) must be full as well, so the default join has to give
                // square corners.
                ASSERT_EQ(cov.cover(x, y), inFrame ? 255 : 0) << x << "," << y << (c.outside ? " cw" : " ccw");
            }
        }
    }
}

TEST(SAggStroke, SquareSidesAreThePathAndThePathGrownByTheWidth)
{
    auto square = polygon({{0, 0}, {0, 10}, {10, 10}, {10, 0}});
    sagg::sconv_stroke<agg::path_storage> stroke(square);
    stroke.width(2);
    stroke.split(1);
    std::vector<std::pair<double, double>> first, second;
    int polygonIndex = 0;
    for (auto [cmd, x, y] : vertices(stroke)) {
        // The end of a polygon separates the two contours; whatever follows the first one lands in
        // the second list.
        if (agg::is_end_poly(cmd))
            ++polygonIndex;
        else
            (polygonIndex == 0 ? first : second).emplace_back(x, y);
    }
    using P = std::pair<double, double>;
    EXPECT_EQ(first, (std::vector<P>{{0, 0}, {0, 10}, {10, 10}, {10, 0}}));
    // The outer contour runs backwards from the last point: (10, 0) moves out to (12, -2), then
    // (10, 10) to (12, 12).
    EXPECT_EQ(second, (std::vector<P>{{12, -2}, {12, 12}, {-2, 12}, {-2, -2}}));
}

// With the width shared evenly a closed path gets the library's own stroke
// (miter and bevel joins; round joins keep the full width as their radius).
TEST(SAggStroke, EvenSplitMatchesTheLibraryStroke)
{
    // The notches at (7, 4) and (6, 1) turn against the other corners, so inner and outer joins
    // are compared on both sides.
    auto shape = polygon({{0, 0}, {3, 9}, {7, 4}, {12, 11}, {14, -2}, {6, 1}});
    for (agg::line_join_e join : {agg::miter_join, agg::bevel_join}) {
        sagg::sconv_stroke<agg::path_storage> ours(shape);
        agg::conv_stroke<agg::path_storage> library(shape);
        ours.width(2);
        ours.split(0.5);
        library.width(2);
        ours.line_join(join);
        library.line_join(join);
        const auto a = vertices(ours);
        const auto b = vertices(library);
        // Must stop the test on a mismatch, because the loop below indexes both lists by the size
        // of the first.
        ASSERT_EQ(a.size(), b.size()) << "join " << join;
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(std::get<0>(a[i]), std::get<0>(b[i]));
            EXPECT_NEAR(std::get<1>(a[i]), std::get<1>(b[i]), 1e-9);
            EXPECT_NEAR(std::get<2>(a[i]), std::get<2>(b[i]), 1e-9);
        }
    }
}
