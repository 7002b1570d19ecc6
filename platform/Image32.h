#pragma once
// The 32-bit picture of the rendering code: per pixel the bytes blue, green,
// red, alpha (alpha not premultiplied), rows stored bottom-up. A pixel read as
// a 32-bit word is 0xAARRGGBB, the layout of QImage::Format_ARGB32, so a
// picture is shown by wrapping its bytes and flipping them.
#include <QImage>
#include <QtGlobal>

#include <cstdint>
#include <memory>

static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "pixels are addressed as 0xAARRGGBB words");

class TImage32
{
public:
    // Sizes are those of the old 16-bit picture headers: 1 to 65535 each way.
    static constexpr int MaxSide = 65535;

    TImage32() : TImage32(1, 1) {}
    TImage32(int width, int height);
    TImage32(const TImage32 &other);
    TImage32 &operator=(const TImage32 &other);
    TImage32(TImage32 &&other) noexcept;
    TImage32 &operator=(TImage32 &&other) noexcept;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // Bytes from one stored row to the next (rows follow each other without gaps).
    int Stride() const { return m_width * 4; }

    // New size; a side of 0 or less becomes 1, one above MaxSide becomes MaxSide.
    // The pixels are undefined after a change of size; nothing happens when the
    // size stays. Returns true when the size changed. The memory is always
    // exactly what the new size needs.
    bool SetSize(int width, int height);

    // Like SetSize, but keeps the present memory when it holds enough pixels
    // (for scratch pictures that are reused at many sizes).
    bool Reshape(int width, int height);
    // Pixels the present memory can hold.
    qsizetype Capacity() const { return m_capacity; }

    // Every pixel set to one 0xAARRGGBB value.
    void Fill(quint32 argb);

    // The stored rows: the first one is the picture's bottom line. Drawing code
    // that counts rows upward (y = 0 at the bottom) addresses them directly.
    quint32 *Bits() { return m_bits.get(); }
    const quint32 *Bits() const { return m_bits.get(); }

    // Row y counted from the top.
    quint32 *ScanLine(int y) { return m_bits.get() + qsizetype(m_height - 1 - y) * m_width; }
    const quint32 *ScanLine(int y) const { return m_bits.get() + qsizetype(m_height - 1 - y) * m_width; }

    // Pixel at (x, y), y counted from the top.
    quint32 Pixel(int x, int y) const { return ScanLine(y)[x]; }
    void SetPixel(int x, int y, quint32 argb) { ScanLine(y)[x] = argb; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }

    // The pixels wrapped without copying, upside down (the first QImage row is
    // the bottom line); valid while this picture keeps its size.
    QImage WrapUpsideDown() const;
    // A top-down copy for Qt.
    QImage ToQImage() const;
    // A picture from any QImage (converted to non-premultiplied ARGB32).
    static TImage32 FromQImage(const QImage &image);

    void Swap(TImage32 &other) noexcept;

private:
    std::unique_ptr<quint32[]> m_bits;
    qsizetype m_capacity = 0;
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
