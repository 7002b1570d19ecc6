#include "core/JpegUnit.h"
#include "core/PictureUnit.h"
#include "platform/Exceptions.h"
#include "tests/core/OperatorReportsSupport.h"
#include "tests/SparseFileSupport.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtEndian>

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace {

// --- small PNG files written chunk by chunk, so that every colour type and
// every kind of damage can be made exactly -----------------------------------

void appendBE32(QByteArray &out, quint32 v)
{
    out.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
}

void appendChunk(QByteArray &png, const char *type, const QByteArray &body)
{
    appendBE32(png, quint32(body.size()));
    const QByteArray typed = QByteArray(type, 4) + body;
    png += typed;
    appendBE32(png, quint32(crc32(0, reinterpret_cast<const Bytef *>(typed.constData()), uInt(typed.size()))));
}

// rows: the raw bytes of each row without the filter byte.
QByteArray makePng(int width, int colorType, int bitDepth, const QList<QByteArray> &rows,
                   const QList<QPair<const char *, QByteArray>> &extra = {})
{
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray ihdr;
    appendBE32(ihdr, quint32(width));
    appendBE32(ihdr, quint32(rows.size()));
    ihdr.append(char(bitDepth)).append(char(colorType)).append('\0').append('\0').append('\0');
    appendChunk(png, "IHDR", ihdr);
    for (const auto &[type, body] : extra)
        appendChunk(png, type, body);
    QByteArray raw;
    for (const QByteArray &row : rows)
        raw += '\0' + row;
    uLongf size = compressBound(uLong(raw.size()));
    QByteArray packed(int(size), '\0');
    compress(reinterpret_cast<Bytef *>(packed.data()), &size, reinterpret_cast<const Bytef *>(raw.constData()),
             uLong(raw.size()));
    packed.resize(int(size));
    appendChunk(png, "IDAT", packed);
    appendChunk(png, "IEND", {});
    return png;
}

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

QByteArray jpegOf(const QImage &image, int quality = 95)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", quality);
    return data;
}

// A 64 x 32 picture: red on the left half, blue on the right, with a green
// top row, so that orientation shows.
QImage sampleImage()
{
    QImage image(64, 32, QImage::Format_RGB32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            image.setPixel(x, y, y < 8 ? qRgb(0, 255, 0) : x < 32 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    return image;
}

// CMYK JPEG as print programs write it (Adobe marker, inks stored inverted).
QByteArray cmykJpeg(int width, int height, const uchar inverted[4])
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char *out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 100, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    QByteArray row;
    for (int x = 0; x < width; ++x)
        row.append(reinterpret_cast<const char *>(inverted), 4);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW r = reinterpret_cast<JSAMPROW>(row.data());
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    QByteArray data(reinterpret_cast<const char *>(out), qsizetype(size));
    free(out);
    return data;
}

void expectNear(quint32 pixel, quint32 expected, int tolerance, const char *where)
{
    EXPECT_EQ(Argb::alpha(pixel), Argb::alpha(expected)) << where;
    EXPECT_NEAR(int(Argb::red(pixel)), int(Argb::red(expected)), tolerance) << where;
    EXPECT_NEAR(int(Argb::green(pixel)), int(Argb::green(expected)), tolerance) << where;
    EXPECT_NEAR(int(Argb::blue(pixel)), int(Argb::blue(expected)), tolerance) << where;
}

class PictureFiles : public ::testing::Test
{
protected:
    QString write(const QString &name, const QByteArray &data)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
        return path;
    }

    QTemporaryDir dir;
    ScopedOperatorReports warnings;
};

} // namespace

TEST(AspectFit, FitsAndCentres)
{
    const struct
    {
        int sw, sh, tw, th;
        int x, y, w, h;
    } cases[] = {
        {400, 300, 800, 300, 200, 0, 400, 300},
        {400, 300, 400, 600, 0, 150, 400, 299},  // 400 / 1.3333334f is just under 300
        {400, 300, 800, 600, 0, 0, 800, 600},
        {0, 300, 800, 300, 250, 0, 300, 300},    // a side of 0 gives the ratio 1
        {400, 300, 0, 0, 0, 0, 0, 0},
    };
    for (const auto &c : cases) {
        int x = -1, y = -1, w = -1, h = -1;
        CalcAspectFit(c.sw, c.sh, c.tw, c.th, x, y, w, h);
        EXPECT_EQ(QRect(x, y, w, h), QRect(c.x, c.y, c.w, c.h)) << c.sw << "x" << c.sh << " in " << c.tw << "x" << c.th;
    }
}

TEST(Pictures, PngColourTypesAndAlpha)
{
    const struct
    {
        const char *what;
        QByteArray png;
        quint32 pixel;
    } cases[] = {
        {"grey with alpha", makePng(1, 4, 8, {bytes({0x40, 0x80})}), 0x80404040},
        {"RGB with alpha", makePng(1, 6, 8, {bytes({0x10, 0x20, 0x30, 0x40})}), 0x40102030},
        {"RGB with alpha, 16 bits", makePng(1, 6, 16, {bytes({0xFF, 0xFF, 0, 0, 0x80, 0x80, 0x80, 0x80})}),
         0x80FF0080},
        {"palette with transparency", makePng(1, 3, 8, {bytes({0})}, {{"PLTE", bytes({1, 2, 3})}, {"tRNS", bytes({0})}}),
         0xFF010203},
        {"RGB with a transparent colour",
         makePng(1, 2, 8, {bytes({1, 2, 3})}, {{"tRNS", bytes({0, 1, 0, 2, 0, 3})}}), 0xFF010203},
        {"grey", makePng(1, 0, 8, {bytes({0x80})}), 0xFF808080},
    };
    for (const auto &c : cases) {
        ASSERT_GE(PngColorType(c.png), 0) << c.what;
        const TImage32 picture = DecodePng(c.png);
        ASSERT_EQ(picture.Width(), 1) << c.what;
        EXPECT_EQ(picture.Pixel(0, 0), c.pixel) << c.what << ": " << std::hex << picture.Pixel(0, 0);
    }
}

