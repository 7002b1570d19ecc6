/*
 * Runs a small frameless popup that edits the font size limits, the outline width and the shadow
 * values of the current style. Size steps, arrow keys and ShowSizeLimits all go through
 * SizeChanging, which checks the new limit against the other one and saves the style before the
 * up-down takes the value. Slider moves go through SliderChange, which alters the style in memory
 * without saving it. The free functions at the top hold the conversions and checks and touch no
 * popup state. ShowSizeLimits and ShowSliders load values into the controls, OpenAbove shows the
 * popup, and losing the activation closes it.
 */
#include "mainwindow/panels/FontExtSettUnit.h"

#include "core/ColorUnit.h"
#include "core/LocalizeUnit.h"
#include "core/ParamsUnit.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

// Set by the constructor and cleared by the destructor, so it is null while no popup exists and
// has to be tested before use.
TFontExtSettForm *FontExtSettForm = nullptr;

namespace {

struct TSliderRule
{
    int maximum;
    float factor;
    // The inverse of the factor, by which a stored value becomes a position.
    int scale;
};
// Indexed by TFontSlider, as are the captions and names below, so the rows of all three tables
// must keep the order of that enumeration. The largest stored values are 5, 10, 20 and 255.
constexpr TSliderRule SliderRules[FontSliderCount] = {{100, 0.05f, 20}, {100, 0.1f, 10}, {100, 0.2f, 5}, {255, 1, 1}};

// The labels of the popup, from the top: the two size fields, then the sliders.
struct TCaption
{
    const char *name;
    const char *text;
};
constexpr TCaption SizeCaptions[] = {{"Label3D1", "&Мин.:"}, {"Label3D2", "&Макс.:"}};
constexpr TCaption SliderCaptions[FontSliderCount] = {{"Label3D3", "&Толщ. контура:"},
                                                      {"Label3D4", "&Смещен. тени:"},
                                                      {"Label3D5", "&Сглаж. тени:"},
                                                      {"Label3D6", "&Прозрач. тени:"}};
constexpr const char *SliderNames[FontSliderCount] = {"DIBSliderOutlineWidth", "DIBSliderShadowOffset",
                                                      "DIBSliderShadowBlur", "DIBSliderShadowOpacity"};

// Places inside the container (80 x 153): two rows of size fields, then a
// caption and a slider for each of the four values.
constexpr int SizeRowTop = 2, SizeRowHeight = 19;
// Blocks start at 40, 68, 96 and 124. The last slider ends at 124 + 11 + 16 = 151, which just fits
// the height of 153, so a taller block or a fifth one needs a larger popup.
constexpr int SliderBlockTop = 40, SliderBlockHeight = 28, SliderCaptionHeight = 11, SliderHeight = 16;

// Sizes the widget's own font in pixels, not points, so that the text keeps fitting the fixed
// pixel layout whatever the screen's resolution.
QFont smallFont(const QWidget *widget, int pixelSize)
{
    QFont font = widget->font();
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace

// ===========================================================================
// The rules

int FontSliderMaximum(TFontSlider which)
{
    return SliderRules[which].maximum;
}

float FontSliderValue(TFontSlider which, int position)
{
    return float(position) * SliderRules[which].factor;
}

namespace {

// The field of a slider, const with a const font part.
template <class Font>
auto &sliderField(Font &font, TFontSlider which)
{
    // The template lets the reading and the writing access share this one mapping. Opacity leaves
    // the switch by break, so that the function ends in a return on every path.
    switch (which) {
    case fsOutlineWidth: return font.QuoteOutLineWidth;
    case fsShadowOffset: return font.ShadowOffset;
    case fsShadowBlur: return font.ShadowBlur;
    case fsShadowOpacity: break;
    }
    return font.ShadowOpacity;
}

} // namespace

float &FontSliderField(TFontParam &font, TFontSlider which)
{
    return sliderField(font, which);
}

// The fraction is cut off, not rounded: an outline width of 2.53 gives 50.6 and so position 50.
// The result may still lie outside the slider's range, and the slider's setValue then bounds it.
int FontSliderPosition(TFontSlider which, const TFontParam &font)
{
    const double value = double(sliderField(font, which)) * SliderRules[which].scale;
    // Converting a double that does not fit an int is undefined, hence the limit of 1e9 on both
    // sides before the cast. Infinity and NaN become position 0.
    return std::isfinite(value) ? int(std::trunc(std::clamp(value, -1e9, 1e9))) : 0;
}

QString FontSliderHintText(int position, int maximum)
{
    // The maximum alone decides the form: 40 of 100 reads "40%", while 40 of 255 reads "40".
    return maximum == 100 ? QString::number(position) + QLatin1Char('%') : QString::number(position);
}

// Gives the hint's left edge relative to the slider: right of the handle below position 50, left
// of it from 50 on. With maximum 100, slider width 76 and hint width 20, position 20 puts the
// handle at 0.2 * 65 + 6 = 19 and the hint at 29; position 80 puts the handle at 58 and the hint
// at 58 - 9 - 20 = 29.
int FontSliderHintLeft(int position, int maximum, int sliderWidth, int hintWidth)
{
    // Guards the division below against an empty range.
    if (maximum <= 0)
        return 0;
    const double x = double(position) / maximum * (sliderWidth - 11) + 6;
    return int(std::trunc(position >= 50 ? x - 9 - hintWidth : x + 10));
}

bool FontSizeChangeAllowed(int value, int lowest, int highest, int otherPosition, bool isMinimum)
{
    if (value < lowest || value > highest)
        return false;
    // The two limits may meet but not cross: with a maximum of 12, a minimum of 12 passes and 13
    // is refused.
    return isMinimum ? value <= otherPosition : value >= otherPosition;
}

// The text is the field's content before the key takes effect, so a digit is accepted while at
// most one character stands there. Backspace and Enter pass whatever the length.
bool FontSizeKeyAccepted(const QString &text, QChar key)
{
    if (key == QLatin1Char('\b') || key == QLatin1Char('\r'))
        return true;
    return key >= QLatin1Char('0') && key <= QLatin1Char('9') && text.size() < 2;
}

// ===========================================================================
// The controls

TDIBSlider::TDIBSlider(QWidget *parent) : QSlider(Qt::Horizontal, parent)
{
    setPageStep(5);
    setSingleStep(1);
    // One effect stays attached to the slider for good, and SetOpacity only changes its strength.
    // The widget takes ownership of it through setGraphicsEffect.
    m_effect = new QGraphicsOpacityEffect(this);
    m_effect->setOpacity(1.0);
    setGraphicsEffect(m_effect);
}

void TDIBSlider::SetOpacity(int value)
{
    // Opacity is given as 0 to 255 and bounded here, then scaled to the 0 to 1 the effect expects:
    // 51 becomes 0.2.
    m_opacity = std::clamp(value, 0, 255);
    m_effect->setOpacity(m_opacity / 255.0);
    update();
}

void TDIBSlider::mousePressEvent(QMouseEvent *event)
{
    // The base class handles the press first, so the callback already sees the value that a click
    // beside the handle has produced.
    QSlider::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && OnMouseDown)
        OnMouseDown();
}

void TDIBSlider::mouseReleaseEvent(QMouseEvent *event)
{
    QSlider::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && OnMouseUp)
        OnMouseUp();
}

