#pragma once
// Single-byte Windows code pages: the fixed program code page (cp1251) with a
// table of our own, the charset-number map of module files, and decoding of
// any of them into QString.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace CodePage {

// The code page that stands in for "the ANSI code page" everywhere.
constexpr int Program = 1251;
constexpr int Utf8 = 65001;

// Charset number (as stored in fonts and modules) to code page; unknown -> 1251.
int fromCharset(int charset);

// Decodes bytes of a single-byte code page (874, 1250..1258) or of UTF-8 (65001).
// Bytes a code page leaves undefined map to the Unicode character of the same
// number, so nothing is lost and the bytes come back on encoding.
QString decode(const QByteArray &bytes, int codePage = Program);

// Encodes into a single-byte code page; characters the page lacks become '?'
// and clear *ok. With 65001 it encodes UTF-8.
QByteArray encode(const QString &text, int codePage = Program, bool *ok = nullptr);

// True when every character of the text has a byte in the code page.
bool fits(const QString &text, int codePage = Program);

// The cp1251 byte of a character, or -1 when cp1251 lacks it.
int cp1251Byte(QChar c);

// Strict UTF-8 check (no overlong forms, no surrogates, nothing above U+10FFFF).
bool isValidUtf8(QByteArrayView bytes);

// The strict check over bytes that come in pieces (a file read in windows; a
// sequence may be split between two pieces).
class Utf8Check
{
public:
    // False once the bytes seen can no longer be UTF-8; later pieces change nothing.
    bool feed(QByteArrayView bytes);
    // Every byte fed so far forms valid UTF-8, no sequence left open.
    bool valid() const { return !m_invalid && m_left == 0; }
    // Valid, and at least one byte was above 0x7F: UTF-8 text rather than ASCII.
    bool isUtf8Text() const { return valid() && m_nonAscii; }

private:
    bool m_invalid = false;
    bool m_nonAscii = false;
    // The sequence being read: its length, the continuation bytes still due, its value so far.
    int m_length = 0;
    int m_left = 0;
    char32_t m_code = 0;
};

// Text that does not say its encoding is UTF-8 when it is valid UTF-8 and
// holds a byte above 0x7F: text in a single-byte code page with letters from
// 0x80 up practically never is.
bool looksLikeUtf8(QByteArrayView bytes);

// Text files of the program (settings, hotkeys, language files): UTF-8 when they
// start with a byte-order mark or are valid UTF-8, otherwise cp1251.
QString decodeTextFile(const QByteArray &bytes);
// Written in cp1251 when every character fits and the bytes do not read back as
// UTF-8 text of other characters, else UTF-8 with a byte-order mark.
QByteArray encodeTextFile(const QString &text);

// The attribute texts of the program's XML files (templates, history and
// plans) are stored double-encoded: the text's UTF-8 bytes, each taken as a
// character of the program code page (0x98 as U+0098). Every text comes back
// whole from encodeAttributeText through decodeAttributeText.
QString encodeAttributeText(const QString &text);
// A value that does not decode that way (written by another tool) is taken
// as the text itself.
QString decodeAttributeText(const QString &stored);

} // namespace CodePage
