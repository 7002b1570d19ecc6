#pragma once
// What the main window's harnesses share: the program started on a real
// display (the test fonts, a portable data folder in a temporary directory,
// a settings file beside the program, that the harness fills, the settings
// store, the live window and the main window, shown and active; everything
// goes, and the globals with it, when the program object does), the scenes'
// modules and settings, a press of a button or a key, the wait for the live
// window, screenshots measured, the checks and the harness's main.
#include "core/FoldersUnit.h"
#include "core/ParamsUnit.h"
#include "mainwindow/settings/SettingsUnit.h"
#include "modules/CacheModuleUnit.h"
#include "output/DoubleSlideFormUnit.h"
#include "output/OutScreenUnit.h"
#include "output/SlideFormUnit.h"
#include "platform/ApplicationUnit.h"
#include "platform/ThreadUnit.h"
#include "tests/TestSupport.h"
#include "tests/mainwindow/WindowTestSupport.h"
#include "tests/mainwindow/harness/WindowInput.h"
#include "tests/modules/BibleQtSamples.h"
#include "tests/output/TestFonts.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMenuBar>
#include <QMenu>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolButton>

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <memory>

// The Bible of the harnesses, "RST" in Modules/RST/ of the data folder: one
// book, John, whose chapter 1 holds the given verse lines ("<p>1 ...").
inline bool WriteJohnModule(const QStringList &verses)
{
    using namespace BibleQtSamples;
    const QString modules = DataFolder + QStringLiteral("Modules/RST/");
    QStringList ini = {"BibleName = Библия", "BibleShortName = RST", "ChapterSign = <h4>", "VerseSign = <p>",
                       "Bible = Y", "NewTestament = Y", "BookQty = 1"};
    ini += bookLines("jn.htm", "От Иоанна", "Ин", 1);
    return writeBytes(modules + QStringLiteral("bibleqt.ini"), textBytes(ini)) &&
           writeBytes(modules + QStringLiteral("jn.htm"), textBytes(QStringList{QStringLiteral("<h4>1")} + verses));
}

// The lines of John's file for a Bible of three chapters of 18 verses
// ("<p>5 Verse 5 of chapter 2"), but for 3:16, which says `verse316`.
inline QStringList JohnOfThreeChapters(const QString &verse316)
{
    QStringList john;
    for (int c = 1; c <= 3; ++c) {
        john.append(QStringLiteral("<h4>%1").arg(c));
        for (int v = 1; v <= 18; ++v)
            john.append(c == 3 && v == 16 ? QStringLiteral("<p>16 ") + verse316
                                          : QStringLiteral("<p>%1 Verse %1 of chapter %2").arg(v).arg(c));
    }
    return john;
}

// The settings of a window nearly filling the screen, the live window in its
// lower right corner, the common background off and one module, Modules/KJV/.
inline const QStringList KjvHarnessSettings = {
    "[settings]",        "left=0",           "top=0",          "width=1590",         "height=960",
    "ShowCommonBackGr=0", "[OutScreen]",     "monitor=0",      "CustomLeft=1000",    "CustomTop=740",
    "CustomWidth=480",   "CustomHeight=270", "[Bible]",        "defmoduletabindex=0", "[BiblePath]",
    "0=\"Modules/KJV/\"|1"};

// The live window's section of the settings: monitor 0, at the rectangle.
inline QStringList LiveWindowSettings(const QRect &live)
{
    return {QStringLiteral("[OutScreen]"), QStringLiteral("monitor=0"),
            QStringLiteral("CustomLeft=%1").arg(live.left()), QStringLiteral("CustomTop=%1").arg(live.top()),
            QStringLiteral("CustomWidth=%1").arg(live.width()), QStringLiteral("CustomHeight=%1").arg(live.height())};
}

