// The extended font settings popup: its rules without a window (slider
// values and hints, the size check, typing), and the popup on its own
// editing a style of a settings store.
#include "core/ParamsUnit.h"
#include "mainwindow/panels/FontExtSettUnit.h"

#include "tests/core/DataFolderFixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <limits>
#include <memory>

// Two levels are checked: tables of inputs and expected results go straight to free functions, and
// a fixture drives a real popup with synthetic events and direct calls. The fixture publishes a
// settings store and one style through globals, and the popup's edits land in that style. Tests
// then compare the style's fields, the text in the store and the count of change notices, which
// tells an edit, a saved edit and a silent load apart. The popup has to be built after those
// globals are set and destroyed before they are withdrawn.
TEST(FontExtSettRules, SliderValuesPositionsAndHints)
{
    // Each slider has its own scale: outline width is position / 20, shadow offset position / 10,
    // shadow blur position / 5, and opacity is the position itself. So outline position 20 gives
    // 1.0 and blur position 100 gives 20.0.
    const struct
    {
        TFontSlider slider;
        int position;
        float value;
        const char *hint;
    } cases[] = {
        {fsOutlineWidth, 20, 1.0f, "20%"},  {fsOutlineWidth, 100, 5.0f, "100%"}, {fsShadowOffset, 50, 5.0f, "50%"},
        {fsShadowBlur, 100, 20.0f, "100%"}, {fsShadowOpacity, 128, 128.0f, "128"}, {fsShadowOpacity, 0, 0.0f, "0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.hint);
        EXPECT_FLOAT_EQ(FontSliderValue(c.slider, c.position), c.value);
        // The maximum picks the form of the hint: a slider that ends at 100 shows a percentage,
        // the opacity slider that ends at 255 shows the bare number.
        EXPECT_EQ(FontSliderHintText(c.position, FontSliderMaximum(c.slider)), QString::fromUtf8(c.hint));
        // A value the slider made comes back as its position.
        TFontParam font;
        // FontSliderField gives access to the field itself, so the assignment changes font, and
        // the position is then read back from the same structure.
        FontSliderField(font, c.slider) = FontSliderValue(c.slider, c.position);
        EXPECT_EQ(FontSliderPosition(c.slider, font), c.position);
    }
    EXPECT_EQ(FontSliderMaximum(fsShadowBlur), 100);
    EXPECT_EQ(FontSliderMaximum(fsShadowOpacity), 255);

    // Stored values are truncated; a damaged one gives no wild position.
    TFontParam font;
    font.ShadowBlur = 2.6f;
    // 2.6f is held slightly below 2.6, so 2.6 * 5 falls just short of 13 and truncates to 12;
    // rounding would give 13.
    EXPECT_EQ(FontSliderPosition(fsShadowBlur, font), 12);
    // Converting NaN to an integer is undefined in C++, so it has to be caught before the
    // conversion; the expected position is 0.
    font.QuoteOutLineWidth = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(FontSliderPosition(fsOutlineWidth, font), 0);

    // Beside the thumb: right of it below 50, left of it from 50 on.
    const struct
    {
        // The side depends on the share of the maximum, not on the raw position: 128 of 255 is
        // just past half and gives 9, the same as 50 of 100. Between 49 and 50 the hint jumps from
        // 47 to 9, which keeps its 20 pixels inside the width of 76. A maximum of 0 must give 0
        // and not divide by it.
        int position, maximum, width, hintWidth, left;
    } places[] = {{0, 100, 76, 20, 16}, {49, 100, 76, 20, 47}, {50, 100, 76, 20, 9}, {100, 100, 76, 20, 42},
                  {128, 255, 76, 20, 9}, {0, 0, 76, 20, 0}};
    for (const auto &p : places)
        EXPECT_EQ(FontSliderHintLeft(p.position, p.maximum, p.width, p.hintWidth), p.left) << p.position;
}

TEST(FontExtSettRules, TheSizeCheckAndTyping)
{
    const struct
    {
        // The field other is the opposite limit: the maximum when minimum is true, the minimum
        // when it is false. Equal limits are allowed, so 15 passes against 15 while 16 as a
        // minimum does not. The outer range holds as well: 0 fails against the lowest 1 and 100
        // against the highest 99.
        int value, lowest, highest, other;
        bool minimum, allowed;
    } sizes[] = {
        {10, 1, 99, 15, true, true},   {15, 1, 99, 15, true, true},  {16, 1, 99, 15, true, false},
        {0, 1, 99, 15, true, false},   {15, 1, 99, 10, false, true}, {9, 1, 99, 10, false, false},
        {100, 1, 99, 10, false, false}, {99, 1, 99, 10, false, true},
    };
    for (const auto &s : sizes)
        EXPECT_EQ(FontSizeChangeAllowed(s.value, s.lowest, s.highest, s.other, s.minimum), s.allowed)
            << s.value << (s.minimum ? " min" : " max");

    const struct
    {
        // Two characters fill the field, so a third digit is refused, but control characters such
        // as backspace and return pass even then, or a full field could not be corrected. U+0661
        // is a digit in Unicode, though not an ASCII one, and must be refused too.
        const char *text;
        QChar key;
        bool taken;
    } keys[] = {{"", QLatin1Char('1'), true},   {"1", QLatin1Char('2'), true},  {"12", QLatin1Char('3'), false},
                {"12", QLatin1Char('\b'), true}, {"12", QLatin1Char('\r'), true}, {"", QLatin1Char('a'), false},
                {"1", QLatin1Char('-'), false},  {"", QChar(0x0661), false}};
    for (const auto &k : keys)
        EXPECT_EQ(FontSizeKeyAccepted(QString::fromUtf8(k.text), k.key), k.taken) << k.text << " " << int(k.key.unicode());
}

namespace {

// A click on an up-down's upper or lower arrow.
void pressArrow(TUpDown *upDown, bool up)
{
    // A quarter of the height falls in the upper arrow and three quarters in the lower one,
    // whatever size the control has.
    const QPointF at(upDown->width() / 2.0, up ? upDown->height() / 4.0 : upDown->height() * 3 / 4.0);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // Qt reports the buttons still held after the event, so the release names the left button
        // as its cause but carries none as held.
        QMouseEvent event(type, at, upDown->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(upDown, &event);
    }
}

// Holds one popup, hidden unless a test shows it, over a store in the test's data folder. The
// events are sent straight to its widgets and handled before sendEvent returns, so results can be
// checked on the next line without an event loop.
class FontExtSettPopup : public DataFolderTest
{
protected:
    // The order matters: the store comes first, then the globals, then the popup that works on
    // them. The change counter is connected before the limits and sliders are loaded, so a load
    // that reported a change would leave it above 0 at the start of a test.
    void SetUp() override
    {
        DataFolderTest::SetUp();
        params = std::make_unique<TParams>(DataFolder + "Lumiscript.ini", QSize(800, 600));
        Params = params.get();
        style = params->AddPluginParams("Bible");
        savedStyle = CurrentPluginParams;
        CurrentPluginParams = style;
        popup = std::make_unique<TFontExtSettForm>();
        popup->OnStyleChanged = [this] { ++changes; };
        popup->ShowSizeLimits(style->SlideParams.fontminsize, style->SlideParams.fontmaxsize);
        popup->ShowSliders(style->SlideParams);
    }
    // The popup goes while the store and the style still exist. The globals are put back before
    // the store is released, so they never point at freed objects, and the base class finishes
    // last because the store's file lies in its data folder.
    void TearDown() override
    {
        popup.reset();
        CurrentPluginParams = savedStyle;
        Params = nullptr;
        params.reset();
        DataFolderTest::TearDown();
    }

    QString stored(const char *key) const { return params->Ini->ReadString("Bible", key, "<none>"); }

    // Sends the press alone, without a release. Characters must be given as text as well as a key
    // code; the arrow and page keys need only the code.
    static void type(QWidget *widget, int key, const QString &text = QString())
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(widget, &press);
    }

    std::unique_ptr<TParams> params;
    // Not owned here: it comes from params and is not to be used after params is reset.
    TPluginParams *style = nullptr;
    TPluginParams *savedStyle = nullptr;
    std::unique_ptr<TFontExtSettForm> popup;
    int changes = 0;
};

} // namespace