// ===========================================================================
// The popup

TFontExtSettForm::TFontExtSettForm(QWidget *owner) : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint)
{
    FontExtSettForm = this;
    setObjectName(QStringLiteral("FontExtSettForm"));
    CreateControls();
    if (Localize)
        Localize->LocalizeForm(this);
}

TFontExtSettForm::~TFontExtSettForm()
{
    // Another popup may have taken over the global pointer since, and its entry must not be wiped
    // when this one goes.
    if (FontExtSettForm == this)
        FontExtSettForm = nullptr;
}

// Builds the whole fixed layout once, from the constructor. The widgets are children of the form,
// its panel or its container, so Qt deletes them together with the popup.
void TFontExtSettForm::CreateControls()
{
    setFixedSize(ClientWidth, ClientHeight);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);

    Panel1 = new TPanel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, ClientWidth, ClientHeight);
    Panel1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Panel1->setLineWidth(1);
    QPalette frame = Panel1->palette();
    frame.setColor(QPalette::WindowText, TColorToQColor(0x008000));
    Panel1->setPalette(frame);

    DIBContainer1 = new TDIBContainer(Panel1);
    DIBContainer1->setObjectName(QStringLiteral("DIBContainer1"));
    // One pixel is left free on each side so that the panel's green frame stays visible around the
    // container.
    DIBContainer1->setGeometry(1, 1, ClientWidth - 2, ClientHeight - 2);
    QPalette fill = DIBContainer1->palette();
    fill.setColor(QPalette::Window, TColorToQColor(ContainerColor));
    fill.setColor(QPalette::WindowText, Qt::black);
    DIBContainer1->setPalette(fill);
    DIBContainer1->setAutoFillBackground(true);
    const int width = DIBContainer1->width();

    // Makes a caption and ties it to its control: the letter after the ampersand becomes the
    // shortcut that moves the focus to the buddy. The caller still has to place the label.
    const auto caption = [this](const TCaption &c, QWidget *buddy) {
        auto *label = new TLabel3D(QString::fromUtf8(c.text), DIBContainer1);
        label->setObjectName(QString::fromLatin1(c.name));
        label->setFont(smallFont(label, 9));
        label->setBuddy(buddy);
        return label;
    };

    // The size fields with their up-downs.
    EFontMin = new QLineEdit(DIBContainer1);
    EFontMin->setObjectName(QStringLiteral("EFontMin"));
    EFontMax = new QLineEdit(DIBContainer1);
    EFontMax->setObjectName(QStringLiteral("EFontMax"));
    UDFontMin = new TUpDown(DIBContainer1);
    UDFontMin->setObjectName(QStringLiteral("UDFontMin"));
    UDFontMax = new TUpDown(DIBContainer1);
    UDFontMax->setObjectName(QStringLiteral("UDFontMax"));
    for (TUpDown *upDown : {UDFontMin, UDFontMax}) {
        upDown->setRange(1, 99);
        // Without this a click on the arrows would take the focus away from the edit field.
        upDown->setFocusPolicy(Qt::NoFocus);
        // A step has moved the slider position but not yet the value: a
        // refused one is taken back before it arrives.
        connect(upDown, &QAbstractSlider::actionTriggered, this, [this, upDown] {
            // The two are equal when a step has run into the end of the range, and then there is
            // nothing to check. An accepted step is already written to the style by the handler,
            // and Qt passes the position on as the value afterwards.
            if (upDown->sliderPosition() != upDown->value() &&
                !(upDown == UDFontMin ? UDFontMinChangingEx(upDown->sliderPosition())
                                      : UDFontMaxChangingEx(upDown->sliderPosition())))
                upDown->setSliderPosition(upDown->value());
        });
    }
    // setValue does not raise actionTriggered, so these starting values skip the check and leave
    // the style untouched. The fields below take their first text from them.
    UDFontMin->setValue(2);
    UDFontMax->setValue(99);
    const struct
    {
        QLineEdit *edit;
        TUpDown *upDown;
    } sizes[] = {{EFontMin, UDFontMin}, {EFontMax, UDFontMax}};
    for (int row = 0; row < 2; ++row) {
        const int top = SizeRowTop + row * SizeRowHeight;
        caption(SizeCaptions[row], sizes[row].edit)->setGeometry(3, top + 1, 37, 16);
        sizes[row].edit->setGeometry(40, top, 24, 18);
        sizes[row].edit->setFont(smallFont(sizes[row].edit, 11));
        sizes[row].edit->setText(QString::number(sizes[row].upDown->value()));
        // The popup sees the field's keys before the field does, which is how eventFilter can
        // swallow them.
        sizes[row].edit->installEventFilter(this);
        sizes[row].upDown->setGeometry(64, top, 13, 18);
    }

    // The sliders, each under its caption.
    for (int i = 0; i < FontSliderCount; ++i) {
        auto *slider = new TDIBSlider(DIBContainer1);
        slider->setObjectName(QString::fromLatin1(SliderNames[i]));
        slider->setRange(0, FontSliderMaximum(TFontSlider(i)));
        const int top = SliderBlockTop + i * SliderBlockHeight;
        caption(SliderCaptions[i], slider)->setGeometry(3, top, width - 4, SliderCaptionHeight);
        slider->setGeometry(2, top + SliderCaptionHeight, width - 4, SliderHeight);
        // The callbacks only show and hide the hint. Values travel through valueChanged, connected
        // below, so keyboard changes reach the style as well.
        slider->OnMouseDown = [this, slider] { DIBSliderMouseDown(slider); };
        slider->OnMouseUp = [this] { DIBSliderMouseUp(); };
        m_sliders[i] = slider;
    }
    // The named pointers are aliases of the array entries. The array serves the code that works by
    // TFontSlider, the names serve the code that treats outline and shadow apart.
    DIBSliderOutlineWidth = m_sliders[fsOutlineWidth];
    DIBSliderShadowOffset = m_sliders[fsShadowOffset];
    DIBSliderShadowBlur = m_sliders[fsShadowBlur];
    DIBSliderShadowOpacity = m_sliders[fsShadowOpacity];
    connect(DIBSliderOutlineWidth, &QSlider::valueChanged, this, [this] { DIBSliderOutlineWidthChange(); });
    connect(DIBSliderShadowOffset, &QSlider::valueChanged, this, [this] { DIBSliderShadowOffsetChange(); });
    connect(DIBSliderShadowBlur, &QSlider::valueChanged, this, [this] { DIBSliderShadowBlurChange(); });
    connect(DIBSliderShadowOpacity, &QSlider::valueChanged, this, [this] { DIBSliderShadowOpacityChange(); });

    // Every slider change updates this label, even while it is hidden, so it must exist before a
    // slider value can change. It shares the sliders' parent, which lets ShowSliderHint use their
    // coordinates directly.
    DIBFLSliderHint = new QLabel(DIBContainer1);
    DIBFLSliderHint->setObjectName(QStringLiteral("DIBFLSliderHint"));
    DIBFLSliderHint->setFont(smallFont(DIBFLSliderHint, 11));
    QPalette grey = DIBFLSliderHint->palette();
    grey.setColor(QPalette::WindowText, TColorToQColor(0x808080));
    DIBFLSliderHint->setPalette(grey);
    auto *shadow = new QGraphicsDropShadowEffect(DIBFLSliderHint);
    shadow->setOffset(1, 1);
    shadow->setBlurRadius(0);
    shadow->setColor(Qt::black);
    DIBFLSliderHint->setGraphicsEffect(shadow);
    DIBFLSliderHint->hide();
}

