// Writes the seed corpora of the fuzz targets, each made by the program's own
// writers (containers, module bodies, word indexes, settings, language files,
// templates) or, for pictures, by Qt's: `make fuzz-seeds` puts them into
// fuzz/corpus/<target>/, where they are checked in.
#include "fuzz/FuzzSupport.h"

#include "core/LocalizeUnit.h"
#include "core/ParamsUnit.h"
#include "mainwindow/panels/JournalUnit.h"
#include "modules/CacheModuleUnit.h"
#include "modules/CharIndexUnitV21.h"
#include "platform/CodePage.h"
#include "platform/FileUtils.h"
#include "platform/IniFile.h"
#include "plugins/SongsJournalUnit.h"
#include "tests/plugins/SpsSamples.h"
#include "tests/modules/BibleQtSamples.h"
#include "tests/modules/ModuleSamples.h"
#include "tests/output/SurfaceTestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QImageWriter>
#include <QXmlStreamWriter>

#include <cstdio>

namespace {

// Fills a corpus folder, one subfolder per fuzz target, with small files for the targets to start
// from. main sets up the scratch folder and fonts, stores the output folder in this variable, and
// runs the group functions one after another. A group lets a writer store a file in the scratch
// folder and reads its bytes back, or builds the bytes in memory, then passes them to seed, which
// needs this variable set. Several groups use one scratch file for more than one seed, so its
// bytes must be passed on before the next variant is written. A write or build step that is
// checked and fails ends the process with exit code 1.
QString g_out;

// The target names the subfolder and the name becomes the file name inside it, so a second call
// with the same pair replaces the first seed. A failed write ends the whole run here, which lets
// callers go on without looking at a result.
void seed(const char *target, const char *name, const QByteArray &bytes)
{
    const QString folder = g_out + QLatin1Char('/') + QLatin1String(target);
    QDir().mkpath(folder);
    if (!FileUtils::writeFileAtomic(folder + QLatin1Char('/') + QLatin1String(name), bytes)) {
        std::fprintf(stderr, "cannot write %s/%s\n", target, name);
        std::exit(1);
    }
}

// Takes the bytes from disk and not from the writer's memory, so a seed is exactly what a reader
// of the stored file would meet. The writer must have saved or closed the file before this is
// called.
QByteArray fileBytes(const QString &path)
{
    QByteArray data;
    FileUtils::readWholeFile(path, data);
    return data;
}

// Encodes in memory. The format has to be passed along because a buffer has no file name whose
// ending could tell it. A quality of -1 leaves the choice to Qt, and the progressive flag matters
// only to formats that know it, such as JPEG.
QByteArray pictureBytes(const QImage &image, const char *format, int quality = -1, bool progressive = false)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return data;
}

// Red grows with x, green with y, and alpha runs from 128 upwards, so neighbouring pixels differ
// and the encoders get more than a flat area. Dividing by the width keeps values below 255: for w
// = 24 the last column has red 23 * 255 / 24 = 244 and alpha 128 + 121 = 249. Both sizes must be
// above zero for a picture to come out.
QImage gradient(int w, int h, QImage::Format format)
{
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgba(x * 255 / w, y * 255 / h, 128, 128 + x * 127 / w));
    // Drawn in ARGB32 first because setPixel on an indexed image expects a palette index, not a
    // colour. The conversion then builds the palette or grey values, and drops alpha where the
    // format has none.
    return image.convertToFormat(format);
}

// A songbook whose pictures are real JPEG files.
void fillSongbookWithPictures(TModuleItem &m)
{
    // The sample must be filled first, since the loop replaces pictures it has put into
    // BackImages. Widths of 8, 9, 10 and so on give every picture a size of its own.
    ModuleSamples::fillSongbook(m);
    for (qsizetype i = 0; i < m.BackImages->Count(); ++i)
        m.BackImages->GetObject(i)->Picture = pictureBytes(gradient(8 + int(i), 6, QImage::Format_RGB32), "JPG", 50);
}