TEST(Pictures, RowsAreStoredBottomUp)
{
    const TImage32 picture = DecodePng(makePng(2, 6, 8, {bytes({255, 0, 0, 255, 0, 255, 0, 255}),
                                                         bytes({0, 0, 255, 255, 0, 0, 0, 0})}));
    ASSERT_EQ(picture.Height(), 2);
    EXPECT_EQ(picture.Bits()[0], 0xFF0000FFu) << "the first stored row is the bottom line";
    EXPECT_EQ(picture.Bits()[1], 0x00000000u);
    EXPECT_EQ(picture.Pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(picture.Pixel(1, 0), 0xFF00FF00u);
    EXPECT_EQ(picture.ToQImage().pixel(1, 0), 0xFF00FF00u);
}

TEST(Pictures, JpegDecodesOpaqueAndUpright)
{
    const TImage32 picture = DecodeJpeg(jpegOf(sampleImage()));
    ASSERT_EQ(picture.Width(), 64);
    ASSERT_EQ(picture.Height(), 32);
    expectNear(picture.Pixel(20, 2), 0xFF00FF00, 24, "top row green");
    expectNear(picture.Pixel(8, 24), 0xFFFF0000, 24, "left red");
    expectNear(picture.Pixel(56, 24), 0xFF0000FF, 24, "right blue");

    QImage grey(16, 16, QImage::Format_Grayscale8);
    grey.fill(0x60);
    expectNear(DecodeJpeg(jpegOf(grey)).Pixel(5, 5), 0xFF606060, 2, "grey JPEG");

    const uchar red[4] = {255, 0, 0, 255};  // C 0, M 255, Y 255, K 0, inverted
    expectNear(DecodeJpeg(cmykJpeg(16, 16, red)).Pixel(5, 5), 0xFFFF0000, 4, "CMYK JPEG");
}

TEST(Pictures, JpegEncodesWhatDecodesAlike)
{
    const QByteArray jpeg = EncodeJpeg(sampleImage(), 96);
    ASSERT_TRUE(IsJpegData(jpeg));
    const TImage32 picture = DecodeJpeg(jpeg);
    ASSERT_EQ(picture.Width(), 64);
    ASSERT_EQ(picture.Height(), 32);
    expectNear(picture.Pixel(20, 2), 0xFF00FF00, 24, "top row green");
    expectNear(picture.Pixel(8, 24), 0xFFFF0000, 24, "left red");
    expectNear(picture.Pixel(56, 24), 0xFF0000FF, 24, "right blue");
    // A lower quality gives a smaller file; nothing to compress is an error.
    EXPECT_LT(EncodeJpeg(sampleImage(), 20).size(), jpeg.size());
    EXPECT_THROW(EncodeJpeg(QImage(), 96), EFormatError);
}

TEST(Pictures, DamagedJpegIsAnError)
{
    const QByteArray good = jpegOf(sampleImage());
    QByteArray huge = good;
    const qsizetype sof = huge.indexOf(QByteArray("\xFF\xC0", 2));
    ASSERT_GT(sof, 0);
    huge[sof + 5] = char(0xFD);  // height 65000
    huge[sof + 6] = char(0xE8);
    huge[sof + 7] = char(0xFD);  // width 65000
    huge[sof + 8] = char(0xE8);
    QByteArray garbled = good.left(2) + QByteArray(200, '\x55');

    const struct
    {
        const char *what;
        QByteArray data;
        const char *message;
    } cases[] = {
        {"cut short", good.left(good.size() / 2), "Premature end of JPEG file"},
        {"garbage after the start", garbled, ""},
        {"header claims a giant picture", huge, "Picture too large"},
        {"empty", QByteArray(), "Empty JPEG file"},
    };
    for (const auto &c : cases) {
        try {
            DecodeJpeg(c.data);
            ADD_FAILURE() << c.what << " decoded";
        } catch (const EFormatError &e) {
            EXPECT_FALSE(e.message().isEmpty()) << c.what;
            EXPECT_TRUE(e.message().contains(QString::fromLatin1(c.message))) << c.what << ": " << e.what();
        }
    }
}

// A few hundred bytes can promise a picture of gigabytes: anything beyond
// 16,384 pixels a side or 100 megapixels is refused before a pixel is allocated.
TEST(Pictures, HeadersPromisingTooLargeAPictureAreRefused)
{
    const QByteArray jpeg = jpegOf(sampleImage());
    const qsizetype sof = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    ASSERT_GT(sof, 0);
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(sampleImage().save(&buffer, "PNG"));
    }
    const auto withJpegSize = [&](int w, int h) {
        QByteArray data = jpeg;
        qToBigEndian<quint16>(quint16(h), data.data() + sof + 5);
        qToBigEndian<quint16>(quint16(w), data.data() + sof + 7);
        return data;
    };
    // IHDR's size fields and its checksum, so that only the size is wrong.
    const auto withPngSize = [&](int w, int h) {
        QByteArray data = png;
        qToBigEndian<quint32>(quint32(w), data.data() + 16);
        qToBigEndian<quint32>(quint32(h), data.data() + 20);
        const uLong crc = crc32(0, reinterpret_cast<const Bytef *>(data.constData() + 12), 17);
        qToBigEndian<quint32>(quint32(crc), data.data() + 29);
        return data;
    };
    const struct
    {
        int w, h;
    } sizes[] = {{11585, 11585}, {16385, 1}, {1, 16385}, {10001, 10000}};
    for (const auto &c : sizes) {
        for (const QByteArray &data : {withJpegSize(c.w, c.h), withPngSize(c.w, c.h)}) {
            const QString what = QStringLiteral("%1 x %2 %3").arg(c.w).arg(c.h).arg(IsJpegData(data) ? "JPEG" : "PNG");
            try {
                IsJpegData(data) ? DecodeJpeg(data) : DecodePng(data);
                ADD_FAILURE() << what.toStdString() << " decoded";
            } catch (const EFormatError &e) {
                EXPECT_TRUE(e.message().startsWith(QStringLiteral("Picture too large"))) << what.toStdString() << ": " << e.what();
            }
        }
    }
    EXPECT_TRUE(PictureSizeAllowed(16384, 6103));
    EXPECT_FALSE(PictureSizeAllowed(16384, 6104));
    EXPECT_FALSE(PictureSizeAllowed(0, 10));
}

