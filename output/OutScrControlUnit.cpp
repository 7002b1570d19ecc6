#include "output/OutScrControlUnit.h"

#include "core/ParamsUnit.h"
#include "output/DoubleSlideFormUnit.h"
#include "output/OutScreenSettings.h"
#include "output/SlideFormUnit.h"
#include "platform/Exceptions.h"
#include "platform/MonitorsUnit.h"
#include "platform/NumberFormat.h"
#include "platform/ThreadUnit.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QScreen>

#include <algorithm>

namespace {

bool mainformForeground()
{
    return !Params || Params->SetMainformForeground;
}

// The custom rectangle of the settings (0, 0, 800 x 600 without them), held
// to what the monitors can show.
QRect customRect()
{
    if (!Params)
        return Monitors::HeldToDesktop(0, 0, 800, 600);
    return Monitors::HeldToDesktop(Params->CustomLeft, Params->CustomTop, Params->CustomWidth, Params->CustomHeight);
}

// Clears the busy flag however the show ends.
class TBusyScope
{
public:
    explicit TBusyScope(bool &flag) : m_flag(flag) { m_flag = true; }
    ~TBusyScope() { m_flag = false; }
    TBusyScope(const TBusyScope &) = delete;
    TBusyScope &operator=(const TBusyScope &) = delete;

private:
    bool &m_flag;
};

} // namespace

TOutScrControl::TOutScrControl(TSlideForm *slideForm) : m_slide(slideForm)
{
    // Monitors that come or go change the count, which places the window anew.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        const auto replace = [this] { PlaceOnMonitor(); };
        connect(qGuiApp, &QGuiApplication::screenAdded, this, replace, Qt::QueuedConnection);
        connect(qGuiApp, &QGuiApplication::screenRemoved, this, replace, Qt::QueuedConnection);
    }
}

TOutScrControl::~TOutScrControl() = default;

// ===========================================================================
// Showing

void TOutScrControl::ShowSlide(TOutScreenSurface *preview)
{
    TSlideForm *L = m_slide;
    if (!L || !preview)
        return;
    L->FQuote = preview->FQuote;
    L->FQuote2 = preview->FQuote2;
    FitLayoutToSlide();
    BeginTextChange();
    const bool changeEntering = L != preview && L->FPhase > 1;
    ApplyColors();
    L->Style.FontParam.AlignOverride = preview->Style.FontParam.AlignOverride;
    preview->CopyPagesTo(L);
    L->ShowPage(preview->CurrentPage());
    L->FReferCommon = preview->FReferCommon;
    L->FRefer1 = preview->FRefer1;
    L->FRefer2 = preview->FRefer2;
    FitReferTexts();
    StartShow(changeEntering);
}

void TOutScrControl::ShowBlankSlide()
{
    TSlideForm *L = m_slide;
    if (!L)
        return;
    L->FQuote.clear();
    L->FQuote2.clear();
    FitLayoutToSlide();
    BeginTextChange();
    const bool changeEntering = L->FPhase > 1;
    ApplyColors();
    L->ShowQuote(QString(), 0);
    L->FReferCommon.clear();
    L->FRefer1.clear();
    L->FRefer2.clear();
    FitReferTexts();
    StartShow(changeEntering);
}

void TOutScrControl::ShowPage(int page)
{
    TSlideForm *L = m_slide;
    if (!L)
        return;
    BeginTextChange();
    ApplyColors();
    // Showing a page restyles its arrows too.
    L->ShowPage(page);
    FitReferTexts();
    StartShow(false);
}

void TOutScrControl::RestyleSlide()
{
    TSlideForm *L = m_slide;
    if (!L)
        return;
    BeginTextChange();
    ApplyColors();
    L->RepaginateShown();
    FitReferTexts();
    // Not a show: a black screen stays, the window keeps its place and focus.
    L->StartObjectAnimation();
}

void TOutScrControl::FitReferTexts()
{
    TSlideForm *L = m_slide;
    L->SetReferText(L->FReferCommon);
    L->SetRefer1Text(L->FRefer1);
    // Empty when the second translation has no such book: no line of an
    // earlier slide stays under the empty column.
    L->SetRefer2Text(L->FRefer2);
}

