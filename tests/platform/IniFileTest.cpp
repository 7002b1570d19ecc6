/*
 * Checks two ini readers against files in temporary folders, mostly by comparing exact bytes or
 * parsed values. TMemIniFile works on a copy in memory and touches the file again at UpdateFile,
 * while TIniFile goes to the file for its reads and writes. A test usually lays down raw bytes
 * first, then opens an ini on them, changes it, and reads the result back through readBytes or a
 * second ini object. That order matters: bytes written after a TMemIniFile is constructed are not
 * in its copy, and its own changes are invisible to others until UpdateFile. Failure tests also
 * check that the old file survives.
 */
#include "platform/CodePage.h"
#include "platform/Exceptions.h"
#include "platform/IniFile.h"
#include "tests/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// GoogleTest builds a new fixture object for each test, so each one starts with an empty folder of
// its own, and QTemporaryDir deletes it with the fixture. Tests can therefore reuse the name
// test.ini.
class IniFileTest : public ::testing::Test
{
protected:
    QString path(const QString &name = QStringLiteral("test.ini")) const { return dir.filePath(name); }

    // The file is opened without the Text flag, so CR and LF reach the disk exactly as given. The
    // QFile closes at the end of the function, which flushes the bytes before a reader opens the
    // file. A failing ASSERT leaves this helper only; the calling test goes on.
    void writeBytes(const QByteArray &bytes, const QString &name = QStringLiteral("test.ini")) const
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // A file that cannot be opened gives an empty array, the same as an empty file, so a test that
    // must tell the two apart has to check existence itself. ASSERT macros cannot be used here
    // because the function returns a value.
    QByteArray readBytes(const QString &name = QStringLiteral("test.ini")) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
};

// Several tests compare the whole file after an edit, so a change here must be repeated in their
// expected bytes. The comment line stands before the first header and belongs to no section; the
// blank lines between sections show where new keys are inserted.
const QByteArray kSample = "; settings\r\n"
                           "[Settings]\r\n"
                           "Width=800\r\n"
                           "loadallbooks=0\r\n"
                           "padded=  two blanks  \r\n"
                           "quoted=\"C:\\Bible Texts\\\"|1\r\n"
                           "\r\n"
                           "[OutScreen]\r\n"
                           "monitor=1\r\n"
                           "\r\n"
                           "[BiblePath]\r\n"
                           "0=a\r\n"
                           "1=b\r\n";

} // namespace

// Queries use other letter case than the file, while the lists must come back in the file's own
// spelling and order.
TEST_F(IniFileTest, NamesMatchWithoutCaseAndOrderIsKept)
{
    writeBytes(kSample);
    TMemIniFile ini(path());
    EXPECT_EQ(ini.ReadString("SETTINGS", "WIDTH", "x"), "800");
    EXPECT_EQ(ini.ReadInteger("outscreen", "Monitor", 0), 1);
    EXPECT_EQ(ini.ReadSections(), QStringList({"Settings", "OutScreen", "BiblePath"}));
    EXPECT_EQ(ini.ReadSection("settings"), QStringList({"Width", "loadallbooks", "padded", "quoted"}));
    EXPECT_EQ(ini.ReadSectionValues("biblepath"), QStringList({"0=a", "1=b"}));
    EXPECT_TRUE(ini.SectionExists("OUTSCREEN"));
    EXPECT_FALSE(ini.SectionExists("Missing"));
    EXPECT_TRUE(ini.ValueExists("settings", "LOADALLBOOKS"));
    EXPECT_FALSE(ini.ValueExists("OutScreen", "Width"));
    EXPECT_EQ(ini.ReadString("Missing", "Width", "def"), "def");
}

TEST_F(IniFileTest, RewritingAKeyReplacesItsLineAndKeepsTheRestOfTheFile)
{
    writeBytes(kSample);
    TMemIniFile ini(path());
    // The default is true, so false can only come from the stored 0.
    EXPECT_FALSE(ini.ReadBool("settings", "loadallbooks", true));
    // The value stays 0 and only the spelling of the key differs, so the expected line changes
    // from loadallbooks=0 to LoadAllBooks=0 in the same place.
    ini.WriteBool("settings", "LoadAllBooks", false);
    // No such key exists yet. It goes after the last key of the section but ahead of the blank
    // line that separates it from [OutScreen].
    ini.WriteInteger("settings", "height", 600);
    // The sample does not end in a blank line, so the writer has to add one before the new header.
    ini.WriteString("New", "key", "v");
    ini.UpdateFile();
    // Comments, blank lines, spacing and quotes stay; the key takes the spelling
    // of the last write; a new key joins the end of its section, a new section
    // the end of the file.
    EXPECT_EQ(readBytes(), QByteArray("; settings\r\n"
                                      "[Settings]\r\n"
                                      "Width=800\r\n"
                                      "LoadAllBooks=0\r\n"
                                      "padded=  two blanks  \r\n"
                                      "quoted=\"C:\\Bible Texts\\\"|1\r\n"
                                      "height=600\r\n"
                                      "\r\n"
                                      "[OutScreen]\r\n"
                                      "monitor=1\r\n"
                                      "\r\n"
                                      "[BiblePath]\r\n"
                                      "0=a\r\n"
                                      "1=b\r\n"
                                      "\r\n"
                                      "[New]\r\n"
                                      "key=v\r\n"));
}

