// The search results of the Bible page for a very common prefix ("the" in an
// English Bible, tens of thousands of hits): the delivery filling the result
// list, and one screen of result rows drawn with the words highlighted.
//
// The Bible is the King James Version of the sample data folder when it has
// been made (`make sample-modules`, or a module folder named by
// LUMI_ENGLISH_BIBLE); otherwise a generated English-like text of the same
// shape (66 books, 1,189 chapters, 31,102 verses, Zipf-like word
// frequencies). The label of each benchmark says which.
#include "bench/BenchMain.h"
#include "mainwindow/panels/SearchPanelUnit.h"
#include "mainwindow/lists/VerseListUnit.h"
#include "modules/BibleQtUnit.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

#include <memory>
#include <vector>

namespace {

constexpr int Books = 66;
constexpr int Chapters = 1189;
constexpr int Verses = 31102;

// Frequent words of English Bible text, most frequent first.
const char *const CommonWords[] = {
    "the", "and", "of", "to", "that", "in", "he", "shall", "unto", "for", "his", "a", "lord", "they", "be", "is",
    "him", "not", "them", "it", "with", "all", "thou", "thy", "was", "god", "which", "my", "me", "said", "but", "ye",
    "their", "have", "will", "thee", "from", "as", "are", "when", "this", "out", "were", "upon", "man", "by", "you",
    "israel", "king", "son", "up", "there", "hath", "then", "people", "came", "had", "house", "into", "on", "her",
    "come", "one", "we", "children", "before", "your", "also", "day", "land", "men", "against", "these", "went",
    "let", "behold", "an", "even", "hand", "sons", "after", "if", "at", "saith", "so", "no", "things", "what",
    "therefore", "thereof", "city", "every", "because", "earth", "father", "did", "may", "among", "or", "great",
};

// Builds a lower-case stem of one to three syllables, each a consonant, a vowel and, half the
// time, a closing consonant, so two to nine letters. The same stem can come back on a later call;
// the caller removes the repeats.
QString makeStem(QRandomGenerator &random)
{
    static const QString consonants = QStringLiteral("tnshrdlcmwfgypbvk");
    static const QString vowels = QStringLiteral("eaoiu");
    const auto pick = [&](const QString &set) {
        const int n = int(set.size());
        // The product of two draws favours the front of the set, where the letters meant to be
        // frequent stand: of 17 consonants, draws 8 and 6 give 48 / 17 = index 2, "s". The result
        // stays below n.
        return set[int(random.bounded(n)) * int(random.bounded(n)) / n];
    };
    QString stem;
    for (int s = 0, syllables = 1 + int(random.bounded(3)); s < syllables; ++s) {
        stem += pick(consonants);
        stem += pick(vowels);
        if (random.bounded(2) == 0)
            stem += pick(consonants);
    }
    return stem;
}

// Fills a module in memory, with no folder behind it, from one random generator. The fixed seed
// gives the same text in every run, so timings can be compared; adding, dropping or moving a draw
// changes all the text after it.
std::unique_ptr<TModuleItem> generatedBible()
{
    QRandomGenerator random(1611);
    QStringList words;
    for (const char *w : CommonWords)
        words << QString::fromLatin1(w);
    while (words.size() < 12000)
        words << makeStem(random);
    // Must run before the weights are summed, since a word's position is its rank. The first of
    // equal words is kept, so the common words hold the front ranks, and the list may end up
    // shorter than 12,000.
    words.removeDuplicates();
    std::vector<double> cumulative;
    double sum = 0;
    // Rank r weighs 1 / (r + 1), so the running sums begin 1, 1.5, 1.83.
    for (qsizetype r = 0; r < words.size(); ++r)
        cumulative.push_back(sum += 1.0 / double(r + 1));
    const auto word = [&] {
        const double x = random.generateDouble() * sum;
        // The first running sum above x names the word: x = 0.7 gives "the", x = 1.2 gives "and".
        // The sums must stay in ascending order for this search.
        return words[std::upper_bound(cumulative.begin(), cumulative.end(), x) - cumulative.begin()];
    };

    auto module = std::make_unique<TModuleItem>();
    int chapter = 0, verse = 0;
    // Books 0 to 38 go to the branch of kind 1 and 39 to 65 to that of kind 2. The chapter and
    // verse counters run on across both.
    for (int kind : {1, 2}) {
        TBranch *branch = module->Branches->AddNew();
        branch->GroupKind = kind;
        for (int b = kind == 1 ? 0 : 39; b < (kind == 1 ? 39 : Books); ++b) {
            auto *book = new TBook;
            book->FullName = QStringLiteral("Book %1").arg(b + 1);
            book->ShortNames = {QStringLiteral("Bk%1").arg(b + 1)};
            // The limit is a running total over the whole Bible, so rounding loses no chapter: the
            // first book stops at 1189 * 1 / 66 = 18, the second at 36, the last at 1189. The
            // verses below are shared out alike: 26 by the end of chapter one, 52 by the end of
            // chapter two.
            for (int c = 1; chapter < Chapters * (b + 1) / Books; ++chapter, ++c) {
                TChapter *ch = book->Chapters.AddNew();
                for (int v = 1; verse < int(qint64(Verses) * (chapter + 1) / Chapters); ++verse, ++v) {
                    QString text = QString::number(v) + QLatin1Char(' ');
                    for (int k = 0, n = 10 + int(random.bounded(20)); k < n; ++k) {
                        QString w = word();
                        if (k == 0)
                            w[0] = w[0].toUpper();
                        text += w + (random.bounded(12) == 0 ? QStringLiteral(", ") : QStringLiteral(" "));
                    }
                    ch->Verses << text.trimmed() + QLatin1Char('.');
                }
            }
            book->ChapterQty = qint32(book->Chapters.Count());
            branch->Books.AddObject(book->FullName, book);
        }
    }
    return module;
}

// Returns null when the folder has no bibleqt.ini or the reader rejects it, and the caller then
// generates a text. An empty environment variable counts as unset.
std::unique_ptr<TModuleItem> sampleBible()
{
    QString folder = qEnvironmentVariable("LUMI_ENGLISH_BIBLE");
    if (folder.isEmpty())
        folder = QStringLiteral(LUMI_SOURCE_DIR "/build/sample-run/Modules/KJV");
    if (!QFileInfo(folder + QStringLiteral("/bibleqt.ini")).isFile())
        return nullptr;
    auto module = std::make_unique<TModuleItem>();
    // Set before parsing, as the reader is handed nothing but the module. absolutePath() drops a
    // trailing slash, so one is added back.
    module->Path = QDir(folder).absolutePath() + QLatin1Char('/');
    TBibleQtReader reader;
    if (!reader.ParseModuleFolder(module.get()))
        return nullptr;
    return module;
}

struct Bible
{
    std::unique_ptr<TModuleItem> module;
    std::string label;
    // Every verse holding a word that begins with "the", as the word index answers.
    TReferenceList hits;