void containers()
{
    const QString folder = Fuzz::Folder() + QStringLiteral("containers/");
    Fuzz::WriteFile(QStringLiteral("containers/bibleqt.ini"), QByteArray());
    const struct
    {
        const char *name;
        void (*fill)(TModuleItem &);
    } modules[] = {{"bible.lmm", ModuleSamples::fillBible}, {"songbook.lmm", fillSongbookWithPictures}};
    for (const auto &m : modules) {
        TModuleItem module;
        m.fill(module);
        module.Path = folder + QLatin1String(m.name);
        TCacheModule cache;
        // The container must be on disk before its bytes are read below; the two modules go to
        // separate files in the same scratch folder.
        if (!cache.SaveModule(&module))
            std::exit(1);
        seed("container", m.name, fileBytes(module.Path));
        // The module body target takes the lowest bit of the first byte as the kind and the rest
        // as the uncompressed body, so the kind is put in front here.
        seed("modulebody", m.name, QByteArray(1, char(module.Kind)) + ModuleSamples::bodyBytes(module));
        // The songbook target opens its input as a songbook whatever it holds, so the Bible is
        // left out.
        if (module.Kind == mkSongbook)
            seed("songbook", m.name, fileBytes(module.Path));
    }
}

// Two chapters of two verses, with the chapter and verse signs at the starts of lines. Entities,
// inline tags, a line break tag and a number in the middle of a verse give the parser more than
// plain text to deal with. The flag selects the encoding of the same words.
QByteArray bookText(bool utf8)
{
    return BibleQtSamples::textBytes({QStringLiteral("<html><body><h2>Бытие</h2>"), QStringLiteral("<h4>Глава 1</h4>"),
                                      QStringLiteral("<p>1 В начале сотворил Бог небо и землю. &laquo;Да&raquo; &#1025;"),
                                      QStringLiteral("<p>2 Земля <i>же</i> была безвидна<br>и пуста."),
                                      QStringLiteral("<h4>Глава 2</h4>"), QStringLiteral("<p>1 Так совершены небо 1254 и земля"),
                                      QStringLiteral("<p>2 и всё воинство их.</body></html>")},
                                     utf8, utf8);
}

void books()
{
    // Three lines stand before the book text: the chapter sign, the verse sign and a line of
    // options, empty in this seed. The next two seeds vary the signs as well, with capitals in one
    // and a verse sign without brackets in the other.
    seed("bookparser", "cp1251.txt", QByteArray("<h4>\n<p>\n\n") + bookText(false));
    seed("bookparser", "utf8-strong.txt", QByteArray("<H4>\n<P>\nUS\n") + bookText(true));
    seed("bookparser", "zero-1253.txt", QByteArray("<h4>\np\nZ2\n") + bookText(false));

    using namespace BibleQtSamples;
    for (bool utf8 : {false, true}) {
        // BookQty has to agree with the three book entries added below. The signs named here are
        // the ones bookText puts into its lines.
        QStringList ini = {QStringLiteral("BibleName = Тестовая Библия"), QStringLiteral("BibleShortName = ТБ"),
                           QStringLiteral("Bible = Y"), QStringLiteral("OldTestament = Y"),
                           QStringLiteral("NewTestament = N"), QStringLiteral("ChapterSign = <h4>"),
                           QStringLiteral("VerseSign = <p>"), QStringLiteral("StrongNumbers = N"),
                           QStringLiteral("DesiredFontCharset = 204"), QStringLiteral("BookQty = 3")};
        // The encoding is named only in the UTF-8 variant, which must match the bytes produced
        // from the same flag further down.
        if (utf8)
            ini += {QStringLiteral("DefaultEncoding = UTF-8"), QStringLiteral("ChapterZero = Y")};
        // The closing number follows the text that belongs to the entry: the first book has two
        // chapter lines and gets 2, the second has one and gets 1.
        ini += bookLines(QStringLiteral("b1.htm"), QStringLiteral("Бытие"), QStringLiteral("Быт Бт Gen"), 2);
        ini += bookLines(QStringLiteral("b2.htm"), QStringLiteral("Исход"), QStringLiteral("Исх"), 1);
        ini += bookLines(QStringLiteral("b3.htm"), QStringLiteral("Левит"), QStringLiteral("Лев"), 1);
        const QByteArray second = textBytes({QStringLiteral("<h4>1"), QStringLiteral("<p>1 Вот имена")}, utf8);
        // The pieces follow the order of the entries: the ini, then one text per book. The third
        // book's piece is empty, which covers a book that is listed but has no content.
        seed("folder", utf8 ? "utf8.txt" : "cp1251.txt",
             Fuzz::Join({textBytes(ini, utf8, utf8), bookText(utf8), second, QByteArray()}));
    }
}

