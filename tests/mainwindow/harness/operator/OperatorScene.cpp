/*
 * Fills a data folder on disk with modules, pictures, slide templates, plan files and settings for
 * a check that works the program's windows. TOperatorScene::Write does this in one pass and
 * returns false at the first step that fails, leaving what was written before in place. The Bibles
 * are either copied or generated; generated verses come from a seeded number sequence, so each run
 * yields the same text. The plan files point at fixed verses by zero-based indexes, so the verse
 * table, the chapter counts and the plans have to change together. PlanFiles and SearchPhrases
 * give the check its inputs.
 */
#include "tests/mainwindow/harness/operator/OperatorScene.h"

#include "core/FoldersUnit.h"
#include "mainwindow/panels/JournalUnit.h"
#include "mainwindow/window/QuoteUnit.h"
#include "platform/CodePage.h"
#include "tests/mainwindow/BackgroundPictures.h"
#include "tests/mainwindow/WindowTestSupport.h"
#include "tests/modules/BibleQtSamples.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <cstdio>

namespace {

using BibleQtSamples::BibleBooks;
using BibleQtSamples::bookLines;
using BibleQtSamples::textBytes;
using BibleQtSamples::writeBytes;

// Words of the King James Version and of the Reina-Valera 1909 (both in the
// public domain) that the verses of the small Bibles are made of.
const char *const EnglishWords =
    "In the beginning God created the heaven and the earth And the earth was without form and void and darkness "
    "was upon the face of the deep And the Spirit of God moved upon the face of the waters The LORD is my "
    "shepherd I shall not want He maketh me to lie down in green pastures he leadeth me beside the still waters "
    "For God so loved the world that he gave his only begotten Son that whosoever believeth in him should not "
    "perish but have everlasting life";
const char *const SpanishWords =
    "En el principio crió Dios los cielos y la tierra Y la tierra estaba desadornada y vacía y las tinieblas "
    "estaban sobre la haz del abismo y el Espíritu de Dios se movía sobre la haz de las aguas Jehová es mi pastor "
    "nada me faltará En lugares de delicados pastos me hará yacer junto á aguas de reposo me pastoreará Porque de "
    "tal manera amó Dios al mundo que ha dado á su Hijo unigénito para que todo aquel que en él cree no se pierda "
    "mas tenga vida eterna";

// Book, chapter and verse count from 1 here, as printed in a Bible, while planEntry counts from 0:
// {43, 3, 16} here is 42, 2, 15 there. The texts are UTF-8 bytes, hence the fromUtf8 wherever one
// is used.
struct TKnownVerse
{
    int book, chapter, verse;
    const char *english, *spanish;
};
// writePlans takes the third entry by its index for the text of John 3:16, so a new verse belongs
// after it, or that index has to move too.
const TKnownVerse KnownVerses[] = {
    {1, 1, 1, "In the beginning God created the heaven and the earth.",
     "EN el principio crió Dios los cielos y la tierra."},
    {19, 23, 1, "The LORD is my shepherd; I shall not want.", "JEHOVA es mi pastor; nada me faltará."},
    {43, 3, 16,
     "For God so loved the world, that he gave his only begotten Son, that whosoever believeth in him should not "
     "perish, but have everlasting life.",
     "Porque de tal manera amó Dios al mundo, que ha dado á su Hijo unigénito, para que todo aquel que en él cree, "
     "no se pierda, mas tenga vida eterna."},
    {43, 11, 35, "Jesus wept.", "Y lloró Jesús."},
    {62, 1, 9,
     "If we confess our sins, he is faithful and just to forgive us our sins, and to cleanse us from all "
     "unrighteousness.",
     "Si confesamos nuestros pecados, él es fiel y justo para que nos perdone nuestros pecados, y nos limpie de "
     "toda maldad."},
};

// Chapters of a book of the small Bibles, and verses of each.
int chapterCount(int book)
{
    // Book 19 needs 23 chapters and book 43 needs 11 for the verses that the plans and the search
    // phrases refer to. The other books stay at two chapters to keep the folder small.
    return book == 19 ? 23 : book == 43 ? 11 : 2;
}
int verseCount(int book)
{
    // Book 43 gets 36 verses per chapter so that 3:16 and 11:35 exist, the latter with one verse
    // after it.
    return book == 43 ? 36 : book == 19 ? 6 : 8;
}

// A verse of the small Bibles: a known one, or words of the pool, every
// ninth one long enough to take several pages.
QString verseText(const QStringList &pool, bool english, int book, int chapter, int verse)
{
    for (const TKnownVerse &known : KnownVerses)
        if (known.book == book && known.chapter == chapter && known.verse == verse)
            return QString::fromUtf8(english ? known.english : known.spanish);
    // The seed depends on nothing but the verse's place, so a verse keeps its text whatever is
    // written before it. Both languages draw the same numbers but from pools of different size and
    // content.
    quint32 state = quint32(book * 7919 + chapter * 104729 + verse * 1299709);
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    // Book 1, chapter 1, verse 5 gives 1 + 3 + 5 = 9 and so a long verse of 110 to 169 words;
    // verse 6 gives 10 and so 6 to 23 words. Either branch takes one number from the sequence.
    const int words = (book + chapter * 3 + verse) % 9 == 0 ? 110 + int(next() % 60) : 6 + int(next() % 18);
    QStringList text;
    for (int i = 0; i < words; ++i)
        text.append(pool[int(next() % quint32(pool.size()))]);
    QString sentence = text.join(QLatin1Char(' ')) + QLatin1Char('.');
    // Index 0 exists: a generated verse has at least six words, and the pools hold single spaces
    // between words, so no word is empty.
    sentence[0] = sentence[0].toUpper();
    return sentence;
}

// The abbreviation table of the sample Bibles: per book its English,
// Spanish and Russian abbreviations, each list ending with the book's name.
QList<QStringList> readBookNames()
{
    QList<QStringList> books;
    QFile file(QStringLiteral(LUMI_SOURCE_DIR "/scripts/sample-book-names.txt"));
    // An unreadable table comes back as an empty list, which writeSmallBible recognises by its
    // size.
    if (!file.open(QIODevice::ReadOnly))
        return books;
    for (const QByteArray &raw : file.readAll().split('\n')) {
        // Trimming removes a carriage return left by the split at line feeds, and also trailing
        // tabs, so a row may have fewer cells than expected. Readers of the cells use value(),
        // which gives an empty string for a missing one.
        const QString row = QString::fromUtf8(raw).trimmed();
        if (row.isEmpty() || row.startsWith(QLatin1Char('#')))
            continue;
        books.append(row.split(QLatin1Char('\t')));
    }
    return books;
}

// A module's abbreviations of a book: its own language's column first, then
// the others it can hold, without repeats, the English name last.
QString shortNames(const QStringList &cells, const QList<int> &columns)
{
    // The last word of column 1 is the English name. It is held back from the loop below and
    // appended at the end. With columns {2, 1}, the cells "Gn Génesis" and "Gen Genesis" give "Gn
    // Génesis Gen Genesis".
    const QString english = cells.value(1).split(QLatin1Char(' ')).last();
    QStringList names;
    for (const int column : columns)
        for (const QString &word : cells.value(column).split(QLatin1Char(' ')))
            if (!word.isEmpty() && !names.contains(word, Qt::CaseInsensitive) &&
                word.compare(english, Qt::CaseInsensitive) != 0)
                names.append(word);
    names.append(english);
    return names.join(QLatin1Char(' '));
}

// A small Bible of the 66 books in the layout of the sample data's modules:
// English in UTF-8 with LF, Spanish in Windows-1252 with CR LF.
bool writeSmallBible(const QString &folder, bool english)
{
    const QList<QStringList> table = readBookNames();
    // The loop below indexes the table by book number, so it must have exactly one row per book
    // before anything is written.
    if (table.size() != BibleBooks) {
        std::printf("the table of book names was not read\n");
        return false;
    }
    const QStringList pool = QString::fromUtf8(english ? EnglishWords : SpanishWords).split(QLatin1Char(' '));
    const QString eol = english ? QStringLiteral("\n") : QStringLiteral("\r\n");
    // One encoder serves the books and the description, so both files of a module agree with the
    // encoding or charset key written below.
    const auto bytes = [english](const QString &text) {
        return english ? text.toUtf8() : CodePage::encode(text, 1252);
    };
    // The empty string at the end becomes a blank line between the module's keys and the first
    // book; each book's entry ends with one as well.
    QStringList ini = {english ? QStringLiteral("BibleName = King James Version")
                               : QStringLiteral("BibleName = Reina-Valera 1909"),
                       english ? QStringLiteral("BibleShortName = KJV") : QStringLiteral("BibleShortName = RV1909"),
                       "Bible = Y", "OldTestament = Y", "NewTestament = Y", "Apocrypha = N", "ChapterSign = <h4>",
                       "VerseSign = <p>",
                       english ? QStringLiteral("DefaultEncoding = utf-8") : QStringLiteral("DesiredFontCharset = 0"),
                       QStringLiteral("BookQty = %1").arg(BibleBooks), QString()};
    for (int b = 1; b <= BibleBooks; ++b) {
        const QStringList &cells = table[b - 1];
        // The Spanish module leaves out column 3, the Russian abbreviations, because Windows-1252
        // has no Cyrillic letters. The UTF-8 module can hold all three columns.
        const QString names = english ? shortNames(cells, {1, 2, 3}) : shortNames(cells, {2, 1});
        const QString name = cells.value(english ? 1 : 2).split(QLatin1Char(' ')).last();
        const QString file = QStringLiteral("book%1.htm").arg(b, 2, 10, QLatin1Char('0'));
        QStringList lines = {"<html>", "<head>", "<title>" + name + "</title>", "</head>", "<body>",
                             "<h2>" + name + "</h2>"};
        for (int c = 1; c <= chapterCount(b); ++c) {
            lines.append(QStringLiteral("<h4>%1</h4>").arg(c));
            for (int v = 1; v <= verseCount(b); ++v)
                lines.append(QStringLiteral("<p>%1 %2").arg(v).arg(verseText(pool, english, b, c, v)));
        }
        lines += {"</body>", "</html>"};
        if (!writeBytes(folder + file, bytes(lines.join(eol) + eol)))
            return false;
        ini += bookLines(file, name, names, chapterCount(b));
        ini.append(QString());
    }
    // No line end is added here: the last element is an empty string, so the join already ends
    // with one.
    return writeBytes(folder + QStringLiteral("bibleqt.ini"), bytes(ini.join(eol)));
}

// A module whose second book's file is missing.
bool writeBrokenModule(const QString &folder)
{
    QStringList ini = {"BibleName = Damaged Copy", "BibleShortName = DMG", "Bible = Y", "OldTestament = Y",
                       "ChapterSign = <h4>", "VerseSign = <p>", "BookQty = 2"};
    // Both books are declared, but just "gen.htm" is written below. The gap is the purpose of this
    // module, and the "missing-book.lplb" plan points into it.
    ini += bookLines("gen.htm", "Genesis", "Gen Genesis", 1);
    ini += bookLines("exo.htm", "Exodus", "Ex Exodus", 1);
    return writeBytes(folder + QStringLiteral("bibleqt.ini"), textBytes(ini)) &&
           writeBytes(folder + QStringLiteral("gen.htm"),
                      textBytes({"<h4>1", "<p>1 In the beginning was a copy.", "<p>2 Its second book is lost.",
                                 "<p>3 It keeps its verses short.", "<p>4 Each fits one page.",
                                 "<p>5 Beside a long one."}));
}

// `to` must end with a slash because the relative path is appended to it directly. A missing
// source is a failure, while an empty one succeeds with nothing copied. Empty subfolders are not
// recreated.
bool copyFolder(const QString &from, const QString &to)
{
    QDir source(from);
    if (!source.exists())
        return false;
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + source.relativeFilePath(file);
        QDir().mkpath(QFileInfo(target).path());
        // QFile::copy does not overwrite, so filling a folder that already holds these files fails
        // here.
        if (!QFile::copy(file, target))
            return false;
    }
    return true;
}

