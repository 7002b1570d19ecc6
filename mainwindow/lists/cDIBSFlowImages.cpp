/*
 * Keeps a picture list and its display settings for a floating picker window that is made on first
 * need and can be freed again. The settings stay in the component, so values set before the window
 * exists reach it when CreateDlg builds it, and later setters pass them straight on. The window
 * works on the component's own item list through a pointer and sends its events back through the
 * OnFlow relays, which add the component as sender. After changing items under the lock, the owner
 * calls Refresh to have the window follow.
 */
#include "mainwindow/lists/cDIBSFlowImages.h"

#include "core/LocalizeUnit.h"
#include "mainwindow/lists/DIBFlowImagesUnit.h"

#include <QLabel>

#include <mutex>

TDIBFlowImages::TDIBFlowImages(QObject *owner) : QObject(owner) {}

TDIBFlowImages::~TDIBFlowImages()
{
    // Must run while the item list and the lock still exist, since the window holds a pointer to
    // the list.
    CloseDialog();
}

void TDIBFlowImages::SetOnGetImage(TGetImageEvent handler)
{
    // The repaint thread reads the handler while it holds the lock.
    std::lock_guard lock(m_lock);
    m_onGetImage = std::move(handler);
}

void TDIBFlowImages::CreateDlg(QWidget *parent)
{
    // An existing window keeps its parent: once CreateDlg(window) has run, the parentless call in
    // ShowDialog changes nothing.
    if (m_form)
        return;
    m_form = new TDIBFlowImagesForm(parent);
    if (parent)
        m_form->raise();
    // The name is read only now, so it has to be set beforehand: "DIBFISlideBG" gives
    // "DIBFISlideBGForm".
    m_form->setObjectName(objectName() + QStringLiteral("Form"));
    m_form->SetOwner(this);
    // These relays look up the component's handlers when an event comes, so handlers may be
    // assigned before or after the window is made.
    m_form->OnGetImage = [this](const QString &fileName, int index, bool big) {
        return OnFlowGetImage(fileName, index, big);
    };
    m_form->OnActiveImage = [this](const QString &fileName, int index) { OnFlowActiveImage(fileName, index); };
    m_form->OnSelectImage = [this](const QString &fileName, int index) { OnFlowSelectImage(fileName, index); };
    m_form->OnClick = [this] { OnFlowClick(); };
    m_form->OnDblClick = [this] { OnFlowDblClick(); };
    m_form->OnDeactivate = [this] { OnFlowDeactivate(); };
    m_form->OnRefresh = [this] { OnFlowRefresh(); };
    m_form->SetItemWidth(m_itemWidth);
    m_form->SetItemHeight(m_itemHeight);
    m_form->SetItemMarginX(m_itemPaddingX);
    m_form->SetItemMarginY(m_itemPaddingY);
    m_form->SetItems(&m_items);
    m_form->LTitle->setText(m_title);
}

void TDIBFlowImages::ShowDialog()
{
    CreateDlg();
    m_form->show();
    m_form->raise();
    m_form->activateWindow();
}

void TDIBFlowImages::ShowDialog(int left, int top)
{
    CreateDlg();
    // Placed before it is shown, with its present size kept.
    m_form->SetBoundsRect(left, top, m_form->width(), m_form->height());
    ShowDialog();
}

void TDIBFlowImages::ShowDialog(int left, int top, int width, int height)
{
    CreateDlg();
    m_form->SetBoundsRect(left, top, width, height);
    ShowDialog();
}

void TDIBFlowImages::HideDialog()
{
    if (m_form)
        m_form->hide();
}

void TDIBFlowImages::CloseDialog()
{
    if (!m_form)
        return;
    m_form->hide();
    // The window forgets itself in m_form as it goes.
    delete m_form;
    m_form = nullptr;
}

void TDIBFlowImages::SetInsideBounds(int columns, int rows)
{
    CreateDlg();
    // With the default 96 x 96 cells, 2 columns and 3 rows give 192 x 288 plus the scroll bar,
    // status and title. The padding lies inside the cells and adds nothing.
    m_form->SetClientSize(columns * m_itemWidth + TDIBFlowImagesForm::ScrollBarWidth,
                          rows * m_itemHeight + TDIBFlowImagesForm::StatusHeight +
                              TDIBFlowImagesForm::TitleHeight);
}

int TDIBFlowImages::Width() const
{
    return m_form ? m_form->width() : 0;
}

