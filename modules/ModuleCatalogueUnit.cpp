#include "modules/ModuleCatalogueUnit.h"

#include "core/FileUnit.h"
#include "core/TextUnit.h"
#include "platform/FileUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Whether the description of a module folder has at least one book entry,
// read as the folder reader reads them: after "BookQty" (which stands for 66
// books when it is not a number), and only when that count is above 0.
bool describesBooks(QIODevice &ini)
{
    QByteArray path;
    return StrToIntDef(ReadKeyValue("BookQty", ini), 66) > 0 && ReadNextBookPath(ini, path);
}

} // namespace

bool ReadCatalogueEntry(const QString &storedPath, TCacheModule &cache, TCatalogueEntry &entry)
{
    entry = TCatalogueEntry();
    // One spelling per folder, so that a rebuild finds the folder's record again.
    entry.Path = ModulePathOf(storedPath);
    if (entry.Path.isEmpty())
        return false;
    if (entry.Path.endsWith(QLatin1Char('/'))) {
        // Even a current cache does not make a module of a folder without books.
        QFile ini;
        if (OpenModuleDescription(ini, ModuleDescriptionOf(entry.Path)) && !describesBooks(ini)) {
            entry.Refusal = QStringLiteral("\"%1\" names no book").arg(ModuleDescriptionName);
            return false;
        }
    }
    if (cache.CheckCache(entry.Path, entry.Name, entry.ShortName)) {
        entry.Kind = cache.Header.Kind;
        entry.Cached = true;
        return true;
    }
    entry.Name.clear();
    entry.ShortName.clear();
    if (!entry.Path.endsWith(QLatin1Char('/')))
        return false;

    QString folder = entry.Path;
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    QFile ini;
    if (!OpenModuleDescription(ini, ModuleDescriptionOf(folder)))
        return false;

    const TModuleEncoding encoding = ReadModuleEncoding(ini);
    entry.Utf8 = encoding.Utf8;
    entry.Charset = encoding.Charset;
    entry.FromDescription = true;
    entry.Name = encoding.Decode(ReadKeyValue("BibleName", ini));
    // Names are decoded before they are cut, so that a UTF-8 name loses whole
    // characters, never half of one.
    entry.ShortName = encoding.Decode(ReadKeyValue("BibleShortName", ini)) + QLatin1Char(' ');
    if (TrimBlanks(entry.ShortName).isEmpty())
        entry.ShortName = entry.Name.left(4);
    if (TrimBlanks(entry.ShortName).isEmpty())
        entry.ShortName = QFileInfo(folder).fileName();
    if (entry.ShortName.isEmpty())
        entry.ShortName = QStringLiteral("NoName");
    return true;
}

int CopyModuleFiles(const QString &source, const QString &target)
{
    int copied = 0;
    const QFileInfoList files = QDir(source).entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo &file : files) {
        // A new copy is its owner's only, whatever the source's mode; a file
        // of that name there is replaced whole, a link by the copy itself.
        if (FileUtils::copyFileAtomic(file.filePath(), QDir(target).filePath(file.fileName())))
            ++copied;
    }
    return copied;
}
