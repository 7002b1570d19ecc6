#include "core/Thumbs.h"

#include "core/JpegUnit.h"
#include "core/RefreshThreadUnit.h"
#include "platform/FileUtils.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <mutex>

// --- TThumbsList ---

TThumbsList::TThumbsList()
{
    Sorted = true;
    Duplicates = dupIgnore;
}

qsizetype TThumbsList::AddThumb(const QString &name, std::unique_ptr<TThumbItem> item)
{
    const qsizetype index = AddObject(name, item.get());
    if (GetObject(index) == item.get())
        item.release();
    return index;
}

// --- fitting and stretching ---

TThumbFit FitThumbnail(int pictureWidth, int pictureHeight, int boxWidth, int boxHeight)
{
    TThumbFit fit;
    if (pictureWidth <= 0 || pictureHeight <= 0)
        return fit;
    if (pictureHeight < pictureWidth) {
        fit.width = boxWidth;
        fit.height = int(qint64(pictureHeight) * boxWidth / pictureWidth);
    } else {
        fit.height = boxHeight;
        fit.width = int(qint64(pictureWidth) * boxHeight / pictureHeight);
    }
    // A sliver of a picture still gets a row or column (and the radii below
    // no division by zero).
    fit.width = std::max(fit.width, 1);
    fit.height = std::max(fit.height, 1);
    const auto radius = [](int from, int to) { return std::min(int(double(from) / to * 0.5 + 0.5), 254); };
    fit.blurX = radius(pictureWidth, fit.width);
    fit.blurY = radius(pictureHeight, fit.height);
    return fit;
}

void StretchThumbnail(const TImage32 &source, TImage32 &target)
{
    const qint64 sw = source.Width(), sh = source.Height();
    const qint64 tw = target.Width(), th = target.Height();
    for (qint64 y = 0; y < th; ++y) {
        const quint32 *from = source.ScanLine(int((2 * y + 1) * sh / (2 * th)));
        quint32 *to = target.ScanLine(int(y));
        for (qint64 x = 0; x < tw; ++x)
            to[x] = from[(2 * x + 1) * sw / (2 * tw)];
    }
}

// --- TThumbnail ---

TThumbnail::TThumbnail() = default;

TThumbnail::~TThumbnail()
{
    stopGenerator();
}

void TThumbnail::stopGenerator()
{
    TRefreshTumbsThread *pass;
    {
        // The same order as the ending pass takes them.
        std::lock_guard cache(CacheLock);
        std::lock_guard thread(m_threadLock);
        pass = m_generator;
        m_generator = nullptr;
        if (!pass)
            return;
        // From here on the pass is ours to free: an ending pass only lets go
        // of itself while it is still the owner's generator.
        pass->SetFreeOnTerminate(false);
        pass->Terminate();
    }
    try {
        pass->WaitFor();
    } catch (...) {
        // Whatever a handler raised while we waited: the pass is ending anyway.
    }
    delete pass;
}

void TThumbnail::SetPath(const QString &path)
{
    if (path == m_path)
        return;
    m_path = path;
    RefreshThumbs();
}

void TThumbnail::SetExts(const QStringList &exts)
{
    m_exts = exts;
}

void TThumbnail::SetWidth(int width)
{
    if (width == m_width)
        return;
    m_width = width;
    RefreshThumbs();
}

void TThumbnail::SetHeight(int height)
{
    if (height == m_height)
        return;
    m_height = height;
    RefreshThumbs();
}

bool TThumbnail::Suspended() const
{
    std::lock_guard lock(CacheLock);
    return m_suspended;
}

void TThumbnail::SetSuspended(bool value)
{
    std::lock_guard lock(CacheLock);
    if (value == m_suspended)
        return;
    m_suspended = value;
    // A pass told to hold parks itself before its next picture.
    if (!value && m_generator)
        m_generator->Resume();
}

void TThumbnail::SetOnImgLoad(TImgLoadEvent handler)
{
    std::lock_guard lock(CacheLock);
    m_onImgLoad = std::move(handler);
}

TImgLoadEvent TThumbnail::OnImgLoad() const
{
    std::lock_guard lock(CacheLock);
    return m_onImgLoad;
}

void TThumbnail::RefreshThumbs()
{
    {
        std::lock_guard lock(CacheLock);
        if (m_generator)
            m_suspended = false;
    }
    stopGenerator();

    // The folder may come lower-cased (the picture scan keys its subfolders
    // so); it is opened as it is spelt on disk.
    QString real;
    if (!m_path.isEmpty()) {
        real = FileUtils::toSlashes(m_path);
        if (!QFileInfo(real).isDir())
            real = FileUtils::resolveCaseInsensitive(QString(), real);
    }
    m_pathValid = !real.isEmpty() && QFileInfo(real).isDir();
    if (!m_pathValid)
        return;
    if (!real.endsWith(QLatin1Char('/')))
        real += QLatin1Char('/');

    std::lock_guard lock(CacheLock);
    m_requestQueue.clear();
    m_pendingSet.clear();
    m_thumbs.Clear();
    m_realFolder = real;
    m_generator = new TRefreshTumbsThread(this);
    if (!m_suspended)
        m_generator->Start();
}

QString TThumbnail::keyFile(const QString &key) const
{
    if (!m_realFolder.isEmpty())
        return FileUtils::resolveCaseInsensitive(m_realFolder, key);
    QString folder = FileUtils::toSlashes(m_path);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + key;
}

