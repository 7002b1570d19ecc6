#pragma once
// Histories and plans: the lists of entries every mode keeps (the rules that
// add to them: no repeat of the last entry, at most 30 in a history; moving,
// deleting and emptying), those of the Bible and Text modes with their
// quotes, the drawing of a Bible row with its clickable head, and the journal
// file that keeps them between runs ("History.ini", "PlanDef.ini" and plan
// files: one XML format whose attribute texts are double-encoded). Free of any
// window: the list boxes that show the lists follow them.
#include "core/ClassesListUnit.h"
#include "mainwindow/QuoteUnit.h"

#include <QColor>
#include <QDomDocument>
#include <QString>

#include <functional>
#include <memory>

class QPainter;
class QPalette;
class QXmlStreamWriter;

// The file names of the journals: the root and mode elements of history and
// plan files, the history and the default plan in the data folder.
inline const QString JournalRootName = QStringLiteral("LumiscriptJournal");
inline const QString JournalElementName = QStringLiteral("Journal");
inline const QString HistoryFileName = QStringLiteral("History.ini");
inline const QString PlanDefFileName = QStringLiteral("PlanDef.ini");

// A history keeps this many entries; the oldest goes first.
inline constexpr int HistoryCapacity = 30;
// The journal names of the Bible and Text modes.
inline const QString BibleJournalName = QStringLiteral("Bible");
inline const QString TextJournalName = QStringLiteral("Text");
// The element of one entry, and the child of a verse run ("Range_" + index).
inline const QString JournalItemName = QStringLiteral("Item");
inline const QString JournalRangePrefix = QStringLiteral("Range_");
// A Text entry's class: the negated index of the Text page.
inline constexpr int TextEntryClass = -1;

// The text after the first blank (leading blanks dropped) of a text that
// starts with a digit: a verse without its number. Other texts unchanged.
QString DropLeadingVerseNumber(const QString &text);
// Row captions: Reference + "- " + the quote (a Bible quote without its
// leading verse number).
QString BibleRowCaption(const TQuote &quote);
QString TextRowCaption(const TQuote &quote);

// The repeat rule: the entry holds these texts (exact) and, when ranges are
// compared, either both have no run list or both the same runs.
bool QuoteRepeats(const TQuote &entry, const QString &reference, const QString &quote,
                  const TVersRangeList *ranges, bool compareRanges);

// The add rule's settings of an entry: the font and charset it was shown
// with, the texts and the verse runs (taken over) where they are given.
void SetJournalEntry(TQuote &entry, const QString &reference, const QString &quote,
                     std::unique_ptr<TVersRangeList> ranges, const QString &fontName, int charset);
// A new Bible entry's place: the rows of the verse, chapter, book and class
// lists (the class row also its ClassIndex).
void SetJournalPosition(TQuote &entry, int verse, int chapter, int book, int cls);

// --- the lists --------------------------------------------------------------

// What shows a journal list: told of each change as it happens. A list
// tells nothing while it is destroyed.
class TJournalView
{
public:
    virtual ~TJournalView() = default;
    virtual void JournalAppended(int row) = 0;
    virtual void JournalRemoved(int row) = 0;
    virtual void JournalExchanged(int row1, int row2) = 0;
    virtual void JournalCleared() = 0;
};

// A history or plan: the entries it owns, in their order (a history's
// oldest first), and the rules by which they join it.
template <class T>
class TJournalList
{
public:
    // Whether `entry` repeats `last`, the list's last entry; without a rule
    // nothing repeats.
    using TRepeats = std::function<bool(const T &last, const T &entry)>;

    explicit TJournalList(TRepeats repeats = {}) : m_repeats(std::move(repeats)) {}
    TJournalList(const TJournalList &) = delete;
    TJournalList &operator=(const TJournalList &) = delete;
    virtual ~TJournalList() = default;