void TOutScrControl::FitLayoutToSlide()
{
    // A slide with a second text is laid out for two, one without it for
    // one: the window's objects change their places under the frozen
    // picture of the slide it shows, which the change then takes away.
    TSlideForm *L = m_slide;
    if (L->LayoutFitsTexts())
        return;
    if (L->SlideAlpha() == 255)
        L->TakeSnapShot();
    L->FitLayoutToTexts();
    L->PrepareObjectsAnimation();
    if (L->TextLevel > 0)
        L->PlaceObjectsAtRest();
}

void TOutScrControl::BeginTextChange()
{
    TSlideForm *L = m_slide;
    // A change still running: the page display waits for it. Otherwise a
    // change begins here, its objects from the start: one cut short by a
    // hide left them where it stopped, and an object that had already
    // swapped its text would not take the new one.
    if (L->FPhase & (phCrossfade | phUnderSnapShot))
        L->FTextPending = true;
    else
        L->ResetCrossfadeProgress();
    if (L->SlideAlpha() < 255) {
        // The text still fades in (or out): the new one takes its place as it
        // fades, with no frozen picture of the old one left over it.
        L->HideSnapShot();
        L->LayoutObjects();
        if (L->FPhase & phEntry) {
            L->SetPhase(L->FPhase | phCrossfade);
        } else {
            L->SetPhase(phEntry);
            L->FTextPending = false;
        }
    } else if (L->DIBImageSnapShot().Opacity() != 255) {
        L->SetPhase(L->FPhase | phCrossfade);
    } else {
        L->SetPhase(L->FPhase | phUnderSnapShot);
    }
}

void TOutScrControl::ApplyColors()
{
    m_slide->ApplyColorsToWorkingBuffer(m_slide->Style);
}

void TOutScrControl::StartShow(bool restartAnimation)
{
    TSlideForm *L = m_slide;
    {
        const TBusyScope busy(FOutputBusy);
        if (L->TextFadeState != fdIn)
            L->StopTextFade();
        // A hide caught before its fade took a step leaves no fade-out behind:
        // what waits for the window's change to end (the template of another
        // page or layout) would otherwise wait past the next show, which then
        // draws its text in the objects of the slide before.
        L->SetPhase(L->FPhase & ~phTextFadeOut);
        // The new slide comes in under a black screen the operator has on,
        // and shows when the black is taken away.
        if (!L->IsBlackScreenOn())
            L->HideBlackScreen(2);

        if (L->WindowFadeState == fdOut) {
            // The window was fading out: it stays at its level, and the common
            // background fades from its twin.
            L->WindowFadeState = fdIdle;
            L->TextLevel = L->WindowLevel;
            TDIBImageList *list = OutScreenHost ? OutScreenHost->MainImageList() : nullptr;
            if (const std::shared_ptr<TImage32> current = list ? list->Item(2) : nullptr)
                *L->DIBILCF().Item(1) = *current;
            L->FadeOutCommonBackGrTwin();
        }

        TakePendingBackground();

        if (L->SlideAlpha() == 255 || L->TextFadeState == fdIn) {
            L->StartObjectAnimation();
        } else {
            L->StopObjectAnimation();
            L->PrepareObjectsAnimation();
            L->SetSlideAlphaBlend(true);
            if (!L->isVisible())
                L->show();
            L->SetWindowVisible(true);
            L->update();
            L->HideSnapShot();
            // No events run here: a command given after this show (a page
            // step, a hide, a click in a list) must not run inside it. The
            // window comes up at the opacity of the fade's start, which the
            // timer's first tick after it reaches the screen goes on from.
            L->StartObjectAnimation();
            L->StartTextFadeIn();
        }
        KeepZOrder(true);
        // A change that entered while the slide was shown runs its
        // animation again (before a hide that waited, which stops it).
        if (restartAnimation)
            L->StartObjectAnimation();
    }
    if (FHidePending)
        HideSlide();
}

void TOutScrControl::ShowSlideWindow()
{
    TSlideForm *L = m_slide;
    if (!L)
        return;
    L->StopTextFade();
    L->HideObjects();
    TakePendingBackground();
    L->SetAlphaBlend(true);
    const int alpha = std::clamp(NumberFormat::TruncToInt(double(L->WindowLevel) * 255), 0, 255);
    L->SetAlphaBlendValue(alpha);
    L->SetSlideAlpha(alpha);
    L->SetMirrorsAlpha(alpha);
    if (!L->WindowVisible() || !L->isVisible()) {
        L->show();
        L->SetWindowVisible(true);
    }
    L->update();
    L->StartWindowFadeIn();
    KeepZOrder(true);
}

