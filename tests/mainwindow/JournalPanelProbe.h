/*
 * Forwards reads of the panel's members to the tests, which build a probe around a panel, often as
 * a temporary for one call. Each getter looks the member up when called, so it gives the panel's
 * present state. Nothing is copied or owned, and a test that changes a control through the probe
 * changes the panel itself.
 */
#pragma once
// The history and plan panel's own controls as the tests read them. The
// panel keeps them to itself; the window reaches it through its interface
// only.
#include "mainwindow/panels/JournalPanelUnit.h"
#include "mainwindow/lists/VerseListUnit.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QSplitter>
#include <QToolBar>

class JournalPanelProbe
{
public:
    explicit JournalPanelProbe(TJournalPanel *panel) : m_panel(panel) {}

    QSplitter *SplitterPlanHist() const { return m_panel->SplitterPlanHist; }
    QWidget *PPlan() const { return m_panel->PPlan; }
    QWidget *PHistory() const { return m_panel->PHistory; }
    QLabel *LPlan() const { return m_panel->LPlan; }
    QToolBar *TBPlan() const { return m_panel->TBPlan; }
    QAction *TBPlanNew() const { return m_panel->TBPlanNew; }
    QAction *TBPlanOpen() const { return m_panel->TBPlanOpen; }
    QAction *TBPlanSave() const { return m_panel->TBPlanSave; }
    QAction *TBPlanDel() const { return m_panel->TBPlanDel; }
    QAction *TBPlanUp() const { return m_panel->TBPlanUp; }
    QAction *TBPlanDown() const { return m_panel->TBPlanDown; }
    QListWidget *LBPlanBible() const { return m_panel->LBPlanBible; }
    QListWidget *LBPlanText() const { return m_panel->LBPlanText; }
    TVirtualListBox *LBPlanPlug() const { return m_panel->LBPlanPlug; }
    QListWidget *LBHistoryBible() const { return m_panel->LBHistoryBible; }
    QListWidget *LBHistoryText() const { return m_panel->LBHistoryText; }
    TVirtualListBox *LBHistoryPlug() const { return m_panel->LBHistoryPlug; }
    QMenu *PMHistoryContext() const { return m_panel->PMHistoryContext; }
    QAction *N15() const { return m_panel->N15; }
    QAction *MIDelHisItem() const { return m_panel->MIDelHisItem; }
    QAction *MIHistClear() const { return m_panel->MIHistClear; }
    QMenu *PMPlanContext() const { return m_panel->PMPlanContext; }
    QAction *MIPlanGoTo() const { return m_panel->MIPlanGoTo; }
    QAction *MIDelPlanItem() const { return m_panel->MIDelPlanItem; }
    QAction *MIPlanClear() const { return m_panel->MIPlanClear; }
    // Set by PrepareContextMenu to the list the menu was asked for.
    QAbstractItemView *ContextList() const { return m_panel->ContextList; }
    // A reference, though tests only read it: PressPluginRow sets it and ClickPluginRow leaves it
    // false.
    bool &PluginHeadClick() const { return m_panel->PluginHeadClick; }
    // A reference so that tests can set the share before a resize or ApplyPlanShare: 0.25 on a
    // panel 560 pixels wide gives a plan of 140.
    float &PlanShare() const { return m_panel->PlanShare; }

private:
    // Not owned; the panel must outlive the probe.
    TJournalPanel *m_panel;
};
