// The shell's rules without a window: the bottom strip's and the plan panel's share of a new width, the wheel's top row, the
// common background's toggle, the screenshot's name and file, the bundled
// reference font.
#include "mainwindow/install/BundledFontsUnit.h"
#include "mainwindow/panels/CommonBackGrUnit.h"
#include "mainwindow/lists/CoolTabSet.h"
#include "mainwindow/window/ScreenShotUnit.h"
#include "mainwindow/window/WindowShellUnit.h"
#include "core/JpegUnit.h"
#include "output/AggFontEngineUnit.h"
#include "platform/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QListWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(WindowShell, TheSearchPanelTakesTheStripsWholeChange)
{
    EXPECT_EQ(SearchPanelWidthAfter(1100, 1000, 200, 150), 300);
    EXPECT_EQ(SearchPanelWidthAfter(950, 1000, 200, 150), 150);
    EXPECT_EQ(SearchPanelWidthAfter(900, 1000, 200, 150), 150);
}

TEST(WindowShell, ThePlanKeepsItsShareOfANewWidth)
{
    const struct
    {
        int newWidth, oldWidth, plan, expected;
    } cases[] = {
        {1000, 500, 200, 400},  // the share kept
        {600, 500, 200, 240},
        {100, 500, 140, 1},     // under 30: one pixel
        {300, 0, 200, 1},       // no old width
        {200, 500, 450, 196},   // the history would be under 30: the plan takes it all but the splitter
    };
    for (const auto &c : cases)
        EXPECT_EQ(PlanPanelWidthAfter(c.newWidth, c.oldWidth, c.plan, 4, 30), c.expected)
            << c.newWidth << " " << c.oldWidth << " " << c.plan;
}

// The stored search panel width as the window comes up: held to what the
// strip allows, one beyond it brought back to the default.
TEST(WindowShell, TheStoredSearchPanelWidthIsHeldToTheWindow)
{
    const struct
    {
        int stored, allowed, expected;
    } cases[] = {
        {274, 724, 274},  {700, 724, 700},  {724, 724, 724}, {874, 724, 274},
        {1651, 724, 274}, {1651, 200, 200}, {1651, 100, 150}, {90, 724, 150},
    };
    for (const auto &c : cases)
        EXPECT_EQ(StartSearchPanelWidth(c.stored, c.allowed, 150), c.expected) << c.stored << " in " << c.allowed;
}

// The plan keeps its share of a window's resize, never less than a readable
// width while the history keeps its least; collapsed with the splitter it stays so.
TEST(WindowShell, ThePlanKeepsAReadableWidthAndItsShare)
{
    const struct
    {
        int width;
        float share;
        bool collapsed;
        int expected;
    } cases[] = {
        {1000, 0.2f, false, 200}, // its share
        {300, 0.2f, false, 100},  // 60 would be hard to read
        {120, 0.2f, false, 86},   // the history keeps its 30 (and the splitter 4)
        {1000, 0.98f, false, 996}, // the history under 30: the plan takes it all
        {1000, 0.2f, true, 1},    // collapsed with the splitter
        {1000, 0.5f, false, 500},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PlanWidthForShare(c.width, c.share, 4, c.collapsed, 30), c.expected)
            << c.width << " x " << c.share;
}

TEST(WindowShell, TheWheelMovesTheTopRowBySteps)
{
    EXPECT_EQ(WheelTopRow(10, 3, true), 7);
    EXPECT_EQ(WheelTopRow(2, 3, true), 0);
    EXPECT_EQ(WheelTopRow(10, 3, false), 13);
}

