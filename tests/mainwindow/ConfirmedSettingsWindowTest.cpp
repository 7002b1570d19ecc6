// OK in the settings dialog of a started window, as the operator gives it
// (the menu item, the dialog's controls and its OK button clicked): the slide
// on the live window stays the slide it is, at its page, restyled in the new
// settings; nothing goes live or into the history; the preview keeps its
// text and page; and the chosen backgrounds stay as their buttons show them,
// whatever picture folders come or go.
#include "core/ParamsUnit.h"
#include "core/Thumbs.h"
#include "mainwindow/panels/BackgroundChoicesUnit.h"
#include "mainwindow/lists/DIBFlowImagesUnit.h"
#include "mainwindow/panels/JournalPanelUnit.h"
#include "mainwindow/window/MainPages.h"
#include "mainwindow/lists/cDIBSFlowImages.h"
#include "mainwindow/panels/PreviewAreaUnit.h"
#include "mainwindow/settings/SettingsBasicUnit.h"
#include "mainwindow/settings/SettingsPathsUnit.h"
#include "mainwindow/settings/SettingsUnit.h"
#include "mainwindow/panels/StylePanelUnit.h"
#include "platform/FileDialogUnit.h"

#include "tests/TestSupport.h"
#include "tests/mainwindow/BackgroundPictures.h"
#include "tests/mainwindow/LiveWindowFixture.h"
#include "tests/mainwindow/MainFormAccess.h"
#include "tests/output/TestFonts.h"
#include "tests/mainwindow/JournalPanelProbe.h"
#include "tests/mainwindow/PreviewAreaProbe.h"
#include "tests/mainwindow/StylePanelProbe.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace {

using BibleQtSamples::textBytes;
using BibleQtSamples::writeBytes;

// Words enough for several pages of the 640 x 360 live window.
QString longVerseText(int number)
{
    QStringList text = {QString::number(number)};
    for (int i = 0; i < 160; ++i)
        text.append(i % 7 == 0 ? QStringLiteral("Благодать") : QStringLiteral("слово%1").arg(i));
    return text.join(QLatin1Char(' '));
}

// A pixel is near a pure colour (JPEG leaves a little noise).
bool nearColour(quint32 pixel, QColor colour)
{
    const QColor c = QColor::fromRgba(pixel);
    return qAbs(c.red() - colour.red()) < 24 && qAbs(c.green() - colour.green()) < 24 &&
           qAbs(c.blue() - colour.blue()) < 24;
}

} // namespace

class ConfirmedSettingsWindow : public LiveStartedWindow
{
protected:
    void SetUp() override
    {
        LiveStartedWindow::SetUp();
        ASSERT_TRUE(loadTestFonts());
        // Alpha's Exodus 1:3 runs over several pages.
        QStringList lines;
        for (int c = 1; c <= 2; ++c) {
            lines.append(QStringLiteral("<h4>%1").arg(c));
            for (int v = 1; v <= (c == 1 ? 5 : 3); ++v)
                lines.append(c == 1 && v == 3 ? "<p>" + longVerseText(3)
                                              : QStringLiteral("<p>%1 Альфа Исх %2:%1").arg(v).arg(c));
        }
        ASSERT_TRUE(writeBytes(DataFolder + "Modules/Alpha/book2.htm", textBytes(lines)));
    }

