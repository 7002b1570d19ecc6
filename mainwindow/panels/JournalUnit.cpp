/*
 * Compares, captions and draws the entries of the quote journals, and carries them to XML and
 * back. Each TQuoteJournal passes its rows to a TJournalWriter, whose constructor opens the root
 * element and whose Bytes closes it, so Bytes comes last. In the other direction Load checks a
 * file and hands it to Read, which Parse also uses for bytes in memory. Read fills m_parts, either
 * entry by entry or, for a history, from raw elements held back until the whole document has
 * proved well-formed. On damage the parts are dropped and Error says why, so no half-read document
 * is left.
 */
#include "mainwindow/panels/JournalUnit.h"

#include "core/ColorUnit.h"
#include "mainwindow/window/QuoteTextUnit.h"
#include "mainwindow/panels/SearchPanelUnit.h"
#include "platform/CodePage.h"
#include "platform/DelimitedText.h"
#include "platform/FileUtils.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <limits>

// The colour of a row's verse numbers.
static constexpr TColor VerseRunColor = 127;

QString DropLeadingVerseNumber(const QString &text)
{
    return ResultVerseText(text);
}

// The hyphen follows the reference without a space, so "Gen 1:1" gives "Gen 1:1- ...".
// DrawJournalRow builds its own text and does not use this caption.
QString BibleRowCaption(const TQuote &quote)
{
    return quote.Reference + QStringLiteral("- ") + DropLeadingVerseNumber(quote.Quote);
}

QString TextRowCaption(const TQuote &quote)
{
    return quote.Reference + QStringLiteral("- ") + quote.Quote;
}

// Texts are compared exactly, with case and spacing. The ranges count only when compareRanges is
// set, which TQuoteJournal does for every journal but the Text one.
bool QuoteRepeats(const TQuote &entry, const QString &reference, const QString &quote,
                  const TVersRangeList *ranges, bool compareRanges)
{
    if (entry.Reference != reference || entry.Quote != quote)
        return false;
    if (!compareRanges)
        return true;
    const TVersRangeList *own = entry.Ranges.get();
    // A missing list equals only another missing list. An empty list and no list are therefore
    // different.
    if (!own || !ranges)
        return !own && !ranges;
    // Equal counts keep the index below valid in both lists. Order matters too: 1-2, 5-5 does not
    // repeat 5-5, 1-2.
    if (own->Count() != ranges->Count())
        return false;
    for (qsizetype i = 0; i < own->Count(); ++i)
        if (own->Get(i)->From != ranges->Get(i)->From || own->Get(i)->To != ranges->Get(i)->To)
            return false;
    return true;
}

// Updates an entry in place. The font and charset are overwritten even with an empty name, while
// an empty reference, an empty quote or null ranges leave the old value standing, so this call
// cannot clear those three.
void SetJournalEntry(TQuote &entry, const QString &reference, const QString &quote,
                     std::unique_ptr<TVersRangeList> ranges, const QString &fontName, int charset)
{
    entry.QuoteFont = fontName;
    entry.QuoteCharSet = charset;
    if (!reference.isEmpty())
        entry.Reference = reference;
    if (!quote.isEmpty())
        entry.Quote = quote;
    if (ranges)
        entry.Ranges = std::move(ranges);
}

// The position fields hold 16 bits, while ClassIndex keeps the class as the full int. A cls of
// 40000 would leave -25536 in Class and 40000 in ClassIndex.
void SetJournalPosition(TQuote &entry, int verse, int chapter, int book, int cls)
{
    entry.Verse = qint16(verse);
    entry.Chapter = qint16(chapter);
    entry.Book = qint16(book);
    entry.Class = qint16(cls);
    entry.ClassIndex = cls;
}

// ===========================================================================
// The Bible and Text lists

TQuoteJournal::TQuoteJournal(const QString &name, bool history)
    : TJournalList<TQuote>([text = name == TextJournalName](const TQuote &last, const TQuote &entry) {
          // The base class is constructed before m_text exists, so the repeat test works from its
          // own captured copy of the flag.
          return QuoteRepeats(last, entry.Reference, entry.Quote, entry.Ranges.get(), !text);
      }),
      m_name(name), m_text(name == TextJournalName), m_capacity(history ? HistoryCapacity : 0)
{
}

// A row without an entry gives an empty string.
QString TQuoteJournal::Caption(int row) const
{
    const TQuote *entry = Get(row);
    if (!entry)
        return QString();
    return m_text ? TextRowCaption(*entry) : BibleRowCaption(*entry);
}