namespace {

// A JPEG as an encoder with optimised tables writes it for an 8 x 8 grey
// picture, its frame header then made to say width x height and a comment
// added until the file has `size` bytes: headers and one block of data,
// the decoder left to make up the rest.
QByteArray jpegPromising(int width, int height, int size)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char *out = nullptr;
    unsigned long length = 0;
    jpeg_mem_dest(&cinfo, &out, &length);
    cinfo.image_width = 8;
    cinfo.image_height = 8;
    cinfo.input_components = 1;
    cinfo.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&cinfo);
    cinfo.optimize_coding = TRUE;
    jpeg_start_compress(&cinfo, TRUE);
    QByteArray row(8, '\x60');
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW r = reinterpret_cast<JSAMPROW>(row.data());
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    QByteArray data(reinterpret_cast<const char *>(out), qsizetype(length));
    free(out);
    const qsizetype sof = data.indexOf(QByteArray("\xFF\xC0", 2));
    qToBigEndian<quint16>(quint16(height), data.data() + sof + 5);
    qToBigEndian<quint16>(quint16(width), data.data() + sof + 7);
    // Comments of up to 65,533 bytes each, as many as the size asks for.
    for (qsizetype room = size - data.size(); room >= 4;) {
        const qsizetype padding = std::min<qsizetype>(room - 4, 65533);
        QByteArray comment("\xFF\xFE", 2);
        comment.resize(4);
        qToBigEndian<quint16>(quint16(padding + 2), comment.data() + 2);
        data.insert(2, comment + QByteArray(padding, 'x'));
        room -= padding + 4;
    }
    return data;
}

// An OS/2 bitmap header of width x height in 24 bits, then `pixels` bytes of data.
QByteArray bmpPromising(int width, int height, int pixels)
{
    QByteArray bmp("BM", 2);
    bmp.resize(26);
    qToLittleEndian<quint32>(quint32(26 + pixels), bmp.data() + 2);
    qToLittleEndian<quint32>(0, bmp.data() + 6);
    qToLittleEndian<quint32>(26, bmp.data() + 10);
    qToLittleEndian<quint32>(12, bmp.data() + 14);
    qToLittleEndian<quint16>(quint16(width), bmp.data() + 18);
    qToLittleEndian<quint16>(quint16(height), bmp.data() + 20);
    qToLittleEndian<quint16>(1, bmp.data() + 22);
    qToLittleEndian<quint16>(24, bmp.data() + 24);
    return bmp + QByteArray(pixels, '\x40');
}

// The same bitmap with `gap` bytes between its header and its pixel data
// (the pixel offset says so), or with them after the pixel data.
QByteArray bmpPadded(int width, int height, int pixels, int gap, bool before)
{
    QByteArray bmp = bmpPromising(width, height, pixels);
    if (!before)
        return bmp + QByteArray(gap, '\x40');
    bmp.insert(26, QByteArray(gap, '\0'));
    qToLittleEndian<quint32>(quint32(bmp.size()), bmp.data() + 2);
    qToLittleEndian<quint32>(quint32(26 + gap), bmp.data() + 10);
    return bmp;
}

// A GIF whose screen and picture are width x height, its few bytes of picture
// data behind a comment of `comment` bytes.
QByteArray gifPromising(int width, int height, int comment)
{
    QByteArray gif("GIF89a", 6);
    const auto word = [&gif](int v) { gif.append(char(v & 0xFF)).append(char(v >> 8)); };
    word(width);
    word(height);
    gif.append(char(0x80)).append('\0').append('\0'); // a global table of two colours
    gif.append(QByteArray("\0\0\0\xFF\xFF\xFF", 6));
    gif.append(char(0x21)).append(char(0xFE)); // the comment, in sub-blocks
    for (int left = comment; left > 0; left -= 255) {
        const int length = std::min(left, 255);
        gif.append(char(length)).append(QByteArray(length, 'x'));
    }
    gif.append('\0');
    gif.append(char(0x2C));
    word(0);
    word(0);
    word(width);
    word(height);
    gif.append('\0');
    gif.append(char(2)); // code size, then one sub-block: clear, 0, end
    gif.append(char(2)).append(char(0x44)).append(char(0x01)).append('\0');
    gif.append(char(0x3B));
    return gif;
}

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return data;
}

} // namespace

