/*
 * Walks folder trees and collects the folders and files that mark a module. Run hands each root to
 * walk, which keeps a stack of pending folders and has readFolder list one folder at a time,
 * record its finds and return the subfolders to push. Paths stay raw bytes for the system calls
 * and become QString only for progress and finds. Progress and finds are shared with other threads
 * under one mutex; the cancel flag is atomic and is tested between roots, folders and entries.
 */
#include "modules/ModuleSearchUnit.h"

#include "platform/FileUtils.h"
#include "platform/HandlerSlot.h"
#include "platform/MountTableUnit.h"

#include <QFile>
#include <QMutexLocker>

#include <algorithm>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

THandlerSlot<ModuleSearchRootsFunction> &rootsSlot()
{
    static THandlerSlot<ModuleSearchRootsFunction> slot;
    return slot;
}

QByteArray childPath(const QByteArray &folder, const char *name)
{
    QByteArray path = folder;
    // Under the root "/" the child "home" becomes "/home", not "//home", which would miss its
    // entry among the mount points.
    if (!path.endsWith('/'))
        path.append('/');
    return path.append(name);
}

bool endsWithIgnoringCase(const QByteArray &name, const char *suffix)
{
    const qsizetype n = qstrlen(suffix);
    // The name must be longer than the suffix: "a.LMM" matches, a file called just ".lmm" does
    // not.
    return name.size() > n && qstrnicmp(name.constData() + name.size() - n, suffix, n) == 0;
}

} // namespace

QStringList ModuleSearchRoots()
{
    if (const ModuleSearchRootsFunction roots = rootsSlot().Get())
        return roots();
    const QStringList roots = LocalFileSystemRoots(ReadMountTable());
    return roots.isEmpty() ? QStringList{QStringLiteral("/")} : roots;
}

ModuleSearchRootsFunction SetModuleSearchRoots(ModuleSearchRootsFunction roots)
{
    return rootsSlot().Exchange(std::move(roots));
}

TModuleSearch::TModuleSearch(const QStringList &mountPoints)
{
    // Encoded the same way as the roots, so that readFolder can compare whole paths byte by byte.
    for (const QString &point : mountPoints)
        m_mountPoints.insert(QFile::encodeName(point));
}

void TModuleSearch::Run(const QStringList &roots)
{
    for (const QString &root : roots) {
        if (m_cancelled)
            return;
        walk(QFile::encodeName(root));
    }
}

void TModuleSearch::walk(const QByteArray &root)
{
    struct stat st;
    // lstat does not follow links, so a root that is itself a link is skipped. The root's device
    // number becomes the limit for the whole walk.
    if (root.isEmpty() || lstat(root.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return;
    // Depth first with a stack of its own: a deep tree cannot exhaust the
    // thread's stack, and no folder stays open while its subfolders are read.
    QList<Folder> pending = {{root, quint64(st.st_dev), quint64(st.st_ino)}};
    QList<Folder> subfolders;
    while (!pending.isEmpty() && !m_cancelled) {
        const Folder folder = pending.takeLast();
        subfolders.clear();
        readFolder(folder, quint64(st.st_dev), subfolders);
        if (FolderRead)
            FolderRead();
        // Sorted descending because takeLast pops from the end: a, b, c are pushed as c, b, a.
        // Folder a comes off first, and its subfolders land above b, so a's whole tree is done
        // before b.
        std::sort(subfolders.begin(), subfolders.end(),
                  [](const Folder &a, const Folder &b) { return a.path > b.path; });
        pending.append(subfolders);
    }
}

void TModuleSearch::readFolder(const Folder &folder, quint64 rootDevice, QList<Folder> &subfolders)
{
    // The folder must still be the one its parent listed: a folder swapped
    // for a link meanwhile is not entered.
    const int fd = open(folder.path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st;
    if (fstat(fd, &st) != 0 || quint64(st.st_dev) != folder.device || quint64(st.st_ino) != folder.inode) {
        close(fd);
        return;
    }
    // On success the stream takes over fd and closedir closes it; on failure it must be closed
    // here.
    DIR *dir = fdopendir(fd);
    if (!dir) {
        close(fd);
        return;
    }
    const QString shown = QFile::decodeName(folder.path);
    {
        QMutexLocker lock(&m_mutex);
        // Set before the entries are read, so the count includes the folder now in progress.
        m_progress.folder = shown;
        ++m_progress.folders;
    }
    bool description = false;
    QList<QByteArray> moduleFiles;
    while (!m_cancelled) {
        const dirent *entry = readdir(dir);
        if (!entry)
            break;
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        unsigned char type = entry->d_type;
        struct stat child;
        bool haveStat = false;
        // Some file systems do not report the entry type, so it is asked for here. A link stays
        // DT_UNKNOWN and matches neither branch below.
        if (type == DT_UNKNOWN) {
            if (fstatat(fd, entry->d_name, &child, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            haveStat = true;
            type = S_ISDIR(child.st_mode) ? DT_DIR : S_ISREG(child.st_mode) ? DT_REG : DT_UNKNOWN;
        }
        if (type == DT_REG) {
            if (qstricmp(name.constData(), "bibleqt.ini") == 0)
                description = true;
            else if (endsWithIgnoringCase(name, ".lmm"))
                moduleFiles.append(name);
        } else if (type == DT_DIR) {
            // Even when the type is known, the device and inode are needed for the checks here and
            // at the later open. The type is tested again because the entry may have changed since
            // it was listed.
            if (!haveStat && (fstatat(fd, entry->d_name, &child, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(child.st_mode)))
                continue;
            // Both tests are needed: a bind mount of the same file system has the root's device
            // number and is recognised only by its path.
            const QByteArray path = childPath(folder.path, entry->d_name);
            // Another file system, or one mounted over this folder.
            if (quint64(child.st_dev) != rootDevice || m_mountPoints.contains(path))
                continue;
            subfolders.append({path, quint64(child.st_dev), quint64(child.st_ino)});
        }
    }
    closedir(dir);
    // A folder cut short by a cancel adds no finds; those of earlier folders stay.
    if (m_cancelled)
        return;
    if (description)
        found(FileUtils::withTrailingSlash(shown));
    std::sort(moduleFiles.begin(), moduleFiles.end());
    for (const QByteArray &file : std::as_const(moduleFiles))
        found(QFile::decodeName(childPath(folder.path, file.constData())));
}

void TModuleSearch::found(const QString &path)
{
    // List and count change under one lock, so CurrentProgress does not see a count ahead of the
    // list.
    QMutexLocker lock(&m_mutex);
    m_finds.append(path);
    m_progress.finds = int(m_finds.size());
}

TModuleSearch::Progress TModuleSearch::CurrentProgress() const
{
    QMutexLocker lock(&m_mutex);
    return m_progress;
}

QStringList TModuleSearch::Finds() const
{
    QMutexLocker lock(&m_mutex);
    return m_finds;
}
