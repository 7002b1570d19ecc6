// A picture file of every kind the program reads, at the largest size it
// allows, made ready as the background of a full-HD live window (the
// background pickers' load: LoadImageScaled into 1920 x 1080 with the aspect
// kept). Each case gives its time and, as counters, the peak of resident
// memory above what was resident before the load (peak_MB; run one case per
// process with --benchmark_filter for a figure of its own), the file's size
// and whether it loaded. The goal: every picture that loads is ready in under
// 2 s with under 300 MB above the program's own memory; the hostile files
// (a few KB that promise 100 megapixels, a header no reader knows) are
// refused at once.
//
// The pictures are written here, a row at a time (libjpeg, zlib, a bitmap's
// and a GIF's codes by hand), so that making them costs no picture in memory.
#include "bench/BenchMain.h"
#include "bench/BenchMemory.h"
#include "core/PictureUnit.h"
#include "platform/MessageBoxUnit.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtEndian>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <vector>

#include <jpeglib.h>
#include <zlib.h>

namespace {

// A pixel of a plain picture: broad gradients under a fine pattern, as much
// as a scan of a painted background carries.
int shade(int x, int y, int channel)
{
    return (x / 37 * (channel + 1) + y / 53 * (3 - channel) + ((x ^ y) & 15)) & 0xFF;
}

QString folder()
{
    static QTemporaryDir dir;
    return dir.path() + QLatin1Char('/');
}

// JPEG, baseline or progressive, grey (1 component) or colour (4:2:0).
QString writeJpeg(const QString &name, int width, int height, bool colour, bool progressive)
{
    const QString path = folder() + name;
    FILE *file = std::fopen(QFile::encodeName(path).constData(), "wb");
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = colour ? 3 : 1;
    cinfo.in_color_space = colour ? JCS_RGB : JCS_GRAYSCALE;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 85, TRUE);
    if (progressive)
        jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(size_t(width) * cinfo.input_components);
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = int(cinfo.next_scanline);
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < cinfo.input_components; ++c)
                row[size_t(x) * cinfo.input_components + c] = JSAMPLE(shade(x, y, c));
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(file);
    return path;
}

void appendChunk(QFile &file, const char *type, const QByteArray &body)
{
    char length[4];
    qToBigEndian<quint32>(quint32(body.size()), length);
    file.write(length, 4);
    const QByteArray typed = QByteArray(type, 4) + body;
    file.write(typed);
    char crc[4];
    qToBigEndian<quint32>(quint32(crc32(0, reinterpret_cast<const Bytef *>(typed.constData()), uInt(typed.size()))),
                          crc);
    file.write(crc, 4);
}

