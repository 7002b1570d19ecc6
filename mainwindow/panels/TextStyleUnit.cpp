/*
 * Maps the style panel's colour and switch names to the fields of a style, and works out which
 * option switches a page leaves to the operator. Reading and writing go through one lookup each
 * for colours and switches, so a getter and its setter cannot address different fields. Nothing
 * here touches a widget.
 */
#include "mainwindow/panels/TextStyleUnit.h"

#include "core/ParamsUnit.h"

namespace {

// Indexed directly by TStyleColor, so the entries must keep that enum's order: scOutline is 2 and
// picks outlinecolor.
TColor TSlideParams::*const ColorFields[StyleColorCount] = {&TSlideParams::textcolor, &TSlideParams::refercolor,
                                                           &TSlideParams::outlinecolor, &TSlideParams::shadowcolor};

// The field of a switch, const with a const style.
template <class Style>
auto &switchField(Style &style, TStyleSwitch which)
{
    // Returns a reference, so one switch serves both reading and assignment. Word wrap leaves
    // through the break to the final return, which gives every path a result.
    switch (which) {
    case ssOutline: return style.SlideParams.outlineenable;
    case ssShadow: return style.SlideParams.shadowenable;
    case ssPageSubDivide: return style.PageSubDivide;
    case ssVersSubDivide: return style.VersSubDivide;
    case ssLinkSlides: return style.LinkPreviewAndSlide;
    case ssWordWrap: break;
    }
    return style.WordWrap;
}

} // namespace

TColor StyleColor(const TSlideParams &style, TStyleColor which)
{
    return style.*ColorFields[which];
}

void SetStyleColor(TSlideParams &style, TStyleColor which, TColor color)
{
    style.*ColorFields[which] = color;
}

bool StyleSwitch(const TPluginParams &style, TStyleSwitch which)
{
    return switchField(style, which);
}

void SetStyleSwitch(TPluginParams &style, TStyleSwitch which, bool on)
{
    switchField(style, which) = on;
}

TPageSwitches PageSwitches(TStylePage page, const TPageAllowance &allowance)
{
    // Starts with every switch enabled and free, so each page states only where it differs. For
    // the Bible page, word wrap has index 5 - 2 = 3, and only that entry changes. The allowance is
    // read for a plug-in page alone.
    TPageSwitches switches;
    switch (page) {
    case spBible:
        switches.Enabled[OptionSwitchIndex(ssWordWrap)] = false;
        switches.Forced[OptionSwitchIndex(ssWordWrap)] = TPageSwitches::fsOn;
        switches.SecondTab = true;
        break;
    case spText:
        switches.Enabled[OptionSwitchIndex(ssVersSubDivide)] = false;
        switches.Forced[OptionSwitchIndex(ssVersSubDivide)] = TPageSwitches::fsOff;
        switches.SecondTab = false;
        break;
    case spPlugin:
        switches.Enabled[OptionSwitchIndex(ssPageSubDivide)] = allowance.PageSubDivide;
        switches.Enabled[OptionSwitchIndex(ssVersSubDivide)] = allowance.VersSubDivide;
        switches.Enabled[OptionSwitchIndex(ssLinkSlides)] = allowance.LinkSlides;
        switches.Enabled[OptionSwitchIndex(ssWordWrap)] = allowance.WordWrap;
        switches.SecondTab = allowance.SecondTabMode != 0;
        break;
    }
    return switches;
}

TPluginParams *TextPageStyle()
{
    return Params ? Params->FindPluginParams(TextModeName) : nullptr;
}

bool VersesOneByOne()
{
    return CurrentPluginParams && CurrentPluginParams->VersSubDivide;
}
