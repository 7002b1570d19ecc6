// The live window shows only what the operator chose, on a real display (run
// it under xvfb-run), driven by the operator's own keys and clicks handed to
// the program's windows as the window system hands them:
// - a start after a picture folder was added keeps the slide background the
//   operator left black, and a picture folder missing at one start neither
//   puts another picture on the projector nor loses the chosen one;
// - the black screen stays black whatever is done under it (the common
//   background switched or picked, a verse shown or hidden), which shows
//   when it is switched off;
// - Up and Down in the song part list both follow the link box of the page
//   in front;
// - the Text page puts live the page its preview shows, a freshly typed text
//   from its first page.
// What the live window and the preview show is read back from the X display.
// Screenshots go into the folder given.
//
//     xvfb-run -a -s "-screen 0 1600x1000x24" chosen_only_harness <folder>
//
// Exit code 0 when every check holds, 1 when one fails, 2 when a scene could
// not be set up.
#include "mainwindow/panels/BackgroundChoicesUnit.h"
#include "mainwindow/lists/DIBFlowImagesUnit.h"
#include "mainwindow/panels/PreviewAreaUnit.h"
#include "mainwindow/settings/SettingsPathsUnit.h"
#include "mainwindow/settings/SettingsUnit.h"
#include "mainwindow/panels/StylePanelUnit.h"
#include "tests/mainwindow/StylePanelProbe.h"
#include "mainwindow/panels/TextPageUnit.h"
#include "mainwindow/lists/VerseListUnit.h"
#include "mainwindow/lists/cDIBSFlowImages.h"
#include "platform/FileDialogUnit.h"
#include "platform/MessageBoxUnit.h"
#include "plugins/SongsPlugUnit.h"
#include "tests/TestSupport.h"
#include "tests/mainwindow/WindowTestSupport.h"
#include "tests/mainwindow/harness/HarnessProgram.h"
#include "tests/mainwindow/PreviewAreaProbe.h"

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QWindow>

namespace {

const QRect LiveRect(960, 600, 640, 360);

// ===========================================================================
// The operator's hands

void pause(int ms)
{
    ProcessMessagesUntil([] { return false; }, ms);
}

// A key pressed and released on the window with the keyboard.
void key(int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString &text = QString())
{
    if (QWindow *window = WindowInput::keyWindow())
        QTest::sendKeyEvent(QTest::Click, window, Qt::Key(code), text, modifiers);
    pause(40);
}

// Characters typed one by one; a line feed as Return.
void type(const QString &text)
{
    for (const QChar c : text) {
        if (c == QLatin1Char('\n')) {
            key(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            continue;
        }
        if (QWindow *window = WindowInput::keyWindow())
            QTest::sendKeyEvent(QTest::Click, window, Qt::Key(WindowInput::keyCode(c)), QString(c),
                                c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier);
    }
    pause(100);
}

// A left click at a point of the widget (its middle by default): the pointer
// moved there, pressed and released on the top-level window the display
// shows there. False when the point shows another widget.
bool click(QWidget *widget, QPoint at = QPoint(-1, -1))
{
    if (!widget || !widget->isVisible())
        return false;
    if (at.x() < 0)
        at = widget->rect().center();
    const QPoint global = widget->mapToGlobal(at);
    QWidget *hit = QApplication::widgetAt(global);
    if (!hit || (hit != widget && !widget->isAncestorOf(hit))) {
        std::printf("      the point of %s shows %s\n", qPrintable(widget->objectName()),
                    hit ? qPrintable(hit->objectName()) : "nothing");
        return false;
    }
    QWindow *window = hit->window()->windowHandle();
    const QPoint local = window->mapFromGlobal(global);
    QTest::mouseMove(window, local);
    if (window != QGuiApplication::focusWindow() && !(window->flags() & Qt::WindowDoesNotAcceptFocus) &&
        window->type() != Qt::Popup) {
        window->requestActivate();
        ProcessMessagesUntil([window] { return QGuiApplication::focusWindow() == window; }, 1000);
    }
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, local);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, local);
    pause(60);
    return true;
}

