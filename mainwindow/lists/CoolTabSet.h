#pragma once
// The program's own tab strip: tabs drawn from seven pictures, a second
// selected tab beside the selected one (Ctrl+click, for the parallel
// translation), two arrows that scroll the tabs when they do not fit, and the
// tab under the mouse reported so that the owner can show a hint for it.
// TCoolTabModel holds the rules (layout, selection, scrolling, hit testing,
// hover) and paints nothing; TCoolTabSet is the widget that draws them.
#include "core/ColorUnit.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QMenu;
class QPainter;
class TCoolTabModel;

enum TCoolTabSetPosition {
    // Tabs hang below a line at the top.
    ctspTop = 0,
    // Tabs stand on a line at the bottom.
    ctspBottom = 1,
};

// The three fonts of a strip: the selected tab's (every tab is measured in
// it), the second selected tab's and the other tabs'.
enum TCoolTabFontRole { ctfActive, ctfActiveSecond, ctfUnActive };

// The seven pictures a strip is drawn from, as drawn for ctspTop (the outline
// at the bottom); pure red is their transparent colour.
enum TCoolTabPicture {
    ctpActiveBody,    // "COOLTABSET_ABODY" 1 x 21, stretched under the caption
    ctpActiveLeft,    // "COOLTABSET_ALEFT" 2 x 21
    ctpActiveRight,   // "COOLTABSET_ARIGHT" 21 x 21, the sloped edge
    ctpInactiveBody,  // "COOLTABSET_UBODY" 1 x 19
    ctpInactiveLeft,  // "COOLTABSET_ULEFT" 2 x 19
    ctpInactiveRight, // "COOLTABSET_URIGHT" 5 x 19, where another tab follows
    ctpLastRight,     // "COOLTABSET_URIGHT_E" 21 x 19, the last tab's slope
    ctpCount
};

// The picture of that name ("COOLTABSET_ABODY" …) as the strip loads it:
// 24 bits, pure red where it is transparent; a null picture for another name.
QImage CoolTabSetResource(const QString &name);
// The resource name of a picture.
QString CoolTabSetResourceName(TCoolTabPicture picture);

// The captions of a strip's tabs. Every change keeps the strip consistent:
// an insertion before the selected tab moves the selection with its tab, a
// deletion keeps the selected index (the following tab takes it) or moves it
// to the last tab, clearing leaves no tab selected; the strip is redrawn.
// An index out of range raises EListError.
class TCoolTabList
{
public:
    explicit TCoolTabList(TCoolTabModel *owner) : m_owner(owner) {}
    TCoolTabList(const TCoolTabList &) = delete;
    TCoolTabList &operator=(const TCoolTabList &) = delete;

    int Count() const { return int(m_items.size()); }
    QString Strings(int index) const;
    const QStringList &Items() const { return m_items; }
    int IndexOf(const QString &text) const { return int(m_items.indexOf(text)); }

    int Add(const QString &text);
    void Put(int index, const QString &text);
    void Insert(int index, const QString &text);
    void Delete(int index);
    void Clear();
    // The additions drawn once, at their end.
    void AddStrings(const QStringList &texts);

private:
    friend class TCoolTabModel;
    void check(int index) const;

    TCoolTabModel *m_owner;
    QStringList m_items;
};

// The rules of a tab strip, without painting. A caption is measured as a
// blank followed by the tab's text, in the selected tab's font for every tab
// so that the tabs do not move when the selection moves; the selected and
// the second tab reserve their caption in their own fonts. The selected tabs'
// sloped right edges overlap the tab after them.
class TCoolTabModel
{
public:
    // The sizes of the seven pictures.
    static constexpr int ActiveHeight = 21;
    static constexpr int InactiveHeight = 19;
    static constexpr int ActiveLeftWidth = 2;
    static constexpr int ActiveRightWidth = 21;
    static constexpr int InactiveLeftWidth = 2;
    static constexpr int InactiveRightWidth = 5;
    static constexpr int LastRightWidth = 21;
    // Width of the two scroll arrows.
    static constexpr int ScrollWidth = 10;
    // The x of the first tab when nothing is scrolled.
    static constexpr int FirstOffset = 6;

