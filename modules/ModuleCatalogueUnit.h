#pragma once
// What the module catalogue learns of a configured module path before the
// module itself is read (its names, kind and font charset, and whether its
// container is current), and the file work of installing a module folder.
// The main window builds its module lists and asks its questions around these.
#include "modules/CacheModuleUnit.h"

#include <QString>

struct TCatalogueEntry
{
    // The configured path made absolute (folders end with '/').
    QString Path;
    QString Name;
    QString ShortName;
    qint32 Kind = mkBibleText;
    qint32 Charset = 1;
    // The container (a module file, or a folder's cache) is current: the
    // names and the kind come from it.
    bool Cached = false;
    // Otherwise the names come from the folder's "bibleqt.ini"; Utf8 tells
    // whether that file is UTF-8.
    bool FromDescription = false;
    bool Utf8 = false;
    // Why a folder whose "bibleqt.ini" can be read is no module ("" otherwise).
    QString Refusal;
};

// Reads the entry of a stored module path. False when the path has neither a
// current container nor a readable "bibleqt.ini" in its folder, and when the
// folder's "bibleqt.ini" names no book (Refusal says so). A short name
// that the description leaves blank falls back to the first four characters
// of the module's name, then to the folder's own name, then to "NoName"; a
// short name that is given is followed by one blank.
bool ReadCatalogueEntry(const QString &storedPath, TCacheModule &cache, TCatalogueEntry &entry);

// Copies the ordinary files directly inside `source` (no subfolders, links or
// hidden files) into the existing folder `target`, replacing files of the same
// name. A file that cannot be copied is skipped; returns how many were copied.
int CopyModuleFiles(const QString &source, const QString &target);