TEST_F(IniFileTest, EraseAndRewriteOfASection)
{
    writeBytes(kSample);
    TMemIniFile ini(path());
    ini.EraseSection("BIBLEPATH");
    EXPECT_FALSE(ini.SectionExists("BiblePath"));
    EXPECT_TRUE(ini.ReadSection("BiblePath").isEmpty());
    // The section was erased above, so this write creates it anew, with this key alone; the old
    // 1=b must not return.
    ini.WriteString("BiblePath", "0", "\"/a b\"|1");
    ini.EraseSection("Settings");
    // Erasing and writing again moves the section: Settings was first in the file and now follows
    // BiblePath.
    ini.WriteString("Settings", "Width", "1024");
    // Removing the last key leaves the header in place, so OutScreen is still listed as a section
    // after reloading.
    ini.DeleteKey("outscreen", "MONITOR");
    EXPECT_FALSE(ini.ValueExists("OutScreen", "monitor"));
    ini.UpdateFile();
    // The comment line above [Settings] survives the erasing of that section, since it stands
    // before the header.
    EXPECT_EQ(readBytes(), QByteArray("; settings\r\n"
                                      "[OutScreen]\r\n"
                                      "\r\n"
                                      "[BiblePath]\r\n"
                                      "0=\"/a b\"|1\r\n"
                                      "\r\n"
                                      "[Settings]\r\n"
                                      "Width=1024\r\n"));
    TMemIniFile again(path());
    EXPECT_EQ(again.ReadSections(), QStringList({"OutScreen", "BiblePath", "Settings"}));
    EXPECT_EQ(again.ReadSectionValues("BiblePath"), QStringList({"0=\"/a b\"|1"}));
}

TEST_F(IniFileTest, VerbatimAndTrimmedValues)
{
    // TIniFile trims blanks first and then takes off one pair of quotes, and only if both ends
    // carry the same quote character. So \"\"twice\"\" keeps its inner pair, \"mixed' is left
    // alone, a lone quote is no pair, and blanks inside the quotes are kept.
    const struct
    {
        const char *stored;
        const char *memIni;   // TMemIniFile: as stored
        const char *profile;  // TIniFile: trimmed, one pair of quotes off
    } cases[] = {
        {"plain", "plain", "plain"},
        {"  spaced  ", "  spaced  ", "spaced"},
        {"\"quoted\"", "\"quoted\"", "quoted"},
        {"'single'", "'single'", "single"},
        {" \" inner blanks \" ", " \" inner blanks \" ", " inner blanks "},
        {"\"mixed'", "\"mixed'", "\"mixed'"},
        {"\"\"twice\"\"", "\"\"twice\"\"", "\"twice\""},
        {"\"", "\"", "\""},
        {"a=b", "a=b", "a=b"},
        {"", "", ""},
    };
    QByteArray file = "[s]\r\n";
    // Each row becomes a key named after its index, k0, k1 and so on, which the reading loop below
    // rebuilds. Rows can be added without touching the loops.
    for (size_t i = 0; i < std::size(cases); ++i)
        file += "k" + QByteArray::number(qulonglong(i)) + "=" + cases[i].stored + "\r\n";
    writeBytes(file);
    TMemIniFile mem(path());
    TIniFile profile(path());
    for (size_t i = 0; i < std::size(cases); ++i) {
        const QString key = "k" + QString::number(i);
        EXPECT_EQ(mem.ReadString("s", key, "def"), QString::fromUtf8(cases[i].memIni)) << cases[i].stored;
        EXPECT_EQ(profile.ReadString("s", key, "def"), QString::fromUtf8(cases[i].profile)) << cases[i].stored;
    }
    // The list form trims as well: row 1 is stored with two blanks on either side.
    EXPECT_EQ(profile.ReadSectionValues("s").at(1), "k1=spaced");
}

