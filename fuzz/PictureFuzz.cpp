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

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::SetUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = Fuzz::Bytes(data, size);
    const bool png = PngColorType(bytes) >= 0;
    try {
        png ? DecodePng(bytes) : DecodeJpeg(bytes);
    } catch (const Exception &) {
    }
    const QString path = Fuzz::WriteFile(png ? QStringLiteral("picture.png") : QStringLiteral("picture.jpg"), bytes);
    try {
        LoadPictureFile(path);
    } catch (const Exception &) {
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
