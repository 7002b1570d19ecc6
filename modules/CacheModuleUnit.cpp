#include "modules/CacheModuleUnit.h"

#include "core/FileUnit.h"
#include "core/FoldersUnit.h"
#include "core/StreamUnit.h"
#include "platform/Exceptions.h"
#include "platform/FileUtils.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <zlib.h>

#include <cstring>
#include <utility>

const QByteArray TContainerHeader::Magic = QByteArrayLiteral("LumiscriptModule");

namespace {

const QString CacheFileName = QStringLiteral("lumiscript.cache");
const QString IndexFolderFileName = QStringLiteral("lumiscript.idx");

// Deflate cannot expand more than about 1032 to 1, so a plain size beyond that
// (or beyond what any module needs) can only come from a damaged header.
constexpr quint64 MaxInflateRatio = 1032;
constexpr quint64 MaxPlainSize = quint64(1) << 30;
// Smallest stored file-list entry and background picture.
constexpr qint64 MinFileEntry = 2 + 4 + 4;
constexpr qint64 MinPicture = 2 + 2;

bool isFolderModulePath(const QString &path)
{
    return path.endsWith(QLatin1Char('/'));
}

// The file list from its count on.
void readFileEntries(QIODevice &stream, TClassesList<TModuleFile> &list)
{
    list.Clear();
    for (qint32 i = 0, n = ReadStreamCount(stream, MinFileEntry); i < n; ++i) {
        TModuleFile *file = list.AddNew();
        file->FileName = ReadStreamString(stream);
        file->Date = ReadStreamInt(stream);
        // Sizes are stored in 32 bits and compare as signed values.
        file->Size = ReadStreamInt(stream);
    }
}

// Reads the stored file list: false when the folder's files have changed since
// it was written (a module file, or a folder without a readable description,
// has nothing to compare).
bool storedFilesCurrent(QIODevice &stream, const QString &modulePath)
{
    TClassesList<TModuleFile> stored, current;
    readFileEntries(stream, stored);
    TCacheModule::ListModuleFiles(modulePath, current);
    return current.isEmpty() || TCacheModule::SameFileLists(stored, current);
}

// The compressed body the header announces must follow in full.
void checkBodyFits(const TContainerHeader &header, QIODevice &stream)
{
    if (header.CompressedSize > quint64(stream.bytesAvailable()))
        throw EFormatError(QStringLiteral("Damaged module data: the body is cut short"));
}

// A regular, not hidden file: size and DOS stamp; otherwise 0 and 0.
void statModuleFile(const QString &path, TModuleFile &file)
{
    const QFileInfo info(path);
    if (info.isFile() && !info.isHidden()) {
        file.Size = info.size();
        file.Date = DosDateTime(info.lastModified());
    }
}

// Reads the JPEG pictures that follow a songbook's body.
void readPictures(QBuffer &stream, const QByteArray &data, TClassesStringList<TBackImageItem> &pictures)
{
    const qint32 count = ReadStreamCount(stream, MinPicture);
    for (qint32 i = 0; i < count; ++i) {
        const QString key = ReadStreamString(stream);
        const QString name = ReadStreamString(stream);
        const qsizetype length = JpegStreamLength(data, stream.pos());
        if (length < 0)
            throw EFormatError(QStringLiteral("Damaged module data: background picture \"%1\" is cut short").arg(key));
        TBackImageItem *item = pictures.GetObject(pictures.AddNew(key));
        item->Name = name;
        item->Key = key;
        item->Picture = data.mid(stream.pos(), length);
        stream.seek(stream.pos() + length);
    }
    pictures.Sort();
}

// The part of each picture the reader will find again: a complete JPEG
// stream; bytes after its end-of-image marker are not part of the picture.
QByteArray storablePicture(const TBackImageItem &item)
{
    if (item.Picture.isEmpty())
        return item.Picture;
    const qsizetype length = JpegStreamLength(item.Picture);
    if (length <= 0)
        throw EFormatError(QStringLiteral("Background picture \"%1\" is not a complete JPEG picture").arg(item.Key));
    return item.Picture.left(length);
}

void copyAttributes(const TModuleItem &from, TModuleItem &to)
{
    to.Name = from.Name;
    to.ShortName = from.ShortName;
    to.Author = from.Author;
    to.Date = from.Date;
    to.Note = from.Note;
    to.StrongNumbers = from.StrongNumbers;
    to.Bible = from.Bible;
    to.Greek = from.Greek;
    to.FontName = from.FontName;
    to.Charset = from.Charset;
    to.Kind = from.Kind;
    to.HasCharset = from.HasCharset;
}

} // namespace

