/*
 * Turns strings, integers, flags and raw bytes into stream bytes and back. The writers build a
 * whole value in memory and pass it to WriteStreamBytes, where a short write throws. Nothing in
 * the stream marks a value's type, so values must be read in the order they were written, and a
 * failed read does not move the stream back.
 */
#include "core/StreamUnit.h"

#include "platform/Exceptions.h"

#include <QtEndian>

QByteArray ReadStreamBytes(QIODevice &stream, qint64 size)
{
    if (size < 0)
        throw EFormatError(QStringLiteral("Negative length in stream"));
    QByteArray data = stream.read(size);
    if (data.size() != size)
        throw EFormatError(QStringLiteral("Unexpected end of stream"));
    return data;
}

void WriteStreamBytes(const QByteArray &bytes, QIODevice &stream)
{
    if (stream.write(bytes) != bytes.size())
        throw EFileError(QStringLiteral("Stream write error: %1").arg(stream.errorString()));
}

void WriteStreamString(const QString &text, QIODevice &stream)
{
    // Has to precede the cast below: 65536 units would be stored as a count of 0, and a reader
    // would take the text for the next values.
    if (text.size() > MaxStreamStringLength)
        throw EFormatError(QStringLiteral("Text too long for the file format (%1 characters)").arg(text.size()));
    QByteArray out(2 + 2 * text.size(), Qt::Uninitialized);
    qToLittleEndian<quint16>(quint16(text.size()), out.data());
    for (qsizetype i = 0; i < text.size(); ++i)
        qToLittleEndian<quint16>(text[i].unicode(), out.data() + 2 + 2 * i);
    WriteStreamBytes(out, stream);
}

namespace {

// Reads exactly `size` bytes into `to`.
void readExactly(QIODevice &stream, char *to, qint64 size)
{
    if (stream.read(to, size) != size)
        throw EFormatError(QStringLiteral("Unexpected end of stream"));
}

} // namespace

// The units are read straight into the string (one allocation a string:
// module bodies hold tens of thousands of them).
QString ReadStreamString(QIODevice &stream)
{
    char head[2];
    readExactly(stream, head, 2);
    const quint16 count = qFromLittleEndian<quint16>(head);
    QString text(count, Qt::Uninitialized);
    char16_t *units = reinterpret_cast<char16_t *>(text.data());
    // All counted units are taken before a zero is looked for, so the stream stands at the next
    // value even when the text is cut: a count of 3 with A, 0, B consumes 8 bytes and gives "A".
    readExactly(stream, reinterpret_cast<char *>(units), qint64(count) * 2);
    qsizetype n = 0;
    for (; n < count; ++n) {
        const char16_t c = qFromLittleEndian(units[n]);
        if (c == 0)
            break;
        units[n] = c;
    }
    text.truncate(n);
    return text;
}

void WriteStreamInt(qint32 value, QIODevice &stream)
{
    char buf[4];
    qToLittleEndian<qint32>(value, buf);
    // The length is passed because the bytes may hold zeros: 1 is stored as 01 00 00 00.
    WriteStreamBytes(QByteArray(buf, 4), stream);
}

qint32 ReadStreamInt(QIODevice &stream)
{
    char bytes[4];
    readExactly(stream, bytes, 4);
    return qFromLittleEndian<qint32>(bytes);
}

void WriteStreamBool(bool value, QIODevice &stream)
{
    WriteStreamBytes(QByteArray(1, value ? '\1' : '\0'), stream);
}

bool ReadStreamBool(QIODevice &stream)
{
    return ReadStreamBytes(stream, 1)[0] != 0;
}
