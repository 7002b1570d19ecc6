#pragma once
// The host the slide surfaces read (OutScreenHost), made of the parts of the
// main window they use: its picture lists, the preview, the verse selection,
// the frame-rate label, and the window's commands for the live window's keys,
// the common background's fade and a mirror that closes. It keeps the state
// of a common-background switch that waits for the live window to be idle.
#include "mainwindow/window/QuoteUnit.h"
#include "output/OutScreenSurfaceUnit.h"

#include <functional>

class QLabel;
class TFrameRateDisplay;

struct TOutputHostParts
{
    // DIBImageListMain and DIBImageListExt.
    TDIBImageList *MainImages = nullptr;
    TDIBImageList *ExtImages = nullptr;
    // The preview; null before the window's first show.
    std::function<TOutScreenSurface *()> Preview;
    // The window's state the surfaces read and set.
    bool *TemplatePending = nullptr;
    const TVersRangeList *VerseRanges = nullptr;
    // Where the frame rate goes (the preview area, null before the window
    // has made it).
    std::function<TFrameRateDisplay *()> FrameRate;

    // The window's commands.
    std::function<QSize()> LiveWindowSize;
    std::function<void()> ShowSlideWindow;
    std::function<void()> LoadPendingCommonBackground;
    std::function<void()> HideSlide;
    std::function<void()> SlidePrevPage;
    std::function<void()> SlideNextPage;
    std::function<void()> DockSlideViewport;
};

class TWindowOutputHost : public TOutScreenHost
{
public:
    explicit TWindowOutputHost(TOutputHostParts parts) : m_parts(std::move(parts)) {}

    TDIBImageList *MainImageList() override { return m_parts.MainImages; }
    TOutScreenSurface *PreviewSurface() override;
    bool SlideTemplatePending() const override;
    void SetSlideTemplatePending(bool value) override;
    bool SelectedVerseRangesEmpty() const override;
    QSize LiveWindowSize() const override;
    void ShowSlideWindow() override;
    void LoadPendingCommonBackground() override;
    // A common-background switch requested while the live window changes
    // its text, and the state it asks for.
    bool CommonBackGrSwitchPending() const override { return m_switchPending; }
    bool PendingCommonBackGr() const override { return m_pendingValue; }
    void SetCommonBackGrSwitchPending(bool value) override { m_switchPending = value; }
    void SetPendingCommonBackGr(bool value) { m_pendingValue = value; }
    // The common background switched on or off on the live window (null:
    // none yet): while it changes its text the switch waits for the change
    // to end; a black screen ended but still showing goes. The value the
    // switch shows now.
    bool ToggleCommonBackGr(TOutScreenSurface *live);
    // The live window takes the switch unless it is changing its text (then
    // it takes it when the change ends).
    void ShowCommonBackGr(TOutScreenSurface *live);
    bool FrameRateVisible() const override;
    void SetFrameRateText(const QString &text) override;
    void HideSlide() override;
    void SlidePrevPage() override;
    void SlideNextPage() override;
    void DockSlideViewport() override;
    // The window's text table's entries in the loaded language.
    QString SampleText(TSampleText which) const override;
    TDIBImageList *ExtImageList() override { return m_parts.ExtImages; }
    // A template a surface could not read, in a box as the window's own.
    void EngineError(const TEngineError &error) override;

private:
    static void run(const std::function<void()> &command)
    {
        if (command)
            command();
    }
    TOutputHostParts m_parts;
    bool m_switchPending = false;
    bool m_pendingValue = false;
};
