/*
 * Checks an on-disk word index against hand-assembled bytes, a brute-force scan and deliberately
 * broken files. The tests mostly follow one cycle: create an index, add words or texts with their
 * references, write it through Close or the destructor, then open it again and query by prefix.
 * Open judges the header and the file length, while the dictionary is read only when a query needs
 * it, so a bad body shows at the first search. An index remembers its last query, which is why
 * loops that need a fresh answer call ForgetLastQuery first.
 */
#include "modules/CharIndexUnitV21.h"
#include "platform/SystemErrorUnit.h"

#include "IndexSamples.h"
#include "tests/TestSupport.h"
#include "core/TextUnit.h"
#include "platform/Exceptions.h"
#include "platform/FileUtils.h"
#include "EngineErrorRecorder.h"

#include <QDir>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zlib.h>

#include <cerrno>
#include <map>
#include <set>

namespace {

using IndexSamples::Verse;
using IndexSamples::at;
using IndexSamples::fill;
using IndexSamples::header;
using IndexSamples::readFile;
using IndexSamples::refBytes;
using IndexSamples::search;
using IndexSamples::u16;
using IndexSamples::u32;
using IndexSamples::utf16;
using IndexSamples::writeFile;
using IndexSamples::writeIndex;

// The arguments of at() run class, book, chapter, verse. Results are compared as ordered lists,
// and references sort by class first and by chapter before verse: D (chapter 1, verse 10) comes
// before G (chapter 2, verse 0), and F, the one of class 1, comes last.
const TReference A = at(0, 0, 0, 0), B = at(0, 0, 0, 1), C = at(0, 0, 1, 0), D = at(0, 0, 1, 10),
                 G = at(0, 0, 2, 0), E = at(0, 1, 0, 0), F = at(1, 0, 0, 0);

// Packs with the level the index itself uses, so that its output can be compared byte for byte
// with a written file. A different level could give another stream for the same plain bytes.
QByteArray deflate(const QByteArray &plain)
{
    // In and out parameter: compress2 reads it as the room available and leaves the real stream
    // length in it, to which the buffer is cut afterwards.
    uLongf length = compressBound(uLong(plain.size()));
    QByteArray out(qsizetype(length), 0);
    EXPECT_EQ(compress2(reinterpret_cast<Bytef *>(out.data()), &length,
                        reinterpret_cast<const Bytef *>(plain.constData()), uLong(plain.size()),
                        TCharIndexV21::CompressionLevel),
              Z_OK);
    out.truncate(qsizetype(length));
    return out;
}

// "бог" at A; "свет" at D, G and F.
QByteArray smallBody()
{
    // The leading 9 counts UTF-16 units, not words or bytes: "бог" and its TAB make 4, "свет" and
    // its TAB make 5. The lists follow in the order of the words, each with its own count in
    // front, and nothing but that order ties a list to its word.
    return u32(9) + utf16(QStringLiteral("бог\tсвет\t")) + u32(1) + refBytes(A) + u32(3) + refBytes(D) +
           refBytes(G) + refBytes(F);
}

// Gives the index the words that smallBody() spells out. AddWord takes class, verse, chapter,
// book, so after the class its order is the reverse of at(): (0, 10, 1, 0) is D.
void addSmallWords(TCharIndexV21 &index)
{
    // Out of reference order, one repeated, mixed case: the file is sorted and unique all the same.
    index.AddWord(QStringLiteral("Свет"), 0, 10, 1, 0);
    index.AddWord(QStringLiteral("свет"), 1, 0, 0, 0);
    index.AddWord(QStringLiteral("бог"), 0, 0, 0, 0);
    index.AddWord(QStringLiteral("СВЕТ"), 0, 10, 1, 0);
    index.AddWord(QStringLiteral("свет"), 0, 0, 2, 0);
}

// Each test gets its own temporary folder, which goes away with the fixture. Index objects local
// to a test body are destroyed before that, so a destructor that writes still finds the folder.
class CharIndex : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString path(const QString &name = QStringLiteral("module.lmi")) const { return dir.filePath(name); }
};

} // namespace

TEST_F(CharIndex, WritesTheCompressedFileByteForByte)
{
    {
        // The inner block matters: the file is complete only once the index is gone, and it is
        // read right after.
        TCharIndexV21 index(path());
        ASSERT_TRUE(index.CreateIndex());
        addSmallWords(index);
    } // the destructor writes
    const QByteArray file = readFile(path());
    const QByteArray body = smallBody();
    const QByteArray packed = deflate(body);
    // The format's header: only the flag of the compressed body.
    EXPECT_EQ(file.left(20), QByteArray("LumiscriptIdx\0\x02\x02\x01\0\0\0", 20));
    // The sizes stand at offset 20 (the stream) and 24 (the plain body), and the stream starts at
    // 28. Before them come 13 letters and a NUL, two version bytes at 14 and four flag bytes at
    // 16.
    EXPECT_EQ(file.mid(20, 8), u32(quint32(packed.size())) + u32(quint32(body.size())));
    EXPECT_EQ(file.mid(28), packed);
}

TEST_F(CharIndex, WritesThePlainFormWithoutSizes)
{
    TCharIndexV21 index(path());
    // The first argument chooses compression, the second the wide form. With both off the flags
    // are 0 and the body follows the header as it is.
    ASSERT_TRUE(index.CreateIndexEx(false, false));
    addSmallWords(index);
    ASSERT_TRUE(index.Close());
    EXPECT_EQ(readFile(path()), header(0) + smallBody());
}

