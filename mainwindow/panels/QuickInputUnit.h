#pragma once
// Reaching a place by typing: the reference parser of the quick-input box
// ("1 Кор 13:4-7" style references), the book matching of the book edit and
// the words of the verse edit, over a module's book groups and free of any
// window.
#include "core/TextUnit.h"
#include "mainwindow/window/QuoteUnit.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// A module's book groups in their order: the branches of a loaded module, or
// the class book lists of the module read on demand.
using TBookGroups = QList<const TClassesStringList<TBook> *>;
TBookGroups ModuleBookGroups(const TModuleItem *module);

// A book found by its name: its group's position among the groups and its
// index inside that group; -1 both when nothing matched.
struct TBookPlace
{
    int Group = -1;
    int Book = -1;
    bool Found() const { return Group >= 0 && Book >= 0; }
};

// The first book, groups and their books in order, one of whose
// abbreviations, lower-cased, begins with `token` (already lower-case).
TBookPlace FindBookByAbbreviation(const TBookGroups &groups, const QString &token);
// The book whose full name, read as words the way a reference is (lower
// case, signs other than '-' as blanks), makes the first of `words`; the
// longest such name, the first book of it. `nameWords` gets the number of
// words it took (0 when none matched).
TBookPlace FindBookByFullName(const TBookGroups &groups, const QStringList &words, int &nameWords);
// The book edit's match: the first book whose full name or one of whose
// abbreviations, lower-cased, begins with the lower-cased text.
TBookPlace FindBookByPrefix(const TBookGroups &groups, const QString &text);
// The row of the book list that shows the book while class row `classRow`
// is selected: row 0 lists the first three groups one after the other, row
// k >= 1 group k-1. -1 when that row's list does not hold the book.
int BookListRow(const TBookGroups &groups, const TBookPlace &place, int classRow);

// Parses a typed reference "[number] book chapter verse [last verse]" into
// the quote: the class row (the group's position + 1), the lookup index (the
// group kind that row shows, so that a module without an Old Testament finds
// its books) and
// the book inside its group, chapter and verse counted from 0; a verse "-"
// stands for the whole chapter, a last verse not below the first gives the
// run. Signs other than '-' separate like blanks. The book is a full name
// typed whole ("I John", "Song of Solomon") or else the beginning of an
// abbreviation. The books are those of
// `groups`, or of module `moduleIndex`'s branches when null. An unknown book
// leaves the quote on `currentClass` and `currentBook`. True when the book
// was found and every number given is a valid one; false at once when
// `moduleIndex` is not a module of the list.
bool ParseReference(const QString &text, const TClassesList<TModuleItem> &modules, int moduleIndex, TQuote &quote,
                    int currentClass = 0, int currentBook = 0, const TBookGroups *groups = nullptr);

// The book a parsed reference found among `groups` (the groups it was
// parsed over); null when it found none.
const TBook *ReferenceBook(const TBookGroups &groups, const TQuote &quote);
// Whether a reference whose book was found names a place that book holds:
// the chapter typed (when one was) among its `chapterCount` chapters, the
// verse typed (when one was) among the verses `verseCount` counts in that
// chapter. A reference that does not is not gone to at all, so that the
// lists stay where the operator last had them.
bool ReferenceInBook(const TQuote &quote, int chapterCount, const std::function<int(int chapter)> &verseCount);

// The chapter box's text as a chapter: a whole number from 1 to `chapters`,
// counted from 0; -1 for any other text.
int ChapterBoxRow(const QString &text, int chapters);
// The verse box's text as a row of the `count` rows `rowText` gives (the
// verse list): the verse typed by its number (1 to `count`), else the first
// row that holds every word typed; -1 when none does, or no word is typed.
int VerseBoxRow(const QString &text, int count, const std::function<QString(int row)> &rowText);
// Whether a quick-input box may keep its window colours: its text is blank,
// or leads to `row` (0 and up).
bool BoxTextResolves(const QString &text, int row);

// What a new text of the book, chapter or verse box does to the lists: they
// go to the row it leads to (`row`, 0 and up, -1 when none), or back to
// where they stood before the box's text moved them (`away`) when the text
// leads nowhere, so that a text whose beginning led somewhere ("z" for
// "zzz") moves nothing; a change made by Backspace, and a blank text, leave
// them as they are.
enum class TBoxMove { Stay, Go, Return };
TBoxMove QuickBoxMove(const QString &text, int row, bool backspaceTyped, bool away);
// A character typed into a box that is empty or whose whole text is
// selected begins a new text: the lists' place is the operator's again.
bool QuickBoxStartsAnew(const QString &text, const QString &selected, QChar typed);

// The words of a typed text and the rows that hold them: QuickInputWords
// and RowHoldsWords of core/TextUnit.h (the songs page matches its rows so too).

// What the quick-input edits keep between the operator's keys.
struct TQuickInputState
{
    // A Backspace in a non-empty edit: its next change does not move the lists.
    bool BackspaceTyped = false;
    // The reference box is red: its reference leads nowhere.
    bool FastInputUnresolved = false;
    // The book, chapter or verse box is red: its text leads nowhere. Nothing
    // is shown from a red box while it has the focus.
    bool BookUnresolved = false;
    bool ChapterUnresolved = false;
    bool VerseUnresolved = false;
    // Where the lists and the preview stood before the text of the reference
    // box (or of the book, chapter or verse box) moved them, and whether it
    // has since: a text that then leads nowhere puts them back. A show, a
    // step, the arrow keys, the focus coming into a box or a new text begun
    // in it make the place the operator's again.
    struct THome
    {
        TQuote Rows, Current;
        int Source = 0, Page = 0;
        bool Dirty = false;
        QString Quote, Quote2, ReferCommon, Refer1, Refer2;
    };
    THome FastInputHome;
    bool FastInputAway = false;
    // Set while an arrow key typed in an edit moves the lists.
    bool VersFastInputLocked = false;
    // The verse edit's text last handled.
    QString LastVersFastInputText;
};
