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
// Which plan

void TMainForm::UpdatePlanButtons(QAbstractItemView *list)
{
    // The form keeps no plan state of its own here and passes the list straight on. JournalPanel
    // is used without a null check, so it has to exist before this is called.
    JournalPanel->UpdatePlanButtons(list);
}

QString TMainForm::CurrentPlanMask() const
{
    return JournalPanel->PlanMask();
}

// The journal goes by the name of the current mode, so a change in what CurrentModeName returns
// changes the journal name with it.
QString TMainForm::CurrentJournalName() const
{
    return CurrentModeName();
}

// ===========================================================================
// The commands

void TMainForm::TBPlanNewClick()
{
    JournalPanel->AskClearPlan();
}

void TMainForm::TBPlanDelClick()
{
    JournalPanel->DeleteCurrentPlanRow();
}

// The argument is a step, not a row number: -1 here moves the current row up and 1 in
// TBPlanDownClick moves it down, so both buttons share one method of JournalPanel.
void TMainForm::TBPlanUpClick()
{
    JournalPanel->MoveCurrentPlanRow(-1);
}

void TMainForm::TBPlanDownClick()
{
    JournalPanel->MoveCurrentPlanRow(1);
}

void TMainForm::LBPlanBibleMouseUp(QAbstractItemView *list)
{
    JournalPanel->ReleaseMouse(list);
}

// Ends in the same ReleaseMouse call as LBPlanBibleMouseUp; only the list passed tells the two
// apart.
void TMainForm::LBPlanTextMouseUp(QAbstractItemView *list)
{
    JournalPanel->ReleaseMouse(list);
}

// ===========================================================================
// The column

void TMainForm::PPlanResize()
{
    JournalPanel->PlacePlanToolbar();
}

// Takes no width or position from the splitter, so JournalPanel has to find the new share itself.
void TMainForm::SplitterPlanHistCanResize()
{
    JournalPanel->DragPlanShare();
}

// ===========================================================================
// Plan files

void TMainForm::TBPlanOpenClick()
{
    JournalPanel->OpenPlanFile();
}

void TMainForm::TBPlanSaveClick()
{
    JournalPanel->SavePlanFile();
}
