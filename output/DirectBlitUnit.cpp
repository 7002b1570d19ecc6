#include "output/DirectBlitUnit.h"

#include "platform/ParallelUnit.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>

#include <cmath>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// x * a / 255 on each byte, rounded as Qt rounds it.
inline quint32 byteMul(quint32 x, quint32 a)
{
    quint32 t = (x & 0xff00ff) * a;
    t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
    t &= 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a;
    x = (x + ((x >> 8) & 0xff00ff) + 0x800080);
    x &= 0xff00ff00;
    return x | t;
}

// The colour channels times alpha, the alpha kept.
inline quint32 premultiply(quint32 x)
{
    return (byteMul(x, x >> 24) & 0x00ffffff) | (x & 0xff000000);
}

#ifdef __SSE2__
// x * m / 255 rounded, in each 16-bit lane (x, m <= 255): the arithmetic of
// byteMul and premultiply, which never carries from one channel to the next.
inline __m128i mulDiv255(__m128i x, __m128i m)
{
    const __m128i t = _mm_mullo_epi16(x, m);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), _mm_set1_epi16(0x80)), 8);
}

// Two pixels widened to 16-bit lanes: premultiplied, scaled by the constant
// alpha and put over the target's two pixels.
inline __m128i blendTwo(__m128i s, __m128i d, __m128i constAlpha)
{
    const __m128i alphaLane = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    // Each pixel's alpha in all four lanes; in the alpha lane 255 keeps it.
    __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    a = _mm_or_si128(_mm_andnot_si128(alphaLane, a), _mm_and_si128(alphaLane, _mm_set1_epi16(255)));
    const __m128i q = mulDiv255(mulDiv255(s, a), constAlpha);
    const __m128i qa = _mm_shufflehi_epi16(_mm_shufflelo_epi16(q, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    return _mm_add_epi16(q, mulDiv255(d, _mm_sub_epi16(_mm_set1_epi16(255), qa)));
}
#endif

void blendRow(quint32 *d, const quint32 *s, int n, quint32 constAlpha)
{
    int i = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    const __m128i ca = _mm_set1_epi16(short(constAlpha));
    const __m128i alphaBytes = _mm_set1_epi32(int(0xFF000000u));
    for (; i + 4 <= n; i += 4) {
        const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i));
        const __m128i alpha = _mm_and_si128(src, alphaBytes);
        // Four transparent pixels leave the target; four opaque ones at full
        // opacity replace it.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF)
            continue;
        if (constAlpha == 255 && _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaBytes)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i *>(d + i), src);
            continue;
        }
        const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i *>(d + i));
        const __m128i lo = blendTwo(_mm_unpacklo_epi8(src, zero), _mm_unpacklo_epi8(dst, zero), ca);
        const __m128i hi = blendTwo(_mm_unpackhi_epi8(src, zero), _mm_unpackhi_epi8(dst, zero), ca);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(d + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i) {
        const quint32 q = byteMul(premultiply(s[i]), constAlpha);
        d[i] = q + byteMul(d[i], 255 - (q >> 24));
    }
}

} // namespace

bool BlitImage32(QPainter &painter, QPoint at, const TImage32 &picture)
{
    if (!painter.isActive() || painter.hasClipping() || !painter.paintEngine() ||
        painter.paintEngine()->type() != QPaintEngine::Raster ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    QPaintDevice *device = painter.device();
    if (!device || device->devType() != QInternal::Image)
        return false;
    auto *target = static_cast<QImage *>(device);
    if (target->format() != QImage::Format_ARGB32_Premultiplied || target->devicePixelRatio() != 1.0)
        return false;
    const QTransform t = painter.combinedTransform();
    if (t.type() > QTransform::TxTranslate || t.dx() != std::round(t.dx()) || t.dy() != std::round(t.dy()))
        return false;

    const int intOpacity = qRound(painter.opacity() * 256);
    const quint32 constAlpha = quint32(255 * intOpacity) >> 8;
    const QPoint origin = at + QPoint(int(t.dx()), int(t.dy()));
    const QRect box = QRect(origin, QSize(picture.Width(), picture.Height())).intersected(target->rect());
    if (box.isEmpty() || constAlpha == 0)
        return true;

    uchar *const bits = target->bits();
    const qsizetype stride = target->bytesPerLine();
    Parallel::For(box.height(), 64, [&](int first, int end) {
        for (int y = box.top() + first; y < box.top() + end; ++y) {
            auto *d = reinterpret_cast<quint32 *>(bits + y * stride) + box.left();
            const quint32 *s = picture.ScanLine(y - origin.y()) + (box.left() - origin.x());
            blendRow(d, s, box.width(), constAlpha);
        }
    });
    return true;
}