    // The settings dialog opened from its menu item; `change` works in it
    // before its OK button is clicked.
    void confirmSettings(const std::function<void(TSettingsForm *)> &change = {})
    {
        bool opened = false;
        whenModal<TSettingsForm>([&](TSettingsForm *dialog) {
            opened = true;
            if (change)
                change(dialog);
            QTest::mouseClick(dialog->BBOk, Qt::LeftButton);
        });
        form->FindMenuItem("NSettings")->trigger();
        QCoreApplication::processEvents();
        ASSERT_TRUE(opened);
    }
    // A page of the dialog, its tab clicked.
    static void openPage(TSettingsForm *dialog, QWidget *page)
    {
        QTabBar *tabs = dialog->PCSettings->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier,
                          tabs->tabRect(dialog->PCSettings->indexOf(page)).center());
        ASSERT_EQ(dialog->PCSettings->currentWidget(), page);
    }
    // The first picture folder taken away on the dialog's folders page, by
    // clicks; the folders left.
    static int removeFirstPictureFolder(TSettingsForm *dialog)
    {
        openPage(dialog, dialog->TSPath);
        QListWidget *folders = dialog->Paths->LBBackPict;
        QTest::mouseClick(folders->viewport(), Qt::LeftButton, Qt::NoModifier,
                          folders->visualItemRect(folders->item(0)).center());
        QTest::mouseClick(dialog->Paths->SBDelPath, Qt::LeftButton);
        return folders->count();
    }
    void showKey()
    {
        pressKey(form.get(), Qt::Key_F5);
        QCoreApplication::processEvents();
        EXPECT_GE(ticksUntilIdle(), 0);
    }
    void click(QToolButton *button)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_GE(ticksUntilIdle(), 0);
    }
    // The live window's page as it shows it, lines joined.
    QString liveLines() const { return live->QuotePages().Lines[live->CurrentPage()].join(QLatin1Char(' ')); }
    // The colour in the middle of a picture of the window's list, without its
    // opacity (no picture yet is zeros, drawn black).
    QColor centreOf(int entry) const
    {
        const std::shared_ptr<TImage32> picture = Inside(form).DIBImageListMain.Item(entry);
        return picture ? QColor(QColor::fromRgba(picture->Pixel(picture->Width() / 2, picture->Height() / 2)).rgb())
                       : QColor();
    }
};

TEST_F(ConfirmedSettingsWindow, TheLiveSlideIsRestyledAndTheClickedVerseStaysInThePreview)
{
    startWindow();
    openPlace(0, 0, 0);
    showKey();
    ASSERT_EQ(live->FQuote, "1. Альфа Быт 1:1");
    const QString reference = live->FReferCommon;
    ASSERT_EQ(liveLines(), "1. Альфа Быт 1:1");
    clickRow(Inside(form).LBVerse, 4);
    ASSERT_EQ(Inside(form).PreviewForm->FQuote, "5. Альфа Быт 1:5");

    // OK with the verse numbers switched off.
    confirmSettings([](TSettingsForm *dialog) {
        openPage(dialog, dialog->TabSheet1);
        QTest::mouseClick(dialog->Basic->CBShowVersNum, Qt::LeftButton);
        EXPECT_FALSE(dialog->Basic->CBShowVersNum->isChecked());
    });
    EXPECT_GE(ticksUntilIdle(), 0);
    EXPECT_EQ(live->FQuote, "1. Альфа Быт 1:1");
    EXPECT_EQ(live->FReferCommon, reference);
    EXPECT_EQ(liveLines(), "Альфа Быт 1:1") << "restyled in the new settings";
    EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryBible()->count(), 1);
    EXPECT_EQ(Inside(form).PreviewForm->FQuote, "5. Альфа Быт 1:5");
    EXPECT_EQ(Inside(form).LBVerse->currentRow(), 4);
    EXPECT_TRUE(Inside(form).PreviewDirty);

    // The next show is what puts the clicked verse live, and into the history.
    showKey();
    EXPECT_EQ(live->FQuote, "5. Альфа Быт 1:5");
    EXPECT_EQ(liveLines(), "Альфа Быт 1:5");
    EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryBible()->count(), 2);
}

