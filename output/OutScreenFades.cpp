// The fades of a slide surface: the text and the whole window fading out and
// in, the frozen picture of the last slide, the black screen, and the common
// background that stands in for a hidden slide and crossfades to another
// picture. The animation timer steps them (StepFades) while they run.
#include "output/OutScreenSurfaceUnit.h"

#include "output/OutScreenSettings.h"
#include "platform/NumberFormat.h"
#include "platform/ThreadUnit.h"

#include <algorithm>

namespace {

int opacityOf(float level)
{
    return std::clamp(NumberFormat::TruncToInt(double(level) * 255), 0, 255);
}

} // namespace

// ===========================================================================
// Steps and pictures

float TOutScreenSurface::FadeStep(int timeMs) const
{
    // No time at all: the fade ends in the tick that steps it.
    if (timeMs <= 0)
        return 1.0f;
    return m_timer->GetRealInterval() / float(timeMs);
}

void TOutScreenSurface::RunFades()
{
    if (!m_fadesRunning)
        m_timer->ResetRealInterval();
    m_fadesRunning = true;
}

void TOutScreenSurface::ResizeWorkPictures()
{
    for (int i = 0; i < m_workPictures.Count(); ++i)
        m_workPictures.Item(i)->SetSize(Width(), Height());
    m_workPictures.Item(2)->Fill(0xFF000000);
}

void TOutScreenSurface::SendCommonBackGrToBack()
{
    // The common background lowest, its twin directly above it.
    m_container.SendToBack(m_commonBackGrTwin.get());
    m_container.SendToBack(m_commonBackGr.get());
}

void TOutScreenSurface::RaiseOverlays()
{
    // A common picture coming in (or come in) over the frozen one stays over
    // it: the frozen picture never shows again, and goes once the new
    // picture is whole.
    const bool covered = CommonBackGrOverSnapShot();
    m_container.BringToFront(m_snapShot.get());
    if (covered) {
        m_container.BringToFront(m_commonBackGr.get());
        m_container.BringToFront(m_commonBackGrTwin.get());
    }
    if (m_blackScreen->Visible())
        m_container.BringToFront(m_blackScreen.get());
    if (m_commonBackGrVisible && !covered)
        SendCommonBackGrToBack();
}

void TOutScreenSurface::LinkCommonBackGr(TDIBImageList *list, int index)
{
    m_commonBackGr->SetPicture(list ? list->Item(index) : nullptr);
}

void TOutScreenSurface::TakeIncomingCommonBackGr()
{
    // Copied into the main window's item itself, so that everything showing
    // that item shows the new picture.
    TDIBImageList *main = OutScreenHost ? OutScreenHost->MainImageList() : nullptr;
    const std::shared_ptr<TImage32> current = main ? main->Item(2) : nullptr;
    if (current)
        *current = *m_workPictures.Item(1);
    m_container.Invalidate();
}

bool TOutScreenSurface::CommonBackGrOverSnapShot() const
{
    if (!m_snapShot->Visible() || !m_commonBackGrVisible)
        return false;
    const QList<TSlideControl *> &controls = m_container.Controls();
    return controls.indexOf(m_commonBackGr.get()) > controls.indexOf(m_snapShot.get());
}

void TOutScreenSurface::DropCoveredSnapShot()
{
    // The new picture came in over the frozen one: nothing shows that one
    // any more, and the next raise of the overlays (a template copied to the
    // window) would bring it back over the new picture.
    if (FPhase == 0 && m_commonBackGrAlpha == 255 && CommonBackGrOverSnapShot())
        HideSnapShot();
}

// ===========================================================================
// The window

void TOutScreenSurface::SetWindowVisible(bool value)
{
    if (value == m_windowVisible)
        return;
    m_windowVisible = value;
    WindowVisibilityChanged();
}

void TOutScreenSurface::SetAlphaBlendValue(int value)
{
    value = std::clamp(value, 0, 255);
    if (value == m_alphaBlendValue)
        return;
    m_alphaBlendValue = value;
    WindowAlphaChanged();
}

void TOutScreenSurface::SetAlphaBlend(bool value)
{
    if (value == m_alphaBlend)
        return;
    m_alphaBlend = value;
    WindowAlphaChanged();
}