// A file that promises far more pixels than its bytes can hold is refused
// before it is decoded, with the picture's usual error: the decoders would
// make up the missing pixels at the full cost of the picture (seconds and
// hundreds of MB at every load). Real pictures, however plain, still load.
TEST_F(PictureFiles, PicturesThatPromiseMoreThanTheyHoldAreRefused)
{
    const QByteArray png = encoded(sampleImage(), "PNG");
    QByteArray bigPng = png;
    qToBigEndian<quint32>(10000, bigPng.data() + 16);
    qToBigEndian<quint32>(10000, bigPng.data() + 20);
    qToBigEndian<quint32>(quint32(crc32(0, reinterpret_cast<const Bytef *>(bigPng.constData() + 12), 17)),
                          bigPng.data() + 29);
    const struct
    {
        const char *name;
        QByteArray data;
    } refused[] = {
        {"header.jpg", jpegPromising(10000, 10000, 222)},
        {"wide.jpg", jpegPromising(16384, 2048, 1000)},
        {"cut.bmp", bmpPromising(10000, 10000, 3)},
        {"header.png", bigPng},
    };
    ASSERT_EQ(refused[0].data.size(), 222);
    ASSERT_EQ(refused[2].data.size(), 29);
    for (const auto &c : refused) {
        try {
            LoadPictureFile(write(c.name, c.data));
            ADD_FAILURE() << c.name << " decoded";
        } catch (const EFormatError &e) {
            EXPECT_TRUE(e.message().startsWith("Damaged picture")) << c.name << ": " << e.what();
        }
        // Where a background or template picture is loaded: the usual warning, the picture as it was.
        warnings.shown.clear();
        TImage32 dib(3, 4);
        dib.Fill(0x12345678);
        EXPECT_FALSE(LoadImageToDIB(dir.filePath(c.name), &dib)) << c.name;
        ASSERT_EQ(warnings.shown.size(), 1) << c.name;
        EXPECT_TRUE(warnings.shown[0].Text.startsWith(QStringLiteral("Не удается открыть изображение:\n") +
                                                   dir.filePath(c.name) + "\nDamaged picture"))
            << warnings.shown[0].Text.toStdString();
        EXPECT_EQ(dib.Width(), 3) << c.name;
    }
    EXPECT_THROW(DecodeJpeg(refused[0].data), EFormatError);
    EXPECT_THROW(DecodePng(bigPng), EFormatError);

    // The same promises padded to the size that would hold the pixels, with
    // bytes that carry none: comments, a text chunk, a gap before a bitmap's
    // pixels or rows of a bitmap cut short. Loaded, each would cost 1.2 GB
    // and seconds at every decode.
    QByteArray paddedPng = bigPng;
    {
        QByteArray text;
        appendChunk(text, "tEXt", "Comment" + QByteArray(1, '\0') + QByteArray(13000, 'x'));
        paddedPng.insert(33, text);
    }
    const struct
    {
        const char *name;
        QByteArray data;
    } padded[] = {
        {"padded.jpg", jpegPromising(10000, 10000, 98 * 1024)},
        {"padded.bmp", bmpPadded(10000, 10000, 3, 12 * 1024, false)},
        {"gap.bmp", bmpPadded(10000, 10000, 3, 12 * 1024, true)},
        {"padded.png", paddedPng},
        {"padded.gif", gifPromising(10000, 10000, 13000)},
    };
    for (const auto &c : padded) {
        ASSERT_GE(c.data.size(), 12 * 1024) << c.name;
        EXPECT_LT(PictureDataBytes(c.data), c.name == QByteArrayView("padded.bmp") ? 12 * 1024 + 3 + 1 : 100)
            << c.name;
        try {
            LoadPictureFile(write(c.name, c.data));
            ADD_FAILURE() << c.name << " decoded";
        } catch (const EFormatError &e) {
            EXPECT_TRUE(e.message().startsWith("Damaged picture")) << c.name << ": " << e.what();
        }
    }

    // Plain pictures compress far, but not that far: one colour over more
    // than 4 megapixels as encoders write it, and the 8 x 8 picture unchanged.
    QImage plain(2100, 2000, QImage::Format_RGB32);
    plain.fill(Qt::black);
    QImage plainGrey(2100, 2000, QImage::Format_Grayscale8);
    plainGrey.fill(0x80);
    const struct
    {
        const char *name;
        QByteArray data;
        int width;
    } loaded[] = {
        {"black.jpg", jpegOf(plain, 75), 2100},
        {"black.png", encoded(plain, "PNG"), 2100},
        {"grey.png", encoded(plainGrey, "PNG"), 2100},
        {"small.jpg", jpegPromising(8, 8, 0), 8},
    };
    for (const auto &c : loaded) {
        TImage32 dib;
        warnings.shown.clear();
        EXPECT_TRUE(LoadImageToDIB(write(c.name, c.data), &dib)) << c.name << " of " << c.data.size() << " bytes";
        EXPECT_EQ(dib.Width(), c.width) << c.name;
        EXPECT_TRUE(warnings.shown.isEmpty()) << c.name;
    }

    EXPECT_TRUE(PictureSizePlausible(2048, 2048, 1, true));
    EXPECT_FALSE(PictureSizePlausible(2049, 2048, 1, true));
    EXPECT_TRUE(PictureSizePlausible(10000, 10000, 97657, true));
    EXPECT_FALSE(PictureSizePlausible(10000, 10000, 97655, true));
    EXPECT_TRUE(PictureSizePlausible(10000, 10000, 12114, false));
    EXPECT_FALSE(PictureSizePlausible(10000, 10000, 12100, false));
}

// A photograph as a 24-megapixel camera writes it: 6000 x 4000 of fine,
// noisy detail at quality 92 with halved colour, behind an Exif segment
// carrying a preview. Its scan holds nearly all of its bytes, and it loads.
TEST_F(PictureFiles, ACameraPhotographLoads)
{
    QImage photo(6000, 4000, QImage::Format_RGB32);
    quint32 noise = 12345;
    for (int y = 0; y < photo.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x) {
            noise = noise * 1664525u + 1013904223u;
            const int grain = int(noise >> 27) - 16;
            const int sky = 40 + y * 150 / photo.height(), leaf = 60 + (x * 7 + y * 3) % 90;
            row[x] = qRgb(qBound(0, sky + grain, 255), qBound(0, leaf + grain, 255), qBound(0, 200 - sky / 2 + grain, 255));
        }
    }
    QByteArray data = EncodeJpeg(photo, 92);
    QByteArray exif("\xFF\xE1", 2);
    const QByteArray preview = EncodeJpeg(photo.scaled(160, 120), 80);
    const QByteArray body = QByteArray("Exif\0\0", 6) + QByteArray(2000, '\0') + preview;
    exif.resize(4);
    qToBigEndian<quint16>(quint16(body.size() + 2), exif.data() + 2);
    data.insert(2, exif + body);
    ASSERT_GT(data.size(), 4'000'000);

    const qint64 scan = JpegScanBytes(data);
    EXPECT_GT(scan, data.size() * 9 / 10);
    EXPECT_LT(scan, data.size() - body.size());
    const TImage32 picture = LoadPictureFile(write(QStringLiteral("DSC01234.JPG"), data));
    EXPECT_EQ(picture.Width(), 6000);
    EXPECT_EQ(picture.Height(), 4000);
}

