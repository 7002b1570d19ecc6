// The style panel of the started main window: the verse switch read by
// every reader through the style, the switches each page allows, colours in
// the preview at once and on the live window with its next show, the swatch,
// the switches' writing, the hover hints and the extended font settings
// popup opened and closed by its button.
#include "mainwindow/lists/BalloonHintUnit.h"
#include "mainwindow/panels/FontExtSettUnit.h"
#include "mainwindow/panels/StylePanelUnit.h"
#include "tests/mainwindow/MainFormAccess.h"
#include "tests/mainwindow/StylePanelProbe.h"
#include "platform/ColorDialogUnit.h"
#include "platform/MessageBoxUnit.h"

#include "tests/mainwindow/LiveWindowFixture.h"
#include "tests/mainwindow/NavigationFixture.h"
#include "tests/mainwindow/SongsFrame.h"
#include "tests/output/TestFonts.h"

#include <QApplication>
#include <QCheckBox>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace {

// The share of a picture's pixels that are pure enough red.
double redShare(const QImage &picture)
{
    // One opaque format, whatever format the composed picture came in, so that pixel() reads plain
    // colour channels.
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    qint64 red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // The comparison adds 1 for a match and 0 otherwise. The limits are strict: a
            // half-covered glyph edge of red on white, about (255, 128, 128), does not count, so
            // even a small share can mean plainly red text.
            red += qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60;
        }
    // The product is taken in double and held to at least 1, so an empty picture gives 0 / 1 = 0
    // instead of a division by zero.
    return double(red) / qMax(1.0, double(image.width()) * image.height());
}

// A style value as the settings file holds it, "<none>" when it was never written.
QString stored(const QString &section, const char *key)
{
    // Reading goes through the ini object and not the style in memory, which lets a test tell a
    // value that was written from one that has only been changed. The result is text, so numbers
    // compare as "0" or "255".
    return Params->Ini->ReadString(section, QLatin1String(key), QStringLiteral("<none>"));
}

// Sends the event straight to the control, so it is handled before the call returns and the next
// line can check the result. The real cursor does not move. Mouse moves and tooltips need their
// own event classes, because handlers read a position from them.
void hover(QWidget *control, QEvent::Type type)
{
    const QPointF at(control->width() / 2.0, control->height() / 2.0);
    if (type == QEvent::MouseMove) {
        QMouseEvent move(QEvent::MouseMove, at, control->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(control, &move);
    } else if (type == QEvent::ToolTip) {
        QHelpEvent help(QEvent::ToolTip, at.toPoint(), control->mapToGlobal(at.toPoint()));
        QApplication::sendEvent(control, &help);
    } else {
        QEvent event(type);
        QApplication::sendEvent(control, &event);
    }
}

// The Bible of the navigation tests, with the popup made before the window
// as the start-up makes it.
class StyleWindow : public NavigationWindow
{
protected:
    void SetUp() override
    {
        NavigationWindow::SetUp();
        popup = std::make_unique<TFontExtSettForm>();
    }
    void TearDown() override
    {
        // The window goes before the popup because its style panel opens and closes that popup;
        // the base fixture, set up first, is taken down last.
        form.reset();
        popup.reset();
        NavigationWindow::TearDown();
    }

    std::unique_ptr<TFontExtSettForm> popup;
};

class LiveStyleWindow : public LiveStartedWindow
{
protected:
    void SetUp() override
    {
        // A fatal assertion leaves SetUp at once and googletest then skips the test body, so the
        // red shares below are not measured on text drawn without the test fonts.
        ASSERT_TRUE(loadTestFonts());
        LiveStartedWindow::SetUp();
    }
};

} // namespace

