// stack_blur_rgba32 trips a false use-after-free warning of GCC 12 in the library header.
#pragma GCC diagnostic ignored "-Wuse-after-free"
#include "core/RefreshThreadUnit.h"

#include "core/JpegUnit.h"
#include "core/PictureUnit.h"
#include "core/Thumbs.h"
#include "platform/FileUtils.h"

// agg_blur.h uses renderer_base without including it.
#include <agg_renderer_base.h>
#include <agg_blur.h>
#include <agg_pixfmt_rgba.h>
#include <agg_rendering_buffer.h>

#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <mutex>

namespace {

QString lowerExtension(const QString &lowerName)
{
    const qsizetype dot = lowerName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : lowerName.mid(dot);
}

} // namespace

TRefreshTumbsThread::TRefreshTumbsThread(TThumbnail *owner, bool requestsOnly)
    : m_owner(owner), m_folder(owner->m_path), m_realFolder(owner->m_realFolder), m_exts(owner->m_exts),
      m_width(owner->m_width), m_height(owner->m_height), m_requestsOnly(requestsOnly)
{
    SetPriority(tpIdle);
    SetFreeOnTerminate(true);
}

void TRefreshTumbsThread::Execute()
{
    if (!m_requestsOnly) {
        {
            std::lock_guard lock(m_owner->CacheLock);
            m_owner->m_thumbs.Clear();
        }
        if (!Terminated() && m_owner->OnNotifyStartRefresh)
            m_owner->OnNotifyStartRefresh(this, m_folder);

        bool done = false;
        while (!Terminated() && !done) {
            try {
                done = RefreshFromFiles();
            } catch (const std::exception &) {
                // Start over; what is cached already is found and not made again.
            }
        }

        if (m_owner->OnNotifyEndingRefresh)
            m_owner->OnNotifyEndingRefresh(this, m_folder);
    }

    // Requests that come while the pass ends are served before the thread
    // lets go of the cache; the queue is looked at under the lock a new
    // request takes, so that none waits for a thread that is gone.
    for (;;) {
        while (m_owner->m_paused && !Terminated())
            QThread::msleep(1);
        QString request, asked;
        {
            std::lock_guard cache(m_owner->CacheLock);
            if (Terminated() || m_owner->m_requestQueue.isEmpty()) {
                std::lock_guard thread(m_owner->m_threadLock);
                if (FreeOnTerminate() && m_owner->m_generator == this)
                    m_owner->m_generator = nullptr;
                return;
            }
            request = m_owner->takeRequest(asked);
        }
        try {
            serveRequest(request, asked);
        } catch (const std::exception &) {
            // The next request is served all the same.
        }
    }
}

bool TRefreshTumbsThread::RefreshFromFiles()
{
    const QDir dir(m_realFolder);
    if (!dir.exists())
        return true;
    const QStringList files =
        dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    qsizetype next = 0;
    for (;;) {
        while (m_owner->m_paused && !Terminated())
            QThread::msleep(1);
        if (Terminated())
            return false;

        QString request, asked;
        bool suspended;
        {
            std::lock_guard lock(m_owner->CacheLock);
            request = m_owner->takeRequest(asked);
            suspended = m_owner->m_suspended;
        }

        if (!request.isEmpty()) {
            serveRequest(request, asked);
            continue;
        }
        if (suspended) {
            // Not this folder's turn: wait for it, or for a request.
            Suspend();
            continue;
        }
        // Thumbnails made now would only push out others: the rest are made
        // when they are asked for.
        if (next >= files.size() || TThumbStore::Instance().PackedFull())
            return true;
        AddFileItem(files[next++]);
    }
}

void TRefreshTumbsThread::serveRequest(const QString &request, const QString &asked)
{
    // Requests are keys in lower case; the file is opened as it is spelt,
    // usually as it was asked for (the folder is listed only when not).
    const auto served = [&] {
        std::lock_guard lock(m_owner->CacheLock);
        m_owner->m_pendingSet.remove(request);
    };
    int index = -1;
    try {
        if (!request.contains(QLatin1Char('/')) && !request.contains(QLatin1Char('\\'))) {
            const bool spelt =
                asked.compare(request, Qt::CaseInsensitive) == 0 && QFileInfo(m_realFolder + asked).isFile();
            const QString real =
                spelt ? asked : QFileInfo(FileUtils::resolveCaseInsensitive(m_realFolder, request)).fileName();
            index = AddFileItem(real, true);
        }
    } catch (...) {
        served();
        throw;
    }
    // Cached now, so a paint from here on finds it instead of asking again.
    served();
    notifyImgLoad(index);
}

