#pragma once
// What the songs page's quick-input boxes choose from typed text, and the
// order of a songbook's songs: a song moved to another number, a group or
// the whole songbook sorted by number or by title. No window needed.
#include <QList>
#include <QString>
#include <QStringList>

class TModuleItem;
struct TSongName;
template <class T>
class TClassesList;

// The song-list row a quick-input text selects (its words as
// QuickInputWords takes them). rows: the songbook index of the song each row
// shows. A whole number selects the first row of the song with that number
// (index + 1); other text the first row whose title holds every word, the
// alternative title counting only for a song whose title holds none of them.
// Row -1 when nothing is selected.
struct TSongQuickMatch
{
    int Row = -1;
    bool ByNumber = false;
};
TSongQuickMatch MatchSongQuickInput(const TModuleItem &songbook, const QList<int> &rows, const QString &text);

// The first row whose text holds every word of the quick-input text
// (RowHoldsWords); -1 when none does or the text has no word.
int MatchPartQuickInput(const QStringList &rowTexts, const QString &text);

// -1, 0 or 1 as a stands before, with or after b in the songbook's songs.
int CompareSongIndexes(const TClassesList<TSongName> &songs, const TSongName *a, const TSongName *b);
// -1, 0 or 1 by the lower-cased titles, character by character in cp1251
// byte order (characters cp1251 lacks after all others, by code point), so
// Latin comes before Cyrillic and ё before а.
int CompareSongTitles(const TSongName *a, const TSongName *b);

// A typed song number; -1 when the text is not an integer.
int SongNumberFromText(const QString &text);
// The song takes number `number` (>= 1): it leaves its place and is
// inserted at number - 1, or appended when the number is past the end; the
// songs between move by one. The song's new index; -1 when the songbook
// does not hold it or the number is below 1.
int MoveSongToNumber(TModuleItem &songbook, TSongName *song, int number);

// Sorts what a group row lists (unstable quicksort): a group's own list by
// number or by title; row 0 by title sorts the songbook's songs themselves
// (every song takes a new number), by number leaves them, being in number
// order already. False when the row names no list.
bool SortSongsOfRow(TModuleItem &songbook, int groupRow, bool byTitle);
