// Reading a SoftProjector song export of 700 songs (about 0.5 MB, LF line
// ends, ten fields a line) into songbook records, sorted by number: the
// import must stay under 100 ms.
#include "modules/ModuleItemUnit.h"
#include "plugins/SongImportUnit.h"

#include "bench/BenchMain.h"
#include "tests/plugins/SpsSamples.h"

#include <QCoreApplication>

namespace {

void BM_SpsImport700Songs(benchmark::State &state)
{
    const QByteArray data = SpsExport(700);
    for (auto _ : state) {
        TModuleItem book;
        book.Kind = mkSongbook;
        const QStringList lines = SpsLines(data);
        ReadSpsHeader(lines, QStringLiteral("export.sps"), book);
        int damagedLine = 0;
        if (!ReadSpsSongs(lines, book, damagedLine) || book.Songs->Count() != 700)
            state.SkipWithError("the export did not read");
        benchmark::DoNotOptimize(book.Songs->Get(0));
    }
    state.SetBytesProcessed(state.iterations() * data.size());
}
BENCHMARK(BM_SpsImport700Songs)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarks<QCoreApplication>(argc, argv);
}
