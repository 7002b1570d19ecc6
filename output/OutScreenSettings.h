#pragma once
// The settings the slide surfaces read, with their defaults while the
// settings store does not exist (tools and tests that build a surface alone).
#include "core/ParamsUnit.h"

namespace OutScreenSettings {

inline bool OldStyleRender() { return Params && Params->OldStyleRender; }
inline int CrossfadeTime() { return Params ? Params->CrossfadeTime : 100; }
inline bool ShowVersNum() { return !Params || Params->ShowVersNum; }
inline bool ShowExtraQuoteVersNum() { return !Params || Params->ShowExtraQuoteVersNum; }

} // namespace OutScreenSettings
