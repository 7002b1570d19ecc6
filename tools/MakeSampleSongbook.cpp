// Writes the sample songbook of `make run`: reads its text (see the head of
// sample/Songbook.txt) and stores it as a songbook file with the program's own
// module writer.
#include "modules/CacheModuleUnit.h"
#include "modules/ModuleItemUnit.h"
#include "modules/ModuleTextUnit.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <songbook text> <songbook file>\n", argv[0]);
        return 2;
    }
    // Arguments come in the system's local encoding, while the text inside the file is read as
    // UTF-8.
    QFile source(QString::fromLocal8Bit(argv[1]));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    TModuleItem songbook;
    songbook.Kind = mkSongbook;
    songbook.Charset = 204;
    songbook.Path = QString::fromLocal8Bit(argv[2]);
    TSongGroup *group = nullptr;
    TSongName *song = nullptr;
    TSongChunk *part = nullptr;
    QStringList lines;
    // A part's text is complete only when the next heading or the end of the file is reached, so
    // its lines are gathered and stored then. Each new group, song or part calls this before it
    // moves the pointers on.
    const auto endPart = [&] {
        if (part)
            part->Text = ModuleText::JoinLinesCrLf(lines);
        lines.clear();
    };
    for (const QString &raw : ModuleText::SplitLines(QString::fromUtf8(source.readAll()))) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('#')) || line.isEmpty())
            continue;
        // "Song: Title" gives key "Song" and value "Title". Without a colon followed by a space,
        // the whole line counts as text.
        const qsizetype colon = line.indexOf(QLatin1String(": "));
        const QString key = colon > 0 ? line.left(colon) : QString();
        const QString value = colon > 0 ? line.mid(colon + 2).trimmed() : QString();
        if (key == QLatin1String("Name")) {
            songbook.Name = value;
        } else if (key == QLatin1String("ShortName")) {
            songbook.ShortName = value;
        } else if (key == QLatin1String("Group")) {
            endPart();
            // With no part open, text lines are dropped until the next Part line.
            part = nullptr;
            group = songbook.Groups->AddNew();
            group->Name = value;
        } else if (key == QLatin1String("Song")) {
            endPart();
            part = nullptr;
            song = songbook.Songs->AddNew();
            song->Title = value;
            // A song always enters the book's own list; one that stands before the first Group
            // line belongs to no group.
            if (group)
                group->SongList.append(song);
        } else if (key == QLatin1String("Poet") && song && !part) {
            song->Poet = value;
        } else if (key == QLatin1String("Part") && song) {
            endPart();
            part = song->Parts.AddNew();
            part->Name = value;
        } else if (key == QLatin1String("Align") && part && lines.isEmpty()) {
            // Align counts only before the part's first text line; later it is kept as text, as is
            // a line with an unknown key.
            part->Align = value.toInt();
        } else if (part) {
            lines.append(line);
        }
    }
    // The last part has no heading after it to store its lines.
    endPart();
    TCacheModule store;
    if (!store.SaveModule(&songbook)) {
        std::fprintf(stderr, "cannot write %s: %s\n", argv[2], qPrintable(store.LastError()));
        return 1;
    }
    return 0;
}
