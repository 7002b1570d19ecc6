// The animation of a slide surface's objects: entry animations (delay, fade,
// scale, move-in from an edge) when the window comes up, the crossfade of each
// object from its old to its new content when a shown slide changes, and the
// animation timer's tick that steps these and the fades by the measured
// interval.
#include "output/OutScreenSurfaceUnit.h"

#include "output/OutScreenSettings.h"
#include "platform/NumberFormat.h"
#include "platform/ThreadUnit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The move-in codes: FX with its fade and scale bits cleared.
enum TMoveIn : int {
    miNone = 0,
    miLeft = 4,
    miTopLeft = 8,
    miTop = 12,
    miTopRight = 16,
    miRight = 20,
    miBottomRight = 24,
    miBottom = 28,
    miBottomLeft = 32,
    miFromPoint = 36,
};

int moveInCode(int fx)
{
    const int code = fx & ~3;
    return code >= miLeft && code <= miFromPoint ? code : miNone;
}

} // namespace

// ===========================================================================
// Phases and rates

void TOutScreenSurface::SetPhase(int bits)
{
    if (bits != FPhase)
        FPhase = bits;
}

float TOutScreenSurface::CrossfadeStepNow() const
{
    const int time = OutScreenSettings::CrossfadeTime();
    return time > 0 ? m_timer->GetRealInterval() / float(time) : 1.0f;
}

void TOutScreenSurface::ResetCrossfadeProgress()
{
    const float step = CrossfadeStepNow();
    for (const auto &obj : m_objects)
        obj->CrossfadeProgress = step;
}

void TOutScreenSurface::PrepareObjectRates(TOutScrObjCoord *obj)
{
    const TSpriteParam &p = obj->Active();
    if (!p.Enabled)
        return;
    obj->EntryStep = p.TimeLength > 0 && p.Animation ? m_timer->GetRealInterval() / float(p.TimeLength) : 1.0f;
    obj->CrossfadeStep = CrossfadeStepNow();
}

// ===========================================================================
// Preparing and resting

bool TOutScreenSurface::ShowsSlide() const
{
    if (TextFadeState == fdOut)
        return false;
    return FPhase != 0 || TextFadeState == fdIn || TextLevel > 0;
}

void TOutScreenSurface::PrepareObjectsAnimation()
{
    for (const auto &obj : m_objects)
        PrepareObject(obj.get());
    if (FPreviewMode)
        PlaceObjectsAtRest();
    if (FHideObjectsWithoutSlide && !ShowsSlide())
        HideObjects();
}

void TOutScreenSurface::FitObjectsToSlide()
{
    if (!FHideObjectsWithoutSlide)
        return;
    if (!ShowsSlide()) {
        HideObjects();
        return;
    }
    // Objects built anew (another page's or template's) come with both page
    // arrows shown; the slide at rest on the window keeps those of its pages.
    ShowSlidePageArrows(m_currentPage);
}

void TOutScreenSurface::PrepareObject(TOutScrObjCoord *obj)
{
    PrepareObjectBuffer(obj, false);
    PrepareObjectBuffer(obj, true);
    PrepareObjectRates(obj);
}

void TOutScreenSurface::PrepareObjectBuffer(TOutScrObjCoord *obj, bool back)
{
    const TSpriteParam &p = obj->Active();
    TSlideControl *c = obj->Control(back);
    if (!c)
        return;
    if (!p.Enabled || !p.Animation) {
        obj->PlaceAtRest();
        c->SetVisible(false);
        return;
    }
    obj->EntryProgress = 0;
    obj->CrossfadeProgress = CrossfadeStepNow();
    obj->ProgressEnd = 1;
    obj->TargetOpacity = float(p.Opacity);
    c->SetOpacity(p.Opacity);
    obj->ScaleTo = 100;
    if (!SlideObjIsArrow(p.Type))
        c->SetVisible(c == obj->Front());
    obj->DelayCountdown = p.Delay;
    obj->StartX = obj->TargetX;
    obj->StartY = obj->TargetY;
    c->SetPosition(NumberFormat::TruncToInt(obj->StartX), NumberFormat::TruncToInt(obj->StartY));
    if (p.FX == 0) {
        obj->ProgressEnd = 0;
        obj->StartOpacity = obj->TargetOpacity;
        return;
    }
    if (p.FX & 1) {
        obj->StartOpacity = float(p.FromOpacity);
        c->SetOpacity(p.FromOpacity);
    }
    if (p.FX & 2) {
        obj->ScaleFrom = p.FromScale;
        if (c->AggText())
            c->SetScale(p.FromScale);
    }

    obj->MoveDistanceX = 0;
    obj->MoveDistanceY = 0;
    const float W = float(Width()), H = float(Height());
    const float cw = float(c->Width()), ch = float(c->Height());
    float x = obj->TargetX, y = obj->TargetY;
    switch (moveInCode(p.FX)) {
    case miLeft: x = -cw; break;
    case miTopLeft: x = -cw; y = -ch; break;
    case miTop: y = -ch; break;
    case miTopRight: x = W; y = -ch; break;
    case miRight: x = W; break;
    case miBottomRight: x = W; y = H; break;
    case miBottom: y = H; break;
    case miBottomLeft: x = -cw; y = H; break;
    // A free start point, in percent of the surface like the rest of a
    // template's geometry.
    case miFromPoint:
        x = W * p.MoveFromX / 100;
        y = H * p.MoveFromY / 100;
        break;
    default: return;
    }
    obj->StartX = x;
    obj->StartY = y;
    obj->MoveDistanceX = obj->TargetX - x;
    obj->MoveDistanceY = obj->TargetY - y;
    c->SetPosition(NumberFormat::TruncToInt(x), NumberFormat::TruncToInt(y));
}

