// The main window's module catalogue: its module lists built from the
// configured module paths, the search machinery of every module with the
// index builder's lifetime.
#include "mainwindow/window/Main.h"

#include "core/FoldersUnit.h"
#include "core/ParamsUnit.h"
#include "mainwindow/lists/CoolTabSet.h"
#include "mainwindow/window/MainMessagesUnit.h"
#include "mainwindow/panels/ModuleTabsUnit.h"
#include "modules/ModuleCatalogueUnit.h"
#include "platform/MessageBoxUnit.h"

#include <QDir>
#include <QSignalBlocker>
#include <QTabWidget>

#include <utility>

// The steps of building the module catalogue and the tabs of the page shown.
struct TMainForm::TCatalogueSteps
{
    // BuildModuleList: the Bible modules the tabs open, then the tabs of the page shown.
    static void chooseBibleModules(TMainForm &form);
    static void fillShownPageTabs(TMainForm &form, const TModuleItem *shownModule);
};

namespace {

qsizetype findReusable(const TClassesList<TModuleItem> *reuse, const QString &path)
{
    if (!reuse)
        return -1;
    for (qsizetype i = 0; i < reuse->Count(); ++i) {
        const TModuleItem *item = reuse->Get(i);
        if (item && item->Path == path)
            return i;
    }
    return -1;
}

// A module of a plug-in's kind into the list of the first frame that takes
// that kind: its record taken over from reuse (returned), or a new one read
// from its file. None when no frame takes it or it cannot be read.
TModuleItem *catalogueFrameModule(TWindowModuleReader &reader, const TCatalogueEntry &entry,
                                  TClassesList<TModuleItem> *reuse, qsizetype reused)
{
    TPluginFrame *owner = nullptr;
    if (PluginFrameList)
        for (TPluginFrame *frame : *PluginFrameList)
            if (frame->GetModuleKind() == entry.Kind) {
                owner = frame;
                break;
            }
    if (!owner)
        return nullptr;
    if (reused >= 0) {
        TModuleItem *item = reuse->Get(reused);
        reader.ShowLoadingCaption(item->Name);
        owner->FModules.Add(item);
        reuse->Put(reused, nullptr);
        return item;
    }
    TModuleItem *item = owner->FModules.AddNew();
    item->Name = entry.Name;
    item->ShortName = entry.ShortName;
    item->Path = entry.Path;
    reader.ShowLoadingCaption(item->Name);
    // A module that cannot be read (its box has said why) is left
    // out: an empty record would be saved over the file later.
    item->Loaded = reader.CacheModule->LoadModule(item);
    if (!item->Loaded)
        owner->FModules.Delete(owner->FModules.Count() - 1);
    return nullptr;
}

// A Bible module into the Bible list: its record taken over from reuse, or a
// new one from the catalogue's entry (read when it is opened).
void catalogueBibleModule(TClassesList<TModuleItem> &modules, const TCatalogueEntry &entry,
                          TClassesList<TModuleItem> *reuse, qsizetype reused)
{
    if (reused >= 0) {
        modules.Add(reuse->Get(reused));
        reuse->Put(reused, nullptr);
        return;
    }
    TModuleItem *item = modules.AddNew();
    item->Name = entry.Name;
    item->ShortName = entry.ShortName;
    item->Path = entry.Path;
    item->Cached = entry.Cached;
    item->Charset = entry.Charset;
}

} // namespace

void TMainForm::StopIndexThread()
{
    // The wait below serves events, and one of them may get here again: it
    // waits for the same end and leaves the freeing to the outer call.
    if (m_stoppingIndexThread) {
        m_stoppingIndexThread->WaitFor();
        return;
    }
    if (!m_indexThread)
        return;
    std::unique_ptr<TCreateIDXThread> thread = std::move(m_indexThread);
    m_stoppingIndexThread = thread.get();
    thread->Stop();
    m_stoppingIndexThread = nullptr;
}

void TMainForm::WakeIndexThread()
{
    if (!m_indexThread) {
        m_indexThread = std::make_unique<TCreateIDXThread>(true, IndexHost.get());
        m_indexThread->IndexErrorText = MainErrorMessages.value(emIndexBuildFailed);
        m_indexThread->ErrorCaption = MainErrorMessages.value(emErrorCaption);
    }
    m_indexThread->Resume();
}

