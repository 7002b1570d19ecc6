// The picture scan behind the background pickers: 2,000 picture names in 50
// folders (one picture folder with 49 subfolders, 40 pictures each, a few
// other files among them) walked into the background list and both pickers,
// with the template heads and the discovered subfolders. The goal is under
// 50 ms per scan.
#include "bench/BenchMain.h"
#include "core/FoldersUnit.h"
#include "core/ParamsUnit.h"
#include "mainwindow/panels/BackgroundChoicesUnit.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <mutex>

namespace {

void BM_BackgroundPictureScan_2000PicturesIn50Folders(benchmark::State &state)
{
    QTemporaryDir dir;
    DataFolder = dir.path() + QLatin1Char('/');
    const QString root = DataFolder + QStringLiteral("Pictures/");
    for (int folder = 0; folder < 50; ++folder) {
        const QString path = folder == 0 ? root : root + QStringLiteral("Folder %1/").arg(folder, 2, 10, QLatin1Char('0'));
        QDir().mkpath(path);
        for (int picture = 0; picture < 40; ++picture)
            QFile(path + QStringLiteral("Picture %1.%2").arg(picture).arg(picture % 4 ? "jpg" : "JPG"))
                .open(QIODevice::WriteOnly);
        QFile(path + QStringLiteral("notes.txt")).open(QIODevice::WriteOnly);
    }
    TParams params(DataFolder + QStringLiteral("Lumiscript.ini"), QSize(1920, 1080));
    Params = &params;
    params.AddPluginParams(BibleModeName);
    params.AddPluginParams(TextModeName);
    params.PicturePaths.Add(QStringLiteral("Pictures"));

    QListWidget list;
    TDIBFlowImages slide, common;
    TBackgroundChoices choices(&list, &slide, &common);
    for (auto _ : state) {
        const std::scoped_lock lock(slide.Lock(), common.Lock());
        choices.Begin(&params, QStringLiteral("Default"));
        for (qsizetype i = 0; i < params.PicturePaths.Count(); ++i)
            choices.ScanPictureFolder(params.PicturePaths.Strings(i), &params);
        choices.End();
    }
    if (list.count() != 2001 || slide.Items().Count() != 2001 || common.Items().Count() != 2002 ||
        params.PictureSubfolders.size() != 49)
        state.SkipWithError("the scan did not find what lies there");
    Params = nullptr;
}
BENCHMARK(BM_BackgroundPictureScan_2000PicturesIn50Folders)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarks<QApplication>(argc, argv);
}
