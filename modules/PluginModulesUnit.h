#pragma once
// The part of a plug-in page that module code works with: the page's own
// module list. The page widget (TPluginFrame) derives from it, so the module
// catalogue and the index builder reach a page's modules without knowing the
// widget.
#include "core/ClassesListUnit.h"
#include "modules/ModuleItemUnit.h"

class TPluginModules
{
public:
    TPluginModules() = default;
    TPluginModules(const TPluginModules &) = delete;
    TPluginModules &operator=(const TPluginModules &) = delete;
    // Frees the records; each stops its search thread first.
    virtual ~TPluginModules() = default;

    // The modules of the kind the page claims, filled by the catalogue build.
    // The index builder reads the list without a lock: it changes only while
    // the builder is stopped.
    TClassesList<TModuleItem> FModules;
};
