#include "core/PictureUnit.h"
#include "core/JpegUnit.h"
#include "core/OperatorReportUnit.h"
#include "platform/Exceptions.h"
#include "platform/FileUtils.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cstdlib>
#include <cstring>

QStringList HelpersMessages = {
    QStringLiteral("Не найдено изображение:"),
    QStringLiteral("Не удается открыть изображение:"),
    QStringLiteral("Внимание"),
    QStringLiteral("ENDOFMESSAGES"),
};

namespace {

constexpr char PngSignature[] = "\x89PNG\r\n\x1a\n";

// Stored names may come with '\' and in another letter case than the file.
QString resolvePicturePath(const QString &fileName)
{
    const QString path = FileUtils::toSlashes(fileName);
    if (QFileInfo(path).isFile())
        return path;
    return FileUtils::resolveCaseInsensitive(QString(), path);
}

QByteArray readPictureFile(const QString &path)
{
    QByteArray data;
    QString error;
    if (!FileUtils::readWholeFile(path, data, PictureFileMaxSize, &error))
        throw EFileError(error);
    return data;
}

quint32 bigEndian32(const uchar *p)
{
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3];
}

quint32 littleEndian32(const uchar *p)
{
    return quint32(p[3]) << 24 | quint32(p[2]) << 16 | quint32(p[1]) << 8 | p[0];
}

quint16 littleEndian16(const uchar *p)
{
    return quint16(p[1] << 8 | p[0]);
}

// The data of a PNG's IDAT chunks, as far as the file holds them.
qint64 pngDataBytes(QByteArrayView data)
{
    const auto *p = reinterpret_cast<const uchar *>(data.data());
    const qint64 n = data.size();
    qint64 total = 0;
    for (qint64 i = 8; i + 8 <= n;) {
        const qint64 length = bigEndian32(p + i);
        const bool idat = std::memcmp(p + i + 4, "IDAT", 4) == 0;
        const qint64 start = i + 8;
        if (idat)
            total += std::min(length, n - start);
        if (std::memcmp(p + i + 4, "IEND", 4) == 0)
            break;
        i = start + length + 4;
    }
    return total;
}

// The LZW data of a GIF's pictures, as far as the file holds them; the
// extensions (comments, application data) are passed over.
qint64 gifDataBytes(QByteArrayView data)
{
    const auto *p = reinterpret_cast<const uchar *>(data.data());
    const qint64 n = data.size();
    if (n < 13)
        return 0;
    const auto colourTable = [](uchar flags) { return (flags & 0x80) ? qint64(3) << ((flags & 7) + 1) : 0; };
    qint64 i = 13 + colourTable(p[10]);
    qint64 total = 0;
    // Sub-blocks (a length byte, then that many bytes) up to the empty one.
    const auto subBlocks = [&](bool count) {
        while (i < n) {
            const int length = p[i++];
            if (length == 0)
                return;
            if (count)
                total += std::min<qint64>(length, n - i);
            i += length;
        }
    };
    while (i < n) {
        const uchar block = p[i++];
        if (block == 0x2C) { // a picture: its descriptor, colours, code size, data
            if (i + 9 > n)
                break;
            i += 9 + colourTable(p[i + 8]) + 1;
            subBlocks(true);
        } else if (block == 0x21) { // an extension: its label, then its sub-blocks
            ++i;
            subBlocks(false);
        } else {
            break; // the trailer, or what no GIF holds
        }
    }
    return total;
}

// A bitmap's pixel data: from its pixel offset to the end of the file.
qint64 bmpDataBytes(QByteArrayView data)
{
    if (data.size() < 14)
        return 0;
    const qint64 offset = littleEndian32(reinterpret_cast<const uchar *>(data.data()) + 10);
    return std::max<qint64>(0, data.size() - offset);
}

// The size of a bitmap's header, 0 when the file is too short to say.
quint32 bmpHeaderSize(QByteArrayView data)
{
    return data.size() < 18 ? 0 : littleEndian32(reinterpret_cast<const uchar *>(data.data()) + 14);
}