void wordIndexes()
{
    const char *verses[] = {"В начале сотворил Бог небо и землю.", "Земля же была безвидна и пуста, и тьма над бездною.",
                            "Да будет свет. И стал свет!", "„светильник“ и “дело” Ёлка-зелёная",
                            "Свет во тьме светит, и тьма не объяла его."};
    const QByteArray queries = "свет\nбог тьм\nсв\nё\n*";
    const struct
    {
        const char *name;
        bool compress, wide;
    } forms[] = {{"compressed.idx", true, false}, {"plain.idx", false, false}, {"wide.idx", true, true}};
    for (const auto &form : forms) {
        // The three forms share this path, so each index is closed and turned into a seed before
        // the next one is created over it.
        const QString path = Fuzz::Folder() + QStringLiteral("index.lmi");
        TCharIndexV21 index(path);
        if (!index.CreateIndexEx(form.compress, form.wide))
            std::exit(1);
        qint16 verse = 0;
        for (const char *text : verses) {
            // Five texts are spread over two chapters of at most three verses: numbers 0 to 4
            // become (0,0), (0,1), (0,2), (1,0) and (1,1). References therefore rise in the order
            // the texts are added.
            index.AddText(QString::fromUtf8(text), TReference(0, qint16(verse / 3), qint16(verse % 3), 0));
            ++verse;
        }
        // The file is read only after a successful close, so a half-written index never becomes a
        // seed.
        if (!index.Close())
            std::exit(1);
        seed("wordindex", form.name, Fuzz::Join({fileBytes(path), queries}));
    }
}

void settings()
{
    const QString path = Fuzz::Folder() + QStringLiteral("Lumiscript.ini");
    {
        TParams params(path, QSize(1920, 1080));
        params.Save();
    }
    seed("settings", "defaults.ini", fileBytes(path));
    {
        // Starts from the file saved just above, so the second seed is the defaults plus the
        // changes made here, with two module paths and one mirror window of its own size.
        TParams params(path, QSize(1920, 1080));
        params.BiblePaths.Add(QStringLiteral("Modules/RST/"), true);
        params.BiblePaths.Add(QStringLiteral("Modules/Песни.lmm"), false);
        params.monitor = 2;
        params.CustomWidth = 1280;
        TDoubleMonitor *mirror = params.DoubleMonitors.AddNew();
        mirror->Monitor = TDoubleMonitor::CustomRect;
        mirror->Enabled = true;
        mirror->Width = 640;
        mirror->Height = 360;
        params.Save();
    }
    seed("settings", "lists.ini", fileBytes(path));
}

void languages()
{
    TLocalize engine;
    if (!engine.CreateLanguage(QStringLiteral("Українська"), QStringLiteral("uk")))
        std::exit(1);
    seed("language", "created.lng", fileBytes(TLocalize::LanguageFilePath(QStringLiteral("uk"))));

    // Opens the file CreateLanguage has just written, so the texts are added to its contents. The
    // changes stay in memory until UpdateFile, which must come before the file is read back.
    TMemIniFile file(TLocalize::LanguageFilePath(QStringLiteral("uk")));
    file.WriteString(QStringLiteral("MainForm"), QStringLiteral("Caption"), QStringLiteral("Люміскрипт"));
    // The doubled backslash puts a backslash and the letter n into the file, not a line break,
    // because an ini value has to stay on one line.
    file.WriteString(QStringLiteral("MainForm"), QStringLiteral("ErrorMessages0"), QStringLiteral("Помилка\\nрядок"));
    file.WriteString(QStringLiteral("MainForm"), QStringLiteral("BSShow.Caption"), QStringLiteral("Показати~Підказка"));
    file.WriteString(QStringLiteral("Settings"), QStringLiteral("TextMessages3"), QStringLiteral("  з пробілами  "));
    file.UpdateFile();
    seed("language", "texts.lng", fileBytes(TLocalize::LanguageFilePath(QStringLiteral("uk"))));
    seed("translation", "texts.lng", fileBytes(TLocalize::LanguageFilePath(QStringLiteral("uk"))));
}

