#pragma once
// Histories and plans of the Bible and Text modes: their lists with their
// quotes (the rules that add to them are those of every journal list, see
// modules/JournalListUnit.h), the drawing of a Bible row with its clickable
// head, and the journal file that keeps them and the plug-ins' journals
// between runs ("History.ini", "PlanDef.ini" and plan files: one XML format
// whose attribute texts are double-encoded). Free of any window: the list
// boxes that show the lists follow them.
#include "mainwindow/window/QuoteUnit.h"
#include "modules/JournalListUnit.h"

#include <QColor>
#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

class QIODevice;
class QPainter;
class QPalette;
class QXmlStreamWriter;

// The file names of the journals: the root and mode elements of history and
// plan files, the history and the default plan in the data folder.
inline const QString JournalRootName = QStringLiteral("LumiscriptJournal");
inline const QString JournalElementName = QStringLiteral("Journal");
inline const QString HistoryFileName = QStringLiteral("History.ini");
inline const QString PlanDefFileName = QStringLiteral("PlanDef.ini");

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
// No service's plan comes near this many entries: a plan file of more is
// refused. A history keeps its last HistoryCapacity entries of each journal,
// however many its file holds: of a file only the last HistoryReadItems
// items of a journal are read, enough for those unless most of them repeat
// the item before (the program never writes a repeat).
inline constexpr int PlanMaxEntries = 10000;
inline constexpr int HistoryReadItems = 4 * HistoryCapacity;
// No verse selection has more runs (the longest chapter has 176 verses): an
// entry counting more is damaged.
inline constexpr int MaxVerseRuns = 4096;

// What a journal file is read for.
struct TJournalSelection
{
    // The history: of each journal its last HistoryReadItems items are read,
    // its last HistoryCapacity entries kept. A plan: every item, and a file
    // of more than PlanMaxEntries in the journals read is refused.
    bool History = false;
    // Only the journal of this name is read; empty: every journal.
    QString JournalName;
    // The plug-in journals read besides the Bible and Text ones.
    QStringList PluginNames;
};

// A journal file read as a stream and checked whole before anything is taken
// from it; what it keeps is what the lists will take, so that its memory is a
// small multiple of that and not of the file.
class TJournalDocument
{
public:
    enum TState { jdMissing, jdRead, jdDamaged };

    // One journal of the file, the items of every "Journal" element of its
    // name together, in file order.
    struct TPart
    {
        QString Name;
        // The Bible or Text entries as their list takes them: a repeat of the
        // last entry left out, a history's last HistoryCapacity, each Text
        // entry of TextEntryClass; null for a plug-in's journal.
        std::unique_ptr<TQuoteJournal> Quotes;
        // A plug-in's items, with their attributes only (a history's last
        // HistoryReadItems: the frame keeps its last entries of them).
        std::deque<TJournalElement> Items;
    };

    // A file that does not exist reads as missing; one that is larger than
    // JournalFileMaxSize, cannot be read or is not well-formed, whose Bible
    // entries (of every Bible journal, read or not) do not read, or a plan of
    // more than PlanMaxEntries entries, as damaged (Error then says why).
    TState Load(const QString &fileName, const TJournalSelection &selection = {});
    TState Parse(const QByteArray &bytes, const TJournalSelection &selection = {});
    TState Read(QIODevice &device, const TJournalSelection &selection);
    // The journals read from a "LumiscriptJournal" root (none for another
    // root), in the order their names first appear.
    const std::vector<TPart> &Journals() const { return m_parts; }
    QString Error;

private:
    TPart *partOf(const QString &name);
    std::vector<TPart> m_parts;
};

// The entry of one Bible or Text item; null with *error set when a number
// is not decimal or out of its range, or when more runs are counted than the
// item has children or any selection has. A missing attribute gives an empty
// text or 0.
std::unique_ptr<TQuote> ReadBibleItem(const TJournalElement &item, QString *error = nullptr);
std::unique_ptr<TQuote> ReadTextItem(const TJournalElement &item);

// Where the lists of a journal file that was refused are written instead, so
// that the file stays as it is: "<file>.new", or with a number when that
// exists already ("<file>.new2" and on).
QString RefusedJournalSaveName(const QString &fileName);
