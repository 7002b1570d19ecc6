#pragma once
// Module folders in the BibleQuote layout for the tests and the benchmark:
// "bibleqt.ini" written from key lines, book files, and a whole Bible of 66
// books with 31,102 verses in 1,189 chapters.
#include "platform/CodePage.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

namespace BibleQtSamples {

constexpr int BibleBooks = 66;
constexpr int BibleChapters = 1189;
constexpr int BibleVerses = 31102;

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(bytes) == bytes.size();
}

// Lines joined by CR LF, in cp1251 or (utf8) UTF-8, optionally after a byte-order mark.
inline QByteArray textBytes(const QStringList &lines, bool utf8 = false, bool bom = false)
{
    const QString text = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    QByteArray bytes = utf8 ? text.toUtf8() : CodePage::encode(text, 1251);
    if (bom)
        bytes.prepend("\xEF\xBB\xBF");
    return bytes;
}

// The four key lines of one book entry.
inline QStringList bookLines(const QString &path, const QString &name, const QString &shortNames, int chapters)
{
    return {QStringLiteral("PathName = ") + path, QStringLiteral("FullName = ") + name,
            QStringLiteral("ShortName = ") + shortNames, QStringLiteral("ChapterQty = %1").arg(chapters)};
}

// Writes a whole Bible into `folder`: cp1251 books with CR LF line ends whose
// verse texts add up to about `textSize` bytes. Returns the book file names.
inline QStringList writeWholeBible(const QString &folder, qsizetype textSize)
{
    QRandomGenerator random(1251);
    QList<QByteArray> words;
    for (int i = 0; i < 6000; ++i) {
        QByteArray word;
        const int length = 2 + int(random.bounded(9));
        for (int c = 0; c < length; ++c)
            word += char(0xE0 + random.bounded(32));
        words.append(word);
    }
    const qsizetype verseSize = textSize / BibleVerses;

    QStringList ini = {QStringLiteral("BibleName = Тестовая Библия"), QStringLiteral("BibleShortName = ТБ"),
                       QStringLiteral("Bible = Y"),
                       QStringLiteral("OldTestament = Y"),
                       QStringLiteral("NewTestament = Y"),
                       QStringLiteral("ChapterSign = <h4>"),
                       QStringLiteral("VerseSign = <p>"),
                       QStringLiteral("DesiredFontCharset = 204"),
                       QStringLiteral("BookQty = %1").arg(BibleBooks)};
    QStringList files;
    int chapter = 0, verse = 0;
    for (int b = 0; b < BibleBooks; ++b) {
        const QString file = QStringLiteral("book%1.htm").arg(b + 1, 2, 10, QLatin1Char('0'));
        const int chapterEnd = BibleChapters * (b + 1) / BibleBooks;
        QByteArray book = CodePage::encode(QStringLiteral("<html><body>\r\n<h2>Книга %1</h2>\r\n").arg(b + 1), 1251);
        const int chapters = chapterEnd - chapter;
        for (int c = 1; chapter < chapterEnd; ++chapter, ++c) {
            book += "<h4>" + QByteArray::number(c) + "</h4>\r\n";
            const int verseEnd = int(qint64(BibleVerses) * (chapter + 1) / BibleChapters);
            for (int v = 1; verse < verseEnd; ++verse, ++v) {
                QByteArray text = "<p>" + QByteArray::number(v);
                while (text.size() < verseSize)
                    text += ' ' + words[random.bounded(int(words.size()))];
                book += text + "\r\n";
            }
        }
        book += "</body></html>\r\n";
        writeBytes(folder + QLatin1Char('/') + file, book);
        files.append(file);
        ini += bookLines(file, QStringLiteral("Книга %1").arg(b + 1), QStringLiteral("Кн%1").arg(b + 1), chapters);
    }
    writeBytes(folder + QStringLiteral("/bibleqt.ini"), textBytes(ini));
    return files;
}

} // namespace BibleQtSamples
