#pragma once
// The older text control of the slides, used when the plain renderer is
// chosen: lines drawn with Qt's text output into the control's own 32-bit
// picture, each with an optional hard shadow (the same line in another
// colour, shifted), and a text colour that fades back from a highlight colour
// to the font colour after the pointer leaves the control.
#include "core/ColorUnit.h"
#include "platform/Image32.h"
#include "output/TextAlignment.h"

#include <QList>
#include <QRect>
#include <QStringList>
#include <QTimer>
#include <QWidget>

class QPainter;

class TCustomDIBFadeLabelMS : public QWidget
{
    Q_OBJECT

public:
    // Asks DoDrawText to measure instead of drawing (beside Qt's text flags).
    static constexpr int CalcRect = 0x1000000;

    explicit TCustomDIBFadeLabelMS(QWidget *parent = nullptr);
    ~TCustomDIBFadeLabelMS() override;

    // The lines joined with CR LF; setting splits at CR LF, CR or LF (a final
    // line break adds no empty line), re-sizes with AutoSize and repaints.
    virtual QString GetCaption() const;
    virtual void SetCaption(const QString &text);
    const QStringList &Lines() const { return m_lines; }
    void SetLines(const QStringList &lines);

    TAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TAlignment value) { store(m_alignment, value); }
    TTextLayout Layout() const { return m_layout; }
    void SetLayout(TTextLayout value) { store(m_layout, value); }

    // The font is the widget's font (the parent's unless set); its colour is
    // the palette's window text, inherited the same way.
    TColor FontColor() const;
    void SetFontColor(TColor color);

    bool Shadow() const { return m_shadow; }
    void SetShadow(bool value) { store(m_shadow, value); }
    TColor ShadowColor() const { return m_shadowColor; }
    void SetShadowColor(TColor value) { store(m_shadowColor, value); }
    // Pixels right and down.
    int ShadowShift() const { return m_shadowShift; }
    void SetShadowShift(int value) { store(m_shadowShift, value); }
    // Inset of the text on all four sides.
    int BorderWidth() const { return m_borderWidth; }
    void SetBorderWidth(int value) { store(m_borderWidth, value); }
    // When false the picture is filled with Color first.
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool value) { store(m_transparent, value); }
    TColor Color() const { return m_color; }
    void SetColor(TColor value) { store(m_color, value); }
    // '&' marks an accelerator; when false it is drawn as it is.
    bool ShowAccelChar() const { return m_showAccelChar; }
    void SetShowAccelChar(bool value);
    bool WordWrap() const { return m_wordWrap; }
    void SetWordWrap(bool value) { store(m_wordWrap, value); }
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool value);

    // Highlight under the pointer, faded back in FrameCount steps of FrameDelay ms.
    bool HighLighted() const { return m_highLighted; }
    void SetHighLighted(bool value) { store(m_highLighted, value); }
    TColor ColorHighLighted() const { return m_colorHighLighted; }
    void SetColorHighLighted(TColor value);
    quint8 FrameCount() const { return m_frameCount; }
    void SetFrameCount(quint8 value);
    quint32 FrameDelay() const { return m_frameDelay; }
    void SetFrameDelay(quint32 value) { m_frameDelay = value; }

    // Degrees counter-clockwise and percent, applied when the picture is shown.
    double Angle() const { return m_angle; }
    void SetAngle(double value);
    double Scale() const { return m_scale; }
    void SetScale(double value);
    // 0..255, applied when the picture is shown.
    int Opacity() const { return m_opacity; }
    void SetOpacity(int value);

    // The colour the text is drawn in now, and the fade's colours.
    TColor CurrentColor() const { return m_currentColor; }
    const QList<TColor> &FadeColors() const { return m_fadeColors; }
    bool Fading() const { return m_timer.isActive(); }

    // The control's picture, drawn anew when something changed.
    const TImage32 &Image();

    // Draws the lines into `rect`, or with CalcRect in the flags measures
    // them: rect's right and bottom then take the text's extent, shadow and
    // border included.
    virtual void DoDrawText(QRect &rect, int flags);

    // The colours of a fade from the font colour towards the highlight colour
    // in frameCount steps (none below 2 steps); the last one is the highlight
    // colour up to single-precision rounding.
    static QList<TColor> MakeFadeColors(TColor fontColor, TColor highlight, int frameCount);

    // Where the text block goes in a control `height` high: the drawing
    // rectangle for a block whose measured bottom is `measuredBottom`.
    static QRect LayoutRect(const QRect &client, TTextLayout layout, int measuredBottom);

    // The bands the lines are drawn in, one per line, all as high as the
    // tallest line, inside `rect`.
    static QList<QRect> LineBands(const QRect &rect, const QList<QSize> &lineSizes);

    // Space key and accelerator.
    void Click();

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;

    // The size of one line with the flags' tab and accelerator handling.
    virtual QSize TextExtent(const QString &line, int flags) const;
    // Draws one line into its band on the picture being painted.
    virtual void DrawLine(QPainter &canvas, const QRect &band, int flags, const QString &line, const QColor &color);
    // Fade tick.
    virtual void DoTimer();

    // Renders the picture: background, layout, lines.
    void PaintImage();
    bool CanAutoSize(int &width, int &height);
    bool CanResize(int &width, int &height);

private:
    void invalidate();
    template <class T>
    void store(T &field, T value)
    {
        field = value;
        invalidate();
    }
    void textChanged();
    void fontChanged();
    void adjustSize();
    void rebuildFadeColors();
    void grabAccelerator();

    QStringList m_lines;
    TAlignment m_alignment = taLeftJustify;
    TTextLayout m_layout = tlTop;
    bool m_shadow = false;
    TColor m_shadowColor = 0x000000;
    int m_shadowShift = 0;
    int m_borderWidth = 0;
    bool m_transparent = true;
    TColor m_color = clBtnFace;
    bool m_showAccelChar = true;
    bool m_wordWrap = false;
    bool m_autoSize = false;
    bool m_highLighted = false;
    TColor m_colorHighLighted = 0xFFFFFF;
    quint8 m_frameCount = 10;
    quint32 m_frameDelay = 50;
    double m_angle = 0;
    double m_scale = 100.0;
    int m_opacity = 255;

    TColor m_currentColor = 0;
    int m_fadeIndex = 0;
    QList<TColor> m_fadeColors;
    QTimer m_timer;
    TImage32 m_image;
    bool m_imageValid = false;
    bool m_pointerInside = false;
    QPainter *m_canvas = nullptr;
    int m_acceleratorId = 0;
};

// The form the slides create.
class TDIBFadeLabelMS : public TCustomDIBFadeLabelMS
{
    Q_OBJECT

public:
    using TCustomDIBFadeLabelMS::TCustomDIBFadeLabelMS;
};
