#pragma once
// The lower right of the main window ("Panel_Preview"): the preview's panel
// (Panel2) with the viewport strip, the frame-rate label and the eight slide
// buttons, and the undocked slide viewport's own panel (Panel42) with its
// strip. The area builds and owns its controls under the names the language
// files address them by; the window puts the preview and the slide viewport
// into its panels and binds the operator's handlers.
#include <QList>
#include <QWidget>

class QAction;
class QLabel;
class QMenu;
class QToolButton;
class TCoolTabSet;

class TPreviewArea : public QWidget
{
public:
    explicit TPreviewArea(QWidget *parent = nullptr);
    // The popup over the viewport strips, owned by the window that shows it
    // (the language files find it among its components).
    void CreateViewportMenu(QWidget *owner);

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

    // The eight slide buttons in the order they stand.
    QList<QToolButton *> SlideButtons() const;
    // The slide viewport lies in the preview area (Panel42 hidden).
    bool SlideViewportDocked() const;
};

// Where the preview lies inside its panel: the output's aspect kept, three
// pixels of frame, centred across the spare room. A null rectangle while a
// side of the panel or of the output is 0 or less.
QRect FitPreviewRect(int panelWidth, int panelHeight, int outputWidth, int outputHeight);