// A Bible plan entry at a place of the whole-Bible class row (flat book index).
std::unique_ptr<TQuote> planEntry(const QString &module, int book, int chapter, int verse, const QString &reference,
                                  const QString &quote, const QStringList &names, const QString &fullName)
{
    // The indexes are zero-based: 42, 2, 15 stands for John 3:16, and 18, 22, 0 for Psalm 23:1.
    // The quote, by contrast, begins with the printed verse number.
    auto entry = std::make_unique<TQuote>(0, book, chapter, verse);
    entry->ClassIndex = 0;
    entry->Reference = reference;
    entry->Quote = quote;
    entry->ModuleShortName = module;
    entry->QuoteCharSet = 1;
    entry->BookRecord->ShortNames = names;
    entry->BookRecord->FullName = fullName;
    return entry;
}

bool writePlans(const QString &folder)
{
    const QStringList john = {"Jn", "Joh", "John"}, psalms = {"Ps", "Psa", "Psalms"};
    const QString john316 = QString::fromUtf8(KnownVerses[2].english);
    {
        TJournalWriter plan;
        plan.BeginJournal(BibleJournalName);
        // The entries in a braced list are const, so they are taken by reference; a unique_ptr
        // could not be copied or moved out of it. The list lives until the loop ends.
        for (const auto &entry :
             {planEntry("KJV", 42, 2, 15, "Jn", "16 " + john316, john, "John"),
              planEntry("KJV", 18, 22, 0, "Ps", "1 The LORD is my shepherd; I shall not want.", psalms, "Psalms"),
              planEntry("KJV", 42, 10, 34, "Jn", "35 Jesus wept.", john, "John")})
            plan.WriteBibleItem(*entry, BibleRowCaption(*entry));
        plan.EndJournal();
        // The bytes are taken after EndJournal, so that the file holds the finished journal.
        if (!writeBytes(folder + QStringLiteral("service.lplb"), plan.Bytes()))
            return false;
    }
    {
        // The first entry was shown from a translation this church no longer has.
        TJournalWriter plan;
        plan.BeginJournal(BibleJournalName);
        for (const auto &entry : {planEntry("NIV", 42, 2, 15, "Jn", "16 For God so loved the world NIV", john, "John"),
                                  planEntry("KJV", 18, 22, 0, "Ps", "1 The LORD is my shepherd; I shall not want.",
                                            psalms, "Psalms")})
            plan.WriteBibleItem(*entry, BibleRowCaption(*entry));
        plan.EndJournal();
        if (!writeBytes(folder + QStringLiteral("other-translation.lplb"), plan.Bytes()))
            return false;
    }
    {
        // The translation whose second book's file is missing: an entry of that book.
        TJournalWriter plan;
        plan.BeginJournal(BibleJournalName);
        // Book index 1 is Exodus, the damaged module's second book. The KJV entry after it shows
        // whether a plan goes on past an entry whose book cannot be read.
        for (const auto &entry :
             {planEntry("DMG", 1, 0, 0, "Ex", "1 These are the names of the children of Israel", {"Ex", "Exodus"},
                        "Exodus"),
              planEntry("KJV", 42, 10, 34, "Jn", "35 Jesus wept.", john, "John")})
            plan.WriteBibleItem(*entry, BibleRowCaption(*entry));
        plan.EndJournal();
        if (!writeBytes(folder + QStringLiteral("missing-book.lplb"), plan.Bytes()))
            return false;
    }
    TJournalWriter notices;
    notices.BeginJournal(TextJournalName);
    TQuote first;
    first.Reference = QStringLiteral("Announcements ");
    first.Quote = QStringLiteral("Tea in the hall after the service | Choir practice on Thursday at seven");
    TQuote second;
    second.Reference = QStringLiteral("Welcome ");
    second.Quote = QStringLiteral("Welcome to our guests");
    notices.WriteTextItem(first, TextRowCaption(first));
    notices.WriteTextItem(second, TextRowCaption(second));
    notices.EndJournal();
    return writeBytes(folder + QStringLiteral("notices.lplt"), notices.Bytes());
}

} // namespace

