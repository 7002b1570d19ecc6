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

// The largest hymnals published in this form are a few megabytes: a larger
// file is refused before it is read.
inline constexpr qint64 SpsFileMaxSize = 64 * 1024 * 1024;

// The file's text, decoded as the settings and module readers decide: UTF-8
// when it starts with a UTF-8 byte-order mark or is valid UTF-8 holding a
// byte above 0x7F, otherwise cp1251 (as older tools wrote these files). A NUL
// ends the text (NULs may pad the file's end). False, for a file that is
// neither: a UTF-16 byte-order mark, bytes after a NUL, a byte-order mark
// before bytes that are no UTF-8, or bytes no cp1251 text holds (control
// characters other than tab, CR and LF, and the unassigned 0x98).
bool SpsText(const QByteArray &data, QString &text);

// The file's lines: the text decoded once as SpsText does (no lines for a
// file that is neither), cut at CR LF, CR or LF; a final line break starts no
// further line.
QStringList SpsLines(const QByteArray &data);

// What an import leaves out because a songbook cannot store it: a text longer
// than a songbook's strings hold (MaxStreamStringLength characters).
struct TSpsLeftOut
{
    // The file's line, from 1: 2 or 3 for the songbook's name or description.
    int line = 0;
    // The song's number as the file gives it (-1 when it gives none), and its
    // title ("" for a header line or a title too long itself).
    int song = -1;
    QString title;
    // The part, from 1, and its name; 0 and "" when the whole song (or the
    // header line) was left out.
    int part = 0;
    QString partName;
};

// From the file's lines and its name: ShortName (the name without its
// extension), and with more than three lines Name (line 2 after "##") and
// Note (line 3 after "##", its "@%" pieces as CR LF lines and a last line
// saying where it came from). A name or description too long to store is
// left empty and added to *leftOut.
void ReadSpsHeader(const QStringList &lines, const QString &fileName, TModuleItem &songbook,
                   QList<TSpsLeftOut> *leftOut = nullptr);

// The fields a song line must have.
inline constexpr int SpsSongFields = 7;

// Appends one song per line from line 4 on, then sorts the songbook's songs
// by Number. A line of fewer than SpsSongFields fields ends the reading: the
// songs before it stay, the song begun on it keeps the fields read before the
// missing one, damagedLine is its number (from 1; 0 when every line read),
// and the answer is false. What a songbook cannot store is left out and
// added to *leftOut, so that whatever is read can be saved: a part whose
// name or text is too long, a song whose title, key or authors are.
bool ReadSpsSongs(const QStringList &lines, TModuleItem &songbook, int &damagedLine,
                  QList<TSpsLeftOut> *leftOut = nullptr);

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