void journals()
{
    TJournalWriter writer;
    writer.BeginJournal(BibleJournalName);
    // Positions count from zero while the reference text counts from one: chapter index 2 and
    // verse index 4 are "3:5". In the same way book index 42 below is the forty-third book, John.
    TQuote verse(1, 0, 2, 4);
    verse.Reference = QStringLiteral("Бытие 3:5");
    verse.Quote = QStringLiteral("5 но знает Бог, что в день, в который вы вкусите их");
    verse.ModuleShortName = QStringLiteral("RST");
    verse.BookRecord->FullName = QStringLiteral("Бытие");
    verse.BookRecord->ShortNames = {QStringLiteral("Быт"), QStringLiteral("Бт"), QStringLiteral("Gen 1")};
    writer.WriteBibleItem(verse, BibleRowCaption(verse));
    TQuote runs(0, 42, 0, 0);
    runs.Reference = QStringLiteral("Иоанна 1:1-3,5");
    runs.Quote = QStringLiteral("1 В начале было Слово");
    runs.QuoteFont = QStringLiteral("Arial");
    runs.QuoteCharSet = 204;
    runs.ModuleShortName = QStringLiteral("RST");
    runs.ModuleShortNameSecond = QStringLiteral("KJV");
    // Unlike the zero-based positions, the ranges hold verse numbers as printed: 1 to 3 and 5 to 5
    // are the "1-3,5" of the reference. The first quote sets no ranges, so both shapes end up in
    // the file.
    runs.Ranges = std::make_unique<TVersRangeList>();
    *runs.Ranges->AddNew() = TVersRange(1, 3);
    *runs.Ranges->AddNew() = TVersRange(5, 5);
    writer.WriteBibleItem(runs, BibleRowCaption(runs));
    writer.EndJournal();
    writer.BeginJournal(TextJournalName);
    TQuote text;
    text.ClassIndex = TextEntryClass;
    text.Reference = QStringLiteral("Объявления");
    text.Quote = QStringLiteral("Молитвенное собрание | в среду в 19:00");
    writer.WriteTextItem(text, TextRowCaption(text));
    writer.EndJournal();
    writer.BeginJournal(QStringLiteral("Songs"));
    TJournalSongsItem song;
    song.Module() = 0;
    song.Group() = 1;
    song.Song() = 12;
    song.Chunk() = 2;
    song.TextModuleName = QStringLiteral("Песни");
    song.SongName = QStringLiteral("Благодать");
    song.SongChunkName = QStringLiteral("Припев");
    song.SongChunkText = QStringLiteral("Слава\r\nСлава Тебе\r\n");
    // WriteSongsItem is handed the bare XML writer, so the item element is opened and closed
    // around it here. Both calls must stay between BeginJournal and EndJournal.
    writer.Xml().writeStartElement(JournalItemName);
    WriteSongsItem(writer.Xml(), song);
    writer.Xml().writeEndElement();
    writer.EndJournal();
    // Taken after the last journal is closed, so one file holds the Bible, text and songs journals
    // together. The same bytes serve the journal and the plan target.
    const QByteArray all = writer.Bytes();
    seed("journal", "all-modes.ini", all);
    seed("plan", "all-modes.lplb", all);

    // Two journals opened and closed with no item between them, for the readers' path through an
    // empty list.
    TJournalWriter empty;
    empty.BeginJournal(BibleJournalName);
    empty.EndJournal();
    empty.BeginJournal(TextJournalName);
    empty.EndJournal();
    const QByteArray none = empty.Bytes();
    seed("journal", "empty.ini", none);
    seed("plan", "empty.lplt", none);
}

