#include "core/JpegUnit.h"
#include "platform/Exceptions.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include <jpeglib.h>
// jerror.h needs jpeglib.h first.
#include <jerror.h>

namespace {

// The decoder's own memory never goes below this: a baseline picture of the
// widest size allowed needs a few MB of rows, whatever its file's size.
constexpr qint64 MinDecoderMemory = qint64(32) * 1024 * 1024;

// libjpeg's own error handler ends the process; ours jumps back to the
// decoder's frame with the message, which becomes an exception there.
struct ErrorManager
{
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void onError(j_common_ptr cinfo)
{
    auto *err = reinterpret_cast<ErrorManager *>(cinfo->err);
    cinfo->err->format_message(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// Warnings are not printed. A file that ends early would be filled up with
// grey, so that one counts as an error; the others (extra bytes between
// markers and the like) leave a picture worth showing.
void onMessage(j_common_ptr cinfo, int level)
{
    if (level >= 0)
        return;
    cinfo->err->num_warnings++;
    if (cinfo->err->msg_code == JWRN_JPEG_EOF)
        onError(cinfo);
}

// The error manager cleared and given the handlers above.
jpeg_error_mgr *useOurHandlers(ErrorManager &err)
{
    std::memset(&err, 0, sizeof err);
    jpeg_error_mgr *manager = jpeg_std_error(&err.pub);
    err.pub.error_exit = onError;
    err.pub.emit_message = onMessage;
    return manager;
}

// CMYK rows (Adobe files store the inks inverted) into BGRA.
void cmykToBgra(const JSAMPLE *cmyk, uchar *bgra, JDIMENSION width, bool inverted)
{
    for (JDIMENSION x = 0; x < width; ++x, cmyk += 4, bgra += 4) {
        int c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        bgra[0] = uchar(y * k / 255);
        bgra[1] = uchar(m * k / 255);
        bgra[2] = uchar(c * k / 255);
        bgra[3] = 255;
    }
}

// The eighths (1 to 8) the decoder scales a width x height picture by so that
// it comes out at least `wanted` each way, or whole.
unsigned scaleEighths(JDIMENSION width, JDIMENSION height, QSize wanted)
{
    if (!wanted.isValid())
        return 8;
    const auto covers = [](JDIMENSION side, unsigned eighths, int want) {
        return (qint64(side) * eighths + 7) / 8 >= want;
    };
    unsigned eighths = 1;
    while (eighths < 8 && !(covers(width, eighths, wanted.width()) && covers(height, eighths, wanted.height())))
        ++eighths;
    return eighths;
}

// Runs libjpeg on the bytes. An error jumps back into this frame, so no
// object with a destructor lives here; the caller destroys the decoder.
bool runDecoder(jpeg_decompress_struct &cinfo, ErrorManager &err, QByteArrayView data, const TPictureSizeFor &sizeFor,
                TImage32 &image)
{
    if (setjmp(err.jump))
        return false;
    jpeg_create_decompress(&cinfo);
    // The decoder's own buffers (a progressive file keeps every coefficient)
    // stay bounded with the file's bytes: beyond that it fails instead of
    // allocating.
    cinfo.mem->max_memory_to_use = long(std::max(MinDecoderMemory, PictureReaderMaxBytes - qint64(data.size())));
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char *>(data.data()), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&cinfo, TRUE);

    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    if (!PictureSizeAllowed(cinfo.image_width, cinfo.image_height)) {
        std::snprintf(err.message, sizeof err.message, "Picture too large (%u x %u)", cinfo.image_width,
                      cinfo.image_height);
        return false;
    }
    if (sizeFor) {
        cinfo.scale_num = scaleEighths(cinfo.image_width, cinfo.image_height,
                                       sizeFor(int(cinfo.image_width), int(cinfo.image_height)));
        cinfo.scale_denom = 8;
    }
    jpeg_calc_output_dimensions(&cinfo);
    // Refused before a pixel is decoded: the decoder would fill the missing
    // data in at the cost of the whole picture.
    const qint64 scanBytes = JpegScanBytes(data);
    if (!PictureSizePlausible(cinfo.image_width, cinfo.image_height, scanBytes, true)) {
        std::snprintf(err.message, sizeof err.message,
                      "Damaged picture: %lld bytes of picture data cannot hold %u x %u pixels",
                      static_cast<long long>(scanBytes), cinfo.image_width, cinfo.image_height);
        return false;
    }
    jpeg_start_decompress(&cinfo);
    image.SetSize(int(cinfo.output_width), int(cinfo.output_height));

    // Rows are stored bottom-up, so row n of the file goes to ScanLine(n).
    if (!cmyk) {
        JSAMPROW rows[16];
        while (cinfo.output_scanline < cinfo.output_height) {
            const JDIMENSION want = std::min<JDIMENSION>(16, cinfo.output_height - cinfo.output_scanline);
            for (JDIMENSION i = 0; i < want; ++i)
                rows[i] = reinterpret_cast<JSAMPROW>(image.ScanLine(int(cinfo.output_scanline + i)));
            jpeg_read_scanlines(&cinfo, rows, want);
        }
    } else {
        JSAMPARRAY buffer =
            cinfo.mem->alloc_sarray(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE, cinfo.output_width * 4, 1);
        while (cinfo.output_scanline < cinfo.output_height) {
            const int y = int(cinfo.output_scanline);
            jpeg_read_scanlines(&cinfo, buffer, 1);
            cmykToBgra(buffer[0], reinterpret_cast<uchar *>(image.ScanLine(y)), cinfo.output_width,
                       cinfo.saw_Adobe_marker);
        }
    }
    jpeg_finish_decompress(&cinfo);
    return true;
}

} // namespace

bool PictureSizeAllowed(qint64 width, qint64 height)
{
    return width > 0 && height > 0 && width <= MaxPictureSide && height <= MaxPictureSide &&
           width * height <= MaxPicturePixels;
}

bool PictureSizePlausible(qint64 width, qint64 height, qint64 dataBytes, bool jpeg)
{
    const qint64 pixels = width * height;
    const qint64 perByte = jpeg ? 1024 : 8 * 1032;
    return pixels <= PicturePixelsAlwaysAllowed || pixels / perByte <= dataBytes;
}

qint64 JpegScanBytes(QByteArrayView data)
{
    const auto *p = reinterpret_cast<const uchar *>(data.data());
    const qsizetype n = data.size();
    if (n < 2 || p[0] != 0xFF || p[1] != 0xD8)
        return 0;
    qint64 total = 0;
    qsizetype i = 2;
    while (i < n) {
        // Bytes between segments are no marker: the decoder skips them too.
        if (p[i] != 0xFF) {
            const void *next = std::memchr(p + i, 0xFF, size_t(n - i));
            if (!next)
                break;
            i = static_cast<const uchar *>(next) - p;
        }
        while (i < n && p[i] == 0xFF)
            ++i;
        if (i >= n)
            break;
        const uchar marker = p[i++];
        if (marker == 0xD9)
            break;
        // Markers without a length: restarts, TEM, a second start of image, and
        // a stuffed zero outside a scan.
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8))
            continue;
        if (i + 2 > n)
            break;
        const int length = p[i] << 8 | p[i + 1];
        if (length < 2)
            break;
        i += length;
        if (marker != 0xDA || i >= n)
            continue;
        // The scan's entropy-coded data: stuffed zeros and restart markers
        // belong to it, any other marker ends it.
        const qsizetype start = i;
        for (;;) {
            const void *next = std::memchr(p + i, 0xFF, size_t(n - i));
            if (!next) {
                i = n;
                break;
            }
            i = static_cast<const uchar *>(next) - p;
            if (i + 1 < n && (p[i + 1] == 0x00 || (p[i + 1] >= 0xD0 && p[i + 1] <= 0xD7))) {
                i += 2;
                continue;
            }
            break;
        }
        total += i - start;
    }
    return total;
}

