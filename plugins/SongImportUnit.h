#pragma once
// Songs from outside into a songbook, apart from the songs page: the reader of
// SoftProjector song export files (".sps"), and the order of imported songs.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class TModuleItem;
struct TSongName;

// SoftProjector wrote three kinds of export file; only the plain-text one is
// read here.
enum class TSpsGeneration {
    Text,   // lines of "#$#"-separated fields
    Xml,    // "<?xml" or "<spSongBook", after an optional byte-order mark
    Sqlite, // a database: "SQLite format 3" and a NUL
};
TSpsGeneration SpsGeneration(const QByteArray &data);

// The file's lines: UTF-8 decoded once, cut at CR LF, CR or LF; a final line
// break starts no further line (nor does a NUL, which ends the text).
QStringList SpsLines(const QByteArray &data);

// From the file's lines and its name: ShortName (the name without its
// extension), and with more than three lines Name (line 2 after "##") and
// Note (line 3 after "##", its "@%" pieces as CR LF lines and a last line
// saying where it came from).
void ReadSpsHeader(const QStringList &lines, const QString &fileName, TModuleItem &songbook);

// Appends one song per line from line 4 on, then sorts the songbook's songs
// by Number. A line of fewer than seven fields ends the reading: the songs
// before it stay, the song begun on it keeps the fields read before the
// missing one, error says which line it was, and the answer is false.
bool ReadSpsSongs(const QStringList &lines, TModuleItem &songbook, QString &error);

// A song line's fields into song: number (-1 when it is no integer), title,
// key, words, music and the lyrics as parts. False at the first missing
// field (of the first seven), the fields before it taken.
bool ReadSpsSong(const QString &line, TSongName &song);

// -1, 0 or 1 as a's Number is smaller than, equal to or larger than b's.
int CompareSongNumbers(const TSongName *a, const TSongName *b);
// The songbook's songs ordered by Number (equal numbers in no set order).
void SortSongsByNumber(TModuleItem &songbook);

// What the user answers when a copied song's title is already in the
// destination songbook.
enum class TSongOverwrite { Overwrite, Add, Stop };

// Copies the songs of `source` at the given positions, in that order, into
// `dest`: a song whose title (letter case aside) the destination already has
// asks `ask`; Overwrite takes the last such song, out of every destination
// group first, Add and a title not there append a new song. The copy then
// joins each destination group named exactly like a source group listing the
// song; no group is made. Stop ends the copying, songs copied before stay.
// The number of songs copied.
int CopySongs(const TModuleItem &source, const QList<int> &songs, TModuleItem &dest,
              const std::function<TSongOverwrite(const QString &title)> &ask);