    // Loads or generates the text, then scans it in branch, book, chapter and verse order. A verse
    // is listed once however many of its words match.
    Bible()
    {
        module = sampleBible();
        label = module ? "sample KJV" : "generated";
        if (!module)
            module = generatedBible();
        for (qsizetype g = 0; g < module->Branches->Count(); ++g) {
            const TBranch *branch = module->Branches->Get(g);
            for (qsizetype b = 0; b < branch->Books.Count(); ++b) {
                const TBook *book = branch->Books.GetObject(b);
                for (qsizetype c = 0; c < book->Chapters.Count(); ++c) {
                    const QStringList &verses = book->Chapters[c]->Verses;
                    for (qsizetype v = 0; v < verses.size(); ++v) {
                        const QStringList words = IndexQueryWords(verses[v]);
                        if (std::any_of(words.cbegin(), words.cend(),
                                        [](const QString &w) { return w.startsWith(QLatin1String("the")); }))
                            hits.append(TReference(quint8(g), qint16(b), qint16(v), qint16(c)));
                    }
                }
            }
        }
    }
};

// Built on the first call and shared by both benchmarks. They call it ahead of their timed loops,
// so neither loading nor scanning is measured.
Bible &bible()
{
    static Bible b;
    return b;
}

// The result panel as the Bible page holds it, on the offscreen screen.
struct Panel
{
    TSearchResultsPanel panel;

    Panel()
    {
        const TModuleItem *module = bible().module.get();
        // The callback keeps a bare pointer, which stays good because the static Bible outlives
        // each panel.
        panel.Module = [module] { return module; };
        panel.Look = [] {
            TSearchRowLook look;
            look.LabelFontName = QStringLiteral("Liberation Sans");
            look.Words = {QStringLiteral("the")};
            return look;
        };
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPointSize(10);
        panel.LBSearchRes->setFont(font);
        panel.resize(700, 560);
        panel.show();
        // Handles the events that showing the panel has queued, so that they don't fall into the
        // first timed pass.
        QCoreApplication::processEvents();
    }
};

void BM_DeliverCommonPrefixHits(benchmark::State &state)
{
    Bible &b = bible();
    Panel p;
    for (auto _ : state) {
        p.panel.SetResults(b.hits, QStringLiteral("(%1 совпадений)").arg(b.hits.size()), true, QString());
        // Qt's item views put their layout off until events are handled; calling it here counts
        // its cost in each pass.
        p.panel.LBSearchRes->doItemsLayout();
    }
    state.counters["hits"] = double(b.hits.size());
    state.SetLabel(b.label);
}
BENCHMARK(BM_DeliverCommonPrefixHits)->Unit(benchmark::kMillisecond);

void BM_DrawOneScreenOfResultRows(benchmark::State &state)
{
    Bible &b = bible();
    Panel p;
    p.panel.SetResults(b.hits, QString(), true, QString());
    TVirtualListBox *list = p.panel.LBSearchRes;
    // Starts from the middle of the hits, away from the ends of the list, so the screen is full of
    // rows.
    list->SetTopIndex(b.hits.size() / 2);
    QImage screen(list->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        list->viewport()->render(&screen);
    }
    const QModelIndex top = list->indexAt(QPoint(0, 0));
    // An estimate that takes the top row's height for every row: 500 pixels over 20 give 25. With
    // no row at the top the height is 0, and qMax keeps the division valid.
    state.counters["rows"] = double(list->viewport()->height()) / double(qMax(list->visualRect(top).height(), 1));
    state.SetLabel(b.label);
}
BENCHMARK(BM_DrawOneScreenOfResultRows)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The panel is a widget, so a full QApplication is needed.
    return RunBenchmarks<QApplication>(argc, argv);
}
