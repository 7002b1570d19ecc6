/*
 * Turns the bytes of a book into the verses of one chapter. First the chapter sign is searched
 * through the book and its offsets are stored in the labels; a chapter is then the bytes from its
 * own offset to the next one. That region is cut into tags and text runs, and a state machine
 * joins the text runs into verses. The same templates serve a book held in memory and one read
 * through two file windows. The labels must come from the same bytes that are read later, and the
 * signs and encoding in the read state must be set beforehand.
 */
#include "modules/BookParserUnit.h"

#include "core/FileUnit.h"
#include "core/TextUnit.h"
#include "platform/CodePage.h"
#include "platform/FileUtils.h"

#include <limits>

const QByteArray BookEndSentinel = QByteArrayLiteral("<$$$$$$$>");

namespace {

// Written in capitals because the tokenizer raises the letters of every tag before it is compared.
// The whole tag must match, so a tag with attributes is not a line break here.
const QByteArray LineBreakTag = QByteArrayLiteral("<BR>");
const QString BarSeparator = QStringLiteral(" | ");

bool isLineEnd(int c)
{
    return c == '\r' || c == '\n';
}

// Byte sources of the tokenizer: peek gives -1 at the end of the region.
struct BufferSource
{
    // A reference, so the source can be passed by value while the caller's cursor still moves on.
    TBookBufferCursor &c;
    // The cast keeps bytes from 0x80 up positive: 0xFF becomes 255 and is not mistaken for the
    // end, nor for a control byte.
    int peek() const { return c.Pos < c.End ? uchar(c.Text[c.Pos]) : -1; }
    void advance() { ++c.Pos; }
};

struct FileSource
{
    TBookFileCursor &c;
    int peek() const { return c.Reader.Position() < c.End ? c.Reader.PeekByte() : -1; }
    void advance() { c.Reader.NextByte(); }
};

// Reads one token: a tag in capitals, a text run, or the sentinel at the end of the region.
// LineBreak tells that a line end followed the token. Control bytes in front of a token are
// skipped without setting it, so of "\r\n" after a text the "\r" ends that token and the "\n" is
// passed over by the next call.
template <class Source>
void nextToken(Source src, TBookToken &token)
{
    QByteArray &out = token.Bytes;
    out.clear();
    token.IsTag = false;
    token.LineBreak = false;

    int c = src.peek();
    while (c >= 0 && c < ' ') {
        src.advance();
        c = src.peek();
    }
    if (c < 0) {
        out = BookEndSentinel;
        token.IsTag = true;
        return;
    }

    if (c == '<') {
        src.advance();
        out += '<';
        for (;;) {
            c = src.peek();
            if (c < 0) {
                // A tag still open at the end of the region is dropped and counts as the end.
                out = BookEndSentinel;
                token.IsTag = true;
                return;
            }
            src.advance();
            if (c == '<') {
                // A second '<' starts the tag afresh: "<i<b>" gives "<B>".
                out.truncate(1);
                continue;
            }
            if (isLineEnd(c)) {
                // A line end inside a tag vanishes together with the control bytes after it, but
                // blanks stay: "<a\r\n href>" gives "<A HREF>".
                while ((c = src.peek()) >= 0 && c < ' ')
                    src.advance();
                continue;
            }
            out += char(c);
            if (c == '>')
                break;
        }
        // Tags compare without regard to the case of their ASCII letters.
        for (char &b : out)
            if (b >= 'a' && b <= 'z')
                b = char(b - 'a' + 'A');
        while ((c = src.peek()) >= 0 && c < ' ') {
            if (isLineEnd(c))
                token.LineBreak = true;
            src.advance();
        }
        token.IsTag = true;
        return;
    }

    for (;;) {
        c = src.peek();
        // The '<' is left unread so that the next call begins with the tag.
        if (c < 0 || c == '<')
            return;
        src.advance();
        if (isLineEnd(c)) {
            token.LineBreak = true;
            return;
        }
        // A stray '>' discards the text gathered before it and is itself kept: "ab>cd" gives
        // ">cd".
        if (c == '>')
            out.clear();
        out += char(c);
    }
}

// Feeds tokens to VerseStep until the sentinel, which every working state answers by going to
// Finished. Text before the first verse sign is not decoded, since WaitVerse ignores it.
template <class Cursor>
void readChapter(TBookReadState &state, Cursor &cursor, bool addNumbers, QStringList &verses)
{
    TVerseMachine machine;
    TBookToken token;
    token.Bytes.reserve(1024);
    QString text;
    while (machine.State != TVerseMachine::Finished) {
        NextBookToken(cursor, token);
        text.clear();
        if (!token.IsTag && machine.State != TVerseMachine::WaitVerse) {
            text = state.DecodeText(token.Bytes);
            // Entities are resolved after decoding, so a reference gives its character whatever
            // the book's encoding is.
            if (text.contains(QLatin1Char('&')))
                text = DecodeEntities(text, state.HtmlEntityList);
        }
        VerseStep(state, machine, token, text, addNumbers, verses);
    }
}

// Ends the verse being gathered and clears it for the next one. A verse left empty after trimming
// is not appended, so a position in the list need not equal the verse number.
void finishVerse(TVerseMachine &machine, QStringList &verses)
{
    const QString verse = TrimBlanks(ItalicTagsToParentheses(machine.Verse));
    if (!verse.isEmpty())
        verses.append(verse);
    machine.Verse.clear();
}

// Only the plain space counts as blank; tabs and no-break spaces do not.
bool isBlank(QChar c)
{
    return c == QLatin1Char(' ');
}

// Region of a chapter in a text of textEnd bytes: from its label's offset to
// the next label's offset when that marks a found sign. False when the
// chapter's sign was not found inside the text.
bool chapterRegion(const QList<TChapterLabel> &labels, int chapter, qint64 textEnd, qint64 &start, qint64 &end)
{
    if (chapter < 0 || chapter >= labels.size())
        return false;
    start = labels[chapter].Offset;
    if (start == TChapterLabel::NotFound || start < 0 || start >= textEnd)
        return false;
    end = textEnd;
    if (chapter + 1 < labels.size()) {
        // With offsets 100, 400 and NotFound in a text of 900 bytes, chapter 0 is 100 to 400 and
        // chapter 1 is 400 to 900. A next offset of 0 also sets no bound.
        const qint32 next = labels[chapter + 1].Offset;
        if (next != 0 && next != TChapterLabel::NotFound)
            end = qMin<qint64>(next, textEnd);
    }
    return true;
}

// Gives each label the offset the next call of findSign returns, after
// skipSigns calls passed over.
template <class FindSign>
void assignChapterOffsets(QList<TChapterLabel> &labels, int skipSigns, FindSign findSign)
{
    for (int i = 0; i < skipSigns; ++i)
        findSign();
    // Once the sign runs out, findSign keeps giving -1, so the remaining labels all become
    // NotFound. An offset too large for the label's 32 bits is treated the same way.
    for (TChapterLabel &label : labels) {
        const qint64 at = findSign();
        label.Offset = at < 0 || at >= TChapterLabel::NotFound ? TChapterLabel::NotFound : qint32(at);
    }
}

} // namespace

