// The word index of a whole Bible (66 books, 1,189 chapters, 31,102 verses,
// about 560,000 words of Russian-like text with Zipf-like word frequencies):
// building it with the index builder thread, loading it, the first query on a
// search thread just opened, and answering two-word prefix queries, one-letter
// queries and the broadest queries, each compared with a plain scan of every
// verse text for the same query; the broadest also with a case-insensitive
// regular-expression scan ("\bword" for each word), as one would search the
// verses without an index.
//
// LUMI_BENCH_BIBLE=<a BibleQuote module folder> takes that Bible's verses
// instead of the made-up ones (`make sample-modules` makes the King James
// Version in build/sample-run/Modules/KJV).
#include "modules/BibleQtUnit.h"
#include "modules/CreateIDXThreadUnit.h"
#include "modules/TSearhStringThreadUnit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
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

// The verses of a module folder, copied to `folder`, as the index builder
// walks them.
Corpus readCorpus(const QString &source, const QString &folder)
{
    QDir().mkpath(folder);
    for (const QFileInfo &file : QDir(source).entryInfoList(QDir::Files))
        QFile::copy(file.filePath(), folder + QLatin1Char('/') + file.fileName());
    Corpus c;
    c.module = std::make_unique<TModuleItem>();
    c.module->Path = folder + QLatin1Char('/');
    TBibleQtReader reader;
    if (!reader.ParseModuleFolder(c.module.get()))
        qFatal("cannot read the module folder %s", qPrintable(source));
    quint8 cls = 0;
    for (const TBranch *branch : *c.module->Branches) {
        for (qsizetype k = 0; k < branch->Books.Count(); ++k) {
            qint16 chapter = 0;
            for (const TChapter *ch : branch->Books.GetObject(k)->Chapters) {
                qint16 verse = 0;
                for (const QString &text : ch->Verses) {
                    c.texts << text;
                    c.refs.push_back(TReference(cls, qint16(k), verse++, chapter));
                }
                ++chapter;
            }
        }
        ++cls;
    }
    return c;
}

Corpus makeOrReadCorpus(const QTemporaryDir &dir)
{
    const QString source = qEnvironmentVariable("LUMI_BENCH_BIBLE");
    if (source.isEmpty())
        return makeCorpus(dir.filePath(QStringLiteral("bible.lmm")));
    return readCorpus(source, dir.filePath(QStringLiteral("bible")));
}

class BenchHost : public TIndexBuilderHost
{
public:
    TClassesList<TModuleItem> modules;
    QList<TClassesList<TModuleItem> *> IndexModuleLists() override { return {&modules}; }
    void UpdateIndexProgress() override {}
    void SearchDone(TSearchStringThread *, const TReferenceList &) override {}
    void IndexDamaged(TSearchStringThread *) override {}
    // A failure would make the figures meaningless: it is said, not hidden.
    void EngineError(const TEngineError &error) override { qWarning("%s", qPrintable(error.Text)); }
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
    std::vector<QString> broadestQueries;

