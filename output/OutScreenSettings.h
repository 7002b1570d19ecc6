#pragma once
// The settings the slide surfaces read, with their defaults while the
// settings store does not exist (tools and tests that build a surface alone).
#include "core/ParamsUnit.h"

#include <functional>

namespace OutScreenSettings {

inline bool OldStyleRender() { return Params && Params->OldStyleRender; }
inline int CrossfadeTime() { return Params ? Params->CrossfadeTime : 100; }
inline int HideSlideTime() { return Params ? Params->HideSlideTime : 1000; }
inline bool ShowCommonBackGr() { return !Params || Params->ShowCommonBackGr; }
inline void SetShowCommonBackGr(bool value)
{
    if (Params)
        Params->ShowCommonBackGr = value;
}
inline bool ShowVersNum() { return !Params || Params->ShowVersNum; }
inline bool ShowExtraQuoteVersNum() { return !Params || Params->ShowExtraQuoteVersNum; }

// How the live window holds the background thumbnail generators while a fade
// or an animation runs, and lets them go on when it is idle. Start-up points
// these at the settings store's generators; unset, nothing is held.
struct TThumbnailsHold
{
    std::function<void()> Pause;
    std::function<void()> Resume;
};
extern TThumbnailsHold ThumbnailsHold;

inline void PauseThumbnails()
{
    if (ThumbnailsHold.Pause)
        ThumbnailsHold.Pause();
}
inline void ResumeThumbnails()
{
    if (ThumbnailsHold.Resume)
        ThumbnailsHold.Resume();
}

} // namespace OutScreenSettings