void TFontExtSettForm::ShowSizeLimits(int minimum, int maximum)
{
    EFontMin->setText(QString::number(minimum));
    EFontMax->setText(QString::number(maximum));
    const int min = EFontMin->text().toInt();
    const int max = EFontMax->text().toInt();
    // Minimum first, as a click would; when the up-downs hold a pair the new
    // minimum lies above, the maximum goes first, so that a valid pair is
    // never half refused.
    if (min > UDFontMax->value()) {
        ChangeSizePosition(UDFontMax, max);
        ChangeSizePosition(UDFontMin, min);
    } else {
        ChangeSizePosition(UDFontMin, min);
        ChangeSizePosition(UDFontMax, max);
    }
}

void TFontExtSettForm::ShowSliders(const TSlideParams &style)
{
    for (int i = 0; i < FontSliderCount; ++i) {
        // With signals on, setValue would run SliderChange and write the cut-off position back to
        // the current style, turning a stored 2.53 into 2.5 merely by showing it. The block ends
        // with each pass of the loop.
        const QSignalBlocker quiet(m_sliders[i]);
        m_sliders[i]->setValue(FontSliderPosition(TFontSlider(i), style.FontParam));
    }
    SetOutlineEnabled(style.outlineenable);
    SetShadowEnabled(style.shadowenable);
}