TEST_F(StyleWindow, UntickedVersesAreJoinedUnderOneReferenceByEveryReader)
{
    startWindow();
    ASSERT_TRUE(StylePanelProbe(Inside(form).StylePanel).CBVersSubDiv()->isChecked());
    // Book, chapter and row indices start at 0: book 1 with chapter 2 is John 3, and the Shift
    // click extends the selection over rows 15 to 17, which are verses 16 to 18.
    openChapter(NewTestament, 1, 2);
    clickRow(Inside(form).LBVerse, 15);
    clickRow(Inside(form).LBVerse, 17, Qt::ShiftModifier);
    EXPECT_EQ(Inside(form).PreviewForm->FReferCommon, "От Иоанна 3:16-18(16) ");
    EXPECT_EQ(preview(), verseText(John, 3, 16));

    // A click toggles, so the assertion above that the box starts ticked decides what this one
    // means. The checks that follow trace the change through the style object, the file and the
    // preview.
    StylePanelProbe(Inside(form).StylePanel).CBVersSubDiv()->click();
    EXPECT_FALSE(CurrentPluginParams->VersSubDivide);
    EXPECT_EQ(stored("Bible", "VersSubDivide"), "0") << "written at once";
    EXPECT_EQ(Inside(form).PreviewForm->FReferCommon, "От Иоанна 3:16-18 ");
    EXPECT_EQ(preview(), verseText(John, 3, 16) + " | " + verseText(John, 3, 17) + " | " + verseText(John, 3, 18));
    // Joining changes what is shown and not what is selected: the three verses remain one run,
    // which is why ticking the box again can return to verse 16.
    EXPECT_EQ(ranges(), (Runs{{16, 18}}));

    // Ticked again: one by one, the caret's verse named.
    StylePanelProbe(Inside(form).StylePanel).CBVersSubDiv()->click();
    EXPECT_EQ(Inside(form).PreviewForm->FReferCommon, "От Иоанна 3:16-18(16) ");
    EXPECT_EQ(preview(), verseText(John, 3, 16));
}

TEST_F(StyleWindow, EachPageEnablesAndForcesItsSwitches)
{
    startWindow();
    // Kept in its own pointer because CurrentPluginParams moves to another style with the page,
    // and the Bible style is checked again after that.
    TPluginParams *bible = CurrentPluginParams;
    ASSERT_EQ(bible->Section, "Bible");
    // Asks the panel afresh on each call, in the order page subdivision, verse subdivision,
    // linking, word wrap. So {true, false, true, true} means that the verse switch alone is
    // disabled.
    const auto enabled = [&] {
        return QList<bool>{StylePanelProbe(Inside(form).StylePanel).CBPageSubDiv()->isEnabled(), StylePanelProbe(Inside(form).StylePanel).CBVersSubDiv()->isEnabled(),
                           StylePanelProbe(Inside(form).StylePanel).CBLinkSlides()->isEnabled(), StylePanelProbe(Inside(form).StylePanel).CBWordWrap()->isEnabled()};
    };
    // Bible: word wrap forced on and disabled, a second translation allowed.
    EXPECT_EQ(enabled(), (QList<bool>{true, true, true, false}));
    EXPECT_TRUE(StylePanelProbe(Inside(form).StylePanel).CBWordWrap()->isChecked());
    EXPECT_TRUE(Inside(form).CTSBooks->TwoSelTab());

    // Text: "Стихи" unticked and disabled, stored so for the Text style.
    form->ShowPage(1);
    TPluginParams *text = CurrentPluginParams;
    ASSERT_EQ(text->Section, "Text");
    EXPECT_EQ(enabled(), (QList<bool>{true, false, true, true}));
    EXPECT_FALSE(StylePanelProbe(Inside(form).StylePanel).CBVersSubDiv()->isChecked());
    EXPECT_FALSE(text->VersSubDivide);
    EXPECT_EQ(stored("Text", "VersSubDivide"), "0");
    EXPECT_FALSE(Inside(form).CTSBooks->TwoSelTab());
    // Both styles have a VersSubDivide of their own. If forcing the box on the Text page wrote
    // through to the style of the page just left, this would be false and the box would come back
    // unticked on page 0.
    EXPECT_TRUE(bible->VersSubDivide) << "the Bible style keeps its own";

    // Back on Bible the box follows the Bible style.
    form->ShowPage(0);
    EXPECT_TRUE(StylePanelProbe(Inside(form).StylePanel).CBVersSubDiv()->isChecked());
    EXPECT_EQ(enabled(), (QList<bool>{true, true, true, false}));
    EXPECT_TRUE(Inside(form).CTSBooks->TwoSelTab());
    EXPECT_FALSE(StylePanelProbe(Inside(form).StylePanel).SynchronizingStyle());
}

