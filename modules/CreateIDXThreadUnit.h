#pragma once
// The index builder: one background thread at the lowest priority that builds
// the missing or stale word indexes of the loaded modules, one module at a
// time, while the operator works, and makes each module searchable as soon as
// its index is written.
#include "modules/ModuleItemUnit.h"
#include "modules/TSearhStringThreadUnit.h"
#include "platform/ThreadUnit.h"

#include <QList>
#include <QString>

// What the builder needs of the program around it; the main window provides
// it. The errors of the builder, of the indexes it writes and of the search
// threads it starts come to the host (TEngineErrorHost).
class TIndexBuilderHost : public TEngineErrorHost
{
public:
    // GUI thread, at the start of every pass: the module lists to work
    // through, in order: the main window's Bible modules, then the modules of
    // every plug-in page (TPluginModules::FModules) in registration order.
    // The builder reads them and their records without a lock until the pass
    // ends, so they change only while it is stopped (TCreateIDXThread::Stop).
    virtual QList<TClassesList<TModuleItem> *> IndexModuleLists() = 0;
    // GUI thread: the index state of a module changed (Progress,
    // ProgressTotal, NeedsIndex, Searchable); the search panel of the current
    // module shows it.
    virtual void UpdateIndexProgress() = 0;
    // GUI thread: the result event of every search thread the builder starts.
    virtual void SearchDone(TSearchStringThread *sender, const TReferenceList &results) = 0;
    // GUI thread: the index of that search thread's module turned out damaged,
    // or written with the older splitting of words. The host marks the module
    // (NeedsIndex) and resumes the builder.
    virtual void IndexDamaged(TSearchStringThread *sender) = 0;
};

class TCreateIDXThread : public TThread
{
public:
    // The host must outlive the thread.
    TCreateIDXThread(bool createSuspended, TIndexBuilderHost *host);
    // Stops the thread (see Stop).
    ~TCreateIDXThread() override;

    // GUI thread: ends the builder and waits for it while serving events, since
    // a module it finishes hands its search thread over to the GUI thread. A
    // pass cut short leaves no index file of the module in progress; the
    // modules it did not reach stay marked.
    void Stop();

    // The error reported for a module whose index could not be built, followed
    // by the module's path, a line feed and the reason. Read on the GUI thread only.
    QString IndexErrorText = QStringLiteral("Ошибка при создании индекса для модуля ");
    QString ErrorCaption = QStringLiteral("Ошибка");

    // GUI thread: shows the progress through the host.
    void SyncProgress();
    // The walk of a songbook's parts (TModuleItem::EnumerateChunks) calls this
    // for every part, with the songbook as its file holds it (what the songs
    // page holds in memory and has not saved is not searched).
    static void IndexChunk(TCreateIDXThread *thread, TModuleItem *item, const TReference &ref, const QString &text);
    // Gives the module's index file the date of the module's file, or of its
    // folder's cache, which makes the index current for TCacheModule::CheckIndex.
    static void CopyIndexDate(TModuleItem *item);
    // The index file of a module: IndexFileName ("lumiscript.idx" when empty)
    // in the module's folder.
    static QString IndexFileOf(const TModuleItem *item);

protected:
    void Execute() override;
    // Puts the words of a Bible-text module, or of a songbook as read from
    // its file, into the index under construction. A derived class that
    // overrides them stops the thread in its own destructor.
    virtual void IndexTextModule(TModuleItem *item);
    virtual void IndexSongbook(TModuleItem *item, TModuleItem *content);

private:
    void buildModule(TModuleItem *item);
    void addText(const QString &text, const TReference &ref);
    void syncProgress();
    void giveUp(TModuleItem *item);
    void installSearchThread(TModuleItem *item, const QString &indexFile, bool current);

    TIndexBuilderHost *m_host;
    // The index being built and its module; null between modules.
    TCharIndexV21 *m_index = nullptr;
    TModuleItem *m_item = nullptr;
    qint32 m_lastProgress = -1;
    // A module changed while it was indexed: another pass follows at once.
    bool m_passAgain = false;
};