TEST_F(CharIndex, EmptyDictionaryHasAFourByteBodyAndFindsNothing)
{
    TCharIndexV21 plain(path());
    ASSERT_TRUE(plain.CreateIndexEx(false, false));
    ASSERT_TRUE(plain.Close());
    // The four zero bytes are the length of an empty word block; with no words there are no lists
    // after it.
    EXPECT_EQ(readFile(path()), header(0) + QByteArray(4, 0));

    ASSERT_TRUE(writeIndex(path(), true, false, {}));
    TCharIndexV21 index(path());
    ASSERT_TRUE(index.Open());
    // Search returns false when nothing is found, yet the dictionary counts as loaded: an empty
    // one is a valid state, not a failure.
    EXPECT_FALSE(index.Search(QStringLiteral("бог")));
    EXPECT_TRUE(index.Results().isEmpty());
    EXPECT_TRUE(index.IsLoaded());
    EXPECT_EQ(index.WordCount(), 0);
}

// The file may give a word an empty reference list; a prefix that matches
// only such words finds nothing, one that also matches others finds theirs.
TEST_F(CharIndex, WordsWithEmptyReferenceListsFindNothing)
{
    const QString words = QStringLiteral("свет\tсветлый\tтьма\t");
    // Lists of 0, 0 and 1 references for the three words. The prefix "свет" takes in both "свет"
    // and "светлый", so the union of two empty lists is tested, not just one.
    writeFile(path(), header(0) + u32(quint32(words.size())) + utf16(words) + u32(0) + u32(0) + u32(1) + refBytes(A));
    TCharIndexV21 index(path());
    ASSERT_TRUE(index.Open());
    EXPECT_TRUE(search(index, QStringLiteral("свет")).isEmpty());
    EXPECT_FALSE(index.Damaged());
    EXPECT_EQ(search(index, QStringLiteral("тьма")), TReferenceList{A});
    EXPECT_TRUE(search(index, QStringLiteral("свет тьма")).isEmpty());
}

// Words made of cp1251 characters sort by their unsigned byte: z 0x7A, ё 0xB8, № 0xB9, а 0xE0.
// Words with other characters come after them by code point, not by UTF-16 unit: the surrogates of
// 😀 begin with 0xD83D, below ﬀ at 0xFB00, but its code point is higher, so it is last.
TEST_F(CharIndex, DictionaryFollowsCp1251ByteOrderThenCodePoints)
{
    TCharIndexV21 index(path());
    ASSERT_TRUE(index.CreateIndexEx(false, false));
    // In code-point order the Cyrillic word would come before "№№" and ё after а.
    for (const char *word : {"аз", "😀😀", "αβ", "№№", "ﬀﬀ", "ёж", "zz", "аза"})
        index.AddWord(QString::fromUtf8(word), 0, 0, 0, 0);
    ASSERT_TRUE(index.Close());
    ASSERT_TRUE(index.Open());
    // Loads the dictionary without a query, since WordCount and Word are read before the first
    // search.
    index.SetLoaded(true);
    QStringList words;
    for (qsizetype i = 0; i < index.WordCount(); ++i)
        words << index.Word(i);
    const QStringList expected = {"zz", "ёж", "№№", "аз", "аза", "αβ", "ﬀﬀ", "😀😀"};
    EXPECT_EQ(words, expected);
    EXPECT_EQ(search(index, QStringLiteral("№")), TReferenceList{A});
}

// Runs one table of queries over three file forms. A typed word is matched as a prefix and the
// verse must hold a match for every word, so compression and width may change the bytes but not
// one answer.
TEST_F(CharIndex, WrittenIndexAnswersQueriesInEveryFileForm)
{
    struct Query
    {
        const char *typed;
        TReferenceList expected;
    };
    const Query queries[] = {
        {"Бог", {A, C}},                 // бог, бога, богатство
        {"бо г", {A, C}},                // the one-letter word is dropped
        {"свет", {D, G, F}},             // verse 10 of chapter 1 before verse 0 of chapter 2
        {"свет тьм", {F}},               // every word must match in the verse
        {"свет свет", {D, G, F}},        // a repeated word counts once
        {"а б", {A, B, C, D}},           // only the last single letter stays
        {"а", {E}},                      // alone it matches longer words
        {"в", {C, F}},                   // the one-letter word "В" of A is not indexed
        {"и", {F}},
        {"Ёлка", {E}},                   // Ё is searched and indexed as Е
        {"ЗЕЛЁН", {E}},
        {"небо, земл", {A}},
        {"никто не", {C}},
        {"светильник дело", {G}},        // „ “ ” separate words
        {"xyz", {}},
    };
    struct Form
    {
        bool compress, wide;
    };
    // The forms are compressed, plain, and compressed with the wide layout; Compressed() and
    // Wide() must report them back from the file alone.
    for (const Form form : {Form{true, false}, Form{false, false}, Form{true, true}}) {
        ASSERT_TRUE(writeIndex(path(), form.compress, form.wide));
        TCharIndexV21 index(path());
        ASSERT_TRUE(index.Open());
        EXPECT_EQ(index.Compressed(), form.compress);
        EXPECT_EQ(index.Wide(), form.wide);
        for (const Query &q : queries) {
            // Without this a query that boils down to the words of the one before would keep the
            // old result and not be worked out again.
            index.ForgetLastQuery();
            EXPECT_EQ(search(index, QString::fromUtf8(q.typed)), q.expected)
                << q.typed << " compress " << form.compress << " wide " << form.wide;
        }
    }
}