// Like the other readers, the picture reader refuses a file beyond its bound
// by its size, before reading it: a sparse file of 2 GB named like a
// background costs neither time nor memory.
TEST_F(PictureFiles, APictureFileBeyondItsBoundIsNotRead)
{
    const QByteArray head = jpegOf(sampleImage());
    for (const qint64 size : {PictureFileMaxSize + 1, qint64(2) << 30}) {
        const QString path = dir.filePath(QStringLiteral("huge%1.jpg").arg(size));
        ASSERT_TRUE(makeSparseFile(path, size, head));
        warnings.shown.clear();
        TImage32 dib(3, 4);
        EXPECT_FALSE(LoadImageToDIB(path, &dib));
        ASSERT_EQ(warnings.shown.size(), 1);
        EXPECT_TRUE(warnings.shown[0].Text.contains("larger than")) << warnings.shown[0].Text.toStdString();
        EXPECT_EQ(dib.Width(), 3);
        EXPECT_THROW(LoadPictureFile(path), EFileError);
    }
}

TEST_F(PictureFiles, MissingAndEmptyNames)
{
    TImage32 dib(5, 5);
    EXPECT_FALSE(LoadImageToDIB(QString(), &dib));
    EXPECT_TRUE(warnings.shown.isEmpty()) << "an empty name is quiet";
    EXPECT_EQ(dib.Width(), 1);
    EXPECT_EQ(dib.Pixel(0, 0), AsPixel32(0xFF000000));

    const QString missing = dir.filePath("нет.jpg");
    dib.SetSize(5, 5);
    EXPECT_FALSE(LoadImageToDIB(missing, &dib));
    ASSERT_EQ(warnings.shown.size(), 1);
    EXPECT_EQ(warnings.shown[0].Text, QStringLiteral("Не найдено изображение:\n") + missing);
    EXPECT_EQ(warnings.shown[0].Caption, QStringLiteral("Внимание"));
    EXPECT_EQ(warnings.shown[0].Kind, MsgIcon::Warning);
    EXPECT_EQ(dib.Width(), 1);
    EXPECT_EQ(dib.Pixel(0, 0), 0u);

    // The texts are read from the message table, which follows the language.
    ASSERT_EQ(HelpersMessages.last(), QStringLiteral("ENDOFMESSAGES"));
    const QString saved = HelpersMessages[hmImageNotFound];
    HelpersMessages[hmImageNotFound] = "Image not found:";
    LoadImageToDIB(missing, &dib);
    HelpersMessages[hmImageNotFound] = saved;
    EXPECT_TRUE(warnings.shown.last().Text.startsWith("Image not found:\n"));
}

TEST_F(PictureFiles, DamagedFilesAreReportedAndLeaveThePicture)
{
    const QByteArray png = makePng(2, 6, 8, {bytes({1, 2, 3, 4, 5, 6, 7, 8})});
    QByteArray badCrc = png;
    badCrc[badCrc.indexOf("IDAT") + 5] ^= 0x01;
    const QByteArray jpeg = jpegOf(sampleImage());

    const struct
    {
        const char *name;
        QByteArray data;
    } cases[] = {
        {"cut.png", png.left(png.size() - 20)},
        {"crc.png", badCrc},
        {"text.png", "not a picture at all"},
        {"cut.jpg", jpeg.left(jpeg.size() / 2)},
        {"text.jpg", "not a picture at all"},
        {"empty.jpg", QByteArray()},
    };
    for (const auto &c : cases) {
        const QString path = write(c.name, c.data);
        TImage32 dib(3, 4);
        dib.Fill(0x12345678);
        warnings.shown.clear();
        EXPECT_FALSE(LoadImageToDIB(path, &dib)) << c.name;
        ASSERT_EQ(warnings.shown.size(), 1) << c.name;
        const QStringList lines = warnings.shown[0].Text.split('\n');
        ASSERT_EQ(lines.size(), 3) << c.name;
        EXPECT_EQ(lines[0], QStringLiteral("Не удается открыть изображение:"));
        EXPECT_EQ(lines[1], path);
        EXPECT_FALSE(lines[2].isEmpty()) << c.name << " gives the reason";
        EXPECT_EQ(warnings.shown[0].Caption, QStringLiteral("Внимание"));
        EXPECT_EQ(dib.Width(), 3) << c.name;
        EXPECT_EQ(dib.Pixel(1, 1), 0x12345678u) << c.name;
    }

    // Called on its own, the PNG loader raises the error for its caller.
    TImage32 other;
    EXPECT_THROW(LoadPngToDIB(dir.filePath("crc.png"), &other), EFormatError);
}

TEST_F(PictureFiles, LoadsByExtensionAndFindsTheNameInAnyCase)
{
    write("Back.PNG", makePng(1, 4, 8, {bytes({0x40, 0x80})}));
    write("Photo.JPG", jpegOf(sampleImage()));
    TImage32 dib;
    EXPECT_TRUE(LoadImageToDIB(dir.filePath("back.png"), &dib));
    EXPECT_EQ(dib.Pixel(0, 0), 0x80404040u) << "PNG alpha kept";
    EXPECT_TRUE(LoadImageToDIB(dir.filePath("photo.jpg"), &dib));
    EXPECT_EQ(dib.Width(), 64);
    EXPECT_TRUE(warnings.shown.isEmpty());

    // A PNG behind a ".jpg" name still loads, opaque or not as the PNG says.
    write("mislabelled.jpg", makePng(1, 0, 8, {bytes({0x80})}));
    EXPECT_TRUE(LoadImageToDIB(dir.filePath("mislabelled.jpg"), &dib));
    EXPECT_EQ(dib.Pixel(0, 0), 0xFF808080u);

    // The PNG loader leaves the picture alone when there is no file.
    dib.Fill(7);
    LoadPngToDIB(dir.filePath("none.png"), &dib);
    EXPECT_EQ(dib.Pixel(0, 0), 7u);
    LoadPngToDIB(dir.filePath("back.png"), nullptr);
}

