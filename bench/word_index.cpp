// The word index of a whole Bible (66 books, 1,189 chapters, 31,102 verses,
// about 560,000 words of Russian-like text with Zipf-like word frequencies):
// building it with the index builder thread, loading it, and answering
// two-word prefix queries and one-letter queries, each compared with a plain
// scan of every verse text for the same query.
#include "modules/CreateIDXThreadUnit.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int Books = 66;
constexpr int Chapters = 1189;
constexpr int Verses = 31102;

// The most frequent words of Russian Bible text, most frequent first.
const char *const CommonWords[] = {
    "и", "в", "не", "на", "что", "он", "с", "к", "его", "господь", "а", "я", "по", "от", "бог", "ты", "их", "сказал",
    "как", "они", "все", "когда", "за", "у", "из", "сын", "будет", "который", "это", "так", "же", "мне", "меня",
    "царь", "тебе", "вас", "нас", "был", "было", "израиля", "земли", "дом", "народ", "день", "сынов", "над", "при",
    "пред", "бога", "господа", "ибо", "но", "до", "тогда", "всех", "кто", "есть", "там", "вот", "рука",
    "руки", "отца", "сердце", "слово", "человек", "люди", "иисус", "дух", "святой", "мой", "твой", "свой", "сии",
    "сей", "сего", "тот", "той", "всё", "ещё", "её", "твоё", "моё", "если", "чтобы", "где", "только",
};

// Russian-like stems: consonant-vowel syllables weighted roughly as in Russian.
QString makeStem(QRandomGenerator &random)
{
    static const QString consonants = QStringLiteral("нтсрвлкмдпбгзчжшхцщф");
    static const QString vowels = QStringLiteral("оаеиуяыюэё");
    auto pick = [&](const QString &set) {
        // Earlier letters are more frequent.
        const int n = int(set.size());
        const int i = int(random.bounded(n)) * int(random.bounded(n)) / n;
        return set[i];
    };
    QString stem;
    const int syllables = 1 + int(random.bounded(3));
    for (int s = 0; s < syllables; ++s) {
        stem += pick(consonants);
        stem += pick(vowels);
        if (random.bounded(3) == 0)
            stem += pick(consonants);
    }
    return stem;
}

struct Corpus
{
    QStringList words;             // by rank
    std::vector<double> cumulative; // Zipf weights
    std::vector<TReference> refs;
    QStringList texts;
    std::unique_ptr<TModuleItem> module;
};

Corpus makeCorpus(const QString &path)
{
    Corpus c;
    QRandomGenerator random(1251);
    for (const char *w : CommonWords)
        c.words << QString::fromUtf8(w);
    static const char *const endings[] = {"", "а", "у", "ом", "е", "ы", "ой", "ами", "ах", "ть", "л", "ла", "ли", "ет", "ют", "ий", "ого"};
    while (c.words.size() < 45000) {
        const QString stem = makeStem(random);
        for (int e = 0, forms = 1 + int(random.bounded(4)); e < forms; ++e)
            c.words << stem + QString::fromUtf8(endings[random.bounded(int(std::size(endings)))]);
    }
    c.words.removeDuplicates();
    double sum = 0;
    for (qsizetype r = 0; r < c.words.size(); ++r) {
        sum += 1.0 / double(r + 2);
        c.cumulative.push_back(sum);
    }
    auto word = [&] {
        const double x = random.generateDouble() * sum;
        return c.words[std::upper_bound(c.cumulative.begin(), c.cumulative.end(), x) - c.cumulative.begin()];
    };

    c.module = std::make_unique<TModuleItem>();
    TModuleItem &m = *c.module;
    m.Kind = mkBibleText;
    m.Path = path;
    int chapter = 0, verse = 0;
    for (int kind : {1, 2}) {
        TBranch *branch = m.Branches->AddNew();
        branch->GroupKind = kind;
        const int first = kind == 1 ? 0 : 39, last = kind == 1 ? 39 : Books;
        for (int b = first; b < last; ++b) {
            auto *book = new TBook;
            book->FullName = QStringLiteral("Книга %1").arg(b + 1);
            const int chapterEnd = Chapters * (b + 1) / Books;
            for (int l = 0; chapter < chapterEnd; ++chapter, ++l) {
                TChapter *ch = book->Chapters.AddNew();
                const int verseEnd = int(qint64(Verses) * (chapter + 1) / Chapters);
                for (int v = 0; verse < verseEnd; ++verse, ++v) {
                    QString text = QString::number(v + 1) + QLatin1Char(' ');
                    const int n = 8 + int(random.bounded(12)) + int(random.bounded(10));
                    for (int k = 0; k < n; ++k) {
                        QString w = word();
                        if (k == 0)
                            w[0] = w[0].toUpper();
                        text += w;
                        const quint32 mark = random.bounded(20);
                        text += mark == 0 ? QStringLiteral(", ") : mark == 1 ? QStringLiteral("; ") : QStringLiteral(" ");
                    }
                    text += QStringLiteral(".");
                    ch->Verses << text;
                    c.texts << text;
                    c.refs.push_back(TReference(quint8(kind - 1), qint16(b - first), qint16(v), qint16(l)));
                }
            }
            book->ChapterQty = qint32(book->Chapters.Count());
            branch->Books.AddObject(book->FullName, book);
        }
    }
    return c;
}

