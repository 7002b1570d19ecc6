#pragma once
// The texts the songs page makes of a songbook without any window: the rows
// of its song and part lists, the preview text of a part with the end-of-song
// marker, and where a stored song number stands in a group's list.
#include <QString>

struct TSongChunk;
struct TSongGroup;
class TModuleItem;

// A part's lines (CR LF), each trimmed, joined by " | ".
QString SongTextLines(const QString &text);
QString SongPartLines(const TSongChunk &part);
// A row of the part list: name, " - ", the part's lines.
QString SongPartRowText(const TSongChunk &part);
// A row of the song list: the song's 1-based number in the songbook, ". ", its title.
QString SongRowText(int number, const QString &title);
// The preview text of a part: its lines, and for the last part of its song
// " | " and the end marker when the marker is not empty.
QString SongPartPreviewText(const TSongChunk &part, bool lastPart, const QString &endMarker);
// The song list's row of the songbook's song `number` (1-based) under group
// row `groupRow` (0 all songs, i >= 1 group i - 1); -1 when the song is not
// listed there or the number names no song.
int SongRowOfNumber(const TModuleItem &songbook, int groupRow, int number);
// The part a stored place opens in the songbook: part row `partRow` of song
// `number` (1-based) as listed under group row `groupRow`; *last tells
// whether it is the song's last part. Null when the song is not listed there
// or has no such part.
const TSongChunk *SongPartAt(const TModuleItem &songbook, int groupRow, int number, int partRow, bool *last);
