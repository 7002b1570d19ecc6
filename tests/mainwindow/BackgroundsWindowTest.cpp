// The backgrounds in a started main window with a live window (640 x 360)
// whose fades the test steps: every mode's and the common background found
// at start, picks in the pickers, the aspect lock in pixels, a common
// background chosen during a crossfade, the buttons and the pickers' windows,
// a plug-in page's own background.
#include "mainwindow/panels/BackgroundChoicesUnit.h"
#include "mainwindow/lists/BalloonHintUnit.h"
#include "mainwindow/lists/DIBFlowImagesUnit.h"
#include "mainwindow/keys/KeyDispatcherUnit.h"
#include "mainwindow/window/MainMessagesUnit.h"

#include "mainwindow/panels/PreviewAreaUnit.h"
#include "mainwindow/panels/StylePanelUnit.h"
#include "output/OutScrControlUnit.h"
#include "tests/mainwindow/MainFormAccess.h"
#include "tests/mainwindow/StylePanelProbe.h"
#include "tests/mainwindow/BackgroundPictures.h"
#include "tests/mainwindow/LiveWindowFixture.h"
#include "tests/mainwindow/RecordingFrame.h"
#include "tests/mainwindow/PreviewAreaProbe.h"
#include "tests/mainwindow/BackgroundChoicesProbe.h"

#include <QAction>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QListWidget>
#include <QScopeGuard>
#include <QToolButton>

namespace {

constexpr quint32 Black = 0xFF000000u;

// A pixel is near a pure colour (JPEG leaves a little noise).
bool near(quint32 pixel, QColor colour)
{
    const QColor c = QColor::fromRgba(pixel);
    return qAbs(c.red() - colour.red()) < 24 && qAbs(c.green() - colour.green()) < 24 &&
           qAbs(c.blue() - colour.blue()) < 24;
}

class BackgroundsWindow : public LiveStartedWindow
{
protected:
    void SetUp() override
    {
        LiveStartedWindow::SetUp();
        ASSERT_TRUE(writeJpeg(DataFolder + "Pictures/a.jpg", Qt::red, 64, 48));
        ASSERT_TRUE(writeJpeg(DataFolder + "Pictures/Sub/b.jpg", Qt::blue, 32, 64));
        params->PicturePaths.Add("Pictures");
        a = DataFolder + "Pictures/a.jpg";
        b = DataFolder + "Pictures/Sub/b.jpg";
    }

    TPluginParams *style(const QString &name) const { return params->FindPluginParams(name); }
    std::shared_ptr<TImage32> picture(int entry) const { return Inside(form).DIBImageListMain.Item(entry); }
    static QString fileAt(TDIBFlowImages *picker, int index)
    {
        return picker->Items().GetObject(index)->FileName;
    }
    // The button's face as shown.
    static QImage face(QToolButton *button)
    {
        return button->icon().pixmap(button->iconSize()).toImage();
    }
    // Waits (serving the generators' calls) until the cache has the picture's
    // thumbnail; false after 10 seconds.
    static bool waitForThumbnail(const QString &file)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 10000) {
            if (TThumbnail *cache = FindFolderThumbnail(file))
                if (cache->GetDIBImg(QFileInfo(file).fileName()))
                    return true;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return false;
    }

    QString a, b;
};

TEST_F(BackgroundsWindow, WithoutOwnTemplateBackgroundThePickersHeadIsEmptyAndGivesBlackAtTheLiveSize)
{
    startWindow();
    EXPECT_EQ(fileAt(Inside(form).BackgroundChoices->SlidePicker(), 0), "");
    EXPECT_EQ(Inside(form).BackgroundChoices->RowPath(0), "");
    EXPECT_EQ(fileAt(Inside(form).BackgroundChoices->SlidePicker(), 1), a);
    EXPECT_EQ(fileAt(Inside(form).BackgroundChoices->SlidePicker(), 2), b);
    // A subfolder with pictures gets its thumbnail cache.
    EXPECT_EQ(params->PictureSubfolders, QStringList{DataFolder + "Pictures/Sub/"});

    form->DIBFISlideBGSelectImage("", 0);
    const std::shared_ptr<TImage32> preview = picture(TMainForm::miPreviewBackground);
    ASSERT_EQ(preview->Width(), 640);
    ASSERT_EQ(preview->Height(), 360);
    for (const QPoint p : {QPoint(0, 0), QPoint(320, 180), QPoint(639, 359)})
        EXPECT_EQ(preview->Pixel(p.x(), p.y()), Black);
    EXPECT_EQ(style(BibleModeName)->BackgrPictureIndex, 0);
    EXPECT_EQ(style(BibleModeName)->BackgrFileName, "");
    EXPECT_EQ(StylePanelProbe(Inside(form).StylePanel).LBBackGrFiles()->currentRow(), 0);
}

