#pragma once
// The settings the slide surfaces read, with their defaults while the
// settings store does not exist (tools and tests that build a surface alone).
#include "core/ParamsUnit.h"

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

// The background thumbnail generators are held while a fade or an animation
// runs on the live window, and go on when it is idle.
inline void PauseThumbnails()
{
    if (Params)
        Params->PauseThumbnails();
}
inline void ResumeThumbnails()
{
    if (Params)
        Params->ResumeThumbnails();
}

} // namespace OutScreenSettings