// Compares the index with a plain model: for each verse, the set of its indexed words, scanned for
// every prefix of the query. The fixed seed makes a failure repeatable.
TEST_F(CharIndex, AnswersLikeAScanOfEveryVerse)
{
    // Few letters, so that short prefixes unite the lists of many words.
    QRandomGenerator random(2122);
    // The verses made below point into these byte arrays, so all texts are finished before the
    // first pointer is taken and must stay unchanged until the index is written.
    std::vector<QByteArray> texts;
    std::vector<Verse> verses;
    std::vector<QSet<QString>> verseWords;
    for (int v = 0; v < 3000; ++v) {
        QStringList words;
        for (int k = 0, n = 3 + int(random.bounded(12)); k < n; ++k) {
            QString w;
            for (int c = 0, len = 1 + int(random.bounded(6)); c < len; ++c)
                w += QChar(0x0430 + int(random.bounded(8)));
            words << w;
        }
        texts.push_back(words.join(QLatin1Char(' ')).toUtf8());
        // One-letter words go into the text but not into the model, since the index leaves them
        // out. A verse with "а" alone must not answer the query "а", while one with "аб" must.
        QSet<QString> indexed;
        for (const QString &w : words)
            if (w.size() > 1)
                indexed.insert(w);
        verseWords.push_back(indexed);
    }
    // No reference occurs twice, so the expected list needs no removal of repeats. Equal first,
    // third and last fields would need verses 1500 apart, and then v / 7 differs by 214 or 215,
    // which is 14 or 15 modulo 40.
    for (int v = 0; v < 3000; ++v)
        verses.push_back({at(v % 3, (v / 7) % 40, (v / 50) % 30, v % 300), texts[size_t(v)].constData()});
    ASSERT_TRUE(writeIndex(path(), true, false, verses));
    TCharIndexV21 index(path());
    ASSERT_TRUE(index.Open());

    // The queries are 8 single letters, 40 pairs of prefixes of two or three letters and, for
    // every fourth pair, the same pair with a third prefix, "аб" or "дб". Single letters unite the
    // most lists; the longer queries intersect such unions.
    QStringList queries;
    for (int c = 0; c < 8; ++c)
        queries << QString(QChar(0x0430 + c));
    for (int q = 0; q < 40; ++q) {
        QString a, b;
        for (int c = 0, len = 2 + int(random.bounded(2)); c < len; ++c)
            a += QChar(0x0430 + int(random.bounded(8)));
        for (int c = 0, len = 2 + int(random.bounded(2)); c < len; ++c)
            b += QChar(0x0430 + int(random.bounded(8)));
        queries << a + QLatin1Char(' ') + b;
        if (q % 4 == 0)
            queries << a + QLatin1Char(' ') + b + QLatin1Char(' ') + QString(QChar(0x0430 + q % 8)) + QChar(0x0431);
    }
    for (const QString &query : queries) {
        QStringList words = query.split(QLatin1Char(' '));
        words.removeDuplicates();
        TReferenceList expected;
        for (size_t v = 0; v < verses.size(); ++v) {
            auto holds = [&](const QString &prefix) {
                return std::any_of(verseWords[v].cbegin(), verseWords[v].cend(),
                                   [&](const QString &w) { return w.startsWith(prefix); });
            };
            if (std::all_of(words.cbegin(), words.cend(), holds))
                expected.append(verses[v].ref);
        }
        // Verses were made with the class changing at each step, so the scan meets them out of
        // reference order, while the index returns its results sorted.
        std::sort(expected.begin(), expected.end());
        index.ForgetLastQuery();
        // The return value is left unchecked because some random queries may match nothing; the
        // lists are compared in either case.
        index.Search(query);
        EXPECT_EQ(index.Results(), expected) << query.toStdString();
    }
}

// Single letters are dropped as soon as a longer word is present, and if there are only single
// letters the last one is kept. Case, punctuation and repeats go too, with the first occurrence
// setting the order.
TEST_F(CharIndex, QueryKeepsOnlyTheWordsItSearches)
{
    ASSERT_TRUE(writeIndex(path()));
    TCharIndexV21 index(path());
    ASSERT_TRUE(index.Open());
    const struct
    {
        const char *phrase;
        QStringList words;
    } cases[] = {
        {"бо г", {"бо"}},
        {"а б", {"б"}},
        {"а", {"а"}},
        {"г свет а тьма", {"свет", "тьма"}},
        {"свет тьма свет", {"свет", "тьма"}},
        {"  Свет!  ", {"свет"}},
    };
    for (const auto &c : cases) {
        index.ForgetLastQuery();
        index.Search(QString::fromUtf8(c.phrase));
        EXPECT_EQ(index.QueryWords(), c.words) << c.phrase;
    }
}

// Search returns true for a new result, not simply for a non-empty one: a repeat gives false and
// leaves Results() as it was. The comparison ignores word order, so a caller must not read false
// as "nothing found".
TEST_F(CharIndex, SameWordsInAnotherOrderKeepThePreviousResult)
{
    ASSERT_TRUE(writeIndex(path()));
    TCharIndexV21 index(path());
    ASSERT_TRUE(index.Open());
    EXPECT_TRUE(index.Search(QStringLiteral("свет тьм")));
    EXPECT_FALSE(index.Search(QStringLiteral("тьм свет")));
    EXPECT_EQ(index.Results(), TReferenceList{F});

    EXPECT_TRUE(index.Search(QStringLiteral("бог")));
    EXPECT_FALSE(index.Search(QStringLiteral("бог")));
    index.ForgetLastQuery();
    EXPECT_TRUE(index.Search(QStringLiteral("бог")));
    EXPECT_EQ(index.Results(), (TReferenceList{A, C}));
}

