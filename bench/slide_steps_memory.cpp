// The memory a long service takes: the main window steps a live slide page by
// page through a Bible of 3,000 verses written with 15 words (so that no new
// glyph is met after the first verses), each verse paginated afresh at the
// largest size that fits a 1280x720 output, each page turn faded in on the
// live window. Reported per 1,000 steps once warm: the heap the program holds
// (malloc's bytes in use) and the resident size. The goal is a heap that does
// not grow once warm (some tens of KB per 1,000 steps are noise); the
// resident size also holds what the allocator keeps for reuse.
#include "core/FoldersUnit.h"
#include "core/ParamsUnit.h"
#include "bench/BenchMain.h"
#include "output/OutScreenUnit.h"
#include "output/SlideFormUnit.h"
#include "platform/MonitorsUnit.h"
#include "tests/mainwindow/WindowTestSupport.h"
#include "tests/modules/BibleQtSamples.h"
#include "tests/output/LiveTestSupport.h"
#include "tests/output/TestFonts.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int Chapters = 100;
constexpr int VersesPerChapter = 30;
constexpr int WarmSteps = 1000;
constexpr int StepsPerRound = 1000;

// Bytes handed out by malloc and not freed, in every arena and in mapped blocks.
double heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks) + double(info.hblkhd);
}

double residentSize()
{
    long pages = 0, resident = 0;
    if (FILE *f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE));
}

// Verses of 6 to 150 words: short ones fit one page at the largest size,
// long ones take several pages at smaller ones.
bool writeBible()
{
    using namespace BibleQtSamples;
    static const char *const Words[] = {"благодать", "и",     "истина",  "слово",   "свет",
                                        "во",        "тьме",  "светит",  "Бог",     "был",
                                        "жизнь",     "людей", "мир",     "Его",     "познал"};
    QRandomGenerator random(1000);
    QStringList book;
    for (int c = 1; c <= Chapters; ++c) {
        book.append(QStringLiteral("<h4>%1").arg(c));
        for (int v = 1; v <= VersesPerChapter; ++v) {
            QStringList verse{QStringLiteral("<p>%1").arg(v)};
            const int words = random.bounded(5) == 0 ? 60 + int(random.bounded(91)) : 6 + int(random.bounded(40));
            for (int w = 0; w < words; ++w)
                verse.append(QString::fromUtf8(Words[random.bounded(int(std::size(Words)))]));
            book.append(verse.join(QLatin1Char(' ')));
        }
    }
    QStringList ini = {"BibleName = Библия", "BibleShortName = RST", "ChapterSign = <h4>", "VerseSign = <p>",
                       "Bible = Y", "NewTestament = Y", "BookQty = 1"};
    ini += bookLines("jn.htm", "От Иоанна", "Ин", Chapters);
    const QStringList settings = {"[settings]",       "left=0",           "top=0",
                                  "width=1200",       "height=800",       "ShowCommonBackGr=0",
                                  "[OutScreen]",      "monitor=0",        "CustomLeft=0",
                                  "CustomTop=0",      "CustomWidth=1280", "CustomHeight=720",
                                  "[Bible]",          "defmoduletabindex=0", "[BiblePath]",
                                  "0=\"Modules/RST/\"|1"};
    const QString folder = DataFolder + QStringLiteral("Modules/RST/");
    return InstallSampleTemplate() && writeBytes(folder + QStringLiteral("bibleqt.ini"), textBytes(ini)) &&
           writeBytes(folder + QStringLiteral("jn.htm"), textBytes(book)) &&
           writeBytes(DataFolder + QStringLiteral("Lumiscript.ini"), textBytes(settings));
}

class StepScene
{
public:
    StepScene() : m_monitors({QRect(0, 0, 1920, 1080)}) {}