TEST_F(StyleWindow, APlugInPageAllowingOnlyLinkedNavigationDisablesTheOtherThree)
{
    InitPluginFrameList();
    auto *songs = new SongsFrame;
    // Linking is left at the frame's own setting, so it is the control case: it has to stay
    // enabled while the other three go off.
    songs->FAllowPageSubDivide = songs->FAllowVersSubDivide = songs->FAllowWordWrap = false;
    PluginFrameList->Add(songs);
    startWindow();
    form->ShowPluginPage(songs);
    ASSERT_EQ(CurrentPluginParams->Section, "Songs");
    EXPECT_FALSE(StylePanelProbe(Inside(form).StylePanel).CBPageSubDiv()->isEnabled());
    EXPECT_FALSE(StylePanelProbe(Inside(form).StylePanel).CBVersSubDiv()->isEnabled());
    EXPECT_TRUE(StylePanelProbe(Inside(form).StylePanel).CBLinkSlides()->isEnabled());
    EXPECT_FALSE(StylePanelProbe(Inside(form).StylePanel).CBWordWrap()->isEnabled());
    EXPECT_FALSE(Inside(form).CTSBooks->TwoSelTab());

    // The frame's second-tab mode reaches the tab strip.
    form->ShowPage(0);
    // Set while page 0 is up, so the tab strip can learn of it only when the plug-in page is shown
    // again.
    songs->FSecondTabMode = 1;
    form->ShowPluginPage(songs);
    EXPECT_TRUE(Inside(form).CTSBooks->TwoSelTab());
}

TEST_F(StyleWindow, SwitchesWriteTheStyleAtOnceOrWithTheNextWrite)
{
    startWindow();
    TPluginParams *bible = CurrentPluginParams;
    // Page subdivision: both surfaces and the file at once.
    StylePanelProbe(Inside(form).StylePanel).CBPageSubDiv()->click();
    EXPECT_FALSE(bible->PageSubDivide);
    EXPECT_FALSE(Inside(form).PreviewForm->FPageSubDivide);
    EXPECT_EQ(stored("Bible", "PageSubDivide"), "0");

    // Linking and the outline wait for the next written change.
    StylePanelProbe(Inside(form).StylePanel).CBLinkSlides()->click();
    EXPECT_TRUE(bible->LinkPreviewAndSlide);
    StylePanelProbe(Inside(form).StylePanel).CBOutLineActive()->click();
    EXPECT_FALSE(bible->SlideParams.outlineenable);
    EXPECT_FALSE(Inside(form).PreviewForm->Style.outlineenable);
    // The file still holds the old values, 0 for linking and 1 for the outline, although the style
    // in memory already has the opposite of both.
    EXPECT_EQ(stored("Bible", "LinkPreviewAndSlide"), "0");
    EXPECT_EQ(stored("Bible", "outlineenable"), "1");
    // The popup's outline slider follows the switch at once.
    EXPECT_FALSE(popup->DIBSliderOutlineWidth->isEnabled());
    EXPECT_EQ(popup->DIBSliderOutlineWidth->Opacity(), TFontExtSettForm::DisabledOpacity);
    // The verse switch writes at once, and its write takes the whole style along, including the
    // two changes that were waiting.
    StylePanelProbe(Inside(form).StylePanel).CBVersSubDiv()->click();
    EXPECT_EQ(stored("Bible", "LinkPreviewAndSlide"), "1");
    EXPECT_EQ(stored("Bible", "outlineenable"), "0");

    // Word wrap, on the Text page: both surfaces, not written.
    form->ShowPage(1);
    // Page 0 has this switch disabled, and click() on a disabled button does nothing, so the test
    // needs a page that allows it. Afterwards the style says false while the file still says 1.
    ASSERT_TRUE(StylePanelProbe(Inside(form).StylePanel).CBWordWrap()->isEnabled());
    StylePanelProbe(Inside(form).StylePanel).CBWordWrap()->click();
    EXPECT_FALSE(CurrentPluginParams->WordWrap);
    EXPECT_FALSE(Inside(form).PreviewForm->FWordWrap);
    EXPECT_EQ(stored("Text", "WordWrap"), "1");
}

