#pragma once
// The font description of the program's visual elements: family name, size in
// points (at 96 dpi) or height in pixels, style, colour and character set, with
// a change notification. Colours (TColor) are 0x00BBGGRR; a system colour has
// the top bit set and its index in the low byte.
#include "core/ColorUnit.h"
#include "core/SlideParamsUnit.h"

#include <QString>

#include <functional>

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned;

enum : int { ANSI_CHARSET = 0, DEFAULT_CHARSET = 1, SYMBOL_CHARSET = 2, RUSSIAN_CHARSET = 204 };

class TFont
{
public:
    static constexpr int PixelsPerInch = 96;

    TFont() = default;
    TFont(const TFont &) = delete;
    TFont &operator=(const TFont &) = delete;
    virtual ~TFont() = default;

    virtual const char *ClassName() const { return "TFont"; }

    const QString &Name() const { return m_name; }
    void SetName(const QString &name);

    // Height in pixels: negative for a character height (what sizes in points
    // give), positive for a cell height.
    int Height() const { return m_height; }
    void SetHeight(int height);

    // Size in points: -Height * 72 / 96 rounded; setting it stores the character
    // height -(Size * 96 / 72) rounded.
    int Size() const;
    void SetSize(int points);

    TFontStyles Style() const { return m_style; }
    void SetStyle(TFontStyles style);

    TColor Color() const { return m_color; }
    void SetColor(TColor color);

    int Charset() const { return m_charset; }
    void SetCharset(int charset);

    // Copies name, height, style, colour and character set.
    virtual void Assign(const TFont &source);

    // Called after every change that stored a new value.
    std::function<void()> OnChange;

protected:
    void Changed();

private:
    QString m_name = QStringLiteral("Arial");
    int m_height = -16;
    TFontStyles m_style = 0;
    TColor m_color = 0;
    int m_charset = DEFAULT_CHARSET;
};