TEST_F(FontExtSettPopup, ABorderlessBlackPopupWithAFramedContainer)
{
    // The global pointer follows the popup's life: it is set once the popup is built and null
    // again after its destruction, as the end of this test checks.
    EXPECT_EQ(FontExtSettForm, popup.get());
    EXPECT_EQ(popup->objectName(), "FontExtSettForm");
    EXPECT_EQ(popup->size(), QSize(82, 155));
    EXPECT_TRUE(popup->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(popup->isVisible());
    // grab() paints a hidden widget too, so the colours can be read without showing the popup.
    const QImage shot = popup->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(0, 0)), QColor(0, 128, 0)) << "the green frame";
    // The number is in blue-green-red order: 13561566 is 0xCEEEDE, so red is 0xDE, green 0xEE and
    // blue 0xCE.
    EXPECT_EQ(QColor(shot.pixel(1, 60)), QColor(0xDE, 0xEE, 0xCE)) << "the container's colour 13561566";
    EXPECT_EQ(popup->UDFontMin->minimum(), 1);
    EXPECT_EQ(popup->UDFontMax->maximum(), 99);
    EXPECT_EQ(popup->DIBSliderShadowOpacity->maximum(), 255);
    EXPECT_EQ(popup->DIBSliderShadowBlur->pageStep(), 5);
    popup.reset();
    EXPECT_EQ(FontExtSettForm, nullptr);
}