TEST_F(StyleWindow, TheColourAndSwitchHintsComeAsBalloonsAtTheMouse)
{
    startWindow();
    TBalloonHint *balloon = Inside(form).BalloonHint;
    // A tooltip event must not bring up anything; the hint answers to mouse moves instead, as the
    // next step shows.
    hover(StylePanelProbe(Inside(form).StylePanel).SBReferColor(), QEvent::ToolTip);
    EXPECT_FALSE(balloon->Active()) << "no tooltip of its own";
    hover(StylePanelProbe(Inside(form).StylePanel).SBReferColor(), QEvent::MouseMove);
    ASSERT_TRUE(balloon->Active());
    EXPECT_EQ(balloon->Text(), "Цвет шрифта Ссылки");
    EXPECT_EQ(balloon->Header(), "");
    EXPECT_EQ(balloon->VisibleTime(), 5000);
    EXPECT_EQ(balloon->Anchor(), TBalloonHint::apRightUp);
    // A showing balloon is left alone.
    hover(StylePanelProbe(Inside(form).StylePanel).CBShadowActive(), QEvent::MouseMove);
    EXPECT_EQ(balloon->Text(), "Цвет шрифта Ссылки");
    // Leaving the control takes the balloon down. The same move over the shadow switch that was
    // ignored a moment ago now shows its own text, so it was the visible balloon that held it
    // back.
    hover(StylePanelProbe(Inside(form).StylePanel).SBReferColor(), QEvent::Leave);
    EXPECT_FALSE(balloon->Active());
    hover(StylePanelProbe(Inside(form).StylePanel).CBShadowActive(), QEvent::MouseMove);
    EXPECT_EQ(balloon->Text(), "Тень Вкл./Выкл.");
}