QByteArray TContainerHeader::ToBytes() const
{
    QByteArray bytes(Size, '\0');
    char *p = bytes.data();
    std::memcpy(p, Magic.constData(), Magic.size());
    qToLittleEndian<quint16>(Version, p + 16);
    qToLittleEndian<quint32>(CompressedSize, p + 20);
    qToLittleEndian<quint32>(PlainSize, p + 24);
    qToLittleEndian<qint32>(Kind, p + 28);
    qToLittleEndian<qint32>(Charset, p + 32);
    return bytes;
}

TContainerHeader TContainerHeader::FromBytes(const QByteArray &bytes)
{
    TContainerHeader header;
    if (bytes.size() < Size || !bytes.startsWith(Magic))
        return header;
    const char *p = bytes.constData();
    header.HasMagic = true;
    header.Version = qFromLittleEndian<quint16>(p + 16);
    header.CompressedSize = qFromLittleEndian<quint32>(p + 20);
    header.PlainSize = qFromLittleEndian<quint32>(p + 24);
    header.Kind = qFromLittleEndian<qint32>(p + 28);
    header.Charset = qFromLittleEndian<qint32>(p + 32);
    return header;
}

qint32 DosDateTime(const QDateTime &time)
{
    const QDateTime local = time.toLocalTime();
    const QDate d = local.date();
    const QTime t = local.time();
    if (!d.isValid() || d.year() < 1980 || d.year() > 2107)
        return -1;
    const quint32 stamp = (quint32(d.year() - 1980) << 25) | (quint32(d.month()) << 21) | (quint32(d.day()) << 16) |
                          (quint32(t.hour()) << 11) | (quint32(t.minute()) << 5) | quint32(t.second() / 2);
    return qint32(stamp);
}

QDateTime DosDateTimeToDateTime(qint32 stamp)
{
    const quint32 s = quint32(stamp);
    const QDate d(int(s >> 25) + 1980, int((s >> 21) & 0x0F), int((s >> 16) & 0x1F));
    const QTime t(int((s >> 11) & 0x1F), int((s >> 5) & 0x3F), int(s & 0x1F) * 2);
    return QDateTime(d, t);
}

bool FileDosDateTime(const QString &path, qint32 &stamp)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return false;
    stamp = DosDateTime(info.lastModified());
    return true;
}

bool SetFileDosDateTime(const QString &path, qint32 stamp)
{
    const QDateTime time = DosDateTimeToDateTime(stamp);
    if (!time.isValid())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return false;
    return file.setFileTime(time, QFileDevice::FileModificationTime);
}

