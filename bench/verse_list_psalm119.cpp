// The verse list of the main window with a chapter of 176 verses (the
// length of Psalm 119): choosing the chapter (the list filled, laid out and
// drawn) and choosing a run of verses in it with Shift (the selection turned
// into verse runs and the list drawn again), with one line per verse and
// with word-wrapped rows that are all measured. The goal is under 16 ms each.
#include "core/ParamsUnit.h"
#include "bench/BenchMain.h"
#include "mainwindow/lists/VerseListUnit.h"

#include "tests/mainwindow/WindowTestSupport.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int Chapters = 150;
constexpr int LongChapter = 118;
constexpr int LongChapterVerses = 176;

// Verses of 14 to 28 words, numbered as the module reader shows them.
QStringList makeVerses(int count)
{
    static const QStringList words = {
        QStringLiteral("блаженны"), QStringLiteral("непорочные"), QStringLiteral("в"),     QStringLiteral("пути,"),
        QStringLiteral("ходящие"),  QStringLiteral("в"),          QStringLiteral("законе"), QStringLiteral("Господнем."),
        QStringLiteral("и"),        QStringLiteral("сердцем"),    QStringLiteral("ищут"),   QStringLiteral("Его;"),
        QStringLiteral("не"),       QStringLiteral("делают"),     QStringLiteral("беззакония,"), QStringLiteral("ходят"),
    };
    QStringList verses;
    for (int v = 1; v <= count; ++v) {
        QStringList verse{QString::number(v) + QLatin1Char('.')};
        const int length = 14 + (v * 7) % 15;
        for (int w = 0; w < length; ++w)
            verse.append(words[(v * 3 + w) % words.size()]);
        verses.append(verse.join(QLatin1Char(' ')));
    }
    return verses;
}

struct Scene
{
    explicit Scene(bool manyLines)
    {
        params = std::make_unique<TParams>(dir.filePath("Lumiscript.ini"), QSize(1600, 1000));
        Params = params.get();
        TPluginParams *bible = params->AddPluginParams(QStringLiteral("Bible"));
        bible->LinesStyle = manyLines ? 1 : 0;
        bible->WhiteGrayGrid = true;
        bible->SeparatorTenLine = true;
        CurrentPluginParams = bible;

        book.FullName = QStringLiteral("Псалтирь");
        book.ChapterQty = Chapters;
        for (int c = 0; c < Chapters; ++c)
            book.Chapters.AddNew()->Verses = makeVerses(c == LongChapter ? LongChapterVerses : 6);

        form = std::make_unique<TMainForm>();
        form->resize(1600, 1000);
        form->show();
        QApplication::processEvents();
        auto *item = new QListWidgetItem(book.FullName, Inside(form).LBBook);
        item->setData(BookRole, quintptr(&book));
        Inside(form).LBBook->setCurrentRow(0);
        for (int c = 1; c <= Chapters; ++c)
            Inside(form).LBChapter->addItem(QString::number(c));
        if (manyLines)
            form->PngSBmanyLinesClick();
        else
            form->PngSBOneLineClick();
        picture = QImage(Inside(form).LBVerse->size(), QImage::Format_ARGB32_Premultiplied);
    }
    ~Scene()
    {
        form.reset();
        CurrentPluginParams = nullptr;
        Params = nullptr;
    }

    void chooseChapter(int chapter)
    {
        Inside(form).LBChapter->setCurrentRow(chapter);
        form->LBChapterClick();
        auto *verses = static_cast<TNavListBox *>(Inside(form).LBVerse);
        verses->SetItemIndex(0);
        verses->SetSelected(0, true);
        LastShiftState = Qt::NoModifier;
        form->LBVerseClick();
    }

    void draw() { Inside(form).LBVerse->render(&picture); }

    QTemporaryDir dir;
    std::unique_ptr<TParams> params;
    TBook book;
    std::unique_ptr<TMainForm> form;
    QImage picture;
};

// Argument: 0 one line per verse, 1 word-wrapped rows.
void BM_ChoosePsalm119(benchmark::State &state)
{
    Scene scene(state.range(0) != 0);
    for (auto _ : state) {
        state.PauseTiming();
        scene.chooseChapter(0);
        scene.draw();
        state.ResumeTiming();
        scene.chooseChapter(LongChapter);
        scene.draw();
    }
}
BENCHMARK(BM_ChoosePsalm119)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Shift+click on verse 60 after verse 20: the run 20-60 in the list and the
// list drawn again.
void BM_SelectVersesOfPsalm119(benchmark::State &state)
{
    Scene scene(state.range(0) != 0);
    scene.chooseChapter(LongChapter);
    scene.draw();
    auto *verses = static_cast<TNavListBox *>(Inside(scene.form).LBVerse);
    for (auto _ : state) {
        state.PauseTiming();
        verses->clearSelection();
        verses->SetSelected(19, true);
        verses->SetItemIndex(19);
        LastShiftState = Qt::NoModifier;
        scene.form->LBVerseClick();
        state.ResumeTiming();
        verses->selectionModel()->select(QItemSelection(verses->model()->index(19, 0), verses->model()->index(59, 0)),
                                         QItemSelectionModel::ClearAndSelect);
        verses->SetItemIndex(59);
        LastShiftState = Qt::ShiftModifier;
        scene.form->LBVerseClick();
        scene.draw();
    }
}
BENCHMARK(BM_SelectVersesOfPsalm119)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarks<QApplication>(argc, argv);
}
