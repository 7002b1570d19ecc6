#pragma once
// The word index file ("lumiscript.idx" in a module folder, stem + ".lmi"
// beside a module file) and its dictionary.
//
// Layout, little-endian: a 28-byte header (magic "LumiscriptIdx" and a NUL,
// u16 version 514, u32 flags: 1 = the body is zlib-compressed, 2 = the words
// are in UTF-16 form (upper case) rather than ANSI form (lower case), no other
// bit; u32 compressed and plain body size, both 0 without compression), then the body:
// u32 number of UTF-16 units of the word block, the words in dictionary order
// each followed by a TAB, then for every word u32 n and n references of 8
// bytes (Verse, Chapter, Book, Class), sorted, no two equal.
#include "modules/CharIndexUnit.h"

#include <QByteArray>
#include <QHash>

#include <limits>
#include <unordered_map>
#include <vector>

class TCharIndexV21 : public TCharIndex
{
public:
    static constexpr quint16 FileVersion = 514;
    static constexpr int HeaderSize = 28;
    static constexpr quint32 flCompressed = 1;
    static constexpr quint32 flWide = 2;
    // Never written, accepted when read: earlier builds of this program marked
    // their indexes with it. Which splitting of words an index holds shows in
    // its words themselves (see UnicodeSeparators).
    static constexpr quint32 flUnicodeSeparators = 4;
    // A plain body larger than this is taken for damage, not allocated.
    static constexpr qint64 MaxBodySize = qint64(1) << 30;
    // A file larger than this is no index of a module (a whole Bible's takes a
    // few MB): it is refused unread, as a damaged index is, and built again.
    static constexpr qint64 MaxFileSize = qint64(128) * 1024 * 1024;
    static const QByteArray Magic;

    explicit TCharIndexV21(const QString &fileName);
    ~TCharIndexV21() override;

    // Reads the whole file, checks every count against the bytes that are
    // there and the dictionary's order, and keeps it in memory. A damaged or
    // vanished file raises EFormatError and closes the index for good
    // (Damaged() becomes true). Unloading also forgets the last query and
    // its result.
    void SetLoaded(bool loaded) override;
    bool CreateIndex() override;
    bool Close() override;
    // Besides magic and version, the flags must be known and the sizes must
    // fit the file, so a file cut short is refused here already.
    bool Open() override;
    // Only while building (after CreateIndexEx): returns 1, or 0 when not
    // building or for a word the file cannot hold (empty, or with a blank,
    // a control character or a double quote inside).
    int AddWord(const QString &word, int cls, int verse, int chapter, int book) override;
    bool FindWord(const QString &word, TReferenceList &out) override;

    // Starts building: false when the name is empty, an old file cannot be
    // removed or the folder cannot take a new file. Nothing is written before
    // Close, and then atomically: a stopped build leaves no file behind.
    bool CreateIndexEx(bool compress, bool wide);
    // The word is lower-cased (upper-cased) and trimmed; the reference joins
    // its sorted list once.
    int InsertAnsiWord(const QString &word, const TReference &ref);
    int InsertWideWord(const QString &word, const TReference &ref);
    // Drops a build, so that Close writes nothing.
    void Abandon();

    bool Damaged() const { return m_damaged; }
    // The level the body is compressed at: zlib's fastest (the file holds a
    // plain zlib stream whatever the level).
    static constexpr int CompressionLevel = 1;
    bool Compressed() const { return m_compress; }
    bool Wide() const { return m_wide; }
    // The loaded dictionary.
    qsizetype WordCount() const { return m_dict.size(); }
    QString Word(qsizetype index) const;

protected:
    QString FoldCase(const QString &text) const override;
    int AddFoldedWord(QStringView word, const TReference &ref) override;

private:
    struct Entry
    {
        // The word in the word block, and its references in the body.
        qsizetype start;
        qsizetype length;
        const char *refs;
        qsizetype count;
    };

    // Every place the index names as one bit, in reference order, for
    // uniting the lists of a prefix family: the chapters (Class, Book,
    // Chapter) numbered densely up to the largest of each field, each with
    // room for the verses it has. Planned when the dictionary is loaded; not
    // used when a field is negative anywhere or the plan would be too large.
    class TPlaceBitmap
    {
    public:
        static constexpr quint64 MaxChapters = quint64(1) << 20;
        static constexpr quint64 MaxBits = quint64(1) << 25;
        void Plan(const QList<Entry> &dict, const TReference &highest, bool anyNegative);
        // Whether uniting `references` references this way pays.
        bool Worth(qsizetype references) const;
        // Sets the bits of the references of the dictionary's entry `index`.
        void Mark(qsizetype index, const Entry &entry);
        // The marked places in order; the bitmap is clear again after.
        void Collect(TReferenceList &list);

    private:
        quint64 chapterOf(quint64 key) const
        {
            return ((key >> 48) * m_books + ((key >> 32) & 0xFFFF)) * m_chapters + ((key >> 16) & 0xFFFF);
        }

        quint64 m_books = 0;
        quint64 m_chapters = 0;
        // Per chapter: its first bit (one more entry: the number of bits), and
        // its reference with verse 0 as a key.
        std::vector<quint32> m_firstBits;
        std::vector<quint64> m_chapterKeys;
        std::vector<quint64> m_words;
        // The longest lists as bitmaps of their own (up to MaxKeptBits in
        // all), ORed in at a fraction of the cost of marking each place:
        // per entry its bitmap's first word in m_kept, or -1.
        static constexpr quint64 MaxKeptBits = quint64(1) << 21;
        std::vector<qint64> m_keptAt;
        std::vector<quint64> m_kept;
        size_t m_first = std::numeric_limits<size_t>::max();
        size_t m_last = 0;
    };

    QStringView wordAt(qsizetype index) const;
    int insertWord(QStringView word, const TReference &ref);
    QByteArray buildBody() const;
    bool write();
    void load();
    void parseBody(QByteArray body, qsizetype offset);
    void release();
    // Closes the index for good and raises EFormatError.
    [[noreturn]] void damaged(const QString &reason);

    bool m_compress = true;
    bool m_wide = false;
    bool m_damaged = false;
    // The loaded dictionary: the body as it was read (words and references
    // are used where they lie), the word block in it, one entry per word.
    QByteArray m_body;
    const QChar *m_words = nullptr;
    QList<Entry> m_dict;
    TPlaceBitmap m_places;
    // The dictionary being built: the words are looked up by views into the
    // text being indexed, so a word is copied only the first time it is met;
    // each key views its own entry's copy.
    struct BuildingWord
    {
        QString word;
        TReferenceList refs;
    };
    struct ViewHash
    {
        size_t operator()(QStringView v) const { return qHash(v); }
    };
    std::unordered_map<QStringView, BuildingWord, ViewHash> m_building;
};
