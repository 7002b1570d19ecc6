/*
 * Stores a font description and reports changes: a setter given the value already held does
 * nothing, otherwise it stores the value and calls OnChange. The size in points isn't stored but
 * derived from the height.
 */
#include "output/FontUnit.h"

#include <QGuiApplication>
#include <QPalette>

#include <cmath>

namespace {

// Windows' MulDiv: a * b / c rounded half away from zero.
int mulDiv(int a, int b, int c)
{
    // The product is a double, so it can't overflow an int. 10 points give 13.33, stored as height
    // -13; reading that back gives 9.75, so 10 again.
    return int(std::lround(double(a) * b / c));
}

} // namespace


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
    // Compared before the copy, which bypasses the setters, so several changed fields give one
    // OnChange call, made once all are stored.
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
