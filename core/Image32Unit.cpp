/*
 * Owns the pixels of a 32-bit picture and converts them to and from QImage. Both assignments and
 * the move constructor work through Swap, so a buffer and its sides change hands together. SetSize
 * limits the sides, and FromQImage relies on that.
 */
#include "core/Image32Unit.h"

#include <algorithm>
#include <cstring>

TImage32::TImage32(int width, int height)
{
    SetSize(width, height);
}

TImage32::TImage32(const TImage32 &other)
    : m_bits(new quint32[qsizetype(other.m_width) * other.m_height]), m_width(other.m_width), m_height(other.m_height)
{
    std::memcpy(m_bits.get(), other.m_bits.get(), size_t(m_width) * m_height * 4);
}

TImage32 &TImage32::operator=(const TImage32 &other)
{
    if (this != &other) {
        // The copy is made first, so a failed allocation leaves this picture as it was; the old
        // buffer is freed with copy.
        TImage32 copy(other);
        Swap(copy);
    }
    return *this;
}

// The source is left without a buffer, 0 by 0, until SetSize or an assignment gives it one.
TImage32::TImage32(TImage32 &&other) noexcept
{
    Swap(other);
}

TImage32 &TImage32::operator=(TImage32 &&other) noexcept
{
    Swap(other);
    return *this;
}

bool TImage32::SetSize(int width, int height)
{
    width = std::clamp(width, 1, MaxSide);
    height = std::clamp(height, 1, MaxSide);
    if (m_bits && width == m_width && height == m_height)
        return false;
    m_bits.reset(new quint32[qsizetype(width) * height]);
    m_width = width;
    m_height = height;
    return true;
}

void TImage32::Fill(quint32 argb)
{
    std::fill_n(m_bits.get(), qsizetype(m_width) * m_height, argb);
}

QImage TImage32::WrapUpsideDown() const
{
    return QImage(reinterpret_cast<const uchar *>(m_bits.get()), m_width, m_height, Stride(), QImage::Format_ARGB32);
}

QImage TImage32::ToQImage() const
{
    return WrapUpsideDown().mirrored(false, true);
}

TImage32 TImage32::FromQImage(const QImage &image)
{
    if (image.isNull()) {
        TImage32 empty;
        empty.Fill(0);
        return empty;
    }
    const QImage src = image.convertToFormat(QImage::Format_ARGB32);
    TImage32 result(src.width(), src.height());
    // The loop runs over the clamped sides of result, so an image beyond MaxSide is cropped to its
    // top-left part.
    for (int y = 0; y < result.m_height; ++y)
        std::memcpy(result.ScanLine(y), src.constScanLine(y), size_t(result.m_width) * 4);
    return result;
}

void TImage32::Swap(TImage32 &other) noexcept
{
    std::swap(m_bits, other.m_bits);
    std::swap(m_width, other.m_width);
    std::swap(m_height, other.m_height);
}