void TThumbnail::queueRequest(const QString &key, bool once)
{
    if (once) {
        if (m_pendingSet.contains(key))
            return;
        m_pendingSet.insert(key);
    } else if (m_requestQueue.contains(key)) {
        return;
    }
    m_requestQueue.append(key);
    // A pass waiting for its turn wakes for the request and parks again.
    if (m_suspended && m_generator)
        m_generator->Resume();
}

const QImage *TThumbnail::GetImg(const QString &fileName)
{
    std::lock_guard lock(CacheLock);
    const QString key = fileName.toLower();
    const qsizetype index = m_thumbs.IndexOf(key);
    if (index >= 0)
        return GetImgAsync(int(index));
    queueRequest(key, false);
    return nullptr;
}

const TImage32 *TThumbnail::GetDIBImg(const QString &fileName)
{
    std::lock_guard lock(CacheLock);
    const QString key = fileName.toLower();
    const qsizetype index = m_thumbs.IndexOf(key);
    if (index >= 0)
        return GetDIBImgAsync(int(index), keyFile(key));
    queueRequest(key, true);
    return nullptr;
}

const QImage *TThumbnail::GetImg(int index)
{
    std::lock_guard lock(CacheLock);
    return GetImgAsync(index);
}

const QImage *TThumbnail::GetImgAsync(int index)
{
    if (index < 0 || index >= m_thumbs.Count())
        return nullptr;
    const TThumbItem *item = m_thumbs.Item(index);
    if (item->Jpeg.isEmpty())
        return nullptr;
    try {
        m_sharedBitmap = DecodeJpeg(item->Jpeg).ToQImage();
    } catch (const std::exception &) {
        return nullptr;
    }
    return &m_sharedBitmap;
}

const TImage32 *TThumbnail::GetDIBImgAsync(int index, const QString &fileName)
{
    if (index < 0 || index >= m_thumbs.Count())
        return nullptr;
    return GetDIBImgAsync(m_thumbs.Item(index), fileName);
}

const TImage32 *TThumbnail::GetDIBImgAsync(TThumbItem *item, const QString &fileName)
{
    if (!item)
        return nullptr;
    if (item->Dib || item->Jpeg.isEmpty())
        return item->Dib.get();
    try {
        TImage32 scratch = DecodeJpeg(item->Jpeg);
        quint16 w = 0, h = 0, sw = 0, sh = 0;
        QBuffer data(&item->Jpeg);
        data.open(QIODevice::ReadOnly);
        if (!Imgsize::GetJPGSize(fileName, w, h) || !Imgsize::GetJPGSizeFromStream(data, sw, sh)) {
            item->Dib = std::make_unique<TImage32>(std::move(scratch));
            return item->Dib.get();
        }
        const TThumbFit fit = FitThumbnail(w, h, m_width, m_height);
        if (sw == fit.width && sh == fit.height) {
            item->Dib = std::make_unique<TImage32>(std::move(scratch));
            return item->Dib.get();
        }
        // The data shows the picture boxed, with a fill around it: cut the
        // fill away.
        auto dib = std::make_unique<TImage32>(fit.width, fit.height);
        const int dx = (sw - fit.width) / 2;
        const int dy = (sh - fit.height) / 2;
        if (dx < 0 || dy < 0 || dx + fit.width > scratch.Width() || dy + fit.height > scratch.Height()) {
            StretchThumbnail(scratch, *dib);
        } else {
            for (int y = 0; y < fit.height; ++y)
                std::copy_n(scratch.ScanLine(dy + y) + dx, fit.width, dib->ScanLine(y));
        }
        item->Dib = std::move(dib);
    } catch (const std::exception &) {
        // Damaged data: the item keeps no picture.
    }
    return item->Dib.get();
}

// --- Imgsize ---

namespace Imgsize {

bool GetJPGSizeFromStream(QIODevice &stream, quint16 &width, quint16 &height)
{
    if (!stream.isSequential() && !stream.seek(0))
        return false;
    const auto byte = [&stream](quint8 &b) {
        char c;
        if (!stream.getChar(&c))
            return false;
        b = quint8(c);
        return true;
    };
    const auto word = [&byte](quint16 &w) {
        quint8 hi, lo;
        if (!byte(hi) || !byte(lo))
            return false;
        w = quint16(hi << 8 | lo);
        return true;
    };
    const auto skip = [&stream](qint64 n) { return n <= 0 || stream.skip(n) == n; };

    quint8 a, b;
    if (!byte(a) || !byte(b) || a != 0xFF || b != 0xD8)
        return false;
    quint8 next;
    bool ok = byte(next);
    while (ok && next == 0xFF) {
        quint8 marker;
        if (!byte(marker))
            return false;
        if (marker >= 0xC0 && marker <= 0xC2) {
            // Start of frame: precision, then height and width.
            quint16 h, w;
            if (!skip(3) || !word(h) || !word(w))
                return false;
            width = w;
            height = h;
            return true;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            ok = byte(next); // markers without a length
        } else if (marker != 0xFF) { // 0xFF is fill before the marker
            quint16 length;
            if (!word(length) || length < 2 || !skip(length - 2))
                return false;
            ok = byte(next);
        }
    }
    return false;
}

bool GetJPGSize(const QString &fileName, quint16 &width, quint16 &height)
{
    QFile file;
    if (!FileUtils::openRegularFile(file, fileName))
        return false;
    return GetJPGSizeFromStream(file, width, height);
}

} // namespace Imgsize
