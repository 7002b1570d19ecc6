#pragma once
// The edits of a songbook's groups and songs, apart from the songs page that
// asks for them: rows are the page's rows (group row 0 lists every song, row
// r a group r - 1; a song row is a position in the list that group row
// shows). Also the texts the attribute dialog reads and writes: dates and
// charsets.
#include "plugins/SongLegendUnit.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class TModuleItem;
struct TSongChunk;
struct TSongGroup;
struct TSongName;

// The group of a group row; null for row 0 and rows outside the groups.
TSongGroup *GroupOfRow(const TModuleItem &songbook, int groupRow);
// The songs a group row lists, in their order.
QList<TSongName *> SongsOfRow(const TModuleItem &songbook, int groupRow);
TSongName *SongAtRow(const TModuleItem &songbook, int groupRow, int songRow);

// Each returns false (changing nothing) when a row names nothing it can act on.
// A new empty group at the end; its row.
int AddSongGroup(TModuleItem &songbook, const QString &name);
// The group goes; its songs stay in the songbook and in the other groups.
bool DeleteSongGroup(TModuleItem &songbook, int groupRow);
// A new group at the end listing the same songs (the same records); its row
// (-1 for none).
int DuplicateSongGroup(TModuleItem &songbook, int groupRow, const QString &name);
bool RenameSongGroup(TModuleItem &songbook, int groupRow, const QString &name);
// The group swaps places with its neighbour (step -1 above, 1 below).
bool MoveSongGroup(TModuleItem &songbook, int groupRow, int step);

// Appends the song to the songbook, and to the group of a group row; its
// record.
TSongName *AddSong(TModuleItem &songbook, int groupRow, std::unique_ptr<TSongName> song);
// At a group row the song leaves that group only; at row 0 it leaves every
// group and the songbook (freed with its parts).
bool DeleteSong(TModuleItem &songbook, int groupRow, int songRow);
// A copy (TSongName::Assign) appended as AddSong appends.
TSongName *DuplicateSong(TModuleItem &songbook, int groupRow, int songRow);
// The song swaps places with its neighbour in the list of its row: the
// group's, or at row 0 the songbook's (so the song numbers change).
bool MoveSong(TModuleItem &songbook, int groupRow, int songRow, int step);
// A song dropped on a group row: only groups not holding it take it.
bool CanDropSong(const TModuleItem &songbook, int groupRow, const TSongName *song);
bool DropSong(TModuleItem &songbook, int groupRow, TSongName *song);

// The parts of a song, by their row in the part list (the song's order).
// A new part at the end of the song; its record.
TSongChunk *AddSongPart(TSongName &song, const QString &name, const QString &text, int align);
// The part goes, freed.
bool DeleteSongPart(TSongName &song, int row);
// The row the part list selects after a delete at `row` left `count` rows:
// the same row, the last one when the deleted part was the last; -1 for none.
int PartRowAfterDelete(int row, int count);
// A copy (name, text, alignment, no background picture) at the end of the
// song, whichever part it copies; its record.
TSongChunk *DuplicateSongPart(TSongName &song, int row);
// The part swaps places with its neighbour (step -1 above, 1 below).
bool MoveSongPart(TSongName &song, int row, int step);
bool SetSongPartAlign(TSongName &song, int row, int align);
// A part's text as an editor shows it ("\n" lines) and as it is stored again
// from an editor (CR LF lines; a lone CR or LF becomes CR LF too).
QString PartTextForEditor(const QString &stored);
QString PartTextFromEditor(const QString &edited);

// Dates are stored as "dd.mm.yyyy" whatever the machine's locale; a
// songbook's date may carry " hh:nn:ss" (a time of day). Invalid when the
// text does not read.
QDate SongDateFromText(const QString &text);
QString SongDateText(const QDate &date);
QDateTime SongbookDateFromText(const QString &text);
QString SongbookDateText(const QDateTime &value);
// The date text written back from the dialog: the picked value with the box
// ticked; unticked, "" unless the stored text did not read as a date, which
// then stays as it was.
QString SongDateAfterEdit(const QString &stored, bool ticked, const QDate &picked);
QString SongbookDateAfterEdit(const QString &stored, bool ticked, const QDateTime &picked);

// The charsets a songbook may name, as the attribute dialog lists them.
struct TSongbookCharset
{
    const char *Name;
    int Charset;
};
extern const QList<TSongbookCharset> SongbookCharsets;
// The row of a charset; -1 when the table has none.
int SongbookCharsetRow(int charset);
// The charset stored for a row: the row's, or with no row the songbook's
// own, at least 1.
int SongbookCharsetOfRow(int row, int current);

// The file name a new songbook is first offered under: its short name fit
// for a file name, with ".lmm"; "" for an empty short name.
QString ProposedSongbookFileName(const QString &shortName);

// Refrain doubling and line formatting of song parts (SongbookFormatParts.cpp).
// A part's kind by its name through the part colour legend: 0 (the first
// entry) a verse, 1 (the second) a refrain, -1 anything else.
int SongPartKind(const TChunkLegend &legend, const TChunkNameIndex &index, const TSongChunk &part);
// After the first refrain, every verse not already followed by a refrain gets
// a copy of that refrain (name, text, alignment, background) right after it;
// a verse before the first refrain gets none. True when a copy was inserted.
bool DoubleRefrainByLabel(TSongName &song, const TChunkLegend &legend, const TChunkNameIndex &index);
// The first part whose text begins with the marker (case-sensitive; an empty
// marker finds the first part) becomes the refrain: the marker cut off, the
// rest trimmed, named `refrainLabel`. Every part after it, as the list stood,
// then gets a copy of it right after. Nothing changes without such a part.
void DoubleRefrainByMarker(TSongName &song, const QString &marker, const QString &refrainLabel);
// The marker first offered: the first word of the second part's text (words
// split at blanks and line breaks only); "" for fewer than two parts.
QString ProposedRefrainMarker(const TSongName &song);

// A new line (a bare LF) before every capital, digit or sign that follows a
// blank, a line break or a punctuation mark, unless a line starts there.
QString FormatTextByCapitals(const QString &text);
// The lines (split at CR LF, CR or LF) trimmed and joined by a blank, the
// result trimmed: an empty line leaves two blanks.
QString UnformatText(const QString &text);
// The lines of the preview's pages, every page in order, as a part's text
// (CR LF between lines): no line beyond the first page is lost.
QString TextOfPageLines(const QList<QStringList> &pages);
// The operation applied to the text of every part of the song, in order.
void FormatSongParts(TSongName &song, const std::function<QString(const QString &)> &format);