TEST_F(FontExtSettPopup, TheMinimumStopsAtTheMaximum)
{
    ASSERT_EQ(popup->UDFontMin->value(), 10);
    ASSERT_EQ(popup->UDFontMax->value(), 15);
    EXPECT_EQ(popup->EFontMin->text(), "10");

    // Above the maximum: refused, nothing changes.
    EXPECT_FALSE(popup->ChangeSizePosition(popup->UDFontMin, 16));
    // A refused change has to leave the control, the style and the counter alike untouched, not
    // just return false.
    EXPECT_EQ(popup->UDFontMin->value(), 10);
    EXPECT_EQ(style->SlideParams.fontminsize, 10);
    EXPECT_EQ(changes, 0);

    // Up to the maximum by the arrow key: taken, written and pushed at once.
    for (int i = 0; i < 7; ++i)
        type(popup->EFontMin, Qt::Key_Up);
    EXPECT_EQ(popup->UDFontMin->value(), 15);
    EXPECT_EQ(popup->EFontMin->text(), "15");
    EXPECT_EQ(style->SlideParams.fontminsize, 15);
    EXPECT_EQ(stored("fontminsize"), "15");
    // Seven presses, five changes: 10 climbs to 15, and the last two presses are refused without a
    // notice.
    EXPECT_EQ(changes, 5);

    // The maximum cannot go below it, by the key or the up-down's arrow.
    type(popup->EFontMax, Qt::Key_Down);
    pressArrow(popup->UDFontMax, false);
    // Both limits are now 15, so one step down would put the maximum below the minimum; the key
    // and the arrow are each refused.
    EXPECT_EQ(popup->UDFontMax->value(), 15);
    EXPECT_EQ(popup->EFontMax->text(), "15");
    pressArrow(popup->UDFontMax, true);
    EXPECT_EQ(style->SlideParams.fontmaxsize, 16);
    EXPECT_EQ(popup->EFontMax->text(), "16");
}

TEST_F(FontExtSettPopup, TypingTakesTwoDigitsAndChangesNoSetting)
{
    popup->EFontMax->clear();
    for (const char *typed : {"2", "5", "7", "x"})
        type(popup->EFontMax, QChar::fromLatin1(*typed).unicode(), QString::fromLatin1(typed));
    // "7" is refused as a third digit and "x" as a letter, leaving the first two characters.
    EXPECT_EQ(popup->EFontMax->text(), "25");
    type(popup->EFontMax, Qt::Key_Backspace, QStringLiteral("\b"));
    EXPECT_EQ(popup->EFontMax->text(), "2");
    // The field now reads "2", which is below the minimum of 10; the style keeps 15 because typed
    // text alone is not applied.
    EXPECT_EQ(style->SlideParams.fontmaxsize, 15);
    EXPECT_EQ(changes, 0);
}

