/*
 * Checks the conversion between bytes and QString for Windows code pages, the charset map, and how
 * text files choose their encoding. encodeTextFile writes cp1251 where that reads back unchanged
 * and otherwise falls back on UTF-8, which decodeTextFile must recognise. looksLikeUtf8 and the
 * piecewise Utf8Check are held to the same answers for text that carries no mark.
 */
#include "platform/CodePage.h"

#include <gtest/gtest.h>

TEST(CodePage, Cp1251RoundTripsEveryByte)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = CodePage::decode(all, 1251);
    ASSERT_EQ(text.size(), 256);
    // cp1251 assigns no character to 0x98; mapping it to the code point of the same number lets
    // the byte survive the round trip.
    EXPECT_EQ(text[0x98].unicode(), 0x0098);
    EXPECT_EQ(text[0xA8], QChar(0x0401)); // Ё
    EXPECT_EQ(text[0xC0], QChar(0x0410)); // А
    bool ok = false;
    EXPECT_EQ(CodePage::encode(text, 1251, &ok), all);
    EXPECT_TRUE(ok);
}

TEST(CodePage, CharsetMap)
{
    // Pairs of charset number and expected code page; 1, 77 and 204 all give 1251.
    const int table[][2] = {{0, 1252},   {1, 1251},   {161, 1253}, {162, 1254}, {163, 1258}, {177, 1255},
                            {178, 1256}, {186, 1257}, {204, 1251}, {222, 874},  {238, 1250}, {77, 1251}};
    for (const auto &row : table)
        EXPECT_EQ(CodePage::fromCharset(row[0]), row[1]) << row[0];
}

TEST(CodePage, OtherPagesDecodeAndEncode)
{
    // "Ä" in cp1252, "Α" in cp1253, "ש" in cp1255.
    EXPECT_EQ(CodePage::decode("\xC4", 1252), QString(QChar(0x00C4)));
    EXPECT_EQ(CodePage::decode("\xC1", 1253), QString(QChar(0x0391)));
    EXPECT_EQ(CodePage::decode("\xF9", 1255), QString(QChar(0x05E9)));
    EXPECT_EQ(CodePage::encode(QString(QChar(0x0391)), 1253), QByteArray("\xC1"));
    // Starts as true so that the check below proves encode cleared it when it put "?" for the
    // character.
    bool ok = true;
    EXPECT_EQ(CodePage::encode(QString(QChar(0x4E2D)), 1251, &ok), QByteArray("?"));
    EXPECT_FALSE(ok);
}

TEST(CodePage, TextFilesPickTheirEncoding)
{
    const QString cyr = QStringLiteral("Привет");
    EXPECT_EQ(CodePage::decodeTextFile(cyr.toUtf8()), cyr);
    EXPECT_EQ(CodePage::decodeTextFile("\xEF\xBB\xBF" + cyr.toUtf8()), cyr);
    // In cp1251 the word starts with CF F0. CF opens a two-byte UTF-8 sequence but F0 cannot
    // continue one, so the bytes are not taken for UTF-8.
    EXPECT_EQ(CodePage::decodeTextFile(CodePage::encode(cyr)), cyr);
    EXPECT_EQ(CodePage::encodeTextFile(cyr), CodePage::encode(cyr));
    const QString chinese = QStringLiteral("中文");
    EXPECT_EQ(CodePage::encodeTextFile(chinese), "\xEF\xBB\xBF" + chinese.toUtf8());
    // Both byte strings have a lead byte and the right number of continuation bytes, so a test of
    // the bit patterns alone would accept them: C0 80 spells U+0000, ED A0 80 spells U+D800.
    EXPECT_FALSE(CodePage::isValidUtf8("\xC0\x80"));  // overlong
    EXPECT_FALSE(CodePage::isValidUtf8("\xED\xA0\x80")); // surrogate
}

// Whatever a text file holds, reading back what was written gives the same
// text: cp1251 letters whose bytes happen to be valid UTF-8 included.
TEST(CodePage, TextFilesReadBackAsWritten)
{
    // In cp1251 "п»ї" is EF BB BF, which is also valid UTF-8. Written as bare cp1251, the second
    // and third texts would be read back as UTF-8 and come out changed.
    const QString texts[] = {
        QStringLiteral("[MainForm]\r\nCaption=Библия\r\n"),
        QStringLiteral("JCп»їnio=First\r\n"),              // the byte-order mark's bytes inside a key
        QStringLiteral("п»ї[_info_]\r\nlang=x\r\n"),     // ... and at the very start
        QStringLiteral("Рџ=Ð¿\r\n"),                      // "П" and "п" as UTF-8 read in cp1251
        QStringLiteral("plain ASCII\r\n"),
        QString(),
    };
    for (const QString &text : texts) {
        const QByteArray bytes = CodePage::encodeTextFile(text);
        EXPECT_EQ(CodePage::decodeTextFile(bytes), text) << qPrintable(text);
        // Reading a file and writing it again must not alter its bytes either.
        EXPECT_EQ(CodePage::encodeTextFile(CodePage::decodeTextFile(bytes)), bytes) << qPrintable(text);
    }
}

TEST(CodePage, TextThatDoesNotSayItsEncodingIsUtf8OnlyWhenItCanBe)
{
    const QString words = QStringLiteral("«Да будет свет» — Génesis ¿Quién? Ἰησοῦς");
    // ASCII and empty input are valid UTF-8 but expect false, since nothing in them tells UTF-8
    // from a code page. The chopped case ends in a lone lead byte, so the answer depends on the
    // end of the data too.
    const struct { const char *name; QByteArray bytes; bool utf8; } cases[] = {
        {"UTF-8 with letters above ASCII", words.toUtf8(), true},
        {"ASCII alone", "In the beginning", false},
        {"empty", "", false},
        {"cp1251", CodePage::encode(QStringLiteral("«Да будет свет» — Ёлка"), 1251), false},
        {"cp1252", CodePage::encode(QStringLiteral("Génesis ¿Quién? año"), 1252), false},
        {"cp1253", CodePage::encode(QStringLiteral("Εν αρχή ην ο λόγος"), 1253), false},
        {"UTF-8 cut inside its last character", words.toUtf8().chopped(1), false},
        {"overlong form", "a\xC1\xBF", false},
        {"surrogate", "a\xED\xA0\x80", false},
        {"above U+10FFFF", "a\xF4\x90\x80\x80", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CodePage::looksLikeUtf8(c.bytes), c.utf8);
        // Fed in pieces of every size (a window boundary may fall inside a character), the answer is the same.
        for (qsizetype piece = 1; piece <= 4; ++piece) {
            // A new check for each piece size, because it carries an unfinished character from one
            // feed to the next. Empty input feeds nothing, so a fresh check must answer false.
            CodePage::Utf8Check check;
            for (qsizetype at = 0; at < c.bytes.size(); at += piece)
                check.feed(QByteArrayView(c.bytes).sliced(at, qMin(piece, c.bytes.size() - at)));
            EXPECT_EQ(check.isUtf8Text(), c.utf8) << piece;
        }
    }
}
