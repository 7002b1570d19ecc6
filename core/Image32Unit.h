#pragma once
// The 32-bit picture of the drawing code: per pixel the bytes blue, green, red,
// alpha (alpha not premultiplied), rows stored bottom-up. Read as a 32-bit word
// a pixel is 0xAARRGGBB, the layout of QImage::Format_ARGB32, so Qt sees a
// picture by wrapping its bytes upside down.
#include <QImage>
#include <QtGlobal>

#include <memory>

static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "pixels are addressed as 0xAARRGGBB words");

class TImage32
{
public:
    // Sides run from 1 to 65535, as in the old picture headers.
    static constexpr int MaxSide = 65535;

    TImage32() : TImage32(1, 1) {}
    TImage32(int width, int height);
    TImage32(const TImage32 &other);
    TImage32 &operator=(const TImage32 &other);
    TImage32(TImage32 &&other) noexcept;
    TImage32 &operator=(TImage32 &&other) noexcept;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // Bytes from one stored row to the next; rows follow each other without gaps.
    int Stride() const { return m_width * 4; }

    // A side below 1 becomes 1, one above MaxSide becomes MaxSide. The pixels
    // are undefined after a change of size. True when the size changed.
    bool SetSize(int width, int height);

    // Every pixel set to one 0xAARRGGBB value.
    void Fill(quint32 argb);

    // The stored rows; the first is the picture's bottom line.
    quint32 *Bits() { return m_bits.get(); }
    const quint32 *Bits() const { return m_bits.get(); }

    // Row y counted from the top.
    quint32 *ScanLine(int y) { return m_bits.get() + qsizetype(m_height - 1 - y) * m_width; }
    const quint32 *ScanLine(int y) const { return m_bits.get() + qsizetype(m_height - 1 - y) * m_width; }

    quint32 Pixel(int x, int y) const { return ScanLine(y)[x]; }
    void SetPixel(int x, int y, quint32 argb) { ScanLine(y)[x] = argb; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }

    // The pixels without a copy, upside down (the first QImage row is the
    // bottom line); valid while this picture keeps its size.
    QImage WrapUpsideDown() const;
    // A top-down copy for Qt.
    QImage ToQImage() const;
    // A picture from any QImage, alpha kept (a null image gives 1 x 1 of 0).
    static TImage32 FromQImage(const QImage &image);

    void Swap(TImage32 &other) noexcept;

private:
    std::unique_ptr<quint32[]> m_bits;
    int m_width = 0;
    int m_height = 0;
};

// Channel access on 0xAARRGGBB words.
namespace Argb {
constexpr quint32 alpha(quint32 p) { return p >> 24; }
constexpr quint32 red(quint32 p) { return (p >> 16) & 0xFF; }
constexpr quint32 green(quint32 p) { return (p >> 8) & 0xFF; }
constexpr quint32 blue(quint32 p) { return p & 0xFF; }
constexpr quint32 make(quint32 r, quint32 g, quint32 b, quint32 a) { return (a << 24) | (r << 16) | (g << 8) | b; }
} // namespace Argb
