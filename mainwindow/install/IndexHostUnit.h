#pragma once
// The host of the index builder the main window owns: the module lists the
// builder works through (the window's Bible modules, then every plug-in
// page's), a module whose index turned out damaged marked for building anew,
// the engine's failures shown in a box, and the window's search panel told
// of progress and results.
#include "core/ClassesListUnit.h"
#include "modules/CreateIDXThreadUnit.h"
#include "modules/ModuleItemUnit.h"

#include <functional>

struct TIndexHostParts
{
    // The window's Bible module catalogue.
    TClassesList<TModuleItem> *BibleModules = nullptr;
    // The window's search panel and the builder it owns.
    std::function<void()> UpdateIndexProgress;
    std::function<void(TSearchStringThread *sender, const TReferenceList &results)> SearchDone;
    std::function<void()> WakeIndexBuilder;
};

class TWindowIndexHost : public TIndexBuilderHost
{
public:
    explicit TWindowIndexHost(TIndexHostParts parts) : m_parts(std::move(parts)) {}

    QList<TClassesList<TModuleItem> *> IndexModuleLists() override;
    void UpdateIndexProgress() override;
    void SearchDone(TSearchStringThread *sender, const TReferenceList &results) override;
    // Every module of the lists that the thread searches needs its index
    // made again; the builder is woken for it.
    void IndexDamaged(TSearchStringThread *sender) override;
    // A box with the error's text, caption and kind, without a parent.
    void EngineError(const TEngineError &error) override;

private:
    TIndexHostParts m_parts;
};
