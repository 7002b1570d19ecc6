// The largest journal files the program accepts, read as at start-up into
// the lists: a history of about 850,000 one-line entries just under its 64 MB
// bound (of which the lists keep the last thirty), and a plan of as many
// entries as a plan may hold, each with a text of 875 letters, also just under
// 64 MB (all of which are kept: 17 MB of text). Besides the time, the peak of
// resident memory while reading above what was resident before: a small
// multiple of what is kept, not of the file. The goal is under 2 s and under
// 32 MB for the history, and under 1 s and 3 times the kept texts (52 MB) for
// the plan.
#include "bench/BenchMain.h"
#include "bench/BenchMemory.h"
#include "mainwindow/panels/JournalPanelUnit.h"
#include "mainwindow/panels/JournalUnit.h"
#include "platform/CodePage.h"
#include "platform/FileUtils.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

// Items as short as a hand-made history holds them, one a line.
QByteArray historyFile(qint64 bound, qint64 &entries)
{
    QByteArray file = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<LumiscriptJournal>\r\n  <Journal Name=\"Bible\">\r\n";
    const QByteArray reference = CodePage::encodeAttributeText(QStringLiteral("Ин")).toUtf8();
    const QByteArray end = "  </Journal>\r\n</LumiscriptJournal>\r\n";
    entries = 0;
    for (;;) {
        const QByteArray item = "    <Item Reference=\"" + reference + "\" Quote=\"" + QByteArray::number(entries % 1000) +
                                "\" Class=\"1\" Chapter=\"2\" Verse=\"" + QByteArray::number(entries % 36) + "\"/>\r\n";
        if (file.size() + item.size() + end.size() > bound)
            break;
        file += item;
        ++entries;
    }
    return file + end;
}

// As many Bible entries as a plan may hold, as the program writes them, their
// texts long enough to bring the file near the bound.
QByteArray planFile(qint64 bound)
{
    TQuote quote(1, 42, 2, 15);
    quote.Reference = QStringLiteral("Ин");
    quote.ModuleShortName = QStringLiteral("RST");
    quote.BookRecord->ShortNames = {QStringLiteral("Ин"), QStringLiteral("Иоан")};
    quote.BookRecord->FullName = QStringLiteral("От Иоанна");
    const QString words = QStringLiteral("Ибо так возлюбил Бог мир ");
    const auto file = [&](int entries, int repeats) {
        TJournalWriter writer;
        writer.BeginJournal(BibleJournalName);
        for (int i = 0; i < entries; ++i) {
            quote.Quote = QString::number(i + 1) + QLatin1Char(' ') + words.repeated(repeats);
            writer.WriteBibleItem(quote, BibleRowCaption(quote));
        }
        writer.EndJournal();
        return writer.Bytes();
    };
    // What an entry takes, and what one more repeat of the words adds to it.
    const qint64 entry = file(2, 0).size() - file(1, 0).size();
    const qint64 repeat = file(1, 1).size() - file(1, 0).size();
    const int repeats = int((bound / PlanMaxEntries - entry) / repeat);
    return file(PlanMaxEntries, repeats);
}

// Each run: the file read and taken into fresh lists, as the start reads it.
void readIntoLists(benchmark::State &state, const QString &path, bool history, qint64 keptEntries)
{
    double before = 0, peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto journals = std::make_unique<TQuoteJournals>();
        before = BenchMemory::ResidentMb();
        BenchMemory::ResetPeak();
        state.ResumeTiming();
        TJournalDocument document;
        if (document.Load(path, JournalSelectionFor(nullptr, QString(), history)) != TJournalDocument::jdRead) {
            state.SkipWithError(qPrintable(QStringLiteral("refused: ") + document.Error));
            return;
        }
        TakeJournalDocument(document, *journals, nullptr, QString(), !history);
        const qint64 kept = history ? journals->BibleHistory.Count() : journals->BiblePlan.Count();
        peak = std::max(peak, BenchMemory::PeakMb() - before);
        state.PauseTiming();
        if (kept != keptEntries) {
            state.SkipWithError("the lists did not keep what they keep");
            return;
        }
        journals.reset();
        state.ResumeTiming();
    }
    state.counters["file_mb"] = double(QFileInfo(path).size()) / (1024 * 1024);
    state.counters["kept_entries"] = double(keptEntries);
    state.counters["peak_rss_above_mb"] = peak;
}

void BM_JournalFiles_HistoryOfAMillionEntriesUnder64MB(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(HistoryFileName);
    qint64 entries = 0;
    if (!FileUtils::writeFileAtomic(path, historyFile(JournalFileMaxSize, entries))) {
        state.SkipWithError("the history could not be written");
        return;
    }
    state.counters["file_entries"] = double(entries);
    readIntoLists(state, path, true, HistoryCapacity);
}
BENCHMARK(BM_JournalFiles_HistoryOfAMillionEntriesUnder64MB)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_JournalFiles_PlanOfTheMostEntriesUnder64MB(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(PlanDefFileName);
    if (!FileUtils::writeFileAtomic(path, planFile(JournalFileMaxSize))) {
        state.SkipWithError("the plan could not be written");
        return;
    }
    readIntoLists(state, path, false, PlanMaxEntries);
}
BENCHMARK(BM_JournalFiles_PlanOfTheMostEntriesUnder64MB)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarks<QCoreApplication>(argc, argv);
}
