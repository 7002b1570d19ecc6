/*
 * Works on colours packed with red in the lowest byte and paints gradients and swatches from them.
 * A value with its top bit set carries only an index, so ColorToRGB has to turn it into channels
 * before any arithmetic; the painting routines and LightenColor do this themselves, while
 * DarkenColor and LightenRGB take the bytes as they come. Shading sends each channel through
 * mapChannels and toChannel, which keeps a result from spilling into the next byte.
 */
#include "core/ColorUnit.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QRect>

#include <cmath>

namespace {

constexpr int red(TColor c) { return int(c & 0xFF); }
constexpr int green(TColor c) { return int((c >> 8) & 0xFF); }
constexpr int blue(TColor c) { return int((c >> 16) & 0xFF); }
constexpr TColor rgb(int r, int g, int b) { return TColor(r) | (TColor(g) << 8) | (TColor(b) << 16); }

// Truncation toward zero into a channel; anything not a number counts as 0.
int toChannel(float value)
{
    if (!(value > 0.0f))
        return 0;
    // Tested before the cast, since converting a float too large for int is undefined. A non-zero
    // channel divided by 0 is infinite and ends here as 255.
    if (value >= 255.0f)
        return 255;
    return int(value);
}

template <class ChannelMap>
TColor mapChannels(TColor color, ChannelMap map)
{
    return rgb(map(red(color)), map(green(color)), map(blue(color)));
}

// Each channel c becomes 255 - (255 - c) * (1 - amount), kept within 0..255.
TColor towardsWhite(TColor color, float amount)
{
    // With amount 0.5 a channel of 100 gives 255 - 155 * 0.5 = 177.5, cut to 177.
    return mapChannels(color, [amount](int c) { return toChannel(255.0f - float(255 - c) * (1.0f - amount)); });
}

// The system colours the desktop palette has a counterpart for; -1 for the rest.
int paletteRole(int index, QPalette::ColorGroup &group)
{
    group = QPalette::Active;
    switch (index) {
    case 4: case 30: return QPalette::Window;        // menu, menu bar
    case 5: return QPalette::Base;                   // window
    case 7: return QPalette::WindowText;             // menu text
    case 8: return QPalette::Text;                   // window text
    case 13: case 29: return QPalette::Highlight;    // highlight, menu highlight
    case 14: return QPalette::HighlightedText;
    case 15: return QPalette::Button;                // button face
    case 16: return QPalette::Dark;                  // button shadow
    case 17: group = QPalette::Disabled; return QPalette::Text; // grey text
    case 18: return QPalette::ButtonText;
    case 20: return QPalette::Light;                 // button highlight
    case 21: return QPalette::Shadow;                // dark 3D shadow
    case 22: return QPalette::Midlight;              // 3D light
    case 23: return QPalette::ToolTipText;
    case 24: return QPalette::ToolTipBase;
    case 26: return QPalette::Link;                  // hot-tracked item
    default: return -1;
    }
}

// The classic values of the system colours that have no palette counterpart.
TColor classicSystemColor(int index)
{
    static const TColor classic[] = {
        0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
        0x000000, 0x000000, 0xB4B4B4, 0xFCF7F4, 0xABABAB, 0xFF9933, 0xFFFFFF, 0xF0F0F0,
        0xA0A0A0, 0x6D6D6D, 0x000000, 0x544E43, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
        0xE1FFFF, 0xB5B5B5, 0xCC6600, 0xEAD1B9, 0xF2E4D7, 0xFF9933, 0xF0F0F0,
    };
    // The table covers indexes 0 to 30; a higher one gives black.
    return index >= 0 && index < int(std::size(classic)) ? classic[index] : 0;
}

} // namespace

