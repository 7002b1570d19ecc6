/*
 * Saves sample modules as containers, checks the bytes on disk, and loads them back or damages
 * them first to see how they are refused. A container is either a module file of its own or a
 * cache inside a book folder, which also lists the folder's files and goes stale when one of them
 * changes. The tests share a fixture whose cache object keeps the result and error text of its
 * latest call, so these are checked right after it. Errors meant for the window go to a recorder,
 * and the number of its messages tells reported failures from silent ones.
 */
#include "modules/CacheModuleUnit.h"
#include "platform/SystemErrorUnit.h"
#include "core/StreamUnit.h"
#include "platform/FileUtils.h"

#include "EngineErrorRecorder.h"
#include "ModuleSamples.h"
#include "TempDataFolder.h"
#include "tests/TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

namespace {

using ModuleSamples::bodyBytes;
using ModuleSamples::expectSameModule;
using ModuleSamples::fakeJpeg;
using ModuleSamples::fillBible;
using ModuleSamples::fillSongbook;

QByteArray readRaw(const QString &path)
{
    QByteArray data;
    FileUtils::readWholeFile(path, data);
    return data;
}

// The ASSERT leaves only this function, so a test goes on after a failed open. The file is closed
// when the function returns, and the bytes can then be read back through another handle.
void writeRaw(const QString &path, const QByteArray &data)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(data);
}

// Reads four bytes with the lowest first, at any alignment. Nothing checks the range, so the data
// must reach at least to at + 4.
quint32 u32At(const QByteArray &data, qsizetype at)
{
    return qFromLittleEndian<quint32>(data.constData() + at);
}

// Where the compressed body of a container starts.
qsizetype bodyOffset(const QByteArray &file)
{
    // The names and the file list before the body vary in length, so the offset cannot be a
    // constant. Reading up to the end of the list leaves the stream exactly at the body. The
    // buffer must get its data before it is opened, since QBuffer ignores setData while open.
    QBuffer stream;
    stream.setData(file);
    stream.open(QIODevice::ReadOnly);
    TClassesList<TModuleFile> files;
    TCacheModule::ReadFileList(stream, files);
    return stream.pos();
}

// A DOS stamp moved by whole seconds.
qint32 shifted(qint32 stamp, int seconds)
{
    // Goes through a real date because a DOS stamp packs its fields into bits and a plain addition
    // would not carry from seconds to minutes. A stamp counts in steps of two seconds, so a shift
    // of one second could be lost.
    return DosDateTime(DosDateTimeToDateTime(stamp).addSecs(seconds));
}

// Gives each test its own data folder, a cache object and a recorder for the messages, so neither
// files nor reported errors pass from one test to another.
class CacheModule : public TempDataFolderTest
{
protected:
    CacheModule() { cache.ErrorHost = &host; }

    QString path(const QString &name) const { return dir.filePath(name); }

    // A module file; Bible-text module files are written only beside a "bibleqt.ini".
    QString saveSample(TModuleKind kind, const QString &name)
    {
        // Returns the full path of the written file. The save is checked with EXPECT because an
        // ASSERT cannot be used in a function that returns a value.
        TModuleItem m;
        kind == mkSongbook ? fillSongbook(m) : fillBible(m);
        if (kind == mkBibleText)
            writeRaw(path("bibleqt.ini"), "BookQty = 0\r\n");
        m.Path = path(name);
        EXPECT_TRUE(cache.SaveModule(&m)) << cache.LastError().toStdString();
        return m.Path;
    }

    // A BibleQuote folder: two listed books, one present (named in another
    // letter case), one missing.
    QString makeFolder()
    {
        // The ini also holds a commented-out PathName, which must not count as a book, and one
        // entry without blanks around its "=", which must. The folder path ends with a slash, so
        // file names can be appended to it directly.
        const QString folder = path("rst/");
        QDir().mkpath(folder);
        writeRaw(folder + "bibleqt.ini", "BibleName = Synodal\r\n// PathName = ignored.htm\r\nBookQty = 2\r\n"
                                          "PathName = gen.htm\r\nFullName = Genesis\r\n"
                                          "PathName=missing.htm\r\n");
        writeRaw(folder + "Gen.HTM", "<h4>1</h4><p>1 In the beginning");
        return folder;
    }

    TCacheModule cache;
    // The window's part: what the reader reports.
    EngineErrorRecorder host;
    // A reference to the recorder's list and not a copy, so it shows each new message as soon as
    // it is reported.
    QList<TEngineError> &messages = host.errors;
};

} // namespace

