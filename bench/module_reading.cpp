// Writing and reading the container of a whole Bible: 66 books, 1,189
// chapters, 31,102 verses, about 4.5 million characters of Cyrillic text.
#include "modules/CacheModuleUnit.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Builds a whole Bible of random Cyrillic words in memory, then times saving it to a container
// file and loading it back. The module, its file and the cache object are made once, on first use,
// and shared by both benchmarks. Fixed seeds give the same text in every run of the program, so
// timings stay comparable.
constexpr int Books = 66;
constexpr int Chapters = 1189;
constexpr int Verses = 31102;
constexpr qsizetype TextSize = 4'500'000;

// Makes 6,000 words of 2 to 10 letters, each letter from U+0430 to U+044F. Repeated words are not
// filtered out.
QStringList vocabulary()
{
    QRandomGenerator random(1251);
    QStringList words;
    for (int i = 0; i < 6000; ++i) {
        QString word;
        const int length = 2 + int(random.bounded(9));
        for (int c = 0; c < length; ++c)
            word += QChar(0x0430 + int(random.bounded(32)));
        words.append(word);
    }
    return words;
}

// The folder argument ends up as the module's Path, and the caller passes a file path in it. The
// chapter and verse counters run on through all books and both branches, which is what makes the
// totals come out exact.
std::unique_ptr<TModuleItem> makeBible(const QString &folder)
{
    auto module = std::make_unique<TModuleItem>();
    module->Kind = mkBibleText;
    module->Name = QStringLiteral("Тестовая Библия");
    module->ShortName = QStringLiteral("ТБ");
    module->Bible = true;
    module->Charset = 204;
    module->Path = folder;
    const QStringList words = vocabulary();
    QRandomGenerator random(66);
    // 4,500,000 / 31,102 gives 144 characters, the least a verse may have.
    const qsizetype verseSize = TextSize / Verses;
    int chapter = 0, verse = 0;
    for (int branchKind : {1, 2}) {
        TBranch *branch = module->Branches->AddNew();
        branch->GroupKind = branchKind;
        // Branch 1 takes books 0 to 38 and branch 2 takes 39 to 65.
        const int first = branchKind == 1 ? 0 : 39, last = branchKind == 1 ? 39 : Books;
        for (int b = first; b < last; ++b) {
            auto *book = new TBook;
            book->Group = branchKind;
            book->FullName = QStringLiteral("Книга %1").arg(b + 1);
            book->PathName = QStringLiteral("book%1.htm").arg(b + 1);
            book->ShortNames = {QStringLiteral("Кн%1").arg(b + 1)};
            // A running total, so rounding never adds up: the first book ends at 1189 / 66 = 18,
            // the second at 2378 / 66 = 36, the last at exactly 1189.
            const int chapterEnd = Chapters * (b + 1) / Books;
            for (; chapter < chapterEnd; ++chapter) {
                TChapter *c = book->Chapters.AddNew();
                book->ChapterLabels.append({QString::number(book->Chapters.Count()), 1000 * chapter});
                // The same running share for verses: chapter 0 ends at verse 26, chapter 1 at 52.
                const int verseEnd = int(qint64(Verses) * (chapter + 1) / Chapters);
                for (int v = 1; verse < verseEnd; ++verse, ++v) {
                    QString text = QString::number(v) + QLatin1Char(' ');
                    while (text.size() < verseSize)
                        text += words[random.bounded(int(words.size()))] + QLatin1Char(' ');
                    c->Verses.append(text);
                }
            }
            book->ChapterQty = qint32(book->Chapters.Count());
            branch->Books.AddObject(book->FullName, book);
        }
    }
    return module;
}

struct BibleFile
{
    QTemporaryDir dir;
    std::unique_ptr<TModuleItem> module;
    TCacheModule cache;

    BibleFile()
    {
        QFile ini(dir.filePath("bibleqt.ini"));
        ini.open(QIODevice::WriteOnly);
        ini.close();
        module = makeBible(dir.filePath("bible.lmm"));
        // Saving here lets the read benchmark find its file even when the write benchmark is not
        // run.
        cache.SaveModule(module.get());
    }
};

BibleFile &bibleFile()
{
    static BibleFile file;
    return file;
}

void BM_WriteBibleContainer(benchmark::State &state)
{
    BibleFile &file = bibleFile();
    for (auto _ : state) {
        if (!file.cache.SaveModule(file.module.get()))
            state.SkipWithError("save failed");
    }
    state.counters["file_bytes"] = double(QFileInfo(file.module->Path).size());
}
BENCHMARK(BM_WriteBibleContainer)->Unit(benchmark::kMillisecond);

void BM_ReadBibleContainer(benchmark::State &state)
{
    BibleFile &file = bibleFile();
    for (auto _ : state) {
        TModuleItem module;
        module.Path = file.module->Path;
        if (!file.cache.LoadModule(&module))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(module.Branches->Count());
    }
    state.counters["plain_bytes"] = double(file.cache.Header.PlainSize);
}
BENCHMARK(BM_ReadBibleContainer)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