TEST_F(StyleWindow, TheOpenButtonOpensThePopupAboveTheColoursAndClosesItOnce)
{
    startWindow();
    QToolButton *button = StylePanelProbe(Inside(form).StylePanel).PngSBOpenFontExtSett();
    // Cache keys identify a picture without comparing pixels: equal keys mean that the button
    // carries that very picture from the list.
    const qint64 upPicture = StylePanelProbe(Inside(form).StylePanel).PngILFontExtSett().value(0).cacheKey();
    const qint64 downPicture = StylePanelProbe(Inside(form).StylePanel).PngILFontExtSett().value(1).cacheKey();
    EXPECT_EQ(button->icon().cacheKey(), upPicture);

    button->click();
    ASSERT_TRUE(popup->isVisible());
    EXPECT_EQ(button->icon().cacheKey(), downPicture);
    const QPoint colours = StylePanelProbe(Inside(form).StylePanel).PColors()->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(popup->x(), colours.x());
    // The popup's lower edge meets the top of the colour panel. With the panel at 500 and a popup
    // 200 high, the popup has to sit at 300.
    EXPECT_EQ(popup->y() + popup->height(), colours.y());
    EXPECT_EQ(popup->EFontMin->text(), QString::number(CurrentPluginParams->SlideParams.fontminsize));

    // A click on the button takes the activation from the popup first; over
    // the button the deactivation leaves the button to its own click.
    hover(button, QEvent::Enter);
    // Called directly, so the test does not depend on a window system moving the activation. The
    // popup hides but the button stays down; were it put up here, the click that follows would
    // press it again and reopen the popup.
    popup->FormDeactivate();
    EXPECT_FALSE(popup->isVisible());
    EXPECT_TRUE(button->isChecked());
    button->click();
    EXPECT_FALSE(button->isChecked());
    EXPECT_FALSE(popup->isVisible()) << "not opened again";
    EXPECT_EQ(button->icon().cacheKey(), upPicture);

    // Elsewhere the deactivation puts the button up.
    button->click();
    ASSERT_TRUE(popup->isVisible());
    // With the mouse off the button no click of its own is coming, so the deactivation itself has
    // to release it and restore the picture.
    hover(button, QEvent::Leave);
    popup->FormDeactivate();
    EXPECT_FALSE(popup->isVisible());
    EXPECT_FALSE(button->isChecked());
    EXPECT_EQ(button->icon().cacheKey(), upPicture);
}

TEST_F(StyleWindow, ThePopupsChangesReachStyleAndSurfacesAtOnce)
{
    startWindow();
    openChapter(NewTestament, 1, 2);
    clickRow(Inside(form).LBVerse, 0);
    // A copy of the number, taken before the font changes, because the preview's pages are laid
    // out again below. Only magnitudes are compared, so the sign of the height does not matter.
    const float before = Inside(form).PreviewForm->QuotePages().DisplayHeight[0];
    // The largest font down to the smallest: the preview lays the verse out anew.
    for (int i = 0; i < 5; ++i)
        popup->UDFontMax->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(CurrentPluginParams->SlideParams.fontmaxsize, 10);
    EXPECT_EQ(Inside(form).PreviewForm->Style.fontmaxsize, 10);
    EXPECT_LT(std::abs(Inside(form).PreviewForm->QuotePages().DisplayHeight[0]), std::abs(before));
    popup->DIBSliderShadowBlur->setValue(30);
    // The slider counts in finer steps than the style: 30 on it arrives as a blur of 6.0, a fifth
    // of the number.
    EXPECT_FLOAT_EQ(Inside(form).PreviewForm->Style.FontParam.ShadowBlur, 6.0f);
}

