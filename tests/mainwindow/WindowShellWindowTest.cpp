// The shell in a started window: the common background's switch with its
// button, menu item and deferral while the live window changes its text; the
// screenshot; the return to the page's main list; the wheel sent to the list
// under the mouse; the window's least size, the bottom strip's and the plan
// panel's share of a new width, and the Bible page's column sizes kept.
#include "core/JpegUnit.h"
#include "platform/SystemErrorUnit.h"
#include "mainwindow/panels/CommonBackGrUnit.h"
#include "mainwindow/panels/JournalPanelUnit.h"
#include "mainwindow/panels/SearchPanelUnit.h"
#include "mainwindow/panels/StylePanelUnit.h"
#include "mainwindow/panels/TextPageUnit.h"
#include "platform/Exceptions.h"

#include "tests/TestSupport.h"
#include "tests/mainwindow/LiveWindowFixture.h"
#include "tests/mainwindow/MainFormAccess.h"
#include "tests/mainwindow/RecordingFrame.h"
#include "tests/mainwindow/JournalPanelProbe.h"
#include "tests/mainwindow/StylePanelProbe.h"
#include "tests/mainwindow/BackgroundChoicesProbe.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QWheelEvent>

#include <cerrno>

class WindowShellWindow : public LiveStartedWindow
{
protected:
    // The current verse on the live window, its change run to the end.
    void showSettled()
    {
        form->ShowSlide();
        ticksUntilIdle();
        ASSERT_EQ(live->FPhase, 0);
        ASSERT_GT(live->TextLevel, 0);
    }
    // Another verse shown: the live window is changing its text.
    void showAnother(int verse)
    {
        clickRow(Inside(form).LBVerse, verse);
        form->ShowSlide();
        ASSERT_NE(live->FPhase, 0);
    }
    int picture() const { return StylePanelProbe(Inside(form).StylePanel).PngSBShowingBackGr()->property("ImageIndex").toInt(); }
    QString shots() const { return DataFolder + "ScreenShots/"; }
    QStringList shotFiles() const { return QDir(shots()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
};

TEST_F(WindowShellWindow, TogglesDuringATextChangeWaitForItsEnd)
{
    startWindow();
    showSettled();
    ASSERT_FALSE(params->ShowCommonBackGr);

    // Twice during one change: as it was, the button on its first picture.
    showAnother(1);
    form->ToggleCommonBackGr();
    EXPECT_EQ(picture(), 1);
    form->ToggleCommonBackGr();
    QCoreApplication::processEvents();
    EXPECT_FALSE(params->ShowCommonBackGr);
    EXPECT_EQ(picture(), 0);
    ticksUntilIdle();
    EXPECT_FALSE(params->ShowCommonBackGr);
    EXPECT_FALSE(Inside(form).OutputHost->CommonBackGrSwitchPending());

    // Once: taken when the change ends.
    showAnother(2);
    form->ToggleCommonBackGr();
    QCoreApplication::processEvents();
    EXPECT_FALSE(params->ShowCommonBackGr);
    EXPECT_TRUE(Inside(form).OutputHost->CommonBackGrSwitchPending());
    ticksUntilIdle();
    EXPECT_TRUE(params->ShowCommonBackGr);
    EXPECT_FALSE(Inside(form).OutputHost->CommonBackGrSwitchPending());
    EXPECT_EQ(picture(), 1);
    EXPECT_EQ(StylePanelProbe(Inside(form).StylePanel).PngSBShowingBackGr()->icon().cacheKey(), BackgroundChoicesProbe(Inside(form).BackgroundChoices).PngILButtBackGr()[1].cacheKey());

    // Outside a change: at once, through the posted command.
    form->ToggleCommonBackGr();
    EXPECT_FALSE(params->ShowCommonBackGr);
    EXPECT_EQ(StylePanelProbe(Inside(form).StylePanel).PngSBShowingBackGr()->icon().cacheKey(), BackgroundChoicesProbe(Inside(form).BackgroundChoices).PngILButtBackGr()[0].cacheKey());
}

TEST_F(WindowShellWindow, SwitchedOnOverABlackScreenTheBackgroundShowsAtOnce)
{
    startWindow();
    showSettled();
    form->HideSlide();
    ticksUntilIdle();
    form->SwitchBlackScreen();
    ticksUntilIdle();
    ASSERT_EQ(live->BlackState, bkBlack);
    ASSERT_EQ(live->TextLevel, 0);
    live->SetCommonBackGrAlpha(0);
    form->ToggleCommonBackGr();
    EXPECT_TRUE(params->ShowCommonBackGr);
    EXPECT_TRUE(live->CommonBackGrVisible());
    EXPECT_EQ(live->CommonBackGrAlpha(), 255);
}

TEST_F(WindowShellWindow, TheButtonTheMenuItemAndTheActionToggle)
{
    startWindow();
    for (bool onPress : {false, true}) {
        params->showversbypressdown = onPress;
        const bool before = params->ShowCommonBackGr;
        const QPointF at(10, 10);
        QMouseEvent down(QEvent::MouseButtonPress, at, StylePanelProbe(Inside(form).StylePanel).PngSBShowingBackGr()->mapToGlobal(at), Qt::LeftButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(StylePanelProbe(Inside(form).StylePanel).PngSBShowingBackGr(), &down);
        EXPECT_EQ(params->ShowCommonBackGr, onPress ? !before : before) << onPress;
        QMouseEvent up(QEvent::MouseButtonRelease, at, StylePanelProbe(Inside(form).StylePanel).PngSBShowingBackGr()->mapToGlobal(at), Qt::LeftButton,
                       Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(StylePanelProbe(Inside(form).StylePanel).PngSBShowingBackGr(), &up);
        QCoreApplication::processEvents();
        EXPECT_EQ(params->ShowCommonBackGr, !before) << "exactly one of press and click, on press " << onPress;
    }
    const bool before = params->ShowCommonBackGr;
    form->FindMenuItem("N30")->trigger();
    EXPECT_EQ(params->ShowCommonBackGr, !before);
    form->FindAction("ReactionOnF9")->trigger();
    EXPECT_EQ(params->ShowCommonBackGr, before);
}

TEST_F(WindowShellWindow, ScreenShotsOfTheLiveWindow)
{
    startWindow();
    {
        ScopedMessageBoxRecorder boxes(mrOK);
        form->FindMenuItem("N28")->trigger();
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.shown[0].text, "Сначала отобразите слайд");
        EXPECT_EQ(boxes.shown[0].caption, "Сохранение Скриншота");
        EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Warning);
        EXPECT_FALSE(QFileInfo::exists(shots()));
    }
    showSettled();
    live->FReferCommon = QStringLiteral("Бытие 3:16 ");
    ScopedMessageBoxRecorder boxes(mrOK);
    form->ReactionOnF11Execute();
    form->FindAction("ReactionOnF11")->trigger();
    EXPECT_EQ(shotFiles(), QStringList({"Бытие 3_16#1.jpg", "Бытие 3_16.jpg"}));
    ASSERT_EQ(boxes.shown.size(), 2);
    EXPECT_EQ(boxes.shown[0].text, "Скриншот успешно сохранен");
    EXPECT_EQ(boxes.shown[0].caption, "Сохранение Скриншота");
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Information);

    // The picture is the live window's at its size.
    QFile file(shots() + "Бытие 3_16.jpg");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QImage shot = DecodeJpeg(file.readAll()).ToQImage();
    const QImage frame = live->ComposeFrame().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shot.size(), QSize(live->width(), live->height()));
    ASSERT_EQ(shot.size(), frame.size());
    qint64 difference = 0;
    for (int y = 0; y < frame.height(); y += 3)
        for (int x = 0; x < frame.width(); x += 3) {
            const QRgb a = shot.pixel(x, y), b = frame.pixel(x, y);
            difference += qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
        }
    const qint64 samples = qint64((frame.width() + 2) / 3) * ((frame.height() + 2) / 3);
    EXPECT_LT(difference / samples, 12) << "mean difference per pixel";

