/*
 * Supplies the pixel work for layered drawing: recycled layer pictures, the blending of drawn
 * shapes into a face layer, shadows cast from a face's alpha, their blur, and the compositing of
 * one layer over another. A layer is taken from the pool, drawn on and given back; while it is out
 * the pool holds no reference to it, so the mutex guards just the list of kept pictures. Colours
 * are not premultiplied, so a transparent pixel still carries a colour. The shadow code depends on
 * this: the blur changes alpha bytes alone and expects the shadow colour to be in the layer
 * already. Block operations clip to both pictures first, and the larger ones split their rows or
 * column strips among threads.
 */
#include "output/AggLayersUnit.h"

#include "output/SRegionsUnit.h"
#include "platform/ParallelUnit.h"

// agg_blur.h uses renderer_base without including it.
#include <agg_renderer_base.h>
#include <agg_blur.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

// ---------------------------------------------------------------------------
// Layer pool

TLayerPool &TLayerPool::Shared()
{
    static TLayerPool pool;
    return pool;
}

// Moves a picture out of the list, so no second caller can get it. With `fill` null the pixels are
// whatever the last user left. The returned `known`, `fill` and `dirty` tell TakeFilled how much
// it has to repaint.
TLayerPool::Kept TLayerPool::takeKept(int width, int height, const quint32 *fill)
{
    QMutexLocker lock(&m_mutex);
    const qsizetype need = qsizetype(std::max(width, 1)) * std::max(height, 1);
    // A kept picture of this very size left in the wanted fill, else the
    // smallest kept picture that is large enough, else the largest one
    // (grown), else a new one.
    auto capacity = [](const Kept &k) { return k.image.Capacity(); };
    // `end()` stands for "nothing chosen yet" through the three searches, so each later one runs
    // only if those before it failed. On an empty list the last search gives `end()` too, and a
    // default picture is shaped instead.
    auto best = m_kept.end();
    if (fill)
        best = std::find_if(m_kept.begin(), m_kept.end(), [&](const Kept &k) {
            return k.known && k.fill == *fill && k.image.Width() == width && k.image.Height() == height;
        });
    if (best == m_kept.end())
        for (auto it = m_kept.begin(); it != m_kept.end(); ++it)
            if (capacity(*it) >= need && (best == m_kept.end() || capacity(*it) < capacity(*best)))
                best = it;
    if (best == m_kept.end())
        best = std::max_element(m_kept.begin(), m_kept.end(),
                                [&](const Kept &a, const Kept &b) { return capacity(a) < capacity(b); });
    Kept kept;
    if (best != m_kept.end()) {
        kept = std::move(*best);
        m_kept.erase(best);
    }
    // A true result voids the fill record: `dirty` describes the old shape, and TakeFilled would
    // otherwise repaint too little.
    if (kept.image.Reshape(width, height))
        kept.known = false;
    return kept;
}

TImage32 TLayerPool::Take(int width, int height)
{
    return takeKept(width, height, nullptr).image;
}

TImage32 TLayerPool::TakeFilled(int width, int height, quint32 fill)
{
    // The fill is done after takeKept has released the mutex, so a large repaint does not hold up
    // other threads using the pool.
    Kept kept = takeKept(width, height, &fill);
    // Outside `dirty` the picture still holds the fill, so repainting that block is enough. A 1000
    // x 1000 layer whose last user drew in a 100 x 50 block costs 5,000 pixels instead of
    // 1,000,000.
    if (kept.known && kept.fill == fill)
        FillBlock(kept.image, kept.dirty, fill);
    else
        kept.image.Fill(fill);
    // The move must be spelled out: a member of a local is not moved from implicitly on return.
    return std::move(kept.image);
}

void TLayerPool::Give(TImage32 &&image)
{
    keep({std::move(image), false, 0, QRect()});
}

// The caller vouches that each pixel outside `dirty` still equals `fill`. A `dirty` that is too
// small leaves old drawing in the picture the next TakeFilled hands out.
void TLayerPool::Give(TImage32 &&image, quint32 fill, const QRect &dirty)
{
    keep({std::move(image), true, fill, dirty});
}

