#pragma once
// History and plan entries of the Bible and Text modes: the rows that own
// them, the rules that add them (no repeat of the last row, at most 30 in a
// history), the drawing of a Bible row with its clickable head, and the
// journal file that keeps them between runs ("History.ini", "PlanDef.ini"
// and plan files: one XML format whose attribute texts are double-encoded).
// Free of the main window, which only says where the rows go.
#include "mainwindow/QuoteUnit.h"

#include <QColor>
#include <QDomDocument>
#include <QListWidgetItem>
#include <QString>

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

// A row of a history or plan list: its caption and the entry it owns (freed
// with the row, so clearing or deleting rows frees their entries).
class TQuoteRow : public QListWidgetItem
{
public:
    static constexpr int RowType = QListWidgetItem::UserType + 31;
    TQuoteRow(const QString &caption, std::unique_ptr<TQuote> quote);
    TQuote *Quote() const { return m_quote.get(); }

private:
    std::unique_ptr<TQuote> m_quote;
};

// The entry a row of a history or plan list owns; null for another row.
TQuote *QuoteOfRow(const QListWidgetItem *item);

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
