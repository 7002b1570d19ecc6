#pragma once
// The slide surface as a window: a borderless widget that shows the frame its
// surface composes (the preview inside the main window, the live output
// window, the designer's canvas) and, as a window of its own, takes the
// visibility and opacity its surface's fades decide. As the designer's canvas
// it carries the selection frame and its handles and routes the mouse to the
// surface's editing. Everything else is the surface's.
#include "output/OutScreenSurfaceUnit.h"

#include <QWidget>

#include <array>

class TOutScreenForm : public QWidget, public TOutScreenSurface
{
    Q_OBJECT

public:
    // With a parent the form is embedded and sized by it; without one it is
    // a borderless top-level window of the output's size.
    explicit TOutScreenForm(QWidget *parent = nullptr);
    ~TOutScreenForm() override;

    // The selection frame (a one-pixel outline) and the handles PVertex1 to
    // PVertex8 and PVertexCentr, in TFrameHandle order; hidden until an
    // object is selected in editor mode.
    QWidget *PFrame = nullptr;
    std::array<QWidget *, FrameHandleCount> PVertex{};

    // Shown: in editor mode the frame's outline and the drags' scale.
    void FormShow();
    // The frame widget becomes its hollow outline.
    void SetFrameRegion(QWidget *frame);
    // Mouse on the surface (a control, or null for the container), in editor mode.
    void DIBMouseDown(TSlideControl *sender);
    void DIBMouseMove();
    void DIBMouseUp();
    // Mouse on a handle; the cursor's screen position.
    void PVertexMouseDown(QWidget *handle, const QPoint &cursor);
    void PVertexMouseMove(const QPoint &cursor);
    void PVertexMouseUp();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void ResizeSurface(int width, int height) override;
    void SelectionFrameChanged() override;
    void MoveCursorTo(const QPoint &screen) override;
    void WindowVisibilityChanged() override;
    void WindowAlphaChanged() override;

private:
    void CreateSelectionFrame();
    // The mouse went down on a selected object and is still down.
    bool m_objectDrag = false;
};

// Lets the older renderer make its text objects from the fading label.
void InstallFadeLabelControls();
