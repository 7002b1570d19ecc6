#pragma once
// The word index file ("lumiscript.idx" in a module folder, stem + ".lmi"
// beside a module file) and its dictionary.
//
// Layout, little-endian: a 28-byte header (magic "LumiscriptIdx" and a NUL,
// u16 version 514, u32 flags: 1 = the body is zlib-compressed, 2 = the words
// are in UTF-16 form (upper case) rather than ANSI form (lower case), 4 = the
// words were split at every punctuation character and space (IsIndexSeparator);
// without it they were split at ASCII signs and three quotation marks only; u32
// compressed and plain body size, both 0 without compression), then the body:
// u32 number of UTF-16 units of the word block, the words in dictionary order
// each followed by a TAB, then for every word u32 n and n references of 8
// bytes (Verse, Chapter, Book, Class), sorted, no two equal.
#include "modules/CharIndexUnit.h"

#include <QByteArray>
#include <QHash>

class TCharIndexV21 : public TCharIndex
{
public:
    static constexpr quint16 FileVersion = 514;
    static constexpr int HeaderSize = 28;
    static constexpr quint32 flCompressed = 1;
    static constexpr quint32 flWide = 2;
    // Set in every file this program writes; readers that do not know the bit pass it over.
    static constexpr quint32 flUnicodeSeparators = 4;
    // A plain body larger than this is taken for damage, not allocated.
    static constexpr qint64 MaxBodySize = qint64(1) << 30;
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
    bool Compressed() const { return m_compress; }
    bool Wide() const { return m_wide; }
    // The loaded dictionary.
    qsizetype WordCount() const { return m_dict.size(); }
    QString Word(qsizetype index) const;

private:
    struct Entry
    {
        // The word in the word block, and its references in the body.
        qsizetype start;
        qsizetype length;
        const char *refs;
        qsizetype count;
    };

    QStringView wordAt(qsizetype index) const;
    int insertWord(const QString &word, const TReference &ref);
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
    // The dictionary being built.
    QHash<QString, TReferenceList> m_building;
};