TColor ColorToRGB(TColor color)
{
    if (!(color & 0x80000000u))
        return color & 0x00FFFFFFu;
    const int index = int(color & 0xFF);
    QPalette::ColorGroup group;
    const int role = paletteRole(index, group);
    // Without an application object there is no palette to ask, so even an index that has a role
    // takes its classic value.
    if (role < 0 || !QGuiApplication::instance())
        return classicSystemColor(index);
    const QColor c = QGuiApplication::palette().color(group, QPalette::ColorRole(role));
    return rgb(c.red(), c.green(), c.blue());
}

QColor TColorToQColor(TColor color)
{
    const TColor c = ColorToRGB(color);
    return QColor(red(c), green(c), blue(c));
}

TColor QColorToTColor(const QColor &color)
{
    return rgb(color.red(), color.green(), color.blue());
}

TColor DarkenColor(TColor color, float divisor)
{
    // 200 divided by 1.1 is 181.8 and becomes 181; a divisor between 0 and 1 brightens instead,
    // stopping at 255. A system colour has to be resolved beforehand, or its index would be
    // divided as if it were red.
    return mapChannels(color, [divisor](int c) { return toChannel(float(c) / divisor); });
}

TColor LightenRGB(TColor color, float amount)
{
    if (amount <= 0.0f)
        return color;
    return towardsWhite(color, amount);
}

TColor LightenColor(TColor color, float amount)
{
    // Kept within a channel as well: an amount outside 0..1 must not spill
    // into the neighbouring channel.
    return towardsWhite(ColorToRGB(color), amount);
}

void GradientFillRect(QPainter &painter, TColor start, TColor end, const QRect &rect, bool vertical)
{
    if (rect.isEmpty())
        return;
    const int steps = vertical ? rect.height() : rect.width();
    const TColor s = ColorToRGB(start), e = ColorToRGB(end);
    for (int i = 0; i < steps; ++i) {
        // Dividing by steps - 1 makes the last line reach the end colour: from 0 to 255 in 4 steps
        // gives 0, 85, 170, 255. A single step would divide by zero, so it takes the start colour.
        const auto mix = [&](int a, int b) { return steps == 1 ? a : a + (b - a) * i / (steps - 1); };
        const QColor c(mix(red(s), red(e)), mix(green(s), green(e)), mix(blue(s), blue(e)));
        if (vertical)
            painter.fillRect(QRect(rect.left(), rect.top() + i, rect.width(), 1), c);
        else
            painter.fillRect(QRect(rect.left() + i, rect.top(), 1, rect.height()), c);
    }
}

void PaintColorGlyph(QImage &glyph, TColor color)
{
    if (glyph.isNull())
        return;
    const int w = glyph.width(), height = glyph.height();
    // For a height of 16, h is 5: the first gradient covers rows 0 to 5, the flat band 6 to 9, the
    // last gradient 10 to 15, which also takes the rows left over by the division.
    const int h = height / 3;
    const TColor c = ColorToRGB(color);
    const TColor dark = DarkenColor(c, 1.1f);
    QPainter painter(&glyph);
    GradientFillRect(painter, dark, c, QRect(0, 0, w, h + 1), true);
    if (2 * h > h + 1)
        painter.fillRect(QRect(0, h + 1, w, 2 * h - h - 1), TColorToQColor(c));
    GradientFillRect(painter, c, dark, QRect(0, 2 * h, w, height - 2 * h), true);
    // The mask clears the high byte that the inversion fills; otherwise the top bit would make the
    // result read as a system colour.
    painter.setPen(TColorToQColor(~c & 0xFFFFFF));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen draws the right and bottom edges one pixel beyond the given size, hence the
    // minus 1 to stay inside the image.
    painter.drawRect(QRect(0, 0, w - 1, height - 1));
}

void PaintColorGlyph(QAbstractButton *button, TColor color)
{
    if (!button)
        return;
    // The new image has undefined pixels, which is fine because the bands cover every row. An
    // empty icon size makes a null image, which the painter leaves alone.
    QImage glyph(button->iconSize(), QImage::Format_RGB32);
    PaintColorGlyph(glyph, color);
    button->setIcon(QIcon(QPixmap::fromImage(glyph)));
}
