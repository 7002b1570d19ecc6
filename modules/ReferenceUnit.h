#pragma once
// Positions of text inside a module: a verse of a Bible-text module (branch,
// book, chapter, verse) or a part of a song in a songbook (song, part). The word
// index stores these eight bytes for every occurrence of a word, and searches
// return them.
#include <QtGlobal>

struct TReference
{
    // Field order is the byte order of the index file: Verse first, Class last.
    qint16 Verse = 0;
    qint16 Chapter = 0;
    qint16 Book = 0;
    qint16 Class = 0;

    TReference() = default;
    TReference(quint8 aClass, qint16 aBook, qint16 aVerse, qint16 aChapter)
        : Verse(aVerse), Chapter(aChapter), Book(aBook), Class(aClass)
    {
    }

    // The eight bytes read as one little-endian signed 64-bit number: Class is
    // the high word, Verse the low one.
    qint64 Key() const
    {
        return qint64((quint64(quint16(Class)) << 48) | (quint64(quint16(Book)) << 32) |
                      (quint64(quint16(Chapter)) << 16) | quint64(quint16(Verse)));
    }

    // 1 when a orders after b, -1 before, 0 when all four fields are equal. The
    // high halves (Class:Book) compare signed, the low ones (Chapter:Verse)
    // unsigned: a negative Class sorts first, a negative Book, Chapter or Verse
    // after the positive values of its field. Sorted reference lists of the
    // word index files depend on exactly this order.
    static int Compare(const TReference &a, const TReference &b)
    {
        const qint64 ka = a.Key(), kb = b.Key();
        if (ka == kb)
            return 0;
        const qint32 ha = qint32(quint64(ka) >> 32), hb = qint32(quint64(kb) >> 32);
        if (ha != hb)
            return ha < hb ? -1 : 1;
        return quint32(ka) < quint32(kb) ? -1 : 1;
    }

    friend bool operator==(const TReference &a, const TReference &b) { return a.Key() == b.Key(); }
    friend bool operator<(const TReference &a, const TReference &b) { return Compare(a, b) < 0; }
};
static_assert(sizeof(TReference) == 8, "a reference is the eight bytes the index file stores");

// A reference with one spare word: the lists that show search hits and journal
// entries keep the drawn width of a row's clickable head there.
struct TReferenceEx : TReference
{
    qint16 Extra = 0;

    TReferenceEx() = default;
    explicit TReferenceEx(const TReference &ref) : TReference(ref) {}
    TReferenceEx(quint8 aClass, qint16 aBook, qint16 aVerse, qint16 aChapter)
        : TReference(aClass, aBook, aVerse, aChapter)
    {
    }
};