class BenchHost : public TIndexBuilderHost
{
public:
    TClassesList<TModuleItem> modules;
    QList<TClassesList<TModuleItem> *> IndexModuleLists() override { return {&modules}; }
    void UpdateIndexProgress() override {}
    void SearchDone(TSearchStringThread *, const TReferenceList &) override {}
    void IndexDamaged(TSearchStringThread *) override {}
};

struct Bible
{
    QTemporaryDir dir;
    Corpus corpus;
    BenchHost host;
    TModuleItem *module = nullptr;
    QString indexFile;
    std::unique_ptr<TCreateIDXThread> builder;
    std::vector<QString> twoWordQueries;
    std::vector<QString> oneLetterQueries;

    Bible() : corpus(makeCorpus(dir.filePath(QStringLiteral("bible.lmm"))))
    {
        module = corpus.module.release();
        module->IndexFileName = QStringLiteral("bible.lmi");
        host.modules.Add(module);
        indexFile = TCreateIDXThread::IndexFileOf(module);
        builder = std::make_unique<TCreateIDXThread>(true, &host);
        build();

        // Two words of one verse, cut to prefixes of three to five letters.
        QRandomGenerator random(7);
        TCharIndexV21 splitter{QString()};
        while (twoWordQueries.size() < 200) {
            QString normalized;
            splitter.NormalizeText(corpus.texts[random.bounded(int(corpus.texts.size()))], normalized);
            QStringList words;
            for (QStringView w : SplitIndexWords(normalized.toLower()))
                if (w.size() >= 3 && !w.front().isDigit())
                    words << w.toString();
            if (words.size() < 2)
                continue;
            const QString a = words[random.bounded(int(words.size()))], b = words[random.bounded(int(words.size()))];
            if (a == b)
                continue;
            twoWordQueries.push_back(a.left(3 + int(random.bounded(3))) + QLatin1Char(' ') +
                                     b.left(3 + int(random.bounded(3))));
        }
        // The five letters most words begin with.
        std::map<QChar, int> initials;
        for (const QString &text : corpus.texts) {
            QString normalized;
            splitter.NormalizeText(text, normalized);
            for (QStringView w : SplitIndexWords(normalized.toLower()))
                if (w.size() > 1)
                    ++initials[w.front()];
        }
        std::vector<std::pair<int, QChar>> byCount;
        for (const auto &[letter, count] : initials)
            byCount.push_back({count, letter});
        std::sort(byCount.rbegin(), byCount.rend());
        for (int i = 0; i < 5; ++i)
            oneLetterQueries.push_back(QString(byCount[i].second));
    }

    void build()
    {
        module->NeedsIndex = true;
        builder->Resume();
        while (module->NeedsIndex || !builder->Suspended())
            QThread::usleep(50);
    }
};

Bible &bible()
{
    static Bible b;
    return b;
}

