#pragma once
// The extended font settings: a small borderless popup above the main
// window's style panel that edits the rest of the active mode's text style
// (CurrentPluginParams): the quotation's smallest and largest font size in
// percent of the output height, the outline width, and the shadow's offset,
// blur and opacity. A change goes into the style at once and is announced
// through OnStyleChanged, which the main window answers by pushing the style
// to the preview and the live window. The rules its controls follow are the
// free functions first, tested without a window.
#include "core/ControlClassesUnit.h"
#include "core/SlideParamsUnit.h"

#include <QSlider>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>

class QGraphicsOpacityEffect;
class QLabel;
class QLineEdit;

// --- the rules -------------------------------------------------------------------
// The four sliders, each editing one value of the style's font part.
enum TFontSlider { fsOutlineWidth, fsShadowOffset, fsShadowBlur, fsShadowOpacity };
constexpr int FontSliderCount = 4;
// 100 for the three percentages, 255 for the opacity.
int FontSliderMaximum(TFontSlider which);
// The value a position stands for: position x 0.05, 0.1, 0.2 or 1.
float FontSliderValue(TFontSlider which, int position);
// The position of the style's value: the integer part of the value x 20, 10, 5 or 1.
int FontSliderPosition(TFontSlider which, const TFontParam &font);
float &FontSliderField(TFontParam &font, TFontSlider which);
// The value hint of a slider: the position followed by "%" on a slider of
// maximum 100, else the bare position.
QString FontSliderHintText(int position, int maximum);
// The hint's left edge from the slider's left: beside the thumb, whose
// middle lies at position / maximum x (width - 11) + 6; on its left side from
// position 50 on, else on its right.
int FontSliderHintLeft(int position, int maximum, int sliderWidth, int hintWidth);
// Whether a size up-down may take `value`: within lowest..highest, the
// minimum not above the maximum's position, the maximum not below the
// minimum's.
bool FontSizeChangeAllowed(int value, int lowest, int highest, int otherPosition, bool isMinimum);
// Whether a character typed into a size field is taken: Backspace and Enter
// always, a digit while the field holds fewer than two characters, nothing else.
bool FontSizeKeyAccepted(const QString &text, QChar key);

// --- the controls ----------------------------------------------------------------
// A slider of the popup: steps of 5 on the page keys, its mouse-down and
// mouse-up reported; a disabled slider is drawn faded to its opacity.
class TDIBSlider : public QSlider
{
    Q_OBJECT
public:
    explicit TDIBSlider(QWidget *parent = nullptr);

    // 0 to 255.
    int Opacity() const { return m_opacity; }
    void SetOpacity(int value);

    std::function<void()> OnMouseDown;
    std::function<void()> OnMouseUp;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QGraphicsOpacityEffect *m_effect = nullptr;
    int m_opacity = 255;
};

class TFontExtSettForm : public QWidget
{
    Q_OBJECT
public:
    // The popup, hidden and localised; it becomes FontExtSettForm.
    explicit TFontExtSettForm(QWidget *owner = nullptr);
    ~TFontExtSettForm() override;

    static constexpr int ClientWidth = 82;
    static constexpr int ClientHeight = 155;
    // The container's colour (0x00BBGGRR) and the faded sliders' opacity.
    static constexpr quint32 ContainerColor = 13561566;
    static constexpr int DisabledOpacity = 120;

    TPanel *Panel1 = nullptr;
    TDIBContainer *DIBContainer1 = nullptr;
    QLineEdit *EFontMin = nullptr;
    QLineEdit *EFontMax = nullptr;
    TUpDown *UDFontMin = nullptr;
    TUpDown *UDFontMax = nullptr;
    TDIBSlider *DIBSliderOutlineWidth = nullptr;
    TDIBSlider *DIBSliderShadowOffset = nullptr;
    TDIBSlider *DIBSliderShadowBlur = nullptr;
    TDIBSlider *DIBSliderShadowOpacity = nullptr;
    // The value of the slider being dragged, grey with a shadow; hidden otherwise.
    QLabel *DIBFLSliderHint = nullptr;
    TDIBSlider *Slider(TFontSlider which) const { return m_sliders[which]; }

    // The style changed: the main window pushes it to its surfaces.
    std::function<void()> OnStyleChanged;
    // The popup closed on losing the activation: the main window puts its
    // open button up unless the mouse is over it (its own click follows).
    std::function<void()> OnDeactivate;

    // Loading from a style. The size fields show the limits and the
    // up-downs take them through their check; a pair that the check would
    // refuse in that order is taken the other way round, and only a pair
    // whose minimum lies above its maximum keeps a position as it was.
    void ShowSizeLimits(int minimum, int maximum);
    // The sliders' positions (their handlers do not run), and their enabling.
    void ShowSliders(const TSlideParams &style);
    // The outline slider, or the three shadow sliders, enabled at full
    // opacity, or disabled and faded.
    void SetOutlineEnabled(bool on);
    void SetShadowEnabled(bool on);

    // Placed with its bottom-left corner on the top-left corner of `panel`,
    // shown and activated.
    void OpenAbove(const QWidget *panel);

    // Moves a size up-down to `value` through the change check below; false,
    // and the position kept, when the check refuses it. The up-downs' own
    // steps (arrows, keys, wheel) pass the same check.
    bool ChangeSizePosition(TUpDown *upDown, int value);

    // Handlers.
    bool UDFontMinChangingEx(int value);
    bool UDFontMaxChangingEx(int value);
    // Up and Down step the up-down; the key becomes 0 when handled.
    void EFontMinKeyDown(int &key);
    void EFontMaxKeyDown(int &key);
    // A dropped character becomes a null character.
    void EFontMinKeyPress(QChar &key);
    void EFontMaxKeyPress(QChar &key);
    void DIBSliderOutlineWidthChange();
    void DIBSliderShadowOffsetChange();
    void DIBSliderShadowBlurChange();
    void DIBSliderShadowOpacityChange();
    void DIBSliderMouseDown(TDIBSlider *slider);
    void DIBSliderMouseUp();
    // The value hint for the slider: its text, beside the thumb.
    void ShowSliderHint(TDIBSlider *slider);
    void FormShow();
    void FormDeactivate();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CreateControls();
    bool SizeChanging(int value, bool minimum);
    void SizeKeyDown(TUpDown *upDown, QLineEdit *edit, int &key);
    void SliderChange(TFontSlider which);

    std::array<TDIBSlider *, FontSliderCount> m_sliders{};
};

// The popup while it exists (the start-up creates it before the live window
// and the main window), else null.
extern TFontExtSettForm *FontExtSettForm;
