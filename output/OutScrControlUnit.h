#pragma once
// The output controller: the one object through which the main window shows,
// pages, empties and hides the live output window, hands it its background,
// places it on its monitor (again when monitors come and go) and keeps it in
// the window order with the main window and the mirrors.
#include <QObject>
#include <QRect>
#include <QString>

#include <optional>

class QWidget;
class TOutScreenSurface;
class TSlideForm;

class TOutScrControl : public QObject
{
public:
    explicit TOutScrControl(TSlideForm *slideForm);
    ~TOutScrControl() override;

    TSlideForm *SlideForm() const { return m_slide; }

    // The preview's texts, pages, current page, alignment and reference lines
    // onto the live window, which shows them (fading in, or changing the
    // shown slide).
    void ShowSlide(TOutScreenSurface *preview);
    // The same with every text empty.
    void ShowBlankSlide();
    // Page n (from 0) of the texts the live window holds.
    void ShowPage(int page);
    // The texts the live window holds laid out again in its style and fonts
    // as they are now, at the page it shows, with its reference lines: the
    // same slide restyled, changed to as a page turn is.
    void RestyleSlide();
    // Fades the slide out; while a show is under way the hide waits for its end.
    void HideSlide();
    // Hides and keeps dispatching events until the fade-out has ended (the
    // main window closing); the whole window fades, common background and all.
    void HideSlideAndWait();

    // Takes the preview's background (item 0 of the main window's pictures)
    // into the live one (item 1). The same index (other than 0) and flag as
    // last time copy nothing. A failed copy is not remembered: its reason
    // comes back for the caller to tell the operator.
    [[nodiscard]] std::optional<QString> ShowBackGrImage(int index, bool flag);
    // The next ShowBackGrImage copies whatever index it is given: the
    // pictures were listed anew, and an index may stand for another one now.
    void ForgetLastBackground()
    {
        m_lastBackIndex = -1;
        m_lastBackFlag.reset();
    }

    // The default size (for a monitor that is not attached) and the monitor
    // number (from 1; 0 or less: the custom rectangle), then PlaceOnMonitor.
    void SetOutputGeometry(int width, int height, int monitor);
    // Places the window: on its monitor, centred on the first one at the
    // default size when its monitor is not attached, or on the custom
    // rectangle. Nothing when the monitor number and the monitor count are
    // those of the last placement.
    void PlaceOnMonitor();
    // The rectangle PlaceOnMonitor gives for that monitor number and default
    // size, with the monitors and the custom rectangle as they are now.
    QRect PlacementOf(int monitor, int defaultWidth, int defaultHeight) const;
    // The next PlaceOnMonitor places the window whatever the last placement was.
    void ForgetLastMonitor() { m_lastMonitor = m_lastMonitorCount = -1; }
    void SetOutputSize(int width, int height);

    // Restacks the main window, the live window and the mirrors, and with
    // focus activates the main window (SetMainformForeground) or the live one.
    void KeepZOrder(bool focus);

    void SetPercentFillingPage(float value);
    // Applied only when the rate differs from the last one given.
    void SetAnimTimerFreq(int hz);
    void UpdateFontSizeLimits();
    // The live window shows the live background (item 1); its common
    // background is unlinked until the window is shown.
    void LinkBackGrImages();
    void SetTransparencySupported(bool value);
    void SetMainWindow(QWidget *window);

    // Shows the window at the window level and fades it in (the common
    // background comes up without a slide).
    void ShowSlideWindow();

    // A show is under way; a hide was asked for meanwhile.
    bool OutputBusy() const { return FOutputBusy; }
    // The live window shows a slide, or one is on its way there (a show
    // under way, its text fading in): a page step goes to it in its turn.
    // Not while it fades a slide out or a hide waits for the show's end.
    bool ShowsSlide() const;
    bool HidePending() const { return FHidePending; }

private:
    // The window's objects laid out for the texts it takes (one text or two).
    void FitLayoutToSlide();
    void BeginTextChange();
    void ApplyColors();
    void StartShow(bool restartAnimation);
    void FitReferTexts();
    // Item 0 of the main window's pictures into item 1, in place; raises when
    // one of them is missing. Nothing without a main window.
    void CopyPreviewBackground();
    void TakePendingBackground();

    TSlideForm *m_slide;
    std::optional<int> m_lastTimerFreq;
    int m_lastBackIndex = -1;
    std::optional<bool> m_lastBackFlag;
    int m_lastMonitor = -1;
    int m_lastMonitorCount = -1;
    bool FOutputBusy = false;
    bool FHidePending = false;
};
