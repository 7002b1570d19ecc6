// The index builder's passes over the module lists, the two walks (Bible text
// and songbook parts), and the hand-over of each finished index to the GUI
// thread.
#include "modules/CreateIDXThreadUnit.h"

#include "modules/CacheModuleUnit.h"
#include "platform/Exceptions.h"
#include "platform/FileUtils.h"

#include <QDateTime>
#include <QFileInfo>

#include <memory>

namespace {

const QString DefaultIndexName = QStringLiteral("lumiscript.idx");

// The file whose date the index takes: the module file, or a folder's cache.
QString dateSourceOf(const TModuleItem *item)
{
    return TCacheModule::ContainerPathOf(item->Path);
}

QDateTime modifiedAt(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() ? info.lastModified() : QDateTime();
}

// The songbook as its file holds it. The index is dated like the file and
// answers searches after the next start too: built from what the songs page
// holds in memory, it would keep songs that were never saved (an import
// answered No, edits reverted) and show them as hits of an empty songbook.
// Read here, on the builder's thread, with a reader of its own.
std::unique_ptr<TModuleItem> savedSongbook(const QString &path)
{
    auto saved = std::make_unique<TModuleItem>();
    saved->Kind = mkSongbook;
    saved->Path = path;
    // Without an error host: a failure is reported once, as this module's.
    TCacheModule reader;
    if (!reader.LoadModule(saved.get()))
        throw EFileError(reader.LastError().isEmpty() ? QStringLiteral("The songbook file cannot be read")
                                                      : reader.LastError());
    return saved;
}

} // namespace

TCreateIDXThread::TCreateIDXThread(bool createSuspended, TIndexBuilderHost *host) : m_host(host)
{
    SetPriority(tpLowest);
    if (!createSuspended)
        Start();
}

TCreateIDXThread::~TCreateIDXThread()
{
    Stop();
}

void TCreateIDXThread::Stop()
{
    if (!Started() || Finished())
        return;
    Terminate();
    Resume();
    if (!WaitForWhileDispatching())
        WaitFor();
}

QString TCreateIDXThread::IndexFileOf(const TModuleItem *item)
{
    if (item->Path.isEmpty())
        return QString();
    const QString folder = QFileInfo(dateSourceOf(item)).path();
    return FileUtils::resolveCaseInsensitive(folder, item->IndexFileName.isEmpty() ? DefaultIndexName
                                                                                   : item->IndexFileName);
}

void TCreateIDXThread::CopyIndexDate(TModuleItem *item)
{
    qint32 stamp = 0;
    if (FileDosDateTime(dateSourceOf(item), stamp))
        SetFileDosDateTime(IndexFileOf(item), stamp);
}

void TCreateIDXThread::SyncProgress()
{
    m_host->UpdateIndexProgress();
}

void TCreateIDXThread::syncProgress()
{
    Synchronize([this] { SyncProgress(); });
}

void TCreateIDXThread::Execute()
{
    while (!Terminated()) {
        syncProgress();
        QList<TClassesList<TModuleItem> *> lists;
        Synchronize([&] { lists = m_host->IndexModuleLists(); });
        m_passAgain = false;
        for (const TClassesList<TModuleItem> *list : lists) {
            for (TModuleItem *item : *list) {
                if (Terminated())
                    break;
                if (item->NeedsIndex)
                    buildModule(item);
            }
        }
        if (Terminated())
            break;
        if (!m_passAgain)
            Suspend();
    }
}

