#pragma once
// The live output window: the slide surface as a frameless window of its own
// on the presentation monitor (or a rectangle of the desktop), with its own
// taskbar entry, never taking the focus from the operator and never closed by
// the user. Its measuring timer steps the fades and animations for the whole
// run. Every frame it paints is kept for its mirror windows, which show that
// picture instead of rendering the slide again.
#include "core/RealTimerUnit.h"
#include "output/OutScreenUnit.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QStringList>

#include <memory>

class TDoubleSlideForm;

// The captions of the output windows come from the main window's text table
// once it exists: entry 10 the live window's ("Слайд"), entry 25 the mirrors'
// ("Дубль Слайда"); joined with " - " and the application title.
extern const QStringList *OutputCaptionTable;
enum TOutputCaption { ocSlide = 10, ocMirror = 25 };
QString OutputCaption(TOutputCaption entry);

class TSlideForm : public TOutScreenForm
{
    Q_OBJECT

public:
    TSlideForm();
    ~TSlideForm() override;

    // Where the controller last placed the window; restored when it is shown.
    int RememberedLeft = 0;
    int RememberedTop = 0;
    // The size used on a monitor that is not attached, and the monitor
    // number (from 1; 0 or less: the custom rectangle of the settings).
    int DefaultWidth = 800;
    int DefaultHeight = 600;
    int MonitorNumber = 1;
    // Stored only.
    bool TransparencySupported = false;
    // Nothing sets it: the window refuses every close.
    bool MayClose = false;
    // The next show takes the preview's background first.
    bool PendingBackGr = true;
    // The main window: the window-order partner, and where Space and the
    // mirrors' keys send the focus.
    QPointer<QWidget> MainWindow;

    // The animation timer; it runs from construction to destruction.
    TRealTimer &DIBTimerAnimation1() { return *m_timer; }

    // The frame last painted, at the surface's size (null before the first paint).
    const QImage &Frame() const { return m_frame; }

    // Mirror windows showing this window's frame. A mirror adds itself when it
    // is pointed at this window and leaves when it goes; index -1 marks the
    // main window's embedded mirror, the others are the monitor mirrors.
    void AddMirror(TDoubleSlideForm *mirror);
    void RemoveMirror(TDoubleSlideForm *mirror);
    QList<TDoubleSlideForm *> Mirrors() const;

    // Every monitor mirror takes the window's opacity and is shown without
    // being activated.
    void ShowMirrors();
    // The captions of the window and its mirrors from OutputCaptionTable
    // (after a change of language).
    void UpdateCaption();
    // Makes the window the active one although it does not take the focus
    // by a click; it gives the focus up again once another window is active.
    void ActivateSlideWindow();

    // Handlers.
    void FormShow();
    void FormHide();
    // False: the close is refused.
    bool FormCloseQuery();
    void DIBImageContainerAfterPaint();
    // Esc, Up, Down and Space; true when the key was handled.
    bool FormKeyDown(int key);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    void MirrorsAlphaChanged() override;

private:
    std::unique_ptr<TRealTimer> m_timer;
    std::unique_ptr<TRealTimerAnimation> m_timerAnimation;
    QImage m_frame;
    QList<QPointer<TDoubleSlideForm>> m_mirrors;
};

// The live output window of the running program; null before the start-up
// creates it and after it is gone.
extern TSlideForm *SlideForm;