TEST_F(BackgroundsWindow, AStoredBackgroundThatIsGoneStaysTheChoiceWithNoOtherPictureInItsPlace)
{
    params->Ini->WriteString(BibleModeName, "BackgrFileName", "Pictures/gone.jpg");
    params->Ini->WriteString(TextModeName, "BackgrFileName", "pictures/sub/B.JPG");
    startWindow();
    TPluginParams *bible = style(BibleModeName), *text = style(TextModeName);
    EXPECT_EQ(bible->BackgrFileName, "Pictures/gone.jpg");
    EXPECT_EQ(params->Ini->ReadString(BibleModeName, "BackgrFileName", QString()), "Pictures/gone.jpg");
    EXPECT_EQ(Inside(form).BackgroundChoices->SlidePicker()->ItemIndex(), -1);
    EXPECT_EQ(StylePanelProbe(Inside(form).StylePanel).LBBackGrFiles()->currentRow(), -1);
    EXPECT_EQ(bible->BackgrPictureIndex, -1);
    // Nothing is said of a picture whose folder is missing (at a start a box
    // would wait behind the splash window).
    EXPECT_TRUE(unexpectedBoxes.shown.isEmpty());
    // Found whatever its letter case.
    EXPECT_EQ(text->BackgrPictureIndex, 2);
    EXPECT_TRUE(near(picture(TMainForm::miTextBackground)->Pixel(320, 180), Qt::blue));
    // Black behind the Bible page's slides, at the live window's size.
    const std::shared_ptr<TImage32> preview = picture(TMainForm::miPreviewBackground);
    ASSERT_EQ(preview->Width(), 640);
    EXPECT_EQ(preview->Pixel(320, 180), Black);

    // A rescan and the list's selection applied again, as after a template
    // switch: the Bible page keeps its choice, and takes no neighbour's picture.
    form->ScanPictureFolders(false);
    bible->BackgrPictureIndex = -1;
    form->LBBackGrFilesClick();
    EXPECT_EQ(bible->BackgrFileName, "Pictures/gone.jpg");
    EXPECT_EQ(text->BackgrFileName, "pictures/sub/B.JPG");
    EXPECT_EQ(picture(TMainForm::miPreviewBackground)->Pixel(320, 180), Black);

    // The picture back: the next scan finds and shows it.
    ASSERT_TRUE(writeJpeg(DataFolder + "Pictures/gone.jpg", Qt::green, 64, 48));
    form->ScanPictureFolders(false);
    EXPECT_EQ(bible->BackgrPictureIndex, Inside(form).BackgroundChoices->SlidePicker()->ItemIndex());
    EXPECT_EQ(fileAt(Inside(form).BackgroundChoices->SlidePicker(), bible->BackgrPictureIndex),
              DataFolder + "Pictures/gone.jpg");
    EXPECT_TRUE(near(picture(TMainForm::miPreviewBackground)->Pixel(320, 180), Qt::green));
}

TEST_F(BackgroundsWindow, AStartFillsOnlyAStyleThatNeverStoredABackgroundWithTheFirstPicture)
{
    // The Bible page left black, the Text page never given a background.
    params->Ini->WriteString(BibleModeName, "BackgrFileName", "");
    params->Ini->DeleteKey(TextModeName, "BackgrFileName");
    startWindow();
    TPluginParams *bible = style(BibleModeName), *text = style(TextModeName);
    EXPECT_EQ(bible->BackgrFileName, "");
    EXPECT_EQ(bible->BackgrPictureIndex, 0);
    EXPECT_EQ(Inside(form).BackgroundChoices->SlidePicker()->ItemIndex(), 0);
    EXPECT_EQ(picture(TMainForm::miPreviewBackground)->Pixel(320, 180), Black);
    EXPECT_EQ(text->BackgrFileName, "Pictures/a.jpg");
    EXPECT_EQ(params->Ini->ReadString(TextModeName, "BackgrFileName", QString()), "Pictures/a.jpg");
    EXPECT_TRUE(near(picture(TMainForm::miTextBackground)->Pixel(320, 180), Qt::red));
    EXPECT_TRUE(unexpectedBoxes.shown.isEmpty());
}

