// The plan column's toolbar: emptying, loading and saving the active page's
// plan, deleting and moving its current row, the buttons following that row,
// and where the toolbar sits as the column narrows.
#include "mainwindow/Main.h"
#include "mainwindow/MainPages.h"

#include "core/ControlsUnit.h"
#include "core/FoldersUnit.h"
#include "mainwindow/JournalListBoxUnit.h"
#include "mainwindow/JournalPanelUnit.h"
#include "mainwindow/JournalUnit.h"
#include "mainwindow/MainMessagesUnit.h"
#include "mainwindow/PlanToolbarUnit.h"
#include "mainwindow/VerseListUnit.h"
#include "platform/FileDialogUnit.h"
#include "platform/FileUtils.h"
#include "platform/MessageBoxUnit.h"

#include <QAction>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>

// ===========================================================================
// Construction

void TMainForm::BindPlanToolbar()
{
    TJournalPanel &panel = *JournalPanel;
    connect(panel.TBPlanNew, &QAction::triggered, this, [this] { TBPlanNewClick(); });
    connect(panel.TBPlanOpen, &QAction::triggered, this, [this] { TBPlanOpenClick(); });
    connect(panel.TBPlanSave, &QAction::triggered, this, [this] { TBPlanSaveClick(); });
    connect(panel.TBPlanDel, &QAction::triggered, this, [this] { TBPlanDelClick(); });
    connect(panel.TBPlanUp, &QAction::triggered, this, [this] { TBPlanUpClick(); });
    connect(panel.TBPlanDown, &QAction::triggered, this, [this] { TBPlanDownClick(); });
    connect(panel.MIDelPlanItem, &QAction::triggered, this, [this] { TBPlanDelClick(); });
    connect(panel.MIPlanClear, &QAction::triggered, this, [this] { TBPlanNewClick(); });
    for (QAbstractItemView *list : std::initializer_list<QAbstractItemView *>{panel.LBPlanBible, panel.LBPlanPlug})
        dynamic_cast<TListBoxHandlers *>(list)->OnMouseUp = [this, list](Qt::MouseButton, Qt::KeyboardModifiers,
                                                                         const QPoint &) { LBPlanBibleMouseUp(list); };
    dynamic_cast<TListBoxHandlers *>(panel.LBPlanText)->OnMouseUp = [this](Qt::MouseButton, Qt::KeyboardModifiers, const QPoint &) { LBPlanTextMouseUp(); };
    OnEvent(panel.PPlan, QEvent::Resize, [this] { PPlanResize(); });
    connect(panel.SplitterPlanHist, &QSplitter::splitterMoved, this, [this] { SplitterPlanHistCanResize(); });
    PPlanResize();
}

// ===========================================================================
// Which plan

void TMainForm::UpdatePlanButtons(QAbstractItemView *list)
{
    JournalPanel->UpdatePlanButtons(list);
}

QString TMainForm::CurrentPlanMask() const
{
    const int page = MainPageControl->currentIndex();
    if (page == pgBible)
        return QStringLiteral("*.lplb");
    if (page == pgText)
        return QStringLiteral("*.lplt");
    QString mask;
    if (TPluginFrame *frame = ActivePluginFrame())
        frame->GetPlanFileMask(mask);
    return mask;
}

QString TMainForm::CurrentJournalName() const
{
    return CurrentModeName();
}

// ===========================================================================
// The commands

void TMainForm::TBPlanNewClick()
{
    if (ShowMessageBox(MainTextMessages.value(tmClearPlanQuestion), MainTextMessages.value(tmClearPlanCaption),
                       MsgIcon::Question, MsgButtons::YesNo, this) == mrYes)
        ClearJournalList(CurrentPlanList());
}

void TMainForm::TBPlanDelClick()
{
    QAbstractItemView *list = CurrentPlanList();
    JournalPanel->DeletePlanRow(list, ActivePluginFrame(), previewFromListRow(list));
}

void TMainForm::TBPlanUpClick()
{
    JournalPanel->MovePlanRow(CurrentPlanList(), -1, ActivePluginFrame());
}

void TMainForm::TBPlanDownClick()
{
    JournalPanel->MovePlanRow(CurrentPlanList(), 1, ActivePluginFrame());
}

void TMainForm::LBPlanBibleMouseUp(QAbstractItemView *list)
{
    LBHistoryBibleMouseUp();
    UpdatePlanButtons(list);
}

void TMainForm::LBPlanTextMouseUp()
{
    UpdatePlanButtons(JournalPanel->LBPlanText);
}

// ===========================================================================
// The column

void TMainForm::PPlanResize()
{
    JournalPanel->PlacePlanToolbar();
}

void TMainForm::SplitterPlanHistCanResize()
{
    JournalPanel->DragPlanShare();
}

// ===========================================================================
// Plan files

void TMainForm::TBPlanOpenClick()
{
    const std::optional<FileDialogAnswer> file =
        OpenFileName(Pages.PlanDialogRequest(PlansFolder(), MainPageControl->currentIndex(), CurrentPlanMask(), this));
    if (!file)
        return;
    // The file is read before the plan is touched: one that does not read
    // is said and leaves the plan as it was, and only a plan with rows asks
    // whether they go.
    TJournalDocument document;
    if (document.Load(file->path, JournalSelectionFor(PluginFrameList, CurrentJournalName(), false)) !=
        TJournalDocument::jdRead) {
        QString reason = document.Error;
        if (reason.isEmpty()) {
            QByteArray unused;
            FileUtils::readWholeFile(file->path, unused, &reason);
        }
        JournalPanel->ReportDamaged(file->path, reason);
        return;
    }
    if (CurrentPlanList()->model()->rowCount() > 0)
        TBPlanNewClick();
    JournalPanel->TakeDocument(document, file->path, CurrentJournalName(), true, PluginFrameList);
    JournalPanel->PlanLoaded();
    if (TPluginFrame *frame = ActivePluginFrame())
        JournalPanel->LBPlanPlug->SetCount(frame->GetListCount(lkPlan));
    UpdatePlanButtons(CurrentPlanList());
}

void TMainForm::TBPlanSaveClick()
{
    const std::optional<FileDialogAnswer> file =
        SaveFileName(Pages.PlanDialogRequest(PlansFolder(), MainPageControl->currentIndex(), CurrentPlanMask(), this));
    if (!file)
        return;
    if (QFile::exists(file->path) &&
        ShowMessageBox(MainTextMessages.value(tmPlanFileExists).replace(QLatin1String("%s"), file->path),
                       MainErrorMessages.value(emWarningCaption), MsgIcon::Question, MsgButtons::YesNo, this) != mrYes)
        return;
    SavePlan(file->path, CurrentJournalName());
}
