// The songs page's quick input over a songbook of 2,000 songs: a keystroke
// in the song box walks the shown rows for a number, or for the first title
// holding every typed word. Both typed texts find only the last song, so
// every row is walked. Goal: under 2 ms per keystroke.
#include "bench/BenchMain.h"
#include "modules/ModuleItemUnit.h"
#include "plugins/SongbookOrderUnit.h"

#include <QCoreApplication>
#include <QRandomGenerator>

namespace {

constexpr int Songs = 2000;

const char *const TitleWords[] = {
    "Господь", "свет", "любовь", "слава", "благодать", "пастырь", "небесный", "хвала", "Иисус", "верный",
    "сердце", "радость", "спасение", "вечный", "путь", "крест", "мир", "надежда", "Отец", "Святой",
};

struct SongbookFixture
{
    TModuleItem book;
    QList<int> rows;

    SongbookFixture()
    {
        book.Kind = mkSongbook;
        book.Songs = std::make_unique<TClassesList<TSongName>>();
        book.Groups = std::make_unique<TClassesList<TSongGroup>>();
        QRandomGenerator random(49);
        for (int i = 0; i < Songs - 1; ++i) {
            TSongName *song = book.Songs->AddNew();
            QStringList words;
            for (int w = 0, n = 3 + int(random.bounded(4)); w < n; ++w)
                words.append(QString::fromUtf8(TitleWords[random.bounded(int(std::size(TitleWords)))]));
            song->Title = words.join(QLatin1Char(' ')) + QStringLiteral(", ё!");
            song->AltTitle = words.mid(1).join(QLatin1Char(' '));
            rows.append(i);
        }
        book.Songs->AddNew()->Title = QStringLiteral("Тихая ночь, дивная ночь");
        rows.append(Songs - 1);
    }
};

SongbookFixture &fixture()
{
    static SongbookFixture f;
    return f;
}

void BM_SongQuickInputNumber(benchmark::State &state)
{
    SongbookFixture &f = fixture();
    const QString typed = QString::number(Songs);
    for (auto _ : state) {
        const TSongQuickMatch match = MatchSongQuickInput(f.book, f.rows, typed);
        benchmark::DoNotOptimize(match);
        if (match.Row != Songs - 1)
            state.SkipWithError("the number did not find the last song");
    }
}
BENCHMARK(BM_SongQuickInputNumber)->Unit(benchmark::kMicrosecond);

void BM_SongQuickInputTwoTitleWords(benchmark::State &state)
{
    SongbookFixture &f = fixture();
    const QString typed = QStringLiteral("дивная тих");
    for (auto _ : state) {
        const TSongQuickMatch match = MatchSongQuickInput(f.book, f.rows, typed);
        benchmark::DoNotOptimize(match);
        if (match.Row != Songs - 1)
            state.SkipWithError("the words did not find the last song");
    }
}
BENCHMARK(BM_SongQuickInputTwoTitleWords)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarks<QCoreApplication>(argc, argv);
}
