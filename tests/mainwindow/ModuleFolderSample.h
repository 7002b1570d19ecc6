#pragma once
// A small module folder for the tests of the window's module reading: a
// description naming the module, its signs, the extra keys given, and one
// two-chapter book per name ("<name>.htm").
#include "tests/modules/BibleQtSamples.h"

#include <QTemporaryDir>

inline QString writeModuleFolder(const QTemporaryDir &dir, const QString &name, const QStringList &extraKeys,
                                 const QStringList &books)
{
    using namespace BibleQtSamples;
    const QString folder = dir.filePath(name) + QLatin1Char('/');
    QStringList ini = {QStringLiteral("BibleName = ") + name, "ChapterSign = <h4>", "VerseSign = <p>"};
    ini += extraKeys;
    ini += QStringLiteral("BookQty = %1").arg(books.size());
    for (const QString &book : books) {
        ini += bookLines(book + ".htm", book, book.left(2), 2);
        writeBytes(folder + book + ".htm", textBytes({"<h4>1", "<p>1 first of " + book, "<h4>2", "<p>1 second"}));
    }
    writeBytes(folder + "bibleqt.ini", textBytes(ini));
    return folder;
}
