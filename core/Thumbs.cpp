#include "core/Thumbs.h"

#include "core/JpegUnit.h"
#include "core/RefreshThreadUnit.h"
#include "platform/FileUtils.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <mutex>

// --- the budgets ---

TThumbStore &TThumbStore::Instance()
{
    // Never destroyed: caches that outlive the others at exit still find it.
    static TThumbStore *store = new TThumbStore;
    return *store;
}

void TThumbStore::SetBudgets(qint64 decoded, qint64 packed)
{
    std::lock_guard lock(m_lock);
    m_decodedBudget = decoded;
    m_packedBudget = packed;
    trim();
}

qint64 TThumbStore::DecodedBudget() const
{
    std::lock_guard lock(m_lock);
    return m_decodedBudget;
}

qint64 TThumbStore::PackedBudget() const
{
    std::lock_guard lock(m_lock);
    return m_packedBudget;
}

qint64 TThumbStore::DecodedBytes() const
{
    std::lock_guard lock(m_lock);
    return m_decodedBytes;
}

qint64 TThumbStore::PackedBytes() const
{
    std::lock_guard lock(m_lock);
    return m_packedBytes;
}

bool TThumbStore::PackedFull() const
{
    std::lock_guard lock(m_lock);
    // No room for one more of the size they have on average.
    const qint64 average = m_packed.empty() ? 0 : m_packedBytes / qint64(m_packed.size());
    return m_packedBytes + average > m_packedBudget;
}

void TThumbStore::Keep(TThumbItem &item, std::shared_ptr<const TImage32> dib, QByteArray jpeg, bool boxed)
{
    std::lock_guard lock(m_lock);
    dropDecoded(item);
    dropPacked(item);
    item.m_dropped = false;
    item.m_boxed = boxed;
    if (!jpeg.isEmpty()) {
        item.m_jpeg = std::move(jpeg);
        m_packedBytes += item.m_jpeg.size();
        item.m_packedPos = m_packed.insert(m_packed.begin(), &item);
        item.m_inPacked = true;
    }
    if (dib) {
        item.m_dib = std::move(dib);
        item.m_decodedSize = qint64(item.m_dib->Width()) * item.m_dib->Height() * 4;
        m_decodedBytes += item.m_decodedSize;
        item.m_decodedPos = m_decoded.insert(m_decoded.begin(), &item);
        item.m_inDecoded = true;
    }
    trim();
}

std::shared_ptr<const TImage32> TThumbStore::Decoded(TThumbItem &item)
{
    std::lock_guard lock(m_lock);
    if (!item.m_inDecoded)
        return nullptr;
    m_decoded.splice(m_decoded.begin(), m_decoded, item.m_decodedPos);
    return item.m_dib;
}

QByteArray TThumbStore::Packed(TThumbItem &item, bool &boxed)
{
    std::lock_guard lock(m_lock);
    boxed = item.m_boxed;
    if (!item.m_inPacked)
        return QByteArray();
    m_packed.splice(m_packed.begin(), m_packed, item.m_packedPos);
    return item.m_jpeg;
}

std::shared_ptr<const TImage32> TThumbStore::SetDecoded(TThumbItem &item, std::shared_ptr<const TImage32> dib)
{
    std::lock_guard lock(m_lock);
    if (item.m_inDecoded)
        return item.m_dib;
    // Its data went meanwhile: the picture is shown all the same, and made
    // again the next time.
    if (!item.m_inPacked)
        return dib;
    item.m_dib = dib;
    item.m_decodedSize = qint64(dib->Width()) * dib->Height() * 4;
    m_decodedBytes += item.m_decodedSize;
    item.m_decodedPos = m_decoded.insert(m_decoded.begin(), &item);
    item.m_inDecoded = true;
    trim();
    return dib;
}

void TThumbStore::Forget(TThumbItem &item)
{
    std::lock_guard lock(m_lock);
    dropDecoded(item);
    dropPacked(item);
}

void TThumbStore::dropDecoded(TThumbItem &item)
{
    if (!item.m_inDecoded)
        return;
    m_decoded.erase(item.m_decodedPos);
    m_decodedBytes -= item.m_decodedSize;
    item.m_inDecoded = false;
    // A picker drawing it keeps its own share until it is done.
    item.m_dib.reset();
    item.m_decodedSize = 0;
}

void TThumbStore::dropPacked(TThumbItem &item)
{
    if (!item.m_inPacked)
        return;
    m_packed.erase(item.m_packedPos);
    m_packedBytes -= item.m_jpeg.size();
    item.m_inPacked = false;
    item.m_jpeg = QByteArray();
}

void TThumbStore::trim()
{
    // The most recently used stay, the one just kept among them: a budget
    // smaller than one thumbnail still holds that one.
    while (m_decodedBytes > m_decodedBudget && m_decoded.size() > 1) {
        TThumbItem &item = *m_decoded.back();
        dropDecoded(item);
        item.m_dropped = !item.m_inPacked;
    }
    while (m_packedBytes > m_packedBudget && m_packed.size() > 1) {
        TThumbItem &item = *m_packed.back();
        dropPacked(item);
        item.m_dropped = !item.m_inDecoded;
    }
}

// --- TThumbItem ---

TThumbItem::TThumbItem(QByteArray boxedJpeg)
{
    TThumbStore::Instance().Keep(*this, nullptr, std::move(boxedJpeg), true);
}

TThumbItem::~TThumbItem()
{
    TThumbStore::Instance().Forget(*this);
}

std::shared_ptr<const TImage32> TThumbItem::Dib() const
{
    std::lock_guard lock(TThumbStore::Instance().m_lock);
    return m_dib;
}

