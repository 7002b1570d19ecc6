#pragma once
// The picture side of a slide surface: picture lists whose items several
// controls can show at once, the controls a slide is made of (the text
// element, a plain picture, the older label), and the container that stacks
// them over a stretched background and composes them into one frame.
#include "core/ColorUnit.h"
#include "output/FontUnit.h"
#include "output/TextAlignment.h"
#include "platform/Image32.h"

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

class QPainter;
class TDIBImageContainer;
class TDIBImagesText;

// A list of pictures. Items are shared: a control keeps showing its picture
// after the list was emptied, and both controls of an object show one item.
class TDIBImageList
{
public:
    // A list owned by a control is named after it.
    const QString &Name() const { return m_name; }
    void SetName(const QString &name) { m_name = name; }

    int Count() const { return int(m_items.size()); }
    // Null for an index out of range.
    std::shared_ptr<TImage32> Item(int index) const;
    // Appends a picture (a new 1 x 1 transparent one when none is given) and
    // returns its index.
    int Add(std::shared_ptr<TImage32> picture = nullptr);
    // Copies the picture into item `index` (out of range: nothing), so every
    // control showing the item shows it, and tells OnChange.
    void Assign(int index, const TImage32 &picture);
    // Empties the list and tells OnChange.
    void Clear();

    // A picture was assigned or the list emptied; a picture written in place
    // through Item goes unnoticed.
    std::function<void()> OnChange;

private:
    void changed();

    QString m_name;
    QList<std::shared_ptr<TImage32>> m_items;
};

// One control of a slide: a box on the container, shown with an opacity and
// a scale. Destroying a control takes it off its container.
class TSlideControl
{
public:
    TSlideControl() = default;
    TSlideControl(const TSlideControl &) = delete;
    TSlideControl &operator=(const TSlideControl &) = delete;
    virtual ~TSlideControl();

    virtual int Left() const = 0;
    virtual int Top() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void SetBounds(int left, int top, int width, int height) = 0;
    // A move that keeps the size (animations move controls every tick).
    virtual void SetPosition(int left, int top) { SetBounds(left, top, Width(), Height()); }
    virtual bool Visible() const = 0;
    virtual void SetVisible(bool value) = 0;
    // 0..255.
    virtual int Opacity() const = 0;
    virtual void SetOpacity(int value) = 0;
    // Percent, 100 at rest.
    virtual float Scale() const = 0;
    virtual void SetScale(float value) = 0;

    // Draws the control at its place, in container pixels.
    virtual void Paint(QPainter &painter) = 0;

    // The kinds the surface treats apart.
    virtual TDIBImagesText *AggText() { return nullptr; }
    virtual class TSlideLabelControl *Label() { return nullptr; }

    TDIBImageContainer *Container() const { return m_container; }

protected:
    // The control wants to be drawn again.
    void Invalidate();

private:
    friend class TDIBImageContainer;
    TDIBImageContainer *m_container = nullptr;
};

// The anti-aliased text element as a slide control (texts, page arrows, and
// pictures that need a drop shadow).
class TAggTextControl : public TSlideControl
{
public:
    TAggTextControl();
    ~TAggTextControl() override;

    int Left() const override;
    int Top() const override;
    int Width() const override;
    int Height() const override;
    void SetBounds(int left, int top, int width, int height) override;
    void SetPosition(int left, int top) override;
    bool Visible() const override;
    void SetVisible(bool value) override;
    int Opacity() const override;
    void SetOpacity(int value) override;
    float Scale() const override;
    void SetScale(float value) override;
    void Paint(QPainter &painter) override;
    TDIBImagesText *AggText() override { return m_element.get(); }

private:
    std::unique_ptr<TDIBImagesText> m_element;
};

// A plain picture stretched over its box (pictures of the older renderer).
class TDIBImageControl : public TSlideControl
{
public:
    int Left() const override { return m_left; }
    int Top() const override { return m_top; }
    int Width() const override { return m_width; }
    int Height() const override { return m_height; }
    void SetBounds(int left, int top, int width, int height) override;
    bool Visible() const override { return m_visible; }
    void SetVisible(bool value) override;
    int Opacity() const override { return m_opacity; }
    void SetOpacity(int value) override;
    float Scale() const override { return m_scale; }
    void SetScale(float value) override;
    void Paint(QPainter &painter) override;

