/*
 * Checks the binary stream primitives by exact bytes, by writing and reading back, and by their
 * failures: text too long to write and data too short to read both raise EFormatError.
 */
#include "core/StreamUnit.h"
#include "platform/Exceptions.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {
QByteArray written(const QString &text)
{
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    WriteStreamString(text, buf);
    return buf.data();
}
} // namespace

TEST(StreamPrimitives, StringBytes)
{
    EXPECT_EQ(written(QString()), QByteArray("\0\0", 2));
    // The 16-bit length, low byte first, counts UTF-16 units, not bytes: three letters give 2 + 3
    // * 2 = 8 bytes.
    EXPECT_EQ(written(QStringLiteral("abc")), QByteArray("\3\0a\0b\0c\0", 8));
}

TEST(StreamPrimitives, RoundTripAndLimits)
{
    for (const QString &text : {QString(), QStringLiteral("Иисус Христос"), QString(65535, QChar(0x0416))}) {
        QBuffer buf;
        buf.open(QIODevice::ReadWrite);
        WriteStreamString(text, buf);
        WriteStreamInt(-123456, buf);
        WriteStreamBool(true, buf);
        // Reading and writing share one position, and values come back only in the order they were
        // written.
        buf.seek(0);
        EXPECT_EQ(ReadStreamString(buf), text);
        EXPECT_EQ(ReadStreamInt(buf), -123456);
        EXPECT_TRUE(ReadStreamBool(buf));
    }
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    // One unit more than a 16-bit length can express.
    EXPECT_THROW(WriteStreamString(QString(65536, QLatin1Char('x')), buf), EFormatError);
}

TEST(StreamPrimitives, ShortStreamIsAFormatError)
{
    // The length promises five units, ten bytes, but only four bytes follow.
    QByteArray cut("\5\0a\0b\0", 6);
    QBuffer buf(&cut);
    buf.open(QIODevice::ReadOnly);
    EXPECT_THROW(ReadStreamString(buf), EFormatError);
    QByteArray three("\1\2\3", 3);
    QBuffer b2(&three);
    b2.open(QIODevice::ReadOnly);
    EXPECT_THROW(ReadStreamInt(b2), EFormatError);
}