void TCreateIDXThread::buildModule(TModuleItem *item)
{
    const QString indexFile = IndexFileOf(item);
    auto index = std::make_unique<TCharIndexV21>(indexFile);
    index->ErrorHost = m_host;
    if (!index->CreateIndexEx(true, false)) {
        giveUp(item);
        return;
    }
    m_index = index.get();
    m_item = item;
    QDateTime sourceTime;
    try {
        if (item->Kind == mkSongbook) {
            QString path;
            Synchronize([&] {
                path = item->Path;
                sourceTime = modifiedAt(dateSourceOf(item));
            });
            const std::unique_ptr<TModuleItem> content = savedSongbook(path);
            IndexSongbook(item, content.get());
        } else {
            sourceTime = modifiedAt(dateSourceOf(item));
            IndexTextModule(item);
        }
    } catch (const std::exception &e) {
        m_index = nullptr;
        m_item = nullptr;
        index->Abandon();
        const QString reason = QString::fromUtf8(e.what());
        ReportEngineError(m_host, [&] {
            return TEngineError{IndexErrorText + item->Path + QLatin1Char('\n') + reason, ErrorCaption, MsgIcon::Error};
        });
        giveUp(item);
        return;
    }
    m_index = nullptr;
    m_item = nullptr;
    if (Terminated()) {
        // A half-built index is never written.
        index->Abandon();
        return;
    }
    const bool written = index->Close();
    index.reset();
    if (!written) {
        // The index has told the user why.
        giveUp(item);
        return;
    }
    // A songbook saved while it was indexed keeps its mark: the index holds
    // the content before the save and must not be dated as current.
    const bool current = modifiedAt(dateSourceOf(item)) == sourceTime;
    if (current)
        CopyIndexDate(item);
    else
        m_passAgain = true;
    Synchronize([&] { installSearchThread(item, indexFile, current); });
}

void TCreateIDXThread::installSearchThread(TModuleItem *item, const QString &indexFile, bool current)
{
    // The GUI thread may be using the module's search thread; it is replaced here, on that thread.
    TIndexBuilderHost *host = m_host;
    auto *thread = new TSearchStringThread(true, indexFile, host);
    thread->OnSearchDone = [host](TSearchStringThread *sender, const TReferenceList &results) {
        host->SearchDone(sender, results);
    };
    thread->OnIndexDamaged = [host](TSearchStringThread *sender) { host->IndexDamaged(sender); };
    item->StopSearchThread();
    item->SearchThread = thread;
    item->Searchable = true;
    item->NeedsIndex = !current;
    SyncProgress();
}

void TCreateIDXThread::giveUp(TModuleItem *item)
{
    // Without a new index the module is simply not searchable (or keeps the
    // search thread it had); its progress is not left showing.
    item->NeedsIndex = false;
    syncProgress();
}

void TCreateIDXThread::IndexTextModule(TModuleItem *item)
{
    qint32 books = 0;
    for (const TBranch *branch : *item->Branches)
        books += qint32(branch->Books.Count());
    item->Progress = 0;
    item->ProgressTotal = books;
    qint16 cls = 0;
    for (const TBranch *branch : *item->Branches) {
        for (qsizetype k = 0; k < branch->Books.Count(); ++k) {
            if (Terminated())
                return;
            syncProgress();
            ++item->Progress;
            const TBook *book = branch->Books.GetObject(k);
            if (!book)
                continue;
            qint16 chapter = 0;
            for (const TChapter *c : book->Chapters) {
                qint16 verse = 0;
                for (const QString &text : c->Verses) {
                    if (Terminated())
                        return;
                    addText(text, TReference(quint8(cls), qint16(k), verse, chapter));
                    ++verse;
                }
                ++chapter;
            }
        }
        ++cls;
    }
}

void TCreateIDXThread::IndexSongbook(TModuleItem *item, TModuleItem *content)
{
    item->Progress = 0;
    item->ProgressTotal = 0;
    m_lastProgress = -1;
    syncProgress();
    content->EnumerateChunks(IndexChunk, this);
    item->ProgressTotal = content->ProgressTotal.load();
    item->Progress = content->Progress.load();
}

void TCreateIDXThread::IndexChunk(TCreateIDXThread *thread, TModuleItem *item, const TReference &ref,
                                  const QString &text)
{
    if (!thread || !thread->m_index || !thread->m_item)
        return;
    if (!thread->Terminated())
        thread->addText(text, ref);
    // The walk counts on the copy; the module's own fields are what the GUI shows.
    TModuleItem *module = thread->m_item;
    module->ProgressTotal = item->ProgressTotal.load();
    module->Progress = item->Progress.load();
    if (module->Progress != thread->m_lastProgress) {
        thread->syncProgress();
        thread->m_lastProgress = module->Progress;
    }
}

void TCreateIDXThread::addText(const QString &text, const TReference &ref)
{
    m_index->AddText(text, ref, [this] { return Terminated(); });
}
