#include "output/FontUnit.h"

#include <QGuiApplication>
#include <QPalette>

#include <cmath>

namespace {

// Windows' MulDiv: a * b / c rounded half away from zero.
int mulDiv(int a, int b, int c)
{
    return int(std::lround(double(a) * b / c));
}

TColor fromQColor(const QColor &c)
{
    return TColor(c.red()) | (TColor(c.green()) << 8) | (TColor(c.blue()) << 16);
}

} // namespace

TColor ColorToRGB(TColor color)
{
    if (!(color & 0x80000000u))
        return color & 0x00FFFFFFu;
    // The system colours that stored styles can name, taken from the desktop
    // palette; any other index gives black.
    const QPalette palette = QGuiApplication::palette();
    switch (color & 0xFF) {
    case 5: // window
        return fromQColor(palette.color(QPalette::Base));
    case 8: // window text
        return fromQColor(palette.color(QPalette::Text));
    case 13: // highlight
        return fromQColor(palette.color(QPalette::Highlight));
    case 14: // highlight text
        return fromQColor(palette.color(QPalette::HighlightedText));
    case 15: // button face
        return fromQColor(palette.color(QPalette::Button));
    case 16: // button shadow
        return fromQColor(palette.color(QPalette::Dark));
    case 17: // grey text
        return fromQColor(palette.color(QPalette::Disabled, QPalette::Text));
    case 18: // button text
        return fromQColor(palette.color(QPalette::ButtonText));
    case 20: // button highlight
        return fromQColor(palette.color(QPalette::Light));
    case 23: // tooltip text
        return fromQColor(palette.color(QPalette::ToolTipText));
    case 24: // tooltip background
        return fromQColor(palette.color(QPalette::ToolTipBase));
    default:
        return 0;
    }
}

void TFont::SetName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    Changed();
}

void TFont::SetHeight(int height)
{
    if (height == m_height)
        return;
    m_height = height;
    Changed();
}

int TFont::Size() const
{
    return -mulDiv(m_height, 72, PixelsPerInch);
}

void TFont::SetSize(int points)
{
    SetHeight(-mulDiv(points, PixelsPerInch, 72));
}

void TFont::SetStyle(TFontStyles style)
{
    if (style == m_style)
        return;
    m_style = style;
    Changed();
}

void TFont::SetColor(TColor color)
{
    if (color == m_color)
        return;
    m_color = color;
    Changed();
}

void TFont::SetCharset(int charset)
{
    if (charset == m_charset)
        return;
    m_charset = charset;
    Changed();
}

void TFont::Assign(const TFont &source)
{
    if (&source == this)
        return;
    const bool differs = m_name != source.m_name || m_height != source.m_height || m_style != source.m_style ||
                         m_color != source.m_color || m_charset != source.m_charset;
    m_name = source.m_name;
    m_height = source.m_height;
    m_style = source.m_style;
    m_color = source.m_color;
    m_charset = source.m_charset;
    if (differs)
        Changed();
}

void TFont::Changed()
{
    if (OnChange)
        OnChange();
}