THtmlEntityList BuildHtmlEntityList()
{
    THtmlEntityList list;
    for (const THtmlEntity &e : HtmlCharacterReferences)
        list.insert(QString::fromLatin1(e.Name), QChar(e.Code));
    for (const THtmlEntity &e : HtmlEntities) {
        // An entry with a null or empty name ends this table, so the names in use must stand
        // before it.
        if (!e.Name || !*e.Name)
            break;
        list.insert(QString::fromLatin1(e.Name), QChar(e.Code));
    }
    return list;
}

QString TBookReadState::DecodeText(QByteArrayView bytes) const
{
    if (ModuleIsUtf8)
        return QString::fromUtf8(bytes);
    // fromRawData wraps the bytes without copying them, so they must stay alive during the call.
    return CodePage::decode(QByteArray::fromRawData(bytes.data(), bytes.size()), CodePage);
}

bool TBookToken::IsEnd() const
{
    return IsTag && Bytes == BookEndSentinel;
}

void NextBookToken(TBookBufferCursor &cursor, TBookToken &token)
{
    nextToken(BufferSource{cursor}, token);
}

void NextBookToken(TBookFileCursor &cursor, TBookToken &token)
{
    nextToken(FileSource{cursor}, token);
}

// Takes one token through the verse machine; `text` is the token decoded, and empty for tags. A
// tag opens a verse only when its capitalised bytes equal VerseSign, so the sign must be in
// capitals too. After a verse's first text, another sign is heeded only once a line end has been
// met: on the first line it is passed over.
void VerseStep(TBookReadState &state, TVerseMachine &m, const TBookToken &token, const QString &text,
               bool addNumbers, QStringList &verses)
{
    const bool end = token.IsEnd();
    const bool verseSign = token.IsTag && !end && token.Bytes == state.VerseSign;
    const bool lineBreakTag = token.IsTag && token.Bytes == LineBreakTag;
    auto cutStrong = [&](QStringView t) { return state.StrongNumbers ? StripStrongNumbers(t) : t.toString(); };

    switch (m.State) {
    case TVerseMachine::WaitVerse:
        if (end) {
            finishVerse(m, verses);
            m.State = TVerseMachine::Finished;
        } else if (verseSign) {
            m.State = TVerseMachine::VerseSignSeen;
        }
        return;

    case TVerseMachine::VerseSignSeen:
        // Makes FirstLine drop the blanks before its first text run. With numbers added,
        // "<SUP>5</SUP> In" after a verse sign gives "5. " from the first run and "In" from the
        // second, so "5. In" and not two blanks.
        state.TrimVerseText = true;
        if (end) {
            finishVerse(m, verses);
            m.State = TVerseMachine::Finished;
        } else if (!token.IsTag) {
            qsizetype used = 0;
            // The number is taken off before cutStrong sees the rest, as that would remove its
            // digits too.
            const int n = ParseVerseNumber(text, used);
            if (n > 0) {
                if (addNumbers)
                    m.Verse += QString::number(n) + QStringLiteral(". ");
                m.Verse += cutStrong(QStringView(text).sliced(used));
            } else {
                m.Verse += text;
            }
            m.State = token.LineBreak ? TVerseMachine::NextLines : TVerseMachine::FirstLine;
        } else if (token.LineBreak) {
            m.State = TVerseMachine::NextLines;
        }
        return;

    case TVerseMachine::FirstLine:
        // The line end comes after this token, so its own text is still handled as first-line text
        // below.
        if (token.LineBreak)
            m.State = TVerseMachine::NextLines;
        if (end) {
            finishVerse(m, verses);
            m.State = TVerseMachine::Finished;
        } else if (!token.IsTag) {
            QStringView t = text;
            if (state.TrimVerseText) {
                while (!t.isEmpty() && isBlank(t.front()))
                    t = t.sliced(1);
                state.TrimVerseText = false;
            }
            m.Verse += cutStrong(t);
        } else if (lineBreakTag) {
            m.Verse += BarSeparator;
        }
        return;

    case TVerseMachine::NextLines:
        if (end) {
            finishVerse(m, verses);
            m.State = TVerseMachine::Finished;
        } else if (verseSign) {
            finishVerse(m, verses);
            m.State = TVerseMachine::VerseSignSeen;
        } else if (!token.IsTag) {
            const QString t = cutStrong(text);
            // Runs after the first line are joined with one blank when neither side has one:
            // "light" and "and" give "light and". This holds for runs parted by a tag as well as
            // by a line end.
            if (!m.Verse.isEmpty() && !isBlank(m.Verse.back()) && !t.isEmpty() && !isBlank(t.front()))
                m.Verse += QLatin1Char(' ');
            m.Verse += t;
        } else if (lineBreakTag) {
            m.Verse += BarSeparator;
        }
        return;

    case TVerseMachine::Finished:
        return;
    }
}