bool clickRow(QListWidget *list, int row)
{
    list->scrollToItem(list->item(row));
    return click(list->viewport(), list->visualItemRect(list->item(row)).center());
}

// A menu of the main window's bar opened by a click and one of its items clicked.
bool clickMenuItem(TMainForm &form, const char *menuName, const char *itemName)
{
    auto *menu = form.findChild<QMenu *>(QString::fromLatin1(menuName));
    QAction *item = form.FindMenuItem(QString::fromLatin1(itemName));
    QMenuBar *bar = form.menuBar();
    if (!menu || !item || !bar || !click(bar, bar->actionGeometry(menu->menuAction()).center()))
        return false;
    if (!ProcessMessagesUntil([menu] { return menu->isVisible(); }, 2000))
        return false;
    return click(menu, menu->actionGeometry(item).center());
}

// The live window's fades and animations over, and its picture on the screen.
void settle(TSlideForm &live)
{
    waitUntilIdle(live);
}

// ===========================================================================
// What the screen shows

QImage grabArea(const QRect &area)
{
    return QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
}

QRect previewArea(const TMainForm &form)
{
    return QRect(Inside(form).PreviewForm->mapToGlobal(QPoint(0, 0)), Inside(form).PreviewForm->size());
}

// The share of the area's pixels near the colour, printed; the desktop saved
// as <folder>/chosen-only-<name>.png.
double colourShare(const QString &folder, const QString &name, const QRect &area, const QColor &colour)
{
    return ScreenColorShare(folder + QStringLiteral("/chosen-only-") + name + QStringLiteral(".png"), name, area,
                            colour, 40);
}

const QColor Red(220, 30, 30);
const QColor Blue(30, 60, 220);
const QColor Black(0, 0, 0);

bool writeJpegOf(const QString &file, const QColor &colour)
{
    QImage picture(96, 54, QImage::Format_RGB32);
    picture.fill(colour);
    return QDir().mkpath(QFileInfo(file).absolutePath()) && picture.save(file, "JPG", 95);
}

// The settings dialog opened from its menu, `change` made in it, OK clicked.
void confirmSettings(TMainForm &form, TSlideForm &live, const std::function<void(TSettingsForm *)> &change)
{
    whenModal<TSettingsForm>([change](TSettingsForm *dialog) {
        change(dialog);
        click(dialog->BBOk);
    });
    clickMenuItem(form, "N13", "NSettings");
    settle(live);
}

// A picture folder added on the dialog's paths page.
std::function<void(TSettingsForm *)> addPictureFolder(const QString &name)
{
    return [name](TSettingsForm *dialog) {
        dialog->PCSettings->setCurrentWidget(dialog->TSPath);
        pause(100);
        ScopedFileDialogAnswer chooser(DataFolder + name);
        click(dialog->Paths->SBAddPath);
    };
}

// The cell of a picker's picture clicked, the picker opened by its button.
bool pickPicture(QToolButton *button, TDIBFlowImages *picker, const QString &fileName)
{
    int index = -1;
    {
        const std::lock_guard lock(picker->Lock());
        for (qsizetype i = 0; i < picker->Items().Count() && index < 0; ++i)
            if (picker->Items().GetObject(i)->FileName.endsWith(QLatin1Char('/') + fileName))
                index = int(i);
    }
    if (index < 0 || !click(button))
        return false;
    TDIBFlowImagesForm *form = picker->Form();
    if (!ProcessMessagesUntil([form] { return form && form->isVisible(); }, 3000))
        return false;
    pause(200);
    form->LayoutGrid();
    const int columns = qMax(1, form->Columns());
    const QPoint cell(form->ItemWidth() * (index % columns) + form->ItemWidth() / 2,
                      form->ItemHeight() * (index / columns) + form->ItemHeight() / 2);
    const bool clicked = click(form->DIBIC, cell);
    ProcessMessagesUntil([form] { return !form->isVisible(); }, 3000);
    // The window manager gives the keyboard back to the main window.
    if (QWidget *main = button->window()) {
        main->activateWindow();
        ProcessMessagesUntil([main] { return main->isActiveWindow(); }, 3000);
    }
    return clicked && picker->ItemIndex() == index;
}