    ~StepScene()
    {
        form.reset();
        live.reset();
        SlideForm = nullptr;
        Params = nullptr;
        params.reset();
        ReleasePluginFrameList();
        DataFolder = m_savedData;
        ProgramFolder = m_savedProgram;
    }

    bool Start()
    {
        m_savedData = DataFolder;
        m_savedProgram = ProgramFolder;
        if (!loadTestFonts())
            return false;
        FolderEnvironment env;
        env.executablePath = m_dir.filePath(QStringLiteral("Lumiscript"));
        if (!BibleQtSamples::writeBytes(m_dir.filePath(QStringLiteral("Lumiscript.ini")), QByteArray()))
            return false;
        ResolveFolders(env);
        if (!writeBible())
            return false;
        InstallAnimSchemeFactory();
        params = std::make_unique<TParams>(DataFolder + QStringLiteral("Lumiscript.ini"), QSize(1920, 1080));
        Params = params.get();
        params->HideSlideTime = 300;
        live = std::make_unique<TSlideForm>();
        SlideForm = live.get();
        // Each tick stands for 33 ms: the fades end without waiting.
        live->DIBTimerAnimation1().SetEnabled(false);
        live->SetAnimationTimer(&m_clock);
        form.reset(CreateMainForm());
        form->show();
        QCoreApplication::processEvents();
        if (!Inside(form).PreviewForm || Inside(form).PreviewForm->FQuote.isEmpty())
            return false;
        form->ShowSlide();
        settle();
        return live->WindowVisible();
    }

    // One press of "next page" on both (or "previous" once the last verse
    // is reached), its fade run to the end.
    void Step()
    {
        const QString quote = Inside(form).PreviewForm->FQuote;
        const int page = Inside(form).PreviewForm->CurrentPage();
        form->StepPage(m_direction, 1);
        settle();
        if (Inside(form).PreviewForm->FQuote == quote && Inside(form).PreviewForm->CurrentPage() == page)
            m_direction = 1 - m_direction;
    }

    std::unique_ptr<TParams> params;
    std::unique_ptr<TSlideForm> live;
    std::unique_ptr<TMainForm> form;

private:
    void settle()
    {
        QCoreApplication::processEvents();
        ticksUntilIdle(*live);
        QCoreApplication::processEvents();
    }

    Monitors::TScopedMonitors m_monitors;
    QTemporaryDir m_dir;
    TFakeAnimationTimer m_clock;
    QString m_savedData, m_savedProgram;
    int m_direction = 1;
};

// Each iteration is 1,000 steps after the warm-up; the counters are the
// growth per 1,000 steps, averaged over the iterations, the warm-up's growth
// (the caches filling and the pictures of every element reaching the size of
// its largest text) and where heap and resident size end.
void BM_SlideStepsMemory(benchmark::State &state)
{
    StepScene scene;
    if (!scene.Start()) {
        state.SkipWithError("the main window did not show the first verse");
        return;
    }
    const double heapStart = heapInUse(), rssStart = residentSize();
    for (int i = 0; i < WarmSteps; ++i)
        scene.Step();
    const double heapWarm = heapInUse(), rssWarm = residentSize();
    for (auto _ : state)
        for (int i = 0; i < StepsPerRound; ++i)
            scene.Step();
    const double rounds = double(state.iterations());
    state.counters["heap_KB_per_1000_steps"] = (heapInUse() - heapWarm) / 1024 / rounds;
    state.counters["rss_KB_per_1000_steps"] = (residentSize() - rssWarm) / 1024 / rounds;
    state.counters["warm_up_heap_MB"] = (heapWarm - heapStart) / (1024 * 1024);
    state.counters["warm_up_rss_MB"] = (rssWarm - rssStart) / (1024 * 1024);
    state.counters["heap_MB"] = heapInUse() / (1024 * 1024);
    state.counters["rss_MB"] = residentSize() / (1024 * 1024);
}
BENCHMARK(BM_SlideStepsMemory)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarks<QApplication>(argc, argv);
}