    // The left x and the width of a tab as last laid out.
    struct TTabSpan
    {
        int Left = 0;
        int Width = 0;
    };

    TCoolTabModel();
    virtual ~TCoolTabModel();
    TCoolTabModel(const TCoolTabModel &) = delete;
    TCoolTabModel &operator=(const TCoolTabModel &) = delete;

    // --- properties ---------------------------------------------------------
    TCoolTabList *Tabs() const { return m_tabs.get(); }
    // Copies the captions, then selects the first tab (with OnChange) when
    // there is one.
    void SetTabs(const QStringList &tabs);
    // The selected tab, -1 none. Setting an index below the tab count (a
    // negative one too) asks OnChange first and changes nothing when it
    // refuses; selecting the second tab clears the second selection (with
    // OnChangeSecond); an index of Count or more selects the last tab without
    // asking. The selected tab is scrolled into view.
    int TabIndex() const { return m_tabIndex; }
    void SetTabIndex(int index);
    // The second selected tab, -1 none: never the selected tab, none while
    // TwoSelTab is off; asked of OnChangeSecond as TabIndex is of OnChange.
    int TabIndexSecond() const { return m_tabIndexSecond; }
    void SetTabIndexSecond(int index);
    // Distance of the base line from the tab edge of the strip.
    int TopLine() const { return m_topLine; }
    virtual void SetTopLine(int value);
    TCoolTabSetPosition Position() const { return m_position; }
    virtual void SetPosition(TCoolTabSetPosition value);
    // A second selected tab is allowed; switching it off clears the second
    // selection first.
    bool TwoSelTab() const { return m_twoSelTab; }
    void SetTwoSelTab(bool value);

    // --- events ---------------------------------------------------------------
    // Before TabIndex (TabIndexSecond) changes; allowChange starts true. Not
    // raised while the owner holds the strip's events back (a change made by
    // code, see EventsHeld).
    using TChangeEvent = std::function<void(int newTab, bool &allowChange)>;
    TChangeEvent OnChange;
    TChangeEvent OnChangeSecond;
    // The mouse came onto another tab; x, y the point for a hint under it.
    std::function<void(int tab, int x, int y)> OnMouseOnTab;
    // The mouse left tab `index`.
    std::function<void(int index)> OnMouseTabLive;
    // The mouse left the strip.
    std::function<void()> OnMouseLeave;
    // Every move of the mouse over the strip (not over its arrows).
    std::function<void(Qt::KeyboardModifiers shift, int x, int y)> OnMouseMove;

    // --- operations -------------------------------------------------------------
    // Inside one update: every tab goes, the tabs start at FirstOffset again.
    void Clear();
    // Nesting; the strip is not drawn meanwhile, and the EndUpdate that ends
    // the outermost update draws it at once.
    void BeginUpdate();
    void EndUpdate();
    int UpdateDepth() const { return m_updateDepth; }
    // The tab at a point, -1 none: off the tab band (below it for ctspTop,
    // above it for ctspBottom) unless ignoreVertical, else the last tab whose
    // span holds x.
    int ItemAtPos(const QPoint &pos, bool ignoreVertical = false) const;
    // A tab's span, ActiveHeight high from y 0; empty for an invalid index.
    QRect ItemRect(int index) const;
    // A click on the left (right) arrow while it is shown.
    void ScrollPrev();
    void ScrollNext();
    // Lays the tabs out from the scroll offset.
    void CalcTabsWidth();
    // After a selection change: the selected tab scrolled into view, 13
    // pixels clear of the edge it crossed (room for the arrow; the first tab
    // goes back to FirstOffset, the last ends at the right edge).
    void CalcOffset();
    // Which arrows are shown: none without tabs, the left one while the tabs
    // are scrolled, the right one while the last tab reaches past the right edge.
    void CheckScrollActivity();

