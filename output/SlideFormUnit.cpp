/*
 * Shows the slide in a window of its own and hands each painted picture on to the mirror windows.
 * A timer started in the constructor drives the animation steps; a paint composes the surface into
 * an image, draws that image here and then has the mirrors refresh from it. Showing, hiding and
 * opacity changes are passed on to the mirrors as well. Keys become calls on the screen host, and
 * a close is refused unless MayClose is set. The timer must stop before the rest of the object
 * goes, which the destructor sees to.
 */
#include "output/SlideFormUnit.h"

#include "core/FoldersUnit.h"
#include "core/ParamsUnit.h"
#include "output/DoubleSlideFormUnit.h"
#include "output/OutScreenSettings.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QWindow>

// The constructor does not assign this pointer; the destructor clears it only while it still
// points at the window being destroyed.
TSlideForm *SlideForm = nullptr;
const QStringList *OutputCaptionTable = nullptr;

QString OutputCaption(TOutputCaption entry)
{
    // QStringList::value gives an empty string for an index past the end, so a table that is
    // missing, too short or blank at this entry falls back to the built-in caption.
    QString text = OutputCaptionTable ? OutputCaptionTable->value(entry) : QString();
    if (text.isEmpty())
        text = entry == ocSlide ? QStringLiteral("Слайд") : QStringLiteral("Дубль Слайда");
    return text + QStringLiteral(" - ") + ApplicationTitle();
}

TSlideForm::TSlideForm() : TOutScreenForm(nullptr)
{
    setObjectName(QStringLiteral("SlideForm"));
    // A top-level window without owner has its own taskbar entry; it is shown
    // without being activated and a click does not give it the focus.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    UpdateCaption();
    FHideObjectsWithoutSlide = true;
    SetSlideAlphaBlend(true);
    SetSlideAlpha(0);

    m_timer = std::make_unique<TRealTimer>();
    m_timer->SetPriority(tpHighest);
    m_timer->DebugInterval = Params && Params->DebugInterval;
    m_timerAnimation = std::make_unique<TRealTimerAnimation>(*m_timer);
    SetAnimationTimer(m_timerAnimation.get());
    // The callback captures this and is set before the timer is enabled, so no tick comes without
    // a handler and none may come after the form is gone.
    m_timer->SetOnTimer([this](TRealTimer *) { DIBTimerAnimation1Timer(); });
    m_timer->SetEnabled(true);
}

TSlideForm::~TSlideForm()
{
    // The wait for the timer's last tick dispatches events: a window on its
    // way out paints nothing, as the pictures it shows (the main window's
    // list) may be gone already.
    setUpdatesEnabled(false);
    // The timer goes first: its last tick may still be on its way.
    m_timer->SetEnabled(false);
    SetAnimationTimer(nullptr);
    m_timer.reset();
    // The exchange empties the member first, so a mirror that calls RemoveMirror in answer to
    // SetSource does not change the list being walked.
    for (const QPointer<TDoubleSlideForm> &mirror : std::exchange(m_mirrors, {}))
        if (mirror)
            mirror->SetSource(nullptr);
    if (SlideForm == this)
        SlideForm = nullptr;
}

void TSlideForm::UpdateCaption()
{
    setWindowTitle(OutputCaption(ocSlide));
    for (TDoubleSlideForm *mirror : std::as_const(m_mirrors))
        if (mirror)
            mirror->setWindowTitle(OutputCaption(ocMirror));
}

// ===========================================================================
// Mirrors

void TSlideForm::AddMirror(TDoubleSlideForm *mirror)
{
    // A mirror held twice would be refreshed twice for each paint.
    if (mirror && !m_mirrors.contains(mirror))
        m_mirrors.append(mirror);
}

void TSlideForm::RemoveMirror(TDoubleSlideForm *mirror)
{
    m_mirrors.removeAll(mirror);
}

QList<TDoubleSlideForm *> TSlideForm::Mirrors() const
{
    // A copy, so mirrors may join or leave while a caller loops over it. The pointers are
    // unguarded: a mirror must not be deleted during such a loop.
    QList<TDoubleSlideForm *> list;
    for (const QPointer<TDoubleSlideForm> &mirror : m_mirrors)
        if (mirror)
            list.append(mirror.data());
    return list;
}

void TSlideForm::ShowMirrors()
{
    for (TDoubleSlideForm *mirror : Mirrors()) {
        if (mirror->IsEmbedded())
            continue;
        // Opacity is handed over before show(), so the mirror does not appear with an outdated
        // one.
        mirror->SetAlphaBlend(AlphaBlend());
        mirror->SetAlphaBlendValue(AlphaBlendValue());
        mirror->show();
    }
}

