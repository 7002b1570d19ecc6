#pragma once
// The thumbnail cache of one picture folder: a background pass on a worker
// thread of its own fills it with small copies of the folder's pictures, and
// the pictures the window asks for and that are not ready yet jump the queue.
#include "core/ClassesListUnit.h"
#include "platform/Image32.h"
#include "platform/SyncObjs.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

class QIODevice;
class TRefreshTumbsThread;
class TThumbnail;

// One cached picture.
class TThumbItem
{
public:
    // The thumbnail as JPEG data, for pictures that arrive that way; empty for
    // the ones the program decodes itself.
    QByteArray Jpeg;
    // The thumbnail itself; null while none has been made from Jpeg, and for a
    // file that could not be read.
    std::unique_ptr<TImage32> Dib;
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

    // The file's thumbnail decoded from its JPEG data into one picture that
    // stays valid until the next GetImg on this cache; null when the file is
    // not cached yet (it is queued then) or has no JPEG data.
    const QImage *GetImg(const QString &fileName);
    // The file's thumbnail, owned by the cache; null when it is not cached yet
    // (it is queued once then, and OnImgLoad says when it is ready) or when the
    // file could not be read. Callable from any thread.
    const TImage32 *GetDIBImg(const QString &fileName);

    // By cache index; out-of-range indexes give null. The Async forms do not
    // take CacheLock: the caller holds it.
    const QImage *GetImg(int index);
    const QImage *GetImgAsync(int index);
    const TImage32 *GetDIBImgAsync(int index, const QString &fileName);
    // The item's picture, made first from its JPEG data when it has none yet:
    // data that shows the picture boxed with a fill around it is cropped to
    // the picture's own aspect (fileName is the picture file, for its size).
    const TImage32 *GetDIBImgAsync(TThumbItem *item, const QString &fileName);

    // Guards the cache, the request queue, Suspended and the hand-off of the
    // pass.
    mutable TCriticalSection CacheLock;

private:
    friend class TRefreshTumbsThread;

    void stopGenerator();
    void queueRequest(const QString &key, bool once);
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
    QImage m_sharedBitmap;
};

// The size of a JPEG picture from its frame header.
namespace Imgsize {
// From the start of the stream; false when no frame header is found.
bool GetJPGSizeFromStream(QIODevice &stream, quint16 &width, quint16 &height);
// False also for a missing or unreadable file.
bool GetJPGSize(const QString &fileName, quint16 &width, quint16 &height);
} // namespace Imgsize