// PNG of the given colour type and bit depth, rows from `row` (filter byte
// included by the writer), deflated as they come.
QString writePng(const QString &name, int width, int height, int colourType, int depth, const QByteArray &palette,
                 const std::function<void(int y, QByteArray &row)> &row)
{
    const QString path = folder() + name;
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("\x89PNG\r\n\x1a\n", 8);
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(quint32(width), header.data());
    qToBigEndian<quint32>(quint32(height), header.data() + 4);
    header[8] = char(depth);
    header[9] = char(colourType);
    appendChunk(file, "IHDR", header);
    if (!palette.isEmpty())
        appendChunk(file, "PLTE", palette);
    z_stream z{};
    deflateInit(&z, 6);
    const int channels = colourType == 2 ? 3 : 1;
    QByteArray line((qint64(width) * channels * depth + 7) / 8 + 1, '\0');
    QByteArray out(1 << 20, '\0');
    for (int y = 0; y <= height; ++y) {
        const bool last = y == height;
        if (!last) {
            line[0] = 0;
            QByteArray body = line.mid(1);
            row(y, body);
            line.replace(1, body.size(), body);
            z.next_in = reinterpret_cast<Bytef *>(line.data());
            z.avail_in = uInt(line.size());
        }
        do {
            z.next_out = reinterpret_cast<Bytef *>(out.data());
            z.avail_out = uInt(out.size());
            deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            const qsizetype made = out.size() - qsizetype(z.avail_out);
            if (made > 0)
                appendChunk(file, "IDAT", out.left(made));
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    appendChunk(file, "IEND", QByteArray());
    return path;
}

QByteArray colourPalette()
{
    QByteArray palette;
    for (int i = 0; i < 256; ++i)
        palette += QByteArray(1, char(i)) + char(255 - i) + char((i * 7) & 0xFF);
    return palette;
}

QByteArray bitmapHeader(int width, int height, int compression, qint64 dataBytes, int headerSize = 40)
{
    QByteArray bmp(14 + 40 + 1024, '\0');
    bmp[0] = 'B';
    bmp[1] = 'M';
    qToLittleEndian<quint32>(quint32(bmp.size() + dataBytes), bmp.data() + 2);
    qToLittleEndian<quint32>(quint32(bmp.size()), bmp.data() + 10);
    qToLittleEndian<quint32>(quint32(headerSize), bmp.data() + 14);
    qToLittleEndian<qint32>(width, bmp.data() + 18);
    qToLittleEndian<qint32>(height, bmp.data() + 22);
    qToLittleEndian<quint16>(1, bmp.data() + 26);
    qToLittleEndian<quint16>(8, bmp.data() + 28);
    qToLittleEndian<quint32>(quint32(compression), bmp.data() + 30);
    for (int i = 0; i < 256; ++i)
        qToLittleEndian<quint32>(quint32(i * 0x010101), bmp.data() + 54 + 4 * i);
    return bmp;
}

// An RLE8 bitmap as an encoder writes one: every row in runs of at most 255
// pixels of one colour and an end of line.
QString writeRle8(const QString &name, int width, int height)
{
    QByteArray data;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width;) {
            const int run = std::min(255, width - x);
            data.append(char(run)).append(char(shade(x, y, 0)));
            x += run;
        }
        data.append('\0').append('\0');
    }
    data.append('\0').append('\1');
    QFile file(folder() + name);
    file.open(QIODevice::WriteOnly);
    file.write(bitmapHeader(width, height, 1, data.size()) + data);
    return file.fileName();
}

// A GIF of four colours whose codes stay 3 bits wide: a clear code before
// every two pixels, as GIF writers without compression write them.
QString writeGif(const QString &name, int width, int height)
{
    QByteArray gif("GIF89a", 6);
    const auto word = [&gif](int v) { gif.append(char(v & 0xFF)).append(char(v >> 8)); };
    word(width);
    word(height);
    gif.append(char(0x81)).append('\0').append('\0');
    gif.append(QByteArray::fromHex("000000555555aaaaaaffffff"));
    gif.append(char(0x2C));
    word(0);
    word(0);
    word(width);
    word(height);
    gif.append('\0').append(char(2));
    QByteArray codes;
    quint32 bits = 0;
    int count = 0;
    const auto put = [&](int code) {
        bits |= quint32(code) << count;
        count += 3;
        while (count >= 8) {
            codes.append(char(bits & 0xFF));
            bits >>= 8;
            count -= 8;
        }
    };
    for (qint64 i = 0, n = qint64(width) * height; i < n; ++i) {
        if (i % 2 == 0)
            put(4);
        const int x = int(i % width), y = int(i / width);
        put(shade(x, y, 1) >> 6);
    }
    put(5);
    if (count > 0)
        codes.append(char(bits & 0xFF));
    for (qsizetype at = 0; at < codes.size(); at += 255) {
        const qsizetype length = std::min<qsizetype>(255, codes.size() - at);
        gif.append(char(length)).append(codes.mid(at, length));
    }
    gif.append('\0').append(char(0x3B));
    QFile file(folder() + name);
    file.open(QIODevice::WriteOnly);
    file.write(gif);
    return file.fileName();
}

QString writeBytes(const QString &name, const QByteArray &bytes)
{
    QFile file(folder() + name);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return file.fileName();
}

