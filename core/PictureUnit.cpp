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
    if (size.isValid() && !PictureSizePlausible(size.width(), size.height(), data.size(), false))
        throw EFormatError(QStringLiteral("Damaged picture: %1 bytes cannot hold %2 x %3 pixels")
                               .arg(data.size())
                               .arg(size.width())
                               .arg(size.height()));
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
