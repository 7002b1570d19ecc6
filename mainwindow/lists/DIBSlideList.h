#pragma once
// A horizontal strip of slide pictures, each with its caption underneath,
// scrolled item by item with the scroll bar at its bottom or the mouse wheel.
// The pictures live in a picture list the control owns and its user fills.
#include "core/ClassesListUnit.h"
#include "core/ColorUnit.h"
#include "output/DIBContainerUnit.h"

#include <QFrame>

#include <memory>

class QScrollBar;
class TDIBContainer;
class TDIBFadeLabelMS;
class TDIBSlideItems;

enum TBorderStyle { bsNone, bsSingle };

// A picture control showing one item of a picture list stretched over it;
// it shows nothing while the list holds no such item.
class TDIBListImage : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    void SetPicture(const TDIBImageList *list, int index);
    // The picture shown now, or null.
    std::shared_ptr<TImage32> Picture() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const TDIBImageList *m_list = nullptr;
    int m_index = -1;
};

// One item of the strip: its picture and its caption (an auto-sized fading
// label), both on the strip's container and freed with the item.
class TDIBSlideItem
{
public:
    explicit TDIBSlideItem(TDIBSlideItems *owner);
    ~TDIBSlideItem();
    TDIBSlideItem(const TDIBSlideItem &) = delete;
    TDIBSlideItem &operator=(const TDIBSlideItem &) = delete;

    TDIBSlideItems *Owner() const { return m_owner; }
    TDIBListImage *Image() const { return m_image; }
    TDIBFadeLabelMS *Label() const { return m_label; }

private:
    TDIBSlideItems *m_owner;
    TDIBListImage *m_image;
    TDIBFadeLabelMS *m_label;
};

// The items of a strip in order; clearing or destroying the list frees them.
class TDIBSlideItems : public TClassesList<TDIBSlideItem>
{
public:
    explicit TDIBSlideItems(QWidget *container) : m_container(container) {}

    QWidget *Container() const { return m_container; }

    using TClassesList::Add;
    // A new item on the container; returns its index.
    int Add();

private:
    QWidget *m_container;
};

class TDIBSlideList : public QFrame
{
    Q_OBJECT

public:
    explicit TDIBSlideList(QWidget *parent = nullptr);
    ~TDIBSlideList() override;

    // A new item showing `caption` under an empty picture; the caller then
    // fills DIBImages() item `index` through TDIBImageList::Assign.
    int AddItem(const QString &caption);
    // The strip holds no objects: nothing is added.
    void AddItem(const QString &caption, QObject *object);
    // Null for an index out of range.
    TDIBSlideItem *GetItem(int index) const;
    int GetCount() const;
    // Frees the items and empties the picture list; the scroll bar's range and
    // the first shown item stay as they were.
    void Clear();

    // Stored only: the strip shows no selection.
    int GetItemIndex() const { return m_itemIndex; }
    void SetItemIndex(int index) { m_itemIndex = index; }
    // Selections do not exist here, so these do nothing.
    void ClearSelection() {}
    void CopySelection(QWidget *destination) {}
    void DeleteSelected() {}
    void MoveSelection(QWidget *destination) {}
    void SelectAll() {}

    // The item shown at the left (-1 until set: the strip starts at item 0).
    int GetShowItemIndex() const { return m_showItemIndex; }
    void SetShowItemIndex(int index);

    // Space around the pictures and between two items, in pixels.
    int BorderWidth() const { return m_borderWidth; }
    void SetBorderWidth(int value);
    int DistanceWidth() const { return m_distanceWidth; }
    void SetDistanceWidth(int value);

    // A single border is a plain line, or a sunken edge while Ctl3D is on.
    TBorderStyle BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(TBorderStyle value);
    bool Ctl3D() const { return m_ctl3D; }
    void SetCtl3D(bool value);

    // The strip's background (the window colour unless set).
    TColor Color() const { return m_color; }
    void SetColor(TColor value);

    // Item i shows picture i; named after the control plus "DIBImageList".
    TDIBImageList &DIBImages() { return m_images; }
    TDIBContainer *Container() const { return m_container; }
    QScrollBar *ScrollBar() const { return m_scrollBar; }

    // Lays the strip out from the first shown item; items before it are hidden.
    void Realign();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ScrollBarChange();
    // Toward the user (negative delta) moves on by one item a notch.
    void DoMouseWheel(int delta);
    void DoImageChanged();
    void SetTextBkColor();
    void UpdateFrame();
    void placeChildren();

    TDIBImageList m_images;
    TDIBContainer *m_container;
    QScrollBar *m_scrollBar;
    TDIBSlideItems m_items;

    int m_showItemIndex = -1;
    int m_itemIndex = -1;
    int m_borderWidth = 10;
    int m_distanceWidth = 10;
    TBorderStyle m_borderStyle = bsSingle;
    bool m_ctl3D = true;
    TColor m_color = clWindow;
    // Wheel turns short of a notch, as touchpads send them.
    int m_wheelRest = 0;
};