// The headers Qt's reader reads as they are written: OS/2 1.x (12 bytes),
// Windows 3 (40), OS/2 2.x (64), Windows 4 and 5 (108, 124). It reads any
// other size as the OS/2 1.x one, finding a picture size in what are other
// fields, and then takes what size that says without its allocation limit.
bool bmpHeaderKnown(quint32 headerSize)
{
    return headerSize == 12 || headerSize == 40 || headerSize == 64 || headerSize == 108 || headerSize == 124;
}

// A bitmap's compression field: 1 RLE8, 2 RLE4; 0 for a header without one.
quint32 bmpCompression(QByteArrayView data)
{
    return bmpHeaderSize(data) >= 40 && data.size() >= 34
               ? littleEndian32(reinterpret_cast<const uchar *>(data.data()) + 30)
               : 0;
}

// The bytes an uncompressed bitmap's rows take, from its header; 0 for a
// compressed one or a header that does not say.
qint64 bmpRowsBytes(QByteArrayView data)
{
    const auto *p = reinterpret_cast<const uchar *>(data.data());
    // The OS/2 1.x header ends at byte 26: a file of its header and a few
    // bytes of pixels is as short as that.
    if (data.size() < 26)
        return 0;
    const quint32 headerSize = littleEndian32(p + 14);
    qint64 width = 0, height = 0;
    int bits = 0;
    quint32 compression = 0;
    if (headerSize == 12) {
        width = littleEndian16(p + 18);
        height = littleEndian16(p + 20);
        bits = littleEndian16(p + 24);
    } else if (headerSize >= 40 && data.size() >= 34) {
        width = qint32(littleEndian32(p + 18));
        height = qint32(littleEndian32(p + 22));
        bits = littleEndian16(p + 28);
        compression = littleEndian32(p + 30);
    } else {
        return 0;
    }
    // BI_RGB, BI_BITFIELDS and BI_ALPHABITFIELDS store every row whole.
    if ((compression != 0 && compression != 3 && compression != 6) || width <= 0 || bits <= 0 || bits > 32)
        return 0;
    const qint64 stride = (width * bits + 31) / 32 * 4;
    return stride * std::abs(height);
}

bool isBmp(QByteArrayView data)
{
    return data.size() >= 2 && data[0] == 'B' && data[1] == 'M';
}

bool isGif(QByteArrayView data)
{
    return data.size() >= 6 && (QByteArrayView(data.data(), 6) == QByteArrayView("GIF87a") ||
                                QByteArrayView(data.data(), 6) == QByteArrayView("GIF89a"));
}

// The picture Qt's GIF reader makes: the logical screen, or as far as the
// first picture reaches out of it. Qt's own size answer may be the first
// picture's alone.
QSize gifCanvas(QByteArrayView data)
{
    const auto *p = reinterpret_cast<const uchar *>(data.data());
    const qint64 n = data.size();
    if (n < 13)
        return QSize();
    int width = littleEndian16(p + 6), height = littleEndian16(p + 8);
    const auto colourTable = [](uchar flags) { return (flags & 0x80) ? qint64(3) << ((flags & 7) + 1) : 0; };
    qint64 i = 13 + colourTable(p[10]);
    while (i < n) {
        const uchar block = p[i++];
        if (block == 0x2C) {
            if (i + 8 <= n) {
                width = std::max(width, littleEndian16(p + i) + littleEndian16(p + i + 4));
                height = std::max(height, littleEndian16(p + i + 2) + littleEndian16(p + i + 6));
            }
            break;
        }
        if (block != 0x21 || i >= n)
            break;
        ++i; // the extension's label, then its sub-blocks
        while (i < n && p[i] != 0)
            i += p[i] + 1;
        ++i;
    }
    return QSize(width, height);
}

