#include "platform/Image32.h"

#include <gtest/gtest.h>

// Rows are stored bottom-up: the first stored row is the picture's bottom line,
// and Qt sees the picture the right way up.
TEST(Image32, RowsAreStoredBottomUp)
{
    TImage32 image(3, 2);
    image.Fill(0);
    image.SetPixel(0, 0, 0xFF0000FFu);  // top-left, blue
    image.SetPixel(2, 1, 0x80FF0000u);  // bottom-right, half-transparent red
    EXPECT_EQ(image.Bits()[2], 0x80FF0000u);
    EXPECT_EQ(image.Bits()[3], 0xFF0000FFu);
    EXPECT_EQ(image.ScanLine(0), image.Bits() + 3);

    const QImage qt = image.ToQImage();
    EXPECT_EQ(qt.format(), QImage::Format_ARGB32);
    EXPECT_EQ(qt.pixel(0, 0), 0xFF0000FFu);
    EXPECT_EQ(qt.pixel(2, 1), 0x80FF0000u);
    EXPECT_EQ(image.WrapUpsideDown().pixel(0, 1), 0xFF0000FFu);

    const TImage32 back = TImage32::FromQImage(qt);
    EXPECT_EQ(back.Pixel(0, 0), 0xFF0000FFu);
    EXPECT_EQ(back.Pixel(2, 1), 0x80FF0000u);
    // Bytes in memory: blue, green, red, alpha.
    const auto *bytes = reinterpret_cast<const uchar *>(back.ScanLine(1) + 2);
    EXPECT_EQ(bytes[0], 0x00);
    EXPECT_EQ(bytes[2], 0xFF);
    EXPECT_EQ(bytes[3], 0x80);
}

TEST(Image32, SizesAreClampedAndReshapingKeepsMemory)
{
    TImage32 image(0, -5);
    EXPECT_EQ(image.Width(), 1);
    EXPECT_EQ(image.Height(), 1);
    EXPECT_TRUE(image.SetSize(100, 50));
    EXPECT_FALSE(image.SetSize(100, 50));
    const quint32 *bits = image.Bits();
    EXPECT_TRUE(image.Reshape(40, 40));  // fits: same memory
    EXPECT_EQ(image.Bits(), bits);
    EXPECT_EQ(image.Capacity(), 5000);
    EXPECT_EQ(image.Stride(), 160);
    image.Reshape(200, 200);  // does not fit: grown
    EXPECT_EQ(image.Capacity(), 40000);
    image.SetSize(TImage32::MaxSide + 10, 1);
    EXPECT_EQ(image.Width(), TImage32::MaxSide);
    EXPECT_TRUE(TImage32::FromQImage(QImage()).Width() == 1);
}