qsizetype JpegStreamLength(const QByteArray &data, qsizetype from)
{
    const auto *p = reinterpret_cast<const unsigned char *>(data.constData());
    const qsizetype n = data.size();
    if (from < 0 || from + 2 > n || p[from] != 0xFF || p[from + 1] != 0xD8)
        return 0;
    qsizetype pos = from + 2;
    for (;;) {
        // A marker, possibly after fill bytes.
        if (pos >= n || p[pos] != 0xFF)
            return -1;
        while (pos < n && p[pos] == 0xFF)
            ++pos;
        if (pos >= n)
            return -1;
        const unsigned char marker = p[pos++];
        if (marker == 0xD9)
            return pos - from;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8))
            continue; // markers without a segment
        if (marker == 0x00 || pos + 2 > n)
            return -1;
        // The segment length covers embedded thumbnails, whose own
        // end-of-image markers must not end the picture.
        const qsizetype length = (qsizetype(p[pos]) << 8) | p[pos + 1];
        if (length < 2 || pos + length > n)
            return -1;
        pos += length;
        if (marker != 0xDA)
            continue;
        // Entropy-coded data after a start of scan runs to the next marker that
        // is neither a stuffed zero nor a restart marker.
        for (;;) {
            const void *ff = pos < n ? std::memchr(p + pos, 0xFF, size_t(n - pos)) : nullptr;
            if (!ff)
                return -1;
            pos = static_cast<const unsigned char *>(ff) - p;
            if (pos + 1 >= n)
                return -1;
            const unsigned char next = p[pos + 1];
            if (next == 0x00 || (next >= 0xD0 && next <= 0xD7))
                pos += 2;
            else if (next == 0xFF)
                pos += 1;
            else
                break;
        }
    }
}

QString ModulePathOf(const QString &path)
{
    QString p = FileUtils::toSlashes(ExpandDataPath(path));
    if (!p.isEmpty() && !isFolderModulePath(p) && QFileInfo(p).isDir())
        p += QLatin1Char('/');
    return p;
}

QString ModuleDescriptionOf(const QString &folder)
{
    return FileUtils::resolveCaseInsensitive(folder, ModuleDescriptionName);
}

bool OpenModuleDescription(QFile &file, const QString &path)
{
    return FileUtils::openRegularFile(file, path);
}

bool ReadNextBookPath(QIODevice &description, QByteArray &path)
{
    path = ReadNextKeyValue("PathName", description);
    return !path.isEmpty() || !description.atEnd();
}

QString TCacheModule::containerOf(const QString &modulePath)
{
    if (!isFolderModulePath(modulePath))
        return modulePath;
    return FileUtils::resolveCaseInsensitive(modulePath, CacheFileName);
}

QString TCacheModule::ContainerPathOf(const QString &path)
{
    return containerOf(ModulePathOf(path));
}

QString TCacheModule::beginWith(const TModuleItem &module)
{
    m_result = crOk;
    m_error.clear();
    const QString path = ModulePathOf(module.Path);
    ContainerPath = containerOf(path);
    return path;
}

void TCacheModule::fail(TResult result, const QString &error, bool show)
{
    m_result = result;
    m_error = error;
    if (show)
        ReportEngineError(ErrorHost, [&] { return TEngineError{error, ErrorCaption, MsgIcon::Error}; });
}

QString TCacheModule::openFailure(const QString &file, const QString &reason) const
{
    QString text = OpenFailedText + QDir::toNativeSeparators(file);
    if (!reason.isEmpty())
        text += QLatin1Char('\n') + reason;
    return text;
}

quint16 TCacheModule::ReadHeader(QIODevice &stream)
{
    stream.seek(0);
    Header = TContainerHeader::FromBytes(stream.read(TContainerHeader::Size));
    return Header.HasMagic ? Header.Version : 0;
}

void TCacheModule::ListModuleFiles(const QString &modulePath, TClassesList<TModuleFile> &list)
{
    list.Clear();
    const QString folder = FileUtils::toSlashes(modulePath);
    if (!isFolderModulePath(folder))
        return;
    const QString iniPath = ModuleDescriptionOf(folder);
    QFile ini;
    if (!OpenModuleDescription(ini, iniPath))
        return;
    const TModuleEncoding encoding = ReadModuleEncoding(ini);
    const int bookQty = qMin(StrToIntDef(ReadKeyValue("BookQty", ini), -1), MaxModuleBooks);
    QByteArray path;
    for (int i = 0; i < bookQty && ReadNextBookPath(ini, path); ++i) {
        TModuleFile *file = list.AddNew();
        file->FileName = encoding.Decode(path);
        if (!file->FileName.isEmpty())
            statModuleFile(FileUtils::resolveInside(folder, file->FileName), *file);
    }
    TModuleFile *description = list.AddNew();
    description->FileName = ModuleDescriptionName;
    statModuleFile(iniPath, *description);
}