TEST_F(IniFileTest, EncodedValuesReadBackUnchangedThroughTheTrimmingReader)
{
    // EncodeValue adds a pair of quotes just where the trimming reader would otherwise change the
    // value. A value already in quotes gets a second pair, of which the reader removes one;
    // \"mixed' and a lone quote come through unaided and stay bare.
    const struct
    {
        const char *value;
        const char *stored;
    } cases[] = {
        {"plain", "plain"},
        {"end blank ", "\"end blank \""},
        {" start blank", "\" start blank\""},
        {"\"quoted\"", "\"\"quoted\"\""},
        {"'single'", "\"'single'\""},
        {"\"mixed'", "\"mixed'"},
        {"\"", "\""},
        {"", ""},
    };
    TMemIniFile mem(path());
    for (size_t i = 0; i < std::size(cases); ++i) {
        const QString value = QString::fromUtf8(cases[i].value);
        EXPECT_EQ(TIniFile::EncodeValue(value), QString::fromUtf8(cases[i].stored)) << cases[i].value;
        mem.WriteString("s", "k" + QString::number(i), TIniFile::EncodeValue(value));
    }
    // The profile reader below takes its values from the file, so the copy in memory has to be
    // written out first.
    mem.UpdateFile();
    TIniFile profile(path());
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(profile.ReadString("s", "k" + QString::number(i), "def"), QString::fromUtf8(cases[i].value)) << cases[i].value;
}

TEST_F(IniFileTest, NumbersAndBooleans)
{
    // Text that is no integer in range gives the defaults, 77 and true. Hexadecimal may fill all
    // 32 bits, so 0XFFFFFFFF wraps to -1, but 0x100000000 needs a 33rd bit and is refused. Decimal
    // must fit a signed int: 2147483647 is read, 2147483648 is not. Any number but 0 counts as
    // true.
    const struct
    {
        const char *stored;
        int integer;  // default 77
        bool boolean; // default true
    } ints[] = {
        {"42", 42, true},        {" -7 ", -7, true},     {"0x1F", 31, true},
        {"$ff", 255, true},      {"0XFFFFFFFF", -1, true}, {"16777215", 16777215, true},
        {"0", 0, false},         {"2147483647", 2147483647, true},
        {"-2147483648", INT_MIN, true},                   {"2147483648", 77, true},
        {"0x100000000", 77, true}, {"12abc", 77, true},   {"1.5", 77, true},
        {"0x", 77, true},        {"", 77, true},         {"true", 77, true},
    };
    QByteArray file = "[n]\r\n";
    for (size_t i = 0; i < std::size(ints); ++i)
        file += "i" + QByteArray::number(qulonglong(i)) + "=" + ints[i].stored + "\r\n";
    // The comma is the decimal separator here. A missing leading digit (,5) and exponents in
    // either case are accepted, while a second comma makes the text no number, so the default 9
    // comes back.
    file += "[f]\r\nz=0,2\r\npoint=0.35\r\nexp=-1,5E3\r\nlow=1,5e-7\r\nhalf=,5\r\ntwo=1,2,3\r\n";
    writeBytes(file);
    TMemIniFile ini(path());
    for (size_t i = 0; i < std::size(ints); ++i) {
        const QString key = "i" + QString::number(i);
        EXPECT_EQ(ini.ReadInteger("n", key, 77), ints[i].integer) << ints[i].stored;
        EXPECT_EQ(ini.ReadBool("n", key, true), ints[i].boolean) << ints[i].stored;
    }
    EXPECT_FALSE(ini.ReadBool("n", "missing", false));
    EXPECT_DOUBLE_EQ(ini.ReadFloat("f", "z", 9), 0.2);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("f", "point", 9), 9); // '.' is not the separator
    EXPECT_DOUBLE_EQ(ini.ReadFloat("f", "exp", 9), -1500);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("f", "low", 9), 1.5e-7);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("f", "half", 9), 0.5);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("f", "two", 9), 9);

    ini.WriteBool("w", "t", true);
    ini.WriteBool("w", "f", false);
    ini.WriteFloat("w", "fifth", 0.2);
    // Widening 0.2f to double exposes its rounding error, and the value is written with 15
    // significant digits as 0,200000002980232. That is enough to get the same float back when the
    // value is narrowed again below.
    ini.WriteFloat("w", "fifth32", double(0.2f));
    // Integers are written in decimal whatever the source notation: 0x00F0F0FF becomes 15790335.
    ini.WriteInteger("w", "colour", 0x00F0F0FF);
    EXPECT_EQ(ini.ReadSectionValues("w"),
              QStringList({"t=1", "f=0", "fifth=0,2", "fifth32=0,200000002980232", "colour=15790335"}));
    EXPECT_FLOAT_EQ(float(ini.ReadFloat("w", "fifth32", 0)), 0.2f);
}

