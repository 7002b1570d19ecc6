/*
 * Converts text between QString and single-byte code pages or UTF-8, and recognises UTF-8 in raw
 * bytes. decode and encode look characters up in one table per code page, which is built on first
 * use and then kept unchanged. The text file and attribute functions combine these two with the
 * UTF-8 check, so that reading can tell which encoding was written.
 */
#include "platform/CodePage.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <array>
#include <iconv.h>
#include <map>

namespace CodePage {
namespace {

// Upper half of cp1251. 0x98 is unassigned in cp1251 and maps to U+0098, so
// text that went through a double encoding keeps its bytes.
const char16_t kCp1251High[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// Both directions of one code page. toUnicode has an entry for every byte, while fromUnicode keeps
// a single byte for each character, so a character listed twice encodes to one of its bytes only.
struct Table
{
    std::array<char16_t, 256> toUnicode{};
    QHash<char16_t, uchar> fromUnicode;
};

// QHash::insert replaces an existing value, so counting down from 255 leaves the lowest byte in
// place for a repeated character.
void fillReverse(Table &t)
{
    // Lower bytes first so that a character listed twice keeps its first byte.
    for (int b = 255; b >= 0; --b)
        t.fromUnicode.insert(t.toUnicode[b], uchar(b));
}

Table makeCp1251()
{
    Table t;
    for (int b = 0; b < 128; ++b)
        t.toUnicode[b] = char16_t(b);
    for (int b = 0; b < 128; ++b)
        t.toUnicode[128 + b] = kCp1251High[b];
    fillReverse(t);
    return t;
}

// Other code pages come from the C library's converters, one byte at a time;
// a byte the converter rejects keeps its own number as character.
Table makeFromIconv(int codePage)
{
    Table t;
    // Bytes 0 to 127 keep this identity mapping, as does the whole table when iconv has no
    // converter for the page.
    for (int b = 0; b < 256; ++b)
        t.toUnicode[b] = char16_t(b);
    const QByteArray name = "CP" + QByteArray::number(codePage);
    iconv_t cd = iconv_open("UTF-16LE", name.constData());
    if (cd != iconv_t(-1)) {
        for (int b = 128; b < 256; ++b) {
            char in = char(b);
            char16_t out[4] = {};
            char *inp = &in;
            char *outp = reinterpret_cast<char *>(out);
            // There is room for four UTF-16 units, 8 bytes, so that a longer result shows up: a
            // byte is accepted only when 6 bytes stay free, meaning exactly one unit was written.
            size_t inLeft = 1, outLeft = sizeof(out);
            // Returns the converter to its initial state, so that a rejected or held-back byte
            // cannot affect the next one.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            // cp1255 and cp1258 hold a base letter back for a following combining
            // mark: the second call flushes it.
            if (iconv(cd, &inp, &inLeft, &outp, &outLeft) != size_t(-1)
                && iconv(cd, nullptr, nullptr, &outp, &outLeft) != size_t(-1) && outLeft == sizeof(out) - 2)
                t.toUnicode[b] = out[0];
        }
        iconv_close(cd);
    }
    fillReverse(t);
    return t;
}

// The reference stays valid after the lock is released: std::map does not move its nodes when
// others are added, and entries are neither changed nor erased. The cp1251 table is complete
// before its first use and needs no lock.
const Table &table(int codePage)
{
    static const Table cp1251 = makeCp1251();
    if (codePage == 1251)
        return cp1251;
    static QMutex lock;
    static std::map<int, Table> others;
    QMutexLocker guard(&lock);
    auto it = others.find(codePage);
    if (it == others.end())
        it = others.emplace(codePage, makeFromIconv(codePage)).first;
    return it->second;
}

// Pages that pass here can be described by a 256-entry table. decode and encode use Program for
// any other number apart from Utf8.
bool isSingleByte(int codePage)
{
    return codePage == 874 || (codePage >= 1250 && codePage <= 1258);
}

} // namespace

// Maps Windows character set numbers to code pages; an unlisted number gives 1251, the same as the
// default character set, 1.
int fromCharset(int charset)
{
    switch (charset) {
    case 0: return 1252;
    case 1: return 1251;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    default: return 1251;
    }
}

QString decode(const QByteArray &bytes, int codePage)
{
    if (codePage == Utf8)
        return QString::fromUtf8(bytes);
    const Table &t = table(isSingleByte(codePage) ? codePage : Program);
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        d[i] = QChar(t.toUnicode[uchar(bytes[i])]);
    return out;
}

// Writes one byte per UTF-16 unit, so a character outside the basic plane becomes two question
// marks. A missing character clears ok but does not stop the loop, and the result always has the
// full length.
QByteArray encode(const QString &text, int codePage, bool *ok)
{
    if (ok)
        *ok = true;
    if (codePage == Utf8)
        return text.toUtf8();
    const Table &t = table(isSingleByte(codePage) ? codePage : Program);
    QByteArray out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 128) {
            out[i] = char(c);
            continue;
        }
        auto it = t.fromUnicode.constFind(c);
        if (it == t.fromUnicode.constEnd()) {
            out[i] = '?';
            if (ok)
                *ok = false;
        } else {
            out[i] = char(it.value());
        }
    }
    return out;
}

