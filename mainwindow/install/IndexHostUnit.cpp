/*
 * Links the index builder to the window through the callbacks and module list in m_parts; one that
 * is unset is skipped. The lists are gathered anew on each call as borrowed pointers, and a damage
 * report walks the same lists to find its modules.
 */
#include "mainwindow/install/IndexHostUnit.h"

#include "mainwindow/panels/PluginBaseUnit.h"
#include "platform/MessageBoxUnit.h"

QList<TClassesList<TModuleItem> *> TWindowIndexHost::IndexModuleLists()
{
    QList<TClassesList<TModuleItem> *> lists;
    if (m_parts.BibleModules)
        lists.append(m_parts.BibleModules);
    if (PluginFrameList)
        for (TPluginFrame *frame : *PluginFrameList)
            lists.append(&frame->FModules);
    return lists;
}

void TWindowIndexHost::UpdateIndexProgress()
{
    if (m_parts.UpdateIndexProgress)
        m_parts.UpdateIndexProgress();
}

void TWindowIndexHost::SearchDone(TSearchStringThread *sender, const TReferenceList &results)
{
    if (m_parts.SearchDone)
        m_parts.SearchDone(sender, results);
}

void TWindowIndexHost::IndexDamaged(TSearchStringThread *sender)
{
    const QList<TClassesList<TModuleItem> *> lists = IndexModuleLists();
    for (TClassesList<TModuleItem> *list : lists)
        for (TModuleItem *item : *list)
            if (item && item->SearchThread == sender)
                item->NeedsIndex = true;
    // Woken only after the marks are set, so that the builder finds them when it looks for work.
    if (m_parts.WakeIndexBuilder)
        m_parts.WakeIndexBuilder();
}

void TWindowIndexHost::EngineError(const TEngineError &error)
{
    ShowMessageBox(error.Text, error.Caption, error.Kind);
}
