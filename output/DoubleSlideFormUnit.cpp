/*
 * Shows the live window's latest frame, optionally with a checkerboard and a text over it.
 * SetSource puts the mirror on the live window's list; RefreshFrame only schedules a repaint, and
 * paintEvent reads the frame straight from the source. Each resize event runs FormCanResize, which
 * sets m_container, and then FormResize, which fits the overlay to that box, so the order matters.
 * Closing posts a command back to the window, which shows a mirror that was still visible again.
 */
#include "output/DoubleSlideFormUnit.h"

#include "output/MirrorFormsUnit.h"
#include "output/OutScreenSurfaceUnit.h"
#include "output/SlideFormUnit.h"
#include "platform/NumberFormat.h"
#include "platform/PostedCommand.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <utility>

bool TDoubleSlideForm::NextOwnTaskbar = false;

namespace {

const QString NoSlideText = QStringLiteral("Нет\r\nСлайда\r\n");
constexpr int NoSlideFontHeight = -53;
// The embedded mirror's height at which the placeholder has that font height.
constexpr int NoSlideDesignHeight = 234;

} // namespace

TDoubleSlideForm::TDoubleSlideForm(QWidget *owner) : QWidget(nullptr)
{
    setObjectName(QStringLiteral("DoubleSlideForm"));
    // Read and cleared in one step, so the switch can't carry over to the next mirror. When it was
    // set it wins over an owner, and the window stays top-level.
    m_ownTaskbar = std::exchange(NextOwnTaskbar, false);
    if (owner && !m_ownTaskbar) {
        setParent(owner);
    } else {
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
        setAttribute(Qt::WA_ShowWithoutActivating);
    }
    setAttribute(Qt::WA_OpaquePaintEvent);

    // Both items must exist before any resize or placeholder call, since DrawNoSlideBackground
    // addresses item 1.
    m_pictures.Add();
    m_pictures.Add();
    m_noSlide = std::make_unique<TDIBImagesText>();
    {
        const TUpdateParametersScope bracket(m_noSlide.get());
        TAggFont &font = m_noSlide->AggFont();
        font.SetName(QStringLiteral("Arial"));
        font.SetHeight(float(NoSlideFontHeight));
        font.SetColor(0xFFFFFF);
        font.SetOutlineColor(0x000000);
        font.SetOutlineWidth(1);
        font.SetShadowOffset(2);
        m_noSlide->SetAlignment(taCenter);
        m_noSlide->SetLayout(tlCenter);
        m_noSlide->SetCenter(true);
        m_noSlide->SetSyncDIBSizes(true);
        m_noSlide->SetCaption(NoSlideText);
    }
    m_noSlide->OnInvalidate = [this] { update(m_container); };

    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("Label1"));
    m_label->hide();

    resize(434, 320);
    // With m_alphaBlend true and the value 0 a top-level mirror starts fully transparent, until a
    // caller raises the value or turns blending off.
    ApplyOpacity();
    FormCreate();
}

TDoubleSlideForm::~TDoubleSlideForm()
{
    // The callback captures this, so it is cut before the members go. m_source reads null when the
    // live window was freed first, and then there is no list to leave.
    m_noSlide->OnInvalidate = nullptr;
    if (m_source)
        m_source->RemoveMirror(this);
}

void TDoubleSlideForm::FormCreate()
{
    setWindowTitle(OutputCaption(ocMirror));
}

void TDoubleSlideForm::SetSource(TSlideForm *live)
{
    if (m_source == live)
        return;
    // Leaves the old window's list before joining the new one, so a mirror is registered only with
    // its current source. Null is allowed and leaves no frame to draw.
    if (m_source)
        m_source->RemoveMirror(this);
    m_source = live;
    if (live)
        live->AddMirror(this);
    RefreshFrame();
}

void TDoubleSlideForm::RefreshFrame()
{
    update(m_container);
}

// ===========================================================================
// Opacity and placeholder

void TDoubleSlideForm::SetAlphaBlendValue(int value)
{
    m_alphaBlendValue = std::clamp(value, 0, 255);
    ApplyOpacity();
}

void TDoubleSlideForm::SetAlphaBlend(bool value)
{
    m_alphaBlend = value;
    ApplyOpacity();
}

void TDoubleSlideForm::ApplyOpacity()
{
    if (isWindow())
        setWindowOpacity(m_alphaBlend ? m_alphaBlendValue / 255.0 : 1.0);
}

void TDoubleSlideForm::SetPlaceholderVisible(bool value)
{
    if (value == m_placeholderVisible)
        return;
    m_placeholderVisible = value;
    // While hidden the checkerboard is sized but not drawn, so showing it has to draw it now.
    DrawNoSlideBackground(m_container.width(), m_container.height());
    update(m_container);
}

void TDoubleSlideForm::SetPlaceholderOpacity(int value)
{
    value = std::clamp(value, 0, 255);
    if (value == m_placeholderOpacity)
        return;
    m_placeholderOpacity = value;
    update(m_container);
}

void TDoubleSlideForm::SetPlaceholderText(const QString &text)
{
    m_noSlide->SetCaption(text);
}