bool fits(const QString &text, int codePage)
{
    bool ok = true;
    encode(text, codePage, &ok);
    return ok;
}

// Returns -1 for a character cp1251 lacks. U+0410 stands at index 64 of the upper half and so
// gives 128 + 64 = 192.
int cp1251Byte(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 128)
        return u;
    const Table &t = table(1251);
    auto it = t.fromUnicode.constFind(u);
    return it == t.fromUnicode.constEnd() ? -1 : int(it.value());
}

// Input may arrive in pieces: the bytes still expected and the code gathered so far carry over
// between calls, so a sequence may be split anywhere. True means no error yet, though the last
// sequence may still be open. After an error every further call returns false.
bool Utf8Check::feed(QByteArrayView bytes)
{
    if (m_invalid)
        return false;
    // Smallest code that needs a sequence of each length, which rejects overlong forms: C0 80
    // gives 0, below 0x80. E2 82 AC gathers 0x02, 0x82, then 0x20AC, which is at least 0x800 and
    // passes.
    static const char32_t minimum[5] = {0, 0, 0x80, 0x800, 0x10000};
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char c = p[i];
        if (m_left > 0) {
            if ((c & 0xC0) != 0x80) {
                m_invalid = true;
                return false;
            }
            m_code = (m_code << 6) | (c & 0x3F);
            if (--m_left == 0
                && (m_code < minimum[m_length] || m_code > 0x10FFFF || (m_code >= 0xD800 && m_code <= 0xDFFF))) {
                m_invalid = true;
                return false;
            }
            continue;
        }
        if (c < 0x80)
            continue;
        m_nonAscii = true;
        if ((c & 0xE0) == 0xC0) { m_length = 2; m_code = c & 0x1F; }
        else if ((c & 0xF0) == 0xE0) { m_length = 3; m_code = c & 0x0F; }
        else if ((c & 0xF8) == 0xF0) { m_length = 4; m_code = c & 0x07; }
        else {
            // A continuation byte with no sequence open, or a byte from F8 up, cannot start a
            // character.
            m_invalid = true;
            return false;
        }
        m_left = m_length - 1;
    }
    return true;
}

bool isValidUtf8(QByteArrayView bytes)
{
    Utf8Check check;
    check.feed(bytes);
    return check.valid();
}

bool looksLikeUtf8(QByteArrayView bytes)
{
    Utf8Check check;
    check.feed(bytes);
    return check.isUtf8Text();
}

QString decodeTextFile(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    // Pure ASCII passes here too, with the same result either way. Code-page text usually fails:
    // in CF F0 the first byte announces a continuation byte, which F0 is not.
    if (isValidUtf8(bytes))
        return QString::fromUtf8(bytes);
    return decode(bytes, Program);
}

QByteArray encodeTextFile(const QString &text)
{
    bool ok = true;
    QByteArray out = encode(text, Program, &ok);
    // Code-page bytes that also read as UTF-8 ("п»ї" is the byte-order mark's
    // three bytes) would come back as other characters: such a text goes out as
    // UTF-8 with its mark, so that the next read gets what was written.
    if (ok && decodeTextFile(out) == text)
        return out;
    // Also reached when the page lacks a character, so the question marks encode put in are never
    // written out.
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

// Stores each UTF-8 byte as one character of the Program page. Under cp1251, U+0410 is D0 90 in
// UTF-8 and becomes the two characters U+0420 U+0452.
QString encodeAttributeText(const QString &text)
{
    return decode(text.toUtf8(), Program);
}

QString decodeAttributeText(const QString &stored)
{
    bool ok = true;
    const QByteArray bytes = encode(stored, Program, &ok);
    // Text that was never stored this way usually fails one of these tests and is returned
    // unchanged; plain ASCII reads the same in both forms.
    if (!ok || !isValidUtf8(bytes))
        return stored;
    return QString::fromUtf8(bytes);
}

} // namespace CodePage
