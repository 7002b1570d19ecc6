// Thumbnail caches and their background passes. Timing is checked by order and
// counts with wide bounds: the machine that runs the tests may be loaded, and
// the passes run at idle priority.
#include "core/FoldersUnit.h"
#include "core/ParamsUnit.h"
#include "core/RefreshThreadUnit.h"
#include "core/Thumbs.h"
#include "platform/ThreadUnit.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// Passes at idle priority get next to no time while other programs keep the
// processors busy.
constexpr int kThumbsWait = 120000;

// Waits on the GUI thread (running the passes' calls into it) for a while
// that is long enough for nothing to happen only when nothing may.
void idleFor(int ms)
{
    ProcessMessagesUntil([] { return false; }, ms);
}

qsizetype cachedCount(const TThumbnail &thumb)
{
    std::lock_guard lock(thumb.CacheLock);
    return thumb.Thumbs().Count();
}

// Waits until done(); gives up only when progress() has not moved for kThumbsWait.
// An idle-priority pass on a busy machine runs in bursts with long gaps
// between them: what matters is that it goes on, not how soon it ends.
bool waitWhileProgressing(const std::function<bool()> &done, const std::function<qsizetype()> &progress)
{
    for (;;) {
        const qsizetype last = progress();
        if (!ProcessMessagesUntil([&] { return done() || progress() != last; }, kThumbsWait))
            return false;
        if (done())
            return true;
    }
}

bool waitForCount(const TThumbnail &thumb, qsizetype count)
{
    return waitWhileProgressing([&] { return cachedCount(thumb) >= count; }, [&] { return cachedCount(thumb); });
}

QImage colourPicture(int width, int height, int seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((seed * 37) % 360, 200, 220));
    return image;
}

void savePicture(const QImage &image, const QString &path)
{
    const char *format = path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive) ? "PNG" : "JPG";
    ASSERT_TRUE(image.save(path, format)) << qPrintable(path);
}

void writeBytes(const QString &path, const QByteArray &data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// `count` pictures, JPEG and PNG by turns, named with capitals as cameras and
// other programs write them: "Pic00.JPG", "Pic01.png", ...
QStringList makePictures(const QString &folder, int count, QSize size = QSize(40, 30))
{
    QDir().mkpath(folder);
    QStringList names;
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("Pic%1.%2").arg(i, 2, 10, QLatin1Char('0')).arg(i % 2 ? "png" : "JPG");
        savePicture(colourPicture(size.width(), size.height(), i), folder + '/' + name);
        names.append(name);
    }
    return names;
}

// Records OnImgLoad calls with the name at the index and the cache's size at
// that moment (the pass waits for the handler, so both are exact).
struct LoadLog
{
    struct Call
    {
        TThumbnail *sender;
        QString name;
        qsizetype cached;
    };
    std::vector<Call> calls;

    TImgLoadEvent handler()
    {
        return [this](TThumbnail *sender, int index) {
            EXPECT_TRUE(IsGuiThread());
            std::lock_guard lock(sender->CacheLock);
            calls.push_back({sender, sender->Thumbs().Strings(index), sender->Thumbs().Count()});
        };
    }
};

std::unique_ptr<TThumbnail> storeLikeCache(const QString &folder, bool suspended, LoadLog *log = nullptr)
{
    auto thumb = std::make_unique<TThumbnail>();
    if (log)
        thumb->SetOnImgLoad(log->handler());
    thumb->SetSuspended(suspended);
    thumb->SetWidth(192);
    thumb->SetHeight(192);
    thumb->SetExts({QStringLiteral(".png"), QStringLiteral(".jpg")});
    thumb->SetPath(folder + '/');
    return thumb;
}

} // namespace

// --- sizes ---

TEST(FitThumbnail, BoxSizesAndBlurRadii)
{
    struct Case
    {
        int w, h, box;
        int tw, th, rx, ry;
    };
    const Case cases[] = {
        {4000, 1000, 192, 192, 48, 10, 10}, // wide: the width takes the box
        {1000, 4000, 192, 48, 192, 10, 10}, // tall
        {100, 50, 192, 192, 96, 0, 0},      // enlarged: radius trunc(0.26 + 0.5)
        {500, 500, 192, 192, 192, 1, 1},    // square: the height takes the box
        {1000, 4, 192, 192, 1, 3, 2},       // a sliver keeps one row
        {4, 1000, 192, 1, 192, 2, 3},       // and one column
        {65535, 2, 192, 192, 1, 171, 1},
        {65535, 600, 96, 96, 1, 254, 254}, // radii capped
    };
    for (const Case &c : cases) {
        const TThumbFit fit = FitThumbnail(c.w, c.h, c.box, c.box);
        EXPECT_EQ(fit.width, c.tw) << c.w << "x" << c.h;
        EXPECT_EQ(fit.height, c.th) << c.w << "x" << c.h;
        EXPECT_EQ(fit.blurX, c.rx) << c.w << "x" << c.h;
        EXPECT_EQ(fit.blurY, c.ry) << c.w << "x" << c.h;
    }
}

