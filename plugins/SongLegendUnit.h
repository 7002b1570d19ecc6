#pragma once
// The part colour legend: part kinds (Verse, Chorus, ...) with a colour and
// alternative names, kept in the settings file, and the name index through
// which a part's free name ("Куплет 2", "Припев") finds its kind. Free of
// any window.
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

// The kinds the legend dialog offers, in its row order (not translated).
const QStringList &ChunkKinds();

// The legend as the section holds it (cleared first; no section, no entry).
void ReadChunkLegend(const TCustomIniFile &ini, TChunkLegend &legend);
// The section erased and written again from the legend, in its order.
void WriteChunkLegend(TCustomIniFile &ini, const TChunkLegend &legend);

TChunkNameIndex ChunkNameIndex(const TChunkLegend &legend);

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
