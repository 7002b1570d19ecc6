// The word index file: header check, bounded reading of the body, writing
// through an atomic replace, the dictionary while it is built and once loaded.
#include "modules/CharIndexUnitV21.h"

#include "core/TextUnit.h"
#include "platform/Exceptions.h"
#include "platform/FileUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <vector>

// Reads, queries and writes the word index on disk. Open checks the header; the first query then
// reads the whole body through load and parseBody, and from there on dictionary entries are views
// into that single buffer. FindWord binary-searches the dictionary for the words that begin with
// the query word and unites their reference lists, either by sorting or through a bitmap laid out
// at load time. Building runs the other way: CreateIndexEx starts it, insertWord collects words in
// m_building, and Close sorts, packs and writes them. Damage found while loading closes the index
// and throws.
const QByteArray TCharIndexV21::Magic = QByteArrayLiteral("LumiscriptIdx");

namespace {

// The header's three variable fields, at byte offsets 16, 20 and 24. Both sizes are zero for an
// uncompressed body.
struct HeaderFields
{
    quint32 flags = 0;
    quint32 compressedSize = 0;
    quint32 plainSize = 0;
};

// Goes through Qt's byte-wise read, so p needs no alignment and the host's byte order does not
// matter.
quint16 u16At(const char *p)
{
    return qFromLittleEndian<quint16>(p);
}

quint32 u32At(const char *p)
{
    return qFromLittleEndian<quint32>(p);
}

// Low byte first: 0x0102 is appended as 02 01, which u16At reads back.
void appendU16(QByteArray &out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void appendU32(QByteArray &out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

// Whether the header is one this program can read, for a file of fileSize
// bytes: magic, version, known flags, and sizes that fit the file.
bool readHeader(const QByteArray &header, qint64 fileSize, HeaderFields &fields)
{
    // A file shorter than the header yields a short read, so this test has to precede the fixed
    // offsets below.
    if (header.size() < TCharIndexV21::HeaderSize)
        return false;
    const char *p = header.constData();
    // The 13 letters of the magic are followed by a zero byte, which puts the version at the even
    // offset 14.
    if (std::memcmp(p, TCharIndexV21::Magic.constData(), 13) != 0 || p[13] != 0)
        return false;
    if (u16At(p + 14) != TCharIndexV21::FileVersion)
        return false;
    fields.flags = u32At(p + 16);
    fields.compressedSize = u32At(p + 20);
    fields.plainSize = u32At(p + 24);
    constexpr quint32 known = TCharIndexV21::flCompressed | TCharIndexV21::flWide | TCharIndexV21::flUnicodeSeparators;
    // A flag bit outside the known set means a layout this code cannot interpret, so the file is
    // refused rather than read partly.
    if (fields.flags & ~known)
        return false;
    const qint64 bodySize = fileSize - TCharIndexV21::HeaderSize;
    // An uncompressed body must leave both size fields zero and hold at least the 4-byte character
    // count with which parseBody starts.
    if (!(fields.flags & TCharIndexV21::flCompressed))
        return fields.compressedSize == 0 && fields.plainSize == 0 && bodySize >= 4;
    // Deflate expands at most 1032 times.
    return fields.compressedSize == bodySize && fields.plainSize >= 4 &&
           fields.plainSize <= TCharIndexV21::MaxBodySize && fields.plainSize <= qint64(fields.compressedSize) * 1032;
}

// A word the file can hold: the body separates words at control characters
// and blanks, and older readers also at double quotes.
bool storableWord(QStringView word)
{
    // A tab ends a word in the body, so a word containing one would come back as two and shift
    // every reference list after it to the wrong word.
    return !word.isEmpty() &&
           std::none_of(word.cbegin(), word.cend(), [](QChar c) { return c.unicode() <= 0x20 || c == u'"'; });
}

// Sorts by TReference::Compare. A one-letter query unites the lists of
// thousands of words, so large lists go through a radix sort of the 64-bit
// keys, one pass per byte that differs between them.
void sortReferences(TReferenceList &list)
{
    const qsizetype n = list.size();
    if (n < 512) {
        std::sort(list.begin(), list.end(), [](const TReference &a, const TReference &b) { return a.Key() < b.Key(); });
        return;
    }
    // Flipping the sign bit makes the signed order of the keys an unsigned one.
    constexpr quint64 Sign = quint64(1) << 63;
    // Keys are sorted outside the list, and the two buffers swap roles after each pass.
    std::vector<quint64> keys(static_cast<size_t>(n)), spare(static_cast<size_t>(n));
    quint64 anyBit = 0, everyBit = ~quint64(0);
    for (qsizetype i = 0; i < n; ++i) {
        const quint64 k = quint64(list[i].Key()) ^ Sign;
        keys[size_t(i)] = k;
        anyBit |= k;
        everyBit &= k;
    }
    // A bit differs between keys exactly when it is set in some but not in all. For keys 0x0101
    // and 0x0103 the OR is 0x0103 and the AND 0x0101, leaving 0x02, so a single pass over the
    // lowest byte is enough.
    const quint64 varying = anyBit ^ everyBit;
    for (int shift = 0; shift < 64; shift += 8) {
        if (((varying >> shift) & 0xFF) == 0)
            continue;
        // Counts are stored one slot up, so that the running sum turns counts[d] into the first
        // position for digit d. Digits 2, 0, 2 give starts 0 for digit 0 and 1 for digit 2.
        size_t counts[257] = {};
        for (quint64 k : keys)
            ++counts[((k >> shift) & 0xFF) + 1];
        for (int d = 0; d < 256; ++d)
            counts[d + 1] += counts[d];
        // Equal digits keep their relative order here. The passes run from the lowest byte to the
        // highest and depend on that stability to preserve what earlier passes sorted.
        for (quint64 k : keys)
            spare[counts[(k >> shift) & 0xFF]++] = k;
        keys.swap(spare);
    }
    for (qsizetype i = 0; i < n; ++i) {
        const quint64 k = keys[size_t(i)] ^ Sign;
        TReference &r = list[i];
        // Undoes the key's packing: verse in the lowest 16 bits, then chapter, book and class. The
        // sign flip has been taken back just above, so negative classes return unchanged.
        r.Verse = qint16(k);
        r.Chapter = qint16(k >> 16);
        r.Book = qint16(k >> 32);
        r.Class = qint16(k >> 48);
    }
}

} // namespace

// ---------------------------------------------------------------------------
// The bitmap of places

void TCharIndexV21::TPlaceBitmap::Plan(const QList<Entry> &dict, const TReference &highest, bool anyNegative)
{
    *this = TPlaceBitmap();
    // Negative numbers cannot index a bitmap. A highest verse below zero means that no list held a
    // reference at all. Either way the bitmap stays empty, Worth answers false, and FindWord
    // copies and sorts instead.
    if (anyNegative || highest.Verse < 0)
        return;
    // Chapters are numbered as a box of class by book by chapter, sized by the highest value of
    // each, so combinations that never occur take a slot too.
    m_books = quint64(highest.Book) + 1;
    m_chapters = quint64(highest.Chapter) + 1;
    const quint64 chapters = (quint64(highest.Class) + 1) * m_books * m_chapters;
    if (chapters > MaxChapters)
        return;
    // The verses of each chapter: one more than the highest named.
    std::vector<quint32> verses(size_t(chapters), 0);
    for (const Entry &e : dict)
        for (qsizetype i = 0; i < e.count; ++i) {
            quint64 key;
            std::memcpy(&key, e.refs + 8 * i, sizeof key);
            // Verse 0 has a bit of its own, hence the one added: a chapter whose highest verse is
            // 5 gets six bits.
            quint32 &n = verses[size_t(chapterOf(key))];
            n = std::max(n, quint32(key & 0xFFFF) + 1);
        }
    m_firstBits.resize(size_t(chapters) + 1);
    // Running sum of the bits before each chapter: chapters of 3, 0 and 2 verses start at bits 0,
    // 3 and 3, and the total is 5. The sum is kept in 64 bits so that the limit check below sees
    // its true size.
    quint64 bits = 0;
    for (size_t c = 0; c < size_t(chapters); ++c) {
        m_firstBits[c] = quint32(bits);
        bits += verses[c];
    }
    if (bits > MaxBits) {
        *this = TPlaceBitmap();
        return;
    }
    // A sentinel one past the last chapter. Collect compares against the start of the following
    // chapter, and this value stops it at the end.
    m_firstBits[size_t(chapters)] = quint32(bits);
    m_chapterKeys.resize(size_t(chapters));
    for (quint64 c = 0; c < chapters; ++c) {
        // Takes the chapter number apart again. With 3 books and 10 chapters, number 47 is class
        // 1, book 1, chapter 7, as 1 * 30 + 1 * 10 + 7 = 47. Collect then needs no division, just
        // the verse added to the stored key.
        const quint64 cls = c / (m_books * m_chapters), book = (c / m_chapters) % m_books, chapter = c % m_chapters;
        m_chapterKeys[size_t(c)] = (cls << 48) | (book << 32) | (chapter << 16);
    }
    // Rounded up to whole 64-bit words: 65 bits take two.
    m_words.assign(size_t((bits + 63) / 64), 0);

    // The lists long enough that ORing a bitmap beats marking their places,
    // longest first.
    const size_t words = m_words.size();
    std::vector<qsizetype> longest;
    // With a bitmap of 1000 words, a list qualifies from 251 references on.
    for (qsizetype i = 0; i < dict.size(); ++i)
        if (size_t(dict[i].count) * 4 > words)
            longest.push_back(i);
    std::sort(longest.begin(), longest.end(),
              [&](qsizetype a, qsizetype b) { return dict[a].count > dict[b].count; });
    // Caps the memory for ready-made bitmaps. Since the longest lists come first, the cap drops
    // the shortest of the candidates. The divisor is at least 1, because at least one reference
    // exists once this point is reached.
    longest.resize(std::min(longest.size(), size_t(MaxKeptBits / 64 / words)));
    // -1 marks a word without a bitmap of its own; otherwise the value is the offset of its bitmap
    // in m_kept.
    m_keptAt.assign(size_t(dict.size()), -1);
    m_kept.assign(longest.size() * words, 0);
    for (size_t k = 0; k < longest.size(); ++k) {
        const Entry &e = dict[longest[k]];
        quint64 *own = m_kept.data() + k * words;
        for (qsizetype i = 0; i < e.count; ++i) {
            quint64 key;
            std::memcpy(&key, e.refs + 8 * i, sizeof key);
            // The place of a reference is its chapter's first bit plus its verse. With a chapter
            // starting at bit 130, verse 5 is bit 135: word 2, bit 7.
            const quint64 bit = m_firstBits[size_t(chapterOf(key))] + (key & 0xFFFF);
            own[bit >> 6] |= quint64(1) << (bit & 63);
        }
        m_keptAt[size_t(longest[k])] = qint64(k * words);
    }
}

// Tells FindWord whether a union of this many references, counted before duplicates go, should use
// the bitmap. A bitmap of 1000 words pays from 250 references on. False also when Plan left no
// bitmap, so Mark must not be called without this check.
bool TCharIndexV21::TPlaceBitmap::Worth(qsizetype references) const
{
    // Reading the bitmap back costs about one step per word of it.
    return !m_words.empty() && qsizetype(m_words.size()) <= 4 * references;
}

// Adds the places of one dictionary word to the shared bitmap; index must be the position of entry
// in the dictionary given to Plan, as it selects the ready-made bitmap. Marks pile up over calls
// until Collect takes them, and a place marked twice is still one bit, which is how duplicates
// vanish.
void TCharIndexV21::TPlaceBitmap::Mark(qsizetype index, const Entry &entry)
{
    if (entry.count <= 0)
        return;
    quint64 *words = m_words.data();
    const quint32 *firstBits = m_firstBits.data();
    auto bitOf = [&](qsizetype i) {
        quint64 key;
        std::memcpy(&key, entry.refs + 8 * i, sizeof key);
        return firstBits[chapterOf(key)] + (key & 0xFFFF);
    };
    // A sorted list runs from its lowest place to its highest.
    const size_t first = size_t(bitOf(0) >> 6), last = size_t(bitOf(entry.count - 1) >> 6) + 1;
    // Widens the range of touched words, so that Collect need not scan the whole bitmap.
    m_first = std::min(m_first, first);
    m_last = std::max(m_last, last);
    if (const qint64 at = m_keptAt[size_t(index)]; at >= 0) {
        const quint64 *own = m_kept.data() + at;
        for (size_t w = first; w < last; ++w)
            words[w] |= own[w];
        return;
    }
    for (qsizetype i = 0; i < entry.count; ++i) {
        const quint64 bit = bitOf(i);
        words[bit >> 6] |= quint64(1) << (bit & 63);
    }
}

// A key read as eight bytes is the reference stored in them.
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN && sizeof(TReference) == 8);

// Replaces the list with the marked places in rising order and blanks the bitmap for the next
// query. Bit order equals reference order because chapters are numbered by class, book and
// chapter, with verses rising inside each.
void TCharIndexV21::TPlaceBitmap::Collect(TReferenceList &list)
{
    // Counting first lets the list be sized once and filled through a plain pointer.
    qsizetype marked = 0;
    for (size_t w = m_first; w < m_last; ++w)
        marked += std::popcount(m_words[w]);
    list.resize(marked);
    TReference *out = list.data();
    if (m_first < m_last) {
        // The chapter of the first marked bit; later bits never lie in an earlier one.
        size_t chapter = size_t(std::upper_bound(m_firstBits.cbegin(), m_firstBits.cend(), quint32(m_first * 64)) -
                                m_firstBits.cbegin()) - 1;
        for (size_t w = m_first; w < m_last; ++w) {
            quint64 bits = m_words[w];
            if (!bits)
                continue;
            // Cleared while reading, so the cost of blanking follows the touched range and not the
            // whole bitmap.
            m_words[w] = 0;
            do {
                const quint32 bit = quint32(w * 64 + size_t(std::countr_zero(bits)));
                // A loop rather than a single step, since chapters without verses start at the
                // same bit as their successor and have to be passed over.
                while (m_firstBits[chapter + 1] <= bit)
                    ++chapter;
                const quint64 key = m_chapterKeys[chapter] | (bit - m_firstBits[chapter]);
                std::memcpy(static_cast<void *>(out++), &key, sizeof key);
                // Drops the lowest set bit: binary 1100 becomes 1000, and the next round finds bit
                // 3.
                bits &= bits - 1;
            } while (bits);
        }
    }
    m_first = std::numeric_limits<size_t>::max();
    m_last = 0;
}

TCharIndexV21::TCharIndexV21(const QString &fileName) : TCharIndex(fileName)
{
    m_version = FileVersion;
}

// A build still in progress is written here by Close; call Abandon first to discard it.
TCharIndexV21::~TCharIndexV21()
{
    Close();
}

// The view points into m_body and dies with release. The index is not checked, so it must lie
// within the dictionary.
QStringView TCharIndexV21::wordAt(qsizetype index) const
{
    const Entry &e = m_dict[index];
    return QStringView(m_words + e.start, e.length);
}

QString TCharIndexV21::Word(qsizetype index) const
{
    return wordAt(index).toString();
}

// Checks just the header and leaves the body to SetLoaded. An absent file or an unsuitable header
// returns false without a report; a file that exists but cannot be opened is reported to the host.
bool TCharIndexV21::Open()
{
    // Ends whatever this object held before, which includes writing a build in progress.
    Close();
    if (m_fileName.isEmpty())
        return false;
    FileUtils::removeStaleTemporariesOf(m_fileName);
    if (!QFileInfo(m_fileName).isFile())
        return false;
    QFile file;
    QString reason;
    if (!FileUtils::openRegularFile(file, m_fileName, &reason)) {
        ReportFileError(reason);
        return false;
    }
    const QByteArray header = file.read(HeaderSize);
    HeaderFields fields;
    if (file.size() > MaxFileSize || !readHeader(header, file.size(), fields))
        return false;
    m_compress = fields.flags & flCompressed;
    m_wide = fields.flags & flWide;
    // The header does not settle this; parseBody works it out from the characters of the words.
    m_unicodeSeparators = true;
    m_damaged = false;
    m_open = true;
    return true;
}

// Loading twice is harmless, and loading an index that is not open does nothing, so callers check
// m_loaded afterwards. Damage surfaces from here as an exception.
void TCharIndexV21::SetLoaded(bool loaded)
{
    if (!loaded) {
        release();
        return;
    }
    if (m_loaded || !IsOpen())
        return;
    load();
}

// Does not return. The code after each fail call in load and parseBody relies on that, for example
// to keep reads inside the buffer. With m_open false, later calls to SetLoaded do nothing until
// Open succeeds again.
void TCharIndexV21::damaged(const QString &reason)
{
    release();
    m_open = false;
    m_damaged = true;
    throw EFormatError(
        QStringLiteral("The word index %1 is damaged: %2.").arg(QDir::toNativeSeparators(m_fileName), reason));
}

void TCharIndexV21::load()
{
    auto fail = [this](const QString &reason) { damaged(reason); };
    QByteArray data;
    QString error;
    if (!FileUtils::readWholeFile(m_fileName, data, MaxFileSize, &error))
        fail(error);
    // The file may have been replaced since Open: everything is checked again.
    HeaderFields fields;
    if (!readHeader(data, data.size(), fields))
        fail(QStringLiteral("bad header or size"));
    m_compress = fields.flags & flCompressed;
    m_wide = fields.flags & flWide;
    try {
        if (m_compress) {
            QByteArray body(qsizetype(fields.plainSize), Qt::Uninitialized);
            // Both lengths go in as buffer sizes and come back as bytes produced and bytes
            // consumed. Comparing them with the header afterwards catches a body that is too short
            // as well as trailing data.
            uLongf plainLength = fields.plainSize;
            uLong compressedLength = fields.compressedSize;
            const int rc = uncompress2(reinterpret_cast<Bytef *>(body.data()), &plainLength,
                                       reinterpret_cast<const Bytef *>(data.constData() + HeaderSize),
                                       &compressedLength);
            // Frees the packed copy before the dictionary is built, so the two do not occupy
            // memory together.
            data.clear();
            if (rc != Z_OK || plainLength != fields.plainSize || compressedLength != fields.compressedSize)
                fail(QStringLiteral("the compressed body does not inflate to its size"));
            parseBody(std::move(body), 0);
        } else {
            parseBody(std::move(data), HeaderSize);
        }
    } catch (const std::bad_alloc &) {
        fail(QStringLiteral("out of memory"));
    }
    // Set last, so an exception from any check above leaves the index unloaded.
    m_loaded = true;
}

// Takes over the body and builds the dictionary on top of it. The layout is a character count, the
// words each closed by a tab, then for each word in the same order a reference count and 8 bytes
// per reference. Apart from byte swapping on big-endian hosts nothing is copied out, so m_body
// must stay untouched while loaded.
void TCharIndexV21::parseBody(QByteArray body, qsizetype offset)
{
    auto fail = [this](const char *reason) { damaged(QString::fromLatin1(reason)); };
    m_body = std::move(body);
    char *p = m_body.data() + offset;
    qint64 left = m_body.size() - offset;
    // Hands out the next n bytes, or fails before the pointer moves past the end. Sizes are
    // computed in 64 bits, so a 32-bit count times 8 cannot wrap round and slip by.
    auto take = [&](qint64 n) {
        if (n > left)
            fail("counts larger than the file");
        char *at = p;
        p += n;
        left -= n;
        return at;
    };

    const quint32 total = u32At(take(4));
    char *units = take(qint64(total) * 2);
    if constexpr (Q_BYTE_ORDER == Q_BIG_ENDIAN) {
        for (quint32 i = 0; i < total; ++i)
            qToUnaligned(qFromLittleEndian<quint16>(units + 2 * qsizetype(i)), units + 2 * qsizetype(i));
    }
    // The body's data is aligned and the block starts at an even offset.
    m_words = reinterpret_cast<const QChar *>(units);
    m_dict.clear();
    m_places = TPlaceBitmap();
    // Collects the maximum of each field separately, not the largest reference. The -1 values
    // survive when there are no references, which Plan recognises.
    TReference highest{0, -1, -1, -1};
    highest.Class = -1;
    bool anyNegative = false;
    qsizetype start = 0;
    // Words of the older splitting hold characters the newer one separates
    // at or drops, all of them beyond ASCII.
    bool olderSplitting = false;
    for (qsizetype i = 0; i < qsizetype(total); ++i) {
        const char16_t u = m_words[i].unicode();
        if (u == u'\t') {
            if (i == start)
                fail("an empty word");
            // The list is attached further down, once the word block has been passed. For "ab",
            // tab, "c", tab the entries are start 0 length 2 and start 3 length 1.
            m_dict.append(Entry{start, i - start, nullptr, 0});
            start = i + 1;
        } else if (u <= 0x20) {
            fail("a control character inside a word");
        } else if (u >= 0x80 && !olderSplitting) {
            olderSplitting = IsIndexSeparator(m_words[i]) || IsIndexIgnored(m_words[i]);
        }
    }
    m_unicodeSeparators = !olderSplitting;
    // After a closing tab start equals total; anything else is a word cut off. A total of zero
    // passes as an empty dictionary.
    if (start != qsizetype(total))
        fail("the word block does not end with a word");

    for (Entry &e : m_dict) {
        const quint32 n = u32At(take(4));
        char *refs = take(qint64(n) * 8);
        if constexpr (Q_BYTE_ORDER == Q_BIG_ENDIAN) {
            for (qsizetype i = 0; i < 4 * qsizetype(n); ++i)
                qToUnaligned(qFromLittleEndian<quint16>(refs + 2 * i), refs + 2 * i);
        }
        e.refs = refs;
        e.count = n;
        TReference previous, current;
        for (quint32 i = 0; i < n; ++i) {
            std::memcpy(&current, refs + 8 * qsizetype(i), sizeof current);
            // Strictly rising, so repeats are refused too. Mark takes the first and last reference
            // as the extremes, and FindWord hands out a single word's list without sorting it.
            if (i > 0 && previous.Key() >= current.Key())
                fail("a reference list out of order");
            previous = current;
            highest.Class = std::max(highest.Class, current.Class);
            highest.Book = std::max(highest.Book, current.Book);
            highest.Chapter = std::max(highest.Chapter, current.Chapter);
            highest.Verse = std::max(highest.Verse, current.Verse);
            anyNegative |= current.Class < 0 || current.Book < 0 || current.Chapter < 0 || current.Verse < 0;
        }
    }
    // Leftover bytes mean the counts do not describe this body, even though every list read so far
    // looked valid.
    if (left != 0)
        fail("bytes after the last reference list");
    m_places.Plan(m_dict, highest, anyNegative);
    // FindWord's binary search needs this order, under the same comparison, and equal neighbours
    // count as damage.
    for (qsizetype w = 1; w < m_dict.size(); ++w)
        if (CharIndexOrder::Compare(wordAt(w - 1), wordAt(w), m_wide) >= 0)
            fail("words out of order");
}

// Drops the bitmap, the dictionary and the word pointer together with the body, because entries
// point into it. Leaves m_building and m_modified alone, so a build in progress is not affected.
void TCharIndexV21::release()
{
    m_places = TPlaceBitmap();
    m_dict.clear();
    m_words = nullptr;
    m_body.clear();
    m_loaded = false;
    // Results are values and would outlive the dictionary; a query after a
    // reload must not be taken for a repeat of one on the old data.
    ClearList(m_results);
    ClearList(m_listA);
    ClearList(m_listB);
    ClearList(m_listC);
    m_lastWords.clear();
}

// Adds to out the references of every dictionary word that begins with word, sorted and without
// repeats. Returns false with out unchanged when no word matches, the index cannot be loaded or
// the query is aborted.
bool TCharIndexV21::FindWord(const QString &word, TReferenceList &out)
{
    SetLoaded(true);
    if (!m_loaded)
        return false;
    // A wide dictionary is kept in upper case. Otherwise the word is used as given and must
    // already be lower case, as IndexQueryWords delivers it.
    const QString key = m_wide ? word.toUpper() : word;
    // Finds the first word for which the test on its comparison with the prefix holds, or the
    // dictionary's size if there is none. For "ab" in ab, abc, abd, b the two calls give 0 and 3,
    // so the matches are the words at 0 to 2.
    auto firstWhere = [&](auto beyond) {
        qsizetype lo = 0, hi = m_dict.size();
        while (lo < hi) {
            const qsizetype mid = lo + (hi - lo) / 2;
            if (beyond(CharIndexOrder::ComparePrefix(wordAt(mid), key, m_wide)))
                hi = mid;
            else
                lo = mid + 1;
        }
        return lo;
    };
    const qsizetype first = firstWhere([](int c) { return c >= 0; });
    const qsizetype last = firstWhere([](int c) { return c > 0; });
    if (first >= last)
        return false;

    // An upper bound: a place shared by several of the words is counted once for each.
    qsizetype size = 0;
    for (qsizetype w = first; w < last; ++w)
        size += m_dict[w].count;
    TReferenceList found;
    if (last - first > 1 && m_places.Worth(size)) {
        // A large family: its places are marked in the bitmap and read back
        // in order, which unites and sorts them in one go.
        for (qsizetype w = first; w < last; ++w)
            m_places.Mark(w, m_dict[w]);
        m_places.Collect(found);
    } else {
        found.resize(size);
        TReference *to = found.data();
        for (qsizetype w = first; w < last; ++w) {
            // A word may come with an empty list: nothing to copy, maybe not even a list to copy to.
            const Entry &e = m_dict[w];
            if (e.count == 0)
                continue;
            std::memcpy(static_cast<void *>(to), e.refs, sizeof(TReference) * size_t(e.count));
            to += e.count;
        }
        if (last - first > 1) {
            // Each list is sorted; their union is sorted once.
            sortReferences(found);
            found.erase(std::unique(found.begin(), found.end()), found.end());
        }
    }
    // Tested after Collect has run, so an aborted query never leaves marks behind in the bitmap.
    if (Aborted())
        return false;
    if (out.isEmpty()) {
        out = std::move(found);
    } else {
        TReferenceList merged;
        merged.reserve(out.size() + found.size());
        // Both sides are sorted and free of repeats, so the union keeps a place found in both just
        // once.
        std::set_union(out.cbegin(), out.cend(), found.cbegin(), found.cend(), std::back_inserter(merged),
                       [](const TReference &a, const TReference &b) { return a.Key() < b.Key(); });
        out = std::move(merged);
    }
    return true;
}

bool TCharIndexV21::CreateIndex()
{
    return CreateIndexEx(true, false);
}

// Starts an empty build in memory; the index file is not touched until Close. The folder is
// checked now, so an unwritable place is refused before any text is processed.
bool TCharIndexV21::CreateIndexEx(bool compress, bool wide)
{
    m_compress = compress;
    m_wide = wide;
    if (m_fileName.isEmpty())
        return false;
    // Must come before m_modified is set, or Close would take the new, still empty build for one
    // to be written.
    Close();
    // The old index stays until the new one is complete: Close writes it
    // beside the old one and renames it over. A build that fails (a full
    // disk) or is abandoned leaves the module searchable as it was.
    const QFileInfo folder(QFileInfo(m_fileName).absolutePath());
    if (!folder.isDir() || !folder.isWritable())
        return false;
    m_damaged = false;
    m_unicodeSeparators = true;
    m_modified = true;
    return true;
}

// Folds case to match the dictionary form, so words added singly and words added through AddText
// end up under the same key.
int TCharIndexV21::AddWord(const QString &word, int cls, int verse, int chapter, int book)
{
    const TReference ref{quint8(cls), qint16(book), qint16(verse), qint16(chapter)};
    return m_wide ? InsertWideWord(word, ref) : InsertAnsiWord(word, ref);
}

int TCharIndexV21::InsertAnsiWord(const QString &word, const TReference &ref)
{
    return insertWord(TrimBlanks(word.toLower()), ref);
}

int TCharIndexV21::InsertWideWord(const QString &word, const TReference &ref)
{
    return insertWord(TrimBlanks(word.toUpper()), ref);
}

QString TCharIndexV21::FoldCase(const QString &text) const
{
    return m_wide ? text.toUpper() : text.toLower();
}

// AddText has already folded and split the text, so the word goes in without another case change
// or trim.
int TCharIndexV21::AddFoldedWord(QStringView word, const TReference &ref)
{
    return insertWord(word, ref);
}

// Returns 1 for each accepted occurrence, even when the place was already listed, so the sum
// counts words in the text and not references. Returns 0 outside a build or for a word the file
// cannot hold.
int TCharIndexV21::insertWord(QStringView word, const TReference &ref)
{
    if (!m_modified || !storableWord(word))
        return 0;
    auto found = m_building.find(word);
    if (found == m_building.end()) {
        BuildingWord entry{word.toString(), {}};
        // The key must view the entry's own string, since the caller's text may be gone later.
        // Moving the entry into the map keeps it valid: a moved QString hands over its buffer
        // without relocating the characters.
        const QStringView key(entry.word);
        found = m_building.emplace(key, std::move(entry)).first;
    }
    TReferenceList &list = found->second.refs;
    // Text is walked in reference order, so nearly every reference goes last.
    if (list.isEmpty() || TReference::Compare(list.last(), ref) < 0)
        list.append(ref);
    else
        InsertReference(ref, list, list.size() - 1, 0);
    return 1;
}

// Discards the build: with m_modified false, the next Close or the destructor writes nothing and
// the existing file stays.
void TCharIndexV21::Abandon()
{
    m_building.clear();
    m_modified = false;
}

// Produces the layout parseBody reads. The views and list pointers refer into m_building, which
// must not change meanwhile.
QByteArray TCharIndexV21::buildBody() const
{
    std::vector<std::pair<QStringView, const TReferenceList *>> words;
    words.reserve(size_t(m_building.size()));
    qint64 total = 0, refs = 0;
    for (const auto &[key, entry] : m_building) {
        words.emplace_back(key, &entry.refs);
        // One more than the word's length, for its closing tab.
        total += key.size() + 1;
        refs += entry.refs.size();
    }
    const bool wide = m_wide;
    // Sorted by the comparison parseBody checks on loading, which depends on the wide flag stored
    // in the header.
    std::sort(words.begin(), words.end(), [wide](const auto &a, const auto &b) {
        return CharIndexOrder::Compare(a.first, b.first, wide) < 0;
    });
    // The exact size, as the writers below do no bounds checks. For "ab" with two references and
    // "c" with one, total is 5 and the body takes 4 + 10 + 8 + 24 = 46 bytes.
    QByteArray body(qsizetype(4 + 2 * total + 4 * qint64(words.size()) + 8 * refs), Qt::Uninitialized);
    char *p = body.data();
    auto put16 = [&p](quint16 v) {
        qToLittleEndian(v, p);
        p += 2;
    };
    auto put32 = [&p](quint32 v) {
        qToLittleEndian(v, p);
        p += 4;
    };
    put32(quint32(total));
    for (const auto &[word, list] : words) {
        for (QChar c : word)
            put16(c.unicode());
        put16(u'\t');
    }
    for (const auto &[word, list] : words) {
        put32(quint32(list->size()));
        for (const TReference &r : *list) {
            // Verse first and class last makes the eight bytes the little-endian form of the
            // 64-bit key, which loading copies back whole.
            put16(quint16(r.Verse));
            put16(quint16(r.Chapter));
            put16(quint16(r.Book));
            put16(quint16(r.Class));
        }
    }
    return body;
}

bool TCharIndexV21::write()
{
    const QByteArray body = buildBody();
    // The limit readHeader applies to the unpacked size, checked here so that no index is written
    // that could not be read again.
    if (body.size() > MaxBodySize) {
        ReportFileError(QStringLiteral("The index is too large."));
        return false;
    }
    QByteArray file = Magic;
    file.append('\0');
    appendU16(file, FileVersion);
    appendU32(file, (m_wide ? flWide : 0) | (m_compress ? flCompressed : 0));
    if (m_compress) {
        // Goes in as the capacity of the buffer and comes back as the bytes used; what is appended
        // below is just that part.
        uLongf length = compressBound(uLong(body.size()));
        QByteArray packed(qsizetype(length), Qt::Uninitialized);
        if (compress2(reinterpret_cast<Bytef *>(packed.data()), &length,
                      reinterpret_cast<const Bytef *>(body.constData()), uLong(body.size()), CompressionLevel) != Z_OK) {
            ReportFileError(QStringLiteral("The index could not be compressed."));
            return false;
        }
        appendU32(file, quint32(length));
        appendU32(file, quint32(body.size()));
        file.append(packed.constData(), qsizetype(length));
    } else {
        // readHeader demands zeros here when the body is not compressed.
        appendU32(file, 0);
        appendU32(file, 0);
        file.append(body);
    }
    QString error;
    // Made from the module, in the module's folder: a link there is replaced,
    // never written through.
    if (!FileUtils::writeFileAtomic(m_fileName, file, FileUtils::LinkAtPath::Replace, &error)) {
        ReportFileError(error);
        return false;
    }
    return true;
}

// Ends both a build and a loaded index. Everything is released even when writing fails, so the
// build cannot be retried; the result is the one sign of the failure left to the caller. A second
// call writes nothing and returns true.
bool TCharIndexV21::Close()
{
    bool ok = true;
    // Has to run before m_building is cleared, since the body is made from it.
    if (m_modified)
        ok = write();
    m_modified = false;
    m_building.clear();
    release();
    m_open = false;
    return ok;
}