TEST_F(IniFileTest, MissingFileIsEmptyAndEmptyValueIsNoDefault)
{
    TMemIniFile ini(path("none.ini"));
    EXPECT_TRUE(ini.ReadSections().isEmpty());
    // A file that is not there counts as an empty ini, not as a load failure. The difference
    // matters because an ini with a load error refuses to be written.
    EXPECT_TRUE(ini.LoadError().isEmpty());
    EXPECT_FALSE(QFile::exists(path("none.ini")));
    ini.WriteString("a", "empty", "");
    // A key that is present but empty is a valid string, so the default is not used. The integer
    // reader below finds no number in the same empty text and does fall back.
    EXPECT_EQ(ini.ReadString("a", "empty", "def"), "");
    EXPECT_EQ(ini.ReadInteger("a", "empty", 5), 5);
    ini.UpdateFile();
    // The first section of a new file gets no blank line before it, unlike one added after
    // existing lines.
    EXPECT_EQ(readBytes("none.ini"), QByteArray("[a]\r\nempty=\r\n"));

    TIniFile profile(path("other.ini"));
    EXPECT_EQ(profile.ReadString("a", "b", "def"), "def");
    EXPECT_FALSE(QFile::exists(path("other.ini")));
}

TEST_F(IniFileTest, EncodingsRoundTrip)
{
    const QString cyr = QStringLiteral("Настройки «Ёлка»");
    const QString han = QStringLiteral("中文");

    // A cp1251 file reads as such and, all its text fitting, stays cp1251.
    writeBytes("[" + CodePage::encode(QStringLiteral("Раздел")) + "]\r\nk=" + CodePage::encode(cyr) + "\r\n", "a.ini");
    TMemIniFile a(path("a.ini"));
    EXPECT_EQ(a.ReadString(QStringLiteral("РАЗДЕЛ"), "k", ""), cyr); // Cyrillic names match without case too
    // Nothing was changed, yet the file is still written; the next check shows that this round
    // trip reproduces the cp1251 bytes.
    a.UpdateFile();
    EXPECT_EQ(readBytes("a.ini"), "[" + CodePage::encode(QStringLiteral("Раздел")) + "]\r\nk=" + CodePage::encode(cyr) + "\r\n");

    // UTF-8 without a byte-order mark is recognised; written back it becomes cp1251.
    writeBytes("[s]\nk=" + cyr.toUtf8() + "\n", "b.ini");
    TMemIniFile b(path("b.ini"));
    EXPECT_EQ(b.ReadString("s", "k", ""), cyr);
    // Even without an edit the write normalises the file: UTF-8 text turns into cp1251 and the
    // bare LF line ends into CR LF.
    b.UpdateFile();
    EXPECT_EQ(readBytes("b.ini"), "[s]\r\nk=" + CodePage::encode(cyr) + "\r\n");

    // A character cp1251 lacks makes the whole file UTF-8 with a byte-order mark.
    b.WriteString("s", "h", han);
    b.UpdateFile();
    EXPECT_EQ(readBytes("b.ini"), "\xEF\xBB\xBF[s]\r\nk=" + cyr.toUtf8() + "\r\nh=" + han.toUtf8() + "\r\n");
    TIniFile back(path("b.ini"));
    EXPECT_EQ(back.ReadString("s", "h", ""), han);
    EXPECT_EQ(back.ReadString("s", "k", ""), cyr);
}

TEST_F(IniFileTest, LineBreaksInAValueCannotAddLines)
{
    TMemIniFile ini(path());
    // Written as it is, this value would add a section and a key to the file. Each CR and each LF
    // is replaced by one blank, hence two blanks after "one" and a single one before x=1.
    ini.WriteString("s", "k", "one\r\n[evil]\nx=1");
    ini.UpdateFile();
    TMemIniFile back(path());
    EXPECT_EQ(back.ReadSections(), QStringList({"s"}));
    EXPECT_EQ(back.ReadString("s", "k", ""), "one  [evil] x=1");
}

TEST_F(IniFileTest, LfAndCrLineEndsAreRead)
{
    // The line ends are mixed, and the last line has none at all; its key must still be read.
    writeBytes("[a]\nx=1\r\ny=2\n[b]\r\nz=3");
    TMemIniFile ini(path());
    EXPECT_EQ(ini.ReadSectionValues("a"), QStringList({"x=1", "y=2"}));
    EXPECT_EQ(ini.ReadString("b", "z", ""), "3");
}

