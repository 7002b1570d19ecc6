/*
 * Checks colour arithmetic and painting against fixed values. Colours are integers with red in the
 * lowest byte, so 0x0000FF is red and 0xFF0000 is blue. The arithmetic tests run tables of inputs
 * or single calls, while the painting tests draw into small images and read single pixels back in
 * the same integer form. System colours are compared with the application's palette, so a
 * QApplication must exist.
 */
#include "core/ColorUnit.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QToolButton>

#include <gtest/gtest.h>

#include <limits>

namespace {
struct ColorCase
{
    TColor color;
    // A divisor for DarkenColor, but for LightenRGB the share of the way to white.
    float factor;
    TColor expected;
};

TColor pixelAt(const QImage &image, int x, int y)
{
    return QColorToTColor(image.pixelColor(x, y));
}
} // namespace

TEST(Colors, DarkenColorDividesEachChannel)
{
    const ColorCase cases[] = {
        {0xFFFFFF, 1.1f, 0xE7E7E7},  // 255 / 1.1 = 231.8, truncated
        {0x804020, 2.0f, 0x402010},
        {0x123456, 1.0f, 0x123456},
        {0x808080, 0.5f, 0xFFFFFF},  // kept within 0..255
        {0x0000FF, 0.0f, 0x0000FF},  // 0 / 0 counts as 0, 255 / 0 as 255
        {0x00FFFFFF, std::numeric_limits<float>::quiet_NaN(), 0x000000},
    };
    for (const ColorCase &c : cases)
        EXPECT_EQ(DarkenColor(c.color, c.factor), c.expected) << std::hex << c.color << " / " << c.factor;
}

TEST(Colors, LightenRGBMovesTowardsWhite)
{
    const ColorCase cases[] = {
        {0x000000, 0.5f, 0x7F7F7F},  // 255 - 255 * 0.5 = 127.5, truncated
        {0x123456, 0.0f, 0x123456},  // 0 or less: unchanged
        {0x123456, -1.0f, 0x123456},
        {0x102030, 1.0f, 0xFFFFFF},
        {0x000000, 2.0f, 0xFFFFFF},  // beyond white is kept at white
        {0xFF9B8B, 0.9f, 0xFFF5F3},  // the songbook's tint of a part colour
    };
    for (const ColorCase &c : cases)
        EXPECT_EQ(LightenRGB(c.color, c.factor), c.expected) << std::hex << c.color << " by " << c.factor;
}

TEST(Colors, LightenColorResolvesSystemColoursAndStaysInChannel)
{
    // Green and blue rise from 0 to 255 * 0.8 = 204 (0xCC); red is already full.
    EXPECT_EQ(LightenColor(0x0000FF, 0.8f), 0xCCCCFFu);
    EXPECT_EQ(LightenColor(clHighlight, 0.0f), QColorToTColor(QApplication::palette().color(QPalette::Highlight)));
    // An amount past 1 must not carry into the neighbouring channel.
    EXPECT_EQ(LightenColor(0x00FF00, 1.5f), 0xFFFFFFu);
    EXPECT_EQ(LightenColor(0x00FF00, -1.0f), 0x00FF00u);
}

TEST(Colors, ColorToRGB)
{
    EXPECT_EQ(ColorToRGB(0x01123456), 0x123456u);
    EXPECT_EQ(ColorToRGB(clHotLight), QColorToTColor(QApplication::palette().color(QPalette::Link)));
    EXPECT_EQ(TColorToQColor(0x0000FF), QColor(255, 0, 0));
}

TEST(Colors, GradientFillRectRunsFromCornerToCorner)
{
    QImage image(5, 5, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The block ends the painter before the pixels are read back.
        QPainter painter(&image);
        GradientFillRect(painter, 0x000000, 0x0000FF, QRect(0, 0, 4, 5), true);
    }
    // Row y gets 255 * y / 4, truncated: 63.75 becomes 63. Dividing by the height less one lets
    // the last row reach the end colour exactly.
    const int reds[] = {0, 63, 127, 191, 255};
    for (int y = 0; y < 5; ++y) {
        EXPECT_EQ(pixelAt(image, 0, y), TColor(reds[y])) << y;
        EXPECT_EQ(pixelAt(image, 3, y), TColor(reds[y])) << y;
        EXPECT_EQ(pixelAt(image, 4, y), 0xFFFFFFu) << "outside the rectangle";
    }

    {
        QPainter painter(&image);
        GradientFillRect(painter, 0xFF0000, 0x000000, QRect(1, 1, 3, 2), false);
    }
    EXPECT_EQ(pixelAt(image, 1, 1), 0xFF0000u);
    // Half of 255 comes off as 127, leaving 128 (0x80).
    EXPECT_EQ(pixelAt(image, 2, 2), 0x800000u);
    EXPECT_EQ(pixelAt(image, 3, 1), 0x000000u);
}

TEST(Colors, PaintColorGlyphBandsAndFrame)
{
    // Height 9: h = 3, gradient rows 0..3, flat rows 4..5, gradient rows 6..8.
    QImage glyph(10, 9, QImage::Format_RGB32);
    const TColor color = 0x336699;
    const TColor dark = DarkenColor(color, 1.1f);
    // The band values below rest on this one: 0x99 is 153, and 153 / 1.1 = 139.09, truncated to
    // 139 (0x8B).
    ASSERT_EQ(dark, 0x2E5C8Bu);
    PaintColorGlyph(glyph, color);

    const int x = 5;  // inside the frame
    // Red goes from 139 to 153 over three rows; one third of 14 is 4.67, truncated to 4, giving
    // 143 (0x8F).
    EXPECT_EQ(pixelAt(glyph, x, 1), 0x2F5F8Fu) << "a third of the way from the darker colour";
    EXPECT_EQ(pixelAt(glyph, x, 3), color);
    EXPECT_EQ(pixelAt(glyph, x, 4), color);
    EXPECT_EQ(pixelAt(glyph, x, 5), color);
    EXPECT_EQ(pixelAt(glyph, x, 6), color);
    EXPECT_EQ(pixelAt(glyph, x, 7), 0x316192u) << "half way back to the darker colour";
    // The mask drops the top byte, which the inversion would fill with ones.
    const TColor inverted = ~color & 0xFFFFFF;
    for (const QPoint p : {QPoint(0, 0), QPoint(9, 0), QPoint(0, 8), QPoint(9, 8), QPoint(5, 0), QPoint(0, 4)})
        EXPECT_EQ(pixelAt(glyph, p.x(), p.y()), inverted) << p.x() << "," << p.y();

    QToolButton button;
    button.setIconSize(QSize(16, 12));
    PaintColorGlyph(&button, color);
    EXPECT_EQ(button.icon().pixmap(16, 12).toImage().pixelColor(8, 5), TColorToQColor(color));
}
