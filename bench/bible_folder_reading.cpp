// Reading a whole Bible folder (66 book files, about 4.5 MB of cp1251 text,
// 31,102 verses) into a module and writing its cache, and reading that cache
// at the next start.
#include "modules/BibleQtUnit.h"
#include "tests/modules/BibleQtSamples.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Times parsing a generated Bible folder into a module, cache writing included, and then loading
// that cache alone. Both benchmarks share one folder, built on first use before either timed loop
// starts and deleted when the static object is destroyed at exit. Each run fills a new module, so
// nothing read earlier is carried over in it.
struct BibleFolder
{
    // Must stay declared before folder, whose initializer takes the path from it.
    QTemporaryDir dir;
    QString folder = dir.path() + QLatin1Char('/');
    qint64 bookBytes = 0;

    BibleFolder()
    {
        for (const QString &file : BibleQtSamples::writeWholeBible(dir.path(), 4'500'000))
            bookBytes += QFileInfo(folder + file).size();
    }
};

BibleFolder &bibleFolder()
{
    static BibleFolder folder;
    return folder;
}

void BM_ParseBibleFolderAndWriteCache(benchmark::State &state)
{
    BibleFolder &bible = bibleFolder();
    TBibleQtReader reader;
    qsizetype verses = 0;
    for (auto _ : state) {
        TModuleItem module;
        module.Path = bible.folder;
        if (!reader.ParseModuleFolder(&module) || !module.Cached)
            state.SkipWithError("reading or caching failed");
        // Starts from zero in each run, so the counter gives the verses of one reading and not a
        // sum over the runs.
        verses = 0;
        for (const TBranch *b : *module.Branches)
            for (qsizetype k = 0; k < b->Books.Count(); ++k)
                for (const TChapter *c : b->Books.GetObject(k)->Chapters)
                    verses += c->Verses.size();
    }
    state.counters["book_bytes"] = double(bible.bookBytes);
    state.counters["verses"] = double(verses);
}
BENCHMARK(BM_ParseBibleFolderAndWriteCache)->Unit(benchmark::kMillisecond);

void BM_ReadBibleFolderCache(benchmark::State &state)
{
    BibleFolder &bible = bibleFolder();
    TBibleQtReader reader;
    {
        TModuleItem module;
        module.Path = bible.folder;
        // Done once outside the timed loop so that a cache exists even when this benchmark is
        // selected alone.
        reader.ParseModuleFolder(&module);
    }
    for (auto _ : state) {
        TModuleItem module;
        module.Path = bible.folder;
        module.Cached = true;
        if (!reader.CacheModule->LoadModule(&module))
            state.SkipWithError("cache not read");
        benchmark::DoNotOptimize(module.Branches->Count());
    }
    state.counters["cache_bytes"] = double(QFileInfo(reader.CacheModule->ContainerPath).size());
}
BENCHMARK(BM_ReadBibleFolderCache)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