TEST_F(PictureFiles, LoadImageScaledKeepsAspectOnBlack)
{
    // 4 x 2 of opaque red into 8 x 8: a band of 8 x 4 at y = 2.
    QByteArray row;
    for (int i = 0; i < 4; ++i)
        row += bytes({255, 0, 0, 255});
    const QString path = write("red.png", makePng(4, 6, 8, {row, row}));

    TImage32 dib;
    ASSERT_TRUE(LoadImageScaled(path, &dib, 8, 8, true));
    ASSERT_EQ(dib.Width(), 8);
    for (int y = 0; y < 8; ++y)
        EXPECT_EQ(dib.Pixel(3, y), (y >= 2 && y < 6) ? 0xFFFF0000u : 0xFF000000u) << y;

    ASSERT_TRUE(LoadImageScaled(path, &dib, 6, 9, false));
    EXPECT_EQ(dib.Height(), 9);
    EXPECT_EQ(dib.Pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(dib.Pixel(5, 8), 0xFFFF0000u);

    EXPECT_FALSE(LoadImageScaled(dir.filePath("none.png"), &dib, 20, 20, true));
    EXPECT_EQ(dib.Width(), 6) << "a failed load leaves the picture";

    // A box reaching out of the picture is cut off.
    TImage32 small(4, 4);
    small.Fill(0);
    TImage32 red(2, 2);
    red.Fill(0xFFFF0000);
    StretchDraw(small, QRect(-2, 3, 4, 4), red);
    EXPECT_EQ(small.Pixel(0, 3), 0xFFFF0000u);
    EXPECT_EQ(small.Pixel(2, 3), 0u);
    EXPECT_EQ(small.Pixel(0, 2), 0u);
}

TEST(Pictures, AssignDIBToPngButton)
{
    QToolButton button;
    button.resize(40, 30);
    AssignDIBToPngButton(nullptr, &button);
    EXPECT_TRUE(button.icon().isNull());

    TImage32 picture(2, 2);
    picture.Fill(0x00FFFFFF);  // transparent white comes out black
    picture.SetPixel(0, 0, 0xFF00FF00);
    AssignDIBToPngButton(&picture, &button);
    EXPECT_EQ(button.iconSize(), QSize(34, 24));
    const QImage face = button.icon().pixmap(button.iconSize()).toImage();
    EXPECT_EQ(face.pixelColor(2, 2), QColor(0, 255, 0));
    EXPECT_EQ(face.pixelColor(31, 21), QColor(0, 0, 0));
}

namespace {

// A grey JPEG written a row at a time, so that a picture of 100 megapixels
// costs no picture in memory: `shade` gives each pixel.
QByteArray greyJpeg(int width, int height, int (*shade)(int x, int y))
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char *out = nullptr;
    unsigned long length = 0;
    jpeg_mem_dest(&cinfo, &out, &length);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = 1;
    cinfo.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 75, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    QByteArray row(width, '\0');
    while (cinfo.next_scanline < cinfo.image_height) {
        for (int x = 0; x < width; ++x)
            row[x] = char(shade(x, int(cinfo.next_scanline)));
        JSAMPROW r = reinterpret_cast<JSAMPROW>(row.data());
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    QByteArray data(reinterpret_cast<const char *>(out), qsizetype(length));
    free(out);
    return data;
}

// A Windows 3 bitmap header (40 bytes, or the size given) of width x height
// in `bits` bits with its compression, a grey palette where the bits need
// one, then `data`.
QByteArray bitmap(int width, int height, int bits, int compression, const QByteArray &data, quint32 headerSize = 40)
{
    const int colours = bits <= 8 ? 1 << bits : 0;
    QByteArray bmp(14 + 40 + 4 * colours, '\0');
    bmp[0] = 'B';
    bmp[1] = 'M';
    qToLittleEndian<quint32>(quint32(bmp.size() + data.size()), bmp.data() + 2);
    qToLittleEndian<quint32>(quint32(bmp.size()), bmp.data() + 10);
    qToLittleEndian<quint32>(headerSize, bmp.data() + 14);
    qToLittleEndian<qint32>(width, bmp.data() + 18);
    qToLittleEndian<qint32>(height, bmp.data() + 22);
    qToLittleEndian<quint16>(1, bmp.data() + 26);
    qToLittleEndian<quint16>(quint16(bits), bmp.data() + 28);
    qToLittleEndian<quint32>(quint32(compression), bmp.data() + 30);
    for (int i = 0; i < colours; ++i)
        qToLittleEndian<quint32>(quint32(i * 255 / (colours - 1) * 0x010101), bmp.data() + 54 + 4 * i);
    return bmp + data;
}

// RLE data of `size` bytes as a hostile file has it: runs of 255 pixels, no
// end of line, then the end of the picture; the reader makes up the rest.
QByteArray fewRuns(int size)
{
    QByteArray data;
    while (data.size() < size - 2)
        data.append(char(255)).append(char(0x11));
    return data.append('\0').append('\1');
}

// RLE8 rows as an encoder writes them: runs of 255 pixels at most and an end
// of line each, a colour per row from `shade`.
QByteArray rle8Rows(int width, int height, int (*shade)(int x, int y))
{
    QByteArray data;
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width;) {
            const int run = std::min(255, width - x);
            data.append(char(run)).append(char(shade(x, y)));
            x += run;
        }
        data.append('\0').append('\0');
    }
    return data.append('\0').append('\1');
}