void TLayerPool::keep(Kept &&kept)
{
    if (kept.image.Capacity() < MinKeptPixels)
        return;
    QMutexLocker lock(&m_mutex);
    m_kept.push_back(std::move(kept));
    // One picture went in, so dropping one restores the limit. It can be the newcomer itself if
    // that is the smallest.
    if (int(m_kept.size()) > MaxKept) {
        auto smallest = std::min_element(m_kept.begin(), m_kept.end(), [](const Kept &a, const Kept &b) {
            return a.image.Capacity() < b.image.Capacity();
        });
        m_kept.erase(smallest);
    }
}

void TLayerPool::Clear()
{
    QMutexLocker lock(&m_mutex);
    m_kept.clear();
}

qsizetype TLayerPool::KeptPixels() const
{
    QMutexLocker lock(&m_mutex);
    qsizetype sum = 0;
    for (const Kept &kept : m_kept)
        sum += kept.image.Capacity();
    // Counts allocated capacity, which can exceed width times height after a large picture was
    // reshaped to a smaller size.
    return sum;
}

// ---------------------------------------------------------------------------
// Face layer pixel rule

quint32 TFacePixfmt::blend(quint32 p, const color_type &c, unsigned k)
{
    // Signed on purpose: the difference to the new colour can be negative. The sum b * 256 + (c -
    // b) * k equals b * (256 - k) + c * k, so with k up to 255 it is not negative when shifted.
    const int b = int(Argb::blue(p)), g = int(Argb::green(p)), r = int(Argb::red(p));
    const unsigned a = Argb::alpha(p);
    const quint32 nb = quint32((b * 256 + (int(c.b) - b) * int(k)) >> 8);
    const quint32 ng = quint32((g * 256 + (int(c.g) - g) * int(k)) >> 8);
    const quint32 nr = quint32((r * 256 + (int(c.r) - r) * int(k)) >> 8);
    // Joins the two coverages, a + k - a * k, with the product rounded up. Two halves give 128 +
    // 128 - 64 = 192, and an opaque pixel stays opaque: 255 + 128 - 128 = 255.
    const quint32 na = a + k - ((k * a + 255) >> 8);
    return Argb::make(nr, ng, nb, na);
}

void TFacePixfmt::blend_hline(int x, int y, unsigned len, const color_type &c, agg::int8u cover)
{
    quint32 *p = row(y) + x;
    // Maps cover 0 to 0 and 255 to 255, so only full cover takes the plain fill below. The alpha
    // of `c` plays no part here.
    const unsigned alpha = (255u * (unsigned(cover) + 1)) >> 8;
    if (alpha == 255) {
        std::fill_n(p, len, Argb::make(c.r, c.g, c.b, 255));
        return;
    }
    for (unsigned i = 0; i < len; ++i)
        p[i] = blend(p[i], c, alpha);
}

void TFacePixfmt::blend_solid_hspan(int x, int y, unsigned len, const color_type &c, const agg::int8u *covers)
{
    quint32 *p = row(y) + x;
    // Alpha is left 0 so that the cover can be put in its place. A transparent pixel takes the
    // drawn colour whole, with cover as its alpha; blending it would mix in the invisible colour
    // underneath and tint the glyph edges.
    const quint32 rgb = Argb::make(c.r, c.g, c.b, 0);
    for (unsigned i = 0; i < len; ++i) {
        if (Argb::alpha(p[i]) == 0)
            p[i] = rgb | (quint32(covers[i]) << 24);
        else
            p[i] = blend(p[i], c, covers[i]);
    }
}

// ---------------------------------------------------------------------------
// Blocks

quint32 TransparentPixel(TColor color)
{
    // The red component is the low byte of a TColor but not of a pixel, hence the reordering. The
    // colour matters despite alpha 0, since later steps may set the alpha alone.
    const TColor rgb = ColorToRGB(color);
    return Argb::make(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF, 0);
}