TEST_F(IniFileTest, ProfileWritesGoToTheFileAtOnceAndSeeOtherWriters)
{
    TIniFile profile(path());
    profile.WriteString("_info_", "lang", "English");
    // The temporary TMemIniFile loads the file at this moment, so it sees the value only because
    // the profile wrote it without an UpdateFile call.
    EXPECT_EQ(TMemIniFile(path()).ReadString("_info_", "lang", ""), "English");

    TMemIniFile other(path());
    other.WriteString("_info_", "lang", "Deutsch");
    other.UpdateFile();
    // The profile object was made before the other writer changed the value, so it must look at
    // the file again rather than answer from what it wrote itself.
    EXPECT_EQ(profile.ReadString("_info_", "LANG", ""), "Deutsch");

    profile.DeleteKey("_info_", "lang");
    EXPECT_FALSE(TMemIniFile(path()).ValueExists("_info_", "lang"));
}

TEST_F(IniFileTest, FailedWritesRaiseAndLoseNothing)
{
    // A missing folder: the write fails, the memory copy keeps the change.
    const QString lost = path("no/such/folder/x.ini");
    TMemIniFile ini(lost);
    ini.WriteString("s", "k", "v");
    // The try block lets the test inspect the exception; EXPECT_THROW would check its type alone.
    // FAIL is reached if UpdateFile returns normally.
    try {
        ini.UpdateFile();
        FAIL() << "no error raised";
    } catch (const EFileError &e) {
        EXPECT_EQ(e.message(), "Unable to write to " + lost);
        EXPECT_FALSE(e.reason().isEmpty()); // the system's, apart from the message
        EXPECT_EQ(e.details(), e.message() + "\n" + e.reason());
    }
    EXPECT_EQ(ini.ReadString("s", "k", ""), "v");
    ASSERT_TRUE(QDir().mkpath(path("no/such/folder")));
    // The same object is tried again without another WriteString, so the value can only come from
    // the change kept after the failed write.
    ini.UpdateFile();
    EXPECT_EQ(TMemIniFile(lost).ReadString("s", "k", ""), "v");

    // The target is a folder: it stays one.
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.ini"));
    TMemIniFile onFolder(path("folder.ini"));
    onFolder.WriteString("s", "k", "v");
    EXPECT_THROW(onFolder.UpdateFile(), EFileError);
    EXPECT_TRUE(QFileInfo(path("folder.ini")).isDir());
}

TEST_F(IniFileTest, AWriteFailingHalfWayKeepsTheOldFile)
{
    // A file-size limit makes the write fail part-way, also for root.
    writeBytes("[s]\r\nk=old\r\n");
    const QByteArray before = readBytes();
    TMemIniFile ini(path());
    TIniFile profile(path());
    // The new value alone is four times the limit of 1024 bytes set below, so the write cannot
    // fit.
    ini.WriteString("s", "k", QString(4096, QLatin1Char('x')));

    bool memFailed = false, profileFailed = false;
    {
        // The limit is confined to this block. The retry at the end of the test needs it lifted,
        // and the assertion after it makes sure that the failures below have the intended cause.
        ScopedFileSizeLimit limit(1024);
        ASSERT_TRUE(limit.active());
        try {
            ini.UpdateFile();
        } catch (const EFileError &) {
            memFailed = true;
        }
        try {
            profile.WriteString("s", "k", QString(4096, QLatin1Char('y')));
        } catch (const EFileError &) {
            profileFailed = true;
        }
    }
    EXPECT_TRUE(memFailed);
    EXPECT_TRUE(profileFailed);
    EXPECT_EQ(readBytes(), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"test.ini"})); // no temporary file left
    // The failed change of the file-backed ini is not kept either.
    EXPECT_EQ(profile.ReadString("s", "k", ""), "old");
    // The memory ini kept its long value through the failure, so writing it again now succeeds,
    // and the profile then reads all 4096 characters from the file.
    ini.UpdateFile();
    EXPECT_EQ(profile.ReadString("s", "k", "").size(), 4096);
}

TEST_F(IniFileTest, OwnerOnlyFilesAreNeverReadableByOthers)
{
    // An existing file readable by everyone is tightened by the next write;
    // a new file is made private from the start.
    writeBytes("[s]\r\nkey=old\r\n");
    QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                      | QFileDevice::ReadOther);
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

    // The first name exists and is readable by others, the second does not exist, so the loop
    // covers both tightening and creating.
    for (const char *name : {"test.ini", "new.ini"}) {
        TMemIniFile ini(path(name));
        // This must be set before UpdateFile, which is where the file and its mode are written.
        ini.SetOwnerOnly(true);
        ini.WriteString("s", "key", "secret");
        ini.UpdateFile();
        // QFile::permissions also reports what the current user may do, in separate flags. The
        // mask drops those and compares owner, group and other bits alone.
        EXPECT_EQ(QFile::permissions(path(name)) & (ownerOnly | others), ownerOnly) << name;
        EXPECT_EQ(TMemIniFile(path(name)).ReadString("s", "key", ""), "secret");
    }

    // Without the switch an existing file keeps its mode.
    writeBytes("[s]\r\n", "plain.ini");
    QFile::setPermissions(path("plain.ini"), ownerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    TMemIniFile plain(path("plain.ini"));
    plain.WriteString("s", "k", "v");
    plain.UpdateFile();
    EXPECT_EQ(QFile::permissions(path("plain.ini")) & (ownerOnly | others),
              ownerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther);
}

