#pragma once
// The main window's pages apart from the window: the switch from page to
// page (a switch asked for while one runs waits and runs after it), the
// flags of the page change, the plug-in frames given a page with the plan
// dialogs' filter entry of each, and the module bar's parts as a page shows
// them.
#include "mainwindow/window/MainPages.h"
#include "mainwindow/panels/PluginHostUnit.h"

#include <QList>
#include <QString>

#include <functional>

class QWidget;
class TPluginFrame;
class TSearchPanel;
struct FileDialogRequest;

// The module bar and its parts, in their layout order.
struct TModuleBarParts
{
    QWidget *Bar = nullptr;          // Panel_MudulesSearch
    QWidget *Tabs = nullptr;         // PanelModulesSel
    TSearchPanel *Search = nullptr;  // the search panel with its splitter bar
    QWidget *FastInput = nullptr;    // PFastInput
};
// The parts shown as the page asks and then the bar; the bar stays hidden
// while its parts change, so that its layout keeps their order.
void ShowModuleBar(const TModuleBarParts &parts, const TPageBars &bars);

class TMainPages
{
public:
    // The steps of a page switch, in their order: the page left hears of it
    // (MainPageControlChanging), the page control turns to the page without
    // telling anyone, the page shown is set up (MainPageControlChange).
    struct TSteps
    {
        std::function<int()> PageCount;
        std::function<void()> Leave;
        std::function<void(int page)> Turn;
        std::function<void()> Enter;
    };
    void SetSteps(TSteps steps) { m_steps = std::move(steps); }

    // Every page switch goes through here. The page left lets pending input
    // through before the switch; a switch that input asks for meanwhile is
    // kept (the last one asked) and runs when this one has ended. A page the
    // control does not have is skipped.
    void SwitchTo(int page);

    // A page change is running (MainPageControlChange).
    bool PageSwitching = false;
    // The page the last page change handled; its template, style switches
    // and layout are applied only when the page differs.
    int LastPageIndex = pgBible;

    // The frames given a page, in page order from page 2 (the window frees
    // them with itself).
    const QList<TPluginFrame *> &Frames() const { return m_frames; }
    bool HasPage(const TPluginFrame *frame) const { return m_frames.contains(frame); }
    // The frame's page added: its plan files' entry joins the filter.
    void AddFrame(TPluginFrame *frame, const QString &pluginName, const QString &planMask);
    // The frames handed back to the caller, none left here.
    QList<TPluginFrame *> TakeFrames();

    // The filter of the plan dialogs, "name|mask" pairs: Bible, Text, then
    // one entry per plug-in page, so that entry k (from 1) belongs to page k - 1.
    const QString &PlanDialogFilter() const { return m_planFilter; }
    // The plan dialogs' request on page `page`: the plans folder (made again
    // when it was removed meanwhile, so that the dialog does not fall back on
    // the folder the program was started from), the filter with the page's
    // entry chosen, the page's plan suffix, and no overwrite question (the
    // program asks its own).
    FileDialogRequest PlanDialogRequest(const QString &folder, int page, const QString &suffix,
                                        QWidget *parent) const;

private:
    TSteps m_steps;
    bool m_running = false;
    int m_pending = -1;
    QList<TPluginFrame *> m_frames;
    QString m_planFilter = PlanDialogBaseFilter;
};