void TDIBFlowImages::SetWidth(int value)
{
    // Without a window the value is dropped, not kept for a later one.
    if (m_form)
        m_form->SetBoundsRect(m_form->x(), m_form->y(), value, m_form->height());
}

int TDIBFlowImages::Height() const
{
    return m_form ? m_form->height() : 0;
}

void TDIBFlowImages::SetHeight(int value)
{
    if (m_form)
        m_form->SetBoundsRect(m_form->x(), m_form->y(), m_form->width(), value);
}

void TDIBFlowImages::SetItemWidth(int value)
{
    m_itemWidth = value;
    if (m_form) {
        m_form->SetItemWidth(value);
        m_form->SBRight->LargeChange = value;
    }
}

void TDIBFlowImages::SetItemHeight(int value)
{
    m_itemHeight = value;
    if (m_form)
        m_form->SetItemHeight(value);
}

void TDIBFlowImages::SetItemPaddingX(int value)
{
    m_itemPaddingX = value;
    if (m_form)
        m_form->SetItemMarginX(value);
}

void TDIBFlowImages::SetItemPaddingY(int value)
{
    m_itemPaddingY = value;
    if (m_form)
        m_form->SetItemMarginY(value);
}

void TDIBFlowImages::SetTitle(const QString &value)
{
    m_title = value;
    if (m_form)
        m_form->LTitle->setText(value);
}

int TDIBFlowImages::ItemIndex() const
{
    return m_form ? m_form->SelectedIndex() : m_storedItemIndex;
}

void TDIBFlowImages::SetItemIndex(int value)
{
    m_storedItemIndex = value;
    if (m_form) {
        m_form->SelectItem(value);
        m_form->DIBIC->update();
    }
}

int TDIBFlowImages::GetIndexOfImage(const QString &fileName) const
{
    // Of duplicates the first wins, and an empty name finds the first entry without a picture.
    // FindPickerImage is the look-up that ignores letter case.
    for (qsizetype i = 0; i < m_items.Count(); ++i)
        if (m_items.GetObject(i)->FileName == fileName)
            return int(i);
    return -1;
}

void TDIBFlowImages::Refresh()
{
    if (!m_form)
        return;
    m_form->UpdateScrollRange();
    m_form->RequestRepaint();
    m_form->DIBIC->update();
}

void TDIBFlowImages::SetLastBounds(const QRect &bounds)
{
    m_lastBounds = bounds;
    // Only the size is applied; the window stays where it is, so a stored size can be passed with
    // 0, 0 as its corner.
    if (m_form)
        m_form->SetBoundsRect(m_form->x(), m_form->y(), bounds.width(), bounds.height());
}

TDIBFlowImagesForm *TDIBFlowImages::GetDIBFlowImagesForm()
{
    CreateDlg();
    return m_form;
}

const QStringList &TDIBFlowImages::GetSkipTranslateObjList()
{
    // Built once and kept until the program ends, so callers may hold its address.
    static const QStringList names{QStringLiteral("Label1"), QStringLiteral("LTitle"), EndOfMessages};
    return names;
}

std::shared_ptr<const TImage32> TDIBFlowImages::OnFlowGetImage(const QString &fileName, int index, bool bigImage)
{
    std::shared_ptr<const TImage32> dib;
    // Takes no lock itself: a repaint must already hold Lock(), or SetOnGetImage could replace the
    // handler during the call.
    if (m_onGetImage)
        m_onGetImage(this, fileName, index, bigImage, dib);
    return dib;
}

void TDIBFlowImages::OnFlowActiveImage(const QString &fileName, int index)
{
    if (OnActiveImage)
        OnActiveImage(this, fileName, index);
}

void TDIBFlowImages::OnFlowSelectImage(const QString &fileName, int index)
{
    if (OnSelectImage)
        OnSelectImage(this, fileName, index);
}

void TDIBFlowImages::OnFlowClick()
{
    if (OnClick)
        OnClick(this);
}

void TDIBFlowImages::OnFlowDblClick()
{
    if (OnDblClick)
        OnDblClick(this);
}

void TDIBFlowImages::OnFlowDeactivate()
{
    // The handler may hide the window from in here, as BindPickers does, but CloseDialog would
    // delete it while its own event is still running.
    if (OnDeactivate)
        OnDeactivate(this);
}

void TDIBFlowImages::OnFlowRefresh()
{
    if (OnRefresh)
        OnRefresh(this);
}