// Returns the row of an equal entry, or -1 with isLast false. Equality follows the same rule as
// the repeat test given to the list, so ranges are ignored in the Text journal.
int TQuoteJournal::Find(const QString &reference, const QString &quote, const TVersRangeList *ranges,
                        bool &isLast) const
{
    isLast = false;
    // Runs from the end, so of several equal entries the one with the highest row is found.
    for (int row = Count() - 1; row >= 0; --row)
        if (QuoteRepeats(*Get(row), reference, quote, ranges, !m_text)) {
            isLast = row == Count() - 1;
            return row;
        }
    return -1;
}

// The entry must not be null. Its texts are set before Add takes ownership, because the repeat
// test of the list compares them.
bool AppendBibleQuote(TQuoteJournal &journal, const QString &reference, std::unique_ptr<TQuote> entry,
                      const QString &quote)
{
    entry->Reference = reference;
    entry->Quote = quote;
    return journal.Add(std::move(entry));
}

// Sets the position first and leaves the texts and the adding to AppendBibleQuote, which takes the
// entry over.
bool AppendBibleItem(TQuoteJournal &journal, const QString &reference, std::unique_ptr<TQuote> entry, int verse,
                     int chapter, int book, int cls, const QString &quote)
{
    SetJournalPosition(*entry, verse, chapter, book, cls);
    return AppendBibleQuote(journal, reference, std::move(entry), quote);
}

// The page index is kept negated in Class: page 3 is stored as -3, and page 0 stays 0. It lasts
// only in memory, since WriteTextItem writes TextEntryClass instead.
bool AppendTextItem(TQuoteJournal &journal, const QString &reference, std::unique_ptr<TQuote> entry, int pageIndex,
                    const QString &quote)
{
    entry->Class = qint16(-pageIndex);
    return AppendBibleQuote(journal, reference, std::move(entry), quote);
}

// ===========================================================================
// Drawing