bool IsJpegData(QByteArrayView data)
{
    return data.size() >= 3 && uchar(data[0]) == 0xFF && uchar(data[1]) == 0xD8 && uchar(data[2]) == 0xFF;
}

TImage32 DecodeJpeg(QByteArrayView data, const TPictureSizeFor &sizeFor)
{
    if (data.isEmpty())
        throw EFormatError(QStringLiteral("Empty JPEG file"));
    jpeg_decompress_struct cinfo;
    std::memset(&cinfo, 0, sizeof cinfo);
    ErrorManager err;
    cinfo.err = useOurHandlers(err);

    TImage32 image;
    bool ok = false;
    try {
        ok = runDecoder(cinfo, err, data, sizeFor, image);
    } catch (const std::bad_alloc &) {
        jpeg_destroy_decompress(&cinfo);
        throw EFormatError(QStringLiteral("Not enough memory for the picture"));
    }
    jpeg_destroy_decompress(&cinfo);
    if (!ok)
        throw EFormatError(QString::fromLatin1(err.message));
    return image;
}

// ===========================================================================
// Encoding

namespace {

struct Destination
{
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
};

// Runs the compressor over the rows; as for decoding, an error jumps back here.
bool runEncoder(jpeg_compress_struct &cinfo, ErrorManager &err, const QImage &image, int quality, Destination &out)
{
    if (setjmp(err.jump))
        return false;
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &out.buffer, &out.size);
    cinfo.image_width = JDIMENSION(image.width());
    cinfo.image_height = JDIMENSION(image.height());
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(image.constScanLine(int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    return true;
}

} // namespace

QByteArray EncodeJpeg(const QImage &picture, int quality)
{
    if (picture.isNull())
        throw EFormatError(QStringLiteral("Empty picture"));
    // Opaque pixels in the order B, G, R, X that the compressor reads.
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    jpeg_compress_struct cinfo;
    std::memset(&cinfo, 0, sizeof cinfo);
    ErrorManager err;
    cinfo.err = useOurHandlers(err);

    Destination out;
    const bool ok = runEncoder(cinfo, err, image, qBound(1, quality, 100), out);
    jpeg_destroy_compress(&cinfo);
    const QByteArray bytes = ok ? QByteArray(reinterpret_cast<const char *>(out.buffer), qsizetype(out.size)) : QByteArray();
    std::free(out.buffer);
    if (!ok)
        throw EFormatError(QString::fromLatin1(err.message));
    return bytes;
}