    int Count() const { return int(m_entries.Count()); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    // The entry of a row; null outside the list.
    T *Get(int row) const { return row >= 0 && row < Count() ? m_entries.Get(row) : nullptr; }
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

    bool RepeatsLast(const T &entry) const
    {
        return m_repeats && !isEmpty() && m_repeats(*m_entries.Get(Count() - 1), entry);
    }
    // The add rule: the entry is appended unless it repeats the last one (it
    // is freed then); with a capacity the first entry goes when the list
    // then holds more. True when appended.
    bool Add(std::unique_ptr<T> entry, int capacity = 0)
    {
        const bool added = entry && !RepeatsLast(*entry);
        if (added)
            Append(std::move(entry));
        Trim(capacity);
        return added;
    }
    // Appended whatever the last entry is.
    void Append(std::unique_ptr<T> entry)
    {
        if (!entry)
            return;
        m_entries.Add(entry.release());
        if (m_view)
            m_view->JournalAppended(Count() - 1);
    }
    // One entry over the capacity (0: none) drops the first. A list read
    // whole from a file may hold more; it then keeps its length as entries
    // come, as the lists always have.
    void Trim(int capacity)
    {
        if (capacity > 0 && Count() > capacity)
            Delete(0);
    }
    // False, changing nothing, for a row outside the list.
    bool Delete(int row)
    {
        if (!Get(row))
            return false;
        m_entries.Delete(row);
        if (m_view)
            m_view->JournalRemoved(row);
        return true;
    }
    bool Exchange(int row1, int row2)
    {
        if (!Get(row1) || !Get(row2))
            return false;
        m_entries.Exchange(row1, row2);
        if (m_view)
            m_view->JournalExchanged(row1, row2);
        return true;
    }
    void Clear()
    {
        m_entries.Clear();
        if (m_view)
            m_view->JournalCleared();
    }
    // What shows the list from now on (null: nothing).
    void SetView(TJournalView *view) { m_view = view; }

private:
    TClassesList<T> m_entries;
    TRepeats m_repeats;
    TJournalView *m_view = nullptr;
};

class TJournalWriter;

// A history or plan of the Bible or Text mode. A Bible entry repeats one
// with the same texts and verse runs, a Text entry one with the same texts.
class TQuoteJournal : public TJournalList<TQuote>
{
public:
    // name: BibleJournalName or TextJournalName.
    TQuoteJournal(const QString &name, bool history);

    // The journal's name in the files.
    const QString &Name() const { return m_name; }
    bool IsText() const { return m_text; }
    // What Trim keeps: HistoryCapacity for a history, 0 (all) for a plan.
    int Capacity() const { return m_capacity; }
    // The row's caption (BibleRowCaption or TextRowCaption); empty outside.
    QString Caption(int row) const;
    // The last row whose entry holds these texts (and, in a Bible list,
    // these runs), -1 none; isLast when it is the list's last row.
    int Find(const QString &reference, const QString &quote, const TVersRangeList *ranges, bool &isLast) const;