TEST_F(IniFileTest, AFileThatCouldNotBeReadIsNotReplaced)
{
    // A socket exists but cannot be opened for reading (for root too), and a
    // rename could replace it: the stand-in for a settings file that exists
    // but cannot be read.
    const QByteArray socketPath = QFile::encodeName(path("settings.ini"));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // The path must be strictly shorter than sun_path: the structure is zeroed above, and the byte
    // left over ends the string. A very long temporary folder name stops the test here.
    ASSERT_LT(size_t(socketPath.size()), sizeof(addr.sun_path));
    std::memcpy(addr.sun_path, socketPath.constData(), size_t(socketPath.size()));
    // Binding creates the socket's entry in the folder, and that entry stays after the descriptor
    // is closed.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)), 0);
    ::close(fd);

    TMemIniFile ini(path("settings.ini"));
    EXPECT_FALSE(ini.LoadError().isEmpty());
    ini.WriteString("settings", "width", "800");
    // After a failed load the copy in memory does not hold the file's contents, so writing it
    // would lose them. UpdateFile has to refuse although a key was set.
    EXPECT_THROW(ini.UpdateFile(), EFileError);
    EXPECT_EQ(QFileInfo(path("settings.ini")).size(), 0);
    struct stat info;
    ASSERT_EQ(::stat(socketPath.constData(), &info), 0);
    // A replacement by rename would leave a regular file under this name, so the type shows that
    // the entry was not touched.
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
}

namespace {

// What each line end gives: CR LF, LF and a lone CR each end a line.
struct LineEndCase
{
    // Used as the suffix of the generated test's name, so it may hold only letters, digits and
    // underscores and must differ between cases.
    const char *name;
    QByteArray bytes;
};

class IniLineEnds : public ::testing::TestWithParam<LineEndCase>
{
};

TEST_P(IniLineEnds, EveryLineEndEndsALineAndWritingKeepsTheValues)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("x.lng");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(GetParam().bytes);
    }
    // Takes the common base class so that the same expectations run on the TMemIniFile before the
    // write and on the TIniFile after it.
    const auto check = [&](const TCustomIniFile &ini) {
        EXPECT_EQ(ini.ReadSections(), QStringList({"_info_", "settings"}));
        EXPECT_EQ(ini.ReadString("_info_", "lang", "?"), "Test");
        EXPECT_EQ(ini.ReadString("settings", "localize", "?"), "xx");
        EXPECT_EQ(ini.ReadInteger("settings", "width", 0), 1000);
        // Only the first two keys are compared, because the second run also finds the height key
        // added in between.
        EXPECT_EQ(ini.ReadSection("settings").mid(0, 2), QStringList({"localize", "width"}));
    };
    {
        TMemIniFile ini(file);
        check(ini);
        ini.WriteString("settings", "height", "600");
        ini.UpdateFile();
    }
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray written = f.readAll();
    // Written with CR LF only, no CR inside a name.
    EXPECT_EQ(written.count('\r'), written.count("\r\n")) << written.toStdString();
    // All the inputs begin with the same section and key, so one expected start serves for them
    // all, whatever line ends they had.
    EXPECT_TRUE(written.startsWith("[_info_]\r\nlang=Test\r\n")) << written.toStdString();
    TIniFile again(file);
    check(again);
    EXPECT_EQ(again.ReadInteger("settings", "height", 0), 600);
}

// All five inputs hold the same two sections and values and differ in line ends, blank lines and
// the final break. In the mixed one a CR follows two LFs, so it must end an empty line of its own.
INSTANTIATE_TEST_SUITE_P(
    Files, IniLineEnds,
    ::testing::Values(LineEndCase{"CrOnly", "[_info_]\rlang=Test\r\r[settings]\rlocalize=xx\rwidth=1000\r"},
                      LineEndCase{"CrOnlyNoFinalBreak", "[_info_]\rlang=Test\r[settings]\rlocalize=xx\rwidth=1000"},
                      LineEndCase{"CrLf", "[_info_]\r\nlang=Test\r\n\r\n[settings]\r\nlocalize=xx\r\nwidth=1000\r\n"},
                      LineEndCase{"Lf", "[_info_]\nlang=Test\n\n[settings]\nlocalize=xx\nwidth=1000\n"},
                      LineEndCase{"Mixed", "[_info_]\rlang=Test\n\n\r[settings]\r\nlocalize=xx\rwidth=1000\n"}),
    [](const ::testing::TestParamInfo<LineEndCase> &info) { return std::string(info.param.name); });

} // namespace

