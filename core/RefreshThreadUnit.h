#pragma once
// One background pass of a thumbnail cache over its folder, on a thread of
// its own at idle priority: the requested pictures first, then the folder's
// files in name order; a picture that cannot be read is kept without a
// picture, so that it is not tried again.
#include "platform/Image32.h"
#include "platform/ThreadUnit.h"

#include <QString>
#include <QStringList>

#include <memory>

class TThumbnail;

class TRefreshTumbsThread : public TThread
{
public:
    // A pass over the owner's folder as it is now, with its box and
    // extensions; made not running, freeing itself when it ends. A pass of
    // requests only serves the queued ones and ends: the folder's own pass
    // has ended, and a thumbnail the budgets took is asked for again.
    explicit TRefreshTumbsThread(TThumbnail *owner, bool requestsOnly = false);

    // The index handed to OnImgLoad while that call runs, else -1.
    int NotifyIndex() const { return m_notifyIndex; }
    // The owner's Path when the pass was made.
    const QString &Folder() const { return m_folder; }
    TThumbnail *Owner() const { return m_owner; }

    // The thumbnail of one picture file: decoded (".png" or ".jpg" by the
    // extension given, lower case) at the thumbnail's size or near it, made
    // opaque, blurred by half the reduction factor left each way and shrunk
    // (or grown) into the box by a plain stretch.
    // Null when the file cannot be read or decoded.
    static std::unique_ptr<TImage32> DecodeAndFit(const QString &fileName, const QString &ext, int boxWidth,
                                                  int boxHeight);

protected:
    void Execute() override;

private:
    // Works through requests and the folder; true when the folder is done (or
    // cannot be listed, or the thumbnails fill their budget), false when the
    // pass was told to end.
    bool RefreshFromFiles();
    // Caches one file (its name as spelt on disk, inside the folder): the
    // index of its entry, or -1 for a name the extensions refuse. A file
    // cached already is made again only when asked for (remake) after the
    // budgets took its thumbnail.
    int AddFileItem(const QString &fileName, bool remake = false);
    // One queued name (lower case; `asked` as it was asked for), made and
    // announced.
    void serveRequest(const QString &request, const QString &asked);
    void notifyImgLoad(int index);

    TThumbnail *m_owner;
    QString m_folder;
    QString m_realFolder;
    QStringList m_exts;
    int m_width;
    int m_height;
    bool m_requestsOnly;
    int m_notifyIndex = -1;
};
