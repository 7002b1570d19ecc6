/*
 * Maps the page's rows to groups and songs and edits the lists behind them. GroupOfRow, SongsOfRow
 * and SongAtRow resolve and check rows, and the edits build on them. The songbook's song list owns
 * the records while groups hold plain pointers to the same ones, so a record has to leave the
 * groups before it is freed. The rest converts dates, charsets and a file name between their
 * stored form and the dialog's, without touching a songbook.
 */
#include "plugins/SongbookEditUnit.h"

#include "modules/ModuleItemUnit.h"
#include "platform/FileUtils.h"


namespace {

// In Qt's patterns MM is the month and mm the minutes.
const QString SongDateFormat = QStringLiteral("dd.MM.yyyy");
const QString SongbookTimeFormat = QStringLiteral("dd.MM.yyyy hh:mm:ss");

// Group rows run from 1 to the group count, since row 0 is the list of all songs; callers subtract
// 1 for the index.
bool isGroupRow(const TModuleItem &songbook, int groupRow)
{
    return songbook.Groups && groupRow >= 1 && groupRow <= songbook.Groups->Count();
}

} // namespace

TSongGroup *GroupOfRow(const TModuleItem &songbook, int groupRow)
{
    return isGroupRow(songbook, groupRow) ? songbook.Groups->Get(groupRow - 1) : nullptr;
}

QList<TSongName *> SongsOfRow(const TModuleItem &songbook, int groupRow)
{
    if (const TSongGroup *group = GroupOfRow(songbook, groupRow))
        return group->SongList;
    // The list returned is a copy, though its pointers are the real records: reordering it changes
    // nothing in the songbook. A row that is neither 0 nor a group gives an empty list.
    QList<TSongName *> songs;
    if (groupRow == 0 && songbook.Songs)
        for (TSongName *song : *songbook.Songs)
            songs.append(song);
    return songs;
}

TSongName *SongAtRow(const TModuleItem &songbook, int groupRow, int songRow)
{
    const QList<TSongName *> songs = SongsOfRow(songbook, groupRow);
    return songRow >= 0 && songRow < songs.size() ? songs.at(songRow) : nullptr;
}

int AddSongGroup(TModuleItem &songbook, const QString &name)
{
    if (!songbook.Groups)
        return -1;
    songbook.Groups->AddNew()->Name = name;
    // The new group is last, at index Count - 1, so its row is the count itself: a fourth group
    // has index 3 and row 4.
    return int(songbook.Groups->Count());
}

bool DeleteSongGroup(TModuleItem &songbook, int groupRow)
{
    if (!isGroupRow(songbook, groupRow))
        return false;
    songbook.Groups->Delete(groupRow - 1);
    return true;
}

int DuplicateSongGroup(TModuleItem &songbook, int groupRow, const QString &name)
{
    const TSongGroup *source = GroupOfRow(songbook, groupRow);
    if (!source)
        return -1;
    TSongGroup *copy = songbook.Groups->AddNew();
    copy->Name = name;
    // Only the pointers are copied: an edit to a song shows in both groups, while adding or
    // removing songs in one leaves the other alone.
    copy->SongList = source->SongList;
    return int(songbook.Groups->Count());
}

bool RenameSongGroup(TModuleItem &songbook, int groupRow, const QString &name)
{
    TSongGroup *group = GroupOfRow(songbook, groupRow);
    if (!group)
        return false;
    group->Name = name;
    return true;
}

bool MoveSongGroup(TModuleItem &songbook, int groupRow, int step)
{
    // Checking the target as a group row too keeps the first group from moving up into row 0.
    if (!isGroupRow(songbook, groupRow) || !isGroupRow(songbook, groupRow + step))
        return false;
    songbook.Groups->Exchange(groupRow - 1, groupRow - 1 + step);
    return true;
}

TSongName *AddSong(TModuleItem &songbook, int groupRow, std::unique_ptr<TSongName> song)
{
    if (!songbook.Songs || !song)
        return nullptr;
    // From here the songbook's list owns the record. On the early return above, the unique_ptr
    // still holds the song and frees it.
    TSongName *record = song.release();
    songbook.Songs->Add(record);
    // Row 0 or a row without a group adds the song to the songbook alone.
    if (TSongGroup *group = GroupOfRow(songbook, groupRow))
        group->SongList.append(record);
    return record;
}

bool DeleteSong(TModuleItem &songbook, int groupRow, int songRow)
{
    TSongName *song = SongAtRow(songbook, groupRow, songRow);
    if (!song)
        return false;
    if (TSongGroup *group = GroupOfRow(songbook, groupRow)) {
        group->SongList.removeAt(songRow);
        return true;
    }
    // Every group drops its pointer before the record is freed below; one left behind would
    // dangle.
    if (songbook.Groups)
        for (TSongGroup *group : *songbook.Groups)
            group->SongList.removeAll(song);
    // Only row 0 gets this far, because SongAtRow finds no song for other rows without a group;
    // there songRow is also the index in Songs.
    songbook.Songs->Delete(songRow);
    return true;
}

