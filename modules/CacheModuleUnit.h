#pragma once
// The module container file: a single-file module or songbook (".lmm"), or
// the cache "lumiscript.cache" of a module folder. TCacheModule reads and
// writes containers and decides whether a folder's cache and a module's word
// index are still current.
//
// Layout, little-endian: a 72-byte header (magic "LumiscriptModule", u16
// version 258, u16 0, u32 compressed and plain body size, u32 module kind, u32
// font charset, zeros), the short name and the name, the folder's file list
// (u32 count; name, u32 DOS date and time, u32 size each), the zlib-compressed
// body, and for songbooks the background pictures (u32 count; key, name and
// the JPEG data each, without a length: a picture ends with its JPEG
// end-of-image marker).
#include "modules/EngineErrorUnit.h"
#include "modules/ModuleItemUnit.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QIODevice>
#include <QString>

// The description of a module folder.
inline const QString ModuleDescriptionName = QStringLiteral("bibleqt.ini");

// A configured module path as the module code works with it: expanded against
// the data folder, with '/' separators, a folder ending with '/'.
QString ModulePathOf(const QString &path);
// The description of a module folder, in whatever letter case it is spelled.
QString ModuleDescriptionOf(const QString &folder);
// Opens the description at `path` for reading; false when it is no readable file.
bool OpenModuleDescription(QFile &file, const QString &path);

// Most books a module may have: book indices are 16-bit in references, and a
// damaged count must not make a reader list millions of entries.
constexpr int MaxModuleBooks = 32767;
// A container file larger than this is refused unread: a whole Bible's
// cache takes tens of MB, a songbook with its background pictures not more.
constexpr qint64 ContainerFileMaxSize = qint64(256) * 1024 * 1024;
// The "PathName" of the next book entry of an open description, read forward
// from the file's position; false once the entries have run out.
bool ReadNextBookPath(QIODevice &description, QByteArray &path);

struct TContainerHeader
{
    static constexpr int Size = 72;
    static constexpr quint16 CurrentVersion = 258;
    static const QByteArray Magic;

    // False when the first 16 bytes are not the magic; the fields are then 0.
    bool HasMagic = false;
    quint16 Version = 0;
    quint32 CompressedSize = 0;
    quint32 PlainSize = 0;
    qint32 Kind = 0;
    qint32 Charset = 0;

    QByteArray ToBytes() const;
    // Fewer than Size bytes give a zero header.
    static TContainerHeader FromBytes(const QByteArray &bytes);
};

class TCacheModule
{
public:
    // Why the last operation gave false (crOk after success).
    enum TResult {
        crOk,
        crMissing,      // no container file
        crOpenFailed,   // the file exists but cannot be opened or read
        crNotContainer, // wrong magic or version
        crStale,        // a folder's files changed since the cache was written
        crDamaged,      // cut short, impossible counts or sizes, bad compression
        crSaveRefused,  // nothing to write (no container path, or a Bible module without "bibleqt.ini" beside it)
        crSaveFailed,   // the file could not be written; the old one is kept
    };

    TCacheModule() = default;
    TCacheModule(const TCacheModule &) = delete;
    TCacheModule &operator=(const TCacheModule &) = delete;

    // Set after a container has been written.
    bool Created = false;
    // The header last read or written.
    TContainerHeader Header;
    // The container in use by the last LoadModule or SaveModule.
    QString ContainerPath;

    // A module that cannot be opened is reported to ErrorHost with these
    // texts (the main window sets the ones of the loaded language).
    QString OpenFailedText = QStringLiteral("Не удалось открыть текстовый модуль.\n");
    QString ErrorCaption = QStringLiteral("Ошибка");
    // Receives the branch progress while a Bible-text module is read.
    TLoadProgress *Progress = nullptr;
    // Where the failures the user is told of go (the main window, which shows
    // them in a box). Without a host they are only recorded (LastResult,
    // LastError): a reader of the index builder, which reports them itself,
    // and the sample songbook writer.
    TEngineErrorHost *ErrorHost = nullptr;

    // Whether the container of the module at path is current: a single-file
    // module needs only a readable header; a folder's cache also needs the
    // folder's files unchanged. Fills the two names from the container (both
    // empty for a wrong magic or version); the header, with the module kind,
    // stays in Header.
    bool CheckCache(const QString &path, QString &name, QString &shortName);

    // Fills the module from its container. On any failure the module keeps
    // what it held. A single-file module that cannot be read is reported to
    // ErrorHost; a folder's cache that is stale or damaged is not (the
    // folder is read again instead, see LastResult()).
    bool LoadModule(TModuleItem *module);

    // Writes the module's container atomically: on failure the old file stays
    // and LastError() says why (the file is ContainerPath). A Bible-text module is written only where a
    // "bibleqt.ini" lies in the container's folder; songbooks always.
    bool SaveModule(TModuleItem *module);

    // Whether the module's word index is current (same DOS date and time as
    // the module file, or as the folder's cache); gives the index file's name
    // without folder (stem + ".lmi", or "lumiscript.idx" for a folder).
    bool CheckIndex(const QString &path, QString &indexFileName);

    TResult LastResult() const { return m_result; }
    QString LastError() const { return m_error; }

    // The container of a module path: the path itself for a module file,
    // "lumiscript.cache" inside it for a folder (an existing file of that name
    // in any letter case is used).
    static QString ContainerPathOf(const QString &modulePath);

    // Steps of the operations above, open for the folder reader and for tests.
    // Reads the header into Header; the version, or 0 for a wrong magic or a
    // file shorter than the header.
    quint16 ReadHeader(QIODevice &stream);
    // The files of a folder module: its books in "PathName" order (at most
    // "BookQty" and MaxModuleBooks of them, as long as the entries last), then
    // "bibleqt.ini". Empty for a module file or an unreadable "bibleqt.ini".
    static void ListModuleFiles(const QString &modulePath, TClassesList<TModuleFile> &list);
    // Reads the file list that follows the two names; the stream is left at
    // the compressed body. EFormatError for a list that cannot be complete.
    static void ReadFileList(QIODevice &stream, TClassesList<TModuleFile> &list);
    static bool SameFileLists(const TClassesList<TModuleFile> &a, const TClassesList<TModuleFile> &b);
    // Whether a container of this kind may be written at ContainerPath.
    bool CreateCacheFile(TModuleKind kind);

private:
    static QString containerOf(const QString &modulePath);
    // Clears the last outcome, sets ContainerPath; the module's real path.
    QString beginWith(const TModuleItem &module);
    void fail(TResult result, const QString &error, bool show);
    // What the box says of a module file that cannot be opened: the text,
    // the file, then the reason when there is one.
    QString openFailure(const QString &file, const QString &reason) const;
    bool readContainer(const QByteArray &data, bool folderModule, const QString &path, TModuleItem &scratch);

    TResult m_result = crOk;
    QString m_error;
};

// DOS date and time (local time, 2-second steps) as the file lists and the
// index freshness compare them; -1 for a time DOS cannot hold.
qint32 DosDateTime(const QDateTime &time);
QDateTime DosDateTimeToDateTime(qint32 stamp);
// The DOS stamp of an ordinary file; false when there is none at path.
bool FileDosDateTime(const QString &path, qint32 &stamp);
// Gives the file the modification time of the stamp (the index builder dates
// a new index like its module).
bool SetFileDosDateTime(const QString &path, qint32 stamp);

// Length of the JPEG stream that starts at `from`, up to and including its
// end-of-image marker: 0 when no JPEG starts there, -1 when one starts but is
// incomplete or malformed.
qsizetype JpegStreamLength(const QByteArray &data, qsizetype from = 0);
