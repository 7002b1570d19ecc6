/*
 * Checks how references are ordered and how they lie in memory. One test runs TReference::Compare
 * over pairs in both directions; the other builds a reference through the constructor, checks its
 * fields and raw bytes, then makes a TReferenceEx from it. The words in memory run in the reverse
 * of the order in which they are compared.
 */
#include "modules/ReferenceUnit.h"

#include <QtEndian>
#include <gtest/gtest.h>

#include <cstring>

namespace {
// Takes chapter before verse, whereas the four-argument constructor takes verse first.
TReference ref(qint16 cls, qint16 book, qint16 chapter, qint16 verse)
{
    TReference r;
    r.Class = cls;
    r.Book = book;
    r.Chapter = chapter;
    r.Verse = verse;
    return r;
}
} // namespace

TEST(Reference, CompareOrdersClassBookChapterVerse)
{
    // Below Class, fields rank as unsigned words: -1 counts as 65535 and so beats 32767.
    struct Case
    {
        TReference a, b;
        int expected;
    } cases[] = {
        {ref(0, 0, 0, 1), ref(0, 0, 0, 2), -1},
        {ref(0, 0, 0, 2), ref(0, 0, 0, 1), 1},
        {ref(0, 1, 0, 0), ref(0, 0, 200, 300), 1},
        {ref(0, 0, 5, 0), ref(0, 0, 4, 999), 1},
        {ref(1, 0, 0, 0), ref(0, 32767, 32767, 32767), 1},
        {ref(3, 4, 5, 6), ref(3, 4, 5, 6), 0},
        // Signs: a negative class sorts first, negative lower fields last.
        {ref(-1, 0, 0, 0), ref(0, 0, 0, 0), -1},
        {ref(-1, 5, 5, 5), ref(0, 0, 0, 0), -1},
        {ref(0, 0, 0, -1), ref(0, 0, 0, 32767), 1},
        {ref(0, 0, -1, 0), ref(0, 0, 32767, 32767), 1},
        {ref(0, -1, 0, 0), ref(0, 32767, 0, 0), 1},
        {ref(0, 0, 0, -1), ref(0, 0, 1, 0), -1},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(TReference::Compare(c.a, c.b), c.expected)
            << c.a.Class << ':' << c.a.Book << ':' << c.a.Chapter << ':' << c.a.Verse << " vs " << c.b.Class << ':'
            << c.b.Book << ':' << c.b.Chapter << ':' << c.b.Verse;
        // Swapped arguments must give the exact opposite, 1 for -1, and 0 stays 0.
        EXPECT_EQ(TReference::Compare(c.b, c.a), -c.expected);
    }
}

TEST(Reference, ConstructorArgumentOrderAndStoredBytes)
{
    // Class, book, verse, chapter; class is an unsigned byte widened.
    const TReference r(200, 7, 3, 12);
    // Widened as a signed byte, 200 would come out as -56.
    EXPECT_EQ(r.Class, 200);
    EXPECT_EQ(r.Book, 7);
    EXPECT_EQ(r.Verse, 3);
    EXPECT_EQ(r.Chapter, 12);
    // The index file stores Verse, Chapter, Book, Class as little-endian words.
    unsigned char bytes[8];
    // Reads the object's own memory, so reordering or resizing its fields fails here.
    std::memcpy(bytes, &r, 8);
    EXPECT_EQ(qFromLittleEndian<quint16>(bytes + 0), 3);
    EXPECT_EQ(qFromLittleEndian<quint16>(bytes + 2), 12);
    EXPECT_EQ(qFromLittleEndian<quint16>(bytes + 4), 7);
    EXPECT_EQ(qFromLittleEndian<quint16>(bytes + 6), 200);

    const TReferenceEx ex(r);
    EXPECT_EQ(ex.Extra, 0);
    EXPECT_EQ(TReference::Compare(ex, r), 0);
}