TEST_F(CacheModule, HeaderNamesBodyAndPicturesAreWhereTheFormatSays)
{
    // Pins the layout of a songbook file byte by byte: a header of 72 bytes, the two names, an
    // empty file list, the compressed body, then the pictures.
    TModuleItem m;
    fillSongbook(m);
    m.Path = path("songs.lmm");
    ASSERT_TRUE(cache.SaveModule(&m));
    EXPECT_TRUE(cache.Created);
    EXPECT_TRUE(m.Cached);
    const QByteArray file = readRaw(m.Path);
    const QByteArray body = bodyBytes(m);

    EXPECT_EQ(file.left(16), QByteArray("LumiscriptModule"));
    EXPECT_EQ(file.mid(16, 4), QByteArray::fromHex("02010000"));
    // The size of the body as packed in the file, kept for reading it below. The field right after
    // it, at 24, holds the size once unpacked, so a reader knows both before it touches the body.
    const quint32 compressedSize = u32At(file, 20);
    EXPECT_EQ(u32At(file, 24), quint32(body.size()));
    EXPECT_EQ(u32At(file, 28), 1u);
    EXPECT_EQ(u32At(file, 32), 204u);
    // The zero padding fills bytes 36 to 71, which is why the names start at 72.
    EXPECT_EQ(file.mid(36, 36), QByteArray(36, '\0'));

    QBuffer stream;
    stream.setData(file);
    stream.open(QIODevice::ReadOnly);
    stream.seek(72);
    // From here the fields have no fixed place: each read moves the stream on by the length it
    // finds, so the order of these reads is the order of the format.
    EXPECT_EQ(ReadStreamString(stream), m.ShortName);
    EXPECT_EQ(ReadStreamString(stream), m.Name);
    EXPECT_EQ(ReadStreamInt(stream), 0); // no file list for a module file
    const QByteArray compressed = ReadStreamBytes(stream, compressedSize);
    EXPECT_EQ(quint8(compressed[0]), 0x78); // a zlib stream
    QByteArray plain(body.size(), '\0');
    // Passed in as the room available and returned as the length written. The room is exactly the
    // expected size, so a body that unpacks to more makes uncompress fail.
    uLongf plainLength = uLongf(plain.size());
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef *>(plain.data()), &plainLength,
                         reinterpret_cast<const Bytef *>(compressed.constData()), uLong(compressed.size())),
              Z_OK);
    EXPECT_EQ(plain, body);

    // The pictures follow the compressed body: their count, then a key, a name and the JPEG bytes
    // for each. No length is stored before the JPEG bytes, so a reader has to find their end from
    // the picture itself.
    EXPECT_EQ(ReadStreamInt(stream), 3);
    for (qsizetype i = 0; i < 3; ++i) {
        const TBackImageItem *item = m.BackImages->GetObject(i);
        EXPECT_EQ(ReadStreamString(stream), item->Key);
        EXPECT_EQ(ReadStreamString(stream), item->Name);
        EXPECT_EQ(ReadStreamBytes(stream, item->Picture.size()), item->Picture);
    }
    // Nothing may follow the last picture.
    EXPECT_TRUE(stream.atEnd());
}