// --- one picture ---

class ThumbnailFiles : public ::testing::Test
{
protected:
    QString file(const QString &name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

TEST_F(ThumbnailFiles, ReductionIsBlurredNotAliased)
{
    // A one-pixel checkerboard shrunk five times: sampled without the blur it
    // would come out black and white.
    QImage board(960, 240, QImage::Format_RGB32);
    for (int y = 0; y < board.height(); ++y)
        for (int x = 0; x < board.width(); ++x)
            board.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    savePicture(board, file("board.png"));

    const auto thumb = TRefreshTumbsThread::DecodeAndFit(file("board.png"), ".png", 192, 192);
    ASSERT_TRUE(thumb);
    ASSERT_EQ(thumb->Width(), 192);
    ASSERT_EQ(thumb->Height(), 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 192; ++x)
            ASSERT_NEAR(int(Argb::green(thumb->Pixel(x, y))), 128, 24) << x << "," << y;
}

TEST_F(ThumbnailFiles, PicturesComeOutOpaqueAndUpright)
{
    // Red top half, blue bottom half; every kind of PNG, and a JPEG.
    QImage rgba(200, 100, QImage::Format_ARGB32);
    rgba.fill(Qt::transparent);
    {
        QPainter p(&rgba);
        p.fillRect(0, 0, 200, 50, QColor(255, 0, 0, 40));
        p.fillRect(0, 50, 200, 50, QColor(0, 0, 255, 255));
    }
    savePicture(rgba, file("rgba.png"));
    savePicture(rgba.convertToFormat(QImage::Format_RGB32), file("rgb.jpg"));
    savePicture(rgba.convertToFormat(QImage::Format_RGB32).convertToFormat(QImage::Format_Indexed8), file("palette.png"));
    QImage grey(200, 100, QImage::Format_Grayscale8);
    grey.fill(90);
    savePicture(grey, file("grey.png"));

    for (const char *name : {"rgba.png", "rgb.jpg", "palette.png", "grey.png"}) {
        const QString ext = QString(name).mid(QString(name).lastIndexOf('.'));
        const auto thumb = TRefreshTumbsThread::DecodeAndFit(file(name), ext, 192, 192);
        ASSERT_TRUE(thumb) << name;
        EXPECT_EQ(thumb->Width(), 192) << name;
        EXPECT_EQ(thumb->Height(), 96) << name;
        for (int y = 0; y < thumb->Height(); ++y)
            for (int x = 0; x < thumb->Width(); ++x)
                ASSERT_EQ(Argb::alpha(thumb->Pixel(x, y)), 255u) << name << " " << x << "," << y;
        if (QString(name) != "grey.png") {
            EXPECT_GT(Argb::red(thumb->Pixel(96, 5)), 200u) << name;
            EXPECT_GT(Argb::blue(thumb->Pixel(96, 90)), 200u) << name;
            EXPECT_LT(Argb::red(thumb->Pixel(96, 90)), 40u) << name;
        }
    }
}

// Large pictures are decoded near the thumbnail's size (a JPEG by its
// decoder's eighths, a PNG Qt reads only whole by the mean of blocks) and
// come out at the size their own size gives, as a picture decoded whole.
TEST_F(ThumbnailFiles, LargePicturesKeepTheirThumbnailSize)
{
    QImage stripes(4001, 1000, QImage::Format_Mono);
    stripes.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    for (int y = 0; y < stripes.height(); ++y)
        std::fill_n(stripes.scanLine(y), stripes.bytesPerLine(), uchar(0xAA));
    savePicture(stripes, file("stripes.png"));
    savePicture(colourPicture(4000, 1000, 2).convertToFormat(QImage::Format_RGB32), file("wide.jpg"));
    const QColor colour = QColor::fromHsv(74, 200, 220);
    const struct
    {
        const char *name, *ext;
        int width, height;
        QColor colour;
    } cases[] = {
        {"stripes.png", ".png", 192, 47, QColor(128, 128, 128)},
        {"wide.jpg", ".jpg", 192, 48, colour},
    };
    for (const auto &c : cases) {
        const auto thumb = TRefreshTumbsThread::DecodeAndFit(file(c.name), c.ext, 192, 192);
        ASSERT_TRUE(thumb) << c.name;
        EXPECT_EQ(thumb->Width(), c.width) << c.name;
        EXPECT_EQ(thumb->Height(), c.height) << c.name;
        const quint32 middle = thumb->Pixel(96, c.height / 2);
        EXPECT_NEAR(int(Argb::red(middle)), c.colour.red(), 6) << c.name;
        EXPECT_NEAR(int(Argb::green(middle)), c.colour.green(), 6) << c.name;
        EXPECT_NEAR(int(Argb::blue(middle)), c.colour.blue(), 6) << c.name;
    }
}

TEST_F(ThumbnailFiles, UnreadableFilesGiveNoPicture)
{
    savePicture(colourPicture(20, 20, 1), file("real.png"));
    writeBytes(file("damaged.jpg"), QByteArray::fromHex("FFD8FFE0") + "not really a JPEG");
    writeBytes(file("empty.png"), QByteArray());
    struct Case
    {
        const char *name;
        const char *ext;
    };
    for (const Case &c : {Case{"damaged.jpg", ".jpg"}, Case{"empty.png", ".png"}, Case{"missing.jpg", ".jpg"},
                          Case{"real.png", ".jpg"}, Case{"real.png", ".gif"}})
        EXPECT_FALSE(TRefreshTumbsThread::DecodeAndFit(file(c.name), c.ext, 192, 192)) << c.name << " as " << c.ext;
}

TEST_F(ThumbnailFiles, JpegSizeFromItsFrameHeader)
{
    savePicture(colourPicture(321, 123, 3), file("photo.jpg"));
    savePicture(colourPicture(10, 10, 3), file("picture.png"));
    quint16 w = 0, h = 0;
    EXPECT_TRUE(Imgsize::GetJPGSize(file("photo.jpg"), w, h));
    EXPECT_EQ(w, 321);
    EXPECT_EQ(h, 123);
    EXPECT_FALSE(Imgsize::GetJPGSize(file("picture.png"), w, h));
    EXPECT_FALSE(Imgsize::GetJPGSize(file("missing.jpg"), w, h));

    // Fill bytes and markers without a length before the frame; a progressive
    // frame; streams that end early.
    struct Case
    {
        QByteArray data;
        bool ok;
    };
    const QByteArray frame = QByteArray::fromHex("0011080020004003");
    const Case cases[] = {
        {QByteArray::fromHex("FFD8FFFFC0") + frame, true},
        {QByteArray::fromHex("FFD8FFD0FF01FFC2") + frame, true},
        {QByteArray::fromHex("FFD8FFE00004AAAAFFC1") + frame, true},
        {QByteArray::fromHex("FFD8FFE00010AAAA"), false},
        {QByteArray::fromHex("FFD8FFC00011"), false},
        {QByteArray::fromHex("FFD9FFC0") + frame, false},
    };
    for (const Case &c : cases) {
        QByteArray data = c.data;
        QBuffer stream(&data);
        stream.open(QIODevice::ReadOnly);
        stream.seek(3); // read from the start whatever the position
        w = h = 0;
        EXPECT_EQ(Imgsize::GetJPGSizeFromStream(stream, w, h), c.ok) << c.data.toHex().constData();
        if (c.ok) {
            EXPECT_EQ(w, 64);
            EXPECT_EQ(h, 32);
        }
    }
}

TEST_F(ThumbnailFiles, BoxedJpegThumbnailIsCroppedToThePicture)
{
    // Thumbnails that arrive as JPEG data show the picture fitted into the
    // whole box with a fill around it; the cache cuts the fill away.
    savePicture(colourPicture(400, 100, 0), file("wide.jpg"));
    QImage boxed(192, 192, QImage::Format_RGB32);
    boxed.fill(Qt::black);
    {
        QPainter p(&boxed);
        p.fillRect(0, 72, 192, 48, Qt::red);
    }
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(boxed.save(&buffer, "JPG", 95));
    TThumbItem item(data);

    TThumbnail cache;
    cache.SetWidth(192);
    cache.SetHeight(192);
    std::shared_ptr<const TImage32> dib = cache.GetDIBImgAsync(&item, file("wide.jpg"));
    ASSERT_TRUE(dib);
    ASSERT_EQ(dib->Width(), 192);
    ASSERT_EQ(dib->Height(), 48);
    for (int y : {0, 24, 47})
        for (int x : {0, 96, 191}) {
            EXPECT_GT(Argb::red(dib->Pixel(x, y)), 200u) << x << "," << y;
            EXPECT_LT(Argb::green(dib->Pixel(x, y)), 60u) << x << "," << y;
        }
    // Made once, then kept.
    EXPECT_EQ(cache.GetDIBImgAsync(&item, file("wide.jpg")), dib);

    // Without the picture file's size the data is taken as it is.
    TThumbItem unknown(item.Jpeg());
    dib = cache.GetDIBImgAsync(&unknown, file("missing.jpg"));
    ASSERT_TRUE(dib);
    EXPECT_EQ(dib->Width(), 192);
    EXPECT_EQ(dib->Height(), 192);
}

// --- one cache ---

class ThumbnailCache : public ::testing::Test
{
protected:
    QString folder(const QString &name = "pictures") const { return dir.filePath(name); }
    QTemporaryDir dir;
};

TEST_F(ThumbnailCache, RequestedPicturesComeFirstThenTheWholeFolder)
{
    const QStringList names = makePictures(folder(), 50);
    // Files the cache does not take.
    savePicture(colourPicture(10, 10, 0), folder() + "/Other.jpeg");
    writeBytes(folder() + "/notes.txt", "text");
    LoadLog log;
    std::atomic<int> starts{0}, ends{0};
    auto cache = std::make_unique<TThumbnail>();
    cache->OnNotifyStartRefresh = [&](TRefreshTumbsThread *, const QString &) { ++starts; };
    cache->OnNotifyEndingRefresh = [&](TRefreshTumbsThread *, const QString &f) {
        ++ends;
        EXPECT_EQ(f, folder() + '/');
    };
    cache->SetOnImgLoad(log.handler());
    cache->SetSuspended(true);
    cache->SetWidth(192);
    cache->SetHeight(192);
    cache->SetExts({".png", ".jpg"});
    cache->SetPath(folder() + '/');
    ASSERT_TRUE(cache->PathValid());

    // Not its turn: nothing is made until asked. The name is asked for as
    // the window knows it, in any letter case, and queued once.
    idleFor(100);
    EXPECT_EQ(cachedCount(*cache), 0);
    EXPECT_EQ(cache->GetDIBImg("PIC41.png"), nullptr);
    EXPECT_EQ(cache->GetDIBImg("pic41.PNG"), nullptr);
    EXPECT_EQ(cache->GetImg("Pic08.jpg"), nullptr);
    ASSERT_TRUE(ProcessMessagesUntil([&] { return log.calls.size() >= 2; }, kThumbsWait));
    idleFor(100);
    ASSERT_EQ(log.calls.size(), 2u);
    EXPECT_EQ(log.calls[0].sender, cache.get());
    EXPECT_EQ(log.calls[0].name, "pic41.png");
    EXPECT_EQ(log.calls[0].cached, 1);
    EXPECT_EQ(log.calls[1].name, "pic08.jpg");
    EXPECT_EQ(log.calls[1].cached, 2);
    // Served, and the pass waits again.
    EXPECT_EQ(cachedCount(*cache), 2);

    const std::shared_ptr<const TImage32> dib = cache->GetDIBImg("Pic41.png");
    ASSERT_TRUE(dib);
    EXPECT_EQ(dib->Width(), 192);
    EXPECT_EQ(dib->Height(), 144);
    // No JPEG data in thumbnails the program decodes itself.
    EXPECT_EQ(cache->GetImg("pic41.png"), nullptr);

    // Its turn: the rest of the folder, without a second announcement.
    cache->SetSuspended(false);
    ASSERT_TRUE(ProcessMessagesUntil([&] { return ends == 1; }, kThumbsWait));
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(log.calls.size(), 2u);
    std::lock_guard lock(cache->CacheLock);
    ASSERT_EQ(cache->Thumbs().Count(), 50);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(cache->Thumbs().Strings(i), names[i].toLower());
        EXPECT_TRUE(cache->Thumbs().Item(i)->Dib()) << qPrintable(names[i]);
    }
}

// A window paints again and again while a picture is being made, asking for
// it each time: it is made once and announced once, however the paints fall
// against the pass.
TEST_F(ThumbnailCache, APictureAskedForWhileItIsMadeIsAnnouncedOnce)
{
    QDir().mkpath(folder());
    // Noise, so that decoding it spans many paints.
    QImage noise(2400, 1800, QImage::Format_RGB32);
    quint32 state = 1;
    for (int y = 0; y < noise.height(); ++y) {
        auto *row = reinterpret_cast<quint32 *>(noise.scanLine(y));
        for (int x = 0; x < noise.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            row[x] = 0xff000000u | (state >> 8);
        }
    }
    savePicture(noise, folder() + "/Big.png");
    LoadLog log;
    auto cache = storeLikeCache(folder(), true, &log);

    // The handler runs only once the paints stop: the pass waits for it with
    // the picture cached, which ends the paints.
    std::shared_ptr<const TImage32> dib;
    QElapsedTimer painting;
    painting.start();
    while (!dib && painting.elapsed() < kThumbsWait) {
        dib = cache->GetDIBImg("Big.png");
        QThread::usleep(20);
    }
    ASSERT_TRUE(dib);
    ASSERT_TRUE(ProcessMessagesUntil([&] { return !log.calls.empty(); }, kThumbsWait));
    idleFor(300);
    ASSERT_EQ(log.calls.size(), 1u);
    EXPECT_EQ(log.calls[0].name, "big.png");
    EXPECT_EQ(cachedCount(*cache), 1);
}

TEST_F(ThumbnailCache, PausedCacheDoesNothingUntilResumed)
{
    makePictures(folder(), 50);
    LoadLog log;
    auto cache = storeLikeCache(folder(), true, &log);
    cache->PauseRefresh();
    cache->SetSuspended(false);
    EXPECT_EQ(cache->GetDIBImg("pic30.png"), nullptr);
    idleFor(300);
    EXPECT_EQ(cachedCount(*cache), 0);
    EXPECT_TRUE(log.calls.empty());

    cache->ResumeRefresh();
    ASSERT_TRUE(waitForCount(*cache, 50));
    ASSERT_EQ(log.calls.size(), 1u);
    EXPECT_EQ(log.calls[0].name, "pic30.png");
    EXPECT_EQ(log.calls[0].cached, 1);
}

TEST_F(ThumbnailCache, UnreadablePicturesAreSkippedAndThePassEnds)
{
    makePictures(folder(), 4);
    writeBytes(folder() + "/Broken.jpg", QByteArray::fromHex("FFD8FFE0") + "cut short");
    writeBytes(folder() + "/empty.png", QByteArray());
    savePicture(colourPicture(1000, 4, 9), folder() + "/Thin.png");
    LoadLog log;
    std::atomic<int> ends{0};
    auto cache = std::make_unique<TThumbnail>();
    cache->OnNotifyEndingRefresh = [&](TRefreshTumbsThread *, const QString &) { ++ends; };
    cache->SetOnImgLoad(log.handler());
    cache->SetSuspended(true);
    cache->SetWidth(192);
    cache->SetHeight(192);
    cache->SetExts({".png", ".jpg"});
    cache->SetPath(folder());

    // A request for a broken picture is answered once, with nothing to show.
    EXPECT_EQ(cache->GetDIBImg("broken.jpg"), nullptr);
    ASSERT_TRUE(ProcessMessagesUntil([&] { return log.calls.size() == 1; }, kThumbsWait));
    EXPECT_EQ(cache->GetDIBImg("broken.jpg"), nullptr);

    cache->SetSuspended(false);
    ASSERT_TRUE(ProcessMessagesUntil([&] { return ends == 1; }, kThumbsWait));
    idleFor(100);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(log.calls.size(), 1u);
    EXPECT_EQ(cachedCount(*cache), 7);
    EXPECT_EQ(cache->GetDIBImg("empty.png"), nullptr);
    const std::shared_ptr<const TImage32> thin = cache->GetDIBImg("thin.png");
    ASSERT_TRUE(thin);
    EXPECT_EQ(thin->Width(), 192);
    EXPECT_EQ(thin->Height(), 1);
    EXPECT_TRUE(cache->GetDIBImg("pic03.png"));
}

TEST_F(ThumbnailCache, NewBoxMakesTheFolderAgainAtThatSize)
{
    makePictures(folder(), 20);
    auto cache = storeLikeCache(folder(), false);
    // Asked to start over in the middle of the pass.
    ASSERT_TRUE(waitForCount(*cache, 3));
    cache->SetWidth(48);
    cache->SetHeight(48);
    ASSERT_TRUE(waitForCount(*cache, 20));
    idleFor(50);
    std::lock_guard lock(cache->CacheLock);
    ASSERT_EQ(cache->Thumbs().Count(), 20);
    for (qsizetype i = 0; i < 20; ++i) {
        const std::shared_ptr<const TImage32> dib = cache->Thumbs().Item(i)->Dib();
        ASSERT_TRUE(dib);
        EXPECT_EQ(dib->Width(), 48);
        EXPECT_EQ(dib->Height(), 36);
    }
}

TEST_F(ThumbnailCache, DestroyedWhileItsPassRuns)
{
    makePictures(folder(), 30, QSize(400, 300));
    for (int waitFor : {0, 1, 5}) {
        LoadLog log;
        auto cache = storeLikeCache(folder(), false, &log);
        cache->GetDIBImg("pic29.png");
        if (waitFor) {
            ASSERT_TRUE(waitForCount(*cache, waitFor));
        }
        cache.reset();
    }
    // A folder that is not there makes no pass at all.
    auto missing = storeLikeCache(folder("missing"), false);
    EXPECT_FALSE(missing->PathValid());
    EXPECT_EQ(missing->GetDIBImg("pic00.jpg"), nullptr);
    idleFor(50);
    EXPECT_EQ(cachedCount(*missing), 0);
}

// A window that goes away takes its handler off first; a picture the pass
// finished just before, whose announcement waits for the GUI thread, must then
// go nowhere: the window that would hear of it is half taken down.
TEST_F(ThumbnailCache, AnAnnouncementWaitingWhenTheHandlerGoesIsNotMade)
{
    makePictures(folder(), 3);
    LoadLog log;
    auto cache = storeLikeCache(folder(), false, &log);
    // The picture asked for is made and announced, the announcement waiting
    // for the GUI thread, which does not look at its calls here.
    EXPECT_EQ(cache->GetDIBImg("Pic01.png"), nullptr);
    for (int i = 0; i < 2000 && cachedCount(*cache) == 0; ++i)
        QThread::msleep(5);
    ASSERT_GT(cachedCount(*cache), 0);
    QThread::msleep(200);
    cache->SetOnImgLoad(nullptr);
    idleFor(300);
    EXPECT_TRUE(log.calls.empty());
}

// A folder of more pictures than the budgets hold: what the caches keep stays
// within them (the pass makes no more than fit), and every picture still
// shows when it is asked for, made again from its JPEG data or its file. A
// picture a picker holds stays whole while the budget lets it go.
TEST_F(ThumbnailCache, APictureFolderBeyondTheBudgetsStaysWithinThemAndShowsEveryPicture)
{
    const QStringList names = makePictures(folder(), 60);
    TThumbStore &store = TThumbStore::Instance();
    struct Restore
    {
        ~Restore() { TThumbStore::Instance().SetBudgets(ThumbDecodedBudget, ThumbPackedBudget); }
    } restore;
    // One thumbnail first, to learn what one takes in each form.
    LoadLog log;
    auto cache = storeLikeCache(folder(), true, &log);
    const qint64 decodedBefore = store.DecodedBytes(), packedBefore = store.PackedBytes();
    EXPECT_EQ(cache->GetDIBImg(names[0]), nullptr);
    ASSERT_TRUE(ProcessMessagesUntil([&] { return !log.calls.empty(); }, kThumbsWait));
    const std::shared_ptr<const TImage32> held = cache->GetDIBImg(names[0]);
    ASSERT_TRUE(held);
    const qint64 decoded = store.DecodedBytes() - decodedBefore, packed = store.PackedBytes() - packedBefore;
    ASSERT_EQ(decoded, 192 * 144 * 4);
    ASSERT_GT(packed, 0);
    ASSERT_LT(packed, decoded / 4);
    const qint64 decodedBudget = decodedBefore + 10 * decoded, packedBudget = packedBefore + 20 * packed + packed / 2;
    store.SetBudgets(decodedBudget, packedBudget);

    std::atomic<int> ends{0};
    cache->OnNotifyEndingRefresh = [&](TRefreshTumbsThread *, const QString &) { ++ends; };
    cache->SetSuspended(false);
    ASSERT_TRUE(waitWhileProgressing([&] { return ends == 1; }, [&] { return cachedCount(*cache); }));
    EXPECT_LE(store.DecodedBytes(), decodedBudget);
    EXPECT_LE(store.PackedBytes(), packedBudget);
    {
        std::lock_guard lock(cache->CacheLock);
        EXPECT_LT(cache->Thumbs().Count(), 30);
        int withPicture = 0;
        for (qsizetype i = 0; i < cache->Thumbs().Count(); ++i)
            withPicture += cache->Thumbs().Item(i)->Dib() != nullptr;
        EXPECT_LE(withPicture, 10);
    }

    // Scrolled through, page by page: every picture comes, at its size, and
    // the budgets hold all the while.
    for (int first = 0; first < 60; first += 6) {
        const auto page = [&] {
            bool all = true;
            for (int i = first; i < first + 6; ++i) {
                const std::shared_ptr<const TImage32> dib = cache->GetDIBImg(names[i]);
                all = all && dib && dib->Width() == 192 && dib->Height() == 144;
            }
            return all;
        };
        ASSERT_TRUE(ProcessMessagesUntil(page, kThumbsWait)) << first;
        EXPECT_LE(store.DecodedBytes(), decodedBudget) << first;
        EXPECT_LE(store.PackedBytes(), packedBudget) << first;
    }
    {
        std::lock_guard lock(cache->CacheLock);
        EXPECT_EQ(cache->Thumbs().Count(), 60);
        EXPECT_TRUE(cache->Thumbs().Item(0)->Dropped());
    }
    // The first picture, let go of by the budget long ago, is still whole
    // where it was held.
    EXPECT_EQ(held->Width(), 192);
    EXPECT_GT(Argb::red(held->Pixel(96, 72)), 150u);
    EXPECT_LT(Argb::green(held->Pixel(96, 72)), 100u);
    cache.reset();
    EXPECT_EQ(store.DecodedBytes(), decodedBefore);
    EXPECT_EQ(store.PackedBytes(), packedBefore);
}

// --- the store's caches ---

class StoreThumbnails : public ::testing::Test
{
protected:
    void SetUp() override
    {
        savedDataFolder = DataFolder;
        DataFolder = dir.filePath("data") + '/';
        QDir().mkpath(DataFolder);
        params = std::make_unique<TParams>(dir.filePath("data/Lumiscript.ini"), QSize(1280, 1024));
    }
    void TearDown() override
    {
        params.reset();
        DataFolder = savedDataFolder;
    }
    QString path(const QString &name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    QString savedDataFolder;
    std::unique_ptr<TParams> params;
};

TEST_F(StoreThumbnails, FoldersGetTheirCachesOneAfterAnother)
{
    makePictures(path("a"), 12, QSize(300, 200));
    makePictures(path("B"), 12, QSize(300, 200));
    makePictures(path("Sub/Deep"), 12, QSize(300, 200));
    makePictures(DataFolder + "Templates/Easter", 12, QSize(300, 200));
    writeBytes(DataFolder + "Templates/Easter.sch.sch", "<LumiscriptScheme/>");
    writeBytes(DataFolder + "Templates/Plain.SCH", "<LumiscriptScheme/>");
    writeBytes(DataFolder + "Templates/notes.txt", "");

    params->PicturePaths.Add(path("a"));
    params->PicturePaths.Add(path("missing"));
    params->PicturePaths.Add("../B/"); // stored relative to the data folder
    // The picture scan keeps its subfolders in lower case.
    params->PictureSubfolders.append(path("sub/deep").toLower());
    params->RebuildThumbnails();

    const TClassesList<TThumbnail> &caches = params->Thumbnails();
    ASSERT_EQ(caches.Count(), 6);
    EXPECT_EQ(caches[0]->Path(), path("a"));
    EXPECT_EQ(caches[2]->Path(), DataFolder + "../B/");
    EXPECT_EQ(caches[4]->Path(), DataFolder + "Templates/Easter/");
    EXPECT_EQ(caches[5]->Path(), DataFolder + "Templates/Plain/");
    EXPECT_FALSE(caches[1]->PathValid());
    EXPECT_FALSE(caches[5]->PathValid());
    for (int i : {0, 2, 3, 4})
        EXPECT_TRUE(caches[i]->PathValid()) << i;

    // Watch the caches fill: never two folders under way at once, and each
    // one started in list order.
    const std::vector<int> valid = {0, 2, 3, 4};
    std::vector<int> startOrder;
    bool overlap = false;
    ASSERT_TRUE(ProcessMessagesUntil(
        [&] {
            int underWay = 0, complete = 0;
            for (int i : valid) {
                const qsizetype n = cachedCount(*caches[i]);
                if (n > 0 && std::find(startOrder.begin(), startOrder.end(), i) == startOrder.end())
                    startOrder.push_back(i);
                underWay += n > 0 && n < 12;
                complete += n == 12;
            }
            overlap = overlap || underWay > 1;
            return complete == 4;
        },
        kThumbsWait));
    EXPECT_FALSE(overlap);
    EXPECT_EQ(startOrder, valid);
    EXPECT_TRUE(ProcessMessagesUntil(
        [&] {
            std::lock_guard lock(params->Lock);
            return params->ActiveThumbnail == 6;
        },
        kThumbsWait));

    // A rebuild starts over with the folders as they are now.
    params->PicturePaths.Clear();
    params->PictureSubfolders.clear();
    params->RebuildThumbnails();
    ASSERT_EQ(params->Thumbnails().Count(), 2);
    EXPECT_TRUE(waitForCount(*params->Thumbnails()[0], 12));
}

TEST_F(StoreThumbnails, PausedCachesDoNothingUntilResumed)
{
    makePictures(path("one"), 30, QSize(800, 600));
    makePictures(path("two"), 30, QSize(800, 600));
    params->PicturePaths.Add(path("one"));
    params->PicturePaths.Add(path("two"));
    const auto total = [&] {
        qsizetype n = 0;
        for (TThumbnail *cache : params->Thumbnails())
            n += cachedCount(*cache);
        return n;
    };

    // Paused before they exist, as while the output animates.
    params->PauseThumbnails();
    params->RebuildThumbnails();
    EXPECT_EQ(params->Thumbnails()[1]->GetDIBImg("pic05.png"), nullptr);
    idleFor(300);
    EXPECT_EQ(total(), 0);

    // Each tick of an animation asks again; only the first call counts.
    params->PauseThumbnails();
    params->ResumeThumbnails();
    params->ResumeThumbnails();
    ASSERT_TRUE(waitWhileProgressing(
        [&] { return total() >= 5 && cachedCount(*params->Thumbnails()[1]) >= 1; }, total));

    // Paused in the middle: only the first folder's pass is under way, and it
    // finishes at most the picture it is making.
    params->PauseThumbnails();
    const qsizetype held = total();
    idleFor(400);
    EXPECT_LE(total(), held + 1);
    EXPECT_LT(held, 59);

    params->ResumeThumbnails();
    ASSERT_TRUE(waitWhileProgressing([&] { return total() == 60; }, total));
}

TEST_F(StoreThumbnails, HandlerReachesEveryCache)
{
    makePictures(path("one"), 3);
    makePictures(path("two"), 3);
    params->PicturePaths.Add(path("one"));
    params->PicturePaths.Add(path("two"));
    LoadLog early, late;
    params->SetOnImgLoad(early.handler());
    params->RebuildThumbnails();
    params->SetOnImgLoad(late.handler());

    TThumbnail *two = params->Thumbnails()[1];
    two->GetDIBImg("pic02.JPG");
    ASSERT_TRUE(ProcessMessagesUntil([&] { return !late.calls.empty(); }, kThumbsWait));
    EXPECT_TRUE(early.calls.empty());
    EXPECT_EQ(late.calls[0].sender, two);
    EXPECT_EQ(late.calls[0].name, "pic02.jpg");
}

TEST_F(StoreThumbnails, FolderOfAFile)
{
    QDir().mkpath(path("Pics/Summer"));
    QDir().mkpath(path("other"));
    params->PicturePaths.Add(path("Pics/Summer"));
    params->PicturePaths.Add(path("Pics") + '/');
    params->PicturePaths.Add(path("other"));
    params->PicturePaths.Add(path("pics/summer/")); // the same folder again: the later one answers
    params->RebuildThumbnails();
    const TClassesList<TThumbnail> &caches = params->Thumbnails();

    struct Case
    {
        QString file;
        int cache; // -1: none
    };
    const Case cases[] = {
        {path("Pics/Summer/Beach.jpg"), 3},
        {path("PICS/SUMMER/beach.jpg"), 3},
        {QString(path("Pics/Summer/Beach.jpg")).replace('/', '\\'), 3},
        {path("Pics/Beach.jpg"), 1},
        {path("Pics/Summer/Deeper/Beach.jpg"), -1},
        {path("other"), -1}, // a folder's own name is no file inside it
        {"Beach.jpg", -1},
        {"", -1},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(params->FindFolderThumbnail(c.file), c.cache < 0 ? nullptr : caches[c.cache]) << qPrintable(c.file);
    }

    TParams *saved = Params;
    Params = params.get();
    EXPECT_EQ(FindFolderThumbnail(path("other/x.png")), caches[2]);
    Params = nullptr;
    EXPECT_EQ(FindFolderThumbnail(path("other/x.png")), nullptr);
    Params = saved;
}

TEST_F(StoreThumbnails, DestroyedStoreStopsRunningPasses)
{
    makePictures(path("one"), 30, QSize(400, 300));
    makePictures(path("two"), 30, QSize(400, 300));
    params->PicturePaths.Add(path("one"));
    params->PicturePaths.Add(path("two"));
    LoadLog log;
    params->SetOnImgLoad(log.handler());
    params->RebuildThumbnails();
    params->Thumbnails()[1]->GetDIBImg("pic10.png");
    ASSERT_TRUE(waitForCount(*params->Thumbnails()[0], 2));
    params.reset();
    // The settings file is written after the passes have stopped.
    EXPECT_TRUE(QFile::exists(DataFolder + "Lumiscript.ini"));
}