// A plain scan: every verse normalised and split, each query word matched as
// a prefix of one of its words, as the index answers.
TReferenceList scan(const Corpus &corpus, const QString &query)
{
    TCharIndexV21 rules{QString()};
    QString text = query;
    rules.StripPunctuation(text);
    QStringList words;
    for (QStringView w : SplitIndexWords(text.toLower()))
        words << w.toString();
    for (qsizetype i = 0; i < words.size() && words.size() > 1;)
        words[i].size() <= 1 ? words.removeAt(i) : void(++i);
    words.removeDuplicates();
    TReferenceList found;
    QString normalized;
    for (qsizetype v = 0; v < corpus.texts.size(); ++v) {
        rules.NormalizeText(corpus.texts[v], normalized);
        normalized = normalized.toLower();
        const QList<QStringView> verseWords = SplitIndexWords(normalized);
        const bool all = std::all_of(words.cbegin(), words.cend(), [&](const QString &q) {
            return std::any_of(verseWords.cbegin(), verseWords.cend(),
                               [&](QStringView w) { return w.size() > 1 && w.startsWith(q); });
        });
        if (all && !words.isEmpty())
            found.append(corpus.refs[size_t(v)]);
    }
    std::sort(found.begin(), found.end());
    return found;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double seconds(std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

void BM_BuildIndex(benchmark::State &state)
{
    Bible &b = bible();
    for (auto _ : state)
        b.build();
    state.counters["verses"] = double(b.corpus.texts.size());
    state.counters["file_bytes"] = double(QFileInfo(b.indexFile).size());
}
BENCHMARK(BM_BuildIndex)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LoadIndex(benchmark::State &state)
{
    Bible &b = bible();
    qsizetype words = 0;
    for (auto _ : state) {
        TCharIndexV21 index(b.indexFile);
        if (!index.Open())
            state.SkipWithError("open failed");
        index.SetLoaded(true);
        words = index.WordCount();
    }
    state.counters["words"] = double(words);
}
BENCHMARK(BM_LoadIndex)->Unit(benchmark::kMillisecond);

// Runs every query on the index and by the scan. Reports in milliseconds the
// median query time, the slowest query (its median over the iterations, so
// that one preemption of the process does not count), the scan's median, and
// how many times the index is faster.
void compare(benchmark::State &state, const std::vector<QString> &queries)
{
    Bible &b = bible();
    TCharIndexV21 index(b.indexFile);
    index.Open();
    index.SetLoaded(true);
    std::vector<std::vector<double>> indexTimes(queries.size());
    std::vector<double> scanTimes;
    const size_t scanStep = queries.size() > 20 ? 10 : 1;
    for (auto _ : state) {
        for (size_t i = 0; i < queries.size(); ++i) {
            index.ForgetLastQuery();
            const auto start = std::chrono::steady_clock::now();
            index.Search(queries[i]);
            indexTimes[i].push_back(seconds(start) * 1000);
            benchmark::DoNotOptimize(index.Results().size());
        }
        state.PauseTiming();
        for (size_t i = 0; i < queries.size(); i += scanStep) {
            const auto start = std::chrono::steady_clock::now();
            const TReferenceList found = scan(b.corpus, queries[i]);
            scanTimes.push_back(seconds(start) * 1000);
            index.ForgetLastQuery();
            index.Search(queries[i]);
            if (found != index.Results())
                state.SkipWithError("the scan and the index disagree");
        }
        state.ResumeTiming();
    }
    std::vector<double> perQuery;
    for (const std::vector<double> &times : indexTimes)
        perQuery.push_back(median(times));
    const double indexMedian = median(perQuery), scanMedian = median(scanTimes);
    state.counters["index_median_ms"] = indexMedian;
    state.counters["index_slowest_ms"] = *std::max_element(perQuery.begin(), perQuery.end());
    state.counters["scan_median_ms"] = scanMedian;
    state.counters["index_speedup"] = indexMedian > 0 ? scanMedian / indexMedian : 0;
}

void BM_TwoWordPrefixQuery(benchmark::State &state)
{
    compare(state, bible().twoWordQueries);
}
BENCHMARK(BM_TwoWordPrefixQuery)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_OneLetterQuery(benchmark::State &state)
{
    compare(state, bible().oneLetterQueries);
}
BENCHMARK(BM_OneLetterQuery)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