// A settings file of gigabytes (sparse here) is not read: the ini is empty,
// and it is never written back over the file.
TEST_F(IniFileTest, AFileBeyondTheBoundIsNotReadNorReplaced)
{
    const QString file = path("Lumiscript.ini");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[settings]\r\nwidth=1000\r\n");
        // Growing the file leaves the settings written above at its start. Reading only a first
        // part of it would find width=1000, so the default 7 below proves that nothing was taken.
        ASSERT_TRUE(f.resize(2 * 1024 * 1024));
    }
    TMemIniFile ini(file, 1024 * 1024);
    EXPECT_FALSE(ini.LoadError().isEmpty());
    EXPECT_EQ(ini.ReadInteger("settings", "width", 7), 7);
    ini.WriteString("settings", "width", "800");
    EXPECT_THROW(ini.UpdateFile(), EFileError);
    EXPECT_EQ(QFileInfo(file).size(), 2 * 1024 * 1024);
    EXPECT_EQ(TIniFile(file, 1024 * 1024).ReadInteger("settings", "width", 7), 7);
    // The bound is inclusive: a file of exactly 2 MiB is still read with a bound of 2 MiB.
    EXPECT_EQ(TIniFile(file, 2 * 1024 * 1024).ReadInteger("settings", "width", 7), 1000);
}

// Many sets and forms, some of them twice under names that differ in letter
// case only (as hand-edited and merged files have them): the first section of
// a name, and the first key of a name inside it, is the one in effect, the
// names are listed once in file order as the first spells them, and every
// change keeps these rules.
TEST_F(IniFileTest, ManySectionsWithRepeatedNamesKeepTheRulesOfTheFirst)
{
    QByteArray file = "\xEF\xBB\xBF; sets\r\n";
    QStringList expected;
    for (int i = 0; i < 3000; ++i) {
        // Every third name is Cyrillic, so matching without case is tested beyond ASCII. The index
        // in the name keeps all 3000 distinct.
        const QByteArray name = i % 3 == 0 ? "Набор Ё" + QByteArray::number(i) : "Set" + QByteArray::number(i);
        // Each section holds its key twice in different case. The first carries F1 to F12 by
        // index, for example F9 for set 8, and "later" must never be the answer to a lookup.
        file += "[" + name + "]\r\nShowSlide=F" + QByteArray::number(i % 12 + 1) + "\r\nshowslide=later\r\n";
        expected.append(QString::fromUtf8(name));
        // The same set again further down, in other letters; its keys never count.
        if (i % 7 == 0)
            file += "[ " + QString::fromUtf8(name).toUpper().toUtf8() + " ]\nShowSlide=Esc\nHideSlide=F1\n";
    }
    // Names whose letter case folds (final sigma, the capital sharp s) match as compare() matches them.
    file += "[ΟΔΟΣ]\r\nk=first\r\n[οδος]\r\nk=second\r\n[Straẞe]\r\nk=first\r\n[strasse]\r\nk=other\r\n";
    // The two Greek spellings count as one name, listed as the first has it. Straẞe and strasse
    // stay two, since case folding here maps one character to one and does not expand ß to ss.
    expected += QStringList{"ΟΔΟΣ", QString::fromUtf8("Straẞe"), "strasse"};
    writeBytes(file);

    TMemIniFile ini(path());
    EXPECT_EQ(ini.ReadSections(), expected);
    // The picks cover Cyrillic names that are repeated (0 and 21), a Latin one that is repeated
    // (7) and the last set, which is not.
    for (int i : {0, 7, 21, 2999}) {
        const QString name = expected[i];
        EXPECT_EQ(ini.ReadString(name.toLower(), "SHOWSLIDE", "none"), QStringLiteral("F%1").arg(i % 12 + 1)) << i;
        EXPECT_EQ(ini.ReadSection(name), QStringList({"ShowSlide", "showslide"})) << i;
        EXPECT_FALSE(ini.ValueExists(name, "HideSlide")) << i;
    }
    EXPECT_EQ(ini.ReadString("οδοσ", "K", ""), "first");
    EXPECT_EQ(ini.ReadString("ΟΔΟς", "k", ""), "first");
    EXPECT_EQ(ini.ReadString("STRASSE", "k", ""), "other");
    EXPECT_EQ(ini.ReadString(QString::fromUtf8("straße"), "k", ""), "first");
    EXPECT_EQ(QString::compare(QString::fromUtf8("straße"), QString::fromUtf8("Straẞe"), Qt::CaseInsensitive), 0);

    // Erasing a set takes every section of its name; the next one keeps its place.
    ini.EraseSection(expected[7].toLower());
    // Set 7 stands in the file twice. Had only the first section been erased, the repeated one
    // would now take effect and the name would still exist.
    EXPECT_FALSE(ini.SectionExists(expected[7]));
    EXPECT_EQ(ini.ReadString(expected[8], "showslide", ""), "F9");
    // Written again, it is a new section at the end.
    ini.WriteString(expected[7], "ShowSlide", "F2");
    EXPECT_EQ(ini.ReadSections().last(), expected[7]);
    EXPECT_EQ(ini.ReadString(expected[7].toUpper(), "showSLIDE", ""), "F2");
    // A rewrite goes to the key in effect, spelt as written now; removing it
    // removes every line of the name.
    ini.WriteString(expected[3], "SHOWSLIDE", "F12");
    // The rewrite replaces the first of the two lines, and the duplicate below it stays until the
    // key is deleted.
    EXPECT_EQ(ini.ReadSectionValues(expected[3]), QStringList({"SHOWSLIDE=F12", "showslide=later"}));
    ini.DeleteKey(expected[3], "showSlide");
    EXPECT_EQ(ini.ReadSection(expected[3]), QStringList());
    // The section lost all its keys but not its header, so the new key goes into the old place and
    // the order of sections stays as it was.
    ini.WriteString(expected[3], "HideSlide", "Esc");
    EXPECT_EQ(ini.ReadString(expected[3], "hideslide", ""), "Esc");
    ini.UpdateFile();

    TMemIniFile again(path());
    QStringList afterwards = expected;
    afterwards.removeAt(7);
    // Set 7 was erased and written again, so after reloading it is expected behind the Greek and
    // German names.
    afterwards.append(expected[7]);
    EXPECT_EQ(again.ReadSections(), afterwards);
    EXPECT_EQ(again.ReadString(expected[3], "HIDESLIDE", ""), "Esc");
    again.Clear();
    EXPECT_EQ(again.ReadSections(), QStringList());
    EXPECT_FALSE(again.SectionExists(expected[0]));
}

