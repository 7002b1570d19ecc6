// The plan column's toolbar: emptying, loading and saving the active page's
// plan, deleting and moving its current row, the buttons following that row,
// and where the toolbar sits as the column narrows.
#include "mainwindow/Main.h"

#include "core/ControlsUnit.h"
#include "core/FoldersUnit.h"
#include "mainwindow/JournalListBoxUnit.h"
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

namespace {

enum TPage { pgBible = 0, pgText = 1 };

int currentRowOf(const QAbstractItemView *list)
{
    return list->currentIndex().isValid() ? list->currentIndex().row() : -1;
}

} // namespace

// ===========================================================================
// Construction

void TMainForm::BindPlanToolbar()
{
    connect(TBPlanNew, &QAction::triggered, this, [this] { TBPlanNewClick(); });
    connect(TBPlanOpen, &QAction::triggered, this, [this] { TBPlanOpenClick(); });
    connect(TBPlanSave, &QAction::triggered, this, [this] { TBPlanSaveClick(); });
    connect(TBPlanDel, &QAction::triggered, this, [this] { TBPlanDelClick(); });
    connect(TBPlanUp, &QAction::triggered, this, [this] { TBPlanUpClick(); });
    connect(TBPlanDown, &QAction::triggered, this, [this] { TBPlanDownClick(); });
    connect(MIDelPlanItem, &QAction::triggered, this, [this] { TBPlanDelClick(); });
    connect(MIPlanClear, &QAction::triggered, this, [this] { TBPlanNewClick(); });
    for (QAbstractItemView *list : std::initializer_list<QAbstractItemView *>{LBPlanBible, LBPlanPlug})
        dynamic_cast<TListBoxHandlers *>(list)->OnMouseUp = [this, list](Qt::MouseButton, Qt::KeyboardModifiers,
                                                                         const QPoint &) { LBPlanBibleMouseUp(list); };
    dynamic_cast<TListBoxHandlers *>(LBPlanText)->OnMouseUp =
        [this](Qt::MouseButton, Qt::KeyboardModifiers, const QPoint &) { LBPlanTextMouseUp(); };
    OnEvent(PPlan, QEvent::Resize, [this] { PPlanResize(); });
    connect(SplitterPlanHist, &QSplitter::splitterMoved, this, [this] { SplitterPlanHistCanResize(); });
    PPlanResize();
}

// ===========================================================================
// Which plan

void TMainForm::UpdatePlanButtons(QAbstractItemView *list)
{
    const TPlanButtonStates states = PlanButtonStates(currentRowOf(list), list->model()->rowCount());
    TBPlanDel->setEnabled(states.Delete);
    TBPlanUp->setEnabled(states.Up);
    TBPlanDown->setEnabled(states.Down);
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
    const int row = currentRowOf(list);
    if (list == LBPlanPlug) {
        if (TPluginFrame *frame = ActivePluginFrame()) {
            const int next = frame->DeleteListItem(lkPlan, row);
            LBPlanPlug->SetCount(frame->GetListCount(lkPlan));
            LBPlanPlug->SelectRow(next);
        }
    } else if (auto *rows = dynamic_cast<TJournalListBox *>(list); rows && rows->Journal().Delete(row)) {
        rows->SelectSilently(RowAfterDelete(row, rows->count()));
    }
    UpdatePlanButtons(list);
}

void TMainForm::TBPlanUpClick()
{
    movePlanRow(-1);
}

void TMainForm::TBPlanDownClick()
{
    movePlanRow(1);
}

void TMainForm::movePlanRow(int step)
{
    QAbstractItemView *list = CurrentPlanList();
    const int row = currentRowOf(list), neighbour = row + step;
    if (row < 0 || neighbour < 0 || neighbour >= list->model()->rowCount())
        return;
    if (list == LBPlanPlug) {
        TPluginFrame *frame = ActivePluginFrame();
        if (!frame)
            return;
        frame->ExchangeListItems(lkPlan, row, neighbour);
        LBPlanPlug->SelectRow(neighbour);
        LBPlanPlug->viewport()->update();
    } else {
        auto *rows = static_cast<TJournalListBox *>(list);
        rows->Journal().Exchange(row, neighbour);
        rows->SelectSilently(neighbour);
    }
    if (TListBoxHandlers *box = dynamic_cast<TListBoxHandlers *>(list); box && box->OnClick)
        box->OnClick();
    UpdatePlanButtons(list);
}