// The settings of a window of 940 x 720 in the top left corner, the live
// window at `live`, the common background off, fades of 300 ms and the
// module Modules/KJV/ first in the list; `moreModules` follow it
// ("1=\"Modules/RV/\"|1").
inline QStringList SmallWindowSettings(const QRect &live, const QStringList &moreModules = {})
{
    return QStringList{"[settings]", "left=0", "top=0", "width=940", "height=720", "ShowCommonBackGr=0"} +
           LiveWindowSettings(live) +
           QStringList{"HideSlideTime=300", "[Bible]", "defmoduletabindex=0", "[BiblePath]", "0=\"Modules/KJV/\"|1"} +
           moreModules;
}

// A part of a song: its name and its lines, each ending in "\r\n".
struct TSongPartText
{
    const char *name;
    const char *text;
};

// The songbook "Песни" (ПС) written to `path`: a song of each title, each
// of the same parts.
inline bool WriteSongbook(const QString &path, const QStringList &titles, std::initializer_list<TSongPartText> parts)
{
    TModuleItem m;
    m.Kind = mkSongbook;
    m.Name = QStringLiteral("Песни");
    m.ShortName = QStringLiteral("ПС");
    m.Charset = 204;
    m.Path = path;
    for (const QString &title : titles) {
        TSongName *song = m.Songs->AddNew();
        song->Title = title;
        for (const TSongPartText &part : parts) {
            TSongChunk *chunk = song->Parts.AddNew();
            chunk->Name = QString::fromUtf8(part.name);
            chunk->Text = QString::fromUtf8(part.text);
        }
    }
    TCacheModule cache;
    return cache.SaveModule(&m);
}

// The program folder in `dir` with an empty settings file beside the
// program, and the folders resolved from it; false when the file could not
// be written.
inline bool PlaceProgram(const QTemporaryDir &dir)
{
    FolderEnvironment env;
    env.executablePath = dir.filePath(QStringLiteral("Lumiscript"));
    if (!BibleQtSamples::writeBytes(dir.filePath(QStringLiteral("Lumiscript.ini")), QByteArray()))
        return false;
    ResolveFolders(env);
    return true;
}

// The scene of a window on one English Bible: "KJV" in Modules/KJV/ of the
// data folder with the book John (`chapters` chapters, its file's lines
// given), the sample template and KjvHarnessSettings.
inline bool WriteKjvScene(const QStringList &johnLines, int chapters)
{
    using namespace BibleQtSamples;
    QStringList ini = {"BibleName = King James", "BibleShortName = KJV", "ChapterSign = <h4>", "VerseSign = <p>",
                       "Bible = Y", "NewTestament = Y", "BookQty = 1"};
    ini += bookLines("jn.htm", "John", "Jn", chapters);
    const QString path = DataFolder + QStringLiteral("Modules/KJV/");
    return InstallSampleTemplate() && writeBytes(path + QStringLiteral("bibleqt.ini"), textBytes(ini)) &&
           writeBytes(path + QStringLiteral("jn.htm"), textBytes(johnLines)) &&
           writeBytes(DataFolder + QStringLiteral("Lumiscript.ini"), textBytes(KjvHarnessSettings));
}

class THarnessProgram
{
public:
    // 0 once the main window is up and active; 2, with the reason printed,
    // when the scene could not be set up. `writeScene` fills DataFolder.
    int Start(const QString &shotFolder, const std::function<bool()> &writeScene)
    {
        if (!loadTestFonts()) {
            std::printf("the Liberation fonts are missing\n");
            return 2;
        }
        QDir().mkpath(shotFolder);
        if (!PlaceProgram(m_dir))
            return 2;
        if (!writeScene()) {
            std::printf("the data folder could not be written\n");
            return 2;
        }
        InstallAnimSchemeFactory();
        m_params = std::make_unique<TParams>(DataFolder + QStringLiteral("Lumiscript.ini"), QSize(1600, 1000));
        Params = m_params.get();
        if (!StartAgain() || !Inside(form).PreviewForm) {
            std::printf("the main window did not come up\n");
            return 2;
        }
        ProcessMessagesUntil([] { return false; }, 300);
        return 0;
    }