QByteArray TThumbItem::Jpeg() const
{
    std::lock_guard lock(TThumbStore::Instance().m_lock);
    return m_jpeg;
}

bool TThumbItem::Boxed() const
{
    std::lock_guard lock(TThumbStore::Instance().m_lock);
    return m_boxed;
}

bool TThumbItem::Dropped() const
{
    std::lock_guard lock(TThumbStore::Instance().m_lock);
    return m_dropped;
}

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
    m_askedNames.clear();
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

void TThumbnail::queueRequest(const QString &key, const QString &asked, bool once)
{
    if (once) {
        if (m_pendingSet.contains(key))
            return;
        m_pendingSet.insert(key);
    } else if (m_requestQueue.contains(key)) {
        return;
    }
    m_requestQueue.append(key);
    m_askedNames.insert(key, asked);
    // A pass waiting for its turn wakes for the request and parks again.
    if (m_suspended && m_generator)
        m_generator->Resume();
    else if (!m_generator)
        serveRequests();
}

QString TThumbnail::takeRequest(QString &asked)
{
    if (m_requestQueue.isEmpty())
        return QString();
    const QString key = m_requestQueue.takeFirst();
    m_requestQueue.removeAll(key);
    // Stays pending until it is made (the pass lets it go then): a paint
    // while it is being made would queue it again, and the window would hear
    // of it twice.
    asked = m_askedNames.take(key);
    return key;
}

void TThumbnail::serveRequests()
{
    if (!m_pathValid || m_realFolder.isEmpty())
        return;
    m_generator = new TRefreshTumbsThread(this, true);
    m_generator->Start();
}

const QImage *TThumbnail::GetImg(const QString &fileName)
{
    std::lock_guard lock(CacheLock);
    const QString key = fileName.toLower();
    const qsizetype index = m_thumbs.IndexOf(key);
    if (index >= 0)
        return GetImgAsync(int(index));
    queueRequest(key, fileName, false);
    return nullptr;
}

std::shared_ptr<const TImage32> TThumbnail::GetDIBImg(const QString &fileName)
{
    std::lock_guard lock(CacheLock);
    const QString key = fileName.toLower();
    const qsizetype index = m_thumbs.IndexOf(key);
    if (index < 0) {
        queueRequest(key, fileName, true);
        return nullptr;
    }
    TThumbItem *item = m_thumbs.Item(index);
    // Only a thumbnailer's boxed data needs the picture file, for its size:
    // finding it in any letter case may list the folder, at every paint.
    std::shared_ptr<const TImage32> dib = GetDIBImgAsync(item, item->Boxed() ? keyFile(key) : QString());
    // The budgets took it: made again from the file, announced as a new one.
    if (!dib && item->Dropped())
        queueRequest(key, fileName, true);
    return dib;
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
    bool boxed = false;
    const QByteArray jpeg = TThumbStore::Instance().Packed(*m_thumbs.Item(index), boxed);
    // The program's own thumbnails are no thumbnailer's data.
    if (jpeg.isEmpty() || !boxed)
        return nullptr;
    try {
        m_sharedBitmap = DecodeJpeg(jpeg).ToQImage();
    } catch (const std::exception &) {
        return nullptr;
    }
    return &m_sharedBitmap;
}

std::shared_ptr<const TImage32> TThumbnail::GetDIBImgAsync(int index, const QString &fileName)
{
    if (index < 0 || index >= m_thumbs.Count())
        return nullptr;
    return GetDIBImgAsync(m_thumbs.Item(index), fileName);
}

std::shared_ptr<const TImage32> TThumbnail::GetDIBImgAsync(TThumbItem *item, const QString &fileName)
{
    if (!item)
        return nullptr;
    TThumbStore &store = TThumbStore::Instance();
    if (std::shared_ptr<const TImage32> dib = store.Decoded(*item))
        return dib;
    bool boxed = false;
    const QByteArray jpeg = store.Packed(*item, boxed);
    if (jpeg.isEmpty())
        return nullptr;
    try {
        TImage32 scratch = DecodeJpeg(jpeg);
        if (!boxed)
            return store.SetDecoded(*item, std::make_shared<const TImage32>(std::move(scratch)));
        quint16 w = 0, h = 0, sw = 0, sh = 0;
        QByteArray data = jpeg;
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        if (!Imgsize::GetJPGSize(fileName, w, h) || !Imgsize::GetJPGSizeFromStream(buffer, sw, sh))
            return store.SetDecoded(*item, std::make_shared<const TImage32>(std::move(scratch)));
        const TThumbFit fit = FitThumbnail(w, h, m_width, m_height);
        if (sw == fit.width && sh == fit.height)
            return store.SetDecoded(*item, std::make_shared<const TImage32>(std::move(scratch)));
        // The data shows the picture boxed, with a fill around it: cut the
        // fill away.
        auto dib = std::make_shared<TImage32>(fit.width, fit.height);
        const int dx = (sw - fit.width) / 2;
        const int dy = (sh - fit.height) / 2;
        if (dx < 0 || dy < 0 || dx + fit.width > scratch.Width() || dy + fit.height > scratch.Height()) {
            StretchThumbnail(scratch, *dib);
        } else {
            for (int y = 0; y < fit.height; ++y)
                std::copy_n(scratch.ScanLine(dy + y) + dx, fit.width, dib->ScanLine(y));
        }
        return store.SetDecoded(*item, std::move(dib));
    } catch (const std::exception &) {
        // Damaged data: no picture.
        return nullptr;
    }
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
