// A SoftProjector export (".sps") as the songs page imports it: its
// generation told apart (only the text files of the first one are read; the
// XML and database files of the later ones are refused), its text decoded
// (UTF-8, else cp1251, or refused), its header and song lines read into a new
// songbook, which the program's writer stores and its reader reads back with
// every song as it was.
#include "fuzz/FuzzSupport.h"

#include "modules/CacheModuleUnit.h"
#include "modules/ModuleItemUnit.h"
#include "plugins/SongImportUnit.h"

#include <cstdio>
#include <cstdlib>

namespace {

QStringList describe(const TModuleItem &songbook)
{
    QStringList out = {songbook.Name, songbook.ShortName, songbook.Note};
    for (const TSongName *song : *songbook.Songs) {
        out += {song->Title, song->Tune, song->Poet, song->Composer};
        for (const TSongChunk *part : song->Parts)
            out += {part->Name, part->Text};
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::SetUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = Fuzz::Bytes(data, size);
    if (SpsGeneration(bytes) != TSpsGeneration::Text)
        return 0;
    QString text;
    if (!SpsText(bytes, text))
        return 0;
    const QStringList lines = SpsLines(bytes);
    TModuleItem songbook;
    songbook.Kind = mkSongbook;
    songbook.Loaded = true;
    // What a songbook cannot store is left out and named; the rest is written.
    QList<TSpsLeftOut> leftOut;
    ReadSpsHeader(lines, QStringLiteral("/import/Гимны.v2.sps"), songbook, &leftOut);
    int damagedLine = 0;
    ReadSpsSongs(lines, songbook, damagedLine, &leftOut);
    for (const TSpsLeftOut &l : leftOut)
        if (l.line < 2 || l.line > lines.size()) {
            std::fprintf(stderr, "a left-out text names line %d of %lld\n", l.line, qlonglong(lines.size()));
            std::abort();
        }

    songbook.Path = Fuzz::Folder() + QStringLiteral("imported.lmm");
    TCacheModule store;
    if (!store.SaveModule(&songbook)) {
        std::fprintf(stderr, "an imported songbook cannot be written: %s\n", qPrintable(store.LastError()));
        std::abort();
    }
    TModuleItem again;
    again.Path = songbook.Path;
    if (!store.LoadModule(&again) || describe(again) != describe(songbook)) {
        std::fprintf(stderr, "an imported songbook reads back otherwise\n");
        std::abort();
    }
    return 0;
}