TEST_F(BackgroundsWindow, AnEmptyCommonBackgroundSelectsTheFirstTemplateEntryWithoutOwnFileWhosePickClearsIt)
{
    ASSERT_TRUE(writeTemplateWithBackground("Own", "Back.jpg", Qt::green));
    params->Ini->WriteString(BibleModeName, "DefaultScheme", "Own");
    startWindow();
    // Heads: Bible's own template background, then Text's template without.
    EXPECT_EQ(fileAt(Inside(form).BackgroundChoices->CommonPicker(), 0), DataFolder + "Templates/Own/Back.jpg");
    EXPECT_EQ(fileAt(Inside(form).BackgroundChoices->CommonPicker(), 1), "");
    EXPECT_EQ(BackgroundChoicesProbe(Inside(form).BackgroundChoices).CommonBgIndex(), 1);
    EXPECT_EQ(Inside(form).BackgroundChoices->CommonPicker()->ItemIndex(), 1);

    const int red = Inside(form).BackgroundChoices->CommonPicker()->GetIndexOfImage(a);
    form->DIBFICommonBGSelectImage(a, red);
    EXPECT_EQ(params->CommonBackgrFileName, "Pictures/a.jpg");
    EXPECT_EQ(params->Ini->ReadString("settings", "CommonBackgrFileName", QString()), "Pictures/a.jpg");
    ticksUntilIdle();
    EXPECT_TRUE(near(picture(TMainForm::miCommonBackground)->Pixel(320, 180), Qt::red));

    form->DIBFICommonBGSelectImage("", 1);
    ticksUntilIdle();
    EXPECT_EQ(params->CommonBackgrFileName, "");
    EXPECT_EQ(params->Ini->ReadString("settings", "CommonBackgrFileName", "x"), "");
    EXPECT_EQ(BackgroundChoicesProbe(Inside(form).BackgroundChoices).CommonBgIndex(), 1);
    EXPECT_TRUE(near(picture(TMainForm::miCommonBackground)->Pixel(320, 180), Qt::red)) << "nothing loaded";
}

TEST_F(BackgroundsWindow, PickingTheCurrentPictureStoresNothingButReloadsPreviewAndButton)
{
    startWindow();
    ASSERT_TRUE(waitForThumbnail(a));
    TPluginParams *bible = style(BibleModeName);
    ASSERT_EQ(bible->BackgrPictureIndex, 1);
    bible->BackgrFileName = "marker";
    TImage32 green(8, 8);
    green.Fill(0xFF00FF00);
    Inside(form).DIBImageListMain.Assign(TMainForm::miPreviewBackground, green);
    StylePanelProbe(Inside(form).StylePanel).PngSBSelSlideBg()->setIcon(QIcon());

    form->DIBFISlideBGSelectImage(a, 1);
    EXPECT_EQ(bible->BackgrFileName, "marker") << "nothing stored";
    EXPECT_TRUE(near(picture(TMainForm::miPreviewBackground)->Pixel(320, 180), Qt::red));
    ASSERT_FALSE(StylePanelProbe(Inside(form).StylePanel).PngSBSelSlideBg()->icon().isNull());
    EXPECT_TRUE(near(face(StylePanelProbe(Inside(form).StylePanel).PngSBSelSlideBg()).pixel(29, 21), Qt::red));
}