bool TOutScrControl::ShowsSlide() const
{
    const TSlideForm *L = m_slide;
    if (!L || !L->WindowVisible() || FHidePending)
        return false;
    if (FOutputBusy || L->TextFadeState == fdIn)
        return true;
    // A hide over the common background lifts the slide to full opacity
    // before its fade-out takes the first step.
    return L->SlideAlpha() == 255 && L->TextFadeState != fdOut && !(L->FPhase & phTextFadeOut);
}

// ===========================================================================
// Hiding

void TOutScrControl::HideSlide()
{
    TSlideForm *L = m_slide;
    if (!L)
        return;
    if (FOutputBusy) {
        FHidePending = true;
        return;
    }
    FHidePending = false;
    L->StopObjectAnimation();
    // Under a black screen the operator has on the slide goes too, unseen.
    if (!L->IsBlackScreenOn())
        L->HideBlackScreen(1);
    L->TakeSnapShot();
    L->HideObjects();
    L->SetSlideAlphaBlend(true);
    const bool showCommon = OutScreenSettings::ShowCommonBackGr();
    L->SetCommonBackGrVisible(showCommon);
    if (L->WindowVisible()) {
        L->SetPhase(0);
        if (showCommon) {
            L->TextLevel = 1;
            L->SetSlideAlpha(255);
        }
        L->StartTextFadeOut();
    }
}

void TOutScrControl::HideSlideAndWait()
{
    TSlideForm *L = m_slide;
    if (!L)
        return;
    // The common background counts as off meanwhile, so that the whole window
    // fades; the setting itself stays as it was.
    const bool showCommon = OutScreenSettings::ShowCommonBackGr();
    OutScreenSettings::SetShowCommonBackGr(false);
    const auto restore = qScopeGuard([showCommon] { OutScreenSettings::SetShowCommonBackGr(showCommon); });
    // The program ends: a black screen goes with the slide.
    if (!FOutputBusy)
        L->HideBlackScreen(1);
    HideSlide();
    const bool running = L->FadesRunning();
    L->StopTextFade();
    ProcessMessages();
    if (running) {
        L->TextFadeState = fdOut;
        L->SetFadesRunning(true);
    } else {
        L->StopTextFade();
    }
    // The timer ends the fade; the bound only keeps a shut-down from hanging
    // on a fade that can no longer end.
    const int hideTime = std::max(0, OutScreenSettings::HideSlideTime());
    const int crossTime = std::max(0, OutScreenSettings::CrossfadeTime());
    const qint64 bound = 2 * (qint64(hideTime) + crossTime) + 5000;
    ProcessMessagesUntil([L] { return !L->FadesRunning(); }, int(std::min<qint64>(bound, 24 * 3600 * 1000)));
    L->StopObjectAnimation();
}

// ===========================================================================
// Background

void TOutScrControl::CopyPreviewBackground()
{
    TDIBImageList *list = OutScreenHost ? OutScreenHost->MainImageList() : nullptr;
    if (!list)
        return;
    const std::shared_ptr<TImage32> preview = list->Item(0);
    if (!preview)
        throw EListError::outOfBounds(0);
    const std::shared_ptr<TImage32> live = list->Item(1);
    if (!live)
        throw EListError::outOfBounds(1);
    // In place: every control showing the live background shows the new picture.
    *live = *preview;
    m_slide->Container().Invalidate();
}

void TOutScrControl::TakePendingBackground()
{
    if (!m_slide->PendingBackGr)
        return;
    CopyPreviewBackground();
    m_slide->PendingBackGr = false;
    // The live background is the preview's now, whatever was handed over
    // last: the next show copies its own page's picture again.
    m_lastBackIndex = -1;
    m_lastBackFlag.reset();
}

std::optional<QString> TOutScrControl::ShowBackGrImage(int index, bool flag)
{
    TSlideForm *L = m_slide;
    if (!L)
        return std::nullopt;
    if (index != 0 && index == m_lastBackIndex && m_lastBackFlag == flag)
        return std::nullopt;
    if (L->WindowVisible())
        L->TakeSnapShot();
    try {
        CopyPreviewBackground();
    } catch (const std::exception &) {
        // Not remembered: the same picture asked for again is copied again.
        return ExceptionText(std::current_exception());
    }
    m_lastBackIndex = index;
    m_lastBackFlag = flag;
    return std::nullopt;
}