TEST_F(LiveStyleWindow, AColourShowsInThePreviewAtOnceAndLiveWithItsNextShow)
{
    startWindow();
    openPlace(0, 0, 0);
    showSlide();
    ticksUntilIdle();
    // Both surfaces must start without any red, otherwise the shares measured after the change
    // would prove nothing about the text colour.
    ASSERT_EQ(redShare(live->ComposeFrame()), 0);
    ASSERT_EQ(redShare(Inside(form).PreviewForm->ComposeFrame()), 0);

    // Cancelled: nothing changes.
    {
        // Stands in for the user at the colour dialog; an empty answer is a cancel. The block ends
        // its life before the next answer is installed, and the list of shown dialogs proves that
        // the dialog was really asked for.
        const ScopedColorDialogAnswer cancelled(std::nullopt);
        StylePanelProbe(Inside(form).StylePanel).SBTextColor()->click();
        EXPECT_EQ(cancelled.shown.size(), 1);
    }
    EXPECT_EQ(CurrentPluginParams->SlideParams.textcolor, 0xFFFFFFu);

    ScopedColorDialogAnswer red(QColor(255, 0, 0));
    StylePanelProbe(Inside(form).StylePanel).SBTextColor()->click();
    ASSERT_EQ(red.shown.size(), 1);
    EXPECT_EQ(red.shown[0].color, QColor(255, 255, 255)) << "the dialog starts from the style's colour";
    // Style colours keep red in the lowest byte, so QColor(255, 0, 0) becomes 0x0000FF, which the
    // file holds as the decimal text 255.
    EXPECT_EQ(CurrentPluginParams->SlideParams.textcolor, 0x0000FFu);
    EXPECT_EQ(stored("Bible", "textcolor"), "255");
    EXPECT_GT(redShare(Inside(form).PreviewForm->ComposeFrame()), 0.002);
    // The live window has the new value in its style but goes on composing the slide it already
    // shows. The two checks together separate taking over the style from drawing with it.
    EXPECT_EQ(live->Style.textcolor, 0x0000FFu);
    EXPECT_EQ(redShare(live->ComposeFrame()), 0) << "the live window keeps its colours until the next show";

    // The swatch: three bands, framed in the inverted colour.
    const QImage swatch = StylePanelProbe(Inside(form).StylePanel).SBTextColor()->icon().pixmap(StylePanelProbe(Inside(form).StylePanel).SBTextColor()->iconSize()).toImage();
    // Height of one band. In a swatch 15 high it is 5, so the sample at h + 2 = 7 lies inside the
    // middle band of rows 5 to 9, which has the pure colour.
    const int h = swatch.height() / 3;
    // Each channel is 255 minus that of the chosen colour, so red (255, 0, 0) is framed in (0,
    // 255, 255). Opposite corners are sampled to show that the frame goes round.
    EXPECT_EQ(QColor(swatch.pixel(0, 0)), QColor(0, 255, 255));
    EXPECT_EQ(QColor(swatch.pixel(swatch.width() - 1, swatch.height() - 1)), QColor(0, 255, 255));
    // Row 1 is just inside the frame. 255 / 1.1 is about 231.8, so the band starts at 231 or 232;
    // the upper limit leaves room for a gradient that has already begun to brighten.
    const int top = QColor(swatch.pixel(5, 1)).red();
    EXPECT_TRUE(top >= 231 && top < 240) << top << ": darkened by 1.1 at the top";
    EXPECT_EQ(QColor(swatch.pixel(5, h + 2)), QColor(255, 0, 0));
    EXPECT_LT(QColor(swatch.pixel(5, swatch.height() - 2)).red(), 240) << "darkening again at the bottom";

    form->ShowSlide();
    ticksUntilIdle();
    EXPECT_GT(redShare(live->ComposeFrame()), 0.002);
}

TEST_F(LiveStyleWindow, TheOutlineAndShadowColoursReachBothTextKinds)
{
    startWindow();
    openPlace(0, 0, 0);
    // An optional lets one test install two answers in turn; reset() ends the first before the
    // second takes its place.
    std::optional<ScopedColorDialogAnswer> answer;
    answer.emplace(QColor(0, 255, 0));
    StylePanelProbe(Inside(form).StylePanel).SBOutLineColor()->click();
    EXPECT_EQ(Inside(form).PreviewForm->Style.outlinecolor, 0x00FF00u);
    EXPECT_EQ(live->Style.outlinecolor, 0x00FF00u);
    EXPECT_EQ(stored("Bible", "outlinecolor"), QString::number(0x00FF00));
    answer.reset();
    // Three different bytes reveal a swapped red and blue, which would read 0x563412. Pure green
    // above could not show that, as its byte is in the middle either way. This answer serves both
    // of the dialogs that follow.
    answer.emplace(TColorToQColor(0x123456));
    StylePanelProbe(Inside(form).StylePanel).SBShadowColor()->click();
    StylePanelProbe(Inside(form).StylePanel).SBReferColor()->click();
    const TSlideParams &style = CurrentPluginParams->SlideParams;
    EXPECT_EQ(style.shadowcolor, 0x123456u);
    EXPECT_EQ(style.refercolor, 0x123456u);
    EXPECT_EQ(Inside(form).PreviewForm->Style.refercolor, 0x123456u);
}