QString TOperatorScene::ExtraPictureFolder()
{
    // Write puts three pictures here, but the settings it writes name just "Pictures", so this
    // folder exists without being configured.
    return DataFolder + QStringLiteral("Photos/");
}

QString TOperatorScene::BrokenModule()
{
    return QStringLiteral("DMG");
}

QStringList TOperatorScene::PlanFiles(const QString &mask)
{
    // "*.lplb" gives ".lplb". A mask without a dot is used whole as the ending, since mid() from
    // -1 returns the full string.
    const QString suffix = mask.mid(mask.lastIndexOf(QLatin1Char('.')));
    QStringList files;
    const QDir plans(DataFolder + QStringLiteral("plans"));
    // Sorting by name fixes the order: "missing-book.lplb", "other-translation.lplb",
    // "service.lplb".
    for (const QString &name : plans.entryList(QDir::Files, QDir::Name))
        if (name.endsWith(suffix, Qt::CaseInsensitive))
            files.append(plans.filePath(name));
    return files;
}

bool TOperatorScene::Write() const
{
    const QString modules = DataFolder + QStringLiteral("Modules/");
    if (!copyFolder(QStringLiteral(LUMI_SOURCE_DIR "/sample/Modules/RST"), modules + QStringLiteral("RST/"))) {
        std::printf("the sample Russian module could not be copied\n");
        return false;
    }
    // An empty SampleModules selects the generated Bibles. Otherwise both module folders have to
    // be found there, and a missing one ends the whole step.
    if (SampleModules.isEmpty()) {
        if (!writeSmallBible(modules + QStringLiteral("KJV/"), true) ||
            !writeSmallBible(modules + QStringLiteral("RV1909/"), false))
            return false;
    } else if (!copyFolder(SampleModules + QStringLiteral("/KJV"), modules + QStringLiteral("KJV/")) ||
               !copyFolder(SampleModules + QStringLiteral("/RV1909"), modules + QStringLiteral("RV1909/"))) {
        std::printf("the sample Bibles of %s could not be copied\n", qPrintable(SampleModules));
        return false;
    }
    // The languages the program brings, for its language menu.
    if (!copyFolder(QStringLiteral(LUMI_SOURCE_DIR "/bundle/language"), DataFolder + QStringLiteral("language/"))) {
        std::printf("the language files could not be copied\n");
        return false;
    }
    // QFile::copy does not create folders, so the songbook relies on the module writers above
    // having made "Modules/".
    if (!writeBrokenModule(modules + QStringLiteral("Damaged/")) ||
        !QFile::copy(Songbook, modules + QStringLiteral("Songs.lmm"))) {
        std::printf("the damaged module or the songbook could not be written\n");
        return false;
    }
    // Pictures: three in the configured folder (one in a subfolder), three
    // in a folder the operator adds in the settings.
    const struct
    {
        const char *file;
        QColor colour;
    } pictures[] = {{"Pictures/Dawn.jpg", QColor(230, 120, 40)},      {"Pictures/Sea.jpg", QColor(30, 90, 200)},
                    {"Pictures/Night/Stars.jpg", QColor(20, 20, 70)}, {"Photos/Field.jpg", QColor(40, 160, 60)},
                    {"Photos/Snow.jpg", QColor(220, 220, 230)},       {"Photos/Rose.jpg", QColor(200, 40, 80)}};
    for (const auto &picture : pictures)
        if (!writeJpeg(DataFolder + QString::fromLatin1(picture.file), picture.colour, 160, 90))
            return false;
    if (!InstallSampleTemplate() ||
        !writeTemplateWithBackground(QStringLiteral("Sunrise"), QStringLiteral("sunrise.jpg"), QColor(250, 190, 90)) ||
        !writePlans(DataFolder + QStringLiteral("plans/")))
        return false;
    const QRect live = LiveRect;
    // The main window ends at x = 1640 and the live window starts at 1700, so neither covers the
    // other. textBytes writes Windows-1251, which holds the Cyrillic chunk names. The module paths
    // must match the folders filled above.
    const QStringList settings = {
        "[settings]", "left=0", "top=0", QStringLiteral("width=%1").arg(MainRect.width()),
        QStringLiteral("height=%1").arg(MainRect.height()), "ShowCommonBackGr=0", "loadallbooks=1", "[OutScreen]",
        "monitor=0", QStringLiteral("CustomLeft=%1").arg(live.left()), QStringLiteral("CustomTop=%1").arg(live.top()),
        QStringLiteral("CustomWidth=%1").arg(live.width()), QStringLiteral("CustomHeight=%1").arg(live.height()),
        "HideSlideTime=150", "CrossfadeTime=100", "[Bible]", "defmoduletabindex=1", "[BiblePath]",
        "0=\"Modules/RST/\"|1", "1=\"Modules/KJV/\"|1", "2=\"Modules/RV1909/\"|1", "3=\"Modules/Damaged/\"|1",
        "4=\"Modules/Songs.lmm\"|1", "[PicturePath]", "0=\"Pictures\"|1", "[SongChunksColors]",
        "Verse=16762496,Куплет", "Chorus=4259584,Припев,Refrain", "End=8421631"};
    return writeBytes(DataFolder + QStringLiteral("Lumiscript.ini"), textBytes(settings));
}

QStringList SearchPhrases()
{
    // The phrases cover several outcomes: lower-case forms of fixed verses, a frequent pool word
    // ("waters"), Spanish and Russian words, and "zzyzx", which occurs in none of the texts
    // written here.
    return {QStringLiteral("jesus wept"), QStringLiteral("shepherd"), QStringLiteral("god so loved"),
            QStringLiteral("waters"),     QStringLiteral("vida eterna"), QStringLiteral("бог"),
            QStringLiteral("zzyzx"),      QStringLiteral("the earth"),   QStringLiteral("charity"),
            QStringLiteral("свет")};
}