// The settings file of the data folder.
bool writeSettings(const QStringList &lines)
{
    return BibleQtSamples::writeBytes(DataFolder + QStringLiteral("Lumiscript.ini"), BibleQtSamples::textBytes(lines));
}

QStringList settingsWith(const QStringList &more)
{
    return QStringList{"[settings]", "left=0", "top=0", "width=940", "height=900"} + more +
           LiveWindowSettings(LiveRect) + QStringList{"HideSlideTime=200", "CrossfadeTime=200"};
}

// ===========================================================================
// A start keeps the slide background the operator chose

bool writeRestartScene()
{
    const QStringList john = {"<h4>1", "<p>1 In the beginning was the Word.", "<p>2 The same was with God."};
    const QStringList settings = settingsWith({"ShowCommonBackGr=1"}) +
                                 QStringList{"[Bible]", "defmoduletabindex=0", "[BiblePath]", "0=\"Modules/KJV/\"|1"};
    return WriteKjvScene(john, 1) && writeSettings(settings) &&
           writeJpegOf(DataFolder + QStringLiteral("Pictures/red.jpg"), Red) &&
           writeJpegOf(DataFolder + QStringLiteral("Other/blue.jpg"), Blue);
}

QString bibleBackground()
{
    const TPluginParams *bible = Params ? Params->FindPluginParams(BibleModeName) : nullptr;
    return bible ? bible->BackgrFileName : QStringLiteral("?");
}

void restartScene(const QString &folder)
{
    THarnessProgram program;
    if (program.Start(folder, writeRestartScene) != 0) {
        check(false, "the restart scene is set up");
        return;
    }
    settle(*program.live);
    check(colourShare(folder, QStringLiteral("first-start"), LiveRect, Red) == 0,
          "a first start without picture folders shows no picture");

    // Black is what the operator has; a picture folder is added and the
    // program started again.
    confirmSettings(*program.form, *program.live, addPictureFolder(QStringLiteral("Pictures")));
    check(Params->PicturePaths.Count() == 1, "the picture folder is added");
    check(program.Restart(), "the program starts again");
    settle(*program.live);
    check(colourShare(folder, QStringLiteral("restart-live"), LiveRect, Red) < 0.01,
          "after the start the live window shows no picture nobody picked");
    check(colourShare(folder, QStringLiteral("restart-preview"), previewArea(*program.form), Red) < 0.01,
          "nor does the preview");
    key(Qt::Key_Escape);
    settle(*program.live);
    check(colourShare(folder, QStringLiteral("restart-esc"), LiveRect, Red) < 0.01, "nor after Esc");
    check(bibleBackground().isEmpty(), "the Bible page's background stays black in the settings");

    // The red picture picked and shown; a second folder added.
    TMainForm *form = program.form.get();
    check(pickPicture(StylePanelProbe(Inside(form).StylePanel).PngSBSelSlideBg(), Inside(form).BackgroundChoices->SlidePicker(),
                      QStringLiteral("red.jpg")),
          "the red picture is picked in the slide picker");
    key(Qt::Key_F5);
    settle(*program.live);
    check(colourShare(folder, QStringLiteral("red-shown"), LiveRect, Red) > 0.5,
          "F5 shows the verse on the picked picture");
    confirmSettings(*form, *program.live, addPictureFolder(QStringLiteral("Other")));
    check(Params->PicturePaths.Count() == 2, "a second picture folder is added");

    // The red picture's folder is missing at one start.
    {
        ScopedMessageBoxRecorder boxes;
        check(program.Restart([] {
            QDir(DataFolder).rename(QStringLiteral("Pictures"), QStringLiteral("Pictures-away"));
        }),
              "the program starts without the red picture's folder");
        settle(*program.live);
        for (const MessageBoxRequest &box : boxes.shown)
            std::printf("      box: %s\n", qPrintable(QString(box.text).replace(QLatin1Char('\n'), QLatin1Char(' '))));
    }
    form = program.form.get();
    check(colourShare(folder, QStringLiteral("missing-live"), LiveRect, Blue) < 0.01,
          "the live window does not take another folder's picture in its place");
    check(colourShare(folder, QStringLiteral("missing-preview"), previewArea(*form), Blue) < 0.01,
          "nor does the preview");
    key(Qt::Key_F5);
    settle(*program.live);
    check(colourShare(folder, QStringLiteral("missing-shown"), LiveRect, Blue) < 0.01,
          "nor a verse shown then");
    check(bibleBackground().endsWith(QStringLiteral("red.jpg")), "the settings keep the red picture as the choice");

    // The folder is back: so is the picture.
    check(program.Restart([] {
        QDir(DataFolder).rename(QStringLiteral("Pictures-away"), QStringLiteral("Pictures"));
    }),
          "the program starts with the folder back");
    key(Qt::Key_F5);
    settle(*program.live);
    check(colourShare(folder, QStringLiteral("back-shown"), LiveRect, Red) > 0.5,
          "F5 shows the verse on the red picture again");
}

