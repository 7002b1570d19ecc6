// A songbook file (".lmm") as the songs page loads it: made the page's
// current songbook, every group, song and part row clicked as the operator
// would, and saved by the page; the saved file loaded and saved again in the
// same way gives the same bytes.
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzWindow.h"

#include "mainwindow/lists/VerseListUnit.h"
#include "platform/FileUtils.h"
#include "platform/MessageBoxUnit.h"
#include "plugins/SongsPlugUnit.h"

#include <QListWidget>

#include <cstdio>
#include <cstdlib>

namespace {

// Rows clicked at most in each list: enough to reach every kind of row.
constexpr int MaxRows = 40;

void clickRows(TSongsPluginFrame &songs)
{
    for (int group = 0; group < qMin(songs.LBGroup->count(), MaxRows); ++group) {
        SelectRowSilently(songs.LBGroup, group);
        songs.LBGroupClick();
        for (int song = 0; song < qMin(songs.LBName->count(), MaxRows); ++song) {
            SelectRowSilently(songs.LBName, song);
            songs.LBNameClick();
            for (int part = 0; part < qMin(songs.LBText->count(), MaxRows); ++part) {
                SelectRowSilently(songs.LBText, part);
                songs.LBTextClick();
            }
        }
    }
}

// The file made the page's songbook in a new record, its rows clicked, and
// saved by the page; the saved bytes, empty when the page did not take it.
QByteArray loadAndSave(TSongsPluginFrame &songs, const QString &path)
{
    songs.StopIndexBuilder();
    TModuleItem *record = songs.FModules.AddNew();
    record->Kind = mkSongbook;
    record->Path = path;
    const int index = int(songs.FModules.Count() - 1);
    QByteArray bytes;
    if (songs.SelectModule(index) && songs.CurrentSongbook() == record) {
        clickRows(songs);
        songs.SetModified();
        bool saved = false;
        songs.SaveSongbook(false, saved);
        if (saved)
            FileUtils::readWholeFile(path, bytes);
    }
    songs.ClearModified();
    songs.SelectModule(0);
    // Not woken again: see FuzzWindow.h.
    songs.StopIndexBuilder();
    songs.FModules.Delete(index);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::SetUp();
    // The page's songbook: the sample of `make run`, written by the module writer.
    TSongsPluginFrame &songs = *Fuzz::SongsPage();
    Fuzz::MainWindow();
    songs.StopIndexBuilder();
    TModuleItem *first = songs.FModules.AddNew();
    first->Kind = mkSongbook;
    first->Loaded = true;
    first->Name = QStringLiteral("Пустой");
    first->ShortName = QStringLiteral("П");
    songs.SelectModule(0);
    // Questions about unsaved changes are answered No.
    SetMessageBoxHandler([](const MessageBoxRequest &) { return int(mrNo); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TSongsPluginFrame &songs = *Fuzz::SongsPage();
    const QString path = Fuzz::WriteFile(QStringLiteral("Modules/fuzz.lmm"), Fuzz::Bytes(data, size));
    const QByteArray first = loadAndSave(songs, path);
    if (first.isEmpty())
        return 0;
    const QByteArray second = loadAndSave(songs, path);
    if (second != first) {
        std::fprintf(stderr, "a songbook changed on its way round (%lld and %lld bytes)\n",
                     static_cast<long long>(first.size()), static_cast<long long>(second.size()));
        std::abort();
    }
    return 0;
}
