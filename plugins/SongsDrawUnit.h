#pragma once
// How the rows of the songs page look: the song rows, the part rows as one
// line or as cards tinted by the part's kind, and the search result rows with
// their clickable head; also the height of a card.
#include "core/ColorUnit.h"

#include <QStringList>

class QFontMetrics;
class QPainter;
class QPalette;
class QRect;
struct TSongChunk;

// The kind colour of a part whose name the legend does not know.
inline constexpr TColor DefaultChunkColor = 0xFF9B8B;
// A classified card's body: its kind colour this far towards white.
inline constexpr float ChunkTintAmount = 0.9f;
// The header band runs down to the kind colour divided by this; the card's frame has that colour.
inline constexpr float ChunkDarkenDivisor = 1.3f;
inline constexpr TColor ResultPartNameColor = 0x4F00;
inline constexpr TColor OneLinePartNameColor = 255;

// A part's lines, each trimmed, joined by single blanks.
QString SongPartBlankLines(const TSongChunk &part);

// A song row: number, ". ", title, the number in the highlight colour.
void DrawSongRow(QPainter &painter, const QRect &rect, const QString &text, bool selected, const QPalette &palette);

// A part row on one line: its name underlined in red, then " - " and its
// lines with the words highlighted.
void DrawSongPartLine(QPainter &painter, const QRect &rect, const TSongChunk &part, const QStringList &words,
                      bool selected, const QPalette &palette);

// A part row as a card `itemHeight` high header band over the wrapped text:
// kind colour `color` (classified: the body tinted by it), the strip of
// itemHeight - 2 rows under the card left to the list.
void DrawSongPartCard(QPainter &painter, const QRect &rect, const TSongChunk &part, const QStringList &words,
                      bool selected, bool classified, TColor color, int itemHeight, const QPalette &palette);

// The height of a part's card in a list whose client area is `clientWidth` wide.
int SongPartCardHeight(const TSongChunk &part, int clientWidth, int itemHeight, const QFontMetrics &metrics);

// A search result row: "(number)" " : " part name underlined, then " - " and
// the part's lines (in `fontName` when not empty), highlighted with `words`
// when `highlight`. `current` marks the result selected or opened last; its
// background and the number's colour are those of the Bible page's results.
// Answers the x the underlined head reaches.
int DrawSongResultRow(QPainter &painter, const QRect &rect, int songNumber, const TSongChunk &part,
                      const QString &fontName, const QStringList &words, bool highlight, bool selected,
                      bool current, const QPalette &palette);

// The small arrow a selected card shows before its text.
void DrawSelectedCardGlyph(QPainter &painter, int x, int y);