// ===========================================================================
// The black screen stays black

bool writeBlackScene()
{
    const QStringList john = {"<h4>1", "<p>1 In the beginning was the Word.", "<p>2 The same was with God."};
    const QStringList settings =
        settingsWith({"ShowCommonBackGr=0", "CommonBackgrFileName=Pictures/red.jpg"}) +
        QStringList{"[Bible]", "defmoduletabindex=0", "BackgrFileName=", "[BiblePath]", "0=\"Modules/KJV/\"|1",
                    "[PicturePath]", "0=\"Pictures\"|1"};
    return WriteKjvScene(john, 1) && writeSettings(settings) &&
           writeJpegOf(DataFolder + QStringLiteral("Pictures/red.jpg"), Red) &&
           writeJpegOf(DataFolder + QStringLiteral("Pictures/blue.jpg"), Blue);
}

void blackScreenScene(const QString &folder)
{
    THarnessProgram program;
    if (program.Start(folder, writeBlackScene) != 0) {
        check(false, "the black screen scene is set up");
        return;
    }
    TSlideForm &live = *program.live;
    TMainForm &form = *program.form;
    settle(live);

    // Nothing shown: the black screen, then the common background switched on.
    key(Qt::Key_F12);
    settle(live);
    check(live.isVisible() && colourShare(folder, QStringLiteral("black"), LiveRect, Black) > 0.99,
          "F12 turns the projector black");
    key(Qt::Key_F9, Qt::ControlModifier);
    settle(live);
    check(Params->ShowCommonBackGr, "Ctrl+F9 switches the common background on");
    check(colourShare(folder, QStringLiteral("black-common-on"), LiveRect, Black) > 0.99,
          "the projector stays black under it");
    key(Qt::Key_F12);
    settle(live);
    check(colourShare(folder, QStringLiteral("black-off-common"), LiveRect, Red) > 0.9,
          "F12 again shows the common background switched on under the black");

    // Black again, and another common background picked.
    key(Qt::Key_F12);
    settle(live);
    check(colourShare(folder, QStringLiteral("black-again"), LiveRect, Black) > 0.99, "F12 turns it black again");
    check(pickPicture(StylePanelProbe(Inside(form).StylePanel).PngSBSelCommonBg(), Inside(form).BackgroundChoices->CommonPicker(),
                      QStringLiteral("blue.jpg")),
          "the blue picture is picked in the common picker");
    settle(live);
    check(colourShare(folder, QStringLiteral("black-common-picked"), LiveRect, Black) > 0.99,
          "the projector stays black while another common background is picked");
    key(Qt::Key_F12);
    settle(live);
    check(colourShare(folder, QStringLiteral("black-off-picked"), LiveRect, Blue) > 0.9,
          "F12 shows the picked common background");

    // A verse shown, the black screen on, the common background switched off
    // and on again under it, the verse hidden and shown again under it.
    key(Qt::Key_F5);
    settle(live);
    check(live.TextLevel > 0 && live.FQuote.contains(QStringLiteral("beginning")), "F5 shows a verse");
    key(Qt::Key_F12);
    settle(live);
    key(Qt::Key_F9, Qt::ControlModifier);
    settle(live);
    check(!Params->ShowCommonBackGr &&
              colourShare(folder, QStringLiteral("black-over-verse-common-off"), LiveRect, Black) > 0.99,
          "over a verse the projector stays black while the common background is switched off");
    key(Qt::Key_F9, Qt::ControlModifier);
    settle(live);
    check(Params->ShowCommonBackGr &&
              colourShare(folder, QStringLiteral("black-over-verse-common-on"), LiveRect, Black) > 0.99,
          "and on again");
    key(Qt::Key_Escape);
    settle(live);
    check(colourShare(folder, QStringLiteral("black-verse-hidden"), LiveRect, Black) > 0.99,
          "Esc hides the verse under the black screen, which stays");
    key(Qt::Key_F12);
    settle(live);
    check(colourShare(folder, QStringLiteral("black-off-hidden"), LiveRect, Blue) > 0.9,
          "F12 shows the common background that stood in for the hidden verse");

    // A verse shown under the black screen shows when the black is taken away.
    key(Qt::Key_F12);
    settle(live);
    key(Qt::Key_F5);
    settle(live);
    check(colourShare(folder, QStringLiteral("black-verse-shown-under"), LiveRect, Black) > 0.99,
          "F5 under the black screen leaves the projector black");
    key(Qt::Key_F12);
    settle(live);
    const TAreaShot verse = shootArea(folder, QStringLiteral("chosen-only-black-off-verse"), LiveRect);
    check(live.TextLevel >= 1 && verse.ink > 0.01 && verse.dark > 0.5,
          "F12 shows the verse shown under it, on its own black background");

    // Nothing shown, the common background off; the black screen and at
    // once the common background's key, while the black still comes up.
    key(Qt::Key_Escape);
    key(Qt::Key_F9, Qt::ControlModifier);
    settle(live);
    check(!Params->ShowCommonBackGr && !live.isVisible(), "Esc and Ctrl+F9 leave the projector empty");
    key(Qt::Key_F12);
    key(Qt::Key_F9, Qt::ControlModifier);
    settle(live);
    check(Params->ShowCommonBackGr && colourShare(folder, QStringLiteral("black-quick"), LiveRect, Black) > 0.99,
          "Ctrl+F9 right after F12 leaves the projector black");
    key(Qt::Key_F12);
    settle(live);
    check(colourShare(folder, QStringLiteral("black-quick-off"), LiveRect, Blue) > 0.9,
          "F12 shows the common background");
}

