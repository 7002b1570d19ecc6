#pragma once
// The image browser: a component that owns a floating picker window
// (TDIBFlowImagesForm) in which the user picks one picture of a list, and
// reports hover, selection, clicks, keys and loss of activation to its owner.
// It loads no pictures: the window asks the owner for every picture it draws.
//
// Threads: the window paints on a repaint thread of its own, holding Lock(),
// and calls OnGetImage there. The owner therefore changes the item list only
// under Lock() (a paint may still be finishing after the window hid) and then
// calls Refresh(). Everything else runs on the GUI thread.
#include "core/ClassesListUnit.h"
#include "platform/Image32.h"
#include "platform/SyncObjs.h"

#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

class QWidget;
class TDIBFlowImagesForm;

// One picture of the browser.
struct TDIBFlowImagesItem
{
    // Full path of the picture file; empty for an entry without a picture.
    QString FileName;
    // The picture's size as first drawn inside its cell (0: not drawn yet),
    // never reset afterwards: the item lookup hits only inside it. Written by
    // whichever paint draws the item first, read by the GUI thread.
    std::atomic<int> FittedWidth{0};
    std::atomic<int> FittedHeight{0};
};

// An owning string list of records: the strings are display names, each
// entry's record is owned and freed with the entry's list.
template <class T>
class TDIBFlowClassesStringList : public TClassesStringList<T>
{
public:
    // A new default record under the name; returns its index.
    qsizetype Add(const QString &name) { return TClassesStringList<T>::AddNew(name); }
    // A new default record under the name; returns the record.
    T *AddNew(const QString &name) { return this->GetObject(Add(name)); }
};

class TDIBFlowImages : public QObject
{
    Q_OBJECT
public:
    using TItems = TDIBFlowClassesStringList<TDIBFlowImagesItem>;

    // The owner points `dib` at the picture to draw for the item (bigImage:
    // the item is the enlarged one under the mouse), or leaves it null when it
    // has none; the paint that asked for it holds its share until it has
    // drawn it, so the owner may let the picture go meanwhile.
    using TGetImageEvent = std::function<void(TDIBFlowImages *sender, const QString &fileName, int index,
                                              bool bigImage, std::shared_ptr<const TImage32> &dib)>;
    using TImageEvent = std::function<void(TDIBFlowImages *sender, const QString &fileName, int index)>;
    using TNotifyEvent = std::function<void(TDIBFlowImages *sender)>;
    using TKeyEvent = std::function<void(TDIBFlowImages *sender, int &key, Qt::KeyboardModifiers shift)>;

    explicit TDIBFlowImages(QObject *owner = nullptr);
    ~TDIBFlowImages() override;
    TDIBFlowImages(const TDIBFlowImages &) = delete;
    TDIBFlowImages &operator=(const TDIBFlowImages &) = delete;

    // Runs on the repaint thread (and on the GUI thread for direct paints).
    void SetOnGetImage(TGetImageEvent handler);
    // The item under the mouse changed; "" and -1 when the mouse left the items.
    TImageEvent OnActiveImage;
    // The left button went down on an item, before the selection changes.
    TImageEvent OnSelectImage;
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    // The window lost activation (the main window hides it then).
    TNotifyEvent OnDeactivate;
    // The window's refresh button; raised under Lock().
    TNotifyEvent OnRefresh;
    // Keys the window does not handle itself.
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;

    // Makes the window unless it exists: with a parent, a window of the
    // parent's (kept above it); without, one of its own.
    void CreateDlg(QWidget *parent = nullptr);
    void ShowDialog();
    void ShowDialog(int left, int top);
    void ShowDialog(int left, int top, int width, int height);
    void HideDialog();
    // Hides and frees the window (waiting for a paint in progress).
    void CloseDialog();
    // Sizes the window so that its image area holds columns x rows cells
    // beside a shown scroll bar; makes the window when needed.
    void SetInsideBounds(int columns, int rows);

    // The window's size; 0 without a window, and setting acts only on one.
    int Width() const;
    void SetWidth(int value);
    int Height() const;
    void SetHeight(int value);

    // Cell size (96 x 96) and the inset of a picture in its cell (5 x 5).
    int ItemWidth() const { return m_itemWidth; }
    void SetItemWidth(int value);
    int ItemHeight() const { return m_itemHeight; }
    void SetItemHeight(int value);
    int ItemPaddingX() const { return m_itemPaddingX; }
    void SetItemPaddingX(int value);
    int ItemPaddingY() const { return m_itemPaddingY; }
    void SetItemPaddingY(int value);

    QString Title() const { return m_title; }
    void SetTitle(const QString &value);

    // The selection: the window's while it exists, else the one kept for it
    // (centred when the window is shown).
    int ItemIndex() const;
    void SetItemIndex(int value);

    // The first item whose file name is exactly this one (letter case
    // counts), or -1.
    int GetIndexOfImage(const QString &fileName) const;

    // After a change of the items: the window lays out its grid and scroll
    // range again (keeping its top row) and repaints.
    void Refresh();

    // The window's last rectangle (left, top, width, height), following every
    // resize; setting it sizes an existing window.
    QRect GetLastBounds() const { return m_lastBounds; }
    void SetLastBounds(const QRect &bounds);

    // The window, made when needed.
    TDIBFlowImagesForm *GetDIBFlowImagesForm();
    TDIBFlowImagesForm *Form() { return GetDIBFlowImagesForm(); }
    // The window, or null while none exists.
    TDIBFlowImagesForm *ExistingForm() const { return m_form; }

    // Names of the window's controls the localisation leaves alone (the
    // title shows the owner's text), ended by "ENDOFMESSAGES".
    static const QStringList &GetSkipTranslateObjList();

    TItems &Items() { return m_items; }
    const TItems &Items() const { return m_items; }
    TCriticalSection &Lock() { return m_lock; }

    // The window's events, raised as the component's with the component as
    // sender; nothing (null for a picture) while an event is unassigned.
    std::shared_ptr<const TImage32> OnFlowGetImage(const QString &fileName, int index, bool bigImage);
    void OnFlowActiveImage(const QString &fileName, int index);
    void OnFlowSelectImage(const QString &fileName, int index);
    void OnFlowClick();
    void OnFlowDblClick();
    void OnFlowDeactivate();
    void OnFlowRefresh();

private:
    friend class TDIBFlowImagesForm;

    TGetImageEvent m_onGetImage;
    int m_itemWidth = 96;
    int m_itemHeight = 96;
    int m_itemPaddingX = 5;
    int m_itemPaddingY = 5;
    QRect m_lastBounds;
    QString m_title;
    int m_storedItemIndex = 0;
    TDIBFlowImagesForm *m_form = nullptr;
    TItems m_items;
    TCriticalSection m_lock;
};
