#include "core/ParamsUnit.h"
#include "platform/SystemErrorUnit.h"

#include "core/FoldersUnit.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxUnit.h"
#include "platform/MonitorsUnit.h"
#include "tests/SparseFileSupport.h"
#include "tests/core/ParamsBoxesSupport.h"
#include "tests/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QPointer>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <memory>

#include <sys/stat.h>

namespace {

class ParamsTest : public ::testing::Test
{
protected:
    QString path(const QString &name = QStringLiteral("Lumiscript.ini")) const { return dir.filePath(name); }

    void writeFile(const QByteArray &bytes, const QString &name = QStringLiteral("Lumiscript.ini")) const
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QByteArray readFile(const QString &name = QStringLiteral("Lumiscript.ini")) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static QByteArray fixture(const QString &name)
    {
        QFile f(testData("settings/" + name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    std::unique_ptr<TParams> open(QSize monitor = QSize(1280, 1024))
    {
        auto p = std::make_unique<TParams>(path(), monitor);
        p->Host = &boxHost;
        return p;
    }

    // The main window's part of a run: the two built-in styles.
    static void addBuiltInStyles(TParams &p)
    {
        p.AddPluginParams("Bible");
        p.AddPluginParams("Text");
    }

    QTemporaryDir dir;
    TParamsBoxes boxHost;
};

QString flagged(const TPathList &list)
{
    QStringList out;
    for (qsizetype i = 0; i < list.Count(); ++i)
        out << list.Strings(i) + (list.Flag(i) ? "|1" : "|0");
    return out.join('\n');
}

QString yes(bool b)
{
    return b ? "1" : "0";
}

QString num(double v)
{
    return QString::number(v);
}

} // namespace

TEST_F(ParamsTest, FreshStartAndExitWriteTheDefaults)
{
    {
        auto p = open();
        addBuiltInStyles(*p);
    }
    const QByteArray expected = fixture("fresh-exit.ini");
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(readFile(), expected);

    // A second run reads every value back: the file it leaves is the same.
    {
        auto p = open();
        EXPECT_EQ(p->left, 240);
        EXPECT_EQ(p->top, 212);
        EXPECT_FLOAT_EQ(p->PlanWidth, 0.2f);
        addBuiltInStyles(*p);
    }
    EXPECT_EQ(readFile(), expected);
}

// A settings file larger than any the program writes (sparse here) is not
// read: the run starts from the defaults, its end says the file stays as it
// is, and the file is never written back as real data.
TEST_F(ParamsTest, ASettingsFileBeyondItsBoundStartsFromTheDefaultsAndStaysAsItIs)
{
    ASSERT_TRUE(makeSparseFile(path(), SettingsFileMaxSize + 1, "[settings]\r\nwidth=1000\r\nleft=3\r\n"));
    const qint64 blocks = diskBlocks(path());
    ScopedMessageBoxRecorder boxes;
    {
        const qint64 readBefore = bytesReadSoFar();
        ASSERT_GE(readBefore, 0) << "the kernel does not count what the process reads";
        auto p = open();
        // The rest of the start reads a few small files; the settings file
        // would be sixteen megabytes.
        EXPECT_LT(bytesReadSoFar() - readBefore, 1024 * 1024);
        EXPECT_EQ(p->width, 800);
        EXPECT_EQ(p->left, 240);
        addBuiltInStyles(*p);
    }
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown[0].text.contains(path())) << boxes.shown[0].text.toStdString();
    EXPECT_EQ(QFileInfo(path()).size(), SettingsFileMaxSize + 1);
    EXPECT_EQ(diskBlocks(path()), blocks);
}

// A settings file that is there but cannot be taken is told at start-up, in
// one box naming the file and the reason, saying that it is left as it is;
// saves that then cannot replace it (the settings dialog's OK, the end of the
// run) say nothing more. A first start without a file says nothing at all.
TEST_F(ParamsTest, ARefusedSettingsFileIsToldOnceAtStartUp)
{
    const struct
    {
        const char *what;
        std::function<bool(const QString &)> make;
        const char *reason;
    } cases[] = {
        {"beyond its bound",
         [](const QString &file) { return makeSparseFile(file, SettingsFileMaxSize + 1, "[settings]\r\nwidth=1000\r\n"); },
         "larger than"},
        {"a folder in its place", [](const QString &file) { return QDir().mkpath(file); }, "Not a regular file"},
        {"missing", [](const QString &) { return true; }, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = path(QStringLiteral("%1/Lumiscript.ini").arg(c.what));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
        ASSERT_TRUE(c.make(file));
        ScopedMessageBoxRecorder boxes;
        {
            TParams p(file, QSize(1280, 1024));
            p.Host = &boxHost;
            SetParamsErrorTexts(QStringLiteral("Не удалось сохранить настройки.\n"), QStringLiteral("Ошибка"));
            p.ReportRefusedFile();
            p.ReportRefusedFile();
            if (!c.reason) {
                EXPECT_TRUE(boxes.shown.isEmpty());
                continue;
            }
            ASSERT_EQ(boxes.shown.size(), 1);
            const QString text = boxes.shown[0].text;
            EXPECT_TRUE(text.startsWith("Файл настроек не прочитан:\n" + file + "\n\n")) << text.toStdString();
            EXPECT_TRUE(text.contains(QLatin1String(c.reason))) << text.toStdString();
            EXPECT_TRUE(text.contains("Файл оставлен как есть")) << text.toStdString();
            EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Warning);
            EXPECT_EQ(p.width, 800);
            p.width = 1000;
            p.Save();
            addBuiltInStyles(p);
        }
        EXPECT_EQ(boxes.shown.size(), c.reason ? 1 : 0);
        EXPECT_EQ(QFileInfo(file).isDir(), QLatin1String(c.what) == QLatin1String("a folder in its place"));
    }
}

TEST_F(ParamsTest, SaveWritesTheDialogKeysWithTheirDefaults)
{
    {
        auto p = open();
        p->percentfillingpage = 37.9f; // written truncated
        p->Save();
    }
    TMemIniFile ini(path());
    const struct
    {
        const char *section, *key, *value;
    } expected[] = {
        {"settings", "showversbypressdown", "0"}, {"settings", "LoadAllBooks", "1"},
        {"OutScreen", "monitor", "0"},            {"OutScreen", "CustomLeft", "0"},
        {"OutScreen", "CustomTop", "0"},          {"OutScreen", "CustomWidth", "800"},
        {"OutScreen", "CustomHeight", "600"},     {"settings", "SetMainformForeground", "1"},
        {"settings", "ActiveInputFieldColor", "15790335"},
        {"OutScreen", "width", "800"},            {"OutScreen", "height", "600"},
        {"OutScreen", "percentfillingpage", "37"}, {"OutScreen", "AnimTimerFreq", "30"},
        {"OutScreen", "CrossfadeTime", "100"},    {"OutScreen", "HideSlideTime", "1000"},
        {"OutScreen", "ShowVersNum", "1"},        {"OutScreen", "ShowExtraQuoteVersNum", "1"},
        {"settings", "SongsEndChunkPostText", "***"}, {"OutScreen", "DoubleMonitors", ""},
        {"settings", "screenshotfolder", "ScreenShots"}, {"settings", "ThumbsMode", "0"},
    };
    for (const auto &e : expected)
        EXPECT_EQ(ini.ReadString(e.section, e.key, "<missing>"), e.value) << e.section << "/" << e.key;
    // Keys that only other writers (or nobody) store.
    for (const char *key : {"PreviewLatency", "OldStyleRender"})
        EXPECT_FALSE(ini.ValueExists("OutScreen", key)) << key;
    for (const char *key : {"shownotfoundwin", "ShowFPS", "DebugInterval", "pathbible", "CommonBackgrFileName"})
        EXPECT_FALSE(ini.ValueExists("settings", key)) << key;
    EXPECT_TRUE(ini.ReadSection("BiblePath").isEmpty());
    EXPECT_TRUE(ini.ReadSection("PicturePath").isEmpty());

    // Saved and left twice, the file does not change any more.
    const QByteArray once = readFile();
    open()->Save();
    EXPECT_EQ(readFile(), once);
}

TEST_F(ParamsTest, ValuesWrittenByTheOldProgramReadAsBefore)
{
    writeFile(fixture("old-program.ini"));
    auto p = open(QSize(1920, 1080));
    TPluginParams *bible = p->AddPluginParams("Bible");
    const TFontParam &fp = bible->SlideParams.FontParam;

    const struct
    {
        const char *what;
        QString actual, expected;
    } rows[] = {
        {"width up to the monitor", num(p->width), "1280"},
        {"left off the monitor moves back", num(p->left), "640"},
        {"negative top stays", num(p->top), "-20"},
        {"winmax", yes(p->winmax), "1"},
        {"unreadable number gives the default", num(p->searchpanelwidth), "274"},
        {"float with a point gives the default", num(p->PlanWidth), num(0.2f)},
        {"loadallbooks in its old spelling", yes(p->loadallbooks), "0"},
        {"showversbypressdown", yes(p->showversbypressdown), "1"},
        {"shownotfoundwin", yes(p->shownotfoundwin), "1"},
        {"cp1251 text", p->screenshotfolder, "Снимки экрана"},
        {"hex colour", num(p->ActiveInputFieldColor), num(0x00FF00)},
        {"cp1251 end-of-song text", p->SongsEndChunkPostText, "Аминь"},
        {"common background", p->CommonBackgrFileName, "Фоны\\Закат.jpg"},
        {"OldStyleRender", yes(p->OldStyleRender), "1"},
        {"monitor", num(p->monitor), "2"},
        {"percentfillingpage", num(p->percentfillingpage), "45"},
        {"AnimTimerFreq 0 would divide by zero", num(p->AnimTimerFreq), "30"},
        {"HideSlideTime", num(p->HideSlideTime), "250"},
        {"ShowVersNum", yes(p->ShowVersNum), "0"},
        {"ShowExtraQuoteVersNum default", yes(p->ShowExtraQuoteVersNum), "1"},
        {"module paths: quoted whole, unquoted cut at the blank", flagged(p->BiblePaths),
         "Модули\\Синодальный перевод|1\nModules\\King|0\n/srv/bibles/rst.lmm|0"},
        {"picture paths: the empty entry is skipped", flagged(p->PicturePaths), "Фоны|1\n/home/church/Pictures|0"},
        {"hotkeys", p->HotKeys.join(';'), "ShowSlide=116;HideSlide=117"},
        {"mirror targets", num(p->DoubleMonitors.Count()), "2"},
        {"style colour", num(bible->SlideParams.textcolor), num(0x00FFFF)},
        {"style colour default", num(bible->SlideParams.refercolor), num(0xAFFFCF)},
        {"Outlineenable in its old spelling", yes(bible->SlideParams.outlineenable), "0"},
        {"fontminsize default", num(bible->SlideParams.fontminsize), "10"},
        {"fontmaxsize", num(bible->SlideParams.fontmaxsize), "20"},
        {"quote font", fp.QuoteFontName, "Times New Roman"},
        {"reference font", fp.ReferFontName, "Monotype Corsiva"},
        {"float with a comma", num(fp.QuoteLineInterval), "1.5"},
        {"ShadowOffset", num(fp.ShadowOffset), "5"},
        {"ShadowOpacity", num(fp.ShadowOpacity), "128.5"},
        {"cp1251 template name", bible->DefaultScheme, "Пасха"},
        {"LinesStyle", num(bible->LinesStyle), "1"},
        {"defmoduletabindex", num(bible->defmoduletabindex), "3"},
        {"defmoduletabindexsecond default", num(bible->defmoduletabindexsecond), "-1"},
    };
    for (const auto &r : rows)
        EXPECT_EQ(r.actual, r.expected) << r.what;

    // Written back: the keys take the spelling of this program's writes, one
    // line each; the file stays cp1251 with CR LF; lists are rewritten whole;
    // keys that are not the store's own stay as they were.
    p->Save();
    p.reset();
    const QByteArray bytes = readFile();
    const QString text = CodePage::decode(bytes);
    EXPECT_FALSE(text.contains("loadallbooks="));
    EXPECT_EQ(text.count("LoadAllBooks=0\r\n"), 1);
    EXPECT_FALSE(text.contains("Outlineenable="));
    EXPECT_TRUE(text.contains("outlineenable=0\r\n"));
    EXPECT_TRUE(bytes.contains(CodePage::encode("[BiblePath]\r\n0=\"Модули\\Синодальный перевод\"|1\r\n"
                                                "1=\"Modules\\King\"|0\r\n2=\"/srv/bibles/rst.lmm\"|0\r\n")));
    EXPECT_TRUE(bytes.contains("[PicturePath]\r\n0=\"" + CodePage::encode("Фоны") + "\"|1\r\n"
                               "1=\"/home/church/Pictures\"|0\r\n"));
    EXPECT_TRUE(text.contains("AnimTimerFreq=30\r\n"));
    EXPECT_TRUE(text.contains("PlanWidth=0,200000002980232\r\n"));
    EXPECT_TRUE(text.contains("localize=ukrainian\r\n"));
    EXPECT_TRUE(text.contains("QuoteFontName=Times New Roman\r\n")); // never rewritten, still there
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
}

TEST_F(ParamsTest, TheAnimationRateIsHeldToWhatTheTimersCanRun)
{
    // The timers tick every 1000 / rate ms: above 1000 that is 0 ms, a loop
    // that never waits; 0 or below divides by zero.
    const struct
    {
        const char *stored;
        int read;
    } cases[] = {
        {"5000", 1000}, {"1001", 1000}, {"1000", 1000}, {"999", 999}, {"1", 1},
        {"0", 30},      {"-5", 30},     {"abc", 30},    {"", 30},
    };
    for (const auto &c : cases) {
        writeFile(QByteArray("[OutScreen]\r\nAnimTimerFreq=") + c.stored + "\r\n");
        auto p = open();
        EXPECT_EQ(p->AnimTimerFreq, c.read) << c.stored;
        // Stored back as read.
        p->Save();
        p.reset();
        EXPECT_TRUE(readFile().contains("AnimTimerFreq=" + QByteArray::number(c.read) + "\r\n")) << c.stored;
    }
    // A rate put into the store from elsewhere is held when it is written.
    for (const int set : {5000, 0}) {
        auto p = open();
        p->AnimTimerFreq = set;
        p->Save();
        p.reset();
        EXPECT_TRUE(readFile().contains(set > 0 ? "AnimTimerFreq=1000\r\n" : "AnimTimerFreq=30\r\n")) << set;
    }
}

TEST_F(ParamsTest, SupportAddressIsReadAndKept)
{
    writeFile("[settings]\r\nSupportAddress=help@example.org\r\n");
    {
        auto p = open();
        EXPECT_EQ(p->SupportAddress, "help@example.org");
    }
    EXPECT_EQ(TMemIniFile(path()).ReadString("settings", "SupportAddress", "<missing>"), "help@example.org");
}

TEST_F(ParamsTest, WindowGeometryIsFittedToTheFirstMonitor)
{
    const struct
    {
        int w0, h0;
        const char *stored; // [settings] lines
        int width, height, left, top;
    } cases[] = {
        {1920, 1080, "", 800, 600, 560, 240},
        {1025, 769, "", 800, 600, 112, 84}, // the centring truncates
        {640, 480, "", 640, 480, 0, 0},
        {1024, 768, "width=1280\r\n", 1024, 600, 0, 84},
        {1920, 1080, "left=2000\r\ntop=1000\r\n", 800, 600, 1120, 480},
        {1920, 1080, "left=1820\r\ntop=980\r\n", 800, 600, 1820, 980}, // 100 pixels still on the monitor
        {1920, 1080, "left=1821\r\ntop=981\r\n", 800, 600, 1120, 480},
        {1920, 1080, "left=-300\r\ntop=-5\r\n", 800, 600, -300, -5},
    };
    for (const auto &c : cases) {
        writeFile(QByteArray("[settings]\r\n") + c.stored);
        auto p = open(QSize(c.w0, c.h0));
        EXPECT_EQ(QList<int>({p->width, p->height, p->left, p->top}), QList<int>({c.width, c.height, c.left, c.top}))
            << c.w0 << "x" << c.h0 << " " << c.stored;
    }
}

TEST_F(ParamsTest, ModuleAndPictureListsAndTheOldSinglePath)
{
    const struct
    {
        const char *file;
        const char *modules, *pictures;
    } cases[] = {
        {"[BiblePath]\r\n0=\"/data/my bibles/rst\"|1\r\n", "/data/my bibles/rst|1", ""},
        {"[BiblePath]\r\n0=/data/my bibles/rst|1\r\n", "/data/my|0", ""},
        {"[BiblePath]\r\n0=\"a\"|0\r\n1=b\r\n2=\"c\"|1|x\r\n", "a|0\nb|0\nc|1", ""},
        // An empty module entry is kept as it is; an empty picture entry is dropped.
        {"[BiblePath]\r\n0=\r\n[PicturePath]\r\n0=\"p1\"|0\r\n1=\r\n2=\"p2\"|1\r\n", "|0", "p1|0\np2|1"},
        // The single path of older versions, only while the list is empty.
        {"[settings]\r\npathbible=Bibles\\rst\r\n", "Bibles\\rst|0", ""},
        {"[settings]\r\npathbible=old\r\n[BiblePath]\r\n0=\"new\"|1\r\n", "new|1", ""},
    };
    for (const auto &c : cases) {
        writeFile(c.file);
        auto p = open();
        EXPECT_EQ(flagged(p->BiblePaths), c.modules) << c.file;
        EXPECT_EQ(flagged(p->PicturePaths), c.pictures) << c.file;
    }

    // The migrated entry is stored under [BiblePath]; pathbible itself never is.
    writeFile("[settings]\r\npathbible=Bibles\\rst\r\n");
    {
        auto p = open();
        p->BiblePaths.SetFlag(p->BiblePaths.Add("/opt/Сборник песен.lmm"), true);
        EXPECT_EQ(p->BiblePaths.IndexOf("bibles\\RST"), 0);
        p->Save();
    }
    TMemIniFile ini(path());
    EXPECT_EQ(ini.ReadSectionValues("BiblePath"), QStringList({"0=\"Bibles\\rst\"|0", "1=\"/opt/Сборник песен.lmm\"|1"}));
    EXPECT_EQ(ini.ReadString("settings", "pathbible", ""), "Bibles\\rst");
}

TEST_F(ParamsTest, HotKeysAreRewrittenWhole)
{
    writeFile("[HotKeys]\r\nShowSlide=116\r\nHideSlide=117\r\nOld=1\r\n");
    {
        auto p = open();
        p->HotKeys = QStringList({"ShowSlide=Ctrl+Enter", "HideSlide=", "ShowBlackScreen=B=b"});
        p->Save();
    }
    EXPECT_EQ(TMemIniFile(path()).ReadSectionValues("HotKeys"),
              QStringList({"ShowSlide=Ctrl+Enter", "HideSlide=", "ShowBlackScreen=B=b"}));
}

TEST_F(ParamsTest, MirrorTargetsReadAndWrittenInOneValue)
{
    writeFile("[OutScreen]\r\nDoubleMonitors=\"0 1\",\"1 0\",\"256 1 10 20 640 480 \",\"2 1 3\",\"3 x\"\r\n");
    auto p = open();
    QStringList read;
    for (const TDoubleMonitor *m : p->DoubleMonitors)
        read << QStringLiteral("%1 %2 %3 %4 %5 %6").arg(m->Monitor).arg(m->Enabled).arg(m->Left).arg(m->Top).arg(m->Width).arg(m->Height);
    // Three numbers are dropped; a field that is no number counts as -1, so "x" reads as enabled.
    EXPECT_EQ(read, QStringList({"0 1 0 0 0 0", "1 0 0 0 0 0", "256 1 10 20 640 480", "3 1 0 0 0 0"}));

    p->DoubleMonitors.Clear();
    TDoubleMonitor *one = p->DoubleMonitors.AddNew();
    one->Monitor = 1;
    one->Enabled = true;
    TDoubleMonitor *rect = p->DoubleMonitors.AddNew();
    rect->Monitor = TDoubleMonitor::CustomRect;
    rect->Left = 100;
    rect->Top = 50;
    rect->Width = 800;
    rect->Height = 600;
    p->Save();
    const QString stored = TMemIniFile(path()).ReadString("OutScreen", "DoubleMonitors", "");
    EXPECT_EQ(stored, "\"1 1\",\"256 0 100 50 800 600 \"");
    EXPECT_EQ(stored.size(), 29);

    // A copy is at least 320 x 240.
    TDoubleMonitor tiny;
    tiny.Monitor = TDoubleMonitor::CustomRect;
    tiny.Enabled = true;
    tiny.Left = 5;
    tiny.Top = 6;
    tiny.Width = tiny.Height = 100;
    tiny.TestScreenVisible = true;
    TDoubleMonitor small;
    small.Assign(tiny);
    EXPECT_EQ(QList<int>({small.Monitor, small.Enabled, small.Left, small.Top, small.Width, small.Height, small.TestScreenVisible}),
              QList<int>({256, 1, 5, 6, 320, 240, 1}));
}

TEST_F(ParamsTest, PictureFoldersAreMatchedExpandedAndWithoutRegardToLetterCase)
{
    auto p = open();
    p->PicturePaths.Add("D:\\Pictures\\Easter");
    p->PicturePaths.Add("C:\\Фото\\", true);
    p->PicturePaths.Add("Backgrounds");
    p->PictureSubfolders = QStringList({"/srv/pictures/choir"});
    struct Case
    {
        const char *folder;
        bool path, subfolder;
    } cases[] = {
        {"d:\\pictures\\easter", true, false},
        // A trailing separator counts on either side.
        {"D:\\Pictures\\Easter\\", false, false},
        {"c:\\фото\\", true, false},
        {"C:\\Фото", false, false},
        // Relative entries stand for folders of the data folder.
        {"backgrounds", true, false},
        {"\\Backgrounds", true, false},
        {"/SRV/Pictures/Choir", false, true},
        {"", false, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(p->IsPicturePath(QString::fromUtf8(c.folder)), c.path) << c.folder;
        EXPECT_EQ(p->IsPictureSubfolder(QString::fromUtf8(c.folder)), c.subfolder) << c.folder;
    }
    EXPECT_TRUE(p->IsPicturePath(DataFolder + "BACKGROUNDS"));
}

TEST_F(ParamsTest, AFailedWriteShowsTheBoxKeepsTheOldFileAndLosesNothing)
{
    writeFile("[settings]\r\nwidth=700\r\n");
    const QByteArray before = readFile();
    ScopedMessageBoxRecorder boxes;
    TParams p(path(), QSize(1920, 1080));
    p.Host = &boxHost;
    Params = &p;
    SetParamsErrorTexts("Не удалось сохранить настройки.\n", "Ошибка при сохранении настроек");
    Params = nullptr;
    const QString secret = "k3y-" + QString(2000, QLatin1Char('s'));
    p.Ini->WriteString("settings", "WebTranslateKey", secret);
    p.width = 640;

    {
        ScopedFileSizeLimit limit(1024); // the secret alone is larger
        ASSERT_TRUE(limit.active());
        p.Save();
        p.UpdateIniFile();
    }
    ASSERT_EQ(boxes.shown.size(), 2); // one box per flush
    const MessageBoxRequest &box = boxes.shown.first();
    // The file and the system's reason.
    EXPECT_EQ(box.text, "Не удалось сохранить настройки.\n" + path() + "\n" + SystemErrorText(EFBIG));
    EXPECT_EQ(box.caption, "Ошибка при сохранении настроек");
    EXPECT_EQ(box.icon, MsgIcon::Warning);
    EXPECT_EQ(box.buttons, MsgButtons::OK);
    EXPECT_FALSE(box.text.contains("k3y-"));
    EXPECT_EQ(readFile(), before);

    // The next flush writes everything that was kept in memory.
    p.UpdateIniFile();
    EXPECT_EQ(boxes.shown.size(), 2);
    TMemIniFile written(path());
    EXPECT_EQ(written.ReadString("settings", "WebTranslateKey", ""), secret);
    EXPECT_EQ(written.ReadString("settings", "LoadAllBooks", ""), "1");
}

// The store shows no box itself: without a host (a tool, a test) a refused
// file and a failed write are told to nobody, and the store goes on as it
// does with one: the refused file stays as it is, the failed write keeps the
// old file and writes everything at the next flush.
TEST_F(ParamsTest, WithoutAHostTheStoreShowsNothingAndGoesOn)
{
    ScopedMessageBoxRecorder boxes;
    ASSERT_TRUE(QDir().mkpath(path("refused/Lumiscript.ini")));
    {
        TParams refused(path("refused/Lumiscript.ini"), QSize(1280, 1024));
        refused.ReportRefusedFile();
        refused.Save();
    }
    EXPECT_TRUE(QFileInfo(path("refused/Lumiscript.ini")).isDir());

    writeFile("[settings]\r\nwidth=700\r\n");
    const QByteArray before = readFile();
    TParams p(path(), QSize(1920, 1080));
    p.Ini->WriteString("settings", "WebTranslateKey", QString(2000, QLatin1Char('s')));
    {
        ScopedFileSizeLimit limit(1024);
        ASSERT_TRUE(limit.active());
        p.Save();
    }
    EXPECT_EQ(readFile(), before);
    EXPECT_TRUE(boxes.shown.isEmpty());
    p.UpdateIniFile();
    EXPECT_TRUE(readFile().contains("WebTranslateKey=ss"));
}

TEST_F(ParamsTest, TheSettingsFileIsReadableByItsOwnerOnly)
{
    writeFile("[settings]\r\nWebTranslateKey=abc\r\n");
    QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                      | QFileDevice::ReadOther);
    open().reset();
    const auto mask = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                      | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                      | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(QFile::permissions(path()) & mask, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(TMemIniFile(path()).ReadString("settings", "WebTranslateKey", ""), "abc");
}

// A settings file kept elsewhere (a synchronised folder, another account's
// share) and linked in: the run's settings reach that file, the link stays,
// and the file keeps the mode it had, as long as it holds no secret.
TEST_F(ParamsTest, ASettingsFileThatIsALinkStaysALinkAndItsFileGetsTheSettings)
{
    ASSERT_TRUE(QDir().mkpath(path("shared")));
    writeFile("[settings]\r\nwidth=700\r\n", "shared/Lumiscript.ini");
    const QString kept = path("shared/Lumiscript.ini");
    ASSERT_EQ(::chmod(QFile::encodeName(kept).constData(), 0644), 0);
    ASSERT_TRUE(QFile::link("shared/Lumiscript.ini", path()));
    {
        auto p = open();
        EXPECT_EQ(p->width, 700);
        p->width = 640;
    }
    EXPECT_EQ(QFileInfo(path()).symLinkTarget(), kept);
    EXPECT_EQ(TMemIniFile(kept).ReadString("settings", "width", ""), "640");
    struct stat st{};
    ASSERT_EQ(::stat(QFile::encodeName(kept).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    // No temporary is left in either folder.
    EXPECT_EQ(QDir(path("shared")).entryList(QDir::Files | QDir::Hidden), QStringList({"Lumiscript.ini"}));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList({"Lumiscript.ini"}));
}

// A number no float holds reads as the key's default, as one that does not
// convert: it would become infinite, be written as "INF" and be lost.
TEST_F(ParamsTest, NumbersNoFloatHoldsReadAsTheDefault)
{
    writeFile("[settings]\r\nPlanWidth=1E39\r\n[Bible]\r\nQuoteLineInterval=-1E39\r\nShadowBlur=3,4E38\r\n");
    {
        auto p = open();
        EXPECT_EQ(p->PlanWidth, 0.2f);
        const TPluginParams *bible = p->AddPluginParams("Bible");
        EXPECT_EQ(bible->SlideParams.FontParam.QuoteLineInterval, 1.0f);
        EXPECT_EQ(bible->SlideParams.FontParam.ShadowBlur, 3.4e38f);
    }
    EXPECT_FALSE(readFile().contains("INF")) << readFile().constData();
}

TEST_F(ParamsTest, ANewStyleSectionHoldsTheDefaults)
{
    auto p = open();
    TPluginParams *bible = p->AddPluginParams("Bible");
    const TSlideParams &sp = bible->SlideParams;
    const TFontParam &fp = sp.FontParam;
    EXPECT_EQ(bible->Section, "Bible");
    EXPECT_EQ(bible->Ini, p->Ini.get());
    EXPECT_EQ(QList<quint32>({sp.textcolor, sp.refercolor, sp.outlinecolor, sp.shadowcolor}),
              QList<quint32>({0xFFFFFF, 0xAFFFCF, 0xFF0000, 0}));
    EXPECT_TRUE(sp.outlineenable);
    EXPECT_TRUE(sp.shadowenable);
    EXPECT_EQ(sp.fontminsize, 10);
    EXPECT_EQ(sp.fontmaxsize, 15);
    EXPECT_EQ(fp.QuoteFontName, "Arial");
    EXPECT_EQ(fp.ReferFontName, "Corvella");
    EXPECT_EQ(QList<bool>({fp.QuoteBold, fp.QuoteItalic, fp.QuoteUnderline, fp.ReferBold, fp.ReferItalic, fp.ReferUnderline}),
              QList<bool>({true, false, false, false, false, true}));
    EXPECT_EQ(QList<float>({fp.QuoteLineInterval, fp.QuoteOutLineWidth, fp.ShadowOffset, fp.ShadowBlur, fp.ShadowOpacity}),
              QList<float>({1, 1, 0, 0, 0}));
    EXPECT_EQ(fp.AlignOverride, 0);
    EXPECT_EQ(bible->DefaultScheme, "Default");
    EXPECT_EQ(bible->BackgrFileName, "");
    EXPECT_EQ(QList<int>({bible->defmoduletabindex, bible->defmoduletabindexsecond, bible->TranslNameLen, bible->LinesStyle,
                          bible->List1Height, bible->List1Width, bible->List2Width, bible->List3Width, bible->BackgrPictureIndex}),
              QList<int>({0, -1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(QList<bool>({bible->PageSubDivide, bible->VersSubDivide, bible->LinkPreviewAndSlide, bible->WordWrap,
                           bible->SlideBackGroundAspectRatio, bible->SeparatorTenLine, bible->WhiteGrayGrid,
                           bible->BackgrPictureAspect}),
              QList<bool>({true, true, false, true, false, true, true, false}));
}

TEST_F(ParamsTest, StyleWritersAndWhenTheyRun)
{
    writeFile("[Text]\r\nLinesStyle=1\r\n");
    {
        auto p = open();
        TPluginParams *text = p->AddPluginParams("Text");
        TPluginParams *text2 = p->AddPluginParams("Text");
        TPluginParams *songs = p->AddPluginParams("Songs");
        EXPECT_EQ(p->FindPluginParams("Text"), text);
        EXPECT_EQ(p->FindPluginParams("text"), nullptr);
        EXPECT_EQ(text->LinesStyle, 1);
        // Both "Text" styles write the section at exit, the later one last.
        text->List1Width = 111;
        text2->List1Width = 222;
        songs->LinesStyle = 2; // any non-zero value is stored as 1
        songs->SlideParams.FontParam.QuoteFontName = "Liberation Serif";
        songs->SlideParams.FontParam.QuoteLineInterval = 1.2f;
        text->SlideParams.FontParam.QuoteFontName = "Not saved";
    }
    {
        TMemIniFile ini(path());
        EXPECT_EQ(ini.ReadString("Text", "LinesStyle", ""), "1");
        EXPECT_EQ(ini.ReadString("Text", "List1Width", ""), "222");
        EXPECT_EQ(ini.ReadString("Songs", "LinesStyle", ""), "1");
        // The font part is written only when the settings dialog saves, for the current style.
        for (const char *section : {"Text", "Songs"})
            for (const char *key : {"QuoteFontName", "ReferFontName", "QuoteBold", "QuoteLineInterval", "SeparatorTenLine"})
                EXPECT_FALSE(ini.ValueExists(section, key)) << section << "/" << key;
    }
    {
        auto p = open();
        TPluginParams *songs = p->AddPluginParams("Songs");
        EXPECT_EQ(songs->LinesStyle, 1);
        songs->SlideParams.FontParam.QuoteFontName = "Liberation Serif";
        songs->SlideParams.FontParam.QuoteLineInterval = 1.2f;
        CurrentPluginParams = songs;
        p->Save();
        EXPECT_EQ(CurrentPluginParams, songs);
    }
    EXPECT_EQ(CurrentPluginParams, nullptr); // the store took its styles with it
    TMemIniFile ini(path());
    EXPECT_EQ(ini.ReadString("Songs", "QuoteFontName", ""), "Liberation Serif");
    EXPECT_EQ(ini.ReadString("Songs", "QuoteLineInterval", ""), "1,20000004768372"); // a 32-bit value
    EXPECT_EQ(ini.ReadString("Songs", "ReferUnderline", ""), "1");
    EXPECT_FALSE(ini.ValueExists("Text", "QuoteFontName"));
}

// The chosen translations' module paths live in the Bible section beside
// their places; a path not known leaves no key, so files of before keep
// their look and a second translation taken away is not brought back.
TEST_F(ParamsTest, TheChosenTranslationsArePathsOfTheBibleSection)
{
    writeFile("[Bible]\r\ndefmoduletabindex=2\r\ndefmodulepath=Modules/KJV/\r\n"
              "defmodulepathsecond=Modules/RV1909/\r\n[Text]\r\ndefmodulepath=Modules/KJV/\r\n");
    {
        auto p = open();
        TPluginParams *bible = p->AddPluginParams("Bible");
        TPluginParams *text = p->AddPluginParams("Text");
        EXPECT_EQ(bible->defmoduletabindex, 2);
        EXPECT_EQ(bible->defmodulepath, "Modules/KJV/");
        EXPECT_EQ(bible->defmodulepathsecond, "Modules/RV1909/");
        EXPECT_EQ(text->defmodulepath, "");
        bible->defmodulepath = "Modules/RST/";
        bible->defmodulepathsecond.clear();
    }
    TMemIniFile ini(path());
    EXPECT_EQ(ini.ReadString("Bible", "defmodulepath", ""), "Modules/RST/");
    EXPECT_FALSE(ini.ValueExists("Bible", "defmodulepathsecond"));
    // Another section's stray key is neither read nor written.
    EXPECT_EQ(ini.ReadString("Text", "defmodulepath", ""), "Modules/KJV/");
}

// "session.ini" is the settings file the program left after a session that
// changed a value of every section: the settings dialog confirmed, so that
// its lists went to the end, then the program closed. Read and written again
// without a change it must come out byte for byte, whichever writers run.
TEST_F(ParamsTest, ASessionsFileIsWrittenBackByteForByte)
{
    const QByteArray session = fixture("session.ini");
    ASSERT_FALSE(session.isEmpty());
    const struct
    {
        const char *what;
        bool save;
    } cases[] = {{"left", false}, {"confirmed in the settings dialog, then left", true}};
    for (const auto &c : cases) {
        writeFile(session);
        {
            auto p = open(QSize(1600, 1000));
            addBuiltInStyles(*p);
            CurrentPluginParams = p->AddPluginParams("Songs");
            if (c.save)
                p->Save();
        }
        EXPECT_EQ(readFile(), session) << c.what;
    }
}

// The same values written into sections of their own, as onto a new file:
// the keys come out in the order and spelling of their writers, the numbers
// in their stored forms.
TEST_F(ParamsTest, ASessionsValuesWrittenAfreshKeepTheirOrderAndForm)
{
    writeFile(fixture("session.ini"));
    {
        auto p = open(QSize(1600, 1000));
        addBuiltInStyles(*p);
        CurrentPluginParams = p->AddPluginParams("Songs");
        for (const char *section : {"settings", "OutScreen", "BiblePath", "PicturePath", "HotKeys", "Bible", "Text", "Songs"})
            p->Ini->EraseSection(section);
        p->Save();
    }
    const QByteArray expected = fixture("session-afresh.ini");
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(readFile(), expected);
}