// ===========================================================================
// Up and Down in the part list follow the page's link box

// "Песни": two songs of three parts of one short line each.
bool writeSongbook(const QString &path)
{
    return WriteSongbook(path, {QStringLiteral("Song 1"), QStringLiteral("Song 2")},
                         {{"Verse 1", "Morning light\r\n"},
                          {"Chorus", "Glory glory glory\r\nforever and ever\r\n"},
                          {"Verse 2", "Evening\r\n"}});
}

bool writeSongsScene()
{
    const QStringList john = {"<h4>1", "<p>1 In the beginning was the Word."};
    const QStringList settings = settingsWith({"ShowCommonBackGr=0"}) +
                                 QStringList{"[Bible]", "defmoduletabindex=0", "LinkPreviewAndSlide=1", "[BiblePath]",
                                             "0=\"Modules/KJV/\"|1", "1=\"Modules/Songs.lmm\"|1"};
    if (!WriteKjvScene(john, 1) || !writeSongbook(DataFolder + QStringLiteral("Modules/Songs.lmm")) ||
        !writeSettings(settings))
        return false;
    RegisterSongsPlugin();
    return true;
}

void songsScene(const QString &folder)
{
    THarnessProgram program;
    if (program.Start(folder, writeSongsScene) != 0) {
        check(false, "the songs scene is set up");
        return;
    }
    TSlideForm &live = *program.live;
    TMainForm &form = *program.form;
    auto *songs = static_cast<TSongsPluginFrame *>(form.FindPluginFrame(QStringLiteral("Songs")));
    if (!songs) {
        check(false, "the songs page is installed");
        return;
    }
    check(StylePanelProbe(Inside(form).StylePanel).CBLinkSlides()->isChecked(), "the Bible page's link box is ticked");
    key(Qt::Key_3, Qt::ControlModifier);
    pause(300);
    check(Inside(form).MainPageControl->currentIndex() == 2 && !StylePanelProbe(Inside(form).StylePanel).CBLinkSlides()->isChecked(),
          "Ctrl+3 shows the songs page, whose link box is not ticked");

    clickRow(songs->LBText, 1);
    key(Qt::Key_F5);
    settle(live);
    check(live.FQuote.startsWith(QStringLiteral("Glory")), "F5 shows the chorus");
    const QImage chorus = grabArea(LiveRect);
    chorus.save(folder + QStringLiteral("/chosen-only-songs-chorus.png"));
    songs->LBText->setFocus();
    key(Qt::Key_Up);
    settle(live);
    check(Inside(form).PreviewForm->FQuote.startsWith(QStringLiteral("Morning")), "Up pages the preview to the verse before");
    check(live.FQuote.startsWith(QStringLiteral("Glory")) && grabArea(LiveRect) == chorus,
          "and leaves the projector as it was, as Down does");
    key(Qt::Key_Down);
    settle(live);
    check(Inside(form).PreviewForm->FQuote.startsWith(QStringLiteral("Glory")) && grabArea(LiveRect) == chorus,
          "Down pages the preview back and leaves the projector too");

    // The songs page's box ticked: both keys move the projector.
    check(click(StylePanelProbe(Inside(form).StylePanel).CBLinkSlides()) && StylePanelProbe(Inside(form).StylePanel).CBLinkSlides()->isChecked(),
          "the songs page's link box is ticked with a click");
    songs->LBText->setFocus();
    key(Qt::Key_Up);
    settle(live);
    check(live.FQuote.startsWith(QStringLiteral("Morning")) && grabArea(LiveRect) != chorus,
          "now Up puts the verse before on the projector");
    grabArea(LiveRect).save(folder + QStringLiteral("/chosen-only-songs-linked-up.png"));
    key(Qt::Key_Down);
    settle(live);
    check(live.FQuote.startsWith(QStringLiteral("Glory")) && grabArea(LiveRect) == chorus,
          "and Down the chorus again");
}