void TOutScreenSurface::PlaceObjectsAtRest()
{
    for (const auto &obj : m_objects)
        obj->PlaceAtRest();
    FitObjectsToSlide();
    RaiseOverlays();
}

void TOutScreenSurface::StartObjectAnimation()
{
    m_animationRunning = true;
    m_timer->ResetRealInterval();
}

void TOutScreenSurface::StopObjectAnimation()
{
    m_animationRunning = false;
    m_timer->ResetRealInterval();
}

// ===========================================================================
// One object

bool TOutScreenSurface::AnimateObjectEntry(TOutScrObjCoord *obj)
{
    TSlideControl *front = obj->Front();
    const TSpriteParam &p = obj->Active();
    if (!front || !p.Enabled)
        return true;
    const float r = obj->EntryProgress;
    if (!p.Animation || r >= obj->ProgressEnd) {
        obj->PlaceAtRest();
        return true;
    }
    if (obj->DelayCountdown > 0) {
        obj->DelayCountdown = NumberFormat::TruncToInt(double(obj->DelayCountdown) - m_timer->GetRealInterval());
        return false;
    }
    if (p.FX != 0) {
        if (p.FX & 1)
            front->SetOpacity(NumberFormat::TruncToInt((1 - r) * obj->StartOpacity + r * obj->TargetOpacity));
        if (p.FX & 2)
            front->SetScale((1 - r) * obj->ScaleFrom + r * obj->ScaleTo);
        if (moveInCode(p.FX) != miNone) {
            const double eased = std::sin(r * std::numbers::pi / 2);
            front->SetPosition(NumberFormat::TruncToInt(eased * obj->MoveDistanceX + obj->StartX),
                               NumberFormat::TruncToInt(eased * obj->MoveDistanceY + obj->StartY));
        }
        if (TSlideControl *back = obj->Back()) {
            back->SetOpacity(front->Opacity());
            back->SetScale(front->Scale());
            back->SetPosition(front->Left(), front->Top());
        }
    }
    obj->EntryProgress = r + obj->EntryStep;
    return false;
}

bool TOutScreenSurface::CrossfadeObject(TOutScrObjCoord *obj, bool instant)
{
    TSlideControl *front = obj->Front();
    const TSpriteParam &p = obj->Active();
    if (!front || !p.Enabled)
        return true;
    TSlideControl *back = obj->Back();
    float &x = obj->CrossfadeProgress;
    // Without a crossfade time the new content was written into the front
    // controls: there is nothing to fade or swap to.
    if (OutScreenSettings::CrossfadeTime() == 0) {
        x = 1;
        return true;
    }
    if (p.Crossfade && !instant && back) {
        if (x >= 0 && x < 1) {
            const double target = obj->TargetOpacity;
            back->SetOpacity(EaseSine(NumberFormat::TruncToInt(target * x + 0.5555)));
            back->SetVisible(p.Shown);
            front->SetOpacity(EaseSine(std::min(255, NumberFormat::TruncToInt((1 - x) * target + 0.5555))));
            x += obj->CrossfadeStep;
            return false;
        }
        if (x >= 1) {
            back->SetVisible(p.Shown);
            obj->SwapBuffers();
            x = -1;
        }
        return true;
    }
    if (x != 1) {
        const int opacity = front->Opacity();
        obj->SwapBuffers();
        obj->Front()->SetOpacity(opacity);
        obj->Front()->SetVisible(p.Shown);
        x = 1;
    }
    return true;
}

int TOutScreenSurface::EaseSine(int v)
{
    v = std::clamp(v, 0, 255);
    return NumberFormat::TruncToInt(std::sin(v / 255.0 * std::numbers::pi / 2) * 255);
}

// ===========================================================================
// One tick