// Replaces "&name;", "&#65;" and "&#x41;" by their characters, and a reference with an unknown
// name or invalid number by '?'. The result is not scanned again: "&amp;lt;" becomes "&lt;".
QString DecodeEntities(QStringView text, const THtmlEntityList &entities)
{
    auto stops = [](QChar c) {
        switch (c.unicode()) {
        case 0: case '\n': case '\r': case ' ': case ';': case '<': case '>':
            return true;
        default:
            return false;
        }
    };
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype amp = text.indexOf(QLatin1Char('&'), i);
        if (amp < 0) {
            out += text.sliced(i);
            break;
        }
        out += text.sliced(i, amp - i);
        const bool numeric = amp + 1 < n && text[amp + 1] == QLatin1Char('#');
        const qsizetype start = amp + (numeric ? 2 : 1);
        qsizetype j = start;
        while (j < n && !stops(text[j]))
            ++j;
        const QStringView body = text.sliced(start, j - start);
        // In "a & b" the scan stops at the blank after '&', so the '&' is copied and the blank is
        // handled next. The position moves by at least one character, so the loop ends.
        if (j >= n || text[j] != QLatin1Char(';')) {
            // Not a reference: copied as written, decoding goes on at the stopping character.
            out += text.sliced(amp, j - amp);
            i = j;
            continue;
        }
        if (numeric) {
            bool ok = false;
            uint code = 0;
            if (body.startsWith(QLatin1Char('x')) || body.startsWith(QLatin1Char('X'))) {
                const QStringView hex = body.sliced(1);
                // A sign is refused here because toUInt would accept a leading plus.
                if (!hex.isEmpty() && hex.front() != QLatin1Char('+') && hex.front() != QLatin1Char('-'))
                    code = hex.toUInt(&ok, 16);
            } else if (!body.isEmpty() && body.front() != QLatin1Char('-')) {
                code = body.toUInt(&ok, 10);
            }
            // Zero, surrogates and values above 0x10FFFF are not characters and give '?'. A valid
            // code above 0xFFFF is written as two QChars.
            const bool character = ok && code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
            if (character) {
                const char32_t c = code;
                out += QString::fromUcs4(&c, 1);
            } else {
                out += QLatin1Char('?');
            }
        } else {
            const auto it = entities.constFind(body.toString());
            out += it != entities.constEnd() ? *it : QLatin1Char('?');
        }
        i = j + 1;
    }
    return out;
}

