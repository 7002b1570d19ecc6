#pragma once
// The rules of a mode's text style as the main window's style panel edits it,
// free of widgets: the four colours and six switches of a style by name, and
// which switches a page allows or forces.
#include "core/SlideParamsUnit.h"

class TPluginParams;

// The colours of a style, in the order of their buttons.
enum TStyleColor { scText, scRefer, scOutline, scShadow };
constexpr int StyleColorCount = 4;
TColor StyleColor(const TSlideParams &style, TStyleColor which);
void SetStyleColor(TSlideParams &style, TStyleColor which, TColor color);

// The switches of the style panel: outline and shadow of the text, then the
// four option switches (their order in TPageSwitches).
enum TStyleSwitch { ssOutline, ssShadow, ssPageSubDivide, ssVersSubDivide, ssLinkSlides, ssWordWrap };
constexpr int OptionSwitchCount = 4;
constexpr int OptionSwitchIndex(TStyleSwitch which) { return int(which) - int(ssPageSubDivide); }
bool StyleSwitch(const TPluginParams &style, TStyleSwitch which);
void SetStyleSwitch(TPluginParams &style, TStyleSwitch which, bool on);

// What a plug-in page allows (its frame's FAllow… fields and FSecondTabMode).
struct TPageAllowance
{
    bool PageSubDivide = true;
    bool VersSubDivide = true;
    bool LinkSlides = true;
    bool WordWrap = true;
    int SecondTabMode = 0;
};

// The option switches on a page: each enabled or not and, where the page
// decides it, the state forced on it; and whether the module tabs take a
// second (parallel) translation.
struct TPageSwitches
{
    enum TForced { fsFree = -1, fsOff = 0, fsOn = 1 };
    bool Enabled[OptionSwitchCount] = {true, true, true, true};
    TForced Forced[OptionSwitchCount] = {fsFree, fsFree, fsFree, fsFree};
    bool SecondTab = false;
};

enum TStylePage { spBible, spText, spPlugin };
// The Bible page forces word wrap on and disables it, allowing a second
// translation; the Text page forces verse subdivision off and disables it,
// with no second translation; a plug-in page enables what its frame allows
// and forces nothing.
TPageSwitches PageSwitches(TStylePage page, const TPageAllowance &allowance = {});

// The "Text" display style of the settings store; null without one.
TPluginParams *TextPageStyle();

// Verses are shown one by one (the active style's verse subdivision).
bool VersesOneByOne();