// ===========================================================================
// The Text page shows what its preview shows

bool writeTextScene()
{
    const QStringList john = {"<h4>1", "<p>1 In the beginning was the Word."};
    const QStringList settings = settingsWith({"ShowCommonBackGr=0"}) +
                                 QStringList{"[Bible]", "defmoduletabindex=0", "[BiblePath]", "0=\"Modules/KJV/\"|1"};
    return WriteKjvScene(john, 1) && writeSettings(settings);
}

// The rows of text in an area of the screen: bands of pixel rows that hold
// text. Marks narrower than a few letters (the page arrows) are no text.
int textRows(const QString &folder, const QString &name, const QRect &area)
{
    const QImage desktop = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    desktop.save(folder + QStringLiteral("/chosen-only-") + name + QStringLiteral(".png"));
    // The page arrows sit in the right-hand tenth.
    const QImage part = desktop.copy(area.adjusted(0, 0, -area.width() / 10, 0)).convertToFormat(QImage::Format_RGB32);
    QList<int> rows;
    int band = 0;
    for (int y = 0; y <= part.height(); ++y) {
        int ink = 0;
        for (int x = 0; y < part.height() && x < part.width(); ++x)
            ink += qGray(part.pixel(x, y)) > 200;
        if (ink > 2) {
            ++band;
        } else if (band > 0) {
            if (100 * band >= part.height())
                rows.append(100 * band / part.height());
            band = 0;
        }
    }
    // Each band's height, in hundredths of the area's, is printed.
    QStringList printed;
    for (const int row : rows)
        printed.append(QString::number(row));
    std::printf("      %s: %lld row(s) of text (%s %% high)\n", qPrintable(name), qlonglong(rows.size()),
                qPrintable(printed.join(QLatin1Char(' '))));
    return int(rows.size());
}