    // Headers that name other folders stay inside this one.
    for (const char *header : {"a/b", "../x"}) {
        live->FReferCommon = QString::fromUtf8(header);
        form->ReactionOnF11Execute();
    }
    EXPECT_EQ(shotFiles(), QStringList({".._x.jpg", "a_b.jpg", "Бытие 3_16#1.jpg", "Бытие 3_16.jpg"}));
    EXPECT_TRUE(QDir(DataFolder).entryList({"*.jpg"}, QDir::Files).isEmpty());

    // A header longer than a file name may be: cut, the file written.
    boxes.shown.clear();
    live->FReferCommon = QString(272, QChar(0x0416));
    form->FindAction("ReactionOnF11")->trigger();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, "Скриншот успешно сохранен");
    EXPECT_TRUE(QFileInfo::exists(shots() + QString(125, QChar(0x0416)) + ".jpg"));

    // A folder that cannot be made: the system's reason in a warning (not
    // the crash box), no file, and the next one works.
    params->screenshotfolder = "Blocked";
    QFile blocker(DataFolder + "Blocked");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    boxes.shown.clear();
    EXPECT_NO_THROW(form->FindAction("ReactionOnF11")->trigger());
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Warning);
    EXPECT_EQ(boxes.shown[0].caption, "Сохранение Скриншота");
    EXPECT_EQ(boxes.shown[0].text,
              "Не удалось сохранить скриншот:\n" + DataFolder + "Blocked: " + SystemErrorText(ENOTDIR));
    params->screenshotfolder = "ScreenShots";
    live->FReferCommon = QStringLiteral("Z");
    form->ReactionOnF11Execute();
    EXPECT_TRUE(QFileInfo::exists(shots() + "Z.jpg"));
}