// A notch on a list moves its top row by the target's step, never past the
// first or the last row; a list without rows and the tab strip take the
// notch too, any other control (or none) leaves it to the window.
TEST(WindowShell, TheWheelGoesToTheTargetList)
{
    QListWidget list;
    for (int row = 0; row < 40; ++row)
        list.addItem(QStringLiteral("row %1").arg(row));
    list.resize(120, 100);
    list.show();
    auto topRow = [&list] { return list.indexAt(QPoint(0, 0)).row(); };
    TCoolTabSet tabs;
    QObject other;

    TWheelTarget target;
    EXPECT_FALSE(RouteWheel(target, false, &tabs)) << "no target";
    target.Aim(&list, 5);
    EXPECT_EQ(target.Step, 5);
    struct Step
    {
        bool up;
        int top;
    };
    const Step steps[] = {{false, 5}, {false, 10}, {true, 5}, {true, 0}, {true, 0}};
    for (const Step &step : steps) {
        EXPECT_TRUE(RouteWheel(target, step.up, &tabs));
        EXPECT_EQ(topRow(), step.top) << (step.up ? "up" : "down");
    }
    target.Aim(&list);
    EXPECT_EQ(target.Step, 3);
    for (int notch = 0; notch < 30; ++notch)
        RouteWheel(target, false, &tabs);
    EXPECT_GT(topRow(), 0);
    EXPECT_TRUE(list.item(39)->listWidget()->visualItemRect(list.item(39)).intersects(list.viewport()->rect()))
        << "the last row stays in sight";

    list.clear();
    EXPECT_TRUE(RouteWheel(target, true, &tabs)) << "a list without rows";
    target.Aim(&tabs);
    EXPECT_TRUE(RouteWheel(target, true, &tabs));
    target.Aim(&other);
    EXPECT_FALSE(RouteWheel(target, true, &tabs));
}

TEST(WindowShell, CommonBackgroundToggle)
{
    TCommonBackGrState changing;
    changing.textChanging = true;
    changing.shown = true;
    // The first request during a change waits with the negated setting, the
    // second negates the waiting value.
    TCommonBackGrToggle first = ToggleCommonBackGrState(changing);
    EXPECT_TRUE(first.deferred);
    EXPECT_FALSE(first.value);
    changing.switchPending = true;
    changing.pendingValue = first.value;
    EXPECT_TRUE(ToggleCommonBackGrState(changing).value);

    TCommonBackGrState idle;
    idle.shown = false;
    TCommonBackGrToggle on = ToggleCommonBackGrState(idle);
    EXPECT_FALSE(on.deferred);
    EXPECT_TRUE(on.value);
    EXPECT_FALSE(on.showAtOnce);
    // A waiting value outside a change is taken as it is.
    idle.switchPending = true;
    idle.pendingValue = false;
    EXPECT_FALSE(ToggleCommonBackGrState(idle).value);

    // Switched on over a black screen without text, or while the window
    // fades in: at once; over a black screen with text: not.
    TCommonBackGrState black;
    black.shown = false;
    black.blackScreenOn = true;
    EXPECT_TRUE(ToggleCommonBackGrState(black).showAtOnce);
    black.textVisible = true;
    EXPECT_FALSE(ToggleCommonBackGrState(black).showAtOnce);
    TCommonBackGrState fading;
    fading.shown = false;
    fading.windowFadingIn = true;
    EXPECT_TRUE(ToggleCommonBackGrState(fading).showAtOnce);
    fading.shown = true;
    EXPECT_FALSE(ToggleCommonBackGrState(fading).showAtOnce);
}

TEST(WindowShell, TheButtonsTwoPicturesDiffer)
{
    const QImage off = CommonBackGrPicture(0).pixmap(22, 40).toImage();
    const QImage on = CommonBackGrPicture(1).pixmap(22, 40).toImage();
    ASSERT_FALSE(off.isNull());
    EXPECT_NE(off, on);
}

TEST(WindowShell, ScreenShotNames)
{
    const struct
    {
        const char *reference, *name;
    } cases[] = {
        {"Бытие 3:16 ", "Бытие 3_16"},
        {"От Иоанна 3:16-18  ", "От Иоанна 3_16-18"},
        {"a\\b", "a_b"},
        {"a/b", "a_b"},
        {"../x", ".._x"},
        {"", "screenshot"},
        {"   ", "screenshot"},
        {".", "screenshot"},
        {"..", "screenshot"},
        {"a\tb?", "a_b_"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ScreenShotName(QString::fromUtf8(c.reference)), QString::fromUtf8(c.name)) << c.reference;
}

TEST(WindowShell, ScreenShotsTakeTheFirstFreeNameInTheirFolder)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/Shots";
    QImage frame(64, 40, QImage::Format_ARGB32);
    frame.fill(QColor(200, 30, 40));
    const QString first = SaveScreenShot(frame, folder, "Бытие 3_16");
    EXPECT_EQ(first, folder + "/Бытие 3_16.jpg");
    EXPECT_EQ(SaveScreenShot(frame, folder + "/", "Бытие 3_16"), folder + "/Бытие 3_16#1.jpg");
    EXPECT_EQ(FreeScreenShotPath(folder, "Бытие 3_16"), folder + "/Бытие 3_16#2.jpg");
    QFile file(first);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const TImage32 picture = DecodeJpeg(file.readAll());
    EXPECT_EQ(picture.Width(), 64);
    EXPECT_EQ(picture.Height(), 40);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 2);
}

