/*
 * Builds and runs a small frameless splash window: it paints the title picture, raises the
 * window's opacity tick by tick, and shows loading progress with a caption and two bars. The free
 * functions at the end create and delete the single instance held in FormTitle, while the class
 * drives itself from its show event and its timer. The timer's enabled state is shared: showing
 * starts it, full opacity or another window taking over stops it, and WaitFadeIn waits for that
 * stop. Progress calls repaint at once, so they show even when the caller does not return to the
 * event loop between steps.
 */
#include "core/TitleUnit.h"

#include "core/ControlClassesUnit.h"
#include "core/FoldersUnit.h"
#include "core/RealTimerUnit.h"
#include "platform/ThreadUnit.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QProgressBar>
#include <QRadialGradient>
#include <QScreen>

#include <algorithm>

TFormTitle *FormTitle = nullptr;

namespace {

constexpr int TitleWidth = 453;
constexpr int TitleHeight = 303;
// Opacity added per timer tick: 255 / 15 = 17 ticks from transparent to opaque, so at 10 ms a tick
// the fade takes at least about 170 ms.
constexpr int FadeStep = 15;
constexpr int Margin = 8;

QProgressBar *newBar(const char *name, QWidget *parent)
{
    auto *bar = new QProgressBar(parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setTextVisible(false);
    bar->setRange(0, 100);
    // A new QProgressBar stands below its minimum, so without this the first step would only bring
    // it to 0.
    bar->setValue(0);
    bar->resize(75, 13);
    return bar;
}

void setTextColor(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

// The value is capped because QProgressBar ignores one beyond its range. With a maximum of 7 the
// eighth call leaves the bar at 7.
void advance(QProgressBar *bar)
{
    bar->setValue(std::min(bar->value() + 1, bar->maximum()));
    bar->repaint();
}

} // namespace

QString VersionText()
{
    int major = 0, minor = 0, release = 0, build = 0;
    GetFileVersion(major, minor, release, build);
    return QStringLiteral("%1.%2.%3.%4").arg(major).arg(minor).arg(release).arg(build);
}

// The size is in pixels, not points, so the lettering fits the fixed-size picture whatever the
// screen's resolution. The style hint picks a sans-serif substitute where the named family is not
// installed.
QFont TitleFont(int pixelSize, bool bold)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QImage TitlePicture()
{
    QImage image(TitleWidth, TitleHeight, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    QLinearGradient sky(0, 0, 0, TitleHeight);
    sky.setColorAt(0, QColor(0xA5, 0xCC, 0xEF));
    sky.setColorAt(1, QColor(0x1F, 0x4E, 0x85));
    p.fillRect(image.rect(), sky);
    QRadialGradient light(QPointF(TitleWidth / 2.0, 30), TitleWidth * 0.6);
    light.setColorAt(0, QColor(255, 255, 255, 120));
    light.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(image.rect(), light);

    p.setFont(TitleFont(64, true));
    const QString name = QStringLiteral("Lumiscript");
    const QRect nameBox(0, 84, TitleWidth, 90);
    // The name is drawn twice: first a translucent dark copy 3 pixels right and down as a shadow,
    // then the white one over it.
    p.setPen(QColor(0x10, 0x2A, 0x4A, 150));
    p.drawText(nameBox.translated(3, 3), Qt::AlignCenter, name);
    p.setPen(Qt::white);
    p.drawText(nameBox, Qt::AlignCenter, name);

    p.setPen(QPen(QColor(255, 255, 255, 170), 1));
    // The half-pixel height centres the 1-pixel pen on row 178; at a whole number antialiasing
    // would smear the line over two rows.
    p.drawLine(QPointF(TitleWidth * 0.25, 178.5), QPointF(TitleWidth * 0.75, 178.5));

    p.setFont(TitleFont(24, false));
    p.setPen(Qt::white);
    // "V2.3" of "Lumiscript V2.3"
    p.drawText(QRect(0, 184, TitleWidth, 36), Qt::AlignCenter, ApplicationTitle().section(QLatin1Char(' '), 1));
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

TFormTitle::TFormTitle(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FormTitle"));
    setFixedSize(TitleWidth, TitleHeight);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0xA5, 0xCC, 0xEF));
    setPalette(palette);
    setAutoFillBackground(true);
    setWindowOpacity(0);

    // Created before the labels and bars: later siblings stack above earlier ones, so the picture
    // stays behind them.
    DIBImTitle = new TDIBImage(this);
    DIBImTitle->setObjectName(QStringLiteral("DIBImTitle"));
    DIBImTitle->setGeometry(rect());
    DIBImTitle->setCursor(Qt::WaitCursor);

    DIBFLLoad = new QLabel(this);
    DIBFLLoad->setObjectName(QStringLiteral("DIBFLLoad"));
    QFont loadFont = DIBFLLoad->font();
    loadFont.setBold(true);
    loadFont.setUnderline(true);
    DIBFLLoad->setFont(loadFont);
    setTextColor(DIBFLLoad, QColor(0x80, 0x00, 0x00));
    DIBFLLoad->move(Margin, Margin);

    PBSubTitle = newBar("PBSubTitle", this);
    // Placed by the font's height, as the caption has no text yet.
    PBSubTitle->move(Margin, Margin + DIBFLLoad->fontMetrics().height() + 4);
    PBSubTitle->hide();

    DIBFLVers = new QLabel(this);
    DIBFLVers->setObjectName(QStringLiteral("DIBFLVers"));
    setTextColor(DIBFLVers, QColor(0xF0, 0xF4, 0xFA));

    PBTitle = newBar("PBTitle", this);
    PBTitle->setMaximum(7);
    PBTitle->move(TitleWidth - Margin - PBTitle->width(), TitleHeight - Margin - PBTitle->height());

    RealTimer1 = new TRealTimer(this);
    RealTimer1->setObjectName(QStringLiteral("RealTimer1"));
    RealTimer1->SetInterval(10);
    RealTimer1->SetPriority(tpNormal);
    RealTimer1->SetOnTimer([this](TRealTimer *) { RealTimer1Timer(); });

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // Runs last because it fills the child widgets made above.
    FormCreate();
    // A window that comes up while the splash lives is seen before it is
    // mapped (Qt sends a window its show event first).
    qApp->installEventFilter(this);
}

TFormTitle::~TFormTitle()
{
    qApp->removeEventFilter(this);
    FormDestroy();
    // The timer goes first: no tick may reach a half-destroyed window.
    delete RealTimer1;
    RealTimer1 = nullptr;
    // A splash that is not the shared one leaves the pointer alone.
    if (FormTitle == this)
        FormTitle = nullptr;
}

void TFormTitle::FormCreate()
{
    // The splash is a courtesy: whatever fails here leaves it plainer, no more.
    try {
        DIBImTitle->SetPicture(TitlePicture());
        DIBFLVers->setText(QStringLiteral("Build: ") + VersionText());
        DIBFLVers->adjustSize();
        // Needs the height that adjustSize has just set, to rest the label on the bottom margin.
        DIBFLVers->move(Margin, TitleHeight - Margin - DIBFLVers->height());
        DIBFLLoad->adjustSize();
    } catch (const std::exception &) {
    }
}

void TFormTitle::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    FormShow();
}

bool TFormTitle::eventFilter(QObject *watched, QEvent *event)
{
    // The window manager keeps the splash above every other window: a
    // dialog shown now would lie under it and take no clicks. The splash
    // goes first, for the rest of its life; the start-up steps it still
    // counts are simply not shown.
    if (event->type() == QEvent::Show && watched != this && watched->isWidgetType() && isVisible()) {
        // The isWidgetType test above is what makes this cast valid.
        if (const auto *window = static_cast<const QWidget *>(watched); TakesSplashPlace(window)) {
            // Stopping the timer also ends a WaitFadeIn in progress, which would otherwise go on
            // until the hidden splash was opaque.
            RealTimer1->SetEnabled(false);
            hide();
        }
    }
    // The event is passed on, so the other window still comes up as usual.
    return QWidget::eventFilter(watched, event);
}

void TFormTitle::FormShow()
{
    RealTimer1->SetEnabled(true);
}

void TFormTitle::setAlpha(int value)
{
    m_alpha = std::clamp(value, 0, 255);
    setWindowOpacity(m_alpha / 255.0);
}

void TFormTitle::RealTimer1Timer()
{
    setAlpha(m_alpha + FadeStep);
    if (m_alpha >= 255)
        RealTimer1->SetEnabled(false);
    repaint();
}

void TFormTitle::WaitFadeIn()
{
    // Waits on the timer rather than on the opacity, because eventFilter can stop the fade before
    // it reaches 255.
    ProcessMessagesUntil([this] { return !RealTimer1->Enabled(); });
    repaint();
}

void TFormTitle::SetLoadingText(const QString &text)
{
    DIBFLLoad->setText(text);
    DIBFLLoad->adjustSize();
    DIBFLLoad->repaint();
}

void TFormTitle::StartSubProgress(int total)
{
    // A negative total counts as 0. The range 0 to 0 makes Qt draw a busy indicator, and
    // StepSubProgress then stays at 0.
    PBSubTitle->setRange(0, std::max(total, 0));
    PBSubTitle->setValue(0);
    PBSubTitle->show();
    PBSubTitle->repaint();
}

void TFormTitle::StepSubProgress()
{
    advance(PBSubTitle);
}

void TFormTitle::EndLoading()
{
    PBSubTitle->hide();
    SetLoadingText(QString());
    StepStartup();
}

void TFormTitle::StepStartup()
{
    advance(PBTitle);
}

bool TakesSplashPlace(const QWidget *window)
{
    // Child widgets get show events too, so anything that is not a window of its own is turned
    // away here.
    if (!window || !window->isWindow() || qobject_cast<const TFormTitle *>(window))
        return false;
    // Decided before the flag test below, since a popup or tooltip may also carry the stay-on-top
    // hint and would then hide the splash.
    switch (window->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::SplashScreen:
    case Qt::Desktop:
        return false;
    default:
        break;
    }
    return qobject_cast<const QDialog *>(window) || window->isModal() ||
           window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void ShowStartupSplash()
{
    FreeSplash();
    FormTitle = new TFormTitle;
    // Replaces the constructor's 7, so the sixth StepStartup fills the bar.
    FormTitle->PBTitle->setMaximum(6);
    FormTitle->show();
    FormTitle->WaitFadeIn();
}

// Returns without waiting for the fade-in, unlike ShowStartupSplash. The second bar keeps its 0 to
// 100 range until StartSubProgress sets another.
void ShowLoadSplash()
{
    FreeSplash();
    FormTitle = new TFormTitle;
    FormTitle->PBSubTitle->show();
    FormTitle->show();
}

void FreeSplash()
{
    delete FormTitle; // clears FormTitle
    FormTitle = nullptr;
}

void StepStartupProgress()
{
    if (FormTitle)
        FormTitle->StepStartup();
}
