#pragma once
// The book files of BibleQuote module folders: finding where each chapter
// begins (the module's chapter sign), splitting a chapter into tag and text
// tokens, and the small state machine that turns the tokens into verse texts.
// A book is read either whole from memory or, on demand, through two fixed
// windows of the file. Both ways decode text the same way: once per text
// token, with UTF-8 or the module's code page, then character references.
#include "modules/ModuleItemUnit.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// Named character references of book files and the characters they stand for.
using THtmlEntityList = QHash<QString, QChar>;
// The named references of HTML, with the entries of the shared entity table
// (HtmlEntities) in place of HTML's own for the names both have.
THtmlEntityList BuildHtmlEntityList();

// What the parser needs to know of the module being read. The module folder
// reader fills it from "bibleqt.ini" and per book.
struct TBookReadState
{
    // Opens a chapter; matched byte for byte with its letter case.
    QByteArray ChapterSign;
    // Opens a verse; upper case, in angle brackets.
    QByteArray VerseSign;
    // Digit runs in verse texts are Strong numbers and are cut.
    bool StrongNumbers = false;
    // The book being read is UTF-8; otherwise it is in CodePage.
    bool ModuleIsUtf8 = false;
    // Code page of the module's font charset.
    int CodePage = 1251;
    // Set at a verse sign until the verse's first text has lost its leading blanks.
    bool TrimVerseText = false;
    THtmlEntityList HtmlEntityList = BuildHtmlEntityList();

    // A text token of the book as text.
    QString DecodeText(QByteArrayView bytes) const;
};

// One token of a book file: a tag ("<" to ">", upper-cased) or a run of text.
struct TBookToken
{
    QByteArray Bytes;
    bool IsTag = false;
    // A CR or LF ended the text, or followed the tag before the next printable byte.
    bool LineBreak = false;

    // Stands for the end of the chapter's region.
    bool IsEnd() const;
};

// The tag returned when the region ends before a token is complete.
extern const QByteArray BookEndSentinel;

// A part of a book held in memory: Pos up to End.
struct TBookBufferCursor
{
    QByteArrayView Text;
    qsizetype Pos = 0;
    qsizetype End = 0;
};

// Reads a book file through two windows, so that a large file is never held
// whole; chapters are found with one forward pass.
class BookFileReader
{
public:
    static constexpr qint64 WindowSize = 153600;

    BookFileReader() = default;
    BookFileReader(const BookFileReader &) = delete;
    BookFileReader &operator=(const BookFileReader &) = delete;

    // False when the file does not exist, cannot be opened or is larger than
    // BookFileMaxSize. Fills the first window.
    bool Open(const QString &path);
    void Close();
    // Moves to the offset, reusing a window that holds it.
    void Seek(qint64 offset);
    // The byte at the position, which then advances; 0 and the end flag at the end of the file.
    uchar NextByte();
    // The byte at the position without advancing; -1 at the end of the file.
    int PeekByte();
    // Offset of the next occurrence of the sign from the position on (the
    // position is left after it), or -1 when the file ends first.
    qint64 FindSign(QByteArrayView sign);

    qint64 Size() const { return m_size; }
    qint64 Position() const { return m_pos; }
    bool AtEnd() const { return m_end; }
    // The start of the file as the first window holds it.
    QByteArrayView Head() const;
    // Whether the text up to the first NUL is UTF-8 without saying so
    // (CodePage::looksLikeUtf8). Reads the file once through the second window.
    bool LooksLikeUtf8();

private:
    struct Window
    {
        QByteArray Data;
        qint64 From = -1;
        bool Holds(qint64 offset) const { return From >= 0 && offset >= From && offset < From + Data.size(); }
    };
    void fill(int window, qint64 from);
    const Window *windowAt(qint64 offset);

    QFile m_file;
    qint64 m_size = 0;
    qint64 m_pos = 0;
    bool m_end = false;
    Window m_windows[2];
    int m_current = 0;
};

// The region of a file read on demand: the reader's position up to End.
struct TBookFileCursor
{
    BookFileReader &Reader;
    qint64 End = 0;
};

// The next token of the region. Control characters before it are skipped; an
// unfinished tag at the region's end gives the end sentinel, unfinished text
// is handed out as it stands (the last line of a file may lack its line break).
void NextBookToken(TBookBufferCursor &cursor, TBookToken &token);
void NextBookToken(TBookFileCursor &cursor, TBookToken &token);

// The verse state machine of one chapter.
struct TVerseMachine
{
    enum TState { WaitVerse = 0, VerseSignSeen = 1, FirstLine = 2, NextLines = 3, Finished = 4 };
    TState State = WaitVerse;
    // The verse being built.
    QString Verse;
};

// Feeds one token; `text` is the token decoded (used for text tokens only).
// Finished verses are appended to `verses`, numbered "n. " when addNumbers is set.
void VerseStep(TBookReadState &state, TVerseMachine &machine, const TBookToken &token, const QString &text,
               bool addNumbers, QStringList &verses);

// Character references decoded: "&#NNN;" and "&#xHH;" give the Unicode
// character (a number that names none, such as 0 or a surrogate, gives "?"),
// "&name;" the character of the entity list (BuildHtmlEntityList) or "?" for
// a name it lacks. A reference without its closing ";" stays as written.
QString DecodeEntities(QStringView text, const THtmlEntityList &entities);

// The verse number at the start of a text: at most 6 characters up to the
// first blank, read as an integer (-1 when they are not one). `used` counts
// those characters and the blanks after them.
int ParseVerseNumber(QStringView text, qsizetype &used);

// The text without its decimal digits; a run of digits that follows a blank
// takes that blank with it.
QString StripStrongNumbers(QStringView text);

// Offset of the next occurrence of the sign at or after pos, or -1; pos is
// left after the match (at the end when there is none).
qsizetype FindSignInBuffer(QByteArrayView text, qsizetype &pos, QByteArrayView sign);

// Gives each label, in order, the offset of the next occurrence of the chapter
// sign (TChapterLabel::NotFound once there is none). `skipSigns` occurrences
// are passed over first (the introduction of a module with a chapter zero).
void FindChapterOffsets(QByteArrayView book, QByteArrayView chapterSign, QList<TChapterLabel> &labels,
                        int skipSigns = 0);
void FindChapterOffsets(BookFileReader &reader, QByteArrayView chapterSign, QList<TChapterLabel> &labels,
                        int skipSigns = 0);

// The text of a book held in memory: up to its first NUL byte.
QByteArrayView BookText(const QByteArray &book);

// Reads chapter `chapter` (counted from 0) into `verses`. Its region runs from
// its label's offset to the next label's offset (the end of the text for the
// last chapter, or when that offset is 0 or not found); a chapter whose sign
// was not found reads nothing.
void ReadChapterFromBuffer(TBookReadState &state, QByteArrayView book, bool addNumbers, QStringList &verses,
                           int chapter, const QList<TChapterLabel> &labels);
void ReadChapterFromFile(TBookReadState &state, BookFileReader &reader, const QList<TChapterLabel> &labels,
                         bool addNumbers, QStringList &verses, int chapter);