// Reads the number from at most six characters up to the first blank; `used` also covers the
// blanks after it. "12 In" returns 12 with `used` 3. Text that is empty or begins with a blank
// gives -1, and `used` is set even then, so the result must be tested first.
int ParseVerseNumber(QStringView text, qsizetype &used)
{
    qsizetype count = 0;
    while (count < text.size() && count < 6 && !isBlank(text[count]))
        ++count;
    used = count;
    while (used < text.size() && isBlank(text[used]))
        ++used;
    if (count == 0)
        return -1;
    return StrToIntDef(text.first(count).toLatin1(), -1);
}

// Removes every run of digits with one blank before it: "God 430 created 1254" becomes "God
// created". Numbers that belong to the wording go as well.
QString StripStrongNumbers(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            // The blank in front of a run goes with it.
            if (i > 0 && isBlank(text[i - 1]) && !out.isEmpty() && isBlank(out.back()))
                out.chop(1);
            // Stops on the last digit of the run; the loop's own step then moves past it.
            while (i + 1 < text.size() && text[i + 1] >= QLatin1Char('0') && text[i + 1] <= QLatin1Char('9'))
                ++i;
            continue;
        }
        out += c;
    }
    return out;
}

// Returns the next sign at or after `pos` and moves `pos` behind it, so found signs never overlap.
// A failed search puts `pos` at the end, which makes later calls fail at once.
qsizetype FindSignInBuffer(QByteArrayView text, qsizetype &pos, QByteArrayView sign)
{
    if (sign.isEmpty() || pos >= text.size()) {
        pos = text.size();
        return -1;
    }
    const qsizetype at = text.indexOf(sign, pos);
    if (at < 0) {
        pos = text.size();
        return -1;
    }
    pos = at + sign.size();
    return at;
}