// Whether `dataBytes` bytes of a coding that holds at most `pixels` /
// `bytes` pixels a byte can hold width x height pixels; small pictures pass
// as for PictureSizePlausible.
bool codingHolds(const QSize &size, qint64 dataBytes, qint64 pixels, qint64 bytes)
{
    const qint64 total = qint64(size.width()) * size.height();
    return total <= PicturePixelsAlwaysAllowed || total * bytes <= dataBytes * pixels;
}

EFormatError damagedPicture(qint64 bytes, const QSize &size)
{
    return EFormatError(QStringLiteral("Damaged picture: %1 bytes of picture data cannot hold %2 x %3 pixels")
                            .arg(bytes)
                            .arg(size.width())
                            .arg(size.height()));
}

// Checks before Qt's readers see a picture of a kind they read whole:
// headers they would misread and promises the file's coding cannot keep.
void checkBeforeQt(QByteArrayView data, const QSize &size)
{
    const qint64 dataBytes = PictureDataBytes(data);
    if (isBmp(data)) {
        const quint32 headerSize = bmpHeaderSize(data);
        if (!bmpHeaderKnown(headerSize))
            throw EFormatError(QStringLiteral("Unknown bitmap header (%1 bytes)").arg(headerSize));
        // An uncompressed bitmap stores every row whole: one cut short would
        // be made up by the reader.
        if (size.isValid() && qint64(size.width()) * size.height() > PicturePixelsAlwaysAllowed &&
            dataBytes < bmpRowsBytes(data))
            throw damagedPicture(dataBytes, size);
        // A run of RLE8 or RLE4 gives at most 255 pixels for 2 bytes; rows
        // skipped or left at the end of the data would be made up.
        const quint32 compression = bmpCompression(data);
        if (size.isValid() && (compression == 1 || compression == 2) && !codingHolds(size, dataBytes, 255, 2))
            throw damagedPicture(dataBytes, size);
    }
    // A code of LZW gives at most 4,096 pixels for 12 bits.
    if (isGif(data) && size.isValid() && !codingHolds(size, dataBytes, 4096 * 8, 12))
        throw damagedPicture(dataBytes, size);
}

// Qt's PNG reader reads 8-bit colour pictures, not interlaced, straight at a
// smaller size, a row at a time; it reads every other kind whole.
bool pngReadsScaled(QByteArrayView data, QImage::Format format)
{
    const bool interlaced = data.size() > 28 && data[28] != 0;
    return !interlaced && (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32);
}