// The abort flag stays set until it is cleared. An aborted query must not count as the last one,
// or the same phrase typed again would be taken for a repeat and keep its empty result.
TEST_F(CharIndex, AbortedQueryFindsNothingAndIsNotRemembered)
{
    ASSERT_TRUE(writeIndex(path()));
    TCharIndexV21 index(path());
    ASSERT_TRUE(index.Open());
    index.SetAbort(true);
    EXPECT_FALSE(index.Search(QStringLiteral("свет")));
    EXPECT_TRUE(index.Results().isEmpty());
    index.SetAbort(false);
    EXPECT_TRUE(index.Search(QStringLiteral("свет")));
    EXPECT_EQ(index.Results(), (TReferenceList{D, G, F}));
}

// Unloading frees the dictionary but leaves the index open, so the next search loads it again by
// itself. The remembered query has to go together with the result: if it stayed, the second search
// would return false with an empty list.
TEST_F(CharIndex, UnloadingForgetsTheDictionaryAndTheResult)
{
    ASSERT_TRUE(writeIndex(path()));
    TCharIndexV21 index(path());
    ASSERT_TRUE(index.Open());
    ASSERT_TRUE(index.Search(QStringLiteral("бог")));
    index.SetLoaded(false);
    EXPECT_FALSE(index.IsLoaded());
    EXPECT_TRUE(index.Results().isEmpty());
    // Searched again from the file, not taken for a repeat of the query before.
    EXPECT_TRUE(index.Search(QStringLiteral("бог")));
    EXPECT_EQ(index.Results(), (TReferenceList{A, C}));
}

// These faults show in the header or in the file length, so Open itself must refuse them, and it
// does so quietly: the recorder given as ErrorHost stays empty.
TEST_F(CharIndex, OpenRefusesHeadersItCannotRead)
{
    ASSERT_TRUE(writeIndex(path(QStringLiteral("good.lmi"))));
    const QByteArray good = readFile(path(QStringLiteral("good.lmi")));
    // Overwrites as many bytes as it is given and keeps the length, so each patched file differs
    // from the good one in one field only. Offsets follow the header: 0 magic, 13 its NUL, 14
    // version, 16 flags, 24 plain size.
    auto patched = [&](int at, const QByteArray &bytes) { return QByteArray(good).replace(at, bytes.size(), bytes); };
    // Flag value 9 is the compression bit 1 plus a bit 8 that the reader must not accept. The size
    // 0x7FFFFFFF is refused by proportion, as deflate cannot expand so short a stream that far, so
    // no such buffer need be allocated.
    const struct
    {
        const char *what;
        QByteArray file;
    } cases[] = {
        {"version 257", patched(14, u16(257))},
        {"wrong magic", patched(0, "LumiscriptIdy")},
        {"no NUL after the magic", patched(13, "x")},
        {"header cut short", good.left(27)},
        {"unknown flag", patched(16, u32(9))},
        {"file cut short", good.left(good.size() - 1)},
        {"file with bytes added", good + "x"},
        {"plain body too large for deflate", patched(24, u32(0x7FFFFFFF))},
        {"plain form with sizes", header(0, 4, 4) + QByteArray(4, 0)},
        {"empty file", QByteArray()},
    };
    EngineErrorRecorder boxes;
    for (const auto &c : cases) {
        writeFile(path(), c.file);
        TCharIndexV21 index(path());
        index.ErrorHost = &boxes;
        EXPECT_FALSE(index.Open()) << c.what;
        EXPECT_FALSE(index.Search(QStringLiteral("свет"))) << c.what;
    }
    TCharIndexV21 missing(path(QStringLiteral("missing.lmi")));
    missing.ErrorHost = &boxes;
    EXPECT_FALSE(missing.Open());
    EXPECT_TRUE(boxes.errors.isEmpty());
}