TEST_F(CacheModule, WrittenModulesReadBackEqualAndRewriteIdentically)
{
    for (TModuleKind kind : {mkBibleText, mkSongbook}) {
        TModuleItem original;
        kind == mkSongbook ? fillSongbook(original) : fillBible(original);
        const QString first = saveSample(kind, "first.lmm");

        TModuleItem loaded;
        loaded.Path = first;
        // Set to a kind that neither sample has, so the right kind after the load can only have
        // come from the file.
        loaded.Kind = TModuleKind(5);
        ASSERT_TRUE(cache.LoadModule(&loaded)) << cache.LastError().toStdString();
        EXPECT_EQ(cache.ContainerPath, first);
        expectSameModule(original, loaded);

        // Writing the loaded module again must give the same bytes, which catches both a stored
        // field that the load drops and a writer whose output varies from one save to the next.
        loaded.Path = path("second.lmm");
        ASSERT_TRUE(cache.SaveModule(&loaded));
        EXPECT_EQ(readRaw(loaded.Path), readRaw(first)) << kind;
    }
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(CacheModule, GoldenFilesPinTheFormat)
{
    for (auto [kind, name] : {std::pair{mkBibleText, "bible.lmm"}, std::pair{mkSongbook, "songbook.lmm"}}) {
        const QByteArray written = readRaw(saveSample(kind, name));
        const QByteArray golden = readRaw(testData(name));
        // The differing bytes are kept outside the test's own folder so that they can be examined
        // after the run. The failure does not stop the loop body, and the checked-in file is still
        // read below.
        if (written != golden) {
            const QString actual = QDir::temp().filePath(QString::fromLatin1(name) + ".actual");
            writeRaw(actual, written);
            ADD_FAILURE() << name << " differs from the checked-in file; written bytes are in " << actual.toStdString();
        }
        // The checked-in file reads as the sample, whatever the writer does.
        TModuleItem expected, loaded;
        kind == mkSongbook ? fillSongbook(expected) : fillBible(expected);
        loaded.Path = testData(name);
        ASSERT_TRUE(cache.LoadModule(&loaded)) << name;
        expectSameModule(expected, loaded);
    }
}

TEST_F(CacheModule, FolderCacheFollowsTheFolderFiles)
{
    const QString folder = makeFolder();
    TModuleItem m;
    fillBible(m);
    // A stored path: relative to the data folder, with backslashes.
    m.Path = "rst\\";
    ASSERT_TRUE(cache.SaveModule(&m)) << cache.LastError().toStdString();
    EXPECT_EQ(cache.ContainerPath, folder + "lumiscript.cache");

    QFile container(cache.ContainerPath);
    ASSERT_TRUE(container.open(QIODevice::ReadOnly));
    TClassesList<TModuleFile> stored;
    TCacheModule::ReadFileList(container, stored);
    // Two books and the ini itself, which comes last. The missing book is listed too, with size
    // and date 0.
    ASSERT_EQ(stored.Count(), 3);
    qint32 bookStamp = 0, iniStamp = 0;
    ASSERT_TRUE(FileDosDateTime(folder + "Gen.HTM", bookStamp));
    ASSERT_TRUE(FileDosDateTime(folder + "bibleqt.ini", iniStamp));
    // The name is stored as the ini spells it, while size and date come from "Gen.HTM" on the
    // disk, so the file must be found without regard to letter case.
    EXPECT_EQ(stored[0]->FileName, "gen.htm");
    EXPECT_EQ(stored[0]->Size, QFileInfo(folder + "Gen.HTM").size());
    EXPECT_EQ(stored[0]->Date, bookStamp);
    EXPECT_EQ(stored[1]->FileName, "missing.htm");
    EXPECT_EQ(stored[1]->Size, 0);
    EXPECT_EQ(stored[1]->Date, 0);
    EXPECT_EQ(stored[2]->FileName, "bibleqt.ini");
    EXPECT_EQ(stored[2]->Date, iniStamp);
    container.close();

    QString name, shortName;
    EXPECT_TRUE(cache.CheckCache(folder, name, shortName));
    EXPECT_EQ(name, m.Name);
    EXPECT_EQ(shortName, m.ShortName);
    EXPECT_EQ(cache.Header.Kind, mkBibleText);

    // A book edited after caching: new size, then the old size with a new date.
    writeRaw(folder + "Gen.HTM", "<h4>1</h4><p>1 In the beginning!");
    // The new text is one character longer, so the size alone is enough to make the cache stale.
    EXPECT_FALSE(cache.CheckCache(folder, name, shortName));
    EXPECT_EQ(cache.LastResult(), TCacheModule::crStale);
    // Filled with a songbook, so that a load which is refused but has already begun to overwrite
    // the module would show in its songs.
    TModuleItem kept;
    fillSongbook(kept);
    kept.Path = folder;
    EXPECT_FALSE(cache.LoadModule(&kept));
    EXPECT_EQ(cache.LastResult(), TCacheModule::crStale);
    EXPECT_EQ(kept.Songs->Count(), 3); // untouched
    writeRaw(folder + "Gen.HTM", "<h4>1</h4><p>1 In the beginning");
    ASSERT_TRUE(SetFileDosDateTime(folder + "Gen.HTM", shifted(bookStamp, 2))); // one DOS time step later
    EXPECT_FALSE(cache.CheckCache(folder, name, shortName));
    // With the old size and the old stamp back, the same cache file counts as current again
    // without being rewritten.
    ASSERT_TRUE(SetFileDosDateTime(folder + "Gen.HTM", bookStamp));
    EXPECT_TRUE(cache.CheckCache(folder, name, shortName));
    TModuleItem loaded;
    loaded.Path = folder;
    ASSERT_TRUE(cache.LoadModule(&loaded));
    expectSameModule(m, loaded);

    // Without a readable "bibleqt.ini" there is nothing to compare.
    QFile::remove(folder + "bibleqt.ini");
    EXPECT_TRUE(cache.CheckCache(folder, name, shortName));
    // ... and a Bible-text module can no longer be written there.
    EXPECT_FALSE(cache.SaveModule(&m));
    // A refusal has its own result, apart from a save that was tried and failed.
    EXPECT_EQ(cache.LastResult(), TCacheModule::crSaveRefused);
    // Neither a stale cache nor a refused save is worth a message to the user.
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(CacheModule, ModuleFileDependsOnlyOnItsHeader)
{
    makeFolder();
    // Saved into the book folder on purpose: the file has no list of folder files, so the changed
    // book beside it must not make it stale.
    const QString file = saveSample(mkSongbook, "rst/songs.lmm");
    writeRaw(path("rst/Gen.HTM"), "changed");
    QString name, shortName;
    EXPECT_TRUE(cache.CheckCache(file, name, shortName));
    EXPECT_EQ(cache.Header.Kind, mkSongbook);

    QByteArray bytes = readRaw(file);
    // The version is stored with its low byte first: 02 01 is 258, and 03 01 is 256 + 3 = 259.
    bytes[16] = 3; // version 259
    writeRaw(file, bytes);
    EXPECT_FALSE(cache.CheckCache(file, name, shortName));
    // Both names were filled by the successful check above, so finding them empty shows that a
    // failed check clears them.
    EXPECT_TRUE(name.isEmpty());
    EXPECT_TRUE(shortName.isEmpty());
    EXPECT_EQ(cache.LastResult(), TCacheModule::crNotContainer);

    // Stored paths are relative to the data folder.
    EXPECT_FALSE(cache.CheckCache("first.lmm", name, shortName));
    EXPECT_EQ(cache.LastResult(), TCacheModule::crMissing);
    saveSample(mkSongbook, "first.lmm");
    EXPECT_TRUE(cache.CheckCache("first.lmm", name, shortName));
}

TEST_F(CacheModule, HeaderCharsetZeroLoadsAsOne)
{
    TModuleItem m;
    fillSongbook(m);
    m.Charset = 0;
    m.Path = path("zero.lmm");
    ASSERT_TRUE(cache.SaveModule(&m));
    // The file keeps the 0 as it was given; the change to 1 happens on loading and not on saving.
    EXPECT_EQ(u32At(readRaw(m.Path), 32), 0u);
    TModuleItem loaded;
    loaded.Path = m.Path;
    ASSERT_TRUE(cache.LoadModule(&loaded));
    EXPECT_EQ(loaded.Charset, 1);
    EXPECT_TRUE(loaded.HasCharset);
}

TEST_F(CacheModule, BackgroundPictures)
{
    TModuleItem m;
    fillSongbook(m);
    m.BackImages->Clear();
    // Out of key order (which ignores letter case), an empty picture, one with
    // bytes after its end marker.
    const char *keys[] = {"zeta", "alpha", "Mid"};
    for (const char *key : keys) {
        // AddNew returns the index of the new entry, which is then used to reach the entry itself.
        // The entries stay in the order they were added, and the two lines after the loop rely on
        // that: 1 is "alpha", 2 is "Mid".
        TBackImageItem *item = m.BackImages->GetObject(m.BackImages->AddNew(key));
        item->Key = key;
        item->Name = QStringLiteral("name of %1").arg(key);
        item->Picture = fakeJpeg(key[0]);
    }
    m.BackImages->GetObject(1)->Picture.clear();
    // Copied before the trailing bytes are added, so despite its name it holds the picture without
    // them. That is what must come back: the end of a picture is found from its own markers, and
    // stray bytes after it would be taken for the next key.
    const QByteArray withTrailer = m.BackImages->GetObject(2)->Picture;
    m.BackImages->GetObject(2)->Picture += "trailing bytes";
    m.Path = path("pictures.lmm");
    ASSERT_TRUE(cache.SaveModule(&m)) << cache.LastError().toStdString();

    TModuleItem loaded;
    loaded.Path = m.Path;
    ASSERT_TRUE(cache.LoadModule(&loaded)) << cache.LastError().toStdString();
    ASSERT_EQ(loaded.BackImages->Count(), 3);
    // Ordered by letters alone; by character code "Mid" would come first, since "M" is 77 and "a"
    // is 97.
    const char *sorted[] = {"alpha", "Mid", "zeta"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(loaded.BackImages->Strings(i), sorted[i]);
        EXPECT_EQ(loaded.BackImages->GetObject(i)->Key, sorted[i]);
        EXPECT_EQ(loaded.BackImages->GetObject(i)->Name, QStringLiteral("name of %1").arg(sorted[i]));
    }
    // An empty picture takes up no bytes, and the next entry must still be read from the right
    // place.
    EXPECT_TRUE(loaded.BackImages->GetObject(0)->Picture.isEmpty());
    EXPECT_EQ(loaded.BackImages->GetObject(1)->Picture, withTrailer);
    EXPECT_EQ(loaded.BackImages->GetObject(2)->Picture, fakeJpeg('z'));

    // A songbook file that ends with its body has no pictures.
    const QByteArray file = readRaw(m.Path);
    // Cuts right after the packed body, whose size stands at offset 20, so that even the picture
    // count is gone. The module is loaded into again with its three pictures still in it, and they
    // must be replaced by none.
    writeRaw(m.Path, file.left(bodyOffset(file) + u32At(file, 20)));
    ASSERT_TRUE(cache.LoadModule(&loaded));
    EXPECT_EQ(loaded.BackImages->Count(), 0);
    EXPECT_EQ(loaded.Songs->Count(), 3);
}

TEST_F(CacheModule, RealJpegPicturesKeepTheirBoundaries)
{
    if (!QImageWriter::supportedImageFormats().contains("jpeg"))
        GTEST_SKIP() << "no JPEG writer";
    TModuleItem m;
    fillSongbook(m);
    for (int i = 0; i < m.BackImages->Count(); ++i) {
        // Widths are 40, 47 and 54 and the qualities 50, 70 and 90, so the three files differ in
        // size and a wrong boundary cannot go unnoticed by chance.
        QImage image(40 + 7 * i, 30, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(100 * i, 200, 200));
        // The buffer writes straight into the picture of the module, so no copy is needed after
        // the image is saved.
        QBuffer jpeg(&m.BackImages->GetObject(i)->Picture);
        jpeg.open(QIODevice::WriteOnly);
        ASSERT_TRUE(image.save(&jpeg, "JPEG", 50 + 20 * i));
        EXPECT_EQ(JpegStreamLength(jpeg.data()), jpeg.data().size());
    }
    m.Path = path("real.lmm");
    ASSERT_TRUE(cache.SaveModule(&m));
    TModuleItem loaded;
    loaded.Path = m.Path;
    ASSERT_TRUE(cache.LoadModule(&loaded));
    expectSameModule(m, loaded);
    QImage back;
    EXPECT_TRUE(back.loadFromData(loaded.BackImages->GetObject(2)->Picture, "JPEG"));
    // The third picture was made 40 + 7 * 2 = 54 wide.
    EXPECT_EQ(back.width(), 54);
}

TEST_F(CacheModule, JpegStreamLength)
{
    const QByteArray jpeg = fakeJpeg('x');
    EXPECT_EQ(JpegStreamLength(jpeg), jpeg.size());
    // The second argument is where the picture starts. The two bytes before it and the four after
    // it are not counted.
    EXPECT_EQ(JpegStreamLength("ab" + jpeg + "tail", 2), jpeg.size());
    // Zero means that no JPEG starts there; -1 is kept for data that starts as one but breaks off
    // or does not hold together.
    EXPECT_EQ(JpegStreamLength("not a picture"), 0);
    EXPECT_EQ(JpegStreamLength(QByteArray()), 0);
    // Starts at 2 because the first two bytes are the start marker: with them in place the data
    // counts as a JPEG, and each shorter length must be recognised as incomplete.
    for (qsizetype cut = 2; cut < jpeg.size(); ++cut)
        EXPECT_EQ(JpegStreamLength(jpeg.left(cut)), -1) << cut;
    QByteArray badSegment = jpeg;
    // Bytes 0 and 1 are the start marker, 2 and 3 the segment's marker, and 4 is the high byte of
    // its length. Setting it to FF makes the length at least 65280.
    badSegment[4] = char(0xFF); // segment length beyond the data
    EXPECT_EQ(JpegStreamLength(badSegment), -1);
}

TEST_F(CacheModule, FailedSavesKeepTheOldFile)
{
    const QString file = saveSample(mkSongbook, "keep.lmm");
    const QByteArray before = readRaw(file);
    // Each case spoils one thing in a fresh sample and saves it over a good file. The 70000
    // characters of the first are more than a two-byte length can express, which ends at 65535.
    struct Case
    {
        const char *what;
        std::function<void(TModuleItem &)> spoil;
    } cases[] = {
        {"text too long for the format", [](TModuleItem &m) { m.Songs->Get(0)->Parts.Get(0)->Text = QString(70000, 'x'); }},
        {"picture that is not a JPEG", [](TModuleItem &m) { m.BackImages->GetObject(0)->Picture = "PNG data"; }},
        {"picture cut short", [](TModuleItem &m) { m.BackImages->GetObject(0)->Picture.chop(3); }},
    };
    for (const Case &c : cases) {
        TModuleItem m;
        fillSongbook(m);
        c.spoil(m);
        m.Path = file;
        EXPECT_FALSE(cache.SaveModule(&m)) << c.what;
        EXPECT_EQ(cache.LastResult(), TCacheModule::crSaveFailed) << c.what;
        EXPECT_FALSE(cache.LastError().isEmpty()) << c.what;
        EXPECT_FALSE(m.Cached);
        // The bytes must be the old ones to the last, so a failed save may not have begun to write
        // into the file itself.
        EXPECT_EQ(readRaw(file), before) << c.what;
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"keep.lmm"}); // no temporary left behind

    TModuleItem bible;
    fillBible(bible);
    bible.Path = path("lonely.lmm"); // no "bibleqt.ini" beside it
    EXPECT_FALSE(cache.SaveModule(&bible));
    EXPECT_EQ(cache.LastResult(), TCacheModule::crSaveRefused);
    EXPECT_FALSE(QFile::exists(bible.Path));
    bible.Path.clear();
    // Made a songbook so that the rule about the ini no longer applies and the empty path is the
    // only reason left to refuse.
    bible.Kind = mkSongbook;
    EXPECT_FALSE(cache.SaveModule(&bible));
    EXPECT_EQ(cache.LastResult(), TCacheModule::crSaveRefused);
}

// A songbook kept outside the data folder whose save was killed a moment
// ago (the program restarted at once): the copy that save left beside it, as
// large as the songbook, goes when the songbook is opened, not at its next save.
TEST_F(CacheModule, OpeningASongbookRemovesWhatItsKilledSaveLeft)
{
    ASSERT_TRUE(QDir().mkpath(path("elsewhere")));
    const QString file = saveSample(mkSongbook, "elsewhere/Songs.lmm");
    const QByteArray saved = readRaw(file);
    // Ten bytes short, like a copy whose writing was interrupted. The name is that of the songbook
    // with a suffix added, which ties the leftover to its module.
    writeRaw(file + ".lumitmp-3kq0zp", saved.left(saved.size() - 10));
    TModuleItem songs;
    songs.Path = file;
    ASSERT_TRUE(cache.LoadModule(&songs));
    // Hidden files are listed as well, so a leftover cannot escape the check by its name.
    EXPECT_EQ(QDir(path("elsewhere")).entryList(QDir::Files | QDir::Hidden), QStringList{"Songs.lmm"});
    EXPECT_EQ(readRaw(file), saved);
}

// "BookQty" is only an upper bound: the list ends with the book entries, and
// never holds more books than a module can have.
TEST_F(CacheModule, FileListEndsWithTheBookEntries)
{
    const QString folder = path("big/");
    QDir().mkpath(folder);
    writeRaw(folder + "gen.htm", "<h4>1</h4><p>1 In the beginning");
    QList<QStringList> lists;
    // The ini has one book each time and only the count changes, so the three lists must be equal.
    // Memory or time spent in proportion to the count would show with 60000000.
    for (const char *count : {"1", "3000000", "60000000"}) {
        SCOPED_TRACE(count);
        writeRaw(folder + "bibleqt.ini", QByteArray("BibleName = Big\r\nBookQty = ") + count +
                                              "\r\nPathName = gen.htm\r\nFullName = Genesis\r\n");
        TClassesList<TModuleFile> files;
        TCacheModule::ListModuleFiles(folder, files);
        QStringList names;
        for (const TModuleFile *f : files)
            names.append(f->FileName);
        lists.append(names);

        TModuleItem m;
        fillBible(m);
        m.Path = folder;
        // The ini has just been rewritten with a count of another length, so the cache of the
        // round before no longer fits and must be saved anew before it is checked.
        ASSERT_TRUE(cache.SaveModule(&m)) << cache.LastError().toStdString();
        QString name, shortName;
        EXPECT_TRUE(cache.CheckCache(folder, name, shortName));
    }
    EXPECT_EQ(lists[0], (QStringList{"gen.htm", "bibleqt.ini"}));
    EXPECT_EQ(lists[1], lists[0]);
    EXPECT_EQ(lists[2], lists[0]);

    QByteArray ini = "BookQty = 40000\r\n";
    // Writes 100 entries more than a module may have. The list must stop at the limit, and the one
    // entry beyond it is the ini.
    for (int i = 0; i < MaxModuleBooks + 100; ++i)
        ini += "PathName = b" + QByteArray::number(i) + ".htm\r\n";
    writeRaw(folder + "bibleqt.ini", ini);
    TClassesList<TModuleFile> files;
    TCacheModule::ListModuleFiles(folder, files);
    ASSERT_EQ(files.Count(), MaxModuleBooks + 1);
    EXPECT_EQ(files[MaxModuleBooks - 1]->FileName, QStringLiteral("b%1.htm").arg(MaxModuleBooks - 1));
}

// Memory running out while a module is written is that save's failure with
// its reason, as any other: the old file stays and the program goes on. The
// save runs in a child process whose address space is held just above what
// it has, so that writing a body of 120 MB cannot succeed.
TEST_F(CacheModule, MemoryRunningOutDuringASaveFailsThatSave)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers' shadow memory does not fit under an address-space limit";
#endif
    const QString file = saveSample(mkSongbook, "keep.lmm");
    const QByteArray before = readRaw(file);
    TModuleItem big;
    fillSongbook(big);
    // The parts share one text: small in memory, 120 MB once written out.
    const QString text(30000, QChar(u'ж'));
    TSongName *song = big.Songs->Get(0);
    for (int i = 0; i < 2000; ++i)
        song->Parts.AddNew()->Text = text;
    big.Path = file;

    // Empties the output buffers before the fork; the child would otherwise hold a copy of what is
    // pending and could print it a second time.
    fflush(nullptr);
    // The limit cannot be tried in the test process itself, as every later allocation there would
    // be bound by it. The child has its own copy of the memory and shares only the files.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The first number in statm is the size of the whole address space in pages, which is what
        // RLIMIT_AS limits.
        long mappedPages = 0;
        if (FILE *statm = fopen("/proc/self/statm", "r")) {
            if (fscanf(statm, "%ld", &mappedPages) != 1)
                mappedPages = 0;
            fclose(statm);
        }
        // Leaves 64 MB above what is mapped now. With 50000 pages of 4096 bytes that is 204800000
        // + 67108864 = 271908864 bytes, too little for a body of 120 MB.
        const rlim_t size = rlim_t(mappedPages) * rlim_t(sysconf(_SC_PAGESIZE)) + (rlim_t(64) << 20);
        const rlimit limit{size, size};
        // Code 10 tells a limit that could not be set from the outcomes of the save, which use 0
        // to 3.
        if (mappedPages <= 0 || setrlimit(RLIMIT_AS, &limit) != 0)
            _exit(10);
        const bool saved = cache.SaveModule(&big);
        // Code 0 is the expected failure; 1 means that the save succeeded, 2 a wrong result and 3
        // a missing error text. _exit ends the child without destructors, which would remove the
        // folder that the parent still reads from, and without running the remaining tests.
        _exit(saved ? 1 : cache.LastResult() != TCacheModule::crSaveFailed ? 2 : cache.LastError().isEmpty() ? 3 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit code, so this must be checked before the code is
    // read.
    ASSERT_TRUE(WIFEXITED(status)) << "the save did not come back: signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(readRaw(file), before);
}

TEST_F(CacheModule, FailedLoadsReportAndLeaveTheModuleAsItWas)
{
    const QString file = saveSample(mkSongbook, "songs.lmm");
    TModuleItem target;
    fillBible(target);
    // Compares with a newly filled sample on each call. The target is used for every failed load
    // in this test, so a trace left by any of them is caught at the next call.
    auto expectUntouched = [&] {
        TModuleItem sample;
        fillBible(sample);
        expectSameModule(sample, target);
    };

    target.Path = path("absent.lmm");
    EXPECT_FALSE(cache.LoadModule(&target));
    EXPECT_EQ(cache.LastResult(), TCacheModule::crMissing);
    // A file that does not exist is a result for the caller but no message for the user.
    EXPECT_TRUE(messages.isEmpty());

    // Bad compressed data: the message without an error text.
    QByteArray bytes = readRaw(file);
    const qsizetype bodyAt = bodyOffset(bytes);
    // Leaves the first ten bytes of the body alone, so the zlib header is still good and the
    // failure comes from the data behind it. XOR with a value other than zero is certain to change
    // each byte.
    for (qsizetype i = bodyAt + 10; i < bodyAt + 20; ++i)
        bytes[i] = char(bytes[i] ^ 0x5A);
    writeRaw(file, bytes);
    target.Path = file;
    EXPECT_FALSE(cache.LoadModule(&target));
    EXPECT_EQ(cache.LastResult(), TCacheModule::crDamaged);
    ASSERT_EQ(messages.size(), 1);
    // Which module file, and why.
    EXPECT_EQ(messages[0].Text, QStringLiteral("Не удалось открыть текстовый модуль.\n") + file +
                                    "\nDamaged module data: the compressed body does not unpack");
    EXPECT_EQ(messages[0].Caption, QStringLiteral("Ошибка"));
    EXPECT_EQ(messages[0].Kind, MsgIcon::Error);
    expectUntouched();
    EXPECT_EQ(readRaw(file), bytes); // reading never changes the file

    // A body size the compressed data cannot produce is refused before any
    // memory is taken for it.
    bytes = readRaw(file);
    qToLittleEndian<quint32>(0xFFFFFFF0u, bytes.data() + 24);
    writeRaw(file, bytes);
    EXPECT_FALSE(cache.LoadModule(&target));
    EXPECT_TRUE(cache.LastError().contains(QStringLiteral("body size"))) << cache.LastError().toStdString();
    ASSERT_EQ(messages.size(), 2);
    // Drops the message just checked, so the next one is again at index 1.
    messages.removeLast();

    // Not a module file at all: reported with the reason.
    writeRaw(file, "plain text, not a module");
    EXPECT_FALSE(cache.LoadModule(&target));
    EXPECT_EQ(cache.LastResult(), TCacheModule::crNotContainer);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[1].Text, QStringLiteral("Не удалось открыть текстовый модуль.\n") + file + "\nNot a module file");
    expectUntouched();

    // A folder's damaged cache is not reported: the folder is read again instead.
    const QString folder = makeFolder();
    TModuleItem cached;
    fillBible(cached);
    cached.Path = folder;
    ASSERT_TRUE(cache.SaveModule(&cached));
    QByteArray cut = readRaw(folder + "lumiscript.cache");
    // Takes the last 20 bytes off the packed body, so the file is shorter than its header says.
    cut.chop(20);
    writeRaw(folder + "lumiscript.cache", cut);
    target.Path = folder;
    EXPECT_FALSE(cache.LoadModule(&target));
    EXPECT_EQ(cache.LastResult(), TCacheModule::crDamaged);
    QString name, shortName;
    EXPECT_FALSE(cache.CheckCache(folder, name, shortName));
    // Still the two messages from the module file: neither the load nor the check of the folder's
    // cache has added one.
    EXPECT_EQ(messages.size(), 2);
    expectUntouched();
}

