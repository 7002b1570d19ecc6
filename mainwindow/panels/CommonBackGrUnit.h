#pragma once
// The common background's switch without a window: the value a toggle gives
// while the live window changes its text or not, and the button's two pictures.
#include <QIcon>

// What the toggle reads of the main window and the live window.
struct TCommonBackGrState
{
    bool shown = true;            // the setting "ShowCommonBackGr"
    bool switchPending = false;   // a switch waits for the live window
    bool pendingValue = false;    // and its value
    bool textChanging = false;    // the live window is changing its text
    bool windowFadingIn = false;  // the whole live window fades in
    bool blackScreenOn = false;   // black, or fading to black
    bool textVisible = false;     // some text shows
};

struct TCommonBackGrToggle
{
    bool value = false;
    // The value waits for the live window (the setting stays as it is).
    bool deferred = false;
    // The common background shows at full opacity at once.
    bool showAtOnce = false;
};

TCommonBackGrToggle ToggleCommonBackGrState(const TCommonBackGrState &state);

// The button's pictures: 0 while the common background is off, 1 while it is on.
QIcon CommonBackGrPicture(int index);