TEST_F(BackgroundsWindow, TheAspectLockReloadsThePictureLetterboxedOrStretched)
{
    startWindow();
    ASSERT_TRUE(waitForThumbnail(b));
    Inside(form).BackgroundChoices->SlidePicker()->SetItemIndex(2);
    form->DIBFISlideBGSelectImage(b, 2);
    const auto preview = [&] { return picture(TMainForm::miPreviewBackground); };
    EXPECT_TRUE(near(preview()->Pixel(100, 180), Qt::blue));
    EXPECT_TRUE(near(face(StylePanelProbe(Inside(form).StylePanel).PngSBSelSlideBg()).pixel(5, 21), Qt::blue));

    // Locked: the portrait picture stands 180 wide in the middle of black.
    form->PSBSelSlideBgAspectRatioClick();
    EXPECT_TRUE(style(BibleModeName)->SlideBackGroundAspectRatio);
    EXPECT_EQ(preview()->Pixel(100, 180), Black);
    EXPECT_TRUE(near(preview()->Pixel(320, 180), Qt::blue));
    EXPECT_TRUE(near(picture(TMainForm::miBibleBackground)->Pixel(320, 180), Qt::blue));
    EXPECT_EQ(picture(TMainForm::miBibleBackground)->Pixel(100, 180), Black);
    EXPECT_TRUE(style(BibleModeName)->BackgrPictureAspect);
    const QImage locked = face(StylePanelProbe(Inside(form).StylePanel).PngSBSelSlideBg());
    EXPECT_EQ(QColor(locked.pixel(5, 21)), QColor(Qt::black));
    EXPECT_TRUE(near(locked.pixel(29, 21), Qt::blue));

    form->PSBSelSlideBgAspectRatioClick();
    EXPECT_TRUE(near(preview()->Pixel(100, 180), Qt::blue));
    EXPECT_TRUE(near(face(StylePanelProbe(Inside(form).StylePanel).PngSBSelSlideBg()).pixel(5, 21), Qt::blue));
}

TEST_F(BackgroundsWindow, ACommonBackgroundChosenDuringACrossfadeFollowsWithASecondCrossfade)
{
    startWindow();
    live->SetCommonBackGrAlpha(255);
    live->SetCommonBackGrVisible(true);
    const int red = Inside(form).BackgroundChoices->CommonPicker()->GetIndexOfImage(a),
              blue = Inside(form).BackgroundChoices->CommonPicker()->GetIndexOfImage(b);
    form->DIBFICommonBGSelectImage(a, red);
    ASSERT_EQ(live->CrossfadeState, cfIncoming);
    live->StepFades();
    form->DIBFICommonBGSelectImage(b, blue);
    EXPECT_EQ(BackgroundChoicesProbe(Inside(form).BackgroundChoices).PendingCommonBgFile(), b);
    EXPECT_TRUE(live->PendingAfterCrossfade);
    EXPECT_EQ(params->CommonBackgrFileName, "Pictures/Sub/b.jpg");

    // The first crossfade ends on red, the second starts at once.
    int ticks = 0;
    while (live->CrossfadeState == cfIncoming && live->CrossfadeProgress > 0 && ticks < 1000) {
        const float before = live->CrossfadeProgress;
        live->StepFades();
        ++ticks;
        if (live->CrossfadeProgress < before)
            break;
    }
    EXPECT_TRUE(near(picture(TMainForm::miCommonBackground)->Pixel(320, 180), Qt::red));
    EXPECT_EQ(live->CrossfadeState, cfIncoming) << "a second crossfade";
    ticksUntilIdle();
    EXPECT_EQ(live->CrossfadeState, cfIdle);
    EXPECT_TRUE(near(picture(TMainForm::miCommonBackground)->Pixel(320, 180), Qt::blue));
}

TEST_F(BackgroundsWindow, TheNextShowHandsThePickedBackgroundOnUnlessTheAppliedOneIsDoubleClickedWithAnotherLock)
{
    startWindow();
    Inside(form).BackgroundChoices->SlidePicker()->SetItemIndex(2);
    form->DIBFISlideBGSelectImage(b, 2);
    showSlide();
    ticksUntilIdle();
    EXPECT_EQ(BackgroundChoicesProbe(Inside(form).BackgroundChoices).SlideBgAppliedIndex(), 2);
    EXPECT_FALSE(BackgroundChoicesProbe(Inside(form).BackgroundChoices).SlideBgAppliedAspect());
    EXPECT_TRUE(near(picture(TMainForm::miLiveBackground)->Pixel(320, 180), Qt::blue));

    // The applied picture with the lock changed: no show.
    form->PSBSelSlideBgAspectRatioClick();
    form->DIBFISlideBGDblClick();
    EXPECT_EQ(live->FPhase, 0);
    EXPECT_TRUE(near(picture(TMainForm::miLiveBackground)->Pixel(100, 180), Qt::blue));
    // With the lock it was applied with, the double click shows the slide.
    form->PSBSelSlideBgAspectRatioClick();
    form->DIBFISlideBGDblClick();
    EXPECT_NE(live->FPhase, 0);
}

