#pragma once
// The thumbnail cache of one picture folder: a background pass on a worker
// thread of its own fills it with small copies of the folder's pictures, and
// the pictures the window asks for and that are not ready yet jump the queue.
#include "core/ClassesListUnit.h"
#include "platform/Image32.h"
#include "platform/SyncObjs.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>

class QIODevice;
class TRefreshTumbsThread;
class TThumbnail;

// What all thumbnail caches together keep of their pictures: decoded
// thumbnails up to the first budget, their JPEG data up to the second. Beyond
// either, the thumbnail used longest ago gives up that form: a thumbnail is
// decoded again from its JPEG data, or, once that went too, made again from
// its file when it is asked for. A picker shows a few hundred at most, so the
// memory stays the same however many pictures the folders hold.
inline constexpr qint64 ThumbDecodedBudget = qint64(64) << 20;
inline constexpr qint64 ThumbPackedBudget = qint64(64) << 20;
// The quality the thumbnails the program makes are kept at as JPEG data.
inline constexpr int ThumbPackedQuality = 90;

class TThumbItem;

// The budgets' book-keeping, shared by every cache and thread.
class TThumbStore
{
public:
    static TThumbStore &Instance();

    // Other budgets (tests and measurements); what is held beyond them goes.
    void SetBudgets(qint64 decoded, qint64 packed);
    qint64 DecodedBudget() const;
    qint64 PackedBudget() const;
    // What is held now.
    qint64 DecodedBytes() const;
    qint64 PackedBytes() const;
    // The JPEG data of the thumbnails fill their budget (one more of their
    // average size would not fit): a pass makes no more of its own accord
    // (requested ones are still made).
    bool PackedFull() const;

private:
    friend class TThumbItem;
    friend class TThumbnail;
    friend class TRefreshTumbsThread;
    TThumbStore() = default;

    // A made thumbnail: its picture and its JPEG data (boxed: the data shows
    // the picture fitted into the whole box, and is cropped when decoded).
    void Keep(TThumbItem &item, std::shared_ptr<const TImage32> dib, QByteArray jpeg, bool boxed);
    // The decoded thumbnail, now the most recently used; null when the
    // budget took it (or there is none).
    std::shared_ptr<const TImage32> Decoded(TThumbItem &item);
    // The JPEG data, now the most recently used; empty when there is none.
    QByteArray Packed(TThumbItem &item, bool &boxed);
    // The thumbnail decoded again from its JPEG data; the one held already
    // when another call was quicker.
    std::shared_ptr<const TImage32> SetDecoded(TThumbItem &item, std::shared_ptr<const TImage32> dib);
    void Forget(TThumbItem &item);
    void trim();
    void dropDecoded(TThumbItem &item);
    void dropPacked(TThumbItem &item);

    mutable std::mutex m_lock;
    qint64 m_decodedBudget = ThumbDecodedBudget;
    qint64 m_packedBudget = ThumbPackedBudget;
    qint64 m_decodedBytes = 0;
    qint64 m_packedBytes = 0;
    // Most recently used first.
    std::list<TThumbItem *> m_decoded;
    std::list<TThumbItem *> m_packed;
};

// One cached picture: its thumbnail decoded, as JPEG data, or both, as far as
// the budgets allow (TThumbStore).
class TThumbItem
{
public:
    TThumbItem() = default;
    // An item of JPEG data that shows the picture boxed into the whole box
    // with a fill around it, as a desktop thumbnailer delivers it.
    explicit TThumbItem(QByteArray boxedJpeg);
    ~TThumbItem();
    TThumbItem(const TThumbItem &) = delete;
    TThumbItem &operator=(const TThumbItem &) = delete;

    // The thumbnail while it is held decoded (as it is now: this neither
    // decodes nor counts as a use); null otherwise.
    std::shared_ptr<const TImage32> Dib() const;
    // The JPEG data while it is held.
    QByteArray Jpeg() const;
    // The data is a boxed thumbnail of the kind above.
    bool Boxed() const;
    // The budgets took both forms of the thumbnail: asked for, it is made
    // again from its file. (An item of a file that could not be read never
    // had a thumbnail, and is not made again.)
    bool Dropped() const;

private:
    friend class TThumbStore;
    std::shared_ptr<const TImage32> m_dib;
    QByteArray m_jpeg;
    qint64 m_decodedSize = 0;
    bool m_boxed = false;
    bool m_dropped = false;
    bool m_inDecoded = false;
    bool m_inPacked = false;
    std::list<TThumbItem *>::iterator m_decodedPos;
    std::list<TThumbItem *>::iterator m_packedPos;
};

// File names in lower case, sorted, each once, with their owned items.
class TThumbsList : public TClassesStringList<TThumbItem>
{
public:
    TThumbsList();
    // Adds the name with its item and returns the entry's index. The list owns
    // the item from now on; when the name is held already the new item is
    // freed and the index of the entry already there is returned.
    qsizetype AddThumb(const QString &name, std::unique_ptr<TThumbItem> item);
    TThumbItem *Item(qsizetype index) const { return GetObject(index); }
};

// A requested thumbnail is ready at index `index` of the sender's Thumbs();
// runs on the GUI thread.
using TImgLoadEvent = std::function<void(TThumbnail *sender, int index)>;
// A pass over `folder` starts or has ended; runs on the pass's own thread.
using TRefreshNotifyEvent = std::function<void(TRefreshTumbsThread *pass, const QString &folder)>;

// The size of a thumbnail and the blur radii that keep its reduction free of
// aliasing.
struct TThumbFit
{
    int width = 1;
    int height = 1;
    int blurX = 0; // 0: no blur that way
    int blurY = 0;
};