void TCacheModule::ReadFileList(QIODevice &stream, TClassesList<TModuleFile> &list)
{
    list.Clear();
    if (!stream.seek(TContainerHeader::Size))
        throw EFormatError(QStringLiteral("Damaged module data: the file is shorter than its header"));
    ReadStreamString(stream);
    ReadStreamString(stream);
    readFileEntries(stream, list);
}

bool TCacheModule::SameFileLists(const TClassesList<TModuleFile> &a, const TClassesList<TModuleFile> &b)
{
    if (a.Count() != b.Count())
        return false;
    for (const TModuleFile *fa : a) {
        bool found = false;
        for (const TModuleFile *fb : b) {
            if (fa->FileName == fb->FileName && fa->Size == fb->Size && fa->Date == fb->Date) {
                found = true;
                break;
            }
        }
        if (!found)
            return false;
    }
    return true;
}

bool TCacheModule::CreateCacheFile(TModuleKind kind)
{
    if (ContainerPath.isEmpty())
        return false;
    if (kind == mkSongbook)
        return true;
    const QString folder = QFileInfo(ContainerPath).path();
    return QFileInfo(ModuleDescriptionOf(folder)).isFile();
}

bool TCacheModule::CheckCache(const QString &path, QString &name, QString &shortName)
{
    m_result = crOk;
    m_error.clear();
    const QString p = ModulePathOf(path);
    const QString container = containerOf(p);
    if (!QFileInfo(container).isFile()) {
        fail(crMissing, QString(), false);
        return false;
    }
    QFile file;
    QString reason;
    if (!FileUtils::openRegularFile(file, container, &reason)) {
        fail(crOpenFailed, openFailure(container, reason), true);
        return false;
    }
    if (ReadHeader(file) != TContainerHeader::CurrentVersion) {
        name.clear();
        shortName.clear();
        fail(crNotContainer, QString(), false);
        return false;
    }
    try {
        shortName = ReadStreamString(file);
        name = ReadStreamString(file);
        const bool filesCurrent = storedFilesCurrent(file, p);
        // Only the structure is checked here; the body is verified when it is read.
        checkBodyFits(Header, file);
        if (!filesCurrent) {
            fail(crStale, QString(), false);
            return false;
        }
    } catch (const std::exception &) {
        name.clear();
        shortName.clear();
        fail(crDamaged, ExceptionText(std::current_exception()), false);
        return false;
    }
    return true;
}