namespace {

// Clips the block `from` of a source (sw x sh) landing at `at` in a target
// (tw x th) to both; false when nothing is left.
bool clipBlock(QRect &from, QPoint &at, int sw, int sh, int tw, int th)
{
    // The shift from source to target stays the same through both clips, which keeps the two
    // rectangles matched. A 10 x 10 block from (0,0) landing at (-3,2) in a large target becomes
    // the 7 x 10 block from (3,0) at (0,2).
    const int dx = at.x() - from.left();
    const int dy = at.y() - from.top();
    const QRect src = from.intersected(QRect(0, 0, sw, sh));
    const QRect dst = src.translated(dx, dy).intersected(QRect(0, 0, tw, th));
    if (dst.isEmpty())
        return false;
    from = dst.translated(-dx, -dy);
    at = dst.topLeft();
    return true;
}

// Writes the shadow colour with the scaled source alpha, replacing what is there instead of
// blending. Transparent source pixels are skipped, so a neighbouring block's shadow under them
// survives. `opacity` is in 256ths and must not exceed 256, or the alpha would overflow its byte.
void shadowRows(const TImage32 &source, QRect from, TImage32 &shadow, QPoint at, quint32 rgb, unsigned opacity)
{
    if (!clipBlock(from, at, source.Width(), source.Height(), shadow.Width(), shadow.Height()))
        return;
    const int w = from.width();
    for (int y = 0; y < from.height(); ++y) {
        const quint32 *s = source.ScanLine(from.top() + y) + from.left();
        quint32 *d = shadow.ScanLine(at.y() + y) + at.x();
        for (int x = 0; x < w; ++x) {
            const unsigned a = Argb::alpha(s[x]);
            // Rounds up, so a faint pixel keeps at least alpha 1 at any non-zero opacity. Alpha
            // 255 at opacity 128 gives (32640 + 255) >> 8 = 128.
            if (a)
                d[x] = rgb | (((a * opacity + 255) >> 8) << 24);
        }
    }
}

} // namespace

void MakeShadowByRegions(const TImage32 &face, TImage32 &shadow, const TSRegions &regions, int offset, TColor color,
                         unsigned opacity)
{
    const quint32 rgb = TransparentPixel(color);
    for (const QRect *r : regions)
        shadowRows(face, *r, shadow, r->topLeft() + QPoint(offset, offset), rgb, opacity);
}

void MakeShadowBlock(const TImage32 &source, const QRect &block, TImage32 &shadow, QPoint at, TColor color,
                     unsigned opacity)
{
    shadowRows(source, block, shadow, at, TransparentPixel(color), opacity);
}

void FillBlock(TImage32 &image, const QRect &block, quint32 argb)
{
    // Without an overlap the height is 0 and no row is touched, which lets TakeFilled pass a null
    // `dirty`.
    const QRect r = block.intersected(QRect(0, 0, image.Width(), image.Height()));
    Parallel::For(r.height(), 64, [&](int first, int end) {
        for (int y = r.top() + first; y < r.top() + end; ++y)
            std::fill_n(image.ScanLine(y) + r.left(), r.width(), argb);
    });
}

// Copies pixels with their alpha, without blending. The two blocks must not share memory, as
// memcpy does not allow overlap.
void CopyBlock(const TImage32 &source, const QRect &from, TImage32 &target, QPoint at)
{
    QRect src = from;
    if (!clipBlock(src, at, source.Width(), source.Height(), target.Width(), target.Height()))
        return;
    for (int y = 0; y < src.height(); ++y)
        std::memcpy(target.ScanLine(at.y() + y) + at.x(), source.ScanLine(src.top() + y) + src.left(),
                    size_t(src.width()) * 4);
}