// The cases, written once each when first run.
QString pictureFile(int which)
{
    static QString made[16];
    if (!made[which].isEmpty())
        return made[which];
    QString &path = made[which];
    switch (which) {
    case 0:
        path = writeJpeg("grey.jpg", 10000, 10000, false, false);
        break;
    case 1:
        path = writeJpeg("colour.jpg", 10000, 10000, true, false);
        break;
    case 2:
        path = writeJpeg("progressive.jpg", 8000, 8000, true, true);
        break;
    case 3:
        path = writePng("bits.png", 10000, 10000, 0, 1, QByteArray(), [](int y, QByteArray &row) {
            for (qsizetype i = 0; i < row.size(); ++i)
                row[i] = char((y / 8 + i / 16) % 3 ? 0xFF : 0x00);
        });
        break;
    case 4:
        path = writePng("colour.png", 10000, 10000, 2, 8, QByteArray(), [](int y, QByteArray &row) {
            for (int x = 0; x < 10000; ++x)
                for (int c = 0; c < 3; ++c)
                    row[3 * x + c] = char(shade(x, y, c));
        });
        break;
    case 5:
        path = writePng("palette.png", 10000, 10000, 3, 8, colourPalette(), [](int y, QByteArray &row) {
            for (int x = 0; x < 10000; ++x)
                row[x] = char(shade(x, y, 2));
        });
        break;
    case 6:
        path = writePng("grey.png", 10000, 10000, 0, 8, QByteArray(), [](int y, QByteArray &row) {
            for (int x = 0; x < 10000; ++x)
                row[x] = char(shade(x, y, 0));
        });
        break;
    case 7:
        path = writeRle8("runs.bmp", 10000, 10000);
        break;
    case 8:
        path = writeGif("screen.gif", 7600, 7600);
        break;
    case 9: {
        // 14 KB of RLE8 that promise 10000 x 10000: a few rows, then the end.
        QByteArray data;
        while (data.size() < 14 * 1024 - 2)
            data.append(char(255)).append(char(0x40));
        data.append('\0').append('\1');
        path = writeBytes("promise.bmp", bitmapHeader(10000, 10000, 1, data.size()) + data);
        break;
    }
    case 10: {
        // 29 bytes of a 10000 x 10000 bitmap of 24 bits whose header has a
        // size no reader knows (16), padded with 12 KB of zeros.
        QByteArray bmp(26, '\0');
        bmp[0] = 'B';
        bmp[1] = 'M';
        qToLittleEndian<quint32>(26, bmp.data() + 10);
        qToLittleEndian<quint32>(16, bmp.data() + 14);
        qToLittleEndian<quint16>(10000, bmp.data() + 18);
        qToLittleEndian<quint16>(10000, bmp.data() + 20);
        qToLittleEndian<quint16>(1, bmp.data() + 22);
        qToLittleEndian<quint16>(24, bmp.data() + 24);
        path = writeBytes("header.bmp", bmp + QByteArray(3, '\x40') + QByteArray(12 * 1024, '\0'));
        break;
    }
    case 11:
        // 42 bytes of GIF whose screen is 1026 x 16638, its one picture 1 x 1.
        path = writeBytes("screen-promise.gif", QByteArray::fromHex("474946383961" "0204fe40800000" "000000ffffff"
                                                                    "21fe0341424300" "2c0000000001000100" "00"
                                                                    "02" "02440100" "3b"));
        break;
    }
    return path;
}

const char *const CaseNames[] = {"grey JPEG 10000x10000",     "colour JPEG 10000x10000",   "progressive JPEG 8000x8000",
                                 "1-bit PNG 10000x10000",     "colour PNG 10000x10000",    "palette PNG 10000x10000",
                                 "grey PNG 10000x10000",      "RLE8 BMP 10000x10000",      "GIF 7600x7600",
                                 "RLE8 BMP of 14 KB (hostile)", "BMP unknown header (hostile)", "GIF of 42 bytes (hostile)"};

void BM_PictureAsBackground1080p(benchmark::State &state)
{
    const int which = int(state.range(0));
    state.SetLabel(CaseNames[which]);
    const QString path = pictureFile(which);
    ScopedMessageBoxRecorder boxes;
    double peak = 0;
    bool loaded = false;
    for (auto _ : state) {
        TImage32 background;
        const double before = BenchMemory::ResidentMb();
        BenchMemory::ResetPeak();
        loaded = LoadImageScaled(path, &background, 1920, 1080, true);
        peak = std::max(peak, BenchMemory::PeakMb() - before);
        benchmark::DoNotOptimize(background.Bits());
    }
    state.counters["peak_MB"] = peak;
    state.counters["file_kB"] = double(QFile(path).size()) / 1024;
    state.counters["loaded"] = loaded ? 1 : 0;
    if (!boxes.shown.isEmpty())
        state.SetLabel(QStringLiteral("%1: %2").arg(CaseNames[which], boxes.shown.last().text.section('\n', 2)).toStdString());
}
BENCHMARK(BM_PictureAsBackground1080p)->DenseRange(0, 11)->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarks<QGuiApplication>(argc, argv);
}