void TSlideForm::MirrorsAlphaChanged()
{
    for (TDoubleSlideForm *mirror : Mirrors()) {
        if (mirror->IsEmbedded()) {
            // An embedded mirror is no window of its own, so it gets a placeholder opacity instead
            // of window blending.
            mirror->SetPlaceholderOpacity(MirrorPlaceholderOpacity());
        } else {
            mirror->SetAlphaBlendValue(MirrorsAlpha());
            mirror->SetAlphaBlend(MirrorsAlphaBlend());
        }
    }
}

void TSlideForm::DIBImageContainerAfterPaint()
{
    // Only a hidden embedded mirror is skipped; monitor mirrors are refreshed even while hidden.
    for (TDoubleSlideForm *mirror : Mirrors())
        if (!mirror->IsEmbedded() || mirror->isVisible())
            mirror->RefreshFrame();
}

// ===========================================================================
// The window

void TSlideForm::paintEvent(QPaintEvent *)
{
    // Composed once: the mirrors show this picture.
    const QSize size(Width(), Height());
    // A new QImage has undefined pixels and a reused one still holds the last picture, so Paint
    // has to cover the whole surface.
    if (m_frame.size() != size)
        m_frame = QImage(size, QImage::Format_ARGB32_Premultiplied);
    {
        // The inner scope ends this painter before the image is drawn on the window.
        QPainter painter(&m_frame);
        Paint(painter);
    }
    QPainter painter(this);
    painter.drawImage(0, 0, m_frame);
    painter.end();
    DIBImageContainerAfterPaint();
}

void TSlideForm::showEvent(QShowEvent *event)
{
    TOutScreenForm::showEvent(event);
    // Qt can also send a show event when the window system restores the window, so FormShow must
    // bear being repeated.
    FormShow();
}

void TSlideForm::hideEvent(QHideEvent *event)
{
    TOutScreenForm::hideEvent(event);
    FormHide();
}

void TSlideForm::FormShow()
{
    if (OutScreenHost) {
        if (TDIBImageList *list = OutScreenHost->MainImageList()) {
            Container().SetBackground(list, 1);
            LinkCommonBackGr(list, 2);
        }
    }
    // The common background lowest, its twin directly above it.
    Container().SendToBack(&DIBImageCommonBackGrDbl());
    // Sent back last and therefore lowest; swapping the two calls would swap the layers.
    Container().SendToBack(&DIBImageCommonBackGr());
    SetCommonBackGrVisible(OutScreenSettings::ShowCommonBackGr());
    if (pos() != QPoint(RememberedLeft, RememberedTop))
        move(RememberedLeft, RememberedTop);
    ShowMirrors();
}

void TSlideForm::FormHide()
{
    for (TDoubleSlideForm *mirror : Mirrors())
        if (!mirror->IsEmbedded())
            mirror->hide();
}

bool TSlideForm::FormCloseQuery()
{
    if (MayClose)
        return true;
    // Running fades go on.
    if (isVisible())
        SetFadesRunning(true);
    return false;
}

void TSlideForm::closeEvent(QCloseEvent *event)
{
    if (!FormCloseQuery()) {
        // Left accepted, the event would let Qt hide the window.
        event->ignore();
        return;
    }
    if (isVisible())
        StopTextFade();
    event->accept();
}

// The flag is changed on the QWindow because QWidget::setWindowFlags would hide the window. It is
// cleared before activation is requested, and changeEvent sets it again when the window stops
// being active.
void TSlideForm::ActivateSlideWindow()
{
    // The window takes the focus only while it is meant to be active.
    if (QWindow *window = windowHandle())
        window->setFlag(Qt::WindowDoesNotAcceptFocus, false);
    activateWindow();
}

void TSlideForm::changeEvent(QEvent *event)
{
    TOutScreenForm::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        if (QWindow *window = windowHandle())
            window->setFlag(Qt::WindowDoesNotAcceptFocus, true);
}

// ===========================================================================
// Keys

bool TSlideForm::FormKeyDown(int key)
{
    // The four keys count as handled even without a host or main window, so they do not travel on
    // to the base class.
    switch (key) {
    case Qt::Key_Escape:
        if (OutScreenHost)
            OutScreenHost->HideSlide();
        return true;
    case Qt::Key_Space:
        if (MainWindow)
            MainWindow->activateWindow();
        return true;
    case Qt::Key_Up:
        if (OutScreenHost)
            OutScreenHost->SlidePrevPage();
        return true;
    case Qt::Key_Down:
        if (OutScreenHost)
            OutScreenHost->SlideNextPage();
        return true;
    default:
        return false;
    }
}

void TSlideForm::keyPressEvent(QKeyEvent *event)
{
    if (FormKeyDown(event->key())) {
        event->accept();
        return;
    }
    TOutScreenForm::keyPressEvent(event);
}