// The headers here are in order, so Open succeeds and the fault appears when Search loads the
// body. The first search throws, marks the index damaged and closes it; later ones return false
// without throwing again, so the exception comes once per object.
TEST_F(CharIndex, DamagedBodyIsRefusedAndNeverTrustedAgain)
{
    const QByteArray words = utf16(QStringLiteral("бог\tсвет\t"));
    // One reference for "бог" and two for "свет". The cases below reuse these blocks and break one
    // rule at a time: words end in TAB, are not empty, contain no blank and are in order;
    // references ascend strictly; nothing is left over at the end.
    const QByteArray lists = u32(1) + refBytes(A) + u32(2) + refBytes(D) + refBytes(F);
    const QByteArray good = u32(9) + words + lists;
    // Forty letters that are no zlib stream. The last two cases use a good stream with a plain
    // size off by one in each direction, so both a short and an overlong result must be noticed.
    const QByteArray badInflate = QByteArray(40, 'x');
    const struct
    {
        const char *what;
        QByteArray file;
    } cases[] = {
        {"word block beyond the file", header(0) + u32(1000) + words + lists},
        {"last word without TAB", header(0) + u32(3) + utf16(QStringLiteral("бог")) + u32(1) + refBytes(A)},
        {"empty word", header(0) + u32(5) + utf16(QStringLiteral("\tбог\t")) + lists},
        {"blank inside a word", header(0) + u32(4) + utf16(QStringLiteral("б г\t")) + u32(1) + refBytes(A)},
        {"count beyond the file", header(0) + u32(9) + words + u32(1) + refBytes(A) + u32(100) + refBytes(D)},
        {"references out of order", header(0) + u32(9) + words + u32(1) + refBytes(A) + u32(2) + refBytes(F) + refBytes(D)},
        {"reference twice", header(0) + u32(9) + words + u32(1) + refBytes(A) + u32(2) + refBytes(D) + refBytes(D)},
        {"words out of order", header(0) + u32(9) + utf16(QStringLiteral("свет\tбог\t")) + lists},
        {"bytes after the last list", header(0) + good + "x"},
        {"lists missing", header(0) + u32(9) + words},
        {"stream that does not inflate", header(1, quint32(badInflate.size()), 40) + badInflate},
        {"plain size larger than the stream's", header(1, quint32(deflate(good).size()), quint32(good.size() + 1)) + deflate(good)},
        {"plain size smaller than the stream's", header(1, quint32(deflate(good).size()), quint32(good.size() - 1)) + deflate(good)},
    };
    EngineErrorRecorder boxes;
    for (const auto &c : cases) {
        writeFile(path(), c.file);
        TCharIndexV21 index(path());
        index.ErrorHost = &boxes;
        ASSERT_TRUE(index.Open()) << c.what;
        EXPECT_THROW(index.Search(QStringLiteral("свет")), EFormatError) << c.what;
        EXPECT_TRUE(index.Damaged()) << c.what;
        EXPECT_FALSE(index.IsOpen()) << c.what;
        EXPECT_FALSE(index.Search(QStringLiteral("свет"))) << c.what;
    }
    // The same bytes with their lists in place load.
    writeFile(path(), header(0) + good);
    TCharIndexV21 index(path());
    index.ErrorHost = &boxes;
    ASSERT_TRUE(index.Open());
    EXPECT_EQ(search(index, QStringLiteral("свет")), (TReferenceList{D, F}));
    EXPECT_TRUE(boxes.errors.isEmpty());
}

TEST_F(CharIndex, AnyCutOrFlippedByteIsRefusedOrReadSafely)
{
    for (bool compress : {true, false}) {
        ASSERT_TRUE(writeIndex(path(QStringLiteral("good.lmi")), compress));
        const QByteArray good = readFile(path(QStringLiteral("good.lmi")));
        TCharIndexV21 reference(path(QStringLiteral("good.lmi")));
        ASSERT_TRUE(reference.Open());
        const TReferenceList expected = search(reference, QStringLiteral("свет тьм"));
        // Every cut, then every byte flipped.
        for (qsizetype i = 0; i < 2 * good.size(); ++i) {
            const bool cut = i < good.size();
            QByteArray file = good;
            if (cut)
                file.truncate(i);
            else
                file[i - good.size()] = char(file[i - good.size()] ^ 0x5A);
            writeFile(path(), file);
            TCharIndexV21 index(path());
            // Refusal may come from Open or as EFormatError from the search; both count. Any other
            // exception leaves the test body and fails it.
            bool refused = !index.Open();
            TReferenceList found;
            try {
                if (!refused)
                    found = search(index, QStringLiteral("свет тьм"));
            } catch (const EFormatError &) {
                refused = true;
            }
            // A cut file must be refused in both forms. A flipped byte in the plain form may
            // simply spell another valid word or reference, so nothing is asserted about what is
            // found there.
            if (cut) {
                EXPECT_TRUE(refused) << "cut at " << i << " compress " << compress;
            } else if (compress && !refused) {
                // The stream's checksum guards the compressed form: what is read is what was written.
                EXPECT_EQ(found, expected) << "flip at " << i - good.size();
            }
        }
    }
}

// A rebuild that cannot be written (a full disk) keeps the old index whole,
// and the box says why.
TEST_F(CharIndex, FailedWriteKeepsTheOldIndexAndIsReported)
{
    ASSERT_TRUE(writeIndex(path()));
    QByteArray old;
    ASSERT_TRUE(FileUtils::readWholeFile(path(), old));
    EngineErrorRecorder boxes;
    {
        // Writes past 64 bytes fail with EFBIG while this object lives. The block also ends the
        // index before the limit is lifted, so its destructor runs under the same conditions as
        // the failed Close.
        ScopedFileSizeLimit limit(64);
        ASSERT_TRUE(limit.active());
        TCharIndexV21 index(path());
        index.ErrorHost = &boxes;
        ASSERT_TRUE(index.CreateIndex());
        fill(index);
        EXPECT_FALSE(index.Close());
    }
    // Counted after the index is destroyed: the destructor must not try the write again and report
    // the same failure a second time.
    ASSERT_EQ(boxes.errors.size(), 1);
    EXPECT_EQ(boxes.errors[0].Text, QStringLiteral("Не удалось открыть файл индекса.\n") + SystemErrorText(EFBIG));
    EXPECT_EQ(boxes.errors[0].Caption, QStringLiteral("Ошибка"));
    EXPECT_EQ(boxes.errors[0].Kind, MsgIcon::Error);
    // Hidden files are listed too, so a temporary file left behind by the failed write would show
    // up here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(path()).fileName()});
    QByteArray now;
    ASSERT_TRUE(FileUtils::readWholeFile(path(), now));
    EXPECT_EQ(now, old);

    // With a folder that does not exist or an empty name the build fails at CreateIndex, before
    // any word is collected.
    TCharIndexV21 nowhere(dir.filePath(QStringLiteral("no-folder/module.lmi")));
    EXPECT_FALSE(nowhere.CreateIndex());
    // Braces are needed: with round brackets this line would declare a function and not an object.
    TCharIndexV21 unnamed{QString()};
    EXPECT_FALSE(unnamed.CreateIndex());
}

