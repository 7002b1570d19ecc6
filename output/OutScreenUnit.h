#pragma once
// The slide surface as a window: a borderless widget that shows the frame its
// surface composes (the preview inside the main window, the live output
// window, the designer's canvas) and, as a window of its own, takes the
// visibility and opacity its surface's fades decide. Everything else is the
// surface's.
#include "output/OutScreenSurfaceUnit.h"

#include <QWidget>

class TOutScreenForm : public QWidget, public TOutScreenSurface
{
    Q_OBJECT

public:
    // With a parent the form is embedded and sized by it; without one it is
    // a borderless top-level window of the output's size.
    explicit TOutScreenForm(QWidget *parent = nullptr);
    ~TOutScreenForm() override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void ResizeSurface(int width, int height) override;
    void WindowVisibilityChanged() override;
    void WindowAlphaChanged() override;
};

// Lets the older renderer make its text objects from the fading label.
void InstallFadeLabelControls();
