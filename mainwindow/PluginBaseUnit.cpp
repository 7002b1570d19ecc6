/*
 * Gives plug-in pages their default behaviour and their way to the main window. Frames join a
 * shared list that InitPluginFrameList must create first. The services reach the window through
 * MainForm and do nothing, or return a neutral value, while it is null. Those that put text, page,
 * caption, font or charset into the preview also need HostReady, so a page that is not in front
 * cannot overwrite what the active page shows there.
 */
#include "mainwindow/PluginBaseUnit.h"

#include "core/ControlsUnit.h"
#include "core/LocalizeUnit.h"
#include "core/ParamsUnit.h"
#include "core/TitleUnit.h"
#include "mainwindow/CoolTabSet.h"
#include "mainwindow/Main.h"
#include "mainwindow/VerseListUnit.h"
#include "output/OutScreenUnit.h"
#include "platform/Image32.h"
#include "platform/MessageBoxUnit.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolTip>
#include <QVBoxLayout>

TClassesList<TPluginFrame> *PluginFrameList = nullptr;

void InitPluginFrameList()
{
    if (!PluginFrameList)
        PluginFrameList = new TClassesList<TPluginFrame>;
}

// Takes the frame over in either case: it is listed, or deleted when there is no list. After false
// the caller's pointer is dangling and must not be used.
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
    // Null again, so that RegisterPluginFrame refuses frames until InitPluginFrameList makes a new
    // list.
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
    // Qt offers a tooltip request to the parents in turn when a child has no tip. Returning true
    // ends it here, so no tip of an enclosing widget appears over the page, and one still showing
    // is hidden.
    if (event->type() == QEvent::ToolTip) {
        QToolTip::hideText();
        return true;
    }
    return TFrame::event(event);
}

// Runs from the constructor, so the panel, the menus and the picture list exist before a derived
// constructor's body starts.
void TPluginFrame::InitFrame()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    PluginPanel = Named(new QFrame(this), "PluginPanel");
    PluginPanel->setFrameShape(QFrame::Box);
    PluginPanel->setLineWidth(1);
    layout->addWidget(PluginPanel);
    SetDoubleBufferedTree(PluginPanel);
    PlugImage = Named(new QLabel(this), "PlugImage");
    PlugImage->setFixedSize(16, 16);
    PlugImage->hide();
    PMModulesTabs = Named(new QMenu(this), "PMModulesTabs");
    PMMainMenuSett = Named(new QMenu(this), "PMMainMenuSett");
    DIBILBase.SetName(QStringLiteral("DIBILBase"));
    // Creates item 0, the one entry GetBackground and SetBackground work on.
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

// The base returns the very reference it was given, so the result lives as long as the caller's
// string.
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

// Row -1 clears the selection. A list value other than lkJournal or lkPlan changes nothing.
void TPluginFrame::ClearHostListSelection(int list)
{
    if (!MainForm)
        return;
    if (list == lkJournal)
        MainForm->LBHistoryPlug->SelectRow(-1);
    else if (list == lkPlan)
        MainForm->LBPlanPlug->SelectRow(-1);
}

void TPluginFrame::ShowSearchResults()
{
    if (MainForm)
        MainForm->ShowSearchResults();
}

void TPluginFrame::HideSearchResults()
{
    if (MainForm)
        MainForm->HideSearchResults();
}

void TPluginFrame::StartModuleSearch(TModuleItem *module)
{
    if (!MainForm)
        return;
    MainForm->StartModuleSearch(module);
    MainForm->WakeIndexThread();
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
    // The pointer tests come first because the later calls need them. isVisible is also false
    // while a parent is hidden, so a page in the background fails here even if it was never hidden
    // itself.
    return MainForm && MainForm->PreviewForm && MainForm->ActivePluginFrame() == this && isVisible() && isEnabled();
}

// Needs a preview but not HostReady, so a hidden page can read too. Pages count from 0: with 3
// pages, 0 to 2 give lines, while -1 and 3 give an empty list.
QStringList TPluginFrame::GetPreviewPageLines(int page) const
{
    if (!MainForm || !MainForm->PreviewForm)
        return {};
    const TQuotePages &pages = MainForm->PreviewForm->QuotePages();
    if (page < 0 || page >= pages.Count)
        return {};
    return pages.Lines[size_t(page)];
}

bool TPluginFrame::SetPreviewTextWrap(const QString &text, bool wordWrap)
{
    if (!HostReady())
        return false;
    TOutScreenForm *preview = MainForm->PreviewForm;
    // The wrap setting is changed for this one ShowQuote call and then put back, so the preview's
    // own choice survives. A return added in between would leave the plug-in's value in force.
    const bool kept = preview->FWordWrap;
    preview->FWordWrap = wordWrap;
    preview->ShowQuote(text, 0);
    preview->FWordWrap = kept;
    return true;
}

bool TPluginFrame::SetPreviewText(const QString &text)
{
    if (!HostReady())
        return false;
    MainForm->PreviewForm->ShowQuote(text, 0);
    return true;
}

bool TPluginFrame::SetPreviewPage(int page)
{
    if (!HostReady())
        return false;
    MainForm->PreviewForm->ShowPage(page);
    return true;
}

bool TPluginFrame::SetPreviewCaption(const QString &caption)
{
    if (!HostReady())
        return false;
    // The caption is kept in FReferCommon as well as shown, so the two must be set together.
    MainForm->PreviewForm->FReferCommon = caption;
    MainForm->PreviewForm->SetReferText(caption);
    return true;
}