TEST_F(CharIndex, AbandonedBuildWritesNothing)
{
    ASSERT_TRUE(writeIndex(path()));
    QByteArray old;
    ASSERT_TRUE(FileUtils::readWholeFile(path(), old));
    TCharIndexV21 index(path());
    ASSERT_TRUE(index.CreateIndex());
    // The old index is replaced only by a complete new one.
    fill(index);
    // Drops the collected words, so the Close after it has nothing to write and still reports
    // success. The destructor that follows must leave the old file alone as well.
    index.Abandon();
    EXPECT_TRUE(index.Close());
    QByteArray now;
    ASSERT_TRUE(FileUtils::readWholeFile(path(), now));
    EXPECT_EQ(now, old);
}

// A name with an extension is kept whatever the extension is; otherwise ".idx" is added. A dot in
// a folder name does not count: "/m.d/Songs" still gets one.
TEST(CharIndexText, NameWithoutExtensionGetsIdx)
{
    EXPECT_EQ(TCharIndexV21(QStringLiteral("/m/lumiscript")).FileName(), QStringLiteral("/m/lumiscript.idx"));
    EXPECT_EQ(TCharIndexV21(QStringLiteral("/m.d/Songs.lmi")).FileName(), QStringLiteral("/m.d/Songs.lmi"));
    EXPECT_EQ(TCharIndexV21(QStringLiteral("/m.d/Songs")).FileName(), QStringLiteral("/m.d/Songs.idx"));
}

TEST(CharIndexText, SeparatorsBecomeBlanks)
{
    TCharIndexV21 index{QString()};
    const QString all = QStringLiteral("`~!@#$%^&*()-_=+[]{};:\"'\\|/?.,<>„“”");
    ASSERT_EQ(all.size(), 35);
    QString text = QStringLiteral("Ёж") + all + QStringLiteral("ёлка«»—№");
    QString normalized;
    // NormalizeText turns each separator into one blank, Ё into Е with the case kept, and adds a
    // blank at the end. StripPunctuation below works in place, leaves Ё as it is and adds nothing.
    // Both keep №, which is no separator.
    index.NormalizeText(text, normalized);
    EXPECT_EQ(normalized, QStringLiteral("Еж") + QString(35, QLatin1Char(' ')) + QStringLiteral("елка   № "));
    index.StripPunctuation(text);
    EXPECT_EQ(text, QStringLiteral("Ёж") + QString(35, QLatin1Char(' ')) + QStringLiteral("ёлка   №"));
    // Control characters such as \x01 separate words too. The pieces are views that own no text;
    // they stay valid here because the literal's data is static.
    const QList<QStringView> words = SplitIndexWords(QStringLiteral(" \t a\x01 bc \r\n"));
    EXPECT_EQ(words, (QList<QStringView>{u"a", u"bc"}));
}

// Punctuation of any script and any space separate words, in the text and in
// the query alike; stress marks are no part of a word. Each word is found by
// its letters alone, whatever stands around it, and no sign is a word.
TEST_F(CharIndex, WordsAreFoundByTheirLettersAlone)
{
    // Listed in ascending reference order, so an expected list built from ascending verse numbers
    // is already sorted. "lord’s" splits into "lord" and "s", and the single letter is dropped
    // both in the index and in the query.
    const std::vector<Verse> verses = {
        {at(0, 0, 0, 0), "«Да будет свет»"},
        {at(0, 0, 0, 1), "И сказал «Давид»: — Зачем?"},
        {at(0, 0, 0, 2), "Давид… царь – «сын» ‹Иессея›"},
        {at(0, 0, 0, 3), "¿Quién es? ¡Él!"},
        {at(0, 0, 0, 4), "‘Yahweh’ is the lord’s “name”"},
        {at(0, 0, 0, 5), "Иису́са Христа́"},
        {at(0, 0, 0, 6), "Бог\u00A0Слово\u2009и\u3000свет·мир"},
    };
    const struct
    {
        const char *typed;
        std::vector<int> verses;
    } queries[] = {
        {"свет", {0, 6}},           {"да будет", {0}},      {"«Да будет свет»", {0}}, {"давид", {1, 2}},
        {"«Давид»", {1, 2}},        {"— Зачем", {1}},       {"зачем?", {1}},          {"царь", {2}},
        {"сын", {2}},               {"иессея", {2}},        {"quién", {3}},           {"¿Quién", {3}},
        {"él", {3}},                {"yahweh", {4}},        {"‘Yahweh", {4}},         {"lord", {4}},
        {"lord’s", {4}},            {"name", {4}},          {"иисуса", {5}},          {"Иису́са", {5}},
        {"христа", {5}},            {"слово", {6}},         {"бог слово", {6}},       {"мир", {6}},
    };
    ASSERT_TRUE(writeIndex(path(), true, false, verses));
    TCharIndexV21 index(path());
    ASSERT_TRUE(index.Open());
    EXPECT_TRUE(index.UnicodeSeparators());
    for (const auto &q : queries) {
        TReferenceList expected;
        for (int v : q.verses)
            expected.append(verses[size_t(v)].ref);
        index.ForgetLastQuery();
        EXPECT_EQ(search(index, QString::fromUtf8(q.typed)), expected) << q.typed;
    }
    // Only letters in the dictionary.
    for (qsizetype i = 0; i < index.WordCount(); ++i) {
        const QString word = index.Word(i);
        EXPECT_TRUE(std::all_of(word.cbegin(), word.cend(), [](QChar c) { return c.isLetterOrNumber(); }))
            << word.toStdString();
    }
}