TEST_F(ConfirmedSettingsWindow, TheLiveSlideAndThePreviewKeepTheirPages)
{
    startWindow();
    openPlace(1, 0, 2);
    const QString verse = Inside(form).PreviewForm->FQuote;
    ASSERT_TRUE(verse.startsWith("3. Благодать")) << verse.toStdString();
    ASSERT_GE(Inside(form).PreviewForm->QuotePages().Count, 3);
    showKey();
    click(PreviewAreaProbe(Inside(form).PreviewArea).PSBAllNext());
    ASSERT_EQ(live->CurrentPage(), 1);
    const QString page = liveLines();
    // The preview alone one page further.
    click(PreviewAreaProbe(Inside(form).PreviewArea).PSBPrewievNext());
    ASSERT_EQ(Inside(form).PreviewForm->CurrentPage(), 2);
    ASSERT_FALSE(Inside(form).PreviewDirty);

    confirmSettings();
    EXPECT_GE(ticksUntilIdle(), 0);
    EXPECT_EQ(live->FQuote, verse);
    EXPECT_EQ(live->CurrentPage(), 1);
    EXPECT_EQ(liveLines(), page);
    EXPECT_EQ(Inside(form).PreviewForm->FQuote, verse);
    EXPECT_EQ(Inside(form).PreviewForm->CurrentPage(), 2);
    EXPECT_FALSE(Inside(form).PreviewDirty) << "the preview still holds what is live";
    EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryBible()->count(), 1);

    // Both step on from there.
    click(PreviewAreaProbe(Inside(form).PreviewArea).PSBAllNext());
    EXPECT_EQ(Inside(form).PreviewForm->CurrentPage(), 3);
    EXPECT_EQ(live->CurrentPage(), 3);
    EXPECT_EQ(live->FQuote, verse);
}

TEST_F(ConfirmedSettingsWindow, PictureFoldersThatComeOrGoLeaveTheChosenBackgrounds)
{
    // No picture folder yet: the Bible page's background is black.
    startWindow();
    showKey();
    TPluginParams *bible = params->FindPluginParams(BibleModeName);
    ASSERT_EQ(bible->BackgrFileName, "");
    ASSERT_EQ(centreOf(TMainForm::miPreviewBackground), QColor(Qt::black));
    ASSERT_EQ(centreOf(TMainForm::miLiveBackground), QColor(Qt::black));
    const QImage button = StylePanelProbe(Inside(form).StylePanel).PngSBSelSlideBg()->icon().pixmap(StylePanelProbe(Inside(form).StylePanel).PngSBSelSlideBg()->iconSize()).toImage();

    // Two folders of three pictures each, added on the paths page.
    const QList<QColor> first = {Qt::red, Qt::green, Qt::blue};
    const QList<QColor> second = {Qt::yellow, Qt::cyan, Qt::magenta};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(writeJpeg(DataFolder + QStringLiteral("Фоны/%1.jpg").arg(i + 1), first[i]));
        ASSERT_TRUE(writeJpeg(DataFolder + QStringLiteral("Ещё/%1.jpg").arg(i + 1), second[i]));
    }
    confirmSettings([this](TSettingsForm *dialog) {
        openPage(dialog, dialog->TSPath);
        for (const char *folder : {"Фоны", "Ещё"}) {
            ScopedFileDialogAnswer chooser(DataFolder + folder);
            QTest::mouseClick(dialog->Paths->SBAddPath, Qt::LeftButton);
        }
        EXPECT_EQ(dialog->Paths->LBBackPict->count(), 2);
    });
    ASSERT_EQ(Inside(form).BackgroundChoices->SlidePicker()->Items().Count(), 7);
    EXPECT_EQ(bible->BackgrFileName, "");
    EXPECT_EQ(Inside(form).BackgroundChoices->SlidePicker()->ItemIndex(), 0);
    EXPECT_EQ(centreOf(TMainForm::miPreviewBackground), QColor(Qt::black)) << "the preview as its button shows";
    EXPECT_EQ(StylePanelProbe(Inside(form).StylePanel).PngSBSelSlideBg()->icon().pixmap(StylePanelProbe(Inside(form).StylePanel).PngSBSelSlideBg()->iconSize()).toImage(), button);
    showKey();
    EXPECT_EQ(centreOf(TMainForm::miLiveBackground), QColor(Qt::black));

    // A picture of the first folder chosen and shown.
    const auto pick = [this](const QString &file) {
        const QString path = DataFolder + file;
        const int index = FindPickerImage(*Inside(form).BackgroundChoices->SlidePicker(), path);
        ASSERT_GE(index, 0) << file.toStdString();
        Inside(form).BackgroundChoices->SlidePicker()->SetItemIndex(index);
        form->DIBFISlideBGSelectImage(path, index);
    };
    pick("Фоны/2.jpg");
    const int greenIndex = Inside(form).BackgroundChoices->SlidePicker()->ItemIndex();
    showKey();
    ASSERT_TRUE(nearColour(Inside(form).DIBImageListMain.Item(TMainForm::miLiveBackground)->Pixel(320, 180), Qt::green));

    // That folder taken away: the chosen picture stays in the preview and
    // on the live window.
    confirmSettings([](TSettingsForm *dialog) { EXPECT_EQ(removeFirstPictureFolder(dialog), 1); });
    ASSERT_EQ(Inside(form).BackgroundChoices->SlidePicker()->Items().Count(), 4);
    EXPECT_TRUE(bible->BackgrFileName.endsWith("Фоны/2.jpg")) << bible->BackgrFileName.toStdString();
    EXPECT_TRUE(nearColour(Inside(form).DIBImageListMain.Item(TMainForm::miPreviewBackground)->Pixel(320, 180), Qt::green));
    EXPECT_TRUE(nearColour(Inside(form).DIBImageListMain.Item(TMainForm::miLiveBackground)->Pixel(320, 180), Qt::green));
    // The picture that lies at the index the live window took last reaches
    // it with the next show.
    const QString now = Inside(form).BackgroundChoices->SlidePicker()->Items().GetObject(greenIndex)->FileName;
    pick(now.mid(DataFolder.size()));
    showKey();
    const QColor expected = second[QFileInfo(now).baseName().toInt() - 1];
    EXPECT_TRUE(nearColour(Inside(form).DIBImageListMain.Item(TMainForm::miPreviewBackground)->Pixel(320, 180), expected));
    EXPECT_TRUE(nearColour(Inside(form).DIBImageListMain.Item(TMainForm::miLiveBackground)->Pixel(320, 180), expected));
}