void TFontExtSettForm::SetOutlineEnabled(bool on)
{
    DIBSliderOutlineWidth->setEnabled(on);
    DIBSliderOutlineWidth->SetOpacity(on ? 255 : DisabledOpacity);
}

// The three shadow sliders switch together, and each is dimmed as well as disabled.
void TFontExtSettForm::SetShadowEnabled(bool on)
{
    for (TDIBSlider *slider : {DIBSliderShadowOffset, DIBSliderShadowBlur, DIBSliderShadowOpacity}) {
        slider->setEnabled(on);
        slider->SetOpacity(on ? 255 : DisabledOpacity);
    }
}

void TFontExtSettForm::OpenAbove(const QWidget *panel)
{
    const QPoint corner = panel->mapToGlobal(QPoint(0, 0));
    // The popup's bottom edge meets the panel's top edge. The height is fixed in CreateControls,
    // so it is already right before the first show.
    move(corner.x(), corner.y() - height());
    show();
    raise();
    // The popup closes itself when it loses the activation, so it has to gain it first.
    activateWindow();
}

// ===========================================================================
// Handlers

bool TFontExtSettForm::SizeChanging(int value, bool minimum)
{
    TUpDown *own = minimum ? UDFontMin : UDFontMax;
    TUpDown *other = minimum ? UDFontMax : UDFontMin;
    if (!FontSizeChangeAllowed(value, own->minimum(), own->maximum(), other->value(), minimum))
        return false;
    TPluginParams *style = CurrentPluginParams;
    // Without a current style the step is still allowed, so the up-downs keep working with nothing
    // to store.
    if (!style)
        return true;
    qint32 &limit = minimum ? style->SlideParams.fontminsize : style->SlideParams.fontmaxsize;
    // An unchanged limit is neither saved nor reported, so loading the current style's own limits
    // into the popup causes no write.
    if (value != limit) {
        limit = value;
        style->SaveStyle();
        (minimum ? EFontMin : EFontMax)->setText(QString::number(value));
        // At this point the up-down still holds the old value, so a listener must read the new
        // limit from the style.
        if (OnStyleChanged)
            OnStyleChanged();
    }
    return true;
}