void TMainForm::LBPlanBibleMouseUp(QAbstractItemView *list)
{
    LBHistoryBibleMouseUp();
    UpdatePlanButtons(list);
}

void TMainForm::LBPlanTextMouseUp()
{
    UpdatePlanButtons(LBPlanText);
}

// ===========================================================================
// The column

void TMainForm::PPlanResize()
{
    const QSize bar = TBPlan->sizeHint();
    const TPlanPlacement place = PlanToolbarPlacement(PPlan->width(), bar.width(), bar.height());
    TBPlan->setGeometry(QRect(place.ToolBar, QSize(qMin(bar.width(), PPlan->width() - place.ToolBar.x()), bar.height())));
    if (TBPlan->property("TopBorder") != place.TopBorder) {
        TBPlan->setProperty("TopBorder", place.TopBorder);
        TBPlan->setStyleSheet(place.TopBorder ? QStringLiteral("QToolBar { border: none; border-top: 1px solid gray; }")
                                              : QStringLiteral("QToolBar { border: none; }"));
    }
    // The lists stand on the column's foot.
    const int top = qMax(0, PPlan->height() - place.ListHeight);
    for (QAbstractItemView *list : std::initializer_list<QAbstractItemView *>{LBPlanBible, LBPlanText, LBPlanPlug})
        list->setGeometry(0, top, PPlan->width(), place.ListHeight);
}

void TMainForm::SplitterPlanHistCanResize()
{
    const QList<int> sizes = SplitterPlanHist->sizes();
    if (sizes.size() != 2)
        return;
    const int total = PPlanHist->width(), handle = SplitterPlanHist->handleWidth();
    const int plan = PlanWidthWhileDragged(sizes[0], sizes[1], total, handle);
    if (plan >= 0)
        SplitterPlanHist->setSizes({plan, qMax(0, total - handle - plan)});
    PlanShare = PlanWidthShare(plan >= 0 ? plan : sizes[0], total);
}

// ===========================================================================
// Plan files

FileDialogRequest TMainForm::planDialogRequest()
{
    FileDialogRequest request;
    request.folder = PlansFolder();
    // Made at start; made again when it was removed meanwhile, so that the
    // dialog does not fall back on the folder the program was started from.
    if (!request.folder.isEmpty())
        FileUtils::makeFolderPath(request.folder);
    request.filters = ParseFileFilter(PlanDialogFilter);
    request.filterIndex = MainPageControl->currentIndex();
    request.defaultSuffix = CurrentPlanMask();
    // The overwrite question is the program's own.
    request.confirmOverwrite = false;
    request.parent = this;
    return request;
}

void TMainForm::TBPlanOpenClick()
{
    const std::optional<FileDialogAnswer> file = OpenFileName(planDialogRequest());
    if (!file)
        return;
    // The file is read before the plan is touched: one that does not read
    // is said and leaves the plan as it was, and only a plan with rows asks
    // whether they go.
    TJournalDocument document;
    if (document.Load(file->path) != TJournalDocument::jdRead) {
        QString reason = document.Error;
        if (reason.isEmpty()) {
            QByteArray unused;
            FileUtils::readWholeFile(file->path, unused, &reason);
        }
        reportDamagedJournal(file->path, reason);
        return;
    }
    if (CurrentPlanList()->model()->rowCount() > 0)
        TBPlanNewClick();
    takeJournals(document, file->path, CurrentJournalName(), true);
    planLoaded();
    if (TPluginFrame *frame = ActivePluginFrame())
        LBPlanPlug->SetCount(frame->GetListCount(lkPlan));
    UpdatePlanButtons(CurrentPlanList());
}

void TMainForm::TBPlanSaveClick()
{
    const std::optional<FileDialogAnswer> file = SaveFileName(planDialogRequest());
    if (!file)
        return;
    if (QFile::exists(file->path) &&
        ShowMessageBox(MainTextMessages.value(tmPlanFileExists).replace(QLatin1String("%s"), file->path),
                       MainErrorMessages.value(emWarningCaption), MsgIcon::Question, MsgButtons::YesNo, this) != mrYes)
        return;
    SavePlan(file->path, CurrentJournalName());
}