bool TCacheModule::readContainer(const QByteArray &data, bool folderModule, const QString &path,
                                 TModuleItem &scratch)
{
    QBuffer stream;
    stream.setData(data);
    stream.open(QIODevice::ReadOnly);
    const quint16 version = ReadHeader(stream);
    if (version != TContainerHeader::CurrentVersion) {
        const QString reason = Header.HasMagic ? QStringLiteral("Unsupported module file version %1").arg(version)
                                               : QStringLiteral("Not a module file");
        fail(crNotContainer, openFailure(ContainerPath, reason), !folderModule);
        return false;
    }
    scratch.Kind = TModuleKind(Header.Kind);
    scratch.ShortName = ReadStreamString(stream);
    scratch.Name = ReadStreamString(stream);

    if (!storedFilesCurrent(stream, path)) {
        fail(crStale, QString(), false);
        return false;
    }

    checkBodyFits(Header, stream);
    const quint64 compressedSize = Header.CompressedSize, plainSize = Header.PlainSize;
    if (plainSize > MaxPlainSize || plainSize > compressedSize * MaxInflateRatio + 1024)
        throw EFormatError(QStringLiteral("Damaged module data: impossible body size %1").arg(plainSize));
    // Inflated from where it lies in the file's bytes.
    if (stream.bytesAvailable() < qint64(compressedSize))
        throw EFormatError(QStringLiteral("Unexpected end of stream"));
    const char *compressed = data.constData() + stream.pos();
    stream.seek(stream.pos() + qint64(compressedSize));
    QByteArray plain(qsizetype(plainSize), Qt::Uninitialized);
    uLongf plainLength = uLongf(plainSize);
    const int rc = uncompress(reinterpret_cast<Bytef *>(plain.data()), &plainLength,
                              reinterpret_cast<const Bytef *>(compressed), uLong(compressedSize));
    if (rc != Z_OK || plainLength != plainSize) {
        fail(crDamaged, openFailure(ContainerPath, QStringLiteral("Damaged module data: the compressed body does not unpack")),
             !folderModule);
        return false;
    }

    scratch.Charset = Header.Charset == 0 ? 1 : Header.Charset;
    QBuffer body;
    body.setData(plain);
    body.open(QIODevice::ReadOnly);
    scratch.LoadFromStream(body, Progress);
    // The writer stores the content and nothing else: more bytes mean the
    // header's kind does not fit the body.
    if (!body.atEnd())
        throw EFormatError(QStringLiteral("Damaged module data: the body does not match the module kind"));

    if (scratch.Kind == mkSongbook && stream.bytesAvailable() > 0)
        readPictures(stream, data, *scratch.BackImages);
    return true;
}

bool TCacheModule::LoadModule(TModuleItem *module)
{
    const QString path = beginWith(*module);
    const bool folderModule = isFolderModulePath(path);
    // A songbook is saved where it lies, a cache beside its books: what a
    // killed save of it left goes now, not at its next save.
    FileUtils::removeStaleTemporariesOf(ContainerPath);
    if (!QFileInfo(ContainerPath).isFile()) {
        fail(crMissing, QString(), false);
        return false;
    }
    QByteArray data;
    QString error;
    // Read into a scratch record so that a damaged file leaves the module as it was.
    TModuleItem scratch;
    try {
        if (!FileUtils::readWholeFile(ContainerPath, data, ContainerFileMaxSize, &error)) {
            fail(crOpenFailed, openFailure(ContainerPath, error), true);
            return false;
        }
        copyAttributes(*module, scratch);
        if (!readContainer(data, folderModule, path, scratch))
            return false;
    } catch (const std::exception &) {
        // Damage, or a body too large for the memory left: the module fails, the program goes on.
        fail(crDamaged, openFailure(ContainerPath, ExceptionText(std::current_exception())), !folderModule);
        return false;
    }
    copyAttributes(scratch, *module);
    std::swap(module->Branches, scratch.Branches);
    std::swap(module->Groups, scratch.Groups);
    std::swap(module->Songs, scratch.Songs);
    std::swap(module->BackImages, scratch.BackImages);
    return true;
}

