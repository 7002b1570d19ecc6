#pragma once
// The image browser's window: a frameless, always-on-top tool window showing
// its owner's pictures as a grid of thumbnails in cells of a fixed size. A
// repaint thread paints the visible rows into a back buffer which the GUI
// thread then shows; the wheel scrolls smoothly; the picture under the mouse
// grows, on top of its neighbours, with a drop shadow.
//
// Threads: handlers, direct paints, presenting and the smooth-scroll steps
// run on the GUI thread; the threaded paints (and the picture requests they
// make) on the repaint thread. What the repaint thread reads without the
// owner's lock is kept in atomics: a paint may mix old and new values, and
// the next one corrects it.
#include "mainwindow/lists/cDIBSFlowImages.h"
#include "core/ControlClassesUnit.h"
#include "output/DIBContainerUnit.h"
#include "platform/Image32.h"

#include <QFrame>
#include <QPoint>
#include <QScrollBar>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class QLabel;
class QStatusBar;
class QToolButton;
class TDIBFlowImagesForm;
class TRealTimer;

// A scroll bar with the model of the older control: content of Max pixels of
// which PageSize show, positions up to Max - PageSize + 1 (only 0 while all of
// it shows), and a large step of its own apart from the page. Setting the
// range never fires its change handler.
class TFlowScrollBar : public QScrollBar
{
    Q_OBJECT
public:
    explicit TFlowScrollBar(Qt::Orientation orientation, QWidget *parent = nullptr);

    int Max() const { return m_max; }
    void SetMax(int value);
    int PageSize() const { return m_pageSize; }
    void SetPageSize(int value);
    int LargeChange = 96;

private:
    void applyRange();

    int m_max = 100;
    int m_pageSize = 0;
};

// The image area: shows the window's visible picture, centred and unscaled,
// and hands its mouse, wheel, key and leave events to the window.
class TDIBFlowImageArea : public TDIBContainer
{
    Q_OBJECT
public:
    explicit TDIBFlowImageArea(TDIBFlowImagesForm *form);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    TDIBFlowImagesForm *m_form;
};

class TDIBFlowImagesForm : public QFrame
{
    Q_OBJECT
public:
    using TItems = TDIBFlowImages::TItems;

    // Colours of the grid (0xAARRGGBB).
    static constexpr quint32 SelectionFill = 0xFFFFE8D1;  // RGB(255, 232, 209)
    static constexpr quint32 SelectionFrame = 0xFFE8A866; // RGB(232, 168, 102)
    static constexpr int TitleHeight = 20;
    static constexpr int StatusHeight = 19;
    static constexpr int ScrollBarWidth = 17;

    explicit TDIBFlowImagesForm(QWidget *parent = nullptr);
    ~TDIBFlowImagesForm() override;

    // Controls, named as the language files address them.
    TPanel *PTitle = nullptr;
    QLabel *LTitle = nullptr;
    QToolButton *PngSBShowCurrentItem = nullptr;
    QToolButton *PngSBBRefresh = nullptr;
    QToolButton *PngSBBClose = nullptr;
    TDIBFlowImageArea *DIBIC = nullptr;
    TFlowScrollBar *SBRight = nullptr;
    TFlowScrollBar *SBBottom = nullptr; // always hidden
    QStatusBar *stat1 = nullptr;
    // Entry 0: the visible picture, the image area's size.
    TDIBImageList DIBIL;
    // The eight pieces of the drop shadow: edges left, top, right, bottom,
    // corners top-left, top-right, bottom-right, bottom-left.
    TDIBImageList DIL_Shadow;
    // Smooth scrolling, 10 ms on the GUI thread; owned.
    TRealTimer *RTSlide = nullptr;
    // The repaint thread, 1 ms; owned.
    TRealTimer *RTRepaint = nullptr;

    // Wired by the owner to its events; unassigned ones do nothing (no picture).
    std::function<std::shared_ptr<const TImage32>(const QString &fileName, int index, bool bigImage)> OnGetImage;
    std::function<void(const QString &fileName, int index)> OnActiveImage;
    std::function<void(const QString &fileName, int index)> OnSelectImage;
    std::function<void()> OnClick;
    std::function<void()> OnDblClick;
    std::function<void()> OnDeactivate;
    std::function<void()> OnRefresh;

    // The owner's item list (not owned) and the owner, whose lock the
    // repaint thread takes; without them the window shows no items. The list
    // lays out the grid and the scroll range again.
    void SetItems(TItems *items);
    void SetOwner(TDIBFlowImages *owner);
    TDIBFlowImages *Owner() const { return m_owner; }

    // Cell size and inset (at least 1 pixel each way for the cell).
    int ItemWidth() const { return m_itemWidth; }
    void SetItemWidth(int value);
    int ItemHeight() const { return m_itemHeight; }
    void SetItemHeight(int value);
    int ItemMarginX() const { return m_itemMarginX; }
    void SetItemMarginX(int value) { m_itemMarginX = value; }
    int ItemMarginY() const { return m_itemMarginY; }
    void SetItemMarginY(int value) { m_itemMarginY = value; }

    // Inside the window's frame.
    int ClientWidth() const;
    int ClientHeight() const;
    void SetClientSize(int width, int height);
    // Moves and sizes the window; a hidden window lays out its controls and
    // records its bounds at once (a shown one does so on its resize event).
    void SetBoundsRect(int left, int top, int width, int height);