// A picture read whole reduced to at least `size` each way (and less than
// twice it) a band of whole rows at a time, each band smoothly scaled by Qt
// into one row: Qt's smooth scaling of the whole picture would first make a
// 32-bit copy of all of it. Opaque pictures are taken as RGB32 (the colour
// of a transparent palette entry kept, as the full-size loaders keep it),
// others premultiplied, as Qt's scaling takes them.
QImage reduceByBands(const QImage &image, QSize size, bool opaque)
{
    const QImage::Format work = opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied;
    const int width = image.width(), height = image.height();
    const int blockX = std::max(1, width / std::max(1, size.width()));
    const int blockY = std::max(1, height / std::max(1, size.height()));
    if (blockX == 1 && blockY == 1)
        return image;
    const int outWidth = (width + blockX - 1) / blockX, outHeight = (height + blockY - 1) / blockY;
    QImage reduced(outWidth, outHeight, work);
    if (reduced.isNull())
        throw EFormatError(QStringLiteral("Not enough memory for the picture"));
    for (int oy = 0; oy < outHeight; ++oy) {
        const int top = oy * blockY, rows = std::min(blockY, height - top);
        const QImage row = image.copy(0, top, width, rows)
                               .convertToFormat(work)
                               .scaled(outWidth, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (row.isNull())
            throw EFormatError(QStringLiteral("Not enough memory for the picture"));
        std::memcpy(reduced.scanLine(oy), row.convertToFormat(work).constScanLine(0), size_t(outWidth) * 4);
    }
    return reduced;
}

// Qt's readers for the given bytes, allowed as large a picture as JPEG is.
// With `sizeFor` the picture comes at least at the size it asks for each way
// (or whole) and less than twice that: straight from a reader that reads at
// a smaller size, else read whole and reduced (as an opaque picture when
// `opaque` is set or the picture has no alpha).
QImage readWithQt(QByteArrayView data, const char *format, bool opaque, const TPictureSizeFor &sizeFor)
{
    QByteArray bytes = QByteArray::fromRawData(data.data(), data.size());
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // The size the header promises, where the format tells it before decoding;
    // the allocation limit holds for the others.
    QSize size = reader.size();
    // A bitmap stored top down says so by a negative height, which the
    // reader passes on: its rows count all the same.
    if (size.width() > 0 && size.height() < 0)
        size.setHeight(-size.height());
    if (isGif(data))
        size = size.expandedTo(gifCanvas(data));
    if (size.isValid() && !PictureSizeAllowed(size.width(), size.height()))
        throw EFormatError(QStringLiteral("Picture too large (%1 x %2)").arg(size.width()).arg(size.height()));
    // Some readers make up what a file cut short lacks (a BMP's missing rows):
    // a few bytes must not cost a picture of the largest size.
    // Only the bytes that can carry pixels count: a comment or a gap before
    // the pixel data is padding.
    const qint64 dataBytes = PictureDataBytes(data);
    if (size.isValid() && !PictureSizePlausible(size.width(), size.height(), dataBytes, false))
        throw damagedPicture(dataBytes, size);
    checkBeforeQt(data, size);

    const QImage::Format readFormat = reader.imageFormat();
    const bool png = PngColorType(data) >= 0;
    const bool scaledRead = png && pngReadsScaled(data, readFormat);
    if (!scaledRead && size.isValid()) {
        // A reader that holds the whole picture while it reads it: its size in
        // the reader's own format (32 bits a pixel where it does not say),
        // beside the file's bytes.
        const int bits = readFormat == QImage::Format_Invalid ? 32 : QImage::toPixelFormat(readFormat).bitsPerPixel();
        const qint64 readBytes = qint64(size.width()) * size.height() * bits / 8 + data.size();
        if (readBytes > PictureReaderMaxBytes)
            throw EFormatError(QStringLiteral("Picture too large to read (%1 x %2 takes %3 MB)")
                                   .arg(size.width())
                                   .arg(size.height())
                                   .arg(readBytes / (1024 * 1024)));
    }
    reader.setAllocationLimit(int(MaxPicturePixels * 4 / (1024 * 1024)) + 1);
    QSize wanted;
    if (sizeFor && size.isValid()) {
        wanted = sizeFor(size.width(), size.height());
        if (wanted.isValid())
            wanted = wanted.expandedTo(QSize(1, 1)).boundedTo(size);
    }
    // Only a reader that reads scaled is given the size: the others would
    // scale the whole picture with a 32-bit copy of it.
    if (scaledRead && wanted.isValid() && wanted != size)
        reader.setScaledSize(wanted);
    QImage image;
    if (!reader.read(&image))
        throw EFormatError(reader.errorString());
    if (wanted.isValid() && image.size() != wanted)
        image = reduceByBands(image, wanted, opaque || !image.hasAlphaChannel());
    return image;
}

// Qt's picture as the program's, opaque or with its alpha, converted a band
// of rows at a time so that the whole picture is not copied twice.
TImage32 toPicture(const QImage &image, bool opaque)
{
    TImage32 picture(image.width(), image.height());
    if (image.isNull()) {
        picture.Fill(0);
        return picture;
    }
    const QImage::Format format = opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32;
    constexpr int BandRows = 64;
    for (int top = 0; top < image.height(); top += BandRows) {
        const int rows = std::min(BandRows, image.height() - top);
        const QImage band = image.format() == format ? image : image.copy(0, top, image.width(), rows).convertToFormat(format);
        const int first = image.format() == format ? top : 0;
        for (int y = 0; y < rows; ++y)
            std::memcpy(picture.ScanLine(top + y), band.constScanLine(first + y), size_t(picture.Width()) * 4);
    }
    return picture;
}

// The bytes of a picture file of any kind: JPEG, PNG, then what Qt's readers know.
TImage32 decodePicture(const QByteArray &data, const TPictureSizeFor &sizeFor = {})
{
    if (IsJpegData(data))
        return DecodeJpeg(data, sizeFor);
    if (PngColorType(data) >= 0)
        return DecodePng(data, sizeFor);
    const QImage image = readWithQt(data, nullptr, false, sizeFor);
    return toPicture(image, !image.hasAlphaChannel());
}

void showPictureWarning(const QString &text)
{
    TellOperator(text, HelpersMessages.value(hmWarningCaption), MsgIcon::Warning);
}

} // namespace