// An index written when words were split at fewer separators still answers
// as it did; its words say so once it is loaded (its header is the same), so
// that it is made again. One whose words hold nothing the newer splitting
// treats otherwise reads the same either way and is kept.
TEST_F(CharIndex, AnIndexOfTheOlderWordSplittingStillAnswers)
{
    const struct
    {
        const char16_t *words;
        quint32 flags;
        bool older;
    } dictionaries[] = {
        {u"«давид»\tсвет\t", 0, true},        // quotation marks beyond ASCII
        {u"бог—слово\tсвет\t", 1, true},      // a dash
        {u"мир\u00A0свет\tсвет\t", 0, true},  // a no-break space
        {u"иису\u0301са\tсвет\t", 0, true},   // a combining accent, dropped now
        {u"давид\tсвет\t", 0, false},
        {u"ёлка\tсвет\t", 1, false},
        {u"давид\tсвет\t", TCharIndexV21::flUnicodeSeparators, false}, // an earlier build's mark
    };
    for (const auto &d : dictionaries) {
        const QString text = QString::fromUtf16(d.words);
        SCOPED_TRACE(text.toStdString());
        const QByteArray plain = u32(quint32(text.size())) + utf16(text) + u32(1) + refBytes(A) + u32(1) + refBytes(D);
        const QByteArray packed = deflate(plain);
        // The flags decide the layout: with the compression bit set the two sizes and the packed
        // body are written, otherwise the plain body follows at once.
        writeFile(path(), d.flags & TCharIndexV21::flCompressed
                              ? header(d.flags, quint32(packed.size()), quint32(plain.size())) + packed
                              : header(d.flags) + plain);
        TCharIndexV21 index(path());
        ASSERT_TRUE(index.Open());
        // Before loading, the index assumes the newer splitting, since the header cannot tell. The
        // search loads the words, and only then does the answer depend on what they contain, so
        // the order of these three checks matters.
        EXPECT_TRUE(index.UnicodeSeparators());
        EXPECT_EQ(search(index, QStringLiteral("свет")), TReferenceList{D});
        EXPECT_EQ(index.UnicodeSeparators(), !d.older);
    }

    // "«давид»" was one word of such an index.
    const QByteArray words = utf16(QStringLiteral("«давид»\tсвет\t"));
    // 13 units: "«давид»" has 7 characters and a TAB, "свет" has 4 and a TAB.
    const QByteArray body = u32(13) + words + u32(1) + refBytes(A) + u32(1) + refBytes(D);
    writeFile(path(), header(0) + body);
    TCharIndexV21 index(path());
    ASSERT_TRUE(index.Open());
    // Queries are split as its words were.
    EXPECT_EQ(search(index, QStringLiteral("свет.")), TReferenceList{D});
    EXPECT_EQ(search(index, QStringLiteral("«давид")), TReferenceList{A});
    EXPECT_EQ(search(index, QStringLiteral("давид")), TReferenceList{});

    ASSERT_TRUE(writeIndex(path(), true, false, {{A, "«Давид»"}}));
    // The same object opens the rewritten file, so the old dictionary and its way of splitting
    // queries must both be dropped.
    ASSERT_TRUE(index.Open());
    EXPECT_TRUE(index.UnicodeSeparators());
    EXPECT_EQ(search(index, QStringLiteral("давид")), TReferenceList{A});
}

// In a pattern \x01 stands for any one character, and a final \x02 accepts whatever text remains,
// even none, if prefixes are allowed. Characters compare as signed cp1251 bytes, so Cyrillic comes
// before ASCII, the reverse of the dictionary order. "быт\x02" without prefixes against "бытие"
// compares 2 with и, 0xE8 or -24, and gives 1.
TEST(CharIndexText, WildcardCompareMatchesBookNames)
{
    const struct
    {
        const char16_t *pattern, *text;
        bool allowPrefix;
        int result;
        bool wildcard, prefix;
    } cases[] = {
        {u"быт\x02", u"бытие", true, 0, false, true},
        {u"бытие\x02", u"бытие", true, 0, false, true},
        {u"\x02", u"исход", true, 0, false, true},
        {u"б\x01т\x02", u"бытие", true, 0, true, true},
        {u"б\x01т", u"бытие", false, 1, true, false},  // the text goes on
        {u"быт\x02", u"бы", true, -1, false, false},   // text ended: 0 is above Cyrillic as a signed byte
        {u"быт\x02", u"бытие", false, 1, false, false}, // without prefixes the mark is a character
        {u"abc", u"abd", false, -1, false, false},
        {u"abd", u"abc", false, 1, false, false},
        {u"a", u"я", false, 1, false, false},          // Cyrillic orders before ASCII
        {u"бог", u"бог", false, 0, false, false},
        {u"ё", u"а", false, -1, false, false},          // cp1251: ё 0xB8 before а 0xE0
    };
    for (const auto &c : cases) {
        bool wildcard = false, prefix = false;
        EXPECT_EQ(WildcardCompare(QStringView(c.pattern), QStringView(c.text), &wildcard, c.allowPrefix, &prefix),
                  c.result)
            << QString::fromUtf16(c.pattern).toStdString() << " / " << QString::fromUtf16(c.text).toStdString();
        // Both flags are checked whatever the result: the pattern with \x01 reports its wildcard
        // although that comparison ends in 1.
        EXPECT_EQ(wildcard, c.wildcard) << QString::fromUtf16(c.pattern).toStdString();
        EXPECT_EQ(prefix, c.prefix) << QString::fromUtf16(c.pattern).toStdString();
    }
}