int DrawJournalRow(QPainter &painter, const QRect &rect, const TQuote &quote, bool selected, bool focused,
                   const QPalette &palette, const TJournalRowLook &look)
{
    // Full highlight colours need both selection and focus. A selected row without focus gets a
    // lightened highlight behind the ordinary text colours.
    const bool selectionColours = selected && focused;
    // The Unavailable callback is optional and is not asked for a row in full highlight, which is
    // never greyed.
    const bool grey = !selectionColours && look.Unavailable && look.Unavailable(quote);
    const QColor ink = grey ? palette.color(QPalette::Disabled, QPalette::Text)
                            : palette.color(QPalette::Active, selectionColours ? QPalette::HighlightedText : QPalette::Text);
    QColor back = palette.color(QPalette::Active, QPalette::Base);
    if (selectionColours)
        back = palette.color(QPalette::Active, QPalette::Highlight);
    else if (selected)
        back = TColorToQColor(LightenColor(QColorToTColor(palette.color(QPalette::Active, QPalette::Highlight)), 0.8f));
    painter.save();
    // Narrows a clip the painter already has, so that a partial repaint does not draw outside it.
    // Without one, the row's rectangle becomes the clip.
    painter.setClipRect(rect, painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    painter.fillRect(rect, back);

    int x = rect.left() + 2;
    QFont headFont = painter.font();
    headFont.setFamily(look.DefaultFontName);
    headFont.setUnderline(true);
    painter.setFont(headFont);
    const QFontMetrics headMetrics(headFont);
    // drawText with a point places the baseline there, so the ascent is added to bring the top of
    // the text to the top of the row.
    const int baseline = rect.top() + headMetrics.ascent();
    // Draws one part of the head and moves x past it, so the order of the calls is the order on
    // screen. On a highlighted or grey row the part's own colour gives way to ink.
    const auto piece = [&](const QString &text, const QColor &color) {
        painter.setPen(selectionColours || grey ? ink : color);
        painter.drawText(QPoint(x, baseline), text);
        x += headMetrics.horizontalAdvance(text);
    };
    // An entry without a reference is headed by the first short name of its book, if there is one.
    QString head = quote.Reference;
    if (head.isEmpty() && !quote.BookRecord->ShortNames.isEmpty())
        head = quote.BookRecord->ShortNames.first();
    piece(head, look.HeadColor);
    // Chapter and verse are stored from zero and shown from one: Chapter 0 with Verse 15 is drawn
    // as " 1:16".
    piece(QLatin1Char(' ') + QString::number(quote.Chapter + 1), look.ChapterColor);
    piece(QStringLiteral(":"), ink);
    const bool runs = quote.Ranges && !quote.Ranges->isEmpty();
    piece(runs ? RangesText(quote.Ranges.get()) : QString::number(quote.Verse + 1), TColorToQColor(VerseRunColor));
    // The head's width from the left edge of the row, including the margin of 2, is what the
    // caller gets back. The quote that follows is not part of it.
    const int headEnd = x - rect.left();

    // The painter still carries the head font here, so the underline has to be switched off again.
    QFont tailFont = painter.font();
    tailFont.setUnderline(false);
    tailFont.setFamily(quote.QuoteFont.isEmpty() ? look.DefaultFontName : quote.QuoteFont);
    painter.setFont(tailFont);
    painter.setPen(ink);
    // Uses the ascent of the quote's own font, which may differ from the head font, so the two
    // parts align at their tops.
    painter.drawText(QPoint(x, rect.top() + QFontMetrics(tailFont).ascent()),
                     QStringLiteral(" - ") + DropLeadingVerseNumber(quote.Quote));
    painter.restore();
    return headEnd;
}

// ===========================================================================
// Writing

TJournalWriter::TJournalWriter() : m_xml(std::make_unique<QXmlStreamWriter>(&m_buffer))
{
    m_xml->setAutoFormatting(true);
    m_xml->setAutoFormattingIndent(2);
    // The root stays open while the journals are written into it; Bytes closes it.
    m_xml->writeStartElement(JournalRootName);
}

// Defined here, where QXmlStreamWriter is a complete type, as the unique_ptr needs to delete it.
TJournalWriter::~TJournalWriter() = default;

// Must be paired with EndJournal, with the items written in between. The name is encoded here and
// decoded by the matching call in Read before it is compared.
void TJournalWriter::BeginJournal(const QString &name)
{
    m_xml->writeStartElement(JournalElementName);
    m_xml->writeAttribute(QStringLiteral("Name"), CodePage::encodeAttributeText(name));
}

void TJournalWriter::EndJournal()
{
    m_xml->writeEndElement();
}

namespace {

// An "Item" element opened with the texts every entry begins with.
void startItem(QXmlStreamWriter &xml, const TQuote &quote, const QString &caption)
{
    // Left open on return, so the caller can add its own values and must then close the element.
    xml.writeStartElement(JournalItemName);
    WriteJournalText(xml, "Caption", caption);
    WriteJournalText(xml, "Reference", quote.Reference);
    WriteJournalText(xml, "Quote", quote.Quote);
}

} // namespace

void TJournalWriter::WriteBibleItem(const TQuote &quote, const QString &caption)
{
    QXmlStreamWriter &xml = *m_xml;
    startItem(xml, quote, caption);
    WriteJournalNumber(xml, "Class", quote.Class);
    WriteJournalNumber(xml, "Book", quote.Book);
    WriteJournalNumber(xml, "Chapter", quote.Chapter);
    WriteJournalNumber(xml, "Verse", quote.Verse);
    WriteJournalText(xml, "QuoteFont", quote.QuoteFont);
    WriteJournalNumber(xml, "QuoteCharSet", quote.QuoteCharSet);
    WriteJournalText(xml, "ModuleShortName", quote.ModuleShortName);
    WriteJournalText(xml, "ModuleShortNameSecond", quote.ModuleShortNameSecond);
    // Quoting keeps a short name that itself contains a comma in one piece. ReadBibleItem splits
    // with the same two characters, so both places have to change together.
    WriteJournalText(xml, "ShortName", JoinDelimitedText(quote.BookRecord->ShortNames, QLatin1Char(','), QLatin1Char('"')));
    WriteJournalText(xml, "FullName", quote.BookRecord->FullName);
    // No ranges and an empty list are both written as 0, and both come back as no ranges.
    const int runs = quote.Ranges ? int(quote.Ranges->Count()) : 0;
    WriteJournalNumber(xml, "VersesRangeCount", runs);
    for (int i = 0; i < runs; ++i) {
        // The children are numbered from 0, but the reader takes them by position and does not
        // look at the number in the name.
        xml.writeStartElement(JournalRangePrefix + QString::number(i));
        WriteJournalNumber(xml, "From", quote.Ranges->Get(i)->From);
        WriteJournalNumber(xml, "To", quote.Ranges->Get(i)->To);
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

void TJournalWriter::WriteTextItem(const TQuote &quote, const QString &caption)
{
    QXmlStreamWriter &xml = *m_xml;
    startItem(xml, quote, caption);
    WriteJournalNumber(xml, "Class", TextEntryClass);
    xml.writeEndElement();
}

// Ends the document, so it is called once, after the last EndJournal.
QByteArray TJournalWriter::Bytes()
{
    m_xml->writeEndElement();
    m_xml->writeEndDocument();
    // The writer's own line ends become CR LF; line breaks inside values are
    // written as character references and stay as they are.
    QByteArray bytes = m_buffer;
    // Without an XML declaration the formatting can put a line break before the root. It is
    // removed so that the bytes begin with the root tag.
    while (bytes.startsWith('\n'))
        bytes.remove(0, 1);
    bytes.replace("\n", "\r\n");
    return bytes;
}

// ===========================================================================
// Reading

namespace {

// Limits for the numbers read below. -Short - 1 is -32768, so the pair covers all of qint16, the
// type of the position fields. -Int leaves out just the lowest int.
constexpr int Short = std::numeric_limits<qint16>::max();
constexpr int Int = std::numeric_limits<int>::max();

// The numbers of a Bible item, checked; false with *error set as
// ReadBibleItem sets it.
struct TBibleNumbers
{
    int cls = 0, book = 0, chapter = 0, verse = 0, charset = 0, runs = 0;
};

// Stops at the first number that does not read, so the error describes that one.
bool readBibleNumbers(const TJournalElement &item, TBibleNumbers &n, QString *error)
{
    if (!ReadJournalNumber(item, "Class", -Short - 1, Short, n.cls, error) ||
        !ReadJournalNumber(item, "Book", -Short - 1, Short, n.book, error) ||
        !ReadJournalNumber(item, "Chapter", -Short - 1, Short, n.chapter, error) ||
        !ReadJournalNumber(item, "Verse", -Short - 1, Short, n.verse, error) ||
        !ReadJournalNumber(item, "QuoteCharSet", -Int, Int, n.charset, error) ||
        !ReadJournalNumber(item, "VersesRangeCount", -Int, Int, n.runs, error))
        return false;
    // The count may not exceed the children present, which keeps the indexing below in bounds.
    // Surplus children are accepted, and a negative count passes and means no runs.
    if (n.runs > MaxVerseRuns || n.runs > qsizetype(item.Children.size())) {
        if (error)
            *error = QStringLiteral("VersesRangeCount=\"%1\" (line %2)").arg(n.runs).arg(item.lineNumber());
        return false;
    }
    // Checks both ends of every run now, so that ReadBibleItem can read them again without looking
    // at the result.
    for (int i = 0; i < n.runs; ++i) {
        int from = 0, to = 0;
        if (!ReadJournalNumber(item.Children[size_t(i)], "From", -Int, Int, from, error) ||
            !ReadJournalNumber(item.Children[size_t(i)], "To", -Int, Int, to, error))
            return false;
    }
    return true;
}

// The element the reader stands on: its name, attributes and line.
void takeElement(const QXmlStreamReader &xml, TJournalElement &element)
{
    // Copied into a string, because the reader's view of the name does not outlive its next step.
    element.Name = xml.name().toString();
    element.Attributes = xml.attributes();
    element.Line = xml.lineNumber();
    // Read uses one element for item after item, so the children of the previous item must go.
    element.Children.clear();
}

QString tooLargeError()
{
    return QStringLiteral("The file is larger than %1 bytes (%2 MB), more than a file of its kind holds")
        .arg(JournalFileMaxSize)
        .arg(double(JournalFileMaxSize) / (1024 * 1024), 0, 'g', 3);
}

} // namespace

// Returns null only when the numbers do not pass readBibleNumbers, with *error set if the caller
// gave one. The saved caption is not read back.
std::unique_ptr<TQuote> ReadBibleItem(const TJournalElement &item, QString *error)
{
    TBibleNumbers n;
    if (!readBibleNumbers(item, n, error))
        return nullptr;
    auto quote = std::make_unique<TQuote>(n.cls, n.book, n.chapter, n.verse);
    quote->ClassIndex = n.cls;
    quote->Reference = ReadJournalText(item, "Reference");
    quote->Quote = ReadJournalText(item, "Quote");
    quote->QuoteFont = ReadJournalText(item, "QuoteFont");
    quote->QuoteCharSet = n.charset;
    quote->ModuleShortName = ReadJournalText(item, "ModuleShortName");
    quote->ModuleShortNameSecond = ReadJournalText(item, "ModuleShortNameSecond");
    quote->BookRecord->ShortNames = SplitDelimitedText(ReadJournalText(item, "ShortName"), QLatin1Char(','), QLatin1Char('"'));
    quote->BookRecord->FullName = ReadJournalText(item, "FullName");
    // With no runs Ranges stays null rather than empty, which matters to QuoteRepeats.
    if (n.runs > 0) {
        quote->Ranges = std::make_unique<TVersRangeList>();
        for (int i = 0; i < n.runs; ++i) {
            int from = 0, to = 0;
            ReadJournalNumber(item.Children[size_t(i)], "From", -Int, Int, from, nullptr);
            ReadJournalNumber(item.Children[size_t(i)], "To", -Int, Int, to, nullptr);
            quote->Ranges->Add(new TVersRange(from, to));
        }
    }
    return quote;
}

// Cannot fail. Whatever class the item carries is ignored and TextEntryClass is set.
std::unique_ptr<TQuote> ReadTextItem(const TJournalElement &item)
{
    auto quote = std::make_unique<TQuote>();
    quote->Reference = ReadJournalText(item, "Reference");
    quote->Quote = ReadJournalText(item, "Quote");
    quote->Class = qint16(TextEntryClass);
    return quote;
}

void TQuoteJournal::Write(TJournalWriter &writer) const
{
    writer.BeginJournal(m_name);
    for (int row = 0; row < Count(); ++row)
        m_text ? writer.WriteTextItem(*Get(row), Caption(row)) : writer.WriteBibleItem(*Get(row), Caption(row));
    writer.EndJournal();
}

// Finds the part or creates it, so several journals of one name in a document are merged. Only the
// Bible and Text parts get a quote list; the others keep their raw elements. Read asks again for
// each journal and does not hold the pointer across a call that may add a part.
TJournalDocument::TPart *TJournalDocument::partOf(const QString &name)
{
    for (TPart &part : m_parts)
        if (part.Name == name)
            return &part;
    TPart &part = m_parts.emplace_back();
    part.Name = name;
    if (name == BibleJournalName || name == TextJournalName)
        part.Quotes = std::make_unique<TQuoteJournal>(name, false);
    return &part;
}

// jdMissing leaves Error empty, while jdDamaged comes with a text in Error and no parts.
TJournalDocument::TState TJournalDocument::Load(const QString &fileName, const TJournalSelection &selection)
{
    Error.clear();
    m_parts.clear();
    // Written back later: what a killed save of it left goes now.
    FileUtils::removeStaleTemporariesOf(fileName);
    // A directory of that name counts as missing too.
    if (!QFileInfo(fileName).isFile())
        return jdMissing;
    QFile file;
    if (!FileUtils::openRegularFile(file, fileName, &Error))
        return jdDamaged;
    // Looked at before anything is read: a sparse file of gigabytes costs nothing.
    if (file.size() > JournalFileMaxSize) {
        Error = tooLargeError();
        return jdDamaged;
    }
    const TState state = Read(file, selection);
    // Grown while it was read.
    if (state == jdRead && file.pos() > JournalFileMaxSize) {
        m_parts.clear();
        Error = tooLargeError();
        return jdDamaged;
    }
    return state;
}

// Reads like Load but without its size limit.
TJournalDocument::TState TJournalDocument::Parse(const QByteArray &bytes, const TJournalSelection &selection)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return Read(buffer, selection);
}

TJournalDocument::TState TJournalDocument::Read(QIODevice &device, const TJournalSelection &selection)
{
    Error.clear();
    m_parts.clear();
    const auto damaged = [this](const QString &error) {
        Error = error;
        m_parts.clear();
        return jdDamaged;
    };
    // An empty JournalName sets no restriction. With one set, only that journal passes, and it
    // must still be Bible, Text or a listed plugin name.
    const auto wanted = [&selection](const QString &name) {
        if (!selection.JournalName.isEmpty() && name != selection.JournalName)
            return false;
        return name == BibleJournalName || name == TextJournalName || selection.PluginNames.contains(name);
    };
    QXmlStreamReader xml(&device);
    // Counts across all wanted journals of the document, not for each one.
    int planEntries = 0;
    // Of the root's children only the "Journal" elements count, of theirs
    // every element is an item, whatever its name.
    if (xml.readNextStartElement() && xml.name() == JournalRootName) {
        while (xml.readNextStartElement()) {
            if (xml.name() != JournalElementName) {
                xml.skipCurrentElement();
                continue;
            }
            const QString name = CodePage::decodeAttributeText(xml.attributes().value(QStringLiteral("Name")).toString());
            const bool bible = name == BibleJournalName;
            // A journal that is not wanted has a null part. Its items are still walked, and those
            // of a Bible journal are still checked.
            TPart *part = wanted(name) ? partOf(name) : nullptr;
            TJournalElement item;
            while (xml.readNextStartElement()) {
                takeElement(xml, item);
                // A Bible item's verse runs are read from its first children;
                // no other child is kept.
                int runs = 0;
                // A failure is ignored here, since readBibleNumbers reads the same value again
                // below and reports it.
                if (bible)
                    ReadJournalNumber(item, "VersesRangeCount", -Int, Int, runs, nullptr);
                // Bounds the memory a false count can claim. A negative count keeps nothing, and a
                // huge one keeps one child more than MaxVerseRuns before readBibleNumbers refuses
                // it.
                const qsizetype keep = qBound(0, runs, MaxVerseRuns + 1);
                while (xml.readNextStartElement()) {
                    if (qsizetype(item.Children.size()) < keep)
                        takeElement(xml, item.Children.emplace_back());
                    // Moves to the end of the child, nested elements included. Otherwise the next
                    // readNextStartElement would step into it.
                    xml.skipCurrentElement();
                }
                // An item cut short by an XML error is not judged by its numbers; the error is
                // reported after the loops.
                if (xml.hasError())
                    break;
                // Every entry of a Bible journal must read before any is taken.
                QString error;
                TBibleNumbers numbers;
                if (bible && !readBibleNumbers(item, numbers, &error))
                    return damaged(error);
                if (!part)
                    continue;
                if (selection.History) {
                    // Only the last items can stay; the Bible and Text ones
                    // become entries once the file is read whole.
                    part->Items.push_back(item);
                    // Keeps a sliding window: once the limit is passed, each new item pushes out
                    // the oldest, so memory stays bounded however long the journal is.
                    if (part->Items.size() > size_t(HistoryReadItems))
                        part->Items.pop_front();
                    continue;
                }
                // Counted before the comparison, so exactly PlanMaxEntries entries are accepted
                // and the next one is refused.
                if (++planEntries > PlanMaxEntries)
                    return damaged(QStringLiteral("The plan holds more than %1 entries, more than any service's plan")
                                       .arg(PlanMaxEntries));
                // ReadBibleItem cannot return null here, because the same item has just passed
                // readBibleNumbers.
                if (part->Quotes)
                    part->Quotes->Add(bible ? ReadBibleItem(item) : ReadTextItem(item));
                else
                    part->Items.push_back(item);
            }
        }
    }
    // The rest too: a document that is not well-formed to its end is damaged.
    while (!xml.atEnd())
        xml.readNext();
    // Also catches errors that ended the loops above, where readNextStartElement returns false
    // just as it does at the end of an element. A well-formed document with another root gets past
    // this and reads as jdRead with no parts.
    if (xml.hasError())
        return damaged(QStringLiteral("%1 (%2:%3)").arg(xml.errorString()).arg(xml.lineNumber()).arg(xml.columnNumber()));
    // Turns the held-back history items into entries. Plugin parts have no quote list and keep
    // their items.
    for (TPart &part : m_parts) {
        if (!part.Quotes || part.Items.empty())
            continue;
        // Added in file order. The list was made by partOf without a history capacity, so the
        // limit is passed with each call.
        for (const TJournalElement &item : part.Items)
            part.Quotes->Add(part.Name == BibleJournalName ? ReadBibleItem(item) : ReadTextItem(item), HistoryCapacity);
        part.Items.clear();
    }
    return jdRead;
}

// Gives the first free name in the order "a.xml.new", "a.xml.new2", "a.xml.new3". The file is not
// created, so the name is not reserved.
QString RefusedJournalSaveName(const QString &fileName)
{
    QString name = fileName + QStringLiteral(".new");
    // exists follows links and is false for one whose target is gone, so links are tested
    // separately and such a name is passed over as taken.
    for (int n = 2; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++n)
        name = fileName + QStringLiteral(".new%1").arg(n);
    return name;
}
