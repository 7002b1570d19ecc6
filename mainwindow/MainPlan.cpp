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
    // The toolbar, the menus' plan commands and the column's placement are
    // the panel's own (TJournalPanel::SetHost); the plan lists' mouse-ups end
    // a head click of the window's too.
    const TJournalPanel &panel = *JournalPanel;
    for (QAbstractItemView *list : std::initializer_list<QAbstractItemView *>{panel.BibleList(true), panel.PluginList(true)})
        dynamic_cast<TListBoxHandlers *>(list)->OnMouseUp = [this, list](Qt::MouseButton, Qt::KeyboardModifiers,
                                                                         const QPoint &) { LBPlanBibleMouseUp(list); };
    QAbstractItemView *text = panel.TextList(true);
    dynamic_cast<TListBoxHandlers *>(text)->OnMouseUp = [this, text](Qt::MouseButton, Qt::KeyboardModifiers,
                                                                     const QPoint &) { LBPlanTextMouseUp(text); };
}

// ===========================================================================
// Which plan

void TMainForm::UpdatePlanButtons(QAbstractItemView *list)
{
    JournalPanel->UpdatePlanButtons(list);
}

QString TMainForm::CurrentPlanMask() const
{
    return JournalPanel->PlanMask();
}

QString TMainForm::CurrentJournalName() const
{
    return CurrentModeName();
}

// ===========================================================================
// The commands

void TMainForm::TBPlanNewClick()
{
    journalCommand(TJournalCommand::ClearPlan);
}

void TMainForm::TBPlanDelClick()
{
    journalCommand(TJournalCommand::DeletePlanRow);
}

void TMainForm::TBPlanUpClick()
{
    journalCommand(TJournalCommand::PlanRowUp);
}

void TMainForm::TBPlanDownClick()
{
    journalCommand(TJournalCommand::PlanRowDown);
}

void TMainForm::LBPlanBibleMouseUp(QAbstractItemView *list)
{
    LBHistoryBibleMouseUp();
    UpdatePlanButtons(list);
}

void TMainForm::LBPlanTextMouseUp(QAbstractItemView *list)
{
    UpdatePlanButtons(list);
}

// ===========================================================================
// The column

void TMainForm::PPlanResize()
{
    journalCommand(TJournalCommand::PlacePlanToolbar);
}

void TMainForm::SplitterPlanHistCanResize()
{
    journalCommand(TJournalCommand::DragPlanShare);
}

// ===========================================================================
// Plan files

void TMainForm::TBPlanOpenClick()
{
    journalCommand(TJournalCommand::OpenPlan);
}

void TMainForm::TBPlanSaveClick()
{
    journalCommand(TJournalCommand::SavePlan);
}
