/*
 * Arranges the module bar and turns the main pages one at a time, with requests made during a turn
 * taken up afterwards. It also collects the plug-in frames together with the plan file filter they
 * extend, from which the plan dialog's request is built.
 */
#include "mainwindow/window/PagesUnit.h"

#include "mainwindow/panels/SearchPanelUnit.h"
#include "platform/FileDialogUnit.h"
#include "platform/FileUtils.h"
#include "platform/ThreadUnit.h"

#include <QWidget>

#include <utility>

void ShowModuleBar(const TModuleBarParts &parts, const TPageBars &bars)
{
    // Hidden while its parts change and given its final visibility last, so no half-arranged bar
    // is seen.
    parts.Bar->hide();
    parts.Tabs->setVisible(bars.Tabs);
    parts.Search->ShowInBar(bars.Search, bars.Splitter);
    parts.FastInput->setVisible(bars.FastInput);
    parts.Bar->setVisible(bars.Bar);
}

void TMainPages::SwitchTo(int page)
{
    // A request made from within a turn is only noted, and a later one replaces it: if turning to
    // 1 asks for 2 and then 3, page 3 follows and 2 is never turned to.
    if (m_running) {
        m_pending = page;
        return;
    }
    const TReentryGuard guard(m_running);
    for (int next = page; next >= 0;) {
        // Reset before the steps run, so a request they make survives to the end of the pass; -1
        // ends the loop.
        m_pending = -1;
        if (next < m_steps.PageCount()) {
            m_steps.Leave();
            m_steps.Turn(next);
            m_steps.Enter();
        }
        next = m_pending;
    }
}

void TMainPages::AddFrame(TPluginFrame *frame, const QString &pluginName, const QString &planMask)
{
    m_planFilter = AppendPlanFilter(m_planFilter, pluginName, planMask);
    m_frames.append(frame);
}

QList<TPluginFrame *> TMainPages::TakeFrames()
{
    // The caller gets the frames and the list is left empty; the plan filter keeps its entries.
    return std::exchange(m_frames, {});
}

FileDialogRequest TMainPages::PlanDialogRequest(const QString &folder, int page, const QString &suffix,
                                                QWidget *parent) const
{
    FileDialogRequest request;
    request.folder = folder;
    if (!request.folder.isEmpty())
        FileUtils::makeFolderPath(request.folder);
    request.filters = ParseFileFilter(m_planFilter);
    // The page number serves as the filter index, so the filter's entries must stand in page
    // order.
    request.filterIndex = page;
    request.defaultSuffix = suffix;
    request.confirmOverwrite = false;
    request.parent = parent;
    return request;
}
