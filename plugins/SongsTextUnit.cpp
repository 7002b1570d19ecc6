/*
 * Builds the song and part texts and turns song numbers into list rows, keeping no state of its
 * own. The part texts all go through SongTextLines, so they split and join lines alike. SongPartAt
 * leans on SongRowOfNumber for its range checks.
 */
#include "plugins/SongsTextUnit.h"

#include "core/TextUnit.h"
#include "modules/ModuleItemUnit.h"
#include "modules/ModuleTextUnit.h"

QString SongTextLines(const QString &text)
{
    return JoinLinesWithBars(ModuleText::SplitLines(text));
}

QString SongPartLines(const TSongChunk &part)
{
    return SongTextLines(part.Text);
}

QString SongPartRowText(const TSongChunk &part)
{
    return part.Name + QStringLiteral(" - ") + SongPartLines(part);
}

QString SongRowText(int number, const QString &title)
{
    return QString::number(number) + QStringLiteral(". ") + title;
}

QString SongPartPreviewText(const TSongChunk &part, bool lastPart, const QString &endMarker)
{
    QString text = SongPartLines(part);
    if (lastPart && !endMarker.isEmpty())
        text += QStringLiteral(" | ") + endMarker;
    return text;
}

int SongRowOfNumber(const TModuleItem &songbook, int groupRow, int number)
{
    if (!songbook.Songs || number < 1 || number > songbook.Songs->Count())
        return -1;
    if (groupRow == 0)
        return number - 1;
    if (!songbook.Groups || groupRow < 1 || groupRow > songbook.Groups->Count())
        return -1;
    // Row 0 stands for all songs, so row 2 is group index 1. indexOf gives -1 for a song outside
    // the group.
    const TSongGroup *group = songbook.Groups->Get(groupRow - 1);
    return group ? int(group->SongList.indexOf(songbook.Songs->Get(number - 1))) : -1;
}

const TSongChunk *SongPartAt(const TModuleItem &songbook, int groupRow, int number, int partRow, bool *last)
{
    // This also proves that Songs exists and number is in range, which the next line needs. On a
    // null return *last is left untouched.
    if (SongRowOfNumber(songbook, groupRow, number) < 0)
        return nullptr;
    const TSongName *song = songbook.Songs->Get(number - 1);
    if (!song || partRow < 0 || partRow >= song->Parts.Count())
        return nullptr;
    if (last)
        *last = partRow == song->Parts.Count() - 1;
    return song->Parts.Get(partRow);
}