    // The (next) start on the data folder and the settings as they are: a
    // live window of its own and the main window, shown; false when it did
    // not become active.
    bool StartAgain()
    {
        live = std::make_unique<TSlideForm>();
        SlideForm = live.get();
        form.reset(CreateMainForm());
        form->show();
        form->activateWindow();
        return ProcessMessagesUntil([&] { return form->isActiveWindow(); }, 5000);
    }

    // The program started on the program folder another harness left (the
    // data folder it resolves to and the settings in it as they are), as a
    // new process starts it; 0 once the main window is up and active.
    int StartOn(const QString &programFolder, const QString &shotFolder)
    {
        if (!loadTestFonts()) {
            std::printf("the Liberation fonts are missing\n");
            return 2;
        }
        QDir().mkpath(shotFolder);
        FolderEnvironment env;
        env.executablePath = QDir(programFolder).filePath(QStringLiteral("Lumiscript"));
        ResolveFolders(env);
        InstallAnimSchemeFactory();
        if (!Resume() || !Inside(form).PreviewForm) {
            std::printf("the main window did not come up\n");
            return 2;
        }
        return 0;
    }

    // The program closed as at the end of a run: the windows go (the main
    // window storing its sizes) and the settings are written to their file.
    void Stop()
    {
        form.reset();
        live.reset();
        SlideForm = nullptr;
        Params = nullptr;
        m_params.reset();
    }

    // The next start after Stop: the settings read from their file anew, then
    // StartAgain.
    bool Resume()
    {
        m_params = std::make_unique<TParams>(DataFolder + QStringLiteral("Lumiscript.ini"), QSize(1600, 1000));
        Params = m_params.get();
        if (!StartAgain())
            return false;
        ProcessMessagesUntil([] { return false; }, 300);
        return true;
    }

    // The program closed and started again (Stop, then Resume). `between`
    // runs while no program runs (to register plug-ins again, or to change
    // the settings file as an operator might).
    bool Restart(const std::function<void()> &between = {})
    {
        Stop();
        if (between)
            between();
        return Resume();
    }

    // The main window closed, and the plug-in pages it showed released with
    // it: the next start registers them anew.
    void CloseWithPluginPages()
    {
        form.reset();
        ReleasePluginFrameList();
    }

    // The folder of the program (its settings file beside it) the data
    // folder is resolved from.
    QString Folder() const { return m_dir.path(); }

    ~THarnessProgram()
    {
        form.reset();
        live.reset();
        SlideForm = nullptr;
        Params = nullptr;
    }

    std::unique_ptr<TSlideForm> live;
    std::unique_ptr<TMainForm> form;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TParams> m_params;
};