// A background the live window cannot take (the window's pictures lost
// their live entry) is told once in a box under the window's own error
// caption, in the interface's language, and taken at the next show.
TEST_F(BackgroundsWindow, ABackgroundTheLiveWindowCannotTakeIsToldUnderTheWindowsErrorCaption)
{
    startWindow();
    TDIBImageList &pictures = Inside(form).DIBImageListMain;
    QList<std::shared_ptr<TImage32>> kept;
    for (int i = 0; i < pictures.Count(); ++i)
        kept.append(pictures.Item(i));
    const QString builtIn = MainErrorMessages.value(emErrorCaption);
    const auto restore = qScopeGuard([&] {
        MainErrorMessages[emErrorCaption] = builtIn;
        pictures.Clear();
        for (const std::shared_ptr<TImage32> &picture : kept)
            pictures.Add(picture);
    });
    const struct
    {
        const char *language;
        QString caption; // as the language puts it into the window's error table
    } cases[] = {{"the built-in Russian", "Ошибка"}, {"English", "Error"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        MainErrorMessages[emErrorCaption] = c.caption;
        pictures.Clear();
        pictures.Add(kept.value(TMainForm::miPreviewBackground));
        // Whatever the start took last, this show copies.
        Inside(form).OutScrControl->ForgetLastBackground();
        ScopedMessageBoxRecorder boxes;
        Inside(form).BackgroundChoices->ShowOnLiveWindow();
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.shown[0].text, "List index out of bounds (1)");
        EXPECT_EQ(boxes.shown[0].caption, c.caption);
        EXPECT_EQ(boxes.shown[0].icon, MsgIcon::None);
        EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::OK);

        // Not taken as done: with the live entry back the same show takes it.
        pictures.Add(kept.value(TMainForm::miLiveBackground));
        picture(TMainForm::miPreviewBackground)->Fill(0xFF123456);
        Inside(form).BackgroundChoices->ShowOnLiveWindow();
        EXPECT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(picture(TMainForm::miLiveBackground)->Pixel(0, 0), 0xFF123456u);
    }
}

TEST_F(BackgroundsWindow, TheCopyButtonsTakeTheOtherPickersChoice)
{
    startWindow();
    Inside(form).BackgroundChoices->SlidePicker()->SetItemIndex(2);
    form->DIBFISlideBGSelectImage(b, 2);
    form->PSBSlideBgToCommonBgClick();
    EXPECT_EQ(fileAt(Inside(form).BackgroundChoices->CommonPicker(), Inside(form).BackgroundChoices->CommonPicker()->ItemIndex()), b);
    EXPECT_EQ(params->CommonBackgrFileName, "Pictures/Sub/b.jpg");

    const int red = Inside(form).BackgroundChoices->CommonPicker()->GetIndexOfImage(a);
    Inside(form).BackgroundChoices->CommonPicker()->SetItemIndex(red);
    form->PSBCommonBgToSlideBgClick();
    EXPECT_EQ(Inside(form).BackgroundChoices->SlidePicker()->ItemIndex(), 1);
    EXPECT_EQ(style(BibleModeName)->BackgrFileName, "Pictures/a.jpg");
    EXPECT_TRUE(near(picture(TMainForm::miPreviewBackground)->Pixel(320, 180), Qt::red));
}