// The same rules for the keys of a section, however many it holds, also while
// writes make a small section a large one.
TEST_F(IniFileTest, ManyKeysInASectionKeepTheRulesOfTheFirst)
{
    QByteArray file = "[Many]\r\n";
    for (int i = 0; i < 40; ++i)
        file += "Key" + QByteArray::number(i) + "=v" + QByteArray::number(i) + "\r\n";
    file += "KEY5=later\r\n\r\n[Few]\r\nA=1\r\n\r\n";
    writeBytes(file);
    TMemIniFile ini(path());
    EXPECT_EQ(ini.ReadString("many", "key5", ""), "v5");
    EXPECT_EQ(ini.ReadString("MANY", "kEy39", ""), "v39");
    EXPECT_FALSE(ini.ValueExists("Many", "Key40"));
    ini.WriteString("Many", "KEY5", "new");
    // Key5 is the sixth key, so index 5 shows that the rewrite kept its position.
    EXPECT_EQ(ini.ReadSectionValues("Many").at(5), "KEY5=new");
    EXPECT_EQ(ini.ReadSectionValues("Many").last(), "KEY5=later");
    // Both the rewritten line and the later duplicate must go; otherwise the duplicate would
    // become the key in effect.
    ini.DeleteKey("many", "key5");
    EXPECT_FALSE(ini.ValueExists("Many", "Key5"));
    EXPECT_EQ(ini.ReadString("Many", "Key6", ""), "v6");
    // A small section grown past the size where its keys get a table.
    for (int i = 0; i < 30; ++i)
        ini.WriteString("Few", QStringLiteral("B%1").arg(i), QString::number(i));
    // These two writes hit keys from before and during the growth. They must replace lines rather
    // than add them, which the count of 31 below confirms: A and the thirty B keys.
    ini.WriteString("few", "a", "2");
    ini.WriteString("FEW", "b7", "seven");
    EXPECT_EQ(ini.ReadString("Few", "A", ""), "2");
    EXPECT_EQ(ini.ReadString("Few", "B7", ""), "seven");
    EXPECT_EQ(ini.ReadString("Few", "B29", ""), "29");
    EXPECT_EQ(ini.ReadSection("Few").size(), 31);
    ini.UpdateFile();
    // The last key added still stands ahead of the blank line that ended the section in the
    // original bytes.
    EXPECT_TRUE(readBytes().endsWith("B29=29\r\n\r\n"));
}