void hotKeySets()
{
    const QString path = Fuzz::Folder() + QStringLiteral("hotkeys.ini");
    // TMemIniFile loads a file that already exists, so one left from an earlier run would mix its
    // sets into this seed.
    QFile::remove(path);
    TMemIniFile sets(path);
    const char *rows[][2] = {{"ShowSlide", "F5"},  {"HideSlide", "Esc"}, {"Search", "Ctrl+F3"}, {"FastInput", "(None)"},
                             {"Plan", "Shift+F2"}, {"MainWin", ""},       {"ScreenShot", "F11"}};
    for (const auto &row : rows)
        sets.WriteString(QStringLiteral("Вечер"), QLatin1String(row[0]), QLatin1String(row[1]));
    sets.WriteString(QStringLiteral("Morning set"), QStringLiteral("ShowSlide"), QStringLiteral("F8"));
    // Until this call the sets exist in memory only, and reading the path would miss them.
    sets.UpdateFile();
    seed("hotkeysets", "two-sets.ini", fileBytes(path));
}

void songExports()
{
    // The source folder is fixed when the program is built, as a literal joined to the path, so
    // the samples are found from whatever directory the program is run in.
    const QString folder = QStringLiteral(LUMI_SOURCE_DIR "/tests/plugins/data/");
    for (const char *name : {"songs-gen1-lf.sps", "songs-gen1-crlf-bom.sps", "songs-cp1251-crlf.sps", "songs-gen2.sps",
                             "songs-three-lines.sps"})
        seed("sps", name, fileBytes(folder + QLatin1String(name)));
    seed("sps", "generated-3.sps", SpsExport(3));
}

void pictures()
{
    // This seed and the next share picture and quality and differ only in the order of the scans,
    // so the JPEG code is reached by a baseline and a progressive file. Sizes stay at a few pixels
    // to keep the corpus small.
    seed("picture", "rgb.jpg", pictureBytes(gradient(24, 16, QImage::Format_RGB32), "JPG", 40));
    seed("picture", "progressive.jpg", pictureBytes(gradient(24, 16, QImage::Format_RGB32), "JPG", 40, true));
    seed("picture", "grey.jpg", pictureBytes(gradient(16, 8, QImage::Format_Grayscale8), "JPG", 40));
    seed("picture", "alpha.png", pictureBytes(gradient(12, 8, QImage::Format_ARGB32), "PNG"));
    seed("picture", "grey-alpha.png", pictureBytes(gradient(12, 8, QImage::Format_Grayscale16), "PNG"));
    seed("picture", "palette.png", pictureBytes(gradient(12, 8, QImage::Format_Indexed8), "PNG"));
    seed("picture", "rgb.bmp", pictureBytes(gradient(6, 4, QImage::Format_RGB32), "BMP"));
    // Qt reads GIF but does not write it: a 2 x 2 picture of two colours with
    // a comment, as small as the format allows.
    seed("picture", "comment.gif",
         QByteArray::fromHex("474946383961020002008000000000000000ffffff21fe0568656c6c6f002c000000000200020000"
                             "02028451003b"));
    // An RLE8 bitmap of 4 x 2 in two colours, runs and an end of line as
    // encoders write them (Qt writes bitmaps uncompressed only).
    seed("picture", "rle8.bmp",
         QByteArray::fromHex("424d46000000000000003e00000028000000040000000200000001000800010000000800000000000000"
                             "00000000020000000000000000000000ffffff000401000004000001"));
    // A GIF whose screen (1026 x 16638) is far larger than its one picture
    // of 1 x 1, in 42 bytes.
    seed("picture", "screen.gif",
         QByteArray::fromHex("4749463839610204fe40800000000000ffffff21fe03414243002c000000000100010000020244"
                             "01003b"));
}

