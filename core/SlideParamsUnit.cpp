#include "core/SlideParamsUnit.h"

#include "platform/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// trunc(0.5 + pixels * percent / 100).
int roundedShare(double fontHeight, float percent)
{
    return NumberFormat::TruncToInt(0.5 + std::abs(fontHeight) * double(percent) / 100.0);
}

int percentOf(int outputHeight, qint32 percent)
{
    const qint64 v = qint64(outputHeight) * percent / 100;
    return int(std::clamp<qint64>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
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