bool TPluginFrame::SetPreviewFont(const QString &fontName)
{
    if (!HostReady())
        return false;
    QString name = fontName;
    // An empty name means the quote font of the page's own style. Without FParams the empty name
    // is passed on as it is.
    if (name.isEmpty() && FParams)
        name = FParams->SlideParams.FontParam.QuoteFontName;
    MainForm->PreviewForm->SetQuoteFontName(name);
    return true;
}

bool TPluginFrame::SetPreviewCharset(int charset)
{
    if (!HostReady())
        return false;
    MainForm->PreviewForm->SetQuoteCharset(charset);
    return true;
}

// Written to the preview's style and to the page's own, each if present, so that both hold the
// same value. HostReady is not asked, so this also works while the page is hidden.
void TPluginFrame::SetPreviewAlign(int align)
{
    if (MainForm && MainForm->PreviewForm)
        MainForm->PreviewForm->Style.FontParam.AlignOverride = align;
    if (FParams)
        FParams->SlideParams.FontParam.AlignOverride = align;
}

void TPluginFrame::SetPreviewDirty(bool dirty)
{
    if (MainForm)
        MainForm->PreviewDirty = dirty;
}

void TPluginFrame::SetWheelControl(QObject *control)
{
    if (MainForm)
        MainForm->WheelControl = control;
}

QObject *TPluginFrame::GetWheelControl() const
{
    return MainForm ? MainForm->WheelControl : nullptr;
}

void TPluginFrame::SetWheelStep(int lines)
{
    if (MainForm)
        MainForm->WheelStep = lines;
}

void TPluginFrame::FocusHostPlan()
{
    if (MainForm)
        MainForm->LBPlanPlug->setFocus();
}

void TPluginFrame::FocusHostJournal()
{
    if (MainForm)
        MainForm->LBHistoryPlug->setFocus();
}

void TPluginFrame::SetHostJournalIndex(int index)
{
    // -1 is let through because it clears the selection: with 5 rows, -1 to 4 are accepted.
    if (!MainForm || index < -1 || index >= MainForm->LBHistoryPlug->Count())
        return;
    MainForm->LBHistoryPlug->SelectRow(index);
}

void TPluginFrame::SelectModuleTab(int index)
{
    // Unlike the journal index, -1 is refused here, so the strip keeps its current tab.
    if (MainForm && index >= 0 && index < MainForm->CTSBooks->Tabs()->Count())
        MainForm->CTSBooks->SetTabIndex(index);
}

void TPluginFrame::ShowSlide()
{
    if (MainForm)
        MainForm->ShowSlide();
}

QPoint &TPluginFrame::GetDialogOrigin(QPoint &origin) const
{
    // The top left corner of Panel2 in screen coordinates; without a main window the caller's
    // point stays unchanged.
    if (MainForm)
        origin = MainForm->Panel2->mapToGlobal(QPoint(0, 0));
    return origin;
}

void TPluginFrame::StepPage(int direction, int target)
{
    if (MainForm)
        MainForm->StepPage(direction, target);
}

void TPluginFrame::NavigationKeyDown(int &key, Qt::KeyboardModifiers shift)
{
    if (MainForm)
        MainForm->NavigationKeyDown(key, shift, this);
}

void TPluginFrame::SetTopDialog(QWidget *dialog)
{
    TopDialogForm = dialog;
}

void TPluginFrame::ClearTopDialog(QWidget *dialog)
{
    // Cleared only by the dialog that is still registered, so one closing late does not wipe out a
    // newer one.
    if (TopDialogForm == dialog)
        TopDialogForm = nullptr;
}

void TPluginFrame::RefreshHostPlan()
{
    if (!MainForm)
        return;
    TVirtualListBox *plan = MainForm->LBPlanPlug;
    // The count goes first, so that the row selected next is looked up in the new range. The
    // repaint is asked for separately because the entries can change while count and row stay the
    // same.
    plan->SetCount(GetListCount(lkPlan));
    plan->SelectRow(GetListIndex(lkPlan));
    plan->viewport()->update();
}

void TPluginFrame::RefreshModuleTabs()
{
    if (MainForm)
        MainForm->FillModuleTabs(FModules, FModuleIndex, FSecondModuleIndex);
}

void TPluginFrame::LocalizeMessages(QStringList *table, const QString &tableName)
{
    // The key is the frame's object name, "->" and the table name, so renaming the frame detaches
    // its translations. The leading :: picks the global object.
    if (::Localize && MainForm)
        ::Localize->LocalizeMessages(MainForm, objectName() + QStringLiteral("->") + tableName, table);
}

QString &TPluginFrame::GetHostSearchText(QString &text) const
{
    if (MainForm)
        text = MainForm->ESearch->text();
    return text;
}

bool TPluginFrame::ParseModuleFolder(TModuleItem *module)
{
    return MainForm && MainForm->ParseModuleFolder(module);
}

void TPluginFrame::StopIndexBuilder()
{
    if (MainForm)
        MainForm->StopIndexThread();
}

void TPluginFrame::WakeIndexBuilder()
{
    if (MainForm)
        MainForm->WakeIndexThread();
}

void TPluginFrame::ShowLoadSplash()
{
    // Any splash still up is freed before a new one is shown. The :: in the next call picks the
    // global function; without it this method would call itself endlessly.
    HideLoadSplash();
    ::ShowLoadSplash();
}

void TPluginFrame::HideLoadSplash()
{
    FreeSplash();
}

void TPluginFrame::ShowPluginPage()
{
    if (MainForm)
        MainForm->ShowPluginPage(this);
}

bool TPluginFrame::IsPageSwitching() const
{
    return MainForm && MainForm->PageSwitching;
}

void TPluginFrame::SetListFontSize(QAbstractItemView *list, int step)
{
    if (MainForm && list)
        MainForm->SetListFontSize(list, step);
}
