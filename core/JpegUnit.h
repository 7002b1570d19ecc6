#pragma once
// JPEG pictures decoded with libjpeg into the program's 32-bit pictures, and
// pictures compressed into JPEG files.
#include "platform/Image32.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>

// The largest picture a file may promise: 16,384 pixels a side and 100
// megapixels. A header that promises more (a few hundred damaged or hostile
// bytes can) is refused before any pixel memory is taken.
constexpr int MaxPictureSide = 16384;
constexpr qint64 MaxPicturePixels = 100'000'000;
bool PictureSizeAllowed(qint64 width, qint64 height);

// Whether `dataBytes` bytes of a picture's pixel data can hold width x height
// pixels. Headers cost nothing to write, pixels do: a JPEG codes at least one
// bit for every 8 x 8 block of its fullest component (512 pixels a byte at
// best), a PNG, GIF or other lossless file not more than deflate's 1032 to 1
// over one bit a pixel (8256 pixels a byte). A file that promises more than
// twice the JPEG figure, or than the lossless one, holds little but the
// promise: a decoder would make up the rest at full cost. Only the bytes that
// can carry pixels count (JpegScanBytes, PictureDataBytes): a comment or any
// other segment a file is padded with carries none. Pictures up to 4
// megapixels are never refused this way.
constexpr qint64 PicturePixelsAlwaysAllowed = qint64(1) << 22;
bool PictureSizePlausible(qint64 width, qint64 height, qint64 dataBytes, bool jpeg);

// The entropy-coded bytes of a JPEG file: what follows each start-of-scan
// header up to the next marker other than a restart, as far as the file goes
// and until its end-of-image marker. Comments, application segments, tables
// and whatever else the markers carry are not counted; 0 for bytes that are
// not a JPEG file.
qint64 JpegScanBytes(QByteArrayView data);

// Whether the bytes begin as a JPEG file does (the start-of-image marker).
bool IsJpegData(QByteArrayView data);

// Decodes a JPEG (grey, colour or CMYK) into an opaque picture. A damaged,
// cut-short or unsupported file raises EFormatError with the decoder's message.
TImage32 DecodeJpeg(QByteArrayView data);

// The picture as an opaque JPEG file at `quality` (1 to 100). A null picture
// or a failure of the compressor raises EFormatError.
QByteArray EncodeJpeg(const QImage &picture, int quality);