namespace {

// Lays one pixel over another when neither is premultiplied: each colour is weighted by its share
// of the resulting alpha, then divided by that alpha.
inline void composePixel(quint32 sp, quint32 &target)
{
    const unsigned sa = Argb::alpha(sp);
    if (sa == 0)
        return;
    const quint32 dp = target;
    const unsigned da = Argb::alpha(dp);
    // An opaque source hides the target, and a transparent target has no visible colour to mix in.
    // In both cases the source is the exact answer and the divisions are saved.
    if (sa == 255 || da == 0) {
        target = sp;
        return;
    }
    // `oa` is at least 1 because `sa` is, so the divisions are defined. The roundings keep sa + wd
    // at or below `oa`, so no channel passes 255. With sa 128 over an opaque pixel, wd is 127 and
    // oa 255; red 200 over 100 gives 38300 / 255 = 150.
    const unsigned oa = 255 - (((255 - da) * (255 - sa)) >> 8);
    const unsigned wd = (da * (255 - sa) + 255) >> 8;
    const unsigned r = (Argb::red(sp) * sa + Argb::red(dp) * wd) / oa;
    const unsigned g = (Argb::green(sp) * sa + Argb::green(dp) * wd) / oa;
    const unsigned b = (Argb::blue(sp) * sa + Argb::blue(dp) * wd) / oa;
    target = Argb::make(r, g, b, oa);
}

} // namespace

void SuperMaskedBlit(const TImage32 &source, const QRect &from, TImage32 &target, QPoint at)
{
    QRect src = from;
    if (!clipBlock(src, at, source.Width(), source.Height(), target.Width(), target.Height()))
        return;
    const int w = src.width();
    Parallel::For(src.height(), 64, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            const quint32 *s = source.ScanLine(src.top() + y) + src.left();
            quint32 *d = target.ScanLine(at.y() + y) + at.x();
            int x = 0;
            // Most of a text layer is transparent: step over it four pixels at a time.
            for (; x + 4 <= w; x += 4) {
                // Two pixels fit in each 64-bit word and the mask picks out their alpha bytes.
                // memcpy reads them without requiring 8-byte alignment.
                quint64 pair[2];
                std::memcpy(pair, s + x, sizeof pair);
                if (((pair[0] | pair[1]) & 0xFF000000FF000000ull) == 0)
                    continue;
                composePixel(s[x], d[x]);
                composePixel(s[x + 1], d[x + 1]);
                composePixel(s[x + 2], d[x + 2]);
                composePixel(s[x + 3], d[x + 3]);
            }
            for (; x < w; ++x)
                composePixel(s[x], d[x]);
        }
    });
}

// ---------------------------------------------------------------------------
// Stack blur of the shadow's alpha

