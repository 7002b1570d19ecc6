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

// Whether the bytes begin as a JPEG file does (the start-of-image marker).
bool IsJpegData(QByteArrayView data);

// Decodes a JPEG (grey, colour or CMYK) into an opaque picture. A damaged,
// cut-short or unsupported file raises EFormatError with the decoder's message.
TImage32 DecodeJpeg(QByteArrayView data);

// The picture as an opaque JPEG file at `quality` (1 to 100). A null picture
// or a failure of the compressor raises EFormatError.
QByteArray EncodeJpeg(const QImage &picture, int quality);
