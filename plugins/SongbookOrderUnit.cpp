/*
 * Turns typed text into a list row and puts songs in order. Quick input is split into words first;
 * a lone integer is looked up as a song number, anything else is matched against titles. A song's
 * number is its index in the songbook's list plus one, so moving a song or sorting that list
 * renumbers songs, while sorting a group rearranges just the group's own pointers. Both sorts by
 * title share CompareSongTitles, and sorting a group by number relies on the current order of the
 * songbook.
 */
#include "plugins/SongbookOrderUnit.h"

#include "core/TextUnit.h"
#include "modules/CharIndexUnit.h"
#include "modules/ModuleItemUnit.h"
#include "plugins/SongbookEditUnit.h"

namespace {

// How many of the words the text holds, as RowHoldsWords compares them. The
// words hold neither capitals, ё nor the signs NormalizeSearchText blanks,
// so the title is only lower-cased with ё as е, into a buffer used again for
// every row (a keystroke walks every song of the list).
qsizetype wordsHeld(const QString &text, const QStringList &words, QString &buffer)
{
    // The single-character toLower gives one character for each one read, so the buffer has
    // exactly the text's length and can be filled through a raw pointer.
    buffer.resize(text.size());
    QChar *out = buffer.data();
    for (const QChar c : text) {
        const QChar lower = c.toLower();
        *out++ = lower == QChar(0x0451) ? QChar(0x0435) : lower;
    }
    qsizetype held = 0;
    for (const QString &word : words)
        if (buffer.contains(word))
            ++held;
    return held;
}

} // namespace

TSongQuickMatch MatchSongQuickInput(const TModuleItem &songbook, const QList<int> &rows, const QString &text)
{
    TSongQuickMatch match;
    const QStringList words = QuickInputWords(text);
    if (words.isEmpty() || !songbook.Songs)
        return match;
    bool whole = false;
    // Just a lone word is tried as a number: "12" selects song 12, while "12 a" is searched for in
    // the titles.
    const int number = words.size() == 1 ? words.first().toInt(&whole) : 0;
    if (whole) {
        match.ByNumber = true;
        // Number 5 looks for index 4 among the shown rows. When the list does not show that song,
        // Row is -1 with ByNumber still true, and no title search follows.
        match.Row = int(rows.indexOf(number - 1));
        return match;
    }
    const qsizetype count = songbook.Songs->Count();
    QString buffer;
    for (qsizetype row = 0; row < rows.size(); ++row) {
        const int index = rows.at(row);
        // An index outside the songbook gives no song, and its row is passed over.
        const TSongName *song = index >= 0 && index < count ? songbook.Songs->Get(index) : nullptr;
        if (!song)
            continue;
        qsizetype held = wordsHeld(song->Title, words, buffer);
        if (held == 0)
            held = wordsHeld(song->AltTitle, words, buffer);
        if (held == words.size()) {
            match.Row = int(row);
            break;
        }
    }
    return match;
}

int MatchPartQuickInput(const QStringList &rowTexts, const QString &text)
{
    const QStringList words = QuickInputWords(text);
    if (words.isEmpty())
        return -1;
    for (qsizetype row = 0; row < rowTexts.size(); ++row)
        if (RowHoldsWords(rowTexts.at(row), words))
            return int(row);
    return -1;
}

int CompareSongIndexes(const TClassesList<TSongName> &songs, const TSongName *a, const TSongName *b)
{
    const qsizetype x = songs.IndexOf(a), y = songs.IndexOf(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

int CompareSongTitles(const TSongName *a, const TSongName *b)
{
    const int order = CharIndexOrder::Compare(a->Title.toLower(), b->Title.toLower(), false);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

int SongNumberFromText(const QString &text)
{
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    return ok ? number : -1;
}

int MoveSongToNumber(TModuleItem &songbook, TSongName *song, int number)
{
    // Extract stands last because it takes the song out of the list; a number below 1 must be
    // turned down before that.
    if (!songbook.Songs || number < 1 || !songbook.Songs->Extract(song))
        return -1;
    TClassesList<TSongName> &songs = *songbook.Songs;
    // Count is already one less here. Of 5 songs, 4 remain: number 4 inserts at index 3, number 5
    // goes to Add and lands at the end.
    if (number <= songs.Count()) {
        songs.Insert(number - 1, song);
        return number - 1;
    }
    return int(songs.Add(song));
}

bool SortSongsOfRow(TModuleItem &songbook, int groupRow, bool byTitle)
{
    if (!songbook.Songs)
        return false;
    if (TSongGroup *group = GroupOfRow(songbook, groupRow)) {
        QList<TSongName *> &list = group->SongList;
        if (byTitle)
            QuickSortList(list, 0, list.size() - 1, CompareSongTitles);
        else
            QuickSortList(list, 0, list.size() - 1, [&](const TSongName *a, const TSongName *b) {
                return CompareSongIndexes(*songbook.Songs, a, b);
            });
        return true;
    }
    // Without a group, row 0 alone stands for the whole songbook.
    if (groupRow != 0)
        return false;
    if (byTitle) {
        TClassesList<TSongName> &songs = *songbook.Songs;
        // The sort works on positions, comparing and exchanging songs in place, so no second list
        // is built.
        SortStrings(
            songs.Count(), [&](qsizetype a, qsizetype b) { return CompareSongTitles(songs.Get(a), songs.Get(b)); },
            [&](qsizetype a, qsizetype b) { songs.Exchange(a, b); });
    }
    return true;
}
