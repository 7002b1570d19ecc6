// The shell's rules without a window: the bottom strip's and the plan panel's share of a new width, the wheel's top row, the
// common background's toggle, the screenshot's name and file, the bundled
// reference font.
#include "mainwindow/BundledFontsUnit.h"
#include "mainwindow/CommonBackGrUnit.h"
#include "mainwindow/ScreenShotUnit.h"
#include "mainwindow/WindowShellUnit.h"
#include "core/JpegUnit.h"
#include "output/AggFontEngineUnit.h"
#include "platform/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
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

TEST(WindowShell, TheWheelMovesTheTopRowBySteps)
{
    EXPECT_EQ(WheelTopRow(10, 3, true), 7);
    EXPECT_EQ(WheelTopRow(2, 3, true), 0);
    EXPECT_EQ(WheelTopRow(10, 3, false), 13);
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
    // A name longer than a file name may be: the write fails, nothing stays.
    const QString folder = dir.path() + "/Other";
    EXPECT_THROW(SaveScreenShot(frame, folder, QString(300, 'x')), EFileError);
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty());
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