bool TFontExtSettForm::UDFontMinChangingEx(int value)
{
    return SizeChanging(value, true);
}

bool TFontExtSettForm::UDFontMaxChangingEx(int value)
{
    return SizeChanging(value, false);
}

// The way for changes made by code: it asks the same check as a click does and moves the up-down
// only on success. As setValue raises no actionTriggered, the check does not run a second time.
bool TFontExtSettForm::ChangeSizePosition(TUpDown *upDown, int value)
{
    if (!(upDown == UDFontMin ? UDFontMinChangingEx(value) : UDFontMaxChangingEx(value)))
        return false;
    upDown->setValue(value);
    return true;
}

// Turns the up and down keys into steps of one and sets the key to 0 as the sign that it is used
// up. Other keys come back unchanged.
void TFontExtSettForm::SizeKeyDown(TUpDown *upDown, QLineEdit *edit, int &key)
{
    if (key != Qt::Key_Up && key != Qt::Key_Down)
        return;
    ChangeSizePosition(upDown, upDown->value() + (key == Qt::Key_Up ? 1 : -1));
    // The text is taken from the up-down after a refusal too: at 99 the up key asks for 100, is
    // turned down, and the field shows 99 again.
    edit->setText(QString::number(upDown->value()));
    key = 0;
}

void TFontExtSettForm::EFontMinKeyDown(int &key)
{
    SizeKeyDown(UDFontMin, EFontMin, key);
}

void TFontExtSettForm::EFontMaxKeyDown(int &key)
{
    SizeKeyDown(UDFontMax, EFontMax, key);
}

void TFontExtSettForm::EFontMinKeyPress(QChar &key)
{
    // A null character tells eventFilter to drop the key.
    if (!FontSizeKeyAccepted(EFontMin->text(), key))
        key = QChar();
}

