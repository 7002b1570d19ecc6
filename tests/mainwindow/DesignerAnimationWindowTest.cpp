// The template designer's "Анимация" played while the live window shows the
// common background: its canvas takes nothing of the live window's (the
// waiting common-background switch, the setting, the window itself), and the
// next show puts the template's picture on the live window.
#include "mainwindow/panels/StylePanelUnit.h"
#include "output/SlideConstructUnit.h"
#include "output/SlideFormUnit.h"

#include "tests/TestSupport.h"
#include "tests/mainwindow/LiveWindowFixture.h"
#include "tests/mainwindow/MainFormAccess.h"
#include "tests/output/TestFonts.h"
#include "tests/mainwindow/StylePanelProbe.h"

#include <QImage>
#include <QPushButton>
#include <QTimer>

namespace {

// The sample template with a picture object that fades in when shown.
QByteArray templateWithAnimatedPicture()
{
    QFile file(QStringLiteral(LUMI_SOURCE_DIR "/sample/Templates/Default.sch"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray xml = file.readAll();
    xml.replace("</Scheme>", "<Object Name=\"pic\" Width=\"20\" Height=\"20\" IndentionX=\"5\" IndentionY=\"5\" "
                             "Align=\"0\" Opacity=\"255\" FromOpacity=\"0\" FromScale=\"100\" Animation=\"true\" "
                             "FX=\"1\" Delay=\"0\" TimeLength=\"300\" Type=\"5\" Enabled=\"true\" "
                             "Image=\"pic.png\" ImageMask=\"\"/></Scheme>");
    return xml;
}

class DesignerAnimation : public LiveStartedWindow
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(loadTestFonts());
        LiveStartedWindow::SetUp();
        const QString templates = DataFolder + "Templates/";
        ASSERT_TRUE(BibleQtSamples::writeBytes(templates + "Default.sch", templateWithAnimatedPicture()));
        QImage red(8, 8, QImage::Format_RGB32);
        red.fill(QColor(255, 0, 0));
        ASSERT_TRUE(QDir().mkpath(templates + "Default") && red.save(templates + "Default/pic.png"));
        params->ShowCommonBackGr = true;
        params->CrossfadeTime = 100;
    }

    // The designer opened from the menu, "Анимация" clicked and played to its
    // end (with the canvas resting a while after it), then closed unchanged.
    void playDesignerAnimation()
    {
        bool played = false;
        whenModal<TSlideConstructorForm>([&](TSlideConstructorForm *designer) {
            QPushButton *button = designer->BBAnimation;
            sendClick(button, button->rect().center());
            TOutScreenForm *canvas = designer->Canvas;
            // The wait before the animation, the animation, and its end.
            played = ProcessMessagesUntil([canvas] { return canvas->AnimationRunning(); }, 5000) &&
                     ProcessMessagesUntil([canvas] { return !canvas->AnimationRunning() && canvas->FPhase == 0; },
                                          5000);
            ProcessMessagesUntil([] { return false; }, 400);
            designer->done(QDialog::Rejected);
        });
        form->FindMenuItem("NSlideConstr")->trigger();
        ASSERT_TRUE(played);
    }

    // The live window's picture object as it shows now.
    const TSlideControl *livePicture() const
    {
        int pos = 0;
        return live->FindObject(sotImage, pos, false);
    }

    void pressF5()
    {
        Inside(form).LBVerse->setFocus();
        pressKey(Inside(form).LBVerse, Qt::Key_F5);
        QCoreApplication::processEvents();
    }
};

} // namespace

TEST_F(DesignerAnimation, TheCanvasLeavesTheLiveWindowAndItsWaitingSwitchAlone)
{
    startWindow();
    // The start shows the common background on the live window.
    QCoreApplication::processEvents();
    ticksUntilIdle();
    ASSERT_TRUE(live->isVisible());
    ASSERT_EQ(live->WindowLevel, 1.0f);
    ASSERT_EQ(live->TextLevel, 0.0f);

    playDesignerAnimation();
    EXPECT_TRUE(params->ShowCommonBackGr);
    EXPECT_FALSE(Inside(form).OutputHost->CommonBackGrSwitchPending());
    EXPECT_FALSE(live->FadesRunning()) << "the live window was made to fade in again";

    // F5: the text and the template's picture come up on the live window.
    openPlace(0, 0, 1);
    pressF5();
    ASSERT_NE(live->FPhase, 0);
    ticksUntilIdle();
    EXPECT_EQ(live->FQuote, Inside(form).PreviewForm->FQuote);
    EXPECT_EQ(live->TextLevel, 1.0f);
    const TSlideControl *picture = livePicture();
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->Visible());
    EXPECT_EQ(picture->Opacity(), 255);

    // A switch of the common background made while the live window changes
    // its text waits for the live window, designer or not.
    openPlace(0, 0, 2);
    pressF5();
    ASSERT_NE(live->FPhase, 0);
    sendClick(StylePanelProbe(Inside(form).StylePanel).PngSBShowingBackGr(), StylePanelProbe(Inside(form).StylePanel).PngSBShowingBackGr()->rect().center());
    QCoreApplication::processEvents();
    ASSERT_TRUE(Inside(form).OutputHost->CommonBackGrSwitchPending());
    ASSERT_FALSE(Inside(form).OutputHost->PendingCommonBackGr());
    playDesignerAnimation();
    EXPECT_TRUE(Inside(form).OutputHost->CommonBackGrSwitchPending()) << "the designer took the live window's waiting switch";
    EXPECT_TRUE(params->ShowCommonBackGr) << "the designer applied it";
    // The live window takes it when its change ends.
    ticksUntilIdle();
    EXPECT_FALSE(Inside(form).OutputHost->CommonBackGrSwitchPending());
    EXPECT_FALSE(params->ShowCommonBackGr);
    EXPECT_EQ(live->TextLevel, 1.0f);
    picture = livePicture();
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->Visible());
    EXPECT_EQ(picture->Opacity(), 255);
}