void TOutScrControl::LinkBackGrImages()
{
    TSlideForm *L = m_slide;
    if (!L)
        return;
    L->Container().SetBackground(OutScreenHost ? OutScreenHost->MainImageList() : nullptr, 1);
    L->LinkCommonBackGr(nullptr, -1);
}

// ===========================================================================
// Placement

void TOutScrControl::SetOutputGeometry(int width, int height, int monitor)
{
    if (!m_slide)
        return;
    m_slide->DefaultWidth = width;
    m_slide->DefaultHeight = height;
    m_slide->MonitorNumber = monitor;
    PlaceOnMonitor();
}

QRect TOutScrControl::PlacementOf(int monitor, int defaultWidth, int defaultHeight) const
{
    const QList<QRect> monitors = Monitors::Rects();
    if (monitor > int(monitors.size())) {
        // Not attached: the default size in the middle of the first monitor.
        const QRect first = monitors.value(0);
        const QSize size = Monitors::HeldToDesktop(0, 0, defaultWidth, defaultHeight).size();
        const int w = size.width(), h = size.height();
        return Monitors::HeldToDesktop(first.left() + (first.width() - w) / 2, first.top() + (first.height() - h) / 2,
                                       w, h);
    }
    if (monitor <= 0)
        return customRect();
    return monitors[monitor - 1];
}

void TOutScrControl::PlaceOnMonitor()
{
    TSlideForm *L = m_slide;
    if (!L)
        return;
    const int count = int(Monitors::Rects().size());
    const int n = L->MonitorNumber;
    if (n == m_lastMonitor && count == m_lastMonitorCount)
        return;

    const QRect target = PlacementOf(n, L->DefaultWidth, L->DefaultHeight);
    L->RememberedLeft = target.left();
    L->RememberedTop = target.top();
    L->move(target.topLeft());
    // Lays the objects out for the new size and readies their animations.
    L->SetOutputSize(target.width(), target.height());
    m_lastMonitor = n;
    m_lastMonitorCount = count;
}

void TOutScrControl::SetOutputSize(int width, int height)
{
    if (m_slide)
        m_slide->SetOutputSize(width, height);
}

// ===========================================================================
// Window order

void TOutScrControl::KeepZOrder(bool focus)
{
    TSlideForm *L = m_slide;
    if (!L)
        return;
    QWidget *main = L->MainWindow.data();
    QList<TDoubleSlideForm *> mirrors;
    for (TDoubleSlideForm *mirror : L->Mirrors())
        if (!mirror->IsEmbedded())
            mirrors.append(mirror);
    // Raised from the lowest of the group up: each raise puts a window
    // directly above the one raised before.
    const auto raise = [](QWidget *w) {
        if (w && w->isVisible())
            w->raise();
    };
    if (mainformForeground()) {
        // The main window on top, the live window directly below it, the
        // mirrors below the live window.
        for (TDoubleSlideForm *mirror : mirrors)
            raise(mirror);
        raise(L);
        raise(main);
        if (focus && main && main->isVisible())
            main->activateWindow();
    } else {
        // The live window on top, the mirrors and then the main window below it.
        raise(main);
        for (TDoubleSlideForm *mirror : mirrors)
            raise(mirror);
        raise(L);
        if (focus && L->isVisible())
            L->ActivateSlideWindow();
    }
}

// ===========================================================================
// One-liners

void TOutScrControl::SetPercentFillingPage(float value)
{
    if (m_slide)
        m_slide->percentfillingpage = value;
}

void TOutScrControl::SetAnimTimerFreq(int hz)
{
    if (!m_slide || m_lastTimerFreq == hz)
        return;
    m_slide->SetTimersInterval(hz);
    m_lastTimerFreq = hz;
}

void TOutScrControl::UpdateFontSizeLimits()
{
    if (m_slide)
        m_slide->CalcFontSizeLimits();
}

void TOutScrControl::SetTransparencySupported(bool value)
{
    if (m_slide)
        m_slide->TransparencySupported = value;
}

void TOutScrControl::SetMainWindow(QWidget *window)
{
    if (m_slide)
        m_slide->MainWindow = window;
}
