#include "core/PictureUnit.h"
#include "core/JpegUnit.h"
#include "platform/Exceptions.h"
#include "platform/FileUtils.h"
#include "platform/MessageBoxUnit.h"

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

// The bytes an uncompressed bitmap's rows take, from its header; 0 for a
// compressed one or a header that does not say.
qint64 bmpRowsBytes(QByteArrayView data)
{
    const auto *p = reinterpret_cast<const uchar *>(data.data());
    if (data.size() < 30)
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

// Qt's readers for the given bytes, allowed as large a picture as JPEG is.
QImage readWithQt(QByteArrayView data, const char *format)
{
    QByteArray bytes = QByteArray::fromRawData(data.data(), data.size());
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // The size the header promises, where the format tells it before decoding;
    // the allocation limit holds for the others.
    const QSize size = reader.size();
    if (size.isValid() && !PictureSizeAllowed(size.width(), size.height()))
        throw EFormatError(QStringLiteral("Picture too large (%1 x %2)").arg(size.width()).arg(size.height()));
    // Some readers make up what a file cut short lacks (a BMP's missing rows):
    // a few bytes must not cost a picture of the largest size.
    // Only the bytes that can carry pixels count: a comment or a gap before
    // the pixel data is padding.
    const qint64 dataBytes = PictureDataBytes(data);
    const auto damaged = [&](qint64 bytes) {
        return EFormatError(QStringLiteral("Damaged picture: %1 bytes of picture data cannot hold %2 x %3 pixels")
                                .arg(bytes)
                                .arg(size.width())
                                .arg(size.height()));
    };
    if (size.isValid() && !PictureSizePlausible(size.width(), size.height(), dataBytes, false))
        throw damaged(dataBytes);
    // An uncompressed bitmap stores every row whole: one cut short would be
    // made up by the reader.
    if (size.isValid() && isBmp(data) && qint64(size.width()) * size.height() > PicturePixelsAlwaysAllowed &&
        dataBytes < bmpRowsBytes(data))
        throw damaged(dataBytes);
    reader.setAllocationLimit(int(MaxPicturePixels * 4 / (1024 * 1024)) + 1);
    QImage image;
    if (!reader.read(&image))
        throw EFormatError(reader.errorString());
    return image;
}

// The bytes of a picture file of any kind: JPEG, PNG, then what Qt's readers know.
TImage32 decodePicture(const QByteArray &data)
{
    if (IsJpegData(data))
        return DecodeJpeg(data);
    if (PngColorType(data) >= 0)
        return DecodePng(data);
    return TImage32::FromQImage(readWithQt(data, nullptr));
}

void showPictureWarning(const QString &text)
{
    ShowMessageBox(text, HelpersMessages.value(hmWarningCaption), MsgIcon::Warning);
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

TImage32 DecodePng(QByteArrayView data)
{
    const int colorType = PngColorType(data);
    if (colorType < 0)
        throw EFormatError(QStringLiteral("Not a PNG picture"));
    const QImage image = readWithQt(data, "png");
    // Only the two colour types with an alpha channel keep it; palette
    // transparency and the single transparent colour of grey or RGB files
    // are not taken over.
    if (colorType == 4 || colorType == 6)
        return TImage32::FromQImage(image);
    return TImage32::FromQImage(image.convertToFormat(QImage::Format_RGB32));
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

bool LoadImageToDIB(const QString &fileName, TImage32 *dib)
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
        TImage32 picture = png ? DecodePng(data) : decodePicture(data);
        dib->Swap(picture);
        return true;
    } catch (const Exception &e) {
        showPictureWarning(HelpersMessages.value(hmImageCannotOpen) + QLatin1Char('\n') + fileName +
                           QLatin1Char('\n') + e.message());
        return false;
    }
}

bool LoadImageScaled(const QString &fileName, TImage32 *dib, int width, int height, bool keepAspect)
{
    if (!dib)
        return false;
    TImage32 picture;
    if (!LoadImageToDIB(fileName, &picture))
        return false;
    dib->SetSize(width, height);
    if (keepAspect) {
        dib->Fill(AsPixel32(0xFF000000));
        int x, y, w, h;
        CalcAspectFit(picture.Width(), picture.Height(), dib->Width(), dib->Height(), x, y, w, h);
        StretchDraw(*dib, QRect(x, y, w, h), picture);
    } else {
        StretchDraw(*dib, QRect(0, 0, dib->Width(), dib->Height()), picture);
    }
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
