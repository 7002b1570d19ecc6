#pragma once
// The text style of one kind of slide (Bible, free text, a plug-in's texts):
// font size range, colours, outline and shadow, fonts and their styles, and
// the rules that turn its percentages into pixel sizes on a surface.
#include "core/ColorUnit.h"

#include <QString>
#include <QtGlobal>

struct TFontParam
{
    QString QuoteFontName;
    QString ReferFontName;
    float QuoteLineInterval = 0;
    bool QuoteBold = false, QuoteItalic = false, QuoteUnderline = false;
    bool ReferBold = false, ReferItalic = false, ReferUnderline = false;
    // Outline width, shadow offset and blur radius in percent of the font height.
    float QuoteOutLineWidth = 0;
    float ShadowOffset = 0;
    float ShadowBlur = 0;
    // 0 to 255.
    float ShadowOpacity = 0;
    // Run-time only: 0 keeps the template's alignment of the first quotation,
    // 1 left, 2 right, 3 centre.
    int AlignOverride = 0;
};

// A plain value: copies share nothing. Every field starts at zero; the styles
// load their defaults from the settings file.
struct TSlideParams
{
    // Quotation font size range in percent of the output height.
    qint32 fontminsize = 0;
    qint32 fontmaxsize = 0;
    TColor textcolor = 0;
    TColor refercolor = 0;
    TColor outlinecolor = 0;
    TColor shadowcolor = 0;
    bool outlineenable = false;
    bool shadowenable = false;
    TFontParam FontParam;

    // Sizes for a text object whose font height is `fontHeight` pixels (the
    // sign of a character height does not matter; the page arrows follow the
    // quotation's fractional height). All zero when the outline, respectively
    // the shadow, is switched off.
    float OutlineWidth(double fontHeight) const;
    int ShadowOffsetPixels(double fontHeight) const;
    int ShadowBlurPixels(double fontHeight) const;
    int ShadowOpacityValue() const;

    // Alignment of the first quotation (0 left, 1 right, 2 centre): the
    // override when one is set, else the template's own.
    int QuoteAlignment(int templateAlignment) const;

    // Pixel heights of the smallest and largest quotation font on an output
    // `outputHeight` pixels high; the shares are held to 0..100 %.
    int FontMinPixelHeight(int outputHeight) const;
    int FontMaxPixelHeight(int outputHeight) const;
};