int TRefreshTumbsThread::AddFileItem(const QString &fileName, bool remake)
{
    const QString key = fileName.toLower();
    if (key.isEmpty() || key == QLatin1String(".") || key == QLatin1String(".."))
        return -1;
    const QString ext = lowerExtension(key);
    if (!m_exts.isEmpty() && !m_exts.contains(ext))
        return -1;
    {
        std::lock_guard lock(m_owner->CacheLock);
        const qsizetype index = m_owner->m_thumbs.IndexOf(key);
        if (index >= 0 && !(remake && m_owner->m_thumbs.Item(index)->Dropped()))
            return int(index);
    }
    // A file that cannot be read is cached without a picture all the same, so
    // that neither the pass nor a request tries it again.
    std::shared_ptr<const TImage32> dib;
    QByteArray jpeg;
    try {
        std::unique_ptr<TImage32> made = DecodeAndFit(m_realFolder + fileName, ext, m_width, m_height);
        // The form the budgets keep longest, at a few kilobytes a thumbnail.
        if (made)
            jpeg = EncodeJpeg(made->ToQImage(), ThumbPackedQuality);
        dib = std::move(made);
    } catch (const std::exception &) {
        // Out of memory for a huge picture, say: it stays without a picture.
    }
    TThumbStore &store = TThumbStore::Instance();
    std::lock_guard lock(m_owner->CacheLock);
    const qsizetype index = m_owner->m_thumbs.IndexOf(key);
    if (index >= 0) {
        if (dib)
            store.Keep(*m_owner->m_thumbs.Item(index), std::move(dib), std::move(jpeg), false);
        return int(index);
    }
    auto item = std::make_unique<TThumbItem>();
    if (dib)
        store.Keep(*item, std::move(dib), std::move(jpeg), false);
    return int(m_owner->m_thumbs.AddThumb(key, std::move(item)));
}

void TRefreshTumbsThread::notifyImgLoad(int index)
{
    const TImgLoadEvent handler = m_owner->OnImgLoad();
    if (!handler || index < 0)
        return;
    m_notifyIndex = index;
    try {
        // A cache that is being destroyed announces nothing more; nor does one
        // whose handler went while the call waited for the GUI thread (a
        // window taking itself down, which may run waiting calls as it stops
        // other threads).
        Synchronize([&] {
            if (Terminated())
                return;
            if (const TImgLoadEvent current = m_owner->OnImgLoad())
                current(m_owner, index);
        });
    } catch (...) {
        m_notifyIndex = -1;
        throw;
    }
    m_notifyIndex = -1;
}

std::unique_ptr<TImage32> TRefreshTumbsThread::DecodeAndFit(const QString &fileName, const QString &ext,
                                                            int boxWidth, int boxHeight)
{
    // The thumbnail's size comes from the picture's own, told by its header;
    // the picture is decoded at that size or near it, never whole when it is
    // large (a photograph of 100 megapixels would take 400 MB for a moment).
    TThumbFit fit;
    bool fitKnown = false;
    const auto fitFor = [&](int width, int height) {
        fitKnown = true;
        fit = FitThumbnail(width, height, boxWidth, boxHeight);
        return QSize(fit.width, fit.height);
    };
    TImage32 scratch;
    try {
        QByteArray data;
        if (!FileUtils::readWholeFile(fileName, data, PictureFileMaxSize) || data.isEmpty())
            return nullptr;
        if (ext == QLatin1String(".png"))
            scratch = DecodePng(data, fitFor);
        else if (ext == QLatin1String(".jpg"))
            scratch = DecodeJpeg(data, fitFor);
        else
            return nullptr;
    } catch (const std::exception &) {
        return nullptr;
    }
    if (!fitKnown)
        fitFor(scratch.Width(), scratch.Height());

    quint32 *pixel = scratch.Bits();
    for (qsizetype i = 0, n = qsizetype(scratch.Width()) * scratch.Height(); i < n; ++i)
        pixel[i] |= 0xFF000000u;

    // The blur is the reduction's anti-aliasing filter; the stretch itself
    // does no filtering. Its radii are those of what is left to reduce.
    const TThumbFit rest = FitThumbnail(scratch.Width(), scratch.Height(), boxWidth, boxHeight);
    if (rest.blurX > 0 || rest.blurY > 0) {
        agg::rendering_buffer buffer(reinterpret_cast<agg::int8u *>(scratch.Bits()), unsigned(scratch.Width()),
                                     unsigned(scratch.Height()), scratch.Stride());
        agg::pixfmt_bgra32 pixels(buffer);
        agg::stack_blur_rgba32(pixels, unsigned(rest.blurX), unsigned(rest.blurY));
    }

    auto target = std::make_unique<TImage32>(fit.width, fit.height);
    StretchThumbnail(scratch, *target);
    return target;
}