    // --- what the widget draws and the tests read ---------------------------------
    int Offset() const { return m_offset; }
    int HoveredTab() const { return m_hoveredTab; }
    int ClientWidth() const { return m_width; }
    int ClientHeight() const { return m_height; }
    // Caption widths of the last layout: tab i's in the selected tab's font,
    // the second tab's in its own.
    int CaptionWidth(int index) const;
    int SecondCaptionWidth() const { return m_secondWidth; }
    TTabSpan TabSpan(int index) const;
    bool ScrollVisible(bool left) const { return left ? m_leftScroll : m_rightScroll; }
    // Where an arrow lies (CalcScrolPos).
    QRect ScrollRect(bool left) const;
    // A tab's text as it is measured and drawn.
    static QString Caption(const QString &text) { return QLatin1Char(' ') + text; }

    // --- input, as the widget hands it over ---------------------------------------
    // The left button on a tab selects it; with Ctrl (and TwoSelTab) it makes
    // the tab the second one, or clears the second selection when it is the
    // second tab; Ctrl on the selected tab does nothing.
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, const QPoint &pos);
    // OnMouseMove, then, when the tab under the mouse changed, OnMouseTabLive
    // for the old and OnMouseOnTab for the new one: at its centre (the mouse's
    // x when the centre lies outside the strip) and ActiveHeight.
    void WMMouseMove(Qt::KeyboardModifiers shift, const QPoint &pos);
    // OnMouseLeave, then OnMouseTabLive for the tab the mouse was on.
    void CMMouseLive();
    // The hint over a tab: its caption, shown while the mouse stays in its span.
    bool CMHintShow(const QPoint &pos, QString &hint, QRect &cursorRect) const;
    // The strip's new size; the arrows move with it. A new width lays the
    // tabs out from FirstOffset again with the selected tab scrolled into
    // view (a layout gives the strip its width only once it is shown).
    void WMSize(int width, int height);
    void ScrollLeftMouseDown();
    void ScrollRightMouseDown();
    // The last tab whose left lies before FirstOffset; -1 none.
    int FindLeftInvisibleTab() const;
    // The first tab from `from` on whose right end lies under the right arrow
    // or beyond; -1 none.
    int FindRightInvisibleTab(int from = 0) const;
    void CalcScrolPos();

protected:
    // The width of a caption in one of the three fonts.
    virtual int TextWidth(const QString &caption, TCoolTabFontRole role) const = 0;
    // The strip needs drawing again.
    virtual void Invalidate() {}
    // An update began (depth 1) or ended (depth 0): drawing held back, or
    // done at once.
    virtual void UpdateStarted() {}
    virtual void UpdateEnded() {}
    // The arrows' visibility or places changed.
    virtual void ScrollStateChanged() {}
    // True while the owner holds OnChange and OnChangeSecond back.
    virtual bool EventsHeld() const { return false; }
    // Layout, arrows and drawing after any change.
    void Changed();

private:
    friend class TCoolTabList;
    // Asks `event` (unless held) and, allowed, puts the index into `field`
    // and scrolls the selected tab into view; false when refused.
    bool selectTab(int &field, int index, const TChangeEvent &event);
    // A scroll of tab `index` to the left by `shift` pixels, cut so that the
    // tab keeps clear of the left arrow (the first tab at FirstOffset).
    int cappedShift(int index, int shift) const;

    std::unique_ptr<TCoolTabList> m_tabs;
    int m_tabIndex = -1;
    int m_tabIndexSecond = -1;
    int m_topLine = 1;
    TCoolTabSetPosition m_position = ctspTop;
    bool m_twoSelTab = false;
    int m_offset = FirstOffset;
    bool m_offsetMarked = false;
    int m_hoveredTab = -1;
    int m_updateDepth = 0;
    int m_width = 100;
    int m_height = 21;
    QList<int> m_widths;
    int m_secondWidth = 0;
    QList<TTabSpan> m_spans;
    bool m_leftScroll = false;
    bool m_rightScroll = false;
};

// A font of the strip with its colour.
struct TCoolTabFont
{
    QFont Font;
    TColor Color = 0;
};

