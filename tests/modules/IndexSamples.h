#pragma once
// A small text corpus for the word-index tests, with the index written from
// it, and helpers to read and patch index files.
#include "modules/CharIndexUnitV21.h"
#include "core/TextUnit.h"

#include <QFile>
#include <QString>
#include <QtEndian>
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

inline void PrintTo(const TReference &r, std::ostream *os)
{
    *os << "(" << r.Class << "," << r.Book << "," << r.Chapter << ":" << r.Verse << ")";
}

namespace IndexSamples {

struct Verse
{
    TReference ref;
    const char *text;
};

inline TReference at(int cls, int book, int chapter, int verse)
{
    return TReference(quint8(cls), qint16(book), qint16(verse), qint16(chapter));
}

// Class, book, chapter, verse as the file stores them; the list is in reading order.
inline const std::vector<Verse> &corpus()
{
    static const std::vector<Verse> verses = {
        {at(0, 0, 0, 0), "В начале сотворил Бог небо и землю."},
        {at(0, 0, 0, 1), "Земля же была безвидна и пуста, и тьма над бездною."},
        {at(0, 0, 1, 0), "Бога не видел никто никогда; богатство славы Его."},
        {at(0, 0, 1, 10), "Да будет свет. И стал свет!"},
        {at(0, 0, 2, 0), "„светильник“ и “дело”"},
        {at(0, 1, 0, 0), "Ёлка-зелёная; а ещё б агнец."},
        {at(1, 0, 0, 0), "Свет во тьме светит, и тьма не объяла его. Иисус"},
    };
    return verses;
}

inline void fill(TCharIndex &index, const std::vector<Verse> &verses = corpus())
{
    for (const Verse &v : verses)
        index.AddText(QString::fromUtf8(v.text), v.ref);
}

// Writes the corpus' index; false when the file could not be written.
inline bool writeIndex(const QString &path, bool compress = true, bool wide = false,
                       const std::vector<Verse> &verses = corpus())
{
    TCharIndexV21 index(path);
    if (!index.CreateIndexEx(compress, wide))
        return false;
    fill(index, verses);
    return index.Close();
}

inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

inline QByteArray u16(quint16 v)
{
    QByteArray b(2, 0);
    qToLittleEndian(v, b.data());
    return b;
}

inline QByteArray u32(quint32 v)
{
    QByteArray b(4, 0);
    qToLittleEndian(v, b.data());
    return b;
}

inline QByteArray utf16(const QString &text)
{
    QByteArray b;
    for (QChar c : text)
        b += u16(c.unicode());
    return b;
}

inline QByteArray refBytes(const TReference &r)
{
    return u16(quint16(r.Verse)) + u16(quint16(r.Chapter)) + u16(quint16(r.Book)) + u16(quint16(r.Class));
}

inline QByteArray header(quint32 flags, quint32 compressed = 0, quint32 plain = 0, quint16 version = 514)
{
    return QByteArray("LumiscriptIdx", 14) + u16(version) + u32(flags) + u32(compressed) + u32(plain);
}

// The references a search answered, or the failure.
inline TReferenceList search(TCharIndex &index, const QString &typed)
{
    // The main window normalises the search box text first.
    index.Search(NormalizeSearchText(typed));
    return index.Results();
}

} // namespace IndexSamples