bool TCacheModule::SaveModule(TModuleItem *module)
{
    const QString path = beginWith(*module);
    const bool folderModule = isFolderModulePath(path);
    if (!CreateCacheFile(module->Kind)) {
        fail(crSaveRefused, QStringLiteral("No module file can be written at \"%1\"").arg(ContainerPath), false);
        return false;
    }
    QByteArray file;
    try {
        QBuffer body;
        body.open(QIODevice::WriteOnly);
        module->SaveToStream(body);
        const QByteArray &plain = body.data();

        // A folder's cache is made again whenever the folder changes and read
        // at every start, while the user waits for the module: it is written
        // for speed, its body in zlib's stored form (a plain zlib stream all
        // the same), which reads at the speed of a copy. A module file is the
        // user's document and is written for size.
        const int level = folderModule ? Z_NO_COMPRESSION : Z_DEFAULT_COMPRESSION;
        QByteArray compressed(qsizetype(compressBound(uLong(plain.size()))), Qt::Uninitialized);
        uLongf compressedLength = uLongf(compressed.size());
        if (compress2(reinterpret_cast<Bytef *>(compressed.data()), &compressedLength,
                      reinterpret_cast<const Bytef *>(plain.constData()), uLong(plain.size()), level) != Z_OK)
            throw EFormatError(QStringLiteral("The module body could not be compressed"));
        compressed.truncate(qsizetype(compressedLength));

        TContainerHeader header;
        header.HasMagic = true;
        header.Version = TContainerHeader::CurrentVersion;
        header.CompressedSize = quint32(compressedLength);
        header.PlainSize = quint32(plain.size());
        header.Kind = module->Kind;
        header.Charset = module->Charset;

        QBuffer out(&file);
        out.open(QIODevice::WriteOnly);
        WriteStreamBytes(header.ToBytes(), out);
        WriteStreamString(module->ShortName, out);
        WriteStreamString(module->Name, out);
        TClassesList<TModuleFile> files;
        if (folderModule)
            ListModuleFiles(path, files);
        WriteStreamInt(qint32(files.Count()), out);
        for (const TModuleFile *f : files) {
            WriteStreamString(f->FileName, out);
            WriteStreamInt(f->Date, out);
            WriteStreamInt(qint32(f->Size), out);
        }
        WriteStreamBytes(compressed, out);
        if (module->Kind == mkSongbook) {
            const TClassesStringList<TBackImageItem> &pictures = *module->BackImages;
            WriteStreamInt(qint32(pictures.Count()), out);
            for (qsizetype i = 0; i < pictures.Count(); ++i) {
                const TBackImageItem *item = pictures.GetObject(i);
                WriteStreamString(item->Key, out);
                WriteStreamString(item->Name, out);
                WriteStreamBytes(storablePicture(*item), out);
            }
        }
        Header = header;
    } catch (const std::exception &) {
        // Damaged content, or more than the memory left can hold: the old file stays.
        fail(crSaveFailed, ExceptionText(std::current_exception()), false);
        return false;
    }
    QString error;
    // A folder's cache is made from books that came from others: a link in
    // its place is replaced, never written through. A module file is the
    // user's document and is written where it lies, through a link too.
    const FileUtils::LinkAtPath link = folderModule ? FileUtils::LinkAtPath::Replace : FileUtils::LinkAtPath::WriteThrough;
    if (!FileUtils::writeFileAtomic(ContainerPath, file, link, &error)) {
        fail(crSaveFailed, error, false);
        return false;
    }
    Created = true;
    module->Cached = true;
    return true;
}

bool TCacheModule::CheckIndex(const QString &path, QString &indexFileName)
{
    const QString p = ModulePathOf(path);
    const QFileInfo info(p);
    qint32 moduleStamp = 0, indexStamp = 0;
    if (info.isFile()) {
        indexFileName = info.completeBaseName() + QStringLiteral(".lmi");
        const QString index = FileUtils::resolveCaseInsensitive(info.path(), indexFileName);
        return FileDosDateTime(p, moduleStamp) && FileDosDateTime(index, indexStamp) && moduleStamp == indexStamp;
    }
    indexFileName = IndexFolderFileName;
    if (!isFolderModulePath(p))
        return false;
    const QString index = FileUtils::resolveCaseInsensitive(p, IndexFolderFileName);
    const QString cache = FileUtils::resolveCaseInsensitive(p, CacheFileName);
    QString name, shortName;
    // The cache's file list is not compared here: the cache file alone dates the index.
    if (QFileInfo(cache).isFile() && CheckCache(cache, name, shortName))
        return FileDosDateTime(cache, moduleStamp) && FileDosDateTime(index, indexStamp) && moduleStamp == indexStamp;
    return QFileInfo(index).isFile();
}