qint64 PictureDataBytes(QByteArrayView data)
{
    if (IsJpegData(data))
        return JpegScanBytes(data);
    if (PngColorType(data) >= 0)
        return pngDataBytes(data);
    if (isGif(data))
        return gifDataBytes(data);
    if (isBmp(data))
        return bmpDataBytes(data);
    return data.size();
}

int PngColorType(QByteArrayView data)
{
    // Signature (8), then the first chunk, which must be IHDR: length (4),
    // type (4), width (4), height (4), bit depth (1), colour type (1).
    if (data.size() < 26 || std::memcmp(data.data(), PngSignature, 8) != 0 ||
        std::memcmp(data.data() + 12, "IHDR", 4) != 0)
        return -1;
    return uchar(data[25]);
}

TImage32 DecodePng(QByteArrayView data, const TPictureSizeFor &sizeFor)
{
    const int colorType = PngColorType(data);
    if (colorType < 0)
        throw EFormatError(QStringLiteral("Not a PNG picture"));
    // Only the two colour types with an alpha channel keep it; palette
    // transparency and the single transparent colour of grey or RGB files
    // are not taken over.
    const bool opaque = colorType != 4 && colorType != 6;
    return toPicture(readWithQt(data, "png", opaque, sizeFor), opaque);
}

void LoadPngToDIB(const QString &fileName, TImage32 *dib)
{
    if (!dib)
        return;
    const QString path = resolvePicturePath(fileName);
    if (!QFileInfo(path).isFile())
        return;
    TImage32 picture = DecodePng(readPictureFile(path));
    dib->Swap(picture);
}

TImage32 LoadPictureFile(const QString &fileName)
{
    return decodePicture(readPictureFile(resolvePicturePath(fileName)));
}

namespace {

// LoadImageToDIB, the picture decoded at the size `sizeFor` asks for.
bool loadImage(const QString &fileName, TImage32 *dib, const TPictureSizeFor &sizeFor)
{
    if (!dib)
        return false;
    if (fileName.isEmpty()) {
        dib->SetSize(1, 1);
        dib->Fill(AsPixel32(0xFF000000));
        return false;
    }
    const QString path = resolvePicturePath(fileName);
    if (!QFileInfo(path).isFile()) {
        showPictureWarning(HelpersMessages.value(hmImageNotFound) + QLatin1Char('\n') + fileName);
        dib->SetSize(1, 1);
        dib->Fill(0);
        return false;
    }
    try {
        // The path is resolved and known to be a file: it is read once here.
        const QByteArray data = readPictureFile(path);
        const bool png = QFileInfo(path).suffix().compare(QLatin1String("png"), Qt::CaseInsensitive) == 0;
        TImage32 picture = png ? DecodePng(data, sizeFor) : decodePicture(data, sizeFor);
        dib->Swap(picture);
        return true;
    } catch (const Exception &e) {
        showPictureWarning(HelpersMessages.value(hmImageCannotOpen) + QLatin1Char('\n') + fileName +
                           QLatin1Char('\n') + e.message());
        return false;
    }
}

} // namespace

bool LoadImageToDIB(const QString &fileName, TImage32 *dib)
{
    return loadImage(fileName, dib, {});
}

