#pragma once
// The lower right of the main window ("Panel_Preview"): the preview's panel
// (Panel2) with the viewport strip, the frame-rate label and the eight slide
// buttons, and the undocked slide viewport's own panel (Panel42) with its
// strip. The area builds and owns its controls under the names the language
// files address them by, and owns what the strips do: tab 0 shows the
// preview, tab 1 the slide viewport (the live window's picture) in its place;
// the slide viewport undocks into Panel42 beside the preview and docks back,
// each fitted to the output. The slide buttons tell the host which was
// clicked or pressed. The window makes the preview and the slide viewport in
// the area's panel and hands them over through a host.
#include <QList>
#include <QSize>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QToolButton;
class TCoolTabSet;

// What the area needs of the window around it: the preview and the slide
// viewport it places, the settings the strips' choices go to, the room the
// undocked panel takes beside it, and the commands of the slide buttons.
class TPreviewHost
{
public:
    virtual ~TPreviewHost() = default;
    // The preview and the size of the output it is drawn for; null before
    // the first show.
    virtual QWidget *Preview() const = 0;
    virtual QSize PreviewTarget() const = 0;
    // The slide viewport; null before the first show (or without a live
    // window).
    virtual QWidget *SlideViewport() const = 0;
    // The slide viewport takes the live window's picture as it is now, also
    // while that is hidden, before it shows in place of the preview.
    virtual void RefreshSlideViewport() = 0;
    // Docked back, the slide viewport no longer keeps its own aspect.
    virtual void ReleaseSlideViewportAspect() = 0;
    // The strips' choices for the next start: the tab ("SelectViewPortMode")
    // and whether the slide viewport lies beside the preview
    // ("RealViewportPos").
    virtual void ViewportTabChosen(int tab) = 0;
    virtual void SlideViewportUndocked(bool undocked) = 0;
    // The undocked panel shown or hidden by `change`: its room is taken
    // from or given back to the panel beside the area.
    virtual void ChangeRoomBeside(const std::function<void()> &change) = 0;
    // A slide button clicked, and pressed with any mouse button (a quick
    // second press arrives as a double click): the window posts the
    // button's command (by its Tag) on the click or on the press, as its
    // setting says.
    virtual void SlideButtonClicked(QToolButton *button) = 0;
    virtual void SlideButtonPressed(QToolButton *button) = 0;
};

// Where the live window's frame rate is written: the label of the preview
// area, shown with the setting "ShowFPS".
class TFrameRateDisplay
{
public:
    virtual ~TFrameRateDisplay() = default;
    virtual bool FrameRateShown() const = 0;
    virtual void SetFrameRateText(const QString &text) = 0;
};

class TPreviewArea : public QWidget, public TFrameRateDisplay
{
public:
    enum TViewportTab { vtPreview = 0, vtSlide = 1 };

    // The area of the window that `host` answers (none: the steps go to no
    // one), the strips, the menu and the slide buttons bound to the area's
    // steps. The popup over the viewport strips is owned by menuOwner, the
    // window that shows it (the language files find it among its
    // components); its items undock and dock the slide viewport.
    TPreviewArea(std::unique_ptr<TPreviewHost> host, QWidget *menuOwner);
    // An area with neither host nor menu: its parts alone.
    TPreviewArea();
    ~TPreviewArea() override;

    // The eight slide buttons in the order they stand.
    QList<QToolButton *> SlideButtons() const;
    // The dark panel the preview and the docked slide viewport are made in.
    QWidget *ViewHolder() const;
    // The preview's panel, which the background pickers open at (its
    // bottom-right corner) and the plug-ins place their dialogs from (its
    // top-left one).
    QWidget *DialogAnchor() const;
    // The tab captions taken from the two hidden labels the language files
    // translate.
    void LocalizeTabCaptions();
    // The live window's frame rate (the setting "ShowFPS").
    void ShowFrameRate(bool shown);
    bool FrameRateShown() const override;
    void SetFrameRateText(const QString &text) override;

    // The slide viewport lies in the preview area (Panel42 hidden).
    bool SlideViewportDocked() const;
    // Either strip chose a tab (the host stores it): the preview, or the
    // slide viewport in its place with the live window's picture.
    void ShowViewportTab(int tab);
    // The strip shows the stored tab when it has it (a start).
    void SelectViewportTab(int tab);
    // Over tab 1 the strip offers the menu; elsewhere, and off the tabs,
    // nothing.
    void OfferViewportMenu(int tab);
    void WithdrawViewportMenu();
    // The menu about to open: undocking while docked, docking while not.
    void PrepareViewportMenu();
    // The slide viewport into Panel42 beside the preview, the strip left
    // with the preview's tab; and back, tab 1 returning.
    void UndockSlideViewport();
    void DockSlideViewport();
    // The preview fitted to the output inside its panel (the docked slide
    // viewport over it); the slide viewport over the preview's bounds when
    // docked, fitted inside its own panel when not.
    void FitPreview();
    void PlaceSlideViewport();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class PreviewAreaProbe;

    void createViewportMenu(QWidget *owner);
    void bindControls();
    void showViewportPanel(bool shown);

    std::unique_ptr<TPreviewHost> m_host;

    QWidget *Panel2 = nullptr;
    // Tab 0 the preview, tab 1 the slide viewport (only while it is docked).
    TCoolTabSet *CTSSelectViewport = nullptr;
    // The dark panel the preview and the docked slide viewport lie on.
    QWidget *PreviewPanel = nullptr;
    // The slide buttons; their Tag picks the command they post.
    QToolButton *SBShowOutScr = nullptr;
    QToolButton *SBHideOutScr = nullptr;
    QToolButton *PSBPrewievPrev = nullptr;
    QToolButton *PSBPrewievNext = nullptr;
    QToolButton *PSBAllPrev = nullptr;
    QToolButton *PSBAllNext = nullptr;
    QToolButton *PSBBlackScreen = nullptr;
    QToolButton *PSBBlankSlide = nullptr;
    // The undocked slide viewport's panel, hidden while it is docked, with
    // one tab heading it (its popup is PMSelViewport).
    QWidget *Panel42 = nullptr;
    TCoolTabSet *CTSRealViewport = nullptr;
    QWidget *PreviewRealPanel = nullptr;
    // Undocking and docking the slide viewport.
    QMenu *PMSelViewport = nullptr;
    QAction *NUnDocSlideViewport = nullptr;
    QAction *NDocSlideViewport = nullptr;
    // Hidden carriers of the viewport tab captions.
    QLabel *Label3D2 = nullptr;
    QLabel *Label3D21 = nullptr;
    // The live window's frame rate, shown with the setting "ShowFPS".
    QLabel *Label3D13 = nullptr;
};

// Where the preview lies inside its panel: the output's aspect kept, three
// pixels of frame, centred across the spare room. A null rectangle while a
// side of the panel or of the output is 0 or less.
QRect FitPreviewRect(int panelWidth, int panelHeight, int outputWidth, int outputHeight);