    int Columns() const { return m_columns; }
    int Rows() const { return m_rows; }
    int FirstVisibleIndex() const { return m_firstVisible; }
    int SelectedIndex() const { return m_selected; }
    int HoverIndex() const { return m_hover; }
    float ZoomProgress() const { return m_zoomProgress; }
    int ZoomPercent() const { return m_zoomPercent; }
    float ScrollSpeed() const { return m_scrollSpeed; }
    int ScrollTarget() const { return m_scrollTarget; }
    bool ScrollBarShown() const;
    const TImage32 &BackBuffer() const { return m_backBuffer; }
    const TImage32 &VisibleImage() const { return *DIBIL.Item(0); }

    // Columns and rows for the image area's width and the item count; the
    // content height (0 without items, which keep their columns and rows).
    int LayoutGrid();
    // The item whose drawn picture holds the point of the image area, or -1;
    // with fx and fy, how close to the picture's centre the point lies each
    // way (0 at an edge, 1 at the centre, eased).
    int HitTest(int x, int y, float *fx = nullptr, float *fy = nullptr) const;
    void SelectItem(int index);
    void ShowSelectedItem();
    // Scrolls the item's row to the middle of the image area.
    void CenterItem(int index);
    // Content height, scroll range and bar for the present size and items,
    // keeping the top row in view (run by resizes, and by the owner's refresh
    // after a change of the items).
    void UpdateScrollRange();

    // Any thread.
    void RequestRepaint();
    // Background and the visible items: threaded into the back buffer under
    // the owner's lock, then presented on the GUI thread; direct (GUI thread)
    // into the visible picture. A paint that finds the other kind running
    // leaves it to the repaint thread.
    void PaintItems(bool threaded);
    void PresentBackBuffer();
    // Draws item `index` for the cell (left, top, right, bottom).
    void DrawItem(TImage32 &target, int index, int left, int top, int right, int bottom);
    std::shared_ptr<const TImage32> GetItemImage(const QString &fileName, int index, bool big);
    // One-pixel line; pixels outside the picture are skipped.
    static void DrawLine(TImage32 &picture, int x1, int y1, int x2, int y2, quint32 argb);

    void UpdateFirstVisible();
    void ScrollToItemRow(int index);
    // Sets the bar's position, running its change handler when it moved.
    void SetScrollPosition(int position);
    // Halves the speed (down to 0.5 either way) once the target is within
    // four steps.
    static void BrakeScroll(int target, float &speed, float position);
    // The slide timer's measured interval over its nominal one.
    float TimeFactor() const;

    // Handlers.
    void FormShow();
    void FormHide();
    void FormResize();
    void PEResize();
    void PEMouseMove(int x, int y);
    void PEMouseDown(Qt::MouseButton button, int x, int y);
    void PEClick();
    void PEDblClick();
    void PEMouseLeave();
    void DIBICKeyDown(int &key, Qt::KeyboardModifiers shift);
    void DIBICKeyUp(int &key, Qt::KeyboardModifiers shift);
    // Dragging by the title or the status bar; cursor in screen pixels.
    void stat1MouseDown(const QPoint &cursor);
    void stat1MouseMove(const QPoint &cursor);
    void stat1MouseUp();
    void PngSBBCloseClick();
    void PngSBBRefreshClick();
    void PngSBShowCurrentItemClick();
    void SBRightChange();
    void SBRightScroll(int action);
    void FormMouseWheelDown();
    void FormMouseWheelUp();
    void RTSlideTimer();
    void RTRepaintTimer();
    void HandleActivate(bool active);

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class TDIBFlowImageArea;

    int itemCount() const;
    TDIBFlowImagesItem *item(int index) const;
    // Places the controls in the client area; runs PEResize when the image
    // area changed size and says so.
    bool layoutControls();
    // UpdateScrollRange; true when showing or hiding the bar laid out the
    // controls again (and that resize did the rest).
    bool updateScrollRange();
    // Takes the owner's lock for a threaded paint; false when the repaint
    // thread was told to stop while it waited.
    bool enterLock();
    void paintInto(TImage32 &target);
    void drawShadow(TImage32 &target, int left, int top, int width, int height) const;
    // Wheel turns from anywhere in the window, 120 to a notch.
    void wheel(int angleDelta);

    TItems *m_items = nullptr;
    TDIBFlowImages *m_owner = nullptr;
    TCriticalSection *m_lock = nullptr;

    std::atomic<int> m_itemWidth{96};
    std::atomic<int> m_itemHeight{96};
    std::atomic<int> m_itemMarginX{5};
    std::atomic<int> m_itemMarginY{5};
    std::atomic<int> m_columns{1};
    std::atomic<int> m_rows{1};
    std::atomic<int> m_firstVisible{0};
    std::atomic<int> m_selected{-1};
    std::atomic<int> m_hover{-1};
    int m_lastHit = -1;
    std::atomic<float> m_zoomProgress{0};
    std::atomic<int> m_zoomPercent{100};
    // The bar's position and the image area's size, for the repaint thread.
    std::atomic<int> m_scrollPos{0};
    std::atomic<int> m_areaWidth{1};
    std::atomic<int> m_areaHeight{1};
    QSize m_laidOutArea;

    QPoint m_lastMouse{-1, -1};
    bool m_dragging = false;
    QPoint m_dragCursor;
    QPoint m_dragWindow;

    float m_scrollSpeed = 0;
    float m_scrollPosition = 0;
    int m_scrollTarget = 0;
    int m_wheelRemainder = 0;

    // The gradient behind the items, replaced (never changed) on resize.
    std::shared_ptr<const TImage32> m_background;
    mutable std::mutex m_backgroundMutex;
    TImage32 m_backBuffer;

    std::atomic<bool> m_repaintRequested{false};
    std::atomic<bool> m_painting{false};
    bool m_settingPosition = false;
    bool m_wheelDownBusy = false;
    bool m_wheelUpBusy = false;
};