void TDoubleSlideForm::DrawNoSlideBackground(int width, int height)
{
    TImage32 &picture = *m_pictures.Item(1);
    picture.SetSize(width, height);
    if (!m_placeholderVisible)
        return;
    // Squares of 8 pixels from a grey one in the top-left corner; the first
    // row and column of squares are a pixel narrower.
    for (int y = 0; y < picture.Height(); ++y) {
        quint32 *row = picture.ScanLine(y);
        // Adding 1 shifts the grid: x from 0 to 6 gives square 0, and 7 to 14 gives square 1.
        // Pixel (7, 0) has the sum 1 and is white; pixel (7, 7) has the sum 2 and is grey.
        const int squareRow = (y + 1) / 8;
        for (int x = 0; x < picture.Width(); ++x)
            row[x] = ((x + 1) / 8 + squareRow) % 2 == 0 ? CheckerGrey : CheckerWhite;
    }
}

// ===========================================================================
// Size

bool TDoubleSlideForm::FormCanResize(int &newWidth, int &newHeight)
{
    // The arguments are only read and no size is refused; the result is m_container. With a ratio
    // of 1.5, a window of 600 x 320 is limited by its height and gives 480 x 320, while 434 x 320
    // is limited by its width and gives 434 x 289. The height test also keeps the division from
    // meeting zero.
    if (AspectLock && AspectRatio > 0 && newHeight > 0) {
        if (double(newWidth) / newHeight >= AspectRatio)
            m_container = QRect(0, 0, NumberFormat::TruncToInt(newHeight * AspectRatio), newHeight);
        else
            m_container = QRect(0, 0, newWidth, NumberFormat::TruncToInt(newWidth / AspectRatio));
    } else {
        m_container = QRect(0, 0, newWidth, newHeight);
    }
    return true;
}

void TDoubleSlideForm::FormResize()
{
    const int w = m_container.width(), h = m_container.height();
    m_label->setText(QStringLiteral("W = %1, H = %2").arg(w).arg(h));
    DrawNoSlideBackground(w, h);
    const TUpdateParametersScope bracket(m_noSlide.get());
    m_noSlide->SetBounds(0, 0, w, h);
    // Scales the text with the box: a height of 234 gives -53, 468 gives -106, and 300 gives -67,
    // as integer division drops the fraction. Other mirrors keep their font height.
    if (IsEmbedded())
        m_noSlide->AggFont().SetHeight(float(h * NoSlideFontHeight / NoSlideDesignHeight));
}

void TDoubleSlideForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    int w = width(), h = height();
    FormCanResize(w, h);
    FormResize();
}

// ===========================================================================
// Painting

void TDoubleSlideForm::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    const QImage *frame = m_source ? &m_source->Frame() : nullptr;
    if (frame && !frame->isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform, frame->size() != m_container.size());
        painter.drawImage(m_container, *frame);
    }
    if (m_placeholderVisible && m_placeholderOpacity > 0) {
        painter.save();
        painter.translate(m_container.topLeft());
        painter.setOpacity(m_placeholderOpacity / 255.0);
        const TImage32 &checker = *m_pictures.Item(1);
        DrawImage32(painter, QRectF(0, 0, checker.Width(), checker.Height()), checker);
        m_noSlide->Paint(painter);
        painter.restore();
    }
}

// ===========================================================================
// Closing

bool TDoubleSlideForm::FormCloseQuery()
{
    // A monitor mirror passes the request on to the live window, which
    // refuses it; the mirror itself may close.
    if (!IsEmbedded() && m_source)
        m_source->close();
    return true;
}

void TDoubleSlideForm::FormClose()
{
    // Docking comes first, so isVisible() below reports the state it leaves behind.
    if (OutScreenHost)
        OutScreenHost->DockSlideViewport();
    // Handled once the close is over: a mirror visible now shows again.
    PostCommand(this, UM_SHOWMIRROR, isVisible() ? 1 : 0);
}

void TDoubleSlideForm::closeEvent(QCloseEvent *event)
{
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

bool TDoubleSlideForm::event(QEvent *event)
{
    if (const TPostedCommand *command = AsPostedCommand(event)) {
        if (command->Command() == UM_SHOWMIRROR) {
            if (command->WParam() != 0)
                show();
            return true;
        }
    }
    return QWidget::event(event);
}

// ===========================================================================
// Keys

void TDoubleSlideForm::ForwardKey(QKeyEvent *event)
{
    // Accepted even without a main window: Qt passes an ignored key on to the parent widget, so an
    // embedded mirror's key could otherwise arrive there a second time.
    event->accept();
    QWidget *main = m_source ? m_source->MainWindow.data() : nullptr;
    if (!main)
        return;
    if (main->isVisible() && main->isEnabled())
        main->activateWindow();
    // Delivered as if typed there, so the program's key dispatcher and the
    // main window's own keys see it.
    QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                   event->nativeVirtualKey(), event->nativeModifiers(), event->text(), event->isAutoRepeat(),
                   quint16(event->count()));
    QCoreApplication::sendEvent(main, &copy);
}

void TDoubleSlideForm::keyPressEvent(QKeyEvent *event)
{
    ForwardKey(event);
}

void TDoubleSlideForm::keyReleaseEvent(QKeyEvent *event)
{
    ForwardKey(event);
}

// ===========================================================================

void InstallMirrorFormFactory()
{
    // SlideForm is read when a mirror is made, not at installation. The switch is set right before
    // the constructor that clears it, and MirrorIndex before the window is shown, so its first
    // resize already sees the right IsEmbedded().
    CreateMirrorForm = [](int mirrorIndex) -> QWidget * {
        TDoubleSlideForm::NextOwnTaskbar = true;
        auto *form = new TDoubleSlideForm(nullptr);
        form->MirrorIndex = mirrorIndex;
        form->SetSource(SlideForm);
        return form;
    };
}