TEST_F(CacheModule, UnreadableContainerIsReportedWithItsError)
{
    const QString file = saveSample(mkSongbook, "locked.lmm");
    // The file is there but may not be read, which must come out as a failed open and not as a
    // missing file.
    QFile::setPermissions(file, QFileDevice::WriteOwner);
    const ScopedPermissionChecks permissions;
    // Permission bits do not bind a privileged user such as root; without them in force the open
    // would succeed and the test would prove nothing.
    if (!permissions.active())
        GTEST_SKIP() << permissions.why();
    TModuleItem m;
    m.Path = file;
    EXPECT_FALSE(cache.LoadModule(&m));
    EXPECT_EQ(cache.LastResult(), TCacheModule::crOpenFailed);
    ASSERT_EQ(messages.size(), 1);
    // The module file, then the system's reason.
    EXPECT_EQ(messages[0].Text, cache.OpenFailedText + file + "\n" + SystemErrorText(EACCES));
    QString name, shortName;
    EXPECT_FALSE(cache.CheckCache(file, name, shortName));
    // The check reports this failure by itself, with the same text as the load.
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[1].Text, messages[0].Text);
}

TEST_F(CacheModule, WordIndexIsCurrentWhenItsDateMatches)
{
    // The extra dot in the name shows that only the last extension is exchanged: "Songs.v2.lmm"
    // goes with "Songs.v2.lmi".
    const QString songs = saveSample(mkSongbook, "Songs.v2.lmm");
    qint32 stamp = 0;
    ASSERT_TRUE(FileDosDateTime(songs, stamp));
    const QString folder = makeFolder();
    TModuleItem bible;
    fillBible(bible);
    bible.Path = folder;

    // The cases build on one another and must stay in this order: the second creates the index
    // that the third makes older, and the folder gets its index first and its cache only
    // afterwards. A folder without a cache has no date to compare, so there any index counts as
    // current.
    struct Case
    {
        const char *what;
        std::function<void()> prepare;
        QString path;
        bool current;
        QString indexName;
    } cases[] = {
        {"module file, no index", [] {}, songs, false, "Songs.v2.lmi"},
        {"module file, index of the same date",
         [&] {
             writeRaw(path("Songs.v2.lmi"), "index");
             SetFileDosDateTime(path("Songs.v2.lmi"), stamp);
         },
         songs, true, "Songs.v2.lmi"},
        {"module file, index two seconds older", [&] { SetFileDosDateTime(path("Songs.v2.lmi"), shifted(stamp, -2)); },
         songs, false, "Songs.v2.lmi"},
        {"folder without cache or index", [] {}, folder, false, "lumiscript.idx"},
        {"folder without cache, with an index", [&] { writeRaw(folder + "lumiscript.idx", "index"); }, folder, true,
         "lumiscript.idx"},
        {"folder with a cache of another date",
         [&] {
             // Inside a lambda an ASSERT leaves only the lambda, so after a failure here the
             // checks of this case still run.
             ASSERT_TRUE(cache.SaveModule(&bible));
             qint32 cacheStamp = 0;
             ASSERT_TRUE(FileDosDateTime(folder + "lumiscript.cache", cacheStamp));
             SetFileDosDateTime(folder + "lumiscript.idx", shifted(cacheStamp, -60));
         },
         folder, false, "lumiscript.idx"},
        {"folder with a cache of the index's date",
         [&] {
             // Read again from the file, since the stamp of the case before was local to its
             // lambda. Giving the index this very stamp is all that makes it current.
             qint32 cacheStamp = 0;
             ASSERT_TRUE(FileDosDateTime(folder + "lumiscript.cache", cacheStamp));
             SetFileDosDateTime(folder + "lumiscript.idx", cacheStamp);
         },
         folder, true, "lumiscript.idx"},
        {"neither a file nor a folder", [] {}, path("nothing.lmm"), false, "lumiscript.idx"},
    };
    // The name of the index is expected in every case, also when there is none or the path leads
    // nowhere, so a caller learns where to write a new one.
    for (const Case &c : cases) {
        c.prepare();
        QString indexName;
        EXPECT_EQ(cache.CheckIndex(c.path, indexName), c.current) << c.what;
        EXPECT_EQ(indexName, c.indexName) << c.what;
    }
}