    Bible() : corpus(makeOrReadCorpus(dir))
    {
        module = corpus.module.release();
        if (qEnvironmentVariableIsEmpty("LUMI_BENCH_BIBLE"))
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

        // The broadest: the three most common initials and the three words
        // of three letters or more found in the most verses.
        std::map<QString, int> verseCounts;
        for (const QString &text : corpus.texts) {
            QString normalized;
            splitter.NormalizeText(text, normalized);
            QStringList words;
            for (QStringView w : SplitIndexWords(normalized.toLower()))
                if (w.size() >= 3 && !w.front().isDigit())
                    words << w.toString();
            words.removeDuplicates();
            for (const QString &w : words)
                ++verseCounts[w];
        }
        std::vector<std::pair<int, QString>> byVerses;
        for (const auto &[word, count] : verseCounts)
            byVerses.push_back({count, word});
        std::sort(byVerses.rbegin(), byVerses.rend());
        for (int i = 0; i < 3; ++i)
            broadestQueries.push_back(oneLetterQueries[size_t(i)]);
        for (int i = 0; i < 3; ++i)
            broadestQueries.push_back(byVerses[size_t(i)].second);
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

// What one would write without an index: each query word as a
// case-insensitive "\bword" expression, and the verses that match all of them.
struct RegexQuery
{
    std::vector<QRegularExpression> words;

    explicit RegexQuery(const QString &query)
    {
        for (const QString &w : query.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            QRegularExpression re(QStringLiteral("\\b") + QRegularExpression::escape(w),
                                  QRegularExpression::CaseInsensitiveOption |
                                      QRegularExpression::UseUnicodePropertiesOption);
            re.optimize();
            words.push_back(re);
        }
    }

    qsizetype scan(const Corpus &corpus) const
    {
        qsizetype found = 0;
        for (const QString &text : corpus.texts)
            if (std::all_of(words.cbegin(), words.cend(), [&](const QRegularExpression &re) {
                    return re.match(text).hasMatch();
                }))
                ++found;
        return found;
    }
};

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

// The broadest queries on the index and by the regular-expression scan, in
// turn, in the same run. Reports per query (q0..q5, see the log line) the
// index's median in milliseconds and how many times the scan's median it is
// faster; the smallest of those is the figure.
void BM_BroadestQueries(benchmark::State &state)
{
    Bible &b = bible();
    const std::vector<QString> &queries = b.broadestQueries;
    TCharIndexV21 index(b.indexFile);
    index.Open();
    index.SetLoaded(true);
    std::vector<RegexQuery> regexes;
    for (const QString &q : queries)
        regexes.emplace_back(q);
    std::vector<std::vector<double>> indexTimes(queries.size()), regexTimes(queries.size());
    std::vector<qsizetype> verses(queries.size());
    for (auto _ : state) {
        for (size_t i = 0; i < queries.size(); ++i) {
            index.ForgetLastQuery();
            auto start = std::chrono::steady_clock::now();
            index.Search(queries[i]);
            indexTimes[i].push_back(seconds(start) * 1000);
            verses[i] = index.Results().size();
            state.PauseTiming();
            start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(regexes[i].scan(b.corpus));
            regexTimes[i].push_back(seconds(start) * 1000);
            state.ResumeTiming();
        }
    }
    double smallest = 1e9;
    QString log;
    for (size_t i = 0; i < queries.size(); ++i) {
        const double indexMs = median(indexTimes[i]), regexMs = median(regexTimes[i]);
        const double speedup = indexMs > 0 ? regexMs / indexMs : 0;
        smallest = std::min(smallest, speedup);
        const std::string n = "q" + std::to_string(i);
        state.counters[n + "_ms"] = indexMs;
        state.counters[n + "_x"] = speedup;
        log += QStringLiteral(" q%1 \"%2\" (%3 verses): index %4 ms, regex %5 ms;")
                   .arg(i)
                   .arg(queries[i])
                   .arg(verses[i])
                   .arg(indexMs, 0, 'f', 3)
                   .arg(regexMs, 0, 'f', 2);
    }
    state.counters["regex_speedup_min"] = smallest;
    state.SetLabel(log.toStdString());
}
BENCHMARK(BM_BroadestQueries)->Unit(benchmark::kMillisecond)->Iterations(9);

// The first query on a search thread just made for the index, as when the
// module becomes current: argument 0 asks at once, 1 after 300 ms (the
// operator has not typed a word before that). The time is from the request
// to the delivered result.
void BM_FirstQueryAfterOpening(benchmark::State &state)
{
    Bible &b = bible();
    const QString query = b.twoWordQueries.front();
    for (auto _ : state) {
        state.PauseTiming();
        std::atomic<bool> done{false};
        auto thread = std::make_unique<TSearchStringThread>(true, b.indexFile);
        thread->OnSearchDone = [&](TSearchStringThread *, const TReferenceList &) { done = true; };
        thread->Preload();
        if (state.range(0) != 0)
            QThread::msleep(300);
        state.ResumeTiming();
        thread->Search(query);
        while (!done)
            QThread::usleep(20);
        state.PauseTiming();
        thread.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstQueryAfterOpening)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(7);

} // namespace

BENCHMARK_MAIN();