void TOutScreenSurface::SetMirrorsAlpha(int value)
{
    m_mirrorsAlpha = std::clamp(value, 0, 255);
    m_mirrorPlaceholderOpacity = 255 - m_mirrorsAlpha;
    MirrorsAlphaChanged();
}

void TOutScreenSurface::SetMirrorsAlphaBlend(bool value)
{
    m_mirrorsAlphaBlend = value;
    if (!value)
        m_mirrorPlaceholderOpacity = 0;
    MirrorsAlphaChanged();
}

void TOutScreenSurface::SetSlideAlpha(int value)
{
    m_slideAlpha = std::clamp(value, 0, 255);
    // A slide coming in under the black screen leaves the window as it is:
    // it stays black until the operator takes the black away.
    if (OutScreenSettings::ShowCommonBackGr() || IsBlackScreenOn() ||
        (IsBlackScreenActive() && TextFadeState != fdIn)) {
        // The window stays: the frozen slide fades over what lies under it.
        if (m_snapShot->Visible()) {
            m_snapShot->SetOpacity(m_slideAlpha);
            if (m_slideAlpha == 0)
                HideSnapShot();
        }
        return;
    }
    SetCommonBackGrVisible(false);
    SetAlphaBlendValue(m_slideAlpha);
    SetMirrorsAlpha(m_slideAlpha);
}

void TOutScreenSurface::SetSlideAlphaBlend(bool value)
{
    m_slideAlphaBlend = value;
    if (OutScreenSettings::ShowCommonBackGr()) {
        if (WindowFadeState != fdIdle) {
            SetMirrorsAlphaBlend(value);
        } else {
            SetAlphaBlend(false);
            SetMirrorsAlphaBlend(false);
        }
        return;
    }
    SetAlphaBlend(value);
    SetMirrorsAlphaBlend(value);
}

// ===========================================================================
// Starting and stopping

void TOutScreenSurface::StartFade(int &state, int value)
{
    state = value;
    m_fadesRunning = true;
    m_timer->ResetRealInterval();
}

void TOutScreenSurface::StartTextFadeOut()
{
    // A window fading out takes its text with it. One coming up (for a black
    // screen given just before, with nothing shown) does not: a slide shown
    // and hidden under that black must still go, or it is there when the
    // black is taken away.
    if (WindowFadeState == fdOut)
        return;
    SetPhase(phTextFadeOut);
    StartFade(TextFadeState, fdOut);
}

void TOutScreenSurface::StartTextFadeIn()
{
    StartFade(TextFadeState, fdIn);
}

void TOutScreenSurface::StopTextFade()
{
    TextFadeState = fdIdle;
    // Only the text's fade stops: the black screen, the window and the common
    // background go on with theirs, so that a slide shown while the black
    // comes up still ends under a black screen that is whole.
    m_fadesRunning = WindowFadeState != fdIdle || CrossfadeState != cfIdle || BlackState == bkFadingIn ||
                     BlackState == bkFadingOut;
    m_timer->ResetRealInterval();
}

void TOutScreenSurface::StartWindowFadeIn()
{
    StartFade(WindowFadeState, fdIn);
}

void TOutScreenSurface::StartWindowFadeOut()
{
    StartFade(WindowFadeState, fdOut);
}

// ===========================================================================
// One step