TEST_F(ConfirmedSettingsWindow, PickersNameNoneWhileTheirPicturesFolderIsAwayAndTheirPicturesOnceItIsBack)
{
    startWindow();
    StylePanelProbe panel(Inside(form).StylePanel);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(writeJpeg(DataFolder + QStringLiteral("Фоны/%1.jpg").arg(i + 1), QList<QColor>{Qt::red, Qt::green, Qt::blue}[i]));
    const auto addFolder = [this] {
        confirmSettings([](TSettingsForm *dialog) {
            openPage(dialog, dialog->TSPath);
            ScopedFileDialogAnswer chooser(DataFolder + "Фоны");
            QTest::mouseClick(dialog->Paths->SBAddPath, Qt::LeftButton);
        });
    };
    addFolder();
    const QString green = DataFolder + "Фоны/2.jpg", blue = DataFolder + "Фоны/3.jpg";
    for (const QString &file : {green, blue}) {
        QElapsedTimer timer;
        timer.start();
        while (!(FindFolderThumbnail(file) && FindFolderThumbnail(file)->GetDIBImg(QFileInfo(file).fileName())) &&
               timer.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    // Green behind the Bible page's slides, shown; blue the common background.
    TDIBFlowImages *slide = Inside(form).BackgroundChoices->SlidePicker();
    TDIBFlowImages *common = Inside(form).BackgroundChoices->CommonPicker();
    const int greenIndex = FindPickerImage(*slide, green);
    const int blueIndex = FindPickerImage(*common, blue);
    ASSERT_GE(greenIndex, 1);
    ASSERT_GE(blueIndex, 1);
    slide->SetItemIndex(greenIndex);
    form->DIBFISlideBGSelectImage(green, greenIndex);
    common->SetItemIndex(blueIndex);
    form->DIBFICommonBGSelectImage(blue, blueIndex);
    showKey();
    ASSERT_TRUE(nearColour(Inside(form).DIBImageListMain.Item(TMainForm::miLiveBackground)->Pixel(320, 180), Qt::green));
    ASSERT_TRUE(nearColour(Inside(form).DIBImageListMain.Item(TMainForm::miCommonBackground)->Pixel(320, 180), Qt::blue));
    const struct
    {
        const char *name;
        TDIBFlowImages *picker;
        QToolButton *button;
        QString file;
        int entry;
        QColor colour;
    } cases[] = {
        {"slide", slide, panel.PngSBSelSlideBg(), green, TMainForm::miPreviewBackground, Qt::green},
        {"common", common, panel.PngSBSelCommonBg(), blue, TMainForm::miCommonBackground, Qt::blue},
    };
    for (const auto &c : cases)
        ASSERT_TRUE(nearColour(c.button->icon().pixmap(c.button->iconSize()).toImage().pixel(29, 21), c.colour)) << c.name;

    // The folder taken away: the pictures stay where they stand, and neither
    // picker nor button names another item for them, the black head entry
    // least of all; the button shows no picture, so it cannot be taken for
    // black.
    confirmSettings([](TSettingsForm *dialog) { removeFirstPictureFolder(dialog); });
    ASSERT_EQ(FindPickerImage(*slide, green), -1);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.picker->ItemIndex(), -1);
        EXPECT_TRUE(c.button->icon().isNull()) << "the button names a picture or black";
        EXPECT_TRUE(nearColour(Inside(form).DIBImageListMain.Item(c.entry)->Pixel(320, 180), c.colour));
    }
    EXPECT_TRUE(nearColour(Inside(form).DIBImageListMain.Item(TMainForm::miLiveBackground)->Pixel(320, 180), Qt::green));
    // Opened by its button, the picker shows no item chosen.
    click(panel.PngSBSelSlideBg());
    ASSERT_TRUE(slide->Form() && slide->Form()->isVisible());
    EXPECT_EQ(slide->Form()->SelectedIndex(), -1);
    if (qEnvironmentVariableIsSet("LUMI_TEST_PICTURES"))
        slide->Form()->grab().save(qEnvironmentVariable("LUMI_TEST_PICTURES") + "/picker-folder-away.png");
    QTest::keyClick(slide->Form(), Qt::Key_Escape);
    slide->HideDialog();
    // A page switch and back names none again.
    QTest::mouseClick(Inside(form).MainPageControl->tabBar(), Qt::LeftButton, Qt::NoModifier,
                      Inside(form).MainPageControl->tabBar()->tabRect(pgText).center());
    QTest::mouseClick(Inside(form).MainPageControl->tabBar(), Qt::LeftButton, Qt::NoModifier,
                      Inside(form).MainPageControl->tabBar()->tabRect(pgBible).center());
    EXPECT_EQ(slide->ItemIndex(), -1);
    EXPECT_TRUE(panel.PngSBSelSlideBg()->icon().isNull());
    EXPECT_TRUE(nearColour(Inside(form).DIBImageListMain.Item(TMainForm::miPreviewBackground)->Pixel(320, 180), Qt::green));

    // The folder back: each picker and its button name the picture again.
    addFolder();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PickerItemFile(*c.picker, c.picker->ItemIndex()), c.file);
        QElapsedTimer timer;
        timer.start();
        while (c.button->icon().isNull() && timer.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_FALSE(c.button->icon().isNull());
        EXPECT_TRUE(nearColour(c.button->icon().pixmap(c.button->iconSize()).toImage().pixel(29, 21), c.colour));
    }
}