    void SetPicture(std::shared_ptr<const TImage32> picture);
    const std::shared_ptr<const TImage32> &Picture() const { return m_picture; }

private:
    int m_left = 0, m_top = 0, m_width = 10, m_height = 10;
    bool m_visible = true;
    int m_opacity = 255;
    float m_scale = 100;
    std::shared_ptr<const TImage32> m_picture;
};

// The older text control (the fading label) as a slide control. The label
// itself is a widget, so the widget layer supplies it through Factory; where
// no factory is installed the older renderer makes no text controls.
class TSlideLabelControl : public TSlideControl
{
public:
    virtual QString Caption() const = 0;
    virtual void SetCaption(const QString &text) = 0;
    virtual void SetFontName(const QString &name) = 0;
    // Pixels, negative for a character height.
    virtual int FontHeight() const = 0;
    virtual void SetFontHeight(int height) = 0;
    virtual void SetFontStyle(TFontStyles style) = 0;
    virtual void SetCharset(int charset) = 0;
    virtual TColor FontColor() const = 0;
    virtual void SetFontColor(TColor color) = 0;
    virtual void SetShadow(bool on) = 0;
    virtual void SetShadowColor(TColor color) = 0;
    virtual int ShadowShift() const = 0;
    virtual void SetShadowShift(int shift) = 0;
    virtual void SetAlignment(TAlignment alignment) = 0;
    virtual void SetLayout(TTextLayout layout) = 0;
    virtual bool AutoSize() const = 0;
    virtual void SetAutoSize(bool on) = 0;
    TSlideLabelControl *Label() override { return this; }

    static std::function<std::unique_ptr<TSlideLabelControl>()> Factory;
};

// The surface's picture container: a background picture (an item of a
// picture list) stretched over the whole container, and the controls in
// stacking order, the first lowest.
class TDIBImageContainer
{
public:
    TDIBImageContainer() = default;
    TDIBImageContainer(const TDIBImageContainer &) = delete;
    TDIBImageContainer &operator=(const TDIBImageContainer &) = delete;
    ~TDIBImageContainer();

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    void SetSize(int width, int height);

    // The picture list and item the container shows under its controls; a
    // negative index or no list shows opaque black.
    void SetBackground(TDIBImageList *list, int index);
    TDIBImageList *BackgroundList() const { return m_list; }
    int BackgroundIndex() const { return m_index; }
    std::shared_ptr<TImage32> BackgroundImage() const;

    // A control joins on top of the others.
    void Insert(TSlideControl *control);
    void Remove(TSlideControl *control);
    void BringToFront(TSlideControl *control);
    void SendToBack(TSlideControl *control);
    const QList<TSlideControl *> &Controls() const { return m_controls; }

    // Background, then every visible control from the lowest up, in
    // container pixels.
    void Paint(QPainter &painter) const;
    // The same into a new picture of the container's size (opaque).
    QImage ComposeFrame() const;
    // The same into a picture of the rendering code, sized to the container.
    void ComposeInto(TImage32 &picture) const;

    // Something on the container changed and wants to be shown.
    void Invalidate();
    std::function<void()> OnInvalidate;

private:
    int m_width = 1;
    int m_height = 1;
    TDIBImageList *m_list = nullptr;
    int m_index = -1;
    QList<TSlideControl *> m_controls;
};

// One parameter-update bracket of a text element (none for null): the
// element renders once, when the outermost bracket closes.
class TUpdateParametersScope
{
public:
    explicit TUpdateParametersScope(TDIBImagesText *element);
    ~TUpdateParametersScope();
    TUpdateParametersScope(const TUpdateParametersScope &) = delete;
    TUpdateParametersScope &operator=(const TUpdateParametersScope &) = delete;

private:
    TDIBImagesText *m_element;
};

// Draws a picture of the rendering code (rows bottom-up) upright into a box.
void DrawImage32(QPainter &painter, const QRectF &box, const TImage32 &picture);