void TOutScreenSurface::StepFades()
{
    const TReentryGuard guard(m_fadeStepping);
    if (!guard)
        return;
    const float hideStep = FadeStep(OutScreenSettings::HideSlideTime());
    const float crossStep = FadeStep(OutScreenSettings::CrossfadeTime());
    const bool showCommon = OutScreenSettings::ShowCommonBackGr();

    if (TextFadeState == fdOut) {
        const bool firstStep = TextLevel >= 1;
        TextLevel = std::max(0.0f, TextLevel - hideStep);
        // The common background comes up while the text goes.
        if (m_commonBackGrVisible && m_commonBackGrAlpha < 255) {
            CommonBackGrLevel = std::min(1.0f, CommonBackGrLevel + hideStep);
            SetCommonBackGrAlpha(opacityOf(CommonBackGrLevel));
        } else {
            CommonBackGrLevel = 1;
        }
        if (TextLevel > 0) {
            if (firstStep)
                m_container.Invalidate();
            SetSlideAlpha(opacityOf(TextLevel));
            SetSlideAlphaBlend(true);
        } else {
            SetSlideAlpha(0);
            TextLevel = 0;
            if (m_commonBackGrAlpha == 255 || !m_commonBackGrVisible) {
                CommonBackGrLevel = 1;
                TextFadeState = fdIdle;
                SetPhase(0);
                if (!showCommon && BlackState == bkNone)
                    SetWindowVisible(false);
                SyncTemplateFromPreview(false, false);
            }
        }
        if (!showCommon && BlackState == bkNone)
            WindowLevel = TextLevel;
    } else if (TextFadeState == fdIn) {
        TextLevel = std::min(1.0f, TextLevel + hideStep);
        if (TextLevel >= 1) {
            SetSlideAlpha(255);
            SetSlideAlphaBlend(false);
            TextLevel = 1;
            TextFadeState = fdIdle;
        } else {
            SetSlideAlpha(opacityOf(TextLevel));
            SetSlideAlphaBlend(true);
        }
        if (!showCommon)
            WindowLevel = TextLevel;
    }

    if (WindowFadeState == fdOut) {
        WindowLevel = std::max(0.0f, WindowLevel - hideStep);
        if (WindowLevel > 0) {
            SetAlphaBlendValue(opacityOf(WindowLevel));
            SetAlphaBlend(true);
        } else {
            SetAlphaBlendValue(0);
            WindowFadeState = fdIdle;
            if (!showCommon) {
                SetWindowVisible(false);
                m_blackScreen->SetVisible(false);
            }
            SyncTemplateFromPreview(false, false);
        }
        if (FPhase == 0) {
            SetMirrorsAlpha(m_alphaBlendValue);
            SetMirrorsAlphaBlend(m_alphaBlend);
        }
    } else if (WindowFadeState == fdIn) {
        WindowLevel = std::min(1.0f, WindowLevel + hideStep);
        if (WindowLevel >= 1) {
            SetAlphaBlendValue(255);
            SetAlphaBlend(false);
            WindowFadeState = fdIdle;
        } else {
            SetAlphaBlendValue(opacityOf(WindowLevel));
            SetAlphaBlend(true);
        }
        SetMirrorsAlpha(m_alphaBlendValue);
        if (FPhase == 0)
            SetMirrorsAlphaBlend(m_alphaBlend);
    }

    if (CrossfadeState == cfIncoming) {
        CrossfadeProgress += crossStep;
        if (CrossfadeProgress >= 1) {
            CrossfadeProgress = 0;
            CrossfadeState = cfIdle;
            TakeIncomingCommonBackGr();
            m_commonBackGrTwin->SetVisible(false);
            DropCoveredSnapShot();
            if (PendingAfterCrossfade) {
                PendingAfterCrossfade = false;
                if (OutScreenHost)
                    OutScreenHost->LoadPendingCommonBackground();
            }
        }
        UpdateCommonBackGrCrossfade();
    } else if (CrossfadeState == cfTwinOut) {
        CrossfadeProgress -= crossStep;
        if (CrossfadeProgress <= 0) {
            CrossfadeProgress = 0;
            CrossfadeState = cfIdle;
            m_commonBackGrTwin->SetVisible(false);
        }
        UpdateCommonBackGrCrossfade();
    }

    if (BlackState == bkFadingIn) {
        BlackLevel = std::min(1.0f, BlackLevel + crossStep);
        if (BlackLevel >= 1)
            BlackState = bkBlack;
        m_blackScreen->SetOpacity(opacityOf(BlackLevel));
    } else if (BlackState == bkFadingOut) {
        BlackLevel = std::max(0.0f, BlackLevel - crossStep);
        if (BlackLevel <= 0) {
            BlackState = bkNone;
            m_blackScreen->SetVisible(false);
        }
        m_blackScreen->SetOpacity(opacityOf(BlackLevel));
    }

    if (TextFadeState == fdIdle && WindowFadeState == fdIdle && CrossfadeState == cfIdle &&
        (BlackState == bkNone || BlackState == bkBlack)) {
        StopTextFade();
        ApplyPendingCommonBackGr();
    }
}