namespace {

// Multiplier and shift that stand in for dividing by the sum of the window's weights, (r + 1)
// squared. For r = 2 the weights are 1, 2, 3, 2, 1, which sum to 9. The tables end at r = 254,
// which is why callers clamp the radius.
struct BlurTables
{
    unsigned mul;
    unsigned shr;
    explicit BlurTables(int r)
        : mul(agg::stack_blur_tables<int>::g_stack_blur8_mul[r]), shr(agg::stack_blur_tables<int>::g_stack_blur8_shr[r])
    {
    }
};

// One line, in place. `stack` holds 2r + 1 bytes. While the whole window and
// the entering value are 0 the output stays 0, so such stretches are jumped.
void blurLine(quint8 *first, int count, int step, int r, const BlurTables &t, quint8 *stack)
{
    // The window is a triangle of 2r + 1 values held in a ring. `sum` is the weighted total,
    // `sumOut` the plain sum of the centre and the values before it, `sumIn` that of the values
    // after it. With r = 1 and window a, b, c, letting d in gives (a + 2b + c) - (a + b) + (c + d)
    // = b + 2c + d.
    const int div = 2 * r + 1;
    const int last = count - 1;
    auto at = [&](int i) -> quint8 & { return first[qsizetype(i) * step]; };
    unsigned sum = 0, sumIn = 0, sumOut = 0;

    // Needs at least one value. Places before the start count as copies of the first value, and
    // places past the end as copies of the last.
    unsigned pix = at(0);
    for (int i = 0; i <= r; ++i) {
        stack[i] = quint8(pix);
        sum += pix * unsigned(i + 1);
        sumOut += pix;
    }
    for (int i = 1; i <= r; ++i) {
        pix = at(std::min(i, last));
        stack[i + r] = quint8(pix);
        sum += pix * unsigned(r + 1 - i);
        sumIn += pix;
    }

    int stackPtr = r;
    int xp = std::min(r, last);
    for (int x = 0; x < count; ++x) {
        if (sum == 0 && xp < last && at(xp + 1) == 0) {
            // The window holds only zeros (its sum is 0) and a zero enters:
            // move on to just before the next non-zero value enters.
            int q = xp + 1;
            while (q <= last && at(q) == 0)
                ++q;
            if (q > last)
                return;
            // With r = 2, x = 10, xp = 12 and the next non-zero value at 40, the jump is 27: x
            // becomes 37 and xp 39, and 40 enters next. The skipped outputs are already 0 in
            // place, and `stackPtr` can stay put because every slot is 0.
            const int jump = q - 1 - xp;
            x += jump;
            xp += jump;
            std::fill_n(stack, div, quint8(0));
            sumIn = sumOut = 0;
        }
        // Overwriting the input is possible because the window's original values live in `stack`
        // and reading runs ahead of writing.
        at(x) = quint8((sum * t.mul) >> t.shr);
        sum -= sumOut;
        // The slot of the oldest value, r places behind the centre in the ring. With r = 2 and the
        // centre in slot 2, it is 2 + 5 - 2 = 5, wrapped to 0. The entering value reuses it.
        int stackStart = stackPtr + div - r;
        if (stackStart >= div)
            stackStart -= div;
        sumOut -= stack[stackStart];
        if (xp < last)
            pix = at(++xp);
        stack[stackStart] = quint8(pix);
        sumIn += pix;
        sum += sumIn;
        if (++stackPtr >= div)
            stackPtr = 0;
        const unsigned sp = stack[stackPtr];
        sumOut += sp;
        sumIn -= sp;
    }
}

// The columns of a plane of bytes, a strip of Lanes columns at a time: all
// columns of a strip move in step, so the inner loops run over adjacent bytes.
// Results go to `out` (row y, lane j at out + y * outRow + j * outStep), so
// they can land in the layer's alpha bytes directly.
template <int Lanes>
void blurColumnStrip(const quint8 *plane, int stride, int lanes, int rows, int r, const BlurTables &t,
                     quint8 *stack, quint8 *out, qsizetype outRow, int outStep)
{
    const int div = 2 * r + 1;
    const int last = rows - 1;
    std::fill_n(stack, size_t(div) * Lanes, quint8(0));
    unsigned sum[Lanes] = {}, sumIn[Lanes] = {}, sumOut[Lanes] = {};
    // Lanes past `lanes` stay 0 throughout. They are computed along with the rest so the inner
    // loops have a fixed length, but are not written out.
    quint8 pix[Lanes] = {};

    auto rowAt = [&](int y) { return plane + qsizetype(y) * stride; };

    std::memcpy(pix, rowAt(0), size_t(lanes));
    for (int i = 0; i <= r; ++i) {
        quint8 *s = stack + qsizetype(i) * Lanes;
        for (int j = 0; j < Lanes; ++j) {
            s[j] = pix[j];
            sum[j] += pix[j] * unsigned(i + 1);
            sumOut[j] += pix[j];
        }
    }
    for (int i = 1; i <= r; ++i) {
        // Past the last row `pix` keeps that row's values, which repeats the edge as blurLine
        // does.
        if (i <= last)
            std::memcpy(pix, rowAt(i), size_t(lanes));
        quint8 *s = stack + qsizetype(i + r) * Lanes;
        for (int j = 0; j < Lanes; ++j) {
            s[j] = pix[j];
            sum[j] += pix[j] * unsigned(r + 1 - i);
            sumIn[j] += pix[j];
        }
    }

    int stackPtr = r;
    int yp = std::min(r, last);
    quint8 result[Lanes];
    for (int y = 0; y < rows; ++y) {
        for (int j = 0; j < Lanes; ++j)
            result[j] = quint8((sum[j] * t.mul) >> t.shr);
        quint8 *o = out + qsizetype(y) * outRow;
        for (int j = 0; j < lanes; ++j)
            o[qsizetype(j) * outStep] = result[j];

        int stackStart = stackPtr + div - r;
        if (stackStart >= div)
            stackStart -= div;
        if (yp < last) {
            std::memcpy(pix, rowAt(++yp), size_t(lanes));
            __builtin_prefetch(rowAt(std::min(yp + 8, last)));
        }
        quint8 *__restrict leaving = stack + qsizetype(stackStart) * Lanes;
        if (++stackPtr >= div)
            stackPtr = 0;
        const quint8 *__restrict next = stack + qsizetype(stackPtr) * Lanes;
#pragma GCC ivdep
        for (int j = 0; j < Lanes; ++j) {
            sum[j] -= sumOut[j];
            sumOut[j] -= leaving[j];
            leaving[j] = pix[j];
            sumIn[j] += pix[j];
            sum[j] += sumIn[j];
            sumOut[j] += next[j];
            sumIn[j] -= next[j];
        }
    }
}

constexpr int Lanes = 64;

// Scratch plane of the blur, kept between calls: a fresh plane of this size
// would be faulted in page by page every time.
std::vector<quint8> &blurPlane(size_t size)
{
    // One plane per thread, growing only. Its contents are left over from earlier calls, and a
    // later larger request may move it. Fetch the pointer before a parallel section and share it:
    // a call inside would give each worker a plane of its own.
    thread_local std::vector<quint8> plane;
    if (plane.size() < size)
        plane.resize(size);
    return plane;
}

// The area the blur must touch: where alpha may be non-zero, grown by the
// radius; beyond it every window is all zero.
QRect blurWork(const TImage32 &layer, const QRect &area, int r)
{
    const QRect bounds(0, 0, layer.Width(), layer.Height());
    // A null area means the whole layer, while one that lies outside the layer yields an empty
    // result and no work.
    const QRect dirty = area.isNull() ? bounds : area.intersected(bounds);
    return dirty.isEmpty() ? QRect() : dirty.adjusted(-r, -r, r, r).intersected(bounds);
}

// The alpha of `work` is in `plane` (rows top-down): blurs its rows there, then
// its columns from there into the layer's alpha bytes.
// Rows and then column strips are independent of each other, so each pass is
// split over the cores.
void blurPlaneIntoLayer(quint8 *plane, TImage32 &layer, const QRect &work, int r)
{
    const int w = work.width();
    const int h = work.height();
    const BlurTables tables(r);
    // This pass has to be complete before the columns start, since each strip reads from every
    // row.
    Parallel::For(h, 32, [&](int first, int end) {
        std::vector<quint8> stack(size_t(2 * r + 1));
        for (int y = first; y < end; ++y)
            blurLine(plane + qsizetype(y) * w, w, 1, r, tables, stack.data());
    });

    // Points at the alpha byte, the highest of the pixel and so the last of its four in
    // little-endian memory. The columns are written here with step 4, leaving the colour bytes as
    // they were.
    quint8 *const alpha = reinterpret_cast<quint8 *>(layer.ScanLine(work.top()) + work.left()) + 3;
    const qsizetype rowStep = -qsizetype(layer.Stride());  // rows are stored bottom-up
    // Rounds up to whole strips: a width of 130 makes three, of 64, 64 and 2 columns.
    Parallel::For((w + Lanes - 1) / Lanes, 2, [&](int first, int end) {
        std::vector<quint8> stack(size_t(2 * r + 1) * Lanes);
        for (int x = first * Lanes; x < std::min(w, end * Lanes); x += Lanes)
            blurColumnStrip<Lanes>(plane + x, w, std::min(Lanes, w - x), h, r, tables, stack.data(), alpha + 4 * x,
                                   rowStep, 4);
    });
}

} // namespace