void FindChapterOffsets(QByteArrayView book, QByteArrayView chapterSign, QList<TChapterLabel> &labels,
                        int skipSigns)
{
    qsizetype pos = 0;
    assignChapterOffsets(labels, skipSigns, [&] { return qint64(FindSignInBuffer(book, pos, chapterSign)); });
}

void FindChapterOffsets(BookFileReader &reader, QByteArrayView chapterSign, QList<TChapterLabel> &labels,
                        int skipSigns)
{
    // The search goes on from the reader's position, which may be anywhere after earlier reading.
    // Afterwards the reader no longer stands at the start.
    reader.Seek(0);
    assignChapterOffsets(labels, skipSigns, [&] { return reader.FindSign(chapterSign); });
}

// The text ends before the first NUL byte. The view points into `book`, which must outlive it.
QByteArrayView BookText(const QByteArray &book)
{
    const qsizetype nul = book.indexOf('\0');
    return QByteArrayView(book).first(nul < 0 ? book.size() : nul);
}

// Appends the chapter's verses without clearing the list first; a chapter whose sign was not found
// adds nothing.
void ReadChapterFromBuffer(TBookReadState &state, QByteArrayView book, bool addNumbers, QStringList &verses,
                           int chapter, const QList<TChapterLabel> &labels)
{
    qint64 start, end;
    if (!chapterRegion(labels, chapter, book.size(), start, end))
        return;
    TBookBufferCursor cursor{book, qsizetype(start), qsizetype(end)};
    readChapter(state, cursor, addNumbers, verses);
}

void ReadChapterFromFile(TBookReadState &state, BookFileReader &reader, const QList<TChapterLabel> &labels,
                         bool addNumbers, QStringList &verses, int chapter)
{
    qint64 start, end;
    if (!chapterRegion(labels, chapter, reader.Size(), start, end))
        return;
    // The cursor holds only the end of the region; the position lives in the reader and must be
    // set before the first token.
    reader.Seek(start);
    TBookFileCursor cursor{reader, end};
    readChapter(state, cursor, addNumbers, verses);
}

// On failure the reader is left closed with size 0, so reading from it gives the end at once. On
// success window 0 holds the start of the book, which Head relies on.
bool BookFileReader::Open(const QString &path)
{
    Close();
    if (!FileUtils::openRegularFile(m_file, path))
        return false;
    m_size = m_file.size();
    // Read through once or more for every chapter asked for: a file beyond
    // any book's size is refused as a book that cannot be opened.
    if (m_size > BookFileMaxSize) {
        Close();
        return false;
    }
    fill(0, 0);
    m_current = 0;
    return true;
}

void BookFileReader::Close()
{
    m_file.close();
    m_size = 0;
    m_pos = 0;
    m_end = false;
    for (Window &w : m_windows) {
        w.Data.clear();
        // Marks the window as unused; 0 would make Head take it for the start of the book.
        w.From = -1;
    }
    m_current = 0;
}