// A text's case is changed once for all its words: the index holds the words
// and references that adding each word on its own gives, in both file forms,
// also for texts whose case change alters their length.
TEST_F(CharIndex, TextAddedAtOnceEqualsItsWordsAddedOneByOne)
{
    // Lowercasing "İ" gives two UTF-16 units for one, so word positions found before the case
    // change no longer fit the text after it. The last text adds single letters, a ligature and a
    // titlecase letter.
    const QStringList texts = {
        QStringLiteral("В начале сотворил Бог небо и землю. Земля же была безвидна и пуста"),
        QStringLiteral("In the beginning God created the heaven and the earth; AND THE EARTH..."),
        QStringLiteral("ЁЛКА ёлка Ёлка «кавычки» — тире; İstanbul İZMİR ΣΟΦΊΑ σοφία"),
        QStringLiteral("a b c dd EE ﬀ Straße STRASSE ǅemal"),
    };
    for (bool wide : {false, true}) {
        const QString atOnce = path(QStringLiteral("once.lmi")), byWord = path(QStringLiteral("words.lmi"));
        {
            TCharIndexV21 index(atOnce);
            ASSERT_TRUE(index.CreateIndexEx(false, wide));
            for (qsizetype i = 0; i < texts.size(); ++i)
                index.AddText(texts[i], at(0, 1, 2, int(i)));
            ASSERT_TRUE(index.Close());
        }
        {
            TCharIndexV21 index(byWord);
            ASSERT_TRUE(index.CreateIndexEx(false, wide));
            for (qsizetype i = 0; i < texts.size(); ++i) {
                // Declared inside the loop and kept alive through the inner one, because the
                // pieces are views into it.
                QString normalized;
                index.NormalizeText(texts[i], normalized);
                for (QStringView piece : SplitIndexWords(normalized))
                    if (piece.size() > 1)
                        index.AddWord(piece.toString(), 0, int(i), 2, 1);
            }
            ASSERT_TRUE(index.Close());
        }
        EXPECT_EQ(readFile(atOnce), readFile(byWord)) << wide;
        // Keeps the comparison from passing with two files that are equal only because hardly
        // anything was written.
        EXPECT_GT(readFile(atOnce).size(), 200) << wide;
    }
}

// The lists of a prefix family are united through a bitmap of places when
// the family is large for the index's reference space, else by sorting: the
// union is the same either way, also with references the bitmap cannot hold
// (a negative field) in the index.
TEST_F(CharIndex, PrefixFamiliesUniteToTheSortedUnionOfTheirLists)
{
    for (bool negative : {false, true}) {
        QRandomGenerator random(negative ? 7 : 8);
        // The model keeps sets of keys, so a word added twice at one reference counts once. Words
        // have two to four letters out of four, at most 336 different ones for 3000 additions, so
        // many words carry long lists.
        std::map<QString, std::set<qint64>> lists;
        std::map<qint64, TReference> byKey;
        {
            TCharIndexV21 index(path());
            ASSERT_TRUE(index.CreateIndexEx(true, false));
            for (int i = 0; i < 3000; ++i) {
                QString word;
                for (int c = 0, n = 2 + int(random.bounded(3)); c < n; ++c)
                    word += QChar(u'a' + int(random.bounded(4)));
                TReference ref = at(int(random.bounded(2)), int(random.bounded(4)), int(random.bounded(10)),
                                    int(random.bounded(41)));
                // A single negative verse in the middle of the build is enough to bring the case
                // into the index without changing the rest of the data.
                if (negative && i == 1234)
                    ref.Verse = -5;
                index.AddWord(word, ref.Class, ref.Verse, ref.Chapter, ref.Book);
                lists[word].insert(ref.Key());
                byKey[ref.Key()] = ref;
            }
            ASSERT_TRUE(index.Close());
        }
        TCharIndexV21 index(path());
        ASSERT_TRUE(index.Open());
        // Family sizes differ widely: "a" can cover 84 words (4 + 16 + 64), "ab" 21 and "cab" only
        // 5, so large and small unions are both asked for.
        for (const QString &prefix : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("ab"),
                                     QStringLiteral("dd"), QStringLiteral("cab")}) {
            std::set<qint64> keys;
            for (const auto &[word, refs] : lists)
                if (word.startsWith(prefix))
                    keys.insert(refs.cbegin(), refs.cend());
            TReferenceList expected;
            for (qint64 key : keys)
                expected.append(byKey[key]);
            // The set yields its keys in numeric order; the list is sorted again by the
            // references' own comparison, which is the order the index has to return.
            std::sort(expected.begin(), expected.end());
            TReferenceList found;
            // Asks for one prefix directly, bypassing the splitting of a phrase and the memory of
            // the last query, so no ForgetLastQuery is needed between rounds.
            index.FindWord(prefix, found);
            EXPECT_EQ(found, expected) << prefix.toStdString() << " negative " << negative;
        }
    }
}
