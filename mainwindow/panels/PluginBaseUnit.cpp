/*
 * Forwards what a plug-in page asks for to the host pointer m_host, and supplies the default
 * behaviour of the virtual operations a page need not override. Registration comes first: the
 * global list must exist before a frame can join it, and the frame only gets its host later
 * through SetHost. Until then the forwarding methods do nothing or return an empty, false or
 * unchanged result. Preview setters that answer a bool go through HostReady first, while most
 * other services only test the pointer.
 */
#include "mainwindow/panels/PluginBaseUnit.h"

#include "core/ControlsUnit.h"
#include "core/ParamsUnit.h"
#include "core/TitleUnit.h"
#include "mainwindow/window/MainMessagesUnit.h"
#include "mainwindow/panels/SearchPanelUnit.h"
#include "mainwindow/window/TopDialogUnit.h"
#include "platform/Image32.h"
#include "platform/MessageBoxUnit.h"

#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QToolTip>
#include <QVBoxLayout>

TClassesList<TPluginFrame> *PluginFrameList = nullptr;

void InitPluginFrameList()
{
    // A second call keeps the existing list, so frames registered earlier are not lost.
    if (!PluginFrameList)
        PluginFrameList = new TClassesList<TPluginFrame>;
}

// Takes over the frame in both outcomes: on success the list holds it, on failure it is already
// deleted. After false the caller's pointer is dangling and must not be used.
bool RegisterPluginFrame(TPluginFrame *frame)
{
    if (!PluginFrameList) {
        ShowMessageBox(QStringLiteral("Plugin Manager is not install"), QStringLiteral("Error!"), MsgIcon::Error,
                       MsgButtons::OK);
        delete frame;
        return false;
    }
    PluginFrameList->Add(frame);
    return true;
}

void ReleasePluginFrameList()
{
    delete PluginFrameList;
    // The null makes a later registration take the message branch instead of reaching freed
    // memory, and lets InitPluginFrameList build a new list.
    PluginFrameList = nullptr;
}

// ===========================================================================
// The frame

TPluginFrame::TPluginFrame(QWidget *parent) : TFrame(parent)
{
    InitFrame();
}

TPluginFrame::~TPluginFrame() = default;

bool TPluginFrame::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        // Takes down a hint still showing from another control. Returning true ends the event
        // here, so QWidget's own handling never shows the frame's toolTip text.
        QToolTip::hideText();
        return true;
    }
    return TFrame::event(event);
}

void TPluginFrame::InitFrame()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    PluginPanel = Named(new QFrame(this), "PluginPanel");
    PluginPanel->setFrameShape(QFrame::Box);
    PluginPanel->setLineWidth(1);
    layout->addWidget(PluginPanel);
    SetDoubleBufferedTree(PluginPanel);
    // Not part of the layout, so it would lie over the panel's top left corner if it were not
    // hidden.
    PlugImage = Named(new QLabel(this), "PlugImage");
    PlugImage->setFixedSize(16, 16);
    PlugImage->hide();
    PMModulesTabs = Named(new QMenu(this), "PMModulesTabs");
    PMMainMenuSett = Named(new QMenu(this), "PMMainMenuSett");
    DIBILBase.SetName(QStringLiteral("DIBILBase"));
    // Creates the entry that GetBackground and SetBackground address as index 0.
    DIBILBase.Add();
    FixThemedBorders(this);
}

int TPluginFrame::GetModuleKind()
{
    return -1;
}

void TPluginFrame::ReservedHook1() {}

void TPluginFrame::ReservedHook2() {}

bool TPluginFrame::CanClose()
{
    return true;
}

void TPluginFrame::ApplyModuleFont(int) {}

void TPluginFrame::CommitSelection(bool) {}

// The result is the caller's own string, not a copy, so argument and return value stay the same
// object in overrides that keep to this pattern.
QString &TPluginFrame::PrevItemText(QString &text)
{
    return text;
}

QString &TPluginFrame::NextItemText(QString &text)
{
    return text;
}

QString &TPluginFrame::GetCurrentCaption(QString &caption)
{
    return caption;
}

void TPluginFrame::OnFastInputBook() {}

void TPluginFrame::OnFastInputChapter() {}

void TPluginFrame::OnFastInputVers() {}

void TPluginFrame::ExtendSelection() {}