// ===========================================================================
// The frozen picture

void TOutScreenSurface::TakeSnapShot()
{
    if (m_snapShot->Opacity() == 255)
        return;
    // A black screen stays out of the picture and goes back over it.
    const bool black = m_blackScreen->Visible();
    if (black)
        m_blackScreen->SetVisible(false);
    // Composed aside: the frozen picture may itself be part of what is shown.
    m_container.ComposeInto(m_snapShotScratch);
    m_workPictures.Item(0)->Swap(m_snapShotScratch);
    m_snapShot->SetOpacity(255);
    m_container.BringToFront(m_snapShot.get());
    // A common picture coming in whole covers the window: it goes on over
    // the frozen picture, which goes when the picture is in.
    const bool commonComingIn = CrossfadeState == cfIncoming && m_commonBackGrVisible && m_commonBackGrAlpha == 255;
    if (commonComingIn) {
        m_container.BringToFront(m_commonBackGr.get());
        m_container.BringToFront(m_commonBackGrTwin.get());
    }
    if (black) {
        m_container.BringToFront(m_blackScreen.get());
        m_blackScreen->SetVisible(true);
    }
    if (m_commonBackGrVisible && !commonComingIn)
        SendCommonBackGrToBack();
    m_snapShot->SetVisible(true);
    SnapShotLevel = 1;
    m_container.Invalidate();
}

void TOutScreenSurface::HideSnapShot()
{
    if (m_commonBackGrVisible)
        SendCommonBackGrToBack();
    m_snapShot->SetOpacity(0);
    m_snapShot->SetVisible(false);
    SnapShotLevel = 0;
}

// ===========================================================================
// The common background

void TOutScreenSurface::UpdateCommonBackGrCrossfade()
{
    const int a = m_commonBackGrAlpha;
    const double p = CrossfadeProgress;
    m_commonBackGr->SetOpacity(a == 255 ? a : NumberFormat::TruncToInt((1 - p) * a));
    m_commonBackGrTwin->SetOpacity(NumberFormat::TruncToInt(a * p));
}

void TOutScreenSurface::SetCommonBackGrAlpha(int value)
{
    value = std::clamp(value, 0, 255);
    if (value == m_commonBackGrAlpha)
        return;
    m_commonBackGrAlpha = value;
    if (CrossfadeState == cfIdle) {
        m_commonBackGr->SetOpacity(value);
        m_commonBackGrTwin->SetOpacity(0);
    } else if (CrossfadeState == cfIncoming) {
        UpdateCommonBackGrCrossfade();
    }
}

void TOutScreenSurface::SetCommonBackGrVisible(bool value)
{
    if (value == m_commonBackGrVisible)
        return;
    m_commonBackGrVisible = value;
    m_commonBackGr->SetVisible(value);
    if (CrossfadeState == cfIncoming)
        m_commonBackGrTwin->SetVisible(value);
    else if (CrossfadeState == cfIdle)
        m_commonBackGrTwin->SetVisible(false);
}

void TOutScreenSurface::ChangeCommonBackGr()
{
    if (m_commonBackGrAlpha == 0) {
        // Nothing of the old picture shows: no crossfade.
        TakeIncomingCommonBackGr();
        return;
    }
    CrossfadeState = cfIncoming;
    CrossfadeProgress = 0;
    RunFades();
    m_commonBackGrTwin->SetOpacity(0);
    m_container.BringToFront(m_commonBackGr.get());
    m_container.BringToFront(m_commonBackGrTwin.get());
    m_commonBackGrTwin->SetVisible(true);
    // The new picture crossfades under the black screen, which covers everything.
    if (m_blackScreen->Visible())
        m_container.BringToFront(m_blackScreen.get());
}

void TOutScreenSurface::FadeOutCommonBackGrTwin()
{
    if (m_commonBackGrAlpha == 0)
        return;
    CrossfadeState = cfTwinOut;
    CrossfadeProgress = 1;
    RunFades();
    m_commonBackGrTwin->SetOpacity(255);
    m_commonBackGrTwin->SetVisible(true);
}

