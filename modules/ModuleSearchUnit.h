#pragma once
// The search for modules on the computer: every mounted local file system is
// walked from its root for module folders (a "bibleqt.ini" in any letter
// case) and module files (".lmm"). The walk follows no symbolic link, enters
// no other mount, and stops soon after it is cancelled; it runs on any thread.
#include <QByteArray>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

// Where the search starts: the mount points of the local disk file systems,
// each once ("/" when the mount table cannot be read), or what a test put in
// their place.
QStringList ModuleSearchRoots();
using ModuleSearchRootsFunction = std::function<QStringList()>;
// Replaces the roots (tests); an empty function restores them. Returns the previous one.
ModuleSearchRootsFunction SetModuleSearchRoots(ModuleSearchRootsFunction roots);

class TModuleSearch
{
public:
    // No folder that is one of `mountPoints` is entered, but a root itself,
    // nor a folder of another device than its root's.
    explicit TModuleSearch(const QStringList &mountPoints);

    // Walks the roots in order, folder by folder: first the folder itself
    // when it holds "bibleqt.ini", then its ".lmm" files, then its
    // subfolders, names in byte order. Returns at once when cancelled.
    void Run(const QStringList &roots);
    // Any thread: the walk ends at its next entry.
    void Cancel() { m_cancelled = true; }
    bool Cancelled() const { return m_cancelled; }

    struct Progress
    {
        QString folder; // the folder being read
        int folders = 0; // folders read so far
        int finds = 0;
    };
    // Any thread.
    Progress CurrentProgress() const;
    // Module folders (with a trailing '/') and module files, in the order found.
    QStringList Finds() const;

    // Called on the walking thread after each folder was read (tests watch
    // the walk through it).
    std::function<void()> FolderRead;

private:
    struct Folder
    {
        QByteArray path;
        quint64 device = 0;
        quint64 inode = 0;
    };
    void walk(const QByteArray &root);
    void readFolder(const Folder &folder, quint64 rootDevice, QList<Folder> &subfolders);
    void found(const QString &path);

    QSet<QByteArray> m_mountPoints;
    std::atomic<bool> m_cancelled{false};
    mutable QMutex m_mutex;
    Progress m_progress;
    QStringList m_finds;
};
