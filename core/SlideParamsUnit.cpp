#include "core/SlideParamsUnit.h"

#include "platform/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// trunc(0.5 + pixels * percent / 100).
int roundedShare(double fontHeight, float percent)
{
    return NumberFormat::TruncToInt(0.5 + std::abs(fontHeight) * double(percent) / 100.0);
}

// A font limit as it comes from the settings file: a text line can be no
// taller than the output, so the share is held to 0..100 % first.
int percentOf(int outputHeight, qint32 percent)
{
    return int(qint64(outputHeight) * std::clamp<qint32>(percent, 0, 100) / 100);
}

} // namespace

float TSlideParams::OutlineWidth(double fontHeight) const
{
    if (!outlineenable)
        return 0;
    return float(std::abs(fontHeight) * double(FontParam.QuoteOutLineWidth) / 100.0);
}

int TSlideParams::ShadowOffsetPixels(double fontHeight) const
{
    return shadowenable ? roundedShare(fontHeight, FontParam.ShadowOffset) : 0;
}

int TSlideParams::ShadowBlurPixels(double fontHeight) const
{
    return shadowenable ? roundedShare(fontHeight, FontParam.ShadowBlur) : 0;
}

int TSlideParams::ShadowOpacityValue() const
{
    return shadowenable ? NumberFormat::TruncToInt(FontParam.ShadowOpacity) : 0;
}

int TSlideParams::QuoteAlignment(int templateAlignment) const
{
    return FontParam.AlignOverride != 0 ? FontParam.AlignOverride - 1 : templateAlignment;
}

int TSlideParams::FontMinPixelHeight(int outputHeight) const
{
    return percentOf(outputHeight, fontminsize);
}

int TSlideParams::FontMaxPixelHeight(int outputHeight) const
{
    return percentOf(outputHeight, fontmaxsize);
}
