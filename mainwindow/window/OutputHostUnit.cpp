/*
 * Answers the slide surfaces from the parts the window handed over and passes their commands back
 * to it. A part left unset is tolerated: a query gives null, false, an empty size or an empty
 * selection, and a command does nothing. The common background works in two steps that share the
 * pending flag and value: ToggleCommonBackGr either settles the switch or leaves it waiting, and
 * ShowCommonBackGr later hands it to the live window.
 */
#include "mainwindow/window/OutputHostUnit.h"

#include "core/ParamsUnit.h"
#include "mainwindow/panels/CommonBackGrUnit.h"
#include "mainwindow/window/MainMessagesUnit.h"
#include "mainwindow/panels/PreviewAreaUnit.h"
#include "platform/MessageBoxUnit.h"

#include <QLabel>

TOutScreenSurface *TWindowOutputHost::PreviewSurface()
{
    return m_parts.Preview ? m_parts.Preview() : nullptr;
}

bool TWindowOutputHost::SlideTemplatePending() const
{
    return m_parts.TemplatePending && *m_parts.TemplatePending;
}

void TWindowOutputHost::SetSlideTemplatePending(bool value)
{
    if (m_parts.TemplatePending)
        *m_parts.TemplatePending = value;
}

bool TWindowOutputHost::SelectedVerseRangesEmpty() const
{
    return !m_parts.VerseRanges || m_parts.VerseRanges->isEmpty();
}

QSize TWindowOutputHost::LiveWindowSize() const
{
    return m_parts.LiveWindowSize ? m_parts.LiveWindowSize() : QSize();
}

void TWindowOutputHost::ShowSlideWindow()
{
    run(m_parts.ShowSlideWindow);
}

void TWindowOutputHost::LoadPendingCommonBackground()
{
    run(m_parts.LoadPendingCommonBackground);
}

bool TWindowOutputHost::FrameRateVisible() const
{
    // The display is asked for at each call and not kept, so one made later is picked up.
    const TFrameRateDisplay *display = m_parts.FrameRate ? m_parts.FrameRate() : nullptr;
    return display && display->FrameRateShown();
}

void TWindowOutputHost::SetFrameRateText(const QString &text)
{
    if (TFrameRateDisplay *display = m_parts.FrameRate ? m_parts.FrameRate() : nullptr)
        display->SetFrameRateText(text);
}

// Also the live window's keys: Esc, Up and Down.
void TWindowOutputHost::HideSlide()
{
    run(m_parts.HideSlide);
}

void TWindowOutputHost::SlidePrevPage()
{
    run(m_parts.SlidePrevPage);
}

void TWindowOutputHost::SlideNextPage()
{
    run(m_parts.SlideNextPage);
}

// Any mirror window that closes brings the slide viewport back into the preview area.
void TWindowOutputHost::DockSlideViewport()
{
    run(m_parts.DockSlideViewport);
}

QString TWindowOutputHost::SampleText(TSampleText which) const
{
    // By TSampleText.
    static constexpr int entries[] = {tmSampleQuote, tmSampleRefer, tmSampleQuote2, tmSampleRefer2,
                                      tmSampleShortRefer2};
    return MainTextMessages.value(entries[which]);
}

// Takes a snapshot of the switch and the live window, lets ToggleCommonBackGrState decide, then
// carries the decision out. Without a live window the text and black-screen fields keep their
// defaults.
bool TWindowOutputHost::ToggleCommonBackGr(TOutScreenSurface *live)
{
    TCommonBackGrState state;
    state.shown = Params && Params->ShowCommonBackGr;
    state.switchPending = m_switchPending;
    state.pendingValue = m_pendingValue;
    if (live) {
        state.textChanging = live->FPhase != 0;
        state.windowFadingIn = live->WindowFadeState == fdIn;
        state.blackScreenOn = live->IsBlackScreenOn();
        state.textVisible = live->TextLevel != 0;
    }
    const TCommonBackGrToggle toggle = ToggleCommonBackGrState(state);
    if (toggle.deferred) {
        // A deferred switch leaves Params untouched; the value waits here, and the next toggle
        // sees it through the snapshot.
        m_pendingValue = toggle.value;
        m_switchPending = true;
    } else {
        if (toggle.showAtOnce && live) {
            // Shown at full opacity straight away, without a fade.
            live->SetCommonBackGrVisible(true);
            live->SetCommonBackGrAlpha(255);
        }
        if (Params)
            Params->ShowCommonBackGr = toggle.value;
    }
    // A black screen ended but still showing its picture is taken away.
    if (live && live->BlackState == bkNone && live->DIBImageBlackScreen().Visible()) {
        live->BlackState = bkBlack;
        live->HideBlackScreen(0);
    }
    return toggle.value;
}

void TWindowOutputHost::ShowCommonBackGr(TOutScreenSurface *live)
{
    // During a change of text the live window takes the waiting switch when it ends.
    if (live && live->FPhase != 0)
        return;
    // Cleared before the live window is called, so it finds no switch pending if it asks
    // meanwhile; the pending value itself stays readable.
    m_switchPending = false;
    if (live)
        live->ApplyPendingCommonBackGr();
}

void TWindowOutputHost::EngineError(const TEngineError &error)
{
    ShowMessageBox(error.Text, error.Caption, error.Kind);
}