void TFontExtSettForm::EFontMaxKeyPress(QChar &key)
{
    if (!FontSizeKeyAccepted(EFontMax->text(), key))
        key = QChar();
}

// Common path of the four slider handlers. On the blur slider, position 30 stores 30 * 0.2 = 6. A
// drag comes through here for each new value, and none of them calls SaveStyle.
void TFontExtSettForm::SliderChange(TFontSlider which)
{
    TDIBSlider *slider = m_sliders[which];
    ShowSliderHint(slider);
    // Written with the next written change of the style, or at exit.
    if (TPluginParams *style = CurrentPluginParams)
        FontSliderField(style->SlideParams.FontParam, which) = FontSliderValue(which, slider->value());
    // Reported even without a current style, so a listener has to allow for a null
    // CurrentPluginParams.
    if (OnStyleChanged)
        OnStyleChanged();
    slider->update();
}

void TFontExtSettForm::DIBSliderOutlineWidthChange()
{
    SliderChange(fsOutlineWidth);
}

void TFontExtSettForm::DIBSliderShadowOffsetChange()
{
    SliderChange(fsShadowOffset);
}

void TFontExtSettForm::DIBSliderShadowBlurChange()
{
    SliderChange(fsShadowBlur);
}

void TFontExtSettForm::DIBSliderShadowOpacityChange()
{
    SliderChange(fsShadowOpacity);
}

void TFontExtSettForm::DIBSliderMouseDown(TDIBSlider *slider)
{
    ShowSliderHint(slider);
    DIBFLSliderHint->show();
    // The hint lies over the slider's own area, so it must be on top of its siblings to be seen.
    DIBFLSliderHint->raise();
}

void TFontExtSettForm::DIBSliderMouseUp()
{
    DIBFLSliderHint->hide();
}

void TFontExtSettForm::ShowSliderHint(TDIBSlider *slider)
{
    DIBFLSliderHint->setText(FontSliderHintText(slider->value(), slider->maximum()));
    // The size has to follow the new text before the move, because the left edge is worked out
    // from the hint's width.
    DIBFLSliderHint->adjustSize();
    DIBFLSliderHint->move(
        slider->x() + FontSliderHintLeft(slider->value(), slider->maximum(), slider->width(), DIBFLSliderHint->width()),
        slider->y());
}

// Runs at each showing, which also covers a popup built before Localize was set.
void TFontExtSettForm::FormShow()
{
    if (Localize)
        Localize->LocalizeForm(this);
}

void TFontExtSettForm::FormDeactivate()
{
    // Closing comes first, so the callback finds the popup already hidden.
    close();
    if (OnDeactivate)
        OnDeactivate();
}

void TFontExtSettForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    FormShow();
}

void TFontExtSettForm::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Closing the popup takes its activation too; only a shown popup that
    // loses it is closed here.
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow())
        FormDeactivate();
}

bool TFontExtSettForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && (watched == EFontMin || watched == EFontMax)) {
        auto *keyEvent = static_cast<QKeyEvent *>(event);
        const bool minimum = watched == EFontMin;
        int key = keyEvent->key();
        // The arrow keys are tried first. A zero key means SizeKeyDown has made the step, and
        // returning true keeps the event from the field.
        minimum ? EFontMinKeyDown(key) : EFontMaxKeyDown(key);
        if (key == 0)
            return true;
        // What would come as a typed character: not the keys that move the
        // focus, delete or cancel.
        static const int notTyped[] = {Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Delete, Qt::Key_Escape};
        // Tab, Delete and Escape carry a control character as their text, which the digit check
        // would refuse, so without the list they would be swallowed. Keys with no text, such as
        // Home or Left, go straight on to the field.
        if (!keyEvent->text().isEmpty() && std::find(std::begin(notTyped), std::end(notTyped), key) == std::end(notTyped)) {
            QChar typed = keyEvent->text().at(0);
            minimum ? EFontMinKeyPress(typed) : EFontMaxKeyPress(typed);
            if (typed.isNull())
                return true;
        }
    }
    // Accepted characters are not inserted here; the event goes on and the field types them
    // itself.
    return QWidget::eventFilter(watched, event);
}
