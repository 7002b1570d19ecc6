#pragma once
// Pixel work on the layers of the text element: the pixel rule of the face
// layer (as an AGG pixel format), the drop shadow made from the glyph boxes,
// the blur of the shadow's alpha and the composition of one layer over
// another. All layers are TImage32 pictures; rectangles and positions here are
// counted from the top, while the pixel format counts rows upward as stored.
#include "output/FontUnit.h"
#include "platform/Image32.h"

#include <agg_basics.h>
#include <agg_color_rgba.h>
#include <agg_rendering_buffer.h>

#include <QMutex>
#include <QPoint>
#include <QRect>

#include <vector>

class TSRegions;

// Scratch memory of the renderings: the layers of a rendering borrow their
// pictures here and give them back when it ends, so that no element holds
// layer memory between renderings, while a large layer is not allocated and
// faulted in again for every rendering.
class TLayerPool
{
public:
    static constexpr int MaxKept = 3;
    // Pictures smaller than this are not worth keeping.
    static constexpr qsizetype MinKeptPixels = 64 * 1024;

    static TLayerPool &Shared();

    // A picture of the given size; its pixels are undefined.
    TImage32 Take(int width, int height);
    // A picture of the given size with every pixel `fill`. A kept picture of
    // that size given back as holding `fill` outside a dirty block has only
    // that block cleared: most of a layer is never drawn on.
    TImage32 TakeFilled(int width, int height, quint32 fill);
    // Takes the picture back (the largest MaxKept are kept).
    void Give(TImage32 &&image);
    // The same for a picture whose pixels outside `dirty` (counted from the
    // top) all hold `fill`.
    void Give(TImage32 &&image, quint32 fill, const QRect &dirty);
    void Clear();
    qsizetype KeptPixels() const;

private:
    struct Kept
    {
        TImage32 image;
        bool known = false;  // fill and dirty tell its pixels
        quint32 fill = 0;
        QRect dirty;
    };
    Kept takeKept(int width, int height, const quint32 *fill);
    void keep(Kept &&kept);

    mutable QMutex m_mutex;
    std::vector<Kept> m_kept;
};

// The face layer's pixel rule for AGG's solid renderers (colour alpha is taken
// as 255). A span with a cover per pixel paints an empty pixel (alpha 0) with
// the exact colour and the cover as alpha, so edge pixels keep their colour and
// later composition shows no dark fringe; other pixels are blended with the
// cover. A run with one cover k blends with (255 * (k + 1)) >> 8 and simply
// paints when that is 255. Blend: channel x -> (x * 256 + (c - x) * k) >> 8,
// alpha a -> a + k - ((k * a + 255) >> 8).
class TFacePixfmt
{
public:
    typedef agg::rgba8 color_type;
    typedef agg::rendering_buffer::row_data row_data;
    typedef color_type::value_type value_type;
    typedef color_type::calc_type calc_type;

    TFacePixfmt() = default;
    explicit TFacePixfmt(TImage32 &image) { attach(image); }
    void attach(TImage32 &image)
    {
        m_bits = image.Bits();
        m_width = unsigned(image.Width());
        m_height = unsigned(image.Height());
    }

    unsigned width() const { return m_width; }
    unsigned height() const { return m_height; }

    // y counts stored rows, i.e. upward from the picture's bottom line.
    void blend_hline(int x, int y, unsigned len, const color_type &c, agg::int8u cover);
    void blend_solid_hspan(int x, int y, unsigned len, const color_type &c, const agg::int8u *covers);

    static quint32 blend(quint32 pixel, const color_type &c, unsigned alpha);

private:
    quint32 *row(int y) const { return m_bits + qsizetype(y) * m_width; }

    quint32 *m_bits = nullptr;
    unsigned m_width = 0;
    unsigned m_height = 0;
};

// A colour of the program as a layer pixel of that colour and alpha 0 (a
// system colour resolved): what the layers are cleared to.
quint32 TransparentPixel(TColor color);

// Copies the face layer's alpha inside every rectangle of `regions` into the
// shadow layer, moved right and down by `offset`: a source pixel with alpha
// a > 0 makes the target (color, (a * opacity + 255) >> 8); pixels with alpha 0
// leave the target as it is. Clipped to both layers.
void MakeShadowByRegions(const TImage32 &face, TImage32 &shadow, const TSRegions &regions, int offset, TColor color,
                         unsigned opacity);

// The same for one block (the picture layer's shadow): the block (sx, sy, w, h)
// of `source` lands at `at` in `shadow`.
void MakeShadowBlock(const TImage32 &source, const QRect &block, TImage32 &shadow, QPoint at, TColor color,
                     unsigned opacity);

// Stack blur of the alpha channel, rows first, then columns, radius
// min(radius, 254); colours are untouched. `area`, when given, holds every
// non-zero alpha of the layer: work is skipped where the result stays 0.
void ShadowBlur(TImage32 &layer, int radius, const QRect &area = QRect());

// Composes the block `from` of `source` over `target` at `at` (clipped to both):
// source alpha sa over target alpha da gives alpha
// oa = 255 - (((255 - da) * (255 - sa)) >> 8); each channel is
// (cs * sa + cd * ((da * (255 - sa) + 255) >> 8)) / oa. A source pixel of alpha
// 0 leaves the target; one of alpha 255, or any over alpha 0, replaces it.
void SuperMaskedBlit(const TImage32 &source, const QRect &from, TImage32 &target, QPoint at);
inline void SuperMaskedBlit(const TImage32 &source, TImage32 &target, QPoint at = QPoint())
{
    SuperMaskedBlit(source, QRect(0, 0, source.Width(), source.Height()), target, at);
}

// MakeShadowByRegions followed by ShadowBlur in one go, for a shadow layer that
// holds one colour all over: the shadow's alpha is made straight into the
// blur's scratch plane, and only alpha bytes of `shadow` are written.
// *makingMs, when given, receives the time spent before the blur began.
// Returns the block of `shadow` that may have been written (top-down).
QRect MakeBlurredShadowByRegions(const TImage32 &face, TImage32 &shadow, const TSRegions &regions, int offset,
                                 unsigned opacity, int radius, double *makingMs = nullptr);

// Sets every pixel of the block (clipped to the picture) to `argb`.
void FillBlock(TImage32 &image, const QRect &block, quint32 argb);

// Copies all four bytes of the block `from` of `source` to `target` at `at`.
void CopyBlock(const TImage32 &source, const QRect &from, TImage32 &target, QPoint at);
