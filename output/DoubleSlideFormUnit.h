#pragma once
// A mirror window: repeats the live output window's picture on a further
// monitor or a rectangle of the desktop (a window of its own), or inside the
// main window's preview area (the embedded mirror, which the operator can
// float). It shows the frame the live window painted last, follows the live
// window's opacity, and over the embedded mirror a "no slide" placeholder
// shows through while the live window is transparent. Keys pressed in a mirror
// go to the main window.
#include "output/DIBContainerUnit.h"
#include "output/SlideFormUnit.h"
#include "output/cDIBSImage.h"

#include <QPointer>
#include <QRect>
#include <QWidget>

class QLabel;


class TDoubleSlideForm : public QWidget
{
    Q_OBJECT

public:
    // Posted to itself when it closes: wParam non-zero shows it again.
    static constexpr int UM_SHOWMIRROR = 1;
    // The placeholder's grey and white squares.
    static constexpr quint32 CheckerGrey = 0xFFCCCCCC;
    static constexpr quint32 CheckerWhite = 0xFFFFFFFF;

    // Without its own taskbar entry a mirror given an owner lies inside it.
    explicit TDoubleSlideForm(QWidget *owner = nullptr);
    ~TDoubleSlideForm() override;

    // One-shot switch: the next mirror made is a top-level window with its
    // own taskbar entry and no owner. That construction clears it.
    static bool NextOwnTaskbar;
    bool OwnTaskbar() const { return m_ownTaskbar; }

    // -1 the main window's embedded mirror, else the target's monitor index
    // (256 for a rectangle of its own).
    int MirrorIndex = -1;
    bool IsEmbedded() const { return MirrorIndex < 0; }
    // Set by the main window while the embedded mirror floats: the picture
    // keeps the ratio (width / height).
    bool AspectLock = false;
    double AspectRatio = 0;

    // The live window whose frame the mirror shows; the mirror joins its list.
    void SetSource(TSlideForm *live);
    TSlideForm *Source() const { return m_source.data(); }
    // The live window painted a new frame.
    void RefreshFrame();

    // The window's own opacity (applied while it is a window of its own).
    int AlphaBlendValue() const { return m_alphaBlendValue; }
    bool AlphaBlend() const { return m_alphaBlend; }
    void SetAlphaBlendValue(int value);
    void SetAlphaBlend(bool value);

    // The "no slide" placeholder over the picture: hidden until the main
    // window shows it on its embedded mirror.
    bool PlaceholderVisible() const { return m_placeholderVisible; }
    void SetPlaceholderVisible(bool value);
    int PlaceholderOpacity() const { return m_placeholderOpacity; }
    void SetPlaceholderOpacity(int value);
    void SetPlaceholderText(const QString &text);
    TDIBImagesText &DIBITNoSlide() { return *m_noSlide; }
    // Item 0 the picture (the live frame is drawn instead), item 1 the
    // placeholder's checkerboard.
    TDIBImageList &DIBIL() { return m_pictures; }

    // The picture's box in the window: the whole window, or with the aspect
    // lock the largest box of the ratio from the top-left corner.
    QRect ContainerRect() const { return m_container; }
    QLabel *Label1() const { return m_label; }

    // The checkerboard at the given size; drawn only while the placeholder shows.
    void DrawNoSlideBackground(int width, int height);

    // Handlers.
    void FormCreate();
    bool FormCanResize(int &newWidth, int &newHeight);
    void FormResize();
    bool FormCloseQuery();
    void FormClose();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;

private:
    void ForwardKey(QKeyEvent *event);
    void ApplyOpacity();

    bool m_ownTaskbar = false;
    QPointer<TSlideForm> m_source;
    QRect m_container;
    TDIBImageList m_pictures;
    std::unique_ptr<TDIBImagesText> m_noSlide;
    QLabel *m_label = nullptr;
    bool m_placeholderVisible = false;
    int m_placeholderOpacity = 0;
    int m_alphaBlendValue = 0;
    bool m_alphaBlend = true;
};

// Lets CreateMirrorForms open mirror windows of the live window SlideForm.
void InstallMirrorFormFactory();