// A press (and release) of the left button in the middle of a button.
inline void press(QToolButton *button, bool release = true)
{
    const QPointF at(button->width() / 2.0, button->height() / 2.0);
    QMouseEvent down(QEvent::MouseButtonPress, at, button->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(button, &down);
    if (release) {
        QMouseEvent up(QEvent::MouseButtonRelease, at, button->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier);
        QCoreApplication::sendEvent(button, &up);
    }
}

// A key pressed and released in the widget with the keyboard focus (else
// the active window), and 50 ms of events run.
inline void typeKey(int key, const QString &text = QString())
{
    QWidget *to = QApplication::focusWidget();
    if (!to)
        to = QApplication::activeWindow();
    if (!to)
        return;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(to, &release);
    ProcessMessagesUntil([] { return false; }, 50);
}

// Digits, blanks and colons typed as their keys, anything else as the key A
// carrying the character.
inline void typeText(const QString &text)
{
    for (const QChar c : text)
        typeKey(c.isDigit()                ? Qt::Key_0 + c.digitValue()
                : c == QLatin1Char(' ')    ? Qt::Key_Space
                : c == QLatin1Char(':')    ? Qt::Key_Colon
                                           : Qt::Key_A,
                c);
}

// Until the live window's fades and animations have ended (false when they
// run on past 10 s), and its last frames have reached the screen.
inline bool waitUntilIdle(TSlideForm &live)
{
    ProcessMessagesUntil([] { return false; }, 100);
    const bool idle = ProcessMessagesUntil([&] { return !live.FadesRunning() && !live.AnimationRunning(); }, 10000);
    ProcessMessagesUntil([] { return false; }, 300);
    return idle;
}

// A menu of the main window's bar opened by a click and one of its items
// clicked, as the operator does it (false when the menu is not on the screen).
inline bool ClickMenuItem(TMainForm *form, const QString &menuName, const QString &itemName)
{
    QMenuBar *bar = Inside(form).MainMenu;
    QAction *barItem = nullptr;
    for (QAction *action : bar->actions())
        if (action->menu() && action->menu()->objectName() == menuName)
            barItem = action;
    if (!barItem || !WindowInput::click(bar, bar->actionGeometry(barItem).center()))
        return false;
    QMenu *menu = barItem->menu();
    ProcessMessagesUntil([menu] { return menu->isVisible(); }, 2000);
    return WindowInput::click(menu, menu->actionGeometry(form->FindMenuItem(itemName)).center());
}

// The settings dialog opened from its menu as the operator does it, and
// `inDialog` run in it once it is active (it closes the dialog); what went
// wrong is printed. False when the menu was not on the screen.
inline bool OpenSettingsFromMenu(TMainForm *form, const std::function<void(TSettingsForm *)> &inDialog)
{
    bool opened = false;
    whenModal<TSettingsForm>([&](TSettingsForm *dialog) {
        opened = true;
        ProcessMessagesUntil([dialog] { return dialog->isActiveWindow(); }, 2000);
        inDialog(dialog);
    });
    if (!ClickMenuItem(form, QStringLiteral("N13"), QStringLiteral("NSettings"))) {
        std::printf("      the settings menu is not on the screen\n");
        return false;
    }
    ProcessMessagesUntil([&opened] { return opened; }, 5000);
    if (!opened)
        std::printf("      the settings dialog did not open\n");
    return true;
}

// The started window and its live window, as a harness drives them: the
// harness's own scene adds what it checks.
struct TLiveScene
{
    QString folder;
    TMainForm *form = nullptr;
    TSlideForm *live = nullptr;

    void settle() { waitUntilIdle(*live); }
    void focusMain()
    {
        form->activateWindow();
        ProcessMessagesUntil([this] { return form->isActiveWindow(); }, 2000);
    }
    // A key pressed in the main window, and the live window left to settle.
    void key(int code)
    {
        focusMain();
        WindowInput::key(code);
        settle();
    }
};

// The desktop saved as <folder>/<name>.png, and the part of it in `area`.
inline QImage DesktopPart(const QString &folder, const QString &name, const QRect &area)
{
    const QImage desktop = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    desktop.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    return desktop.copy(area).convertToFormat(QImage::Format_RGB32);
}

// How many pixels of a picture are brighter than the grey `above` (text on
// a dark slide).
inline int BrightPixels(const QImage &picture, int above)
{
    int ink = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ink += qGray(picture.pixel(x, y)) > above;
    return ink;
}

// The bright pixels (above the grey 160) of an area of the desktop, printed
// with `name`; the desktop is saved as <folder>/<name>.png.
inline int BrightPixelsIn(const QString &folder, const QString &name, const QRect &area)
{
    const int ink = BrightPixels(DesktopPart(folder, name, area), 160);
    std::printf("      %s: %d bright pixel(s) in %d x %d\n", qPrintable(name), ink, area.width(), area.height());
    return ink;
}

// The desktop saved as <folder>/<name>.png, and the shares of an area of it
// that are bright (text), black, and the grey of the "no slide" placeholder's
// checkerboard.
struct TAreaShot
{
    double ink = 0;
    double dark = 0;
    double checker = 0;
};

inline TAreaShot shootArea(const QString &folder, const QString &name, const QRect &area)
{
    const QImage part = DesktopPart(folder, name, area);
    qint64 ink = 0, dark = 0, checker = 0;
    for (int y = 0; y < part.height(); ++y)
        for (int x = 0; x < part.width(); ++x) {
            const QRgb pixel = part.pixel(x, y);
            const int gray = qGray(pixel);
            ink += gray > 220;
            dark += gray < 16;
            checker += (pixel & 0xFFFFFF) == (TDoubleSlideForm::CheckerGrey & 0xFFFFFF);
        }
    TAreaShot shot;
    const double size = qMax(1.0, double(part.width()) * part.height());
    shot.ink = double(ink) / size;
    shot.dark = double(dark) / size;
    shot.checker = double(checker) / size;
    std::printf("      %s: text %.2f%%, black %.2f%%, checkerboard %.2f%%\n", qPrintable(name), 100 * shot.ink,
                100 * shot.dark, 100 * shot.checker);
    return shot;
}

// The same for the part of the desktop a widget covers.
inline TAreaShot shootWidget(const QString &folder, const QString &name, const QWidget *widget)
{
    return shootArea(folder, name, QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()));
}