void TOutScreenSurface::SwitchCommonBackGr(bool on, bool instant)
{
    // A slide whose fade in has not yet taken a step is a slide all the
    // same: its window is neither taken away nor brought up empty.
    const bool slide = TextLevel != 0 || TextFadeState == fdIn;
    if (!on) {
        if (WindowLevel != 0 && !slide)
            StartWindowFadeOut();
        return;
    }
    if (slide)
        return;
    if (WindowFadeState == fdOut) {
        // The window is going (the black screen or the common background
        // taken away a moment before, perhaps before its fade took a step):
        // that fade would take away what is asked for now, and the window
        // turns round and comes back up, still empty.
        StartWindowFadeIn();
    } else if (WindowLevel >= 1) {
        return;
    } else if (OutScreenHost && !FEditorMode) {
        // The host shows the live window: the designer's canvas is not it.
        OutScreenHost->ShowSlideWindow();
    }
    if (instant) {
        SetCommonBackGrAlpha(255);
        SetCommonBackGrVisible(true);
        CommonBackGrLevel = 1;
    }
}

void TOutScreenSurface::ApplyPendingCommonBackGr()
{
    // The waiting switch and the setting are the live window's: the
    // designer's canvas plays its animations without taking them.
    if (FPhase != 0 || FEditorMode)
        return;
    if (OutScreenHost && OutScreenHost->CommonBackGrSwitchPending()) {
        OutScreenSettings::SetShowCommonBackGr(OutScreenHost->PendingCommonBackGr());
        OutScreenHost->SetCommonBackGrSwitchPending(false);
    }
    if (!IsBlackScreenOn())
        SwitchCommonBackGr(OutScreenSettings::ShowCommonBackGr(), true);
}

// ===========================================================================
// The black screen

void TOutScreenSurface::ShowBlackScreen()
{
    if (IsBlackScreenOn())
        return;
    const auto fadeIn = [this] {
        BlackLevel = 0;
        m_blackScreen->SetOpacity(0);
        m_container.BringToFront(m_blackScreen.get());
        m_blackScreen->SetVisible(true);
        BlackState = bkFadingIn;
        RunFades();
    };
    if (OutScreenSettings::ShowCommonBackGr()) {
        fadeIn();
        return;
    }
    if (TextLevel == 0) {
        // Nothing to cover: black at once.
        BlackLevel = 1;
        m_blackScreen->SetOpacity(255);
        m_container.BringToFront(m_blackScreen.get());
        m_blackScreen->SetVisible(true);
        BlackState = bkBlack;
    } else {
        fadeIn();
    }
    // The window still coming up (a slide fading out was caught, or one just
    // shown fades in) comes up under the black; a slide fading in is no empty
    // window to bring up for the black, which would stop its fade.
    if ((FPhase & phTextFadeOut) || TextFadeState == fdIn)
        StartWindowFadeIn();
    else
        SwitchCommonBackGr(true, false);
}

void TOutScreenSurface::HideBlackScreen(int mode)
{
    if (BlackState == bkNone) {
        m_blackScreen->SetVisible(false);
        return;
    }
    // A slide shown under the black came in unseen: taken away by the
    // operator, the black fades from the slide whole, as from one at rest,
    // rather than leaving it to fade in from an empty window.
    if (mode == 0 && TextFadeState == fdIn && IsBlackScreenOn() && (!m_alphaBlend || m_alphaBlendValue == 255))
        TextLevel = 1;
    SwitchCommonBackGr(OutScreenSettings::ShowCommonBackGr(), true);
    const auto fadeOut = [this] {
        if (BlackState == bkBlack) {
            BlackLevel = 1;
            m_blackScreen->SetOpacity(255);
        }
        m_container.BringToFront(m_blackScreen.get());
        m_blackScreen->SetVisible(true);
        BlackState = bkFadingOut;
        RunFades();
    };
    const bool slide = TextLevel != 0 || TextFadeState == fdIn;
    if (OutScreenSettings::ShowCommonBackGr() || !((!slide || mode == 1) && mode != 2)) {
        fadeOut();
        return;
    }
    // Hiding a slide, or nothing shown under the black: it ends at once,
    // and the window's own fade takes it away.
    m_container.BringToFront(m_blackScreen.get());
    BlackLevel = 0;
    BlackState = bkNone;
}
