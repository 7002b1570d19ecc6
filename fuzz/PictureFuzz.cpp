// A picture file (JPEG, PNG or another format Qt reads) through every loader:
// the decoders, the file loaders the backgrounds and templates use, the
// thumbnail maker and the thumbnail cache's decoding, the JPEG size probe,
// the count of the bytes that carry pixels and the container's picture walk.
#include "fuzz/FuzzSupport.h"

#include "core/JpegUnit.h"
#include "core/PictureUnit.h"
#include "core/RefreshThreadUnit.h"
#include "core/Thumbs.h"
#include "modules/CacheModuleUnit.h"
#include "platform/Exceptions.h"

#include <QBuffer>
#include <QImageReader>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::SetUp();
    return 0;
}

namespace {

// Pixels the picture's header promises, 0 when it tells none.
qint64 promisedPixels(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const QSize size = QImageReader(&buffer).size();
    return size.isValid() ? qint64(size.width()) * size.height() : 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = Fuzz::Bytes(data, size);
    const bool png = PngColorType(bytes) >= 0;
    const QString path = Fuzz::WriteFile(png ? QStringLiteral("picture.png") : QStringLiteral("picture.jpg"), bytes);
    // A picture of up to 100 megapixels decoded whole takes 400 MB and, under
    // the sanitizers, seconds each time: the full-size decoders get pictures
    // of up to 16 megapixels, the loaders that decode near the size shown
    // (and the checks of every decoder) get them all.
    if (promisedPixels(bytes) <= 16'000'000) {
        try {
            png ? DecodePng(bytes) : DecodeJpeg(bytes);
        } catch (const Exception &) {
        }
        try {
            LoadPictureFile(path);
        } catch (const Exception &) {
        }
    }
    TImage32 picture;
    LoadImageScaled(path, &picture, 64, 36, true);
    TRefreshTumbsThread::DecodeAndFit(path, png ? QStringLiteral(".png") : QStringLiteral(".jpg"), 96, 72);

    quint16 width = 0, height = 0;
    QBuffer stream;
    stream.setData(bytes);
    stream.open(QIODevice::ReadOnly);
    Imgsize::GetJPGSizeFromStream(stream, width, height);
    JpegStreamLength(bytes);
    PictureDataBytes(bytes);
    JpegScanBytes(bytes);
    // The same bytes as a thumbnail a desktop thumbnailer delivered.
    TThumbnail cache;
    TThumbItem item(bytes);
    cache.GetDIBImgAsync(&item, path);
    return 0;
}