TEST_F(BackgroundsWindow, PickersOpenAtThePanelsCornerKeepTheirSizeAndHandTheirKeysToTheDispatcher)
{
    params->FICommonBGWidth = 400;
    params->FICommonBGHeight = 500;
    startWindow();
    TDIBFlowImagesForm *slide = Inside(form).BackgroundChoices->SlidePicker()->Form();
    EXPECT_EQ(slide->ClientWidth(), 209);
    EXPECT_EQ(slide->ClientHeight(), 327);
    EXPECT_EQ(Inside(form).BackgroundChoices->CommonPicker()->GetLastBounds().size(), QSize(400, 500));
    EXPECT_EQ(slide->LTitle->text(), MainTextMessages.value(44));

    form->PngSBSelSlideBgClick();
    ASSERT_TRUE(slide->isVisible());
    const QPoint corner = PreviewAreaProbe(Inside(form).PreviewArea).Panel2()->mapToGlobal(QPoint(PreviewAreaProbe(Inside(form).PreviewArea).Panel2()->width(), PreviewAreaProbe(Inside(form).PreviewArea).Panel2()->height()));
    EXPECT_EQ(slide->geometry().topLeft() + QPoint(slide->width(), slide->height()), corner);

    // F5 reaches the show action; Esc stays with the picker though an action has it.
    QAction *show = form->FindAction("ReactionOnF5");
    QAction *hide = form->FindAction("ReactionOnEsc");
    ASSERT_EQ(show->shortcut(), QKeySequence(Qt::Key_F5));
    ASSERT_EQ(hide->shortcut(), QKeySequence(Qt::Key_Escape));
    int shows = 0, hides = 0;
    QObject::connect(show, &QAction::triggered, [&] { ++shows; });
    QObject::connect(hide, &QAction::triggered, [&] { ++hides; });
    pressKey(slide->DIBIC, Qt::Key_F5);
    EXPECT_EQ(shows, 1);
    pressKey(slide->DIBIC, Qt::Key_Escape);
    EXPECT_EQ(hides, 0);
    EXPECT_FALSE(slide->isVisible());

    // Sizes go back into the settings at the end.
    Inside(form).BackgroundChoices->SlidePicker()->SetLastBounds(QRect(0, 0, 300, 350));
    form.reset();
    EXPECT_EQ(params->FISlideBGWidth, 300);
    EXPECT_EQ(params->FISlideBGHeight, 350);
    EXPECT_EQ(params->FICommonBGWidth, 400);
}

