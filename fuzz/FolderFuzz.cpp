// A BibleQuote module folder: "bibleqt.ini" and the books "b1.htm" to
// "b3.htm", the parts of the input in that order. Read whole (which writes
// the folder's cache), from that cache, on demand, and by the catalogue.
#include "fuzz/FuzzSupport.h"

#include "modules/BibleQtUnit.h"
#include "modules/CacheModuleUnit.h"

#include <algorithm>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::SetUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A cache or book left by the previous input would otherwise be read as part of this one.
    Fuzz::ClearFolder();
    // At least one part comes back even without a separator, so parts[0] exists; the books beyond
    // the parts given are simply absent.
    const QList<QByteArray> parts = Fuzz::Split(Fuzz::Bytes(data, size), 4);
    const QString folder = Fuzz::Folder() + QStringLiteral("Modules/M/");
    Fuzz::WriteFile(QStringLiteral("Modules/M/bibleqt.ini"), parts[0]);
    for (qsizetype i = 1; i < parts.size(); ++i)
        Fuzz::WriteFile(QStringLiteral("Modules/M/b%1.htm").arg(i), parts[i]);

    TBibleQtReader full;
    TModuleItem module;
    module.Path = folder;
    // The result is not looked at: a folder that fails here still goes through the other readers.
    full.LoadModule(&module);

    QString name, shortName;
    qint32 kind = 0;
    TCacheModule cache;
    ReadModuleNames(folder, name, shortName, kind, &cache);
    // The cached read runs only when the cache is accepted for the names just read, so
    // ReadModuleNames has to come first.
    if (cache.CheckCache(folder, name, shortName)) {
        TBibleQtReader again;
        TModuleItem cached;
        cached.Path = folder;
        cached.Cached = true;
        again.LoadModule(&cached);
    }
    TClassesList<TModuleFile> files;
    TCacheModule::ListModuleFiles(folder, files);

    TBibleQtReader onDemand;
    // Set before the index is loaded, so that this reader starts from the index and the loops
    // below ask for single chapters.
    onDemand.LoadAllBooks = false;
    onDemand.CurrentModuleFolder = folder;
    TClassesList<TModuleItem> none;
    if (!onDemand.LoadBibleIndex(0, none))
        return 0;
    for (const TClassesStringList<TBook> *books : onDemand.ClassBookLists) {
        if (!books)
            continue;
        // Bounds the work for one input: at most eight books of each list and 64 chapters of each
        // book. A book declaring 1000 chapters gets 64 labels, one declaring zero or fewer gets
        // none.
        for (qsizetype b = 0; b < std::min<qsizetype>(books->Count(), 8); ++b) {
            const TBook *book = books->GetObject(b);
            QList<TChapterLabel> labels;
            for (int c = 1; c <= std::min(book->ChapterQty, 64); ++c)
                labels.append({QString::number(c), 0});
            // The same labels go through indexing and then reading; a book that cannot be indexed
            // is passed over and the next one tried.
            if (!onDemand.IndexBookChapters(book->PathName, labels))
                continue;
            for (int c = 0; c < labels.size(); ++c) {
                QStringList verses;
                onDemand.ReadChapterVerses(book->PathName, labels, c, verses);
            }
        }
    }
    return 0;
}