void templates()
{
    // Declared before the surfaces, whose blocks end earlier, so it outlives both of them.
    ScopedParams params;
    const QByteArray png = pictureBytes(gradient(8, 6, QImage::Format_ARGB32), "PNG");
    QDir().mkpath(Fuzz::Folder() + QStringLiteral("Templates"));
    // QFile::copy creates no folders, which is why the Templates folder is made first. It also
    // leaves an existing target file as it is.
    QFile::copy(QStringLiteral(LUMI_SOURCE_DIR "/sample/Templates/Default.sch"),
                Fuzz::Folder() + QStringLiteral("Templates/Default.sch"));
    {
        TOutScreenSurface surface;
        setUpStyle(surface);
        layOut(surface, 192, 108);
        if (!surface.LoadScheme(nullptr, QStringLiteral("Default"), nullptr))
            std::exit(1);
        // Both blocks save under the name "seed" and so write the same file. The seeds of this
        // block must be taken before the next one saves.
        surface.SaveScheme(QStringLiteral("seed"));
        seed("template", "default.txt", fileBytes(Fuzz::Folder() + QStringLiteral("Templates/seed.sch")));
        seed("designer", "default.txt", fileBytes(Fuzz::Folder() + QStringLiteral("Templates/seed.sch")));
    }
    {
        TOutScreenSurface surface;
        setUpStyle(surface);
        layOut(surface, 192, 108);
        surface.FBackImg = QStringLiteral("pic.png");
        addObject(surface, {sotQuote1, 5, 5, 90, 60});
        addObject(surface, {sotReferCommon, 5, 70, 90, 10});
        addObject(surface, {sotPrevPage, 1, 90, 4, 8});
        addObject(surface, {sotNextPage, 95, 90, 4, 8});
        addObject(surface, {sotText, 5, 85, 40, 10});
        TOutScrObjCoord *picture = addObject(surface, {sotImage, 60, 80, 30, 15});
        picture->Params1().Image = QStringLiteral("pic.png");
        picture->Params1().ImageMask = QStringLiteral("pic.png");
        picture->Params1().Animation = true;
        // Sets the two lowest bits and puts 3 into the bits above them: 1 | 2 | 12 = 15.
        picture->Params1().FX = 1 | 2 | (3 << 2);
        picture->Params1().TimeLength = 500;
        // Comes after the settings above so that the second set of parameters equals the first; a
        // field set later on Params1 would make them differ.
        picture->Params2() = picture->Params1();
        surface.SaveScheme(QStringLiteral("seed"));
        // The objects refer to pic.png by name only, so the picture itself travels as a second
        // piece behind the template.
        seed("template", "objects.txt", Fuzz::Join({fileBytes(Fuzz::Folder() + QStringLiteral("Templates/seed.sch")), png}));
        seed("designer", "objects.txt", Fuzz::Join({fileBytes(Fuzz::Folder() + QStringLiteral("Templates/seed.sch")), png}));
    }
    // One object more than a template may hold: refused before it is built.
    QByteArray many = "<LumiscriptScheme><Scheme BackImg=\"pic.png\">";
    for (int i = 0; i <= TemplateMaxObjects; ++i)
        many += "<Object/>";
    // Put together as text instead of being saved from a surface, and given to the template target
    // alone.
    seed("template", "many-objects.txt", many + "</Scheme></LumiscriptScheme>");
}

} // namespace

// A wrong call returns 2, which tells it apart from the 1 of a failed step. SetUp has to run
// before the groups ask for the scratch folder, and the output folder must be stored before the
// first seed is written.
int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    Fuzz::SetUp();
    loadTestFonts();
    // Command line arguments arrive in the system's file name encoding, so a folder with non-Latin
    // letters needs this conversion.
    g_out = QFile::decodeName(argv[1]);
    containers();
    books();
    wordIndexes();
    settings();
    languages();
    journals();
    hotKeySets();
    songExports();
    pictures();
    templates();
    return 0;
}