// One scroll arrow of a strip: a picture that reports the mouse over it, its
// leaving and a press.
class TCoolTabSetScroll : public QWidget
{
    Q_OBJECT
public:
    explicit TCoolTabSetScroll(QWidget *parent);

    // 1 the left arrow, 0 the right one.
    int Tag = 0;
    QImage Picture;
    std::function<void()> OnMouseMove;
    std::function<void()> OnMouseLive;
    std::function<void()> OnMouseDown;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
};

// The tab strip widget: the rules of TCoolTabModel drawn from the seven
// pictures, with fonts, an optional gradient background, a popup menu and
// the tab captions as hints. A change made while the widget's signals are
// blocked (QSignalBlocker) raises no OnChange or OnChangeSecond.
class TCoolTabSet : public QWidget, public TCoolTabModel
{
    Q_OBJECT
public:
    explicit TCoolTabSet(QWidget *parent = nullptr);
    ~TCoolTabSet() override;

    // Bold blue, plain blue and maroon at first, on the widget's font.
    const TCoolTabFont &ActiveFont() const { return m_fonts[ctfActive]; }
    const TCoolTabFont &ActiveSecondFont() const { return m_fonts[ctfActiveSecond]; }
    const TCoolTabFont &UnActiveFont() const { return m_fonts[ctfUnActive]; }
    void SetActiveFont(const TCoolTabFont &font);
    void SetActiveSecondFont(const TCoolTabFont &font);
    void SetUnActiveFont(const TCoolTabFont &font);
    // A vertical gradient behind the tabs in place of the button face colour.
    bool BackGradient() const { return m_backGradient; }
    void SetBackGradient(bool value);
    // The tabs' captions as hints (off at first).
    bool ShowHint() const { return m_showHint; }
    void SetShowHint(bool value);
    // Opens on a right click; not owned.
    QMenu *PopupMenu() const { return m_popupMenu; }
    void SetPopupMenu(QMenu *menu) { m_popupMenu = menu; }
    void SetTopLine(int value) override;
    void SetPosition(TCoolTabSetPosition value) override;

    // Both arrows drawn in their normal state, the strip drawn at once.
    void Repaint();
    // The seven pictures loaded again (flipped for ctspBottom).
    void ReLoadImages();
    const QImage &Picture(TCoolTabPicture picture) const { return m_pictures[picture]; }
    TCoolTabSetScroll *LeftScroll() const { return m_scrollLeft; }
    TCoolTabSetScroll *RightScroll() const { return m_scrollRight; }
    // An arrow's picture: the button face framed in navy while the mouse is
    // over it, else in the outline colour, with its arrow glyph.
    void DrawScroll(TCoolTabSetScroll *scroll, bool hovered, bool left);
    static void DrawGradient(QPainter &painter, const QRect &rect, TColor start, TColor end, bool vertical);
    // The picture upside down.
    static QImage MirrorImage(const QImage &image);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    int TextWidth(const QString &caption, TCoolTabFontRole role) const override;
    void Invalidate() override;
    void UpdateStarted() override;
    void UpdateEnded() override;
    void ScrollStateChanged() override;
    bool EventsHeld() const override;

    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void Paint(QPainter &painter);
    // One tab: left edge, stretched body and right edge at (x, y).
    void drawTab(QPainter &painter, int x, int y, TCoolTabPicture left, TCoolTabPicture body, int bodyWidth,
                 TCoolTabPicture right) const;
    void ScrollMouseMove(TCoolTabSetScroll *scroll);
    void ScrollMouseLive(TCoolTabSetScroll *scroll);
    void SetFont(TCoolTabFontRole role, const TCoolTabFont &font);

    TCoolTabFont m_fonts[3];
    QImage m_pictures[ctpCount];
    bool m_backGradient = false;
    bool m_showHint = false;
    QMenu *m_popupMenu = nullptr;
    TCoolTabSetScroll *m_scrollLeft = nullptr;
    TCoolTabSetScroll *m_scrollRight = nullptr;
};