    // One "Journal" element of the journal's name, an "Item" per entry.
    void Write(TJournalWriter &writer) const;
    // The items of a "Journal" element added in file order: a repeat of the
    // last entry left out, a history's capacity not applied, a Bible item
    // that does not read left out. Each Text entry gets TextEntryClass.
    void Read(const QDomElement &journal);

private:
    QString m_name;
    bool m_text;
    int m_capacity;
};

// Appending a row: the entry takes the reference and quote and joins the
// journal unless its last entry repeats it (the entry is freed then); true
// when appended. AppendBibleItem gives the entry that position first
// (SetJournalPosition), AppendTextItem the class -pageIndex.
bool AppendBibleQuote(TQuoteJournal &journal, const QString &reference, std::unique_ptr<TQuote> entry,
                      const QString &quote);
bool AppendBibleItem(TQuoteJournal &journal, const QString &reference, std::unique_ptr<TQuote> entry, int verse,
                     int chapter, int book, int cls, const QString &quote);
bool AppendTextItem(TQuoteJournal &journal, const QString &reference, std::unique_ptr<TQuote> entry, int pageIndex,
                    const QString &quote);

// The history and plan of the Bible and Text modes, as the main window keeps them.
struct TQuoteJournals
{
    TQuoteJournal BibleHistory{BibleJournalName, true};
    TQuoteJournal BiblePlan{BibleJournalName, false};
    TQuoteJournal TextHistory{TextJournalName, true};
    TQuoteJournal TextPlan{TextJournalName, false};
    void Clear()
    {
        for (TQuoteJournal *journal : {&BibleHistory, &TextHistory, &BiblePlan, &TextPlan})
            journal->Clear();
    }
};

// --- drawing ----------------------------------------------------------------

// What a Bible row is drawn with besides its entry.
struct TJournalRowLook
{
    // The head's reference: navy in a plan, the book list's colour in a history.
    QColor HeadColor = Qt::darkBlue;
    // The chapter number: the chapter list's colour.
    QColor ChapterColor = Qt::black;
    // The head's font family, and the tail's when the entry names none.
    QString DefaultFontName = QStringLiteral("Arial");
    // An entry that cannot be shown here (its translation is not installed):
    // drawn in the grey of disabled text.
    std::function<bool(const TQuote &)> Unavailable;
};

// A Bible row: background (a selected row of an unfocused list lightened,
// of the focused list in the selection colours), then two pixels in the
// underlined head "<reference> <chapter>:<verses>" (verses maroon) and,
// not underlined, " - " and the quote without its verse number. Returns the
// head's end counted from the row's left edge, the indent included.
int DrawJournalRow(QPainter &painter, const QRect &rect, const TQuote &quote, bool selected, bool focused,
                   const QPalette &palette, const TJournalRowLook &look);

// --- the journal file -----------------------------------------------------------

// Attributes of an "Item" element: texts double-encoded as the journal files
// hold them, numbers in decimal. Plug-ins write and read their entries with
// these too.
void WriteJournalText(QXmlStreamWriter &xml, const char *name, const QString &value);
void WriteJournalNumber(QXmlStreamWriter &xml, const char *name, int value);
QString ReadJournalText(const QDomElement &element, const char *name);
// A decimal attribute within [low, high]; a missing one is 0. False, with
// *error saying which attribute of which line, when it is anything else.
bool ReadJournalNumber(const QDomElement &element, const char *name, int low, int high, int &value,
                       QString *error);

// A journal document being written: the root element opened at once; Bytes
// closes it and gives the file's bytes (UTF-8, two blanks per level, CR LF).
class TJournalWriter
{
public:
    TJournalWriter();
    ~TJournalWriter();
    TJournalWriter(const TJournalWriter &) = delete;
    TJournalWriter &operator=(const TJournalWriter &) = delete;

    QXmlStreamWriter &Xml() { return *m_xml; }
    // A "Journal" element of that name opened (closed by EndJournal).
    void BeginJournal(const QString &name);
    void EndJournal();
    // One "Item" element with the entry's attributes in their stored order.
    void WriteBibleItem(const TQuote &quote, const QString &caption);
    void WriteTextItem(const TQuote &quote, const QString &caption);
    QByteArray Bytes();

private:
    QByteArray m_buffer;
    std::unique_ptr<QXmlStreamWriter> m_xml;
};

// History and plans are a few hundred kilobytes even for long plans: a journal
// file larger than this is not read, and counts as damaged.
inline constexpr qint64 JournalFileMaxSize = 64 * 1024 * 1024;

// A journal file read and checked whole before anything is taken from it.
class TJournalDocument
{
public:
    enum TState { jdMissing, jdRead, jdDamaged };
    // A file that does not exist reads as missing; one that is not
    // well-formed, or whose Bible or Text entries do not read, as damaged
    // (Error then says why).
    TState Load(const QString &fileName);
    TState Parse(const QByteArray &bytes);
    // The "Journal" elements of a "LumiscriptJournal" root (none for another
    // root), in file order, with their decoded names.
    QList<std::pair<QString, QDomElement>> Journals() const;
    QString Error;

private:
    QDomDocument m_document;
};

// The entry of one Bible or Text item; null with *error set when a number
// is not decimal or out of its range, or when more runs are counted than the
// item has children. A missing attribute gives an empty text or 0.
std::unique_ptr<TQuote> ReadBibleItem(const QDomElement &item, QString *error = nullptr);
std::unique_ptr<TQuote> ReadTextItem(const QDomElement &item);

// Another name for a damaged file, so that it stays when a new one is
// written: "<file>.damaged", or with a number when that exists. Copies the
// file there; the copy's name, empty when it could not be made. A file larger
// than JournalFileMaxSize, or no regular file, is never copied.
QString KeepDamagedFile(const QString &fileName);