TEST_F(BackgroundsWindow, AFinishedThumbnailReachesTheButtonsOfItsPicture)
{
    params->CommonBackgrFileName = "Pictures/Sub/b.jpg";
    startWindow();
    // The generators' calls are served while the test waits: both buttons
    // come to show their picture.
    QElapsedTimer timer;
    timer.start();
    const auto shown = [&] {
        return near(face(StylePanelProbe(Inside(form).StylePanel).PngSBSelSlideBg()).pixel(29, 21), Qt::red) &&
               near(face(StylePanelProbe(Inside(form).StylePanel).PngSBSelCommonBg()).pixel(29, 21), Qt::blue);
    };
    while (!shown() && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(shown());
}

TEST_F(BackgroundsWindow, ATemplateSwitchTakesTheTemplatesBackgroundOrBlackWithoutOne)
{
    ASSERT_TRUE(writeTemplateWithBackground("Own", "Back.jpg", Qt::green));
    startWindow();
    TPluginParams *bible = style(BibleModeName);
    const auto switchTo = [&](const QString &name) {
        StylePanelProbe(Inside(form).StylePanel).CBAnimScheme()->setCurrentIndex(StylePanelProbe(Inside(form).StylePanel).CBAnimScheme()->findText(name));
        form->CBAnimSchemeChange();
    };
    switchTo("Own");
    // The head of list and picker is the template's own picture, taken over.
    EXPECT_EQ(fileAt(Inside(form).BackgroundChoices->SlidePicker(), 0), DataFolder + "Templates/Own/Back.jpg");
    EXPECT_EQ(Inside(form).BackgroundChoices->RowPath(0), DataFolder + "Templates/Own/Back.jpg");
    EXPECT_EQ(Inside(form).BackgroundChoices->SlidePicker()->ItemIndex(), 0);
    EXPECT_EQ(StylePanelProbe(Inside(form).StylePanel).LBBackGrFiles()->currentRow(), 0);
    EXPECT_EQ(bible->BackgrFileName, "Templates/Own/Back.jpg");
    EXPECT_EQ(bible->BackgrPictureIndex, 0);
    EXPECT_TRUE(near(picture(TMainForm::miPreviewBackground)->Pixel(320, 180), Qt::green));
    // The common picker's head of the Bible style follows.
    EXPECT_EQ(fileAt(Inside(form).BackgroundChoices->CommonPicker(), 0), DataFolder + "Templates/Own/Back.jpg");

    // Back to a template without background: its black head, the pictures
    // keeping their places.
    switchTo("Default");
    EXPECT_EQ(Inside(form).BackgroundChoices->RowPath(0), "");
    EXPECT_EQ(Inside(form).BackgroundChoices->RowPath(1), a);
    EXPECT_EQ(Inside(form).BackgroundChoices->SlidePicker()->ItemIndex(), 0);
    EXPECT_EQ(picture(TMainForm::miPreviewBackground)->Pixel(320, 180), Black);
}

TEST_F(BackgroundsWindow, APlugInPageKeepsItsOwnBackgroundInItsFrame)
{
    params->Ini->WriteString(BibleModeName, "BackgrFileName", "Pictures/Sub/b.jpg");
    TRecordingFrame *frame = RegisterRecordingFrame();
    startWindow();
    // Without a stored picture the page takes the first one, saved in its
    // section; the frame holds it at the live window's size.
    EXPECT_EQ(frame->FBackgroundIndex, 1);
    EXPECT_EQ(params->Ini->ReadString("Songs", "BackgrFileName", QString()), "Pictures/a.jpg");
    const std::shared_ptr<TImage32> own = frame->GetBackground();
    ASSERT_EQ(own->Width(), 640);
    ASSERT_EQ(own->Height(), 360);
    EXPECT_TRUE(near(own->Pixel(320, 180), Qt::red));
    ASSERT_TRUE(waitForThumbnail(a));

    // Its page selects it and shows it behind the preview and on the button.
    form->ShowPluginPage(frame);
    EXPECT_EQ(Inside(form).BackgroundChoices->SlidePicker()->ItemIndex(), 1);
    EXPECT_EQ(StylePanelProbe(Inside(form).StylePanel).LBBackGrFiles()->currentRow(), 1);
    EXPECT_TRUE(near(picture(TMainForm::miPreviewBackground)->Pixel(320, 180), Qt::red));
    EXPECT_TRUE(near(face(StylePanelProbe(Inside(form).StylePanel).PngSBSelSlideBg()).pixel(29, 21), Qt::red));

    // A pick there is the page's: the black head goes to the frame and its
    // section, the Bible page keeps its picture.
    form->DIBFISlideBGSelectImage("", 0);
    EXPECT_EQ(frame->FBackgroundIndex, 0);
    EXPECT_EQ(params->Ini->ReadString("Songs", "BackgrFileName", "x"), "");
    EXPECT_EQ(frame->GetBackground()->Pixel(320, 180), Black);
    TPluginParams *bible = style(BibleModeName);
    EXPECT_EQ(bible->BackgrPictureIndex, 2);
    EXPECT_EQ(bible->BackgrFileName, "Pictures/Sub/b.jpg");

    form->ShowPage(0);
    EXPECT_EQ(Inside(form).BackgroundChoices->SlidePicker()->ItemIndex(), 2);
    EXPECT_EQ(StylePanelProbe(Inside(form).StylePanel).LBBackGrFiles()->currentRow(), 2);
    EXPECT_TRUE(near(picture(TMainForm::miPreviewBackground)->Pixel(320, 180), Qt::blue));
    form->ShowPluginPage(frame);
    EXPECT_EQ(Inside(form).BackgroundChoices->SlidePicker()->ItemIndex(), 0);
    EXPECT_EQ(picture(TMainForm::miPreviewBackground)->Pixel(320, 180), Black);
}

TEST_F(BackgroundsWindow, OnAPlugInPageARescanAndATemplateSwitchReachTheFrame)
{
    ASSERT_TRUE(writeTemplateWithBackground("Own", "Back.jpg", Qt::green));
    params->Ini->WriteString("Songs", "BackgrFileName", "Pictures/Sub/b.jpg");
    TRecordingFrame *frame = RegisterRecordingFrame();
    startWindow();
    form->ShowPluginPage(frame);
    EXPECT_EQ(frame->FBackgroundIndex, 2);
    EXPECT_TRUE(near(picture(TMainForm::miPreviewBackground)->Pixel(320, 180), Qt::blue));

    // The page's picture named anew: a rescan finds it and loads it into the
    // frame and behind the preview.
    frame->FParams->BackgrFileName = "Pictures/a.jpg";
    form->ScanPictureFolders(false);
    EXPECT_EQ(frame->FBackgroundIndex, 1);
    EXPECT_EQ(Inside(form).BackgroundChoices->SlidePicker()->ItemIndex(), 1);
    EXPECT_TRUE(near(frame->GetBackground()->Pixel(320, 180), Qt::red));
    EXPECT_TRUE(near(picture(TMainForm::miPreviewBackground)->Pixel(320, 180), Qt::red));

    // On the black head, a switch to a template with its own picture: the
    // head keeps its index but the page takes the template's picture.
    form->DIBFISlideBGSelectImage("", 0);
    ASSERT_EQ(frame->FBackgroundIndex, 0);
    StylePanelProbe(Inside(form).StylePanel).CBAnimScheme()->setCurrentIndex(StylePanelProbe(Inside(form).StylePanel).CBAnimScheme()->findText("Own"));
    form->CBAnimSchemeChange();
    EXPECT_EQ(frame->FBackgroundIndex, 0);
    EXPECT_EQ(frame->FParams->BackgrFileName, "Templates/Own/Back.jpg");
    EXPECT_TRUE(near(frame->GetBackground()->Pixel(320, 180), Qt::green));
    EXPECT_TRUE(near(picture(TMainForm::miPreviewBackground)->Pixel(320, 180), Qt::green));
    // The Bible page keeps its own.
    EXPECT_EQ(style(BibleModeName)->BackgrFileName, "Pictures/a.jpg");
    EXPECT_TRUE(near(picture(TMainForm::miBibleBackground)->Pixel(320, 180), Qt::red));
}

TEST_F(BackgroundsWindow, ButtonHintsShowAsBalloonsOnTheSideEachButtonAsks)
{
    startWindow();
    TBalloonHint *balloon = Inside(form).BalloonHint;
    const auto enter = [](QWidget *button) {
        QEnterEvent event(QPointF(4, 4), button->mapTo(button->window(), QPointF(4, 4)),
                          button->mapToGlobal(QPointF(4, 4)));
        QCoreApplication::sendEvent(button, &event);
    };
    const auto leave = [](QWidget *button) {
        QEvent event(QEvent::Leave);
        QCoreApplication::sendEvent(button, &event);
    };
    const struct
    {
        QWidget *button;
        TBalloonHint::TAnchorPosition anchor;
    } entered[] = {{PreviewAreaProbe(Inside(form).PreviewArea).PSBAllNext(), TBalloonHint::apRightDown},
                   {PreviewAreaProbe(Inside(form).PreviewArea).SBShowOutScr(), TBalloonHint::apLeftDown},
                   {StylePanelProbe(Inside(form).StylePanel).PSBSelSlideBgAspectRatio(), TBalloonHint::apLeftDown}};
    for (const auto &e : entered) {
        enter(e.button);
        EXPECT_TRUE(balloon->Active()) << qPrintable(e.button->objectName());
        EXPECT_EQ(balloon->Anchor(), e.anchor) << qPrintable(e.button->objectName());
        EXPECT_EQ(balloon->Text(), e.button->toolTip());
        leave(e.button);
        EXPECT_FALSE(balloon->Active());
    }
    // The picture buttons follow the mouse, above it.
    QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), StylePanelProbe(Inside(form).StylePanel).PngSBSelCommonBg()->mapToGlobal(QPointF(10, 10)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(StylePanelProbe(Inside(form).StylePanel).PngSBSelCommonBg(), &move);
    EXPECT_TRUE(balloon->Active());
    EXPECT_EQ(balloon->Anchor(), TBalloonHint::apLeftUp);
    EXPECT_EQ(balloon->Text(), "Общий фон");
    leave(StylePanelProbe(Inside(form).StylePanel).PngSBSelCommonBg());
    EXPECT_FALSE(balloon->Active());
}

} // namespace