void TMainForm::TakeModuleItems(TClassesList<TModuleItem> &target)
{
    StopIndexThread();
    // The caller may free any of them from now on.
    DropBookRows();
    const auto take = [&target](TClassesList<TModuleItem> &list) {
        for (qsizetype i = 0; i < list.Count(); ++i) {
            if (TModuleItem *item = list.Get(i)) {
                target.Add(item);
                list.Put(i, nullptr);
            }
        }
    };
    if (const TPluginFrame *frame = ActivePluginFrame())
        m_takenShownModule = frame->FModuleIndex >= 0 && frame->FModuleIndex < frame->FModules.Count()
                                 ? frame->FModules.Get(frame->FModuleIndex)
                                 : nullptr;
    take(BibleModules);
    if (PluginFrameList)
        for (TPluginFrame *frame : *PluginFrameList)
            take(frame->FModules);
}

void TMainForm::RebuildModuleCatalogue()
{
    if (!Params)
        return;
    const int page = MainPageControl->currentIndex();
    TClassesList<TModuleItem> previous;
    TakeModuleItems(previous);
    BuildModuleList(&previous);
    LoadAllModules();
    // The first translation's lists, whichever page is shown.
    LoadBibleIndex(ModuleIndex);
    StartSearchThreads();
    SelectFirstItems();
    LastClassIndex = -1;
    LBClassClick();
    SelectFirstItems();
    UpdateSearchPanel(CTSBooks->TabIndex());
    if (MainPageControl->currentIndex() != page) {
        {
            const QSignalBlocker block(MainPageControl);
            MainPageControl->setCurrentIndex(page);
        }
        MainPageControlChange();
    }
    // What is left in `previous` (modules no longer configured) goes with it.
}

TPluginFrame *TMainForm::FindPluginFrame(const QString &name) const
{
    if (!PluginFrameList)
        return nullptr;
    for (TPluginFrame *frame : *PluginFrameList)
        if (frame && frame->FPluginName == name)
            return frame;
    return nullptr;
}

void TMainForm::BuildModuleList(TClassesList<TModuleItem> *reuse)
{
    StopIndexThread();
    if (Params)
        ModuleReader->LoadAllBooks = Params->loadallbooks;
    CTSBooks->Clear();
    DropBookRows();
    BibleModules.Clear();
    if (PluginFrameList)
        for (TPluginFrame *frame : *PluginFrameList)
            frame->FModules.Clear();
    // The record the plug-in page shown had open, when it is taken over.
    const TModuleItem *shownModule = nullptr;
    const TModuleItem *takenShown = std::exchange(m_takenShownModule, nullptr);

    if (Params) {
        const TPathList &paths = Params->BiblePaths;
        TCatalogueEntry entry;
        for (qsizetype i = 0; i < paths.Count(); ++i) {
            if (!paths.Flag(i))
                continue;
            ModuleReader->ModuleIsUtf8 = false;
            if (!ReadCatalogueEntry(paths.Strings(i), *ModuleReader->CacheModule, entry)) {
                if (!entry.Refusal.isEmpty())
                    ModuleReader->ReportModuleNotOpened(entry.Path, entry.Refusal);
                continue;
            }
            if (entry.FromDescription)
                ModuleReader->ModuleIsUtf8 = entry.Utf8;
            const qsizetype reused = findReusable(reuse, entry.Path);

            if (entry.Kind != mkBibleText) {
                if (const TModuleItem *taken = catalogueFrameModule(*ModuleReader, entry, reuse, reused);
                    taken && taken == takenShown)
                    shownModule = taken;
                continue;
            }

            catalogueBibleModule(BibleModules, entry, reuse, reused);
        }
    }

    TCatalogueSteps::chooseBibleModules(*this);
    TCatalogueSteps::fillShownPageTabs(*this, shownModule);
}