// A GIF whose screen is width x height and whose one picture is 1 x 1, with
// `lzw` bytes of picture data (the first ones real codes).
QByteArray gifScreen(int width, int height, int lzw)
{
    QByteArray gif("GIF89a", 6);
    const auto word = [&gif](int v) { gif.append(char(v & 0xFF)).append(char(v >> 8)); };
    word(width);
    word(height);
    gif.append(char(0x80)).append('\0').append('\0');
    gif.append(QByteArray::fromHex("000000ffffff"));
    gif.append(QByteArray::fromHex("21fe0341424300")); // a comment of three bytes
    gif.append(char(0x2C));
    word(0);
    word(0);
    word(1);
    word(1);
    gif.append('\0').append(char(2));
    QByteArray data = QByteArray::fromHex("4401");
    data.append(QByteArray(std::max(0, lzw - 2), '\0'));
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const qsizetype length = std::min<qsizetype>(255, data.size() - at);
        gif.append(char(length)).append(data.mid(at, length));
    }
    return gif.append('\0').append(char(0x3B));
}

int rowShade(int, int y)
{
    return y * 255 / 9999;
}

} // namespace

// Files of a few KB that promise a picture of 100 megapixels, and headers
// the reader would misread, are refused before a pixel is allocated, on
// every path a picture takes (as a background, a template picture or
// decoded), with the reason in the usual warning: read, each cost minutes
// and more than a GB.
TEST_F(PictureFiles, HostileBitmapsAndGifsAreRefusedAtOnce)
{
    // The bitmap of 29 bytes of the OS/2 kind with a header size of 16,
    // padded: Qt's reader took it for 10000 x 10000 of 24 bits.
    QByteArray header16 = bmpPromising(10000, 10000, 3);
    qToLittleEndian<quint32>(16, header16.data() + 14);
    header16 += QByteArray(12 * 1024, '\0');
    const struct
    {
        const char *name;
        QByteArray data;
        const char *reason;
    } cases[] = {
        {"runs8.bmp", bitmap(10000, 10000, 8, 1, fewRuns(14 * 1024)), "Damaged picture"},
        {"runs4.bmp", bitmap(10000, 10000, 4, 2, fewRuns(14 * 1024)), "Damaged picture"},
        {"header16.bmp", header16, "Unknown bitmap header (16 bytes)"},
        // The OS/2 header in a file of 29 bytes whose height, 0xDC10, the
        // reader takes as 9200 rows top-down: 10048 x 9200 of 24 bits (the
        // fuzzer's: it passed for a file too short to say).
        {"os2-29-bytes.bmp", bmpPromising(10048, 0xDC10, 3), "Damaged picture"},
        // A real header Qt's reader does not know (Adobe's of 52 bytes).
        {"header52.bmp", bitmap(100, 100, 8, 0, QByteArray(100 * 100, '\x20'), 52), "Unknown bitmap header (52 bytes)"},
        {"screen.gif", gifScreen(1026, 16638, 2), "Picture too large (1026 x 16638)"},
        // Past the check of deflate's bound, not LZW's.
        {"tall.gif", gifScreen(1026, 16000, 3000), "Damaged picture"},
        // Enough codes for its screen, but Qt's reader would hold 9000 x 9000
        // of 32 bits whole.
        {"large.gif", gifScreen(9000, 9000, 32 * 1024), "Picture too large to read (9000 x 9000"},
    };
    ASSERT_EQ(cases[2].data.size(), 29 + 12 * 1024);
    ASSERT_EQ(cases[3].data.size(), 29);
    ASSERT_EQ(cases[5].data.size(), 42);
    for (const auto &c : cases) {
        const QString path = write(c.name, c.data);
        try {
            LoadPictureFile(path);
            ADD_FAILURE() << c.name << " decoded";
        } catch (const EFormatError &e) {
            EXPECT_TRUE(e.message().startsWith(c.reason)) << c.name << ": " << e.what();
        }
        warnings.shown.clear();
        TImage32 dib(3, 4);
        dib.Fill(0x12345678);
        EXPECT_FALSE(LoadImageScaled(path, &dib, 1920, 1080, true)) << c.name;
        EXPECT_EQ(dib.Width(), 3) << c.name;
        if (warnings.shown.size() != 1) {
            ADD_FAILURE() << c.name << ": " << warnings.shown.size() << " warnings";
            continue;
        }
        EXPECT_TRUE(warnings.shown[0].Text.startsWith(QStringLiteral("Не удается открыть изображение:\n") + path + "\n" +
                                                   c.reason))
            << warnings.shown[0].Text.toStdString();
    }

    // Bitmaps and GIFs whose codes hold what they promise still load: RLE8
    // as encoders write it (runs and ends of lines) and the old OS/2 header.
    QByteArray os2 = bmpPromising(3, 2, 3 * 3 * 2 + 2 * 3);
    const struct
    {
        const char *name;
        QByteArray data;
        int width, height;
    } loaded[] = {
        {"rows8.bmp", bitmap(3000, 2000, 8, 1, rle8Rows(3000, 2000, rowShade)), 3000, 2000},
        {"os2.bmp", os2, 3, 2},
        {"small.gif", gifScreen(2, 2, 2), 2, 2},
    };
    for (const auto &c : loaded) {
        const TImage32 picture = LoadPictureFile(write(c.name, c.data));
        EXPECT_EQ(picture.Width(), c.width) << c.name;
        EXPECT_EQ(picture.Height(), c.height) << c.name;
    }
}