void TPluginFrame::ApplyListFontSize(int) {}

void TPluginFrame::ClearHostListSelection(int list)
{
    if (m_host && (list == lkJournal || list == lkPlan))
        m_host->SelectPlugListRow(list, -1);
}

void TPluginFrame::ShowSearchResults()
{
    if (m_host)
        m_host->ShowFrameSearchResults();
}

void TPluginFrame::HideSearchResults()
{
    if (m_host)
        m_host->HideFrameSearchResults();
}

void TPluginFrame::StartModuleSearch(TModuleItem *module)
{
    if (!m_host)
        return;
    // The module is handed over before the builder wakes, because the host may only have marked it
    // for the builder; woken first, the builder could look before the mark is there.
    m_host->StartSearchOf(module);
    m_host->WakeIndexBuilder();
}

std::shared_ptr<TImage32> TPluginFrame::GetBackground()
{
    return DIBILBase.Item(0);
}

void TPluginFrame::SetBackground(const TImage32 &picture)
{
    DIBILBase.Assign(0, picture);
}

// ===========================================================================
// Host services

bool TPluginFrame::HostReady() const
{
    // The pointer test must stay first, since the calls after it use it. Being the shown frame is
    // not enough: a hidden or disabled parent also makes the last two tests false.
    return m_host && m_host->HasPreview() && m_host->ShownFrame() == this && isVisible() && isEnabled();
}

QStringList TPluginFrame::GetPreviewPageLines(int page) const
{
    return m_host ? m_host->PreviewPageLines(page) : QStringList();
}

bool TPluginFrame::SetPreviewTextWrap(const QString &text, bool wordWrap)
{
    if (!HostReady())
        return false;
    m_host->SetPreviewQuote(text, wordWrap);
    return true;
}

bool TPluginFrame::SetPreviewText(const QString &text)
{
    if (!HostReady())
        return false;
    // No value means the preview's own word wrap applies, unlike SetPreviewTextWrap, which passes
    // one.
    m_host->SetPreviewQuote(text, std::nullopt);
    return true;
}

bool TPluginFrame::SetPreviewPage(int page)
{
    if (!HostReady())
        return false;
    m_host->ShowPreviewPage(page);
    return true;
}

bool TPluginFrame::SetPreviewCaption(const QString &caption)
{
    if (!HostReady())
        return false;
    m_host->SetPreviewCaption(caption);
    return true;
}

bool TPluginFrame::SetPreviewFont(const QString &fontName)
{
    if (!HostReady())
        return false;
    // A copy, because the fallback may replace it. With an empty name and no FParams the empty
    // name goes on to the host.
    QString name = fontName;
    if (name.isEmpty() && FParams)
        name = FParams->SlideParams.FontParam.QuoteFontName;
    m_host->SetPreviewQuoteFont(name);
    return true;
}

bool TPluginFrame::SetPreviewCharset(int charset)
{
    if (!HostReady())
        return false;
    m_host->SetPreviewCharset(charset);
    return true;
}

void TPluginFrame::SetPreviewAlign(int align)
{
    if (m_host)
        m_host->SetPreviewAlign(align);
    // Stored even without a host, so the style keeps the alignment when no preview could take it.
    if (FParams)
        FParams->SlideParams.FontParam.AlignOverride = align;
}

void TPluginFrame::SetPreviewDirty(bool dirty)
{
    if (m_host)
        m_host->MarkPreviewDirty(dirty);
}

void TPluginFrame::SetWheelControl(QObject *control)
{
    if (m_host)
        m_host->SetWheelTarget(control);
}

QObject *TPluginFrame::GetWheelControl() const
{
    return m_host ? m_host->WheelTarget() : nullptr;
}

void TPluginFrame::SetWheelStep(int lines)
{
    if (m_host)
        m_host->SetWheelLines(lines);
}

void TPluginFrame::FocusHostPlan()
{
    if (m_host)
        m_host->FocusPlugList(lkPlan);
}

void TPluginFrame::FocusHostJournal()
{
    if (m_host)
        m_host->FocusPlugList(lkJournal);
}

void TPluginFrame::SetHostJournalIndex(int index)
{
    // -1 is let through because it deselects. With 5 rows, -1 to 4 are accepted and 5 is ignored;
    // with an empty list only -1 passes.
    if (!m_host || index < -1 || index >= m_host->PlugListCount(lkJournal))
        return;
    m_host->SelectPlugListRow(lkJournal, index);
}