void TMainForm::TCatalogueSteps::chooseBibleModules(TMainForm &form)
{
    // The Bible indices always follow the rebuilt list, so that they stay
    // valid whichever page is shown; the tabs are those of the page shown.
    // The translations are found by their module's path: a module missing
    // at this start moves no other into its place, and the choice comes back
    // with its folder.
    TPluginParams *bible = form.bibleStyle();
    QStringList configured;
    for (qsizetype i = 0; Params && i < Params->BiblePaths.Count(); ++i)
        if (Params->BiblePaths.Flag(i))
            configured.append(Params->BiblePaths.Strings(i));
    const TChosenModules chosen =
        bible ? FindChosenModules(form.BibleModules, bible->defmodulepath, bible->defmoduletabindex,
                                  bible->defmodulepathsecond, bible->defmoduletabindexsecond, configured)
              : FindChosenModules(form.BibleModules, QString(), 0, QString(), -1, configured);
    if (chosen.First >= 0) {
        form.ModuleIndex = chosen.First;
        form.SecondModuleIndex = chosen.Second;
        form.SecondModuleFolder = form.SecondModuleIndex >= 0 ? form.BibleModules[form.SecondModuleIndex]->Path : QString();
        form.ModuleReader->CurrentModuleFolder = form.BibleModules[form.ModuleIndex]->Path;
        // A choice stored by its place alone (files of before) is kept by
        // its module's path from now on.
        if (bible && bible->defmodulepath.isEmpty())
            bible->defmodulepath = ChosenModulePath(*form.BibleModules[form.ModuleIndex]);
        if (bible && bible->defmodulepathsecond.isEmpty() && form.SecondModuleIndex >= 0)
            bible->defmodulepathsecond = ChosenModulePath(*form.BibleModules[form.SecondModuleIndex]);
        for (const QString &path : chosen.Missing) {
            if (form.m_saidMissingModules.contains(path))
                continue;
            form.m_saidMissingModules.append(path);
            ShowMessageBox(MainErrorMessages.value(emChosenModuleMissing)
                               .arg(QDir::toNativeSeparators(ExpandDataPath(path))),
                           MainErrorMessages.value(emWarningCaption), MsgIcon::Warning, MsgButtons::OK, &form);
        }
    } else {
        form.ModuleIndex = -1;
        form.SecondModuleIndex = -1;
        form.SecondModuleFolder.clear();
        form.ModuleReader->CurrentModuleFolder.clear();
    }
}

void TMainForm::TCatalogueSteps::fillShownPageTabs(TMainForm &form, const TModuleItem *shownModule)
{
    const int count = int(form.BibleModules.Count());
    if (form.MainPageControl->currentIndex() == 0) {
        if (count > 0)
            form.FillModuleTabs(form.BibleModules, form.ModuleIndex, form.SecondModuleIndex);
    } else if (TPluginFrame *frame = form.ActivePluginFrame()) {
        const TPluginParams *style = form.modeStyle();
        const int n = int(frame->FModules.Count());
        const int first = style && style->defmoduletabindex > 0 && style->defmoduletabindex < n
                              ? style->defmoduletabindex
                              : 0;
        // The module the page has open, taken over at the same place: the
        // page keeps its lists, its selection and its preview. Any other
        // makes it choose its module again.
        const bool kept = shownModule && frame->FModuleIndex == first && first < n &&
                          frame->FModules.Get(first) == shownModule;
        if (!kept)
            frame->FModuleIndex = -2;
        // A second module at index 0 is not restored on plug-in pages.
        const int second = style && style->defmoduletabindexsecond > 0 && style->defmoduletabindexsecond < n
                               ? style->defmoduletabindexsecond
                               : -1;
        // With modules the tab change tells the page; without, it is asked here.
        if (n > 0)
            form.FillModuleTabs(frame->FModules, first, second);
        else
            frame->SelectModule(first);
    }
}

void TMainForm::StartSearchThreads()
{
    // Without all books in memory there is nothing to index or search.
    if (!ModuleReader->LoadAllBooks)
        return;
    const QList<TClassesList<TModuleItem> *> lists = IndexHost->IndexModuleLists();
    for (TClassesList<TModuleItem> *list : lists)
        for (TModuleItem *item : *list)
            if (item)
                StartModuleSearch(item);
    // The current module's index is loaded before the first query comes.
    if (const TModuleItem *current = CurrentModule(); current && current->SearchThread)
        current->SearchThread->Preload();
    WakeIndexThread();
}

void TMainForm::StartModuleSearch(TModuleItem *item)
{
    QString indexName;
    const bool current = ModuleReader->CacheModule->CheckIndex(item->Path, indexName);
    item->IndexFileName = indexName;
    const QString indexFile = TCreateIDXThread::IndexFileOf(item);
    bool opens = false;
    if (current) {
        // Opened only to check its header. An index whose words were split at
        // fewer separators shows it when its search thread loads it, and is
        // made again then (IndexDamaged).
        TCharIndexV21 index(indexFile);
        index.ErrorHost = IndexHost.get();
        opens = index.Open();
    }
    if (!opens) {
        item->NeedsIndex = true;
        return;
    }
    item->StopSearchThread();
    auto *thread = new TSearchStringThread(true, indexFile, IndexHost.get());
    thread->OnSearchDone = [this](TSearchStringThread *sender, const TReferenceList &results) {
        SearchDone(sender, results);
    };
    thread->OnIndexDamaged = [this](TSearchStringThread *sender) { IndexHost->IndexDamaged(sender); };
    item->SearchThread = thread;
    item->NeedsIndex = false;
    item->Searchable = true;
}