void TOutScreenSurface::ApplyPendingPage()
{
    FTextPending = false;
    ResetCrossfadeProgress();
    SetPhase((FPhase & ~phUnderSnapShot) | phCrossfade);
    // The controls that take the waiting page held the slide before the one
    // just shown: its colours and reference lines go with the page, so that
    // the text never stands under another slide's reference.
    ApplyColorsToWorkingBuffer(Style);
    ShowPage(FPendingPage);
    SetReferText(FReferCommon);
    SetRefer1Text(FRefer1);
    SetRefer2Text(FRefer2);
}

bool TOutScreenSurface::DoAnimationTick(TListObj &objects)
{
    // Countdowns: every object that is done lowers them by one, and the
    // common background and the frozen picture one more each.
    int entry = objects.Count() + 1;
    int change = objects.Count() + 1;
    for (const auto &obj : objects) {
        PrepareObjectRates(obj.get());
        if ((FPhase & phEntry) && AnimateObjectEntry(obj.get()))
            --entry;
        if (FPhase & phCrossfade) {
            if (CrossfadeObject(obj.get(), false))
                --change;
        } else if (FPhase & phUnderSnapShot) {
            if (CrossfadeObject(obj.get(), true))
                --change;
        } else if (FPhase == phChangeDone) {
            --change;
        }
        if (FPhase == 0) {
            --entry;
            --change;
        }
    }

    if (m_commonBackGrVisible && (FPhase & phEntry)) {
        CommonBackGrLevel = std::max(0.0f, CommonBackGrLevel - FadeStep(OutScreenSettings::HideSlideTime()));
        SetCommonBackGrAlpha(NumberFormat::TruncToInt(double(CommonBackGrLevel) * 255));
    } else {
        CommonBackGrLevel = 0;
    }
    if (CommonBackGrLevel <= 0) {
        --entry;
        SetCommonBackGrVisible(false);
    }

    if (m_snapShot->Opacity() != 0) {
        SnapShotLevel = std::max(0.0f, SnapShotLevel - FadeStep(OutScreenSettings::CrossfadeTime()));
        m_snapShot->SetOpacity(NumberFormat::TruncToInt(double(SnapShotLevel) * 255));
    } else {
        SnapShotLevel = 0;
    }
    if (SnapShotLevel <= 0) {
        --change;
        m_snapShot->SetVisible(false);
    }

    if (change <= 0 && FTextPending) {
        ApplyPendingPage();
        change = 1;
    }

    bool ended = false;
    if (entry <= 0) {
        ended = true;
        if (change <= 0 || !(FPhase & (phCrossfade | phUnderSnapShot | phChangeDone))) {
            StopObjectAnimation();
            SyncTemplateFromPreview(true, true);
            ResetCrossfadeProgress();
        }
        SetPhase(FPhase & ~phEntry);
    }
    if (change <= 0) {
        ended = true;
        if (entry <= 0 || !(FPhase & phEntry)) {
            StopObjectAnimation();
            if (TextLevel != 0)
                PlaceObjectsAtRest();
            SyncTemplateFromPreview(true, true);
        }
        ResetCrossfadeProgress();
        // The change is over when the tick returns: the events waiting
        // meanwhile (a page step, a show, a click in a list) run after it in
        // the event loop, never inside it, and begin on a window at rest.
        SetPhase(FPhase & ~(phCrossfade | phUnderSnapShot | phChangeDone));
    }
    return ended;
}

void TOutScreenSurface::ProcessPendingMessages()
{
    ProcessMessages();
}

void TOutScreenSurface::AnimationStep()
{
    const TReentryGuard guard(m_animationStepping);
    if (!guard)
        return;
    DoAnimationTick(m_objects);
    ApplyPendingCommonBackGr();
}

// ===========================================================================
// The timer

void TOutScreenSurface::DIBTimerAnimation1Timer()
{
    const bool busy = m_fadesRunning || m_animationRunning;
    if (busy)
        OutScreenSettings::PauseThumbnails();
    else
        OutScreenSettings::ResumeThumbnails();
    if (m_fadesRunning)
        StepFades();
    if (m_animationRunning)
        AnimationStep();
    if (!busy)
        return;
    m_container.Invalidate();
    const double ms = std::trunc(m_frameClock.Lap() * 100) / 100;
    if (OutScreenHost && OutScreenHost->FrameRateVisible() && ms > 0)
        OutScreenHost->SetFrameRateText(FrameRateText(ms));
}

QString TOutScreenSurface::FrameRateText(double ms)
{
    return QStringLiteral("FPS = ") + QString::asprintf("%3.0f", 1000 / ms) + QStringLiteral("Hz; ") +
           QString::asprintf("%3.2f", ms) + QStringLiteral("ms");
}

void TOutScreenSurface::SetTimersInterval(int hz)
{
    // A rate must be positive; anything else keeps the running interval.
    if (hz <= 0)
        return;
    // Above 1000 Hz the interval would be 0 ms: a timer that never waits.
    m_timerInterval = qMax(1, 1000 / hz);
    m_timer->SetInterval(m_timerInterval);
}
