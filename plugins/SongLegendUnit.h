#pragma once
// The part colour legend: part kinds (Verse, Chorus, ...) with a colour and
// alternative names, kept in the settings file, and the name index through
// which a part's free name ("Куплет 2", "Припев") finds its kind; and the
// one list of part names the legend and the part editor show. Free of any
// window.
#include "core/ClassesListUnit.h"

#include <QList>
#include <QString>
#include <QStringList>

class TCustomIniFile;

// The legend's entries in the order their kinds were first set: key the
// kind's name, object item 0 the kind's colour in decimal (0x00BBGGRR) and
// items 1 .. n its alternative names. The first entry is the verse kind, the
// second the refrain kind.
using TChunkLegend = TClassesStringList<QStringList>;

// Every kind name and alternative name of a legend, lower-cased, with the
// index of its entry; sorted case-insensitively (a name may occur twice).
struct TChunkName
{
    QString Name;
    int Entry = -1;
};
using TChunkNameIndex = QList<TChunkName>;

// The settings section that keeps the legend, one key per entry.
inline const QString ChunkColorsSection = QStringLiteral("SongChunksColors");

// The part names the program offers, ended by "ENDOFMESSAGES": the part
// editor's name box and the legend's kinds name parts with this one list.
// The language section "ChunksName" rewrites it in place (the part editor
// registers it). One table for the whole program.
extern QStringList SongPartLabels;

// Entries of SongPartLabels.
enum TSongPartLabel : int {
    plVerse = 0,     // "Куплет", the songs page's verse label
    plRefrain = 1,   // "Припев", its refrain label
    plPreChorus = 2, // "Запев"
    plBridge = 3,    // "Мост"
    plIntro = 4,     // "Вступление"
    plCoda = 5,      // "Кода"
    plTag = 6,       // "Тег"
};

// A part kind of the legend: the name its entry is stored under in the
// settings (the same in every language, as files written before hold it)
// and the part label that names it on the screen.
struct TChunkKind
{
    QString Key;
    int Label = plVerse;
};

// The kinds the legend dialog offers, in the order of the part labels.
const QList<TChunkKind> &ChunkKinds();
// The name a kind shows: its label in the table given (as loaded), or its
// key where the table has none.
QString ChunkKindName(const TChunkKind &kind, const QStringList &labels);

// The legend as the section holds it (cleared first; no section, no entry).
void ReadChunkLegend(const TCustomIniFile &ini, TChunkLegend &legend);
// The section erased and written again from the legend, in its order.
void WriteChunkLegend(TCustomIniFile &ini, const TChunkLegend &legend);

// With `labels`, an entry of a kind is also found by the name the kind
// shows ("Куплет" for "Verse"), as the part editor offers it.
TChunkNameIndex ChunkNameIndex(const TChunkLegend &legend, const QStringList &labels = {});

// The entry of a name (trimmed, any letter case) and its colour (-1 when item
// 0 is no integer); -1, the colour untouched, when no entry has the name or
// the entry's list is empty.
int FindChunkColor(const TChunkLegend &legend, const TChunkNameIndex &index, const QString &name, int &color);

// A part name's blank-separated words (a quoted word may hold blanks).
QStringList ChunkNameWords(const QString &name);

// The kind of a part name given as its words: with one or two words (Ё read
// as Е, punctuation as blanks) whose first or second is a number, the entry
// of the first word and its colour; else -1, the colour untouched. So
// "Куплет", "Куплет 2" and "2 Куплет" are looked up by "Куплет", "Куплет"
// and "2", and "Припев второй" is never classified.
int ClassifyChunkName(const TChunkLegend &legend, const TChunkNameIndex &index, const QStringList &words,
                      int &color);
