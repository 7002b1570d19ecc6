#pragma once
// JPEG pictures decoded with libjpeg into the program's 32-bit pictures, and
// pictures compressed into JPEG files.
#include "platform/Image32.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QSize>

#include <functional>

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

// What reading a picture may hold besides the picture it delivers: the file's
// bytes and the coefficients of a progressive JPEG, or the file's bytes and
// the whole picture of a reader that cannot read it at a smaller size (a GIF,
// a bitmap, a palette, grey, interlaced or 16-bit PNG) in that reader's own
// format. A picture that would need more is refused, so that any picture
// allowed is ready as a background of full HD with under 300 MB.
constexpr qint64 PictureReaderMaxBytes = qint64(256) * 1024 * 1024;

// The entropy-coded bytes of a JPEG file: what follows each start-of-scan
// header up to the next marker other than a restart, as far as the file goes
// and until its end-of-image marker. Comments, application segments, tables
// and whatever else the markers carry are not counted; 0 for bytes that are
// not a JPEG file.
qint64 JpegScanBytes(QByteArrayView data);

// Whether the bytes begin as a JPEG file does (the start-of-image marker).
bool IsJpegData(QByteArrayView data);

// The size a picture is wanted at, asked once its file's header has given its
// full size (width x height): an invalid size, or one not smaller, asks for
// the full picture.
using TPictureSizeFor = std::function<QSize(int width, int height)>;

// Decodes a JPEG (grey, colour or CMYK) into an opaque picture. A damaged,
// cut-short or unsupported file raises EFormatError with the decoder's message.
// With `sizeFor` the decoder's own scaling (1/8 to 8/8) gives the smallest
// picture that is at least the wanted size each way (or the full picture):
// a large photograph shown small is never held at its full size.
TImage32 DecodeJpeg(QByteArrayView data, const TPictureSizeFor &sizeFor = {});

// The picture as an opaque JPEG file at `quality` (1 to 100). A null picture
// or a failure of the compressor raises EFormatError.
QByteArray EncodeJpeg(const QImage &picture, int quality);