TEST_F(WindowShellWindow, TheVersesActionOnEachPage)
{
    TRecordingFrame *frame = RegisterRecordingFrame();
    startWindow();
    // Bible: the verse list takes the focus and its caret row the preview.
    clickRow(Inside(form).LBVerse, 2);
    Inside(form).EFastInput->setFocus();
    form->FindMenuItem("N22")->trigger();
    EXPECT_TRUE(Inside(form).LBVerse->hasFocus());
    EXPECT_TRUE(Inside(form).LBVerse->item(2)->isSelected());
    EXPECT_TRUE(Inside(form).PreviewForm->FQuote.contains("1:3"));

    // Text: the memo takes the focus and its text the preview.
    form->ShowPage(1);
    Inside(form).TSText->MText->setPlainText("один\nдва");
    Inside(form).PreviewForm->FQuote.clear();
    form->FindAction("ReactionOnF6")->trigger();
    EXPECT_TRUE(Inside(form).TSText->MText->hasFocus());
    EXPECT_EQ(Inside(form).PreviewForm->FQuote, "один | два");

    // A plug-in page: the frame's item list.
    form->ShowPluginPage(frame);
    frame->log.clear();
    form->ReactionOnF6Execute();
    EXPECT_EQ(frame->log, QStringList{"FocusItemList"});
}

TEST_F(WindowShellWindow, TheWindowStopsAtItsLeastSize)
{
    startWindow();
    const QSize least = form->minimumSize();
    EXPECT_GE(least.width(), 640);
    EXPECT_GE(least.height(), 480);
    form->resize(600, 400);
    EXPECT_EQ(form->size(), least);
    form->resize(1000, 300);
    EXPECT_EQ(form->size(), QSize(1000, least.height()));
    form->resize(500, 700);
    EXPECT_EQ(form->size(), QSize(least.width(), 700));
}

TEST_F(WindowShellWindow, AWiderWindowWidensTheSearchPanel)
{
    startWindow();
    ASSERT_TRUE(Inside(form).StartupDone);
    const int search = Inside(form).SearchPanel->width(), tabs = Inside(form).PanelModulesSel->width();
    form->resize(form->width() + 200, form->height());
    QCoreApplication::processEvents();
    EXPECT_EQ(Inside(form).SearchPanel->width(), search + 200);
    EXPECT_EQ(Inside(form).PanelModulesSel->width(), tabs);
    form->resize(form->width() - 400, form->height());
    QCoreApplication::processEvents();
    EXPECT_EQ(Inside(form).SearchPanel->width(), 150);
}