// Fits a picture into the box with its aspect kept: the longer side (the
// height when both are equal) takes the box's side. Neither side comes out
// below 1 pixel, however thin the picture. The radii are half the reduction
// factor, rounded, at most 254.
TThumbFit FitThumbnail(int pictureWidth, int pictureHeight, int boxWidth, int boxHeight);

// The whole source over the whole target, each target pixel taking the source
// pixel under its centre: no filtering of its own (thumbnails are blurred
// before they are reduced).
void StretchThumbnail(const TImage32 &source, TImage32 &target);

class TThumbnail
{
public:
    TThumbnail();
    // Stops the pass and waits for its thread (running the calls it hands to
    // the GUI thread meanwhile).
    ~TThumbnail();
    TThumbnail(const TThumbnail &) = delete;
    TThumbnail &operator=(const TThumbnail &) = delete;

    // The cache. Another thread adds to it while a pass runs: read it under
    // CacheLock, or inside OnImgLoad, while the pass waits for the handler.
    const TThumbsList &Thumbs() const { return m_thumbs; }

    // The folder as the caller gives it; a new value starts a new pass.
    const QString &Path() const { return m_path; }
    void SetPath(const QString &path);
    // Accepted extensions with the dot, lower case (".jpg"); empty accepts
    // every file. A pass uses the list it started with.
    const QStringList &Exts() const { return m_exts; }
    void SetExts(const QStringList &exts);
    // The box a thumbnail fits into, 96 x 96 unless set; a new value starts a
    // new pass.
    int Width() const { return m_width; }
    void SetWidth(int width);
    int Height() const { return m_height; }
    void SetHeight(int height);

    // Holds the background pass between two pictures; requests are served
    // all the same.
    bool Suspended() const;
    void SetSuspended(bool value);
    // Holds everything, requests too, until ResumeRefresh; the pass looks at
    // the flag every millisecond.
    void PauseRefresh() { m_paused = true; }
    void ResumeRefresh() { m_paused = false; }
    bool Paused() const { return m_paused; }

    // The handler of finished requests; may be changed while a pass runs.
    void SetOnImgLoad(TImgLoadEvent handler);
    TImgLoadEvent OnImgLoad() const;
    // Set these before the pass starts (before Path, or while Suspended).
    TRefreshNotifyEvent OnNotifyStartRefresh;
    TRefreshNotifyEvent OnNotifyEndingRefresh;
    // 0: pictures from the desktop's thumbnailer, 1: decoded by the program.
    // There is no desktop thumbnailer to ask here, so both decode the file.
    int LoadThumbsMode = 0;

    // Path was an existing folder at the last RefreshThumbs (only then is
    // there a pass).
    bool PathValid() const { return m_pathValid; }

    // Stops the pass (waiting for it) and, for an existing folder, empties the
    // cache and makes a new pass, running unless Suspended.
    void RefreshThumbs();

    // The file's thumbnail decoded from the JPEG data a desktop thumbnailer
    // delivered, into one picture that stays valid until the next GetImg on
    // this cache; null when the file is not cached yet (it is queued then) or
    // has no such data (the thumbnails the program makes itself).
    const QImage *GetImg(const QString &fileName);
    // The file's thumbnail, shared: the holder may keep it while the budget
    // gives it up. Null when it is not cached yet, or no longer (it is queued
    // once then, and OnImgLoad says when it is ready), or when the file could
    // not be read. Callable from any thread.
    std::shared_ptr<const TImage32> GetDIBImg(const QString &fileName);

    // By cache index; out-of-range indexes give null. The Async forms do not
    // take CacheLock: the caller holds it.
    const QImage *GetImg(int index);
    const QImage *GetImgAsync(int index);
    std::shared_ptr<const TImage32> GetDIBImgAsync(int index, const QString &fileName);
    // The item's picture, decoded again from its JPEG data when the budget
    // took it: boxed data is cropped to the picture's own aspect (fileName is
    // the picture file, for its size). Null when the item holds neither.
    std::shared_ptr<const TImage32> GetDIBImgAsync(TThumbItem *item, const QString &fileName);

    // Guards the cache, the request queue, Suspended and the hand-off of the
    // pass.
    mutable TCriticalSection CacheLock;

private:
    friend class TRefreshTumbsThread;

    void stopGenerator();
    void queueRequest(const QString &key, const QString &asked, bool once);
    // The first queued name taken off the queue (empty when none), with the
    // name as it was asked for in `asked`; under CacheLock.
    QString takeRequest(QString &asked);
    // A thread for the queued requests when no pass is there to take them
    // (its own has ended); under CacheLock.
    void serveRequests();
    QString keyFile(const QString &key) const;

    TThumbsList m_thumbs;
    QString m_path;
    QString m_realFolder; // m_path as it is spelt on disk, with a trailing '/'
    QStringList m_exts;
    int m_width = 96;
    int m_height = 96;
    bool m_suspended = false;
    std::atomic<bool> m_paused{false};
    std::atomic<bool> m_pathValid{false};
    TImgLoadEvent m_onImgLoad;
    TRefreshTumbsThread *m_generator = nullptr;
    TCriticalSection m_threadLock;
    QStringList m_requestQueue; // lower-case names asked for, in arrival order
    QSet<QString> m_pendingSet; // the names GetDIBImg has queued
    // The queued names as they were asked for: usually as they are spelt on
    // disk, so that the file is found without listing the folder.
    QHash<QString, QString> m_askedNames;
    QImage m_sharedBitmap;
};

// The size of a JPEG picture from its frame header.
namespace Imgsize {
// From the start of the stream; false when no frame header is found.
bool GetJPGSizeFromStream(QIODevice &stream, quint16 &width, quint16 &height);
// False also for a missing or unreadable file.
bool GetJPGSize(const QString &fileName, quint16 &width, quint16 &height);
} // namespace Imgsize
