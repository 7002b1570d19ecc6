#pragma once
// File-system helpers shared by every subsystem: names stored in files are
// resolved without regard to letter case, '\' in stored names is a separator,
// every file the program writes is replaced atomically, folder walks never
// follow symbolic links.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

namespace FileUtils {

// '\' becomes '/'.
QString toSlashes(const QString &path);

// The folder with a trailing '/' (added when it ends in none); "" stays "".
QString withTrailingSlash(const QString &folder);

// The entry `name` inside `folder`: an exact match first, else the first entry
// whose name equals it without regard to letter case. `name` may hold several
// segments ("Images/Back.JPG"); each is resolved in turn. Returns the full path
// of what exists, or folder + "/" + name (with '/' separators) when nothing matches.
QString resolveCaseInsensitive(const QString &folder, const QString &name);

// True when resolveCaseInsensitive finds an existing entry.
bool existsCaseInsensitive(const QString &folder, const QString &name);

// The entry `name` (read from a file or the settings) names inside `folder`,
// resolved like resolveCaseInsensitive, or an empty string when the name would
// lead out of the folder: an absolute name, a ".." segment, or an entry that
// a symbolic link takes outside. Callers treat the empty string as a missing file.
QString resolveInside(const QString &folder, const QString &name);

// What a save does with a symbolic link at the path it writes.
enum class LinkAtPath {
    // The file the link leads to (through any further links) is replaced, in
    // its own folder, and the link stays: a file the user keeps elsewhere and
    // links in (a settings file in a synchronised folder, a songbook on a
    // shared drive). A link that leads nowhere or round in a loop fails the
    // save, and nothing is written: a link to a drive that is not mounted
    // must not make a file appear where the drive belongs.
    WriteThrough,
    // The link itself gives way to the new file; what it leads to is never
    // written: for files the program makes in folders that came from others
    // (a module's cache and word index) and for copies into a folder, where a
    // link an archive brought along must not lead a write anywhere else.
    Replace,
};

// Replaces `path` with `data` atomically: a temporary file in the same folder
// as the file replaced is written, flushed and renamed over it. On failure the
// old file stays, false is returned and *error (when given) holds a readable
// reason. A symbolic link at `path` is written through (LinkAtPath), unless
// the overload taking `link` says otherwise. The new file keeps the old
// one's permissions (and, as far as the system lets this user, its owner and
// group); a file that did not exist is made readable and writable by its
// owner only.
//
// The temporary file is named "<file>.lumitmp-<random>" and stays locked
// (flock) from its creation until it has been renamed. One that a killed save
// left behind (no lock on it any more) is removed by the next save of the
// same file, by removeStaleTemporariesOf when the file is opened and by
// removeStaleTemporaries.
bool writeFileAtomic(const QString &path, const QByteArray &data, QString *error = nullptr);
// The same, the new file getting `permissions` before any data goes into it
// (a file holding a secret is never readable by others, not even for a moment).
bool writeFileAtomic(const QString &path, const QByteArray &data, QFileDevice::Permissions permissions,
                     QString *error = nullptr);
// The same with the given treatment of a link at `path`.
bool writeFileAtomic(const QString &path, const QByteArray &data, LinkAtPath link, QString *error = nullptr);

// Removes the temporary files of killed saves (see writeFileAtomic) in
// `folder` and the folders below it, down to `depth` levels, without
// following links. Only regular files of this user named as the atomic writer
// names them and that no writer (of this or another running program) holds
// locked are removed, whatever their age. Returns how many were removed.
int removeStaleTemporaries(const QString &folder, int depth = 0);
// The same for the temporaries of the one file at `path`, beside it (beside
// the file a link at `path` leads to, where a save writes through it): called
// where the program opens a file it writes back (a songbook, a plan, a
// settings or language file), wherever that file lies.
int removeStaleTemporariesOf(const QString &path);
// Whether `name` (a file name without folder) is one the atomic writer gives
// its temporary files.
bool isTemporaryName(const QString &name);

// Appends `data` to the regular file at `path`, created when missing (its
// owner's only). A link
// at `path` is not followed and a special file not opened: both are refused,
// like any failure, with false and *error.
bool appendToFile(const QString &path, const QByteArray &data, QString *error = nullptr);

// Whether two paths name one existing entry however they are spelled (links,
// "." and "..", doubled separators): both resolve to the same canonical path.
// False when either does not exist.
bool sameEntry(const QString &a, const QString &b);
// Whether `path` lies somewhere below `folder`, both resolved through their
// links; false when either does not exist, and for the folder itself.
bool liesInside(const QString &path, const QString &folder);

// A file operation that failed: the file or folder, and the system's error
// number, kept so that the reason can be told later in the language then in use.
struct FileFailure
{
    QString path;
    int code = 0;
    // "<path>: <reason>" (SystemErrorText).
    QString text() const;
};

// Creates the folder with every folder above it that is missing; each folder
// made here is readable by its owner only, folders that exist keep their
// permissions. False when the folder cannot be made: *error then names the
// folder that failed and the system's reason.
bool makeFolderPath(const QString &path, QString *error = nullptr);
bool makeFolderPath(const QString &path, FileFailure &failure);

// Whether a new file can be made in the existing folder `folder`, as every
// save begins: a temporary file is made there and removed again. False when
// it cannot: *error then names the folder and the system's reason.
bool canMakeFilesIn(const QString &folder, QString *error = nullptr);
bool canMakeFilesIn(const QString &folder, FileFailure &failure);

// Opens a regular file for reading in a way that cannot block (a named pipe
// or a device put where a file belongs is refused, not waited on). False, with
// *error, when it cannot be opened or is no regular file. Every file read from
// an outside folder is opened through this. The open file does not keep its
// name (fileName() is empty).
bool openRegularFile(QFile &file, const QString &path, QString *error = nullptr);

// Reads a whole regular file (opened as openRegularFile does); false (with
// *error) when it cannot be opened, is no regular file or cannot be read.
bool readWholeFile(const QString &path, QByteArray &data, QString *error = nullptr);
// The same for a file that is refused when it holds more than `maxSize`
// bytes: its size is looked at before anything is read, so a huge (or sparse)
// file costs neither time nor memory. *error then names the bound.
bool readWholeFile(const QString &path, QByteArray &data, qint64 maxSize, QString *error = nullptr);

// Copies a file's bytes to `to`, written atomically over what is there (a
// link there is replaced, LinkAtPath::Replace); false (with *error) when the
// source cannot be read or the copy cannot be written.
bool copyFileAtomic(const QString &from, const QString &to, QString *error = nullptr);

// A name typed by the user that is to become a file name: not empty, no
// separators, not "." or "..", no control characters or characters that file
// names on common systems cannot hold (< > : " / \ | ? *).
bool isSafeFileName(const QString &name);
// `name` made fit for a file name: every character isSafeFileName refuses
// becomes '_' ("." and ".." become "_"); "" stays "".
QString safeFileName(const QString &name);

// How removeTree goes about a tree.
struct TreeRemoval
{
    // Give the owner write (and, for folders, search) permission to every
    // folder and file of the tree before removing its entries, so that
    // read-only entries go too. Links are never touched: chmod would reach
    // their targets.
    bool makeWritable = false;
    // End at the first entry that cannot be removed; the rest stays.
    bool stopOnFailure = false;
    // Remove the folder itself after its entries; without it the folder stays, emptied.
    bool removeRoot = true;
};

// Removes a folder tree without following symbolic links: a link is removed
// itself, never its target, and a link given as `path` is never walked.
// Returns false when something could not be removed.
bool removeTree(const QString &path, const TreeRemoval &how = {});

} // namespace FileUtils