bool LoadImageScaled(const QString &fileName, TImage32 *dib, int width, int height, bool keepAspect)
{
    if (!dib)
        return false;
    // The sides the picture will have (TImage32::SetSize's bounds).
    width = std::clamp(width, 1, TImage32::MaxSide);
    height = std::clamp(height, 1, TImage32::MaxSide);
    // The box comes from the picture's own size, told by its header before
    // it is decoded at (or near) the size of the box.
    QRect box;
    bool boxKnown = false;
    const auto boxFor = [&](int pictureWidth, int pictureHeight) {
        boxKnown = true;
        box = QRect(0, 0, width, height);
        if (keepAspect) {
            int x, y, w, h;
            CalcAspectFit(pictureWidth, pictureHeight, width, height, x, y, w, h);
            box = QRect(x, y, w, h);
        }
        return box.size();
    };
    TImage32 picture;
    if (!loadImage(fileName, &picture, boxFor))
        return false;
    if (!boxKnown) // a reader that told no size before it read the picture
        boxFor(picture.Width(), picture.Height());
    dib->SetSize(width, height);
    if (keepAspect)
        dib->Fill(AsPixel32(0xFF000000));
    StretchDraw(*dib, box, picture);
    return true;
}

void CalcAspectFit(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight, int &x, int &y, int &width,
                   int &height)
{
    // The ratios are kept in single precision, the products and quotients are
    // not: 400 / 1.3333334f must come out just under 300.
    const auto ratio = [](int w, int h) { return w == 0 || h == 0 ? 1.0f : float(w) / float(h); };
    const float source = ratio(sourceWidth, sourceHeight);
    const float target = ratio(targetWidth, targetHeight);
    if (target > source) {
        height = targetHeight;
        width = int(double(targetHeight) * source);
        x = (targetWidth - width) / 2;
        y = 0;
    } else if (target < source) {
        width = targetWidth;
        height = int(double(targetWidth) / source);
        x = 0;
        y = (targetHeight - height) / 2;
    } else {
        x = 0;
        y = 0;
        width = targetWidth;
        height = targetHeight;
    }
}

void StretchDraw(TImage32 &target, const QRect &box, const TImage32 &source)
{
    if (box.isEmpty())
        return;
    QImage scaled = source.ToQImage();
    if (scaled.size() != box.size())
        scaled = scaled.scaled(box.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (scaled.format() != QImage::Format_ARGB32)
        scaled = scaled.convertToFormat(QImage::Format_ARGB32);
    const QRect visible = box & QRect(0, 0, target.Width(), target.Height());
    for (int y = visible.top(); y <= visible.bottom(); ++y) {
        const auto *from = reinterpret_cast<const quint32 *>(scaled.constScanLine(y - box.top())) +
                           (visible.left() - box.left());
        std::memcpy(target.ScanLine(y) + visible.left(), from, size_t(visible.width()) * 4);
    }
}

void ApplyMaskToDIB(TImage32 &picture, const TImage32 &mask)
{
    TImage32 stretched(picture.Width(), picture.Height());
    stretched.Fill(0);
    StretchDraw(stretched, QRect(0, 0, stretched.Width(), stretched.Height()), mask);
    quint32 *px = picture.Bits();
    const quint32 *m = stretched.Bits();
    const qsizetype n = qsizetype(picture.Width()) * picture.Height();
    for (qsizetype i = 0; i < n; ++i)
        px[i] = (px[i] & 0x00FFFFFFu) | (Argb::blue(m[i]) << 24);
}

void AssignDIBToPngButton(const TImage32 *dib, QAbstractButton *button)
{
    if (!dib || !button)
        return;
    const QSize size(button->width() - 6, button->height() - 6);
    if (size.isEmpty())
        return;
    QImage face(size, QImage::Format_RGB32);
    face.fill(Qt::black);
    {
        QPainter painter(&face);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(QPoint(0, 0), size), dib->ToQImage());
    }
    button->setIconSize(size);
    button->setIcon(QIcon(QPixmap::fromImage(face)));
    button->update();
}
