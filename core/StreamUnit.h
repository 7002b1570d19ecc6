#pragma once
// The primitives of the program's binary files (module containers, module
// bodies): a string is an unsigned 16-bit count of UTF-16 code units followed
// by the code units (little-endian), an integer is 32-bit little-endian, a
// flag is one byte. Readers refuse to read past the end of the stream.
#include <QIODevice>
#include <QString>

// Longest text the string primitive can hold.
constexpr int MaxStreamStringLength = 65535;

// Throws EFormatError for a text longer than MaxStreamStringLength code units
// and EFileError when the stream does not take the bytes.
void WriteStreamString(const QString &text, QIODevice &stream);
// Text up to the first zero code unit; EFormatError when the stream ends early.
QString ReadStreamString(QIODevice &stream);

void WriteStreamInt(qint32 value, QIODevice &stream);
qint32 ReadStreamInt(QIODevice &stream);

void WriteStreamBool(bool value, QIODevice &stream);
// Any non-zero byte reads as true.
bool ReadStreamBool(QIODevice &stream);

// Reads exactly `size` bytes or throws EFormatError.
QByteArray ReadStreamBytes(QIODevice &stream, qint64 size);
// Writes all bytes or throws EFileError.
void WriteStreamBytes(const QByteArray &bytes, QIODevice &stream);