TEST(WindowShell, AFailedScreenShotLeavesNoFile)
{
    QTemporaryDir dir;
    QImage frame(8, 8, QImage::Format_ARGB32);
    frame.fill(Qt::white);
    // A file where the folder should be.
    QFile blocker(dir.path() + "/Shots");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_THROW(SaveScreenShot(frame, dir.path() + "/Shots", "x"), EFileError);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"Shots"});
}

// A file name takes at most 255 bytes of UTF-8: a long reference is cut at a
// character boundary, the counter and ".jpg" kept.
TEST(WindowShell, LongScreenShotNamesAreCutToWhatTheFileSystemTakes)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // 4 bytes, two UTF-16 units
    const struct
    {
        QString name, suffix, fitted;
    } cases[] = {
        {QString(300, 'x'), ".jpg", QString(251, 'x')},
        {QString(251, 'x'), ".jpg", QString(251, 'x')},
        {QString(300, 'x'), "#12.jpg", QString(248, 'x')},
        {QString(200, QChar(0x0416)), ".jpg", QString(125, QChar(0x0416))},   // Ж: 2 bytes
        {QString(200, QChar(0x0416)), "#1.jpg", QString(124, QChar(0x0416))},
        {emoji.repeated(70), ".jpg", emoji.repeated(62)},
        {"x" + emoji.repeated(70), ".jpg", "x" + emoji.repeated(62)},
        {"Бытие 3_16", ".jpg", "Бытие 3_16"},
    };
    for (const auto &c : cases) {
        const QString fitted = FitFileName(c.name, c.suffix);
        EXPECT_EQ(fitted, c.fitted) << c.name.size() << " " << c.suffix.toStdString();
        EXPECT_LE((fitted + c.suffix).toUtf8().size(), 255);
    }

    // Two screenshots of a long header: both written, the second with its counter.
    QTemporaryDir dir;
    QImage frame(8, 8, QImage::Format_ARGB32);
    frame.fill(Qt::white);
    const QString header = QString(272, QChar(0x0416));
    const QString first = SaveScreenShot(frame, dir.path(), header);
    const QString second = SaveScreenShot(frame, dir.path(), header);
    EXPECT_EQ(QFileInfo(first).fileName(), QString(125, QChar(0x0416)) + ".jpg");
    EXPECT_EQ(QFileInfo(second).fileName(), QString(124, QChar(0x0416)) + "#1.jpg");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

TEST(WindowShell, TheReferenceFontResolvesToItsStandIn)
{
    EXPECT_EQ(BundledFontFamily("corvella_lm.ttf"), "Corvella");
    EXPECT_EQ(BundledFontFamily("Wingdings 3.ttf"), "Wingdings 3");
    if (QFontDatabase::hasFamily("Corvella"))
        GTEST_SKIP() << "the real family is installed";
    const QString fonts = QStringLiteral(LUMI_SOURCE_DIR "/bundle/fonts/");
    EXPECT_FALSE(EnsureBundledFont("corvella_lm.ttf", fonts));
    // Nothing shipped for the arrows: nothing loaded, not present.
    EXPECT_FALSE(EnsureBundledFont("Wingdings 3.ttf", fonts));

    TAggFontEngine engine;
    engine.size(-40);
    ASSERT_TRUE(engine.create_font("Corvella", agg::glyph_ren_agg_gray8));
    EXPECT_TRUE(QFileInfo(engine.FontFile()).fileName().startsWith("Z003")) << engine.FontFile().toStdString();
    EXPECT_TRUE(engine.has_glyph(0x0416)) << "Cyrillic";
    EXPECT_TRUE(QFontInfo(QFont("Corvella")).family().startsWith("Z003"));
}