void TPluginFrame::SelectModuleTab(int index)
{
    // Here -1 is refused, so this cannot be used to clear the tab selection.
    if (m_host && index >= 0 && index < m_host->ModuleTabCount())
        m_host->SelectModuleTab(index);
}

void TPluginFrame::ShowSlide()
{
    if (m_host)
        m_host->ShowPreviewSlide();
}

QPoint &TPluginFrame::GetDialogOrigin(QPoint &origin) const
{
    // Without a host the caller's value stays, so origin should hold a usable position before the
    // call.
    if (m_host)
        origin = m_host->DialogOrigin();
    return origin;
}

void TPluginFrame::StepPage(int direction, int target)
{
    if (m_host)
        m_host->StepSlidePage(direction, target);
}

void TPluginFrame::NavigationKeyDown(int &key, Qt::KeyboardModifiers shift)
{
    // The key travels by reference, so a change the host makes to it reaches the caller.
    if (m_host)
        m_host->FrameNavigationKey(key, shift, this);
}

void TPluginFrame::SetTopDialog(QWidget *dialog)
{
    TopDialogForm = dialog;
}

void TPluginFrame::ClearTopDialog(QWidget *dialog)
{
    // If dialog A was set and then B, a late clear from A leaves B in place.
    if (TopDialogForm == dialog)
        TopDialogForm = nullptr;
}

void TPluginFrame::RefreshHostPlan()
{
    // Both numbers come from the frame's overrides at this moment, so call this after the frame's
    // own list and index have been updated.
    if (m_host)
        m_host->SetPlugListRows(lkPlan, GetListCount(lkPlan), GetListIndex(lkPlan));
}

void TPluginFrame::RefreshModuleTabs()
{
    if (m_host)
        m_host->FillFrameModuleTabs(FModules, FModuleIndex, FSecondModuleIndex);
}

void TPluginFrame::LocalizeMessages(QStringList *table, const QString &tableName)
{
    // A frame whose objectName is "Songs" with the table name "Messages" gives the section
    // "Songs->Messages"; the object name must therefore be set before this call.
    if (m_host)
        m_host->LocalizeFrameMessages(objectName() + QStringLiteral("->") + tableName, table);
}

QString &TPluginFrame::GetHostSearchText(QString &text) const
{
    if (m_host)
        text = m_host->SearchBoxText();
    return text;
}

bool TPluginFrame::ParseModuleFolder(TModuleItem *module)
{
    // False means either that there is no host or that the host's reading answered false; the
    // caller cannot tell which.
    return m_host && m_host->ReadModuleFolder(module);
}

void TPluginFrame::StopIndexBuilder()
{
    if (m_host)
        m_host->StopIndexBuilder();
}

void TPluginFrame::WakeIndexBuilder()
{
    if (m_host)
        m_host->WakeIndexBuilder();
}

void TPluginFrame::ShowLoadSplash()
{
    // Ends a splash still open before the next one starts. The global function needs its leading
    // colons, as the plain name would call this method again without end.
    HideLoadSplash();
    ::ShowLoadSplash();
}

void TPluginFrame::HideLoadSplash()
{
    FreeSplash();
}

void TPluginFrame::ShowPluginPage()
{
    if (m_host)
        m_host->ShowFramePage(this);
}

bool TPluginFrame::IsPageSwitching() const
{
    return m_host && m_host->IsPageSwitching();
}

void TPluginFrame::SetListFontSize(QAbstractItemView *list, int step)
{
    if (m_host && list)
        m_host->SetFrameListFontSize(list, step);
}

QString TPluginFrame::NothingFoundText()
{
    // Looked up at each call rather than kept, so the text follows a change to the message table.
    return MainTextMessages.value(tmNothingFound);
}

QString TPluginFrame::SearchCountCaption(int count)
{
    return SearchResultCaption(count, MainTextMessages.value(tmMatches));
}

QString TPluginFrame::TextFileNotOpenedText()
{
    return MainErrorMessages.value(emTextFileNotOpened);
}

QString TPluginFrame::ErrorCaptionText()
{
    return MainErrorMessages.value(emErrorCaption);
}