// A narrow window leaves the plan a width it can be read at (not 1 pixel,
// as the plain share rule of under 30 pixels did), and a wider one gives it
// its share back; only the splitter collapses it.
TEST_F(WindowShellWindow, ThePlanKeepsAReadableWidthAndItsShareComesBack)
{
    startWindow();
    ASSERT_TRUE(Inside(form).StartupDone);
    QSplitter *splitter = JournalPanelProbe(Inside(form).JournalPanel).SplitterPlanHist();
    const int total = splitter->width();
    JournalPanelProbe(Inside(form).JournalPanel).PlanShare() = 0.2f;
    // The plan/history panel narrows to 120 pixels: a fifth would be 24.
    Inside(form).JournalPanel->setFixedWidth(120);
    QCoreApplication::processEvents();
    EXPECT_EQ(splitter->sizes()[0], 120 - 30 - splitter->handleWidth());
    Inside(form).JournalPanel->setFixedWidth(total);
    QCoreApplication::processEvents();
    EXPECT_EQ(splitter->sizes()[0], int(total * 0.2f));

    // Dragged under 30 pixels it collapses, and stays so in a wider window.
    splitter->setSizes({20, total - 20 - splitter->handleWidth()});
    emit splitter->splitterMoved(20, 1);
    EXPECT_EQ(splitter->sizes()[0], 1);
    Inside(form).JournalPanel->setFixedWidth(total - 50);
    QCoreApplication::processEvents();
    EXPECT_EQ(splitter->sizes()[0], 1);
}

TEST_F(WindowShellWindow, ColumnSizesComeBackAtTheNextStart)
{
    startWindow();
    QList<int> columns = Inside(form).Splitter2->sizes();
    columns[0] += 30;
    columns[1] += 20;
    columns[2] += 10;
    columns[3] -= 60;
    Inside(form).Splitter2->setSizes(columns);
    QList<int> classes = Inside(form).Splitter1->sizes();
    classes[0] += 25;
    classes[1] -= 25;
    Inside(form).Splitter1->setSizes(classes);
    QCoreApplication::processEvents();
    const QList<int> wanted = Inside(form).Splitter2->sizes();
    const int classHeight = Inside(form).LBClass->height();
    restartWindow();
    EXPECT_EQ(Inside(form).Splitter2->sizes().mid(0, 3), wanted.mid(0, 3));
    EXPECT_EQ(Inside(form).LBClass->height(), classHeight);
}

class WheelWindow : public NavigationWindow
{
protected:
    void wheel(QWidget *target, int notches)
    {
        const QPointF at(5, 5);
        QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
    }
    void moveOver(QWidget *target)
    {
        const QPointF at(5, 5);
        QMouseEvent move(QEvent::MouseMove, at, target->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(target, &move);
    }
    int topRow(QListWidget *list) const { return list->indexAt(QPoint(0, 0)).row(); }
};

TEST_F(WheelWindow, TheWheelScrollsTheListUnderTheMouse)
{
    startWindow();
    QListWidget *books = Inside(form).LBBook;
    ASSERT_GT(books->count(), 30);
    ASSERT_EQ(topRow(books), 0);
    moveOver(books->viewport());
    ASSERT_EQ(Inside(form).Wheel.Control, books);
    Inside(form).EFastInput->setFocus();
    // Three rows a notch, the edit keeps the focus, the event goes no further.
    wheel(books->viewport(), -1);
    EXPECT_EQ(topRow(books), 3);
    wheel(Inside(form).TSText->MText, -2);
    EXPECT_EQ(topRow(books), 9);
    wheel(books->viewport(), 1);
    EXPECT_EQ(topRow(books), 6);
    EXPECT_TRUE(Inside(form).EFastInput->hasFocus());

    // Over the page control: no list scrolls and the page stays.
    QTabBar *pages = Inside(form).MainPageControl->tabBar();
    moveOver(pages);
    EXPECT_EQ(Inside(form).Wheel.Control, nullptr);
    wheel(pages, -1);
    wheel(Inside(form).MainPageControl, -1);
    EXPECT_EQ(Inside(form).MainPageControl->currentIndex(), 0);
    EXPECT_EQ(topRow(books), 6);
}