// A picture shown as a background is decoded at the size it is shown at or
// near it, never held whole: the decoder's own scaling for JPEG (the
// smallest eighth that covers the box each way), Qt's reading at a smaller
// size for colour PNG, the mean of blocks of pixels for pictures Qt reads
// only whole (1-bit, palette and grey PNG, bitmaps). What comes out matches
// the whole picture stretched.
TEST_F(PictureFiles, LargePicturesAreDecodedNearTheSizeTheyAreShownAt)
{
    // JPEG: the eighth chosen for the wanted size.
    QImage photo(4000, 3000, QImage::Format_RGB32);
    photo.fill(qRgb(200, 120, 40));
    const QByteArray jpeg = EncodeJpeg(photo, 80);
    const struct
    {
        QSize wanted, decoded;
    } eighths[] = {
        {{1920, 1080}, {2000, 1500}}, {{1440, 1080}, {1500, 1125}}, {{500, 1}, {500, 375}},
        {{4000, 3000}, {4000, 3000}}, {{8000, 10}, {4000, 3000}},   {{0, 0}, {500, 375}},
    };
    for (const auto &c : eighths) {
        QSize asked;
        const TImage32 picture = DecodeJpeg(jpeg, [&](int w, int h) {
            asked = QSize(w, h);
            return c.wanted;
        });
        EXPECT_EQ(asked, QSize(4000, 3000));
        EXPECT_EQ(QSize(picture.Width(), picture.Height()), c.decoded) << c.wanted.width() << "x" << c.wanted.height();
        expectNear(picture.Pixel(picture.Width() / 2, picture.Height() / 2), 0xFFC87828, 4, "JPEG colour");
    }

    // PNG of each kind: the size comes out at least the wanted one and less
    // than twice it; opaque kinds stay opaque, alpha stays.
    QImage bits(3001, 2000, QImage::Format_Mono);
    for (int y = 0; y < bits.height(); ++y)
        for (int x = 0; x < bits.width(); ++x)
            bits.setPixel(x, y, (x + y) % 2);
    bits.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    QImage palette(3000, 2000, QImage::Format_Indexed8);
    palette.setColorTable({qRgba(255, 0, 0, 0), qRgb(0, 0, 255)});
    for (int y = 0; y < palette.height(); ++y)
        std::fill_n(palette.scanLine(y), palette.width(), uchar(y < 1000 ? 0 : 1));
    QImage alpha(3000, 2000, QImage::Format_ARGB32);
    alpha.fill(qRgba(10, 200, 30, 100));
    QImage grey(3000, 2000, QImage::Format_Grayscale8);
    grey.fill(77);
    const struct
    {
        const char *name;
        QByteArray data;
        QPoint at;
        quint32 expected;
    } pngs[] = {
        {"bits", encoded(bits, "PNG"), {200, 300}, 0xFF808080},
        {"palette top", encoded(palette, "PNG"), {200, 100}, 0xFFFF0000}, // the transparent red, opaque
        {"palette bottom", encoded(palette, "PNG"), {200, 400}, 0xFF0000FF},
        {"alpha", encoded(alpha, "PNG"), {200, 300}, 0x640AC81E},
        {"grey", encoded(grey, "PNG"), {200, 300}, 0xFF4D4D4D},
    };
    const QSize wanted(500, 500);
    for (const auto &c : pngs) {
        const TImage32 picture = DecodePng(c.data, [&](int, int) { return wanted; });
        EXPECT_GE(picture.Width(), wanted.width()) << c.name;
        EXPECT_GE(picture.Height(), wanted.height()) << c.name;
        EXPECT_LT(picture.Width(), 2 * wanted.width()) << c.name;
        EXPECT_LT(picture.Height(), 2 * wanted.height()) << c.name;
        const QPoint at(c.at.x() * picture.Width() / wanted.width(), c.at.y() * picture.Height() / wanted.height());
        expectNear(picture.Pixel(at.x(), at.y()), c.expected, 3, c.name);
    }

    // A bitmap read whole is reduced the same way.
    const TImage32 reduced = [&] {
        TImage32 dib;
        EXPECT_TRUE(LoadImageScaled(write("rows.bmp", bitmap(3000, 2000, 8, 1, rle8Rows(3000, 2000, rowShade))), &dib,
                                    300, 200, false));
        return dib;
    }();
    EXPECT_EQ(reduced.Width(), 300);
    const quint32 middle = quint32(rowShade(0, 1005));
    expectNear(reduced.Pixel(150, 100), Argb::make(middle, middle, middle, 255), 2, "bitmap middle row");
}

// The grey JPEG of 10000 x 10000 (a few hundred KB) and the 1-bit PNG of
// 10000 x 10000 (a few KB) as backgrounds of full HD: the same picture as
// the whole one stretched, black beside it.
TEST_F(PictureFiles, AHundredMegapixelPictureBecomesABackground)
{
    QImage bits(10000, 10000, QImage::Format_Mono);
    bits.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    for (int y = 0; y < bits.height(); ++y)
        std::fill_n(bits.scanLine(y), bits.bytesPerLine(), uchar(y < 5000 ? 0x00 : 0xAA));
    const struct
    {
        const char *name;
        QByteArray data;
        quint32 top, bottom;
    } cases[] = {
        {"grey.jpg", greyJpeg(10000, 10000, rowShade), 0xFF040404, 0xFFFAFAFA},
        {"bits.png", encoded(bits, "PNG"), 0xFF000000, 0xFF808080},
    };
    for (const auto &c : cases) {
        ASSERT_LT(c.data.size(), 2 * 1024 * 1024) << c.name;
        TImage32 dib;
        ASSERT_TRUE(LoadImageScaled(write(c.name, c.data), &dib, 1920, 1080, true)) << c.name;
        ASSERT_EQ(dib.Width(), 1920);
        ASSERT_EQ(dib.Height(), 1080);
        expectNear(dib.Pixel(419, 540), 0xFF000000, 0, c.name);
        expectNear(dib.Pixel(1500, 540), 0xFF000000, 0, c.name);
        expectNear(dib.Pixel(430, 20), c.top, 12, c.name);
        expectNear(dib.Pixel(1490, 1060), c.bottom, 12, c.name);
    }
}