void textPageScene(const QString &folder)
{
    THarnessProgram program;
    if (program.Start(folder, writeTextScene) != 0) {
        check(false, "the Text page scene is set up");
        return;
    }
    TSlideForm &live = *program.live;
    TMainForm &form = *program.form;
    key(Qt::Key_2, Qt::ControlModifier);
    pause(300);
    check(Inside(form).MainPageControl->currentIndex() == 1, "Ctrl+2 shows the Text page");

    // Long lines of two rows each, three to a page, and a short last line;
    // the caret goes back to the top.
    click(Inside(form).TSText->MText);
    QString body;
    for (int line = 0; line < 9; ++line)
        body += QStringLiteral("Welcome all to the meeting on Sunday evening %1\n").arg(line + 1);
    body += QStringLiteral("Amen");
    type(body);
    key(Qt::Key_Home, Qt::ControlModifier);
    pause(300);
    const int pages = Inside(form).PreviewForm->QuotePages().Count;
    std::printf("      the text has %d page(s); the preview shows page %d\n", pages,
                Inside(form).PreviewForm->CurrentPage() + 1);
    check(pages >= 2, "the typed text takes more than one page");
    const int typed = textRows(folder, QStringLiteral("text-typed-preview"), previewArea(form));
    check(Inside(form).PreviewForm->CurrentPage() == 0, "the preview shows the freshly typed text from its first page");

    key(Qt::Key_F5);
    settle(live);
    const int first = textRows(folder, QStringLiteral("text-first-live"), LiveRect);
    check(first > 0 && first == typed, "F5 puts live the page the preview showed");
    check(live.CurrentPage() == 0 && Inside(form).PreviewForm->CurrentPage() == 0, "the first page, in both");
    check(textRows(folder, QStringLiteral("text-first-preview"), previewArea(form)) == typed,
          "the preview shows what it showed before the show");

    // The preview turned to the last page: F5 puts that page live.
    while (Inside(form).PreviewForm->CurrentPage() < pages - 1 && click(PreviewAreaProbe(Inside(form).PreviewArea).PSBPrewievNext()))
        pause(200);
    check(Inside(form).PreviewForm->CurrentPage() == pages - 1, "the preview's next-page button reaches the last page");
    const int last = textRows(folder, QStringLiteral("text-last-preview"), previewArea(form));
    check(last != typed, "the last page looks other than the first");
    key(Qt::Key_F5);
    settle(live);
    check(textRows(folder, QStringLiteral("text-last-live"), LiveRect) == last && live.CurrentPage() == pages - 1,
          "F5 puts the last page live as the preview shows it");

    // A word typed at the top: the text is new again, previewed and shown
    // from its first page.
    click(Inside(form).TSText->MText, QPoint(10, 10));
    key(Qt::Key_Home, Qt::ControlModifier);
    type(QStringLiteral("Notice\n"));
    pause(300);
    check(Inside(form).PreviewForm->CurrentPage() == 0, "an edit brings the preview back to the first page");
    const int edited = textRows(folder, QStringLiteral("text-edited-preview"), previewArea(form));
    key(Qt::Key_F5);
    settle(live);
    check(live.CurrentPage() == 0 && live.FQuote.startsWith(QStringLiteral("Notice")) &&
              textRows(folder, QStringLiteral("text-edited-live"), LiveRect) == edited,
          "F5 shows the edited text from its first page, as the preview does");
}

int run(const QString &folder)
{
    std::printf("-- a start keeps the chosen slide background\n");
    restartScene(folder);
    std::printf("-- the black screen stays black\n");
    blackScreenScene(folder);
    std::printf("-- the Text page shows what its preview shows\n");
    textPageScene(folder);
    // Last: the songs page stays registered for every later window.
    std::printf("-- Up and Down in the part list follow the page's link box\n");
    songsScene(folder);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return HarnessMain(argc, argv, run);
}
