#pragma once
// The texts a Bible quote is shown with, built without a window: verse
// numbers written as runs ("3-5,8"), verses joined into one quotation with
// " | ", the verse number a module writes in front of a verse, the place of
// a search hit in a module, the book of another translation that matches
// a book, and what the rows of the window's lists hold.
#include "mainwindow/window/QuoteUnit.h"
#include "modules/ModuleItemUnit.h"
#include "modules/ReferenceUnit.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QListWidget;
class TOutScreenSurface;
class TPluginParams;

// What separates the verses of one quotation; the slide breaks its line there.
inline const QString VerseSeparator = QStringLiteral(" | ");

// Runs of verses as "a" (one verse) or "a-b", joined by ","; empty for null
// or no runs.
QString RangesText(const TVersRangeList *ranges);

// The characters before the first NUL, tab, CR, blank or "." when they read
// as a decimal integer other than -1 ("16. Ибо" gives "16"); else empty.
QString LeadingNumber(const QString &text);

// Every text trimmed, joined by " | ", the whole trimmed.
QString JoinVerseTexts(const QStringList &verses);
// The chapter's verses at the given rows (0-based), trimmed and joined by
// " | "; rows past the chapter's end are left out. Empty for a null chapter.
QString JoinChapterVerses(const TChapter *chapter, const QList<int> &rows);
// The chapter's verses of every run of the quote, in order (verse n is entry
// n-1), trimmed and joined by " | "; verses past the chapter's end are left
// out. Empty for a null chapter or quote.
QString JoinRangeVerses(const TChapter *chapter, const TQuote *quote);

// The quotation a stored quote's place holds in a module, as the verse list
// gives it once the quote is opened there: its runs' verses (ascending,
// trimmed, joined by " | ") when verses are not shown one by one and the runs
// hold more than one verse of the chapter, else the verse at the caret (see
// `caret`) as the module writes it. The book is the one at the quote's place
// when it shares an abbreviation with the quote's book, else the first of the
// module that does.
// Nothing when the module lacks the book, has not read its chapters, or
// lacks the chapter or verse (a stored row then says that its place is not
// found, and nothing of it is shown).
// `verses`, when given, receives how many verses of the chapter the runs hold
// there (0 with nothing to open); `caret`, when given, the verse (from 0) the
// verse list's caret takes there, the one a single verse's text is of: the
// first run's first verse, or the quote's verse without runs (-1 with nothing
// to open or with the runs' verses joined).
std::optional<QString> StoredQuotePlaceText(const TModuleItem *module, const TQuote &quote, bool oneByOne,
                                            int *verses = nullptr, int *caret = nullptr);

// Where a search hit lies in a module: its branch, the book as the branch
// lists it, the chapter and the verse's text.
struct THitPosition
{
    const TBranch *Branch = nullptr;
    QString BookName;
    const TBook *Book = nullptr;
    const TChapter *Chapter = nullptr;
    QString VerseText;
};
// False when the module lacks the hit's group, the book in the group, the
// chapter in the book or the verse in the chapter (negative words count as 0).
bool FindHitPosition(const TModuleItem *module, const TReference &hit, THitPosition &position);

// The reference lines of the preview: kind 0 the common line, 1 the first
// translation's, 2 the second translation's. `second` is the second
// translation's book as the kind shows it: "(<abbreviation>)" after the
// common line's book, the full name alone on the second's line; empty for
// none (and for kind 1). Without that book the second's line is empty.
//
// A search hit's line: the book as the hit's branch lists it (none on the
// second's line), then " <chapter + 1>" (a negative chapter counts as 0)
// and ":<n> " when the verse's text starts with its number n.
QString HitReferenceLine(const THitPosition &position, int chapter, int kind, const QString &second);
// A stored quote's line: the book's full name, else the quote's reference
// text, else the book's first abbreviation (none on the second's line), then
// " <chapter + 1>:<verses> " with the quote's runs ("3-5,8") or its one verse.
// With `pageVerse` (0-based) the runs name the verse shown of them, as the
// verse list's line does while verses are shown one by one ("3-5(3)").
QString QuoteReferenceLine(const TQuote &quote, int kind, const QString &second, int pageVerse = -1);

// The book of a module's branches of the book's group kind that matches it,
// branch by branch in order: first a book whose last abbreviation equals the
// book's last one exactly, then a book whose abbreviations hold one of the
// book's own, letter case ignored. Null when none does, for a book without
// abbreviations, or for a null module or book.
TBook *FindMatchingBook(const TModuleItem *module, const TBook *book);

// Item data of the book list's rows: the TBook the row shows.
inline constexpr int BookItemRole = Qt::UserRole;

// The quote of that row of a history or plan list (the row's journal owns
// it), or null.
TQuote *RowQuote(const QListWidget *list, int row);
// The book of that row of the book list (BookItemRole), or null.
TBook *RowBook(const QListWidget *list, int row);
// The list's selected rows, ascending; empty for a null list.
QList<int> SelectedRows(const QListWidget *list);

// The selection put on the clipboard: "<label><chapter>:<verses>", the
// label the current book's first abbreviation (its row's text without
// one), the chapter the current chapter row + 1, and every selected verse
// row's text, blanks trimmed, on a line of its own ("\r\n" between). Empty
// without a current book.
QString VersesClipboardText(const QListWidget *books, const QListWidget *chapters, const QListWidget *verses);

// The quotation and reference fonts a surface shows a module's verses in:
// the module's own when it asks for it (a Greek module naming a font), else
// the style's (none without a style); the module's charset. Nothing without
// a surface or module.
void ApplyModuleQuoteFonts(TOutScreenSurface *surface, const TModuleItem *module, const TPluginParams *style);