TEST_F(FontExtSettPopup, SlidersSetTheStyleAndShowTheirValue)
{
    // From 0 (the style's 1.0 stands at 20 already).
    popup->DIBSliderOutlineWidth->setValue(0);
    EXPECT_EQ(style->SlideParams.FontParam.QuoteOutLineWidth, 0.0f);
    // The move to 0 gave a notice of its own; the count restarts so that only the next two moves
    // are in it.
    changes = 0;
    popup->DIBSliderOutlineWidth->setValue(20);
    EXPECT_FLOAT_EQ(style->SlideParams.FontParam.QuoteOutLineWidth, 1.0f);
    EXPECT_EQ(popup->DIBFLSliderHint->text(), "20%");
    popup->DIBSliderShadowOpacity->setValue(128);
    EXPECT_FLOAT_EQ(style->SlideParams.FontParam.ShadowOpacity, 128.0f);
    EXPECT_EQ(popup->DIBFLSliderHint->text(), "128");
    EXPECT_EQ(changes, 2);
    // Not written until the next written change.
    EXPECT_EQ(stored("ShadowOpacity"), "<none>");

    // The hint shows while the mouse drags a slider, at its top.
    TDIBSlider *blur = popup->DIBSliderShadowBlur;
    const QPointF at(2, blur->height() / 2.0);
    QMouseEvent down(QEvent::MouseButtonPress, at, blur->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(blur, &down);
    // isHidden() is asked because the popup itself is not shown: isVisible() would be false for a
    // child in either case.
    EXPECT_FALSE(popup->DIBFLSliderHint->isHidden());
    EXPECT_EQ(popup->DIBFLSliderHint->y(), blur->y());
    QMouseEvent up(QEvent::MouseButtonRelease, at, blur->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(blur, &up);
    EXPECT_TRUE(popup->DIBFLSliderHint->isHidden());

    // Loading from a style moves them without running their handlers.
    TSlideParams other = style->SlideParams;
    other.FontParam.ShadowOffset = 2.5f;
    changes = 0;
    popup->ShowSliders(other);
    // 2.5 at ten positions to the unit is 25.
    EXPECT_EQ(popup->DIBSliderShadowOffset->value(), 25);
    EXPECT_EQ(changes, 0);
}

TEST_F(FontExtSettPopup, SwitchedOffTheirSlidersAreGreyAndStill)
{
    // A copy is changed, so the style itself keeps its outline switched on and only the popup's
    // view differs.
    TSlideParams off = style->SlideParams;
    off.outlineenable = false;
    popup->ShowSliders(off);
    TDIBSlider *outline = popup->DIBSliderOutlineWidth;
    EXPECT_FALSE(outline->isEnabled());
    EXPECT_EQ(outline->Opacity(), 120);
    EXPECT_TRUE(popup->DIBSliderShadowBlur->isEnabled());
    EXPECT_EQ(popup->DIBSliderShadowBlur->Opacity(), 255);

    const int before = outline->value();
    type(outline, Qt::Key_PageUp);
    // Near the right end, far from the thumb at 20, so a slider that still took the click would
    // have cause to move.
    const QPointF at(outline->width() - 3, outline->height() / 2.0);
    QMouseEvent down(QEvent::MouseButtonPress, at, outline->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(outline, &down);
    EXPECT_EQ(outline->value(), before);
    EXPECT_EQ(changes, 0);

    // Switches the three shadow sliders directly, with no style loaded again.
    popup->SetShadowEnabled(false);
    for (TDIBSlider *slider : {popup->DIBSliderShadowOffset, popup->DIBSliderShadowBlur, popup->DIBSliderShadowOpacity})
        EXPECT_EQ(slider->Opacity(), 120);
}

TEST_F(FontExtSettPopup, LoadingAnotherStylesLimitsTakesBothFields)
{
    // Up from 10..15 to 20..30 and back, as pages of other styles come: in
    // either direction both up-downs take the new pair, and nothing is written.
    const struct
    {
        // Setting the fields one after the other through the size check would fail in one
        // direction or the other: going up, the new minimum 20 exceeds the old maximum 15; going
        // down, the new maximum 15 is below the old minimum 20.
        int min, max;
    } pairs[] = {{20, 30}, {10, 15}, {1, 99}, {40, 41}};
    for (const auto &p : pairs) {
        style->SlideParams.fontminsize = p.min;
        style->SlideParams.fontmaxsize = p.max;
        popup->ShowSizeLimits(p.min, p.max);
        EXPECT_EQ(popup->UDFontMin->value(), p.min);
        EXPECT_EQ(popup->UDFontMax->value(), p.max);
        EXPECT_EQ(popup->EFontMin->text(), QString::number(p.min));
        EXPECT_EQ(popup->EFontMax->text(), QString::number(p.max));
    }
    EXPECT_EQ(stored("fontminsize"), "<none>");
    EXPECT_EQ(changes, 0);
}

TEST_F(FontExtSettPopup, LosingTheActivationClosesIt)
{
    int deactivated = 0;
    popup->OnDeactivate = [&] { ++deactivated; };
    popup->show();
    ASSERT_TRUE(popup->isVisible());
    // Called directly, so the result does not depend on how the window system hands out
    // activation. The count must be exactly 1: closing the popup may not report a second time.
    popup->FormDeactivate();
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(deactivated, 1);
}