// `area` is the caller's promise that alpha is 0 outside it; anything beyond the grown area is
// neither read nor blurred. A radius below 1 leaves the layer unchanged.
void ShadowBlur(TImage32 &layer, int radius, const QRect &area)
{
    const int r = std::min(radius, 254);
    if (r < 1)
        return;
    const QRect work = blurWork(layer, area, r);
    if (work.isEmpty())
        return;
    quint8 *const plane = blurPlane(size_t(work.width()) * work.height()).data();
    for (int y = 0; y < work.height(); ++y) {
        const quint32 *s = layer.ScanLine(work.top() + y) + work.left();
        quint8 *d = plane + qsizetype(y) * work.width();
        for (int x = 0; x < work.width(); ++x)
            d[x] = quint8(s[x] >> 24);
    }
    blurPlaneIntoLayer(plane, layer, work, r);
}

// Makes the shadow and blurs it in one go, skipping the round trip of the alpha through the layer.
// Only alpha is written, so `shadow` must already hold the shadow colour, with alpha 0 where
// nothing will be written. Returns the part of the layer that may have changed, which suits the
// `dirty` of a later Give. `makingMs` covers the time before the blur and is left untouched on the
// early returns.
QRect MakeBlurredShadowByRegions(const TImage32 &face, TImage32 &shadow, const TSRegions &regions, int offset,
                                 unsigned opacity, int radius, double *makingMs)
{
    const auto start = std::chrono::steady_clock::now();
    const int r = std::clamp(radius, 0, 254);
    QRect area;
    for (const QRect *rect : regions)
        area |= rect->translated(offset, offset);
    // Nothing drawn casts no shadow: the layer stays clear.
    if (area.isNull())
        return QRect();
    // A null area must not get this far: blurWork would take it for the whole layer.
    const QRect work = blurWork(shadow, area, r);
    if (work.isEmpty())
        return QRect();

    // The shadow's alpha goes into a plane covering `work` (without a blur,
    // straight into the layer's alpha bytes).
    const int w = work.width();
    quint8 *plane = blurPlane(size_t(w) * work.height()).data();
    qsizetype rowStep = w;
    int step = 1;
    if (r >= 1) {
        // The plane still holds an earlier call's bytes and the loop below writes only non-zero
        // alpha, so the gaps must be cleared here.
        std::fill_n(plane, size_t(w) * work.height(), quint8(0));
    } else {
        plane = reinterpret_cast<quint8 *>(shadow.ScanLine(work.top()) + work.left()) + 3;
        rowStep = -qsizetype(shadow.Stride());
        step = 4;
    }
    // The rectangles do not overlap, so they are shared out among the cores.
    std::vector<QRect> rects;
    for (const QRect *rect : regions)
        rects.push_back(*rect);
    Parallel::For(int(rects.size()), 16, [&](int first, int end) {
        for (int i = first; i < end; ++i) {
            QRect from = rects[size_t(i)];
            QPoint at = from.topLeft() + QPoint(offset, offset);
            if (!clipBlock(from, at, face.Width(), face.Height(), shadow.Width(), shadow.Height()))
                continue;
            for (int y = 0; y < from.height(); ++y) {
                const quint32 *s = face.ScanLine(from.top() + y) + from.left();
                // `at` has been clipped to the layer and lies within the shifted rectangles, hence
                // inside `work`, so neither offset is negative. The same formula serves both
                // targets: rows of `w` bytes in the plane, or every fourth byte of a bottom-up
                // layer.
                quint8 *d =
                    plane + qsizetype(at.y() - work.top() + y) * rowStep + qsizetype(at.x() - work.left()) * step;
                for (int x = 0; x < from.width(); ++x)
                    if (const unsigned a = Argb::alpha(s[x]))
                        d[qsizetype(x) * step] = quint8((a * opacity + 255) >> 8);
            }
        }
    });
    if (makingMs)
        *makingMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (r >= 1)
        blurPlaneIntoLayer(plane, shadow, work, r);
    return work;
}