// Loads up to WindowSize bytes from `from`, cut at the size taken on opening. Both windows share
// one file position, hence the seek each time. A failed seek or read leaves the window empty, and
// a short read shortens it.
void BookFileReader::fill(int window, qint64 from)
{
    Window &w = m_windows[window];
    w.Data.resize(qsizetype(qMin(WindowSize, qMax<qint64>(0, m_size - from))));
    w.From = from;
    if (w.Data.isEmpty() || !m_file.seek(from)) {
        w.Data.clear();
        return;
    }
    const qint64 got = m_file.read(w.Data.data(), w.Data.size());
    w.Data.resize(qsizetype(qMax<qint64>(0, got)));
}

// Looks in the window used last, then in the other, which is refilled only if it lacks the offset.
// A search that steps back over a window border thus finds the earlier bytes still loaded. The
// pointer holds until the next fill.
const BookFileReader::Window *BookFileReader::windowAt(qint64 offset)
{
    if (m_windows[m_current].Holds(offset))
        return &m_windows[m_current];
    m_current = 1 - m_current;
    if (!m_windows[m_current].Holds(offset))
        fill(m_current, offset);
    return m_windows[m_current].Holds(offset) ? &m_windows[m_current] : nullptr;
}

void BookFileReader::Seek(qint64 offset)
{
    m_pos = qBound<qint64>(0, offset, m_size);
    m_end = false;
    if (m_pos < m_size)
        windowAt(m_pos);
}

// Gives 0 at the end without moving, and sets m_end, since a NUL in the file also reads as 0.
uchar BookFileReader::NextByte()
{
    const int c = PeekByte();
    if (c < 0) {
        m_end = true;
        return 0;
    }
    ++m_pos;
    return uchar(c);
}

int BookFileReader::PeekByte()
{
    if (m_pos >= m_size)
        return -1;
    const Window *w = windowAt(m_pos);
    if (!w)
        return -1; // the file shrank under us
    return uchar(w->Data[qsizetype(m_pos - w->From)]);
}

// Returns the offset of the next sign and leaves the position just behind it, or gives -1 at the
// end of the file. For the sign "<<H" in "<<<H", the attempt at 0 fails on the third byte and the
// one at 1 succeeds. An empty sign gives -1 and does not move.
qint64 BookFileReader::FindSign(QByteArrayView sign)
{
    if (sign.isEmpty())
        return -1;
    for (;;) {
        const qint64 start = m_pos;
        qsizetype matched = 0;
        while (matched < sign.size()) {
            const int c = PeekByte();
            if (c < 0) {
                m_end = true;
                return -1;
            }
            // PeekByte gives 0 to 255 while a plain char may be negative, so the byte is cast
            // before comparing.
            if (char(c) != sign[matched])
                break;
            ++m_pos;
            ++matched;
        }
        if (matched == sign.size())
            return start;
        // A partial match: the next attempt begins one byte after this one.
        m_pos = start + 1;
    }
}

// Checks the book window by window without moving the reading position. It loads into window 1 so
// that the start of the book stays in window 0.
bool BookFileReader::LooksLikeUtf8()
{
    CodePage::Utf8Check check;
    for (qint64 from = 0; from < m_size; from += WindowSize) {
        fill(1, from);
        const Window &w = m_windows[1];
        if (w.Data.isEmpty())
            break;
        // The text ends at its first NUL, as a book read whole does.
        const qsizetype nul = w.Data.indexOf('\0');
        // The bytes before a NUL are fed first, so they still count when the NUL ends the loop.
        if (!check.feed(QByteArrayView(w.Data).first(nul < 0 ? w.Data.size() : nul)) || nul >= 0)
            break;
    }
    return check.isUtf8Text();
}

// The first bytes of the book, at most one window, or nothing when neither window begins at offset
// 0 any more. Ask for it before reading moves far ahead, and do not keep the view across further
// reads, which may refill the window.
QByteArrayView BookFileReader::Head() const
{
    const Window &w = m_windows[0].From == 0 ? m_windows[0] : m_windows[1];
    return w.From == 0 ? QByteArrayView(w.Data) : QByteArrayView();
}