TSongName *DuplicateSong(TModuleItem &songbook, int groupRow, int songRow)
{
    const TSongName *source = SongAtRow(songbook, groupRow, songRow);
    if (!source)
        return nullptr;
    auto copy = std::make_unique<TSongName>();
    copy->Assign(*source);
    return AddSong(songbook, groupRow, std::move(copy));
}

bool MoveSong(TModuleItem &songbook, int groupRow, int songRow, int step)
{
    // A row that names no group counts 0 songs and is refused below, so the exchange in Songs is
    // reached for row 0 only.
    const int count = int(SongsOfRow(songbook, groupRow).size());
    const int other = songRow + step;
    if (songRow < 0 || songRow >= count || other < 0 || other >= count)
        return false;
    if (TSongGroup *group = GroupOfRow(songbook, groupRow))
        group->SongList.swapItemsAt(songRow, other);
    else
        songbook.Songs->Exchange(songRow, other);
    return true;
}

bool CanDropSong(const TModuleItem &songbook, int groupRow, const TSongName *song)
{
    const TSongGroup *group = GroupOfRow(songbook, groupRow);
    // The song must be one of this songbook's own records, as a group may not point at a record
    // that another owner frees.
    return group && song && songbook.Songs->IndexOf(song) >= 0 && !group->SongList.contains(song);
}

bool DropSong(TModuleItem &songbook, int groupRow, TSongName *song)
{
    if (!CanDropSong(songbook, groupRow, song))
        return false;
    GroupOfRow(songbook, groupRow)->SongList.append(song);
    return true;
}

// ===========================================================================
// Dates

QDate SongDateFromText(const QString &text)
{
    return QDate::fromString(text.trimmed(), SongDateFormat);
}

QString SongDateText(const QDate &date)
{
    return date.isValid() ? date.toString(SongDateFormat) : QString();
}

QDateTime SongbookDateFromText(const QString &text)
{
    // The longer format is tried first; a text with a date alone fails it and is read as midnight
    // of that day.
    const QString trimmed = text.trimmed();
    const QDateTime withTime = QDateTime::fromString(trimmed, SongbookTimeFormat);
    if (withTime.isValid())
        return withTime;
    const QDate date = SongDateFromText(trimmed);
    return date.isValid() ? QDateTime(date, QTime(0, 0)) : QDateTime();
}

QString SongbookDateText(const QDateTime &value)
{
    if (!value.isValid())
        return QString();
    // Midnight is written as a bare date, which SongbookDateFromText reads back as midnight, so
    // the value survives the round trip.
    return value.time() == QTime(0, 0) ? value.date().toString(SongDateFormat) : value.toString(SongbookTimeFormat);
}

QString SongDateAfterEdit(const QString &stored, bool ticked, const QDate &picked)
{
    if (ticked)
        return SongDateText(picked);
    // Unticking clears a date that reads, but a stored text such as "spring" is handed back
    // unchanged rather than lost.
    return stored.trimmed().isEmpty() || SongDateFromText(stored).isValid() ? QString() : stored;
}

QString SongbookDateAfterEdit(const QString &stored, bool ticked, const QDateTime &picked)
{
    if (ticked)
        return SongbookDateText(picked);
    // The same rule as for a song's date, except that a text with a time of day also counts as
    // readable.
    return stored.trimmed().isEmpty() || SongbookDateFromText(stored).isValid() ? QString() : stored;
}

// ===========================================================================
// Charsets and file names

const QList<TSongbookCharset> SongbookCharsets = {
    {"DEFAULT", 1},       {"MAC", 77},     {"SHIFTJIS", 128}, {"HANGEUL", 129}, {"JOHAB", 130},
    {"GB2312", 134},      {"CHINESEBIG5", 136}, {"GREEK", 161}, {"TURKISH", 162}, {"VIETNAMESE", 163},
    {"HEBREW", 177},      {"ARABIC", 178}, {"BALTIC", 186},   {"RUSSIAN", 204}, {"THAI", 222},
    {"EASTEUROPE", 238},  {"OEM", 255},
};

int SongbookCharsetRow(int charset)
{
    for (int row = 0; row < SongbookCharsets.size(); ++row)
        if (SongbookCharsets.at(row).Charset == charset)
            return row;
    return -1;
}

int SongbookCharsetOfRow(int row, int current)
{
    const int charset = row >= 0 && row < SongbookCharsets.size() ? SongbookCharsets.at(row).Charset : current;
    // Row 13 gives 204 whatever the current charset; row -1 with a current charset of 0 gives 1.
    return qMax(charset, 1);
}

QString ProposedSongbookFileName(const QString &shortName)
{
    const QString name = FileUtils::safeFileName(shortName.trimmed());
    // Emptiness is tested after trimming and cleaning, so a name with nothing left does not become
    // a bare ".lmm".
    return name.isEmpty() ? QString() : name + QStringLiteral(".lmm");
}