// Every check of the harness, printed as it is made.
inline int HarnessFailures = 0;

inline void check(bool ok, const char *what)
{
    std::printf("%s: %s\n", ok ? "ok  " : "FAIL", what);
    if (!ok)
        ++HarnessFailures;
}

// The share of the screen's pixels in `area` (global coordinates) that lie
// within `tolerance` of `color` on each channel, printed with `name`; the
// whole desktop is saved as `file` first, to be looked at when a check fails.
inline double ScreenColorShare(const QString &file, const QString &name, const QRect &area, const QColor &color,
                               int tolerance)
{
    const QImage desktop = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    desktop.save(file);
    const QImage part = desktop.copy(area).convertToFormat(QImage::Format_RGB32);
    qint64 hits = 0;
    for (int y = 0; y < part.height(); ++y)
        for (int x = 0; x < part.width(); ++x) {
            const QColor pixel = part.pixelColor(x, y);
            hits += qAbs(pixel.red() - color.red()) <= tolerance && qAbs(pixel.green() - color.green()) <= tolerance &&
                    qAbs(pixel.blue() - color.blue()) <= tolerance;
        }
    const double share = double(hits) / qMax(1.0, double(part.width()) * part.height());
    std::printf("      %s: %.2f%% near %s (%d x %d)\n", qPrintable(name), 100 * share, qPrintable(color.name()),
                part.width(), part.height());
    return share;
}

// How many pixels of two pictures of the same place differ clearly (a
// channel off by more than 24); every pixel when their sizes differ.
inline int DifferingPixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return a.width() * a.height();
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            n += qAbs(qRed(p) - qRed(q)) > 24 || qAbs(qGreen(p) - qGreen(q)) > 24 || qAbs(qBlue(p) - qBlue(q)) > 24;
        }
    return n;
}

// The harness's main: `run` on the folder of the screenshots (the first
// argument, else the current folder), which answers 2 when its scene could
// not be set up; otherwise 0 when every check held and 1 when one failed.
inline int HarnessMain(int argc, char **argv, const std::function<int(const QString &folder)> &run)
{
    TApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    if (run(folder) != 0)
        return 2;
    std::printf("%d check(s) failed\n", HarnessFailures);
    return HarnessFailures == 0 ? 0 : 1;
}

// The same for a harness whose checks run on one program, started on the
// scene `writeScene` writes into its data folder.
inline int HarnessMain(int argc, char **argv, bool (*writeScene)(),
                       int (*run)(THarnessProgram &program, const QString &folder))
{
    return HarnessMain(argc, argv, [&](const QString &folder) {
        THarnessProgram program;
        if (const int failed = program.Start(folder, writeScene))
            return failed;
        return run(program, folder);
    });
}
