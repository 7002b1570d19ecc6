// The template designer's parameter and animation panels on a temporary
// data folder: what they show for each kind of object, the number boxes and
// their track bars and up-downs, the wheel and the focus, the colour
// buttons, the template's pictures, masks and backgrounds with their
// imports, and a template made through the panels alone against a golden file.
#include "core/ControlClassesUnit.h"
#include "output/DesignerControlsUnit.h"
#include "output/ObjFXPanelUnit.h"
#include "output/ObjParamPanelUnit.h"
#include "output/cDIBSImage.h"
#include "tests/TestSupport.h"
#include "tests/output/DesignerTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWheelEvent>

namespace {

// Drives the designer form the way a user would and compares three views of each edit: the
// widgets, the object's parameters or the shared style, and the laid-out control. The helpers
// click a list row, send key events and build source pictures, while the answers to dialogs are
// queued beforehand in the fixture's colors, pictureFiles, names and boxes. A test writes its
// template first, then calls open(), then select(), because the panels edit the selected object.
// Object pointers belong to the loaded template and are fetched again after another template is
// loaded or the form is rebuilt.
class DesignerPanels : public Designer
{
protected:
    // Both accessors go through the current form, so they can be used only between open() and
    // form.reset().
    TObjParamPanel &panel() { return *form->PObjParam; }
    TObjFXPanel &fx() { return *form->PObjFX; }

    // The object's row clicked in the list.
    void select(const TOutScrObjCoord *obj)
    {
        // The list shows the objects in reverse: with four objects, index 0 is row 3 and index 3
        // is row 0. A fatal assertion here leaves only this helper, so the calling test runs on
        // after a failed selection.
        const int index = objects().IndexOf(obj);
        ASSERT_GE(index, 0);
        clickRow(objects().Count() - 1 - index);
        ASSERT_EQ(form->SelectedObject, obj);
    }
    // Gives the first object whose active scene has this type, or null when there is none. The
    // pointer is borrowed from the object list and must not outlive the loaded template.
    TOutScrObjCoord *objectOfType(int type)
    {
        for (const auto &obj : objects())
            if (obj->Active().Type == type)
                return obj.get();
        return nullptr;
    }

    // Keys typed into a control as the user would.
    static void typeKeys(QWidget *to, const QString &keys)
    {
        for (QChar c : keys) {
            // A printable character travels in the event's text and needs no key code, while the
            // line edit recognises Backspace by its code. sendEvent delivers synchronously, so the
            // effects of each key are complete before the next one is sent.
            QKeyEvent press(QEvent::KeyPress, c.unicode() == '\b' ? Qt::Key_Backspace : 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(to, &press);
        }
    }
    static void pressKey(QWidget *to, int key)
    {
        // Return carries "\r" as a real key press does; other keys pass through without text.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_Return ? "\r" : QString());
        QApplication::sendEvent(to, &press);
    }
    // The box's text replaced by typing.
    static void retype(QLineEdit *box, const QString &keys)
    {
        // With everything selected the first key replaces the old text. The change handlers still
        // run after each key, so typing "050" passes through "0" and "05" on the way.
        box->selectAll();
        typeKeys(box, keys);
    }
    // The flat middle of a colour button's swatch.
    static QRgb swatch(const QToolButton *button)
    {
        const QImage glyph = button->icon().pixmap(button->iconSize()).toImage();
        // The centre pixel avoids any border of the glyph. Alpha is forced to opaque so that the
        // result compares equal to rgbOf(), which gives an opaque value as well.
        return glyph.pixel(glyph.width() / 2, glyph.height() / 2) | 0xFF000000u;
    }
    // TColor keeps red in its low byte, unlike QRgb: 0x0000FF becomes qRgb(255, 0, 0).
    static QRgb rgbOf(TColor color) { return TColorToQColor(color).rgb(); }

    // A picture file of one colour outside the data folder (a GIF only
    // starts like one).
    QString picture(const QString &name, QRgb colour, QSize size = QSize(4, 4))
    {
        // Six signature bytes are enough for a file that has to be refused. The file is flushed
        // and closed when the local QFile goes out of scope on return.
        if (name.endsWith(".gif")) {
            QFile gif(elsewhere.path() + "/" + name);
            EXPECT_TRUE(gif.open(QIODevice::WriteOnly) && gif.write("GIF89a") == 6);
            return gif.fileName();
        }
        // ARGB32 keeps the alpha of the given colour for PNG files. Calling this twice with the
        // same name overwrites the earlier file in the temporary folder.
        QImage image(size, QImage::Format_ARGB32);
        image.fill(colour);
        const QString path = elsewhere.path() + "/" + name;
        EXPECT_TRUE(image.save(path)) << path.toStdString();
        return path;
    }
    // A mask whose left half is opaque (blue 255) and whose right half is clear.
    QString halfMask(const QString &name)
    {
        QImage image(4, 4, QImage::Format_ARGB32);
        image.fill(qRgb(0, 0, 0));
        // Columns 0 and 1 get blue 255 and columns 2 and 3 stay black, so after masking pixel (0,
        // 0) is opaque and pixel (3, 3) is clear.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 2; ++x)
                image.setPixel(x, y, qRgb(0, 0, 255));
        const QString path = elsewhere.path() + "/" + name;
        EXPECT_TRUE(image.save(path));
        return path;
    }
    // The shared pointer keeps the picture it was given alive, so a test asks again after each
    // import or mask change to see the new one.
    std::shared_ptr<const TImage32> shownPicture(const TOutScrObjCoord *obj)
    {
        return obj->Front()->AggText()->Picture();
    }
    // Lists the entries in display order, including the leading "Нет", so comparing the result
    // checks the sorting as well as the content.
    QStringList items(const QComboBox *box)
    {
        QStringList list;
        for (int i = 0; i < box->count(); ++i)
            list << box->itemText(i);
        return list;
    }

    // Each test gets its own folder, removed with its files when the fixture is destroyed. Being
    // outside the data folder, its files reach a template only through an import.
    QTemporaryDir elsewhere;
};

// The template of the showing tests: a quotation, a common reference and an
// animated picture whose move-in comes from a point.
void writeShowingTemplate()
{
    TOutScreenSurface s;
    setUpStyle(s);
    s.Style.outlineenable = false;
    // The track bars hold scaled whole numbers: outline width times 20 gives 30, shadow offset 0.7
    // times 10 gives 7, and shadow blur 1.4 times 5 gives 7.
    s.Style.FontParam.QuoteOutLineWidth = 1.5f;
    s.Style.shadowenable = true;
    s.Style.FontParam.ShadowOffset = 0.7f;
    s.Style.FontParam.ShadowBlur = 1.4f;
    s.Style.FontParam.ShadowOpacity = 128;
    s.Style.refercolor = 0x00A0B0C0;
    addObject(s, {sotQuote1, 0, 3, 94, 70, 2});
    // The numbers after the type are the two indents, width, height and alignment. Alignment 5 is
    // right (1) plus bottom (4).
    TSpriteParam &refer = addObject(s, {sotReferCommon, 6, 2.6f, 2.6f, 10, 5})->Params1();
    refer.Alignment = 1;
    refer.Layout = 2;
    TSpriteParam &image = addObject(s, {sotImage, 25, 25, 50, 50})->Params1();
    image.Image = "p.png";
    image.ShadowOffsetPerc = 3;
    image.ShadowBlurPerc = 2;
    image.ShadowOpacity = 200;
    image.ShadowColor = 0x00123456;
    image.Animation = true;
    // The direction sits above two flag bits: 1 for start opacity and 2 for scale. Direction 9
    // with opacity gives 9 * 4 + 1 = 37, one past the eight arrows that the panel offers.
    image.FX = 9 << 2 | 1;
    image.FromOpacity = 40;
    // The fraction is there to show that the start-scale up-down drops it and displays 55.
    image.FromScale = 55.5f;
    image.TimeLength = 1500;
    image.Delay = 300;
    image.MoveFromX = -1.5f;
    s.SaveScheme("Default");
}

} // namespace

TEST_F(DesignerPanels, ShowingAnObjectTakesItsValuesWithTheirScalesAndMarksNothing)
{
    writeShowingTemplate();
    open();
    TOutScrObjCoord *refer = objectOfType(sotReferCommon);
    TOutScrObjCoord *image = objectOfType(sotImage);
    ASSERT_TRUE(refer && image);

    select(refer);
    EXPECT_EQ(panel().NBObjParam->currentWidget()->objectName(), "QuoteRef");
    // Up-downs count in tenths while the boxes show the value itself with a decimal comma: width
    // 2.6 is 26 in the up-down and "2,6" in the box, and height 10 is 100 and "10".
    EXPECT_EQ(panel().UDObjWidth->value(), 26);
    EXPECT_EQ(panel().EObjWidth->text(), "2,6");
    EXPECT_EQ(panel().UDObjIndentY->value(), 26);
    EXPECT_EQ(panel().UDObjHeight->value(), 100);
    EXPECT_EQ(panel().EObjHeight->text(), "10");
    EXPECT_EQ(panel().CBObjAlignX->currentText(), "Правая");
    EXPECT_EQ(panel().CBObjAlignY->currentText(), "Низ");
    EXPECT_EQ(panel().CBTextAlignX->currentText(), "Правая");
    EXPECT_EQ(panel().CBTextAlignY->currentText(), "Низ");
    EXPECT_EQ(panel().EObjName->text(), "Ссылка общая");
    // A text shows the style's outline and shadow.
    EXPECT_FALSE(panel().CBObjOutLineActive->isChecked());
    // The bar is disabled because the outline is off, yet it still shows the stored width.
    EXPECT_FALSE(panel().TBObjOutlineWidth->isEnabled());
    EXPECT_EQ(panel().TBObjOutlineWidth->value(), 30);
    EXPECT_TRUE(panel().CBObjShadowActive->isChecked());
    EXPECT_TRUE(panel().CBObjShadowActive->isEnabled());
    EXPECT_EQ(panel().TBObjShadowOffset->value(), 7);
    EXPECT_EQ(panel().TBObjShadowBlur->value(), 7);
    EXPECT_EQ(panel().TBObjShadowOpacity->value(), 128);
    EXPECT_EQ(panel().EObjShadowOpacity->text(), "128");
    EXPECT_TRUE(panel().SBObjTextColor->isEnabled());
    EXPECT_EQ(swatch(panel().SBObjTextColor), rgbOf(0x00A0B0C0));
    // ... and keeps them as its own.
    EXPECT_FLOAT_EQ(refer->Active().ShadowOffsetPerc, 0.7f);
    EXPECT_FLOAT_EQ(refer->Active().ShadowBlurPerc, 1.4f);
    EXPECT_EQ(refer->Active().ShadowOpacity, 128);
    EXPECT_FALSE(form->Modified());

    // Centre and top make 2.
    panel().CBObjAlignX->setCurrentIndex(panel().CBObjAlignX->findText("Центр"));
    EXPECT_EQ(refer->Active().Align, 6);
    panel().CBObjAlignY->setCurrentIndex(panel().CBObjAlignY->findText("Верх"));
    EXPECT_EQ(refer->Active().Align, 2);
    EXPECT_TRUE(form->Modified());
    // Cleared so that the later check of the flag speaks only of selecting the picture.
    form->SetModified(false);

    select(image);
    EXPECT_EQ(panel().NBObjParam->currentWidget()->objectName(), "Image");
    EXPECT_EQ(panel().CBImageFile->currentText(), "p.png");
    EXPECT_EQ(panel().CBImageMaskFile->currentIndex(), 0);
    EXPECT_EQ(panel().CBImageMaskFile->currentText(), "Нет");
    // A picture's shadow is its own: the box ticked and disabled.
    EXPECT_TRUE(panel().CBObjShadowActive->isChecked());
    EXPECT_FALSE(panel().CBObjShadowActive->isEnabled());
    EXPECT_TRUE(panel().TBObjShadowOffset->isEnabled());
    // The picture's own values use the same scales as the style's: offset 3 is 30 on the bar and
    // blur 2 is 10.
    EXPECT_EQ(panel().TBObjShadowOffset->value(), 30);
    EXPECT_EQ(panel().TBObjShadowBlur->value(), 10);
    EXPECT_EQ(panel().TBObjShadowOpacity->value(), 200);
    EXPECT_EQ(swatch(panel().SBObjShadowColor), rgbOf(0x00123456));
    EXPECT_FALSE(panel().SBObjTextColor->isEnabled());
    // The animation, its direction from a point none from now on.
    EXPECT_TRUE(fx().CBAnimEnabl->isChecked());
    // Item 0 is followed by the eight arrows, so an item's index equals its direction number.
    EXPECT_EQ(fx().CBFXDirect->count(), 9);
    EXPECT_EQ(fx().CBFXDirect->itemText(1), "→");
    EXPECT_EQ(fx().CBFXDirect->itemText(8), "↗");
    // Direction 9 has no item, so nothing is selected and the direction bits are cleared from the
    // object: FX goes from 37 to 1, keeping only the opacity flag. The template still counts as
    // unmodified.
    EXPECT_EQ(fx().CBFXDirect->currentIndex(), -1);
    EXPECT_EQ(fx().LFXDirect->text(), "");
    EXPECT_FALSE(fx().PFXDirect->isVisibleTo(&fx()));
    EXPECT_EQ(image->Active().FX, 1);
    EXPECT_TRUE(fx().CBFXOpacity->isChecked());
    EXPECT_FALSE(fx().CBFXScale->isChecked());
    EXPECT_TRUE(fx().TBFXFromOpacity->isEnabled());
    EXPECT_FALSE(fx().EFXStartScale->isEnabled()) << "scale is off";
    EXPECT_EQ(fx().TBFXFromOpacity->value(), 40);
    EXPECT_EQ(fx().UDFXStartScale->value(), 55);
    EXPECT_EQ(fx().TBFxTimeLength->value(), 1500);
    EXPECT_EQ(fx().EFXDelay->text(), "300");
    EXPECT_EQ(fx().UDFXMoveFromX->value(), -15);
    EXPECT_FALSE(form->Modified());

    // A direction chosen shows its caption.
    fx().CBFXDirect->setCurrentIndex(3);
    EXPECT_EQ(fx().LFXDirect->text(), "сверху");
    EXPECT_EQ(image->Active().FX, 3 << 2 | 1);
    EXPECT_TRUE(form->Modified());
}

TEST_F(DesignerPanels, EachKindOfObjectGetsItsPageAndItsControlsEnabled)
{
    writeTemplate("Default", {{sotQuote1}, {sotPrevPage}, {sotText}, {sotImage}, {sotRefer2}});
    open();
    // shadowBox tells whether the shadow can be switched on and off for the type, textColor
    // whether its text colour can be edited. The two are independent: a page button has only the
    // first, a label only the second.
    const struct
    {
        int type;
        const char *page;
        bool shadowBox, textColor;
    } kinds[] = {
        {sotQuote1, "QuoteRef", true, true}, {sotPrevPage, "None", true, false}, {sotText, "Label", false, true},
        {sotImage, "Image", false, false},   {sotRefer2, "QuoteRef", true, true},
    };
    for (const auto &k : kinds) {
        select(objectOfType(k.type));
        EXPECT_EQ(panel().NBObjParam->currentWidget()->objectName(), k.page) << k.type;
        EXPECT_EQ(panel().CBObjShadowActive->isEnabled(), k.shadowBox) << k.type;
        // The shadow's track bars follow whether a shadow is on, not whether its check box can be
        // used, so they are enabled even for types whose box is disabled.
        EXPECT_TRUE(panel().TBObjShadowBlur->isEnabled()) << k.type; // shadow on in the test style
        EXPECT_TRUE(panel().LObjShadowBlur->isEnabled()) << k.type;
        EXPECT_EQ(panel().SBObjTextColor->isEnabled(), k.textColor) << k.type;
        EXPECT_TRUE(panel().isVisible() && fx().isVisible());
    }
    // Shadow and outline switched off: their track bars follow.
    select(objectOfType(sotQuote1));
    // setChecked fires the same signal as a click. For a quotation the switch belongs to the
    // canvas style, not to the object.
    panel().CBObjShadowActive->setChecked(false);
    EXPECT_FALSE(form->Canvas->Style.shadowenable);
    for (QWidget *w : QList<QWidget *>{panel().TBObjShadowOffset, panel().EObjShadowBlur, panel().LObjShadowOpacity})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    panel().CBObjOutLineActive->setChecked(false);
    EXPECT_FALSE(form->Canvas->Style.outlineenable);
    EXPECT_FALSE(panel().TBObjOutlineWidth->isEnabled());

    // The animation switch: everything but itself follows; switched on, the
    // scale and start-opacity fields follow their boxes.
    EXPECT_FALSE(fx().CBAnimEnabl->isChecked());
    EXPECT_TRUE(fx().CBAnimEnabl->isEnabled());
    for (QWidget *w : QList<QWidget *>{fx().CBFXDirect, fx().CBFXScale, fx().TBFxDelay, fx().EFXTimeLength})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    fx().CBAnimEnabl->setChecked(true);
    EXPECT_TRUE(objectOfType(sotQuote1)->Active().Animation);
    EXPECT_TRUE(fx().CBFXDirect->isEnabled() && fx().TBFxDelay->isEnabled());
    // FX is still 0 at this point, so switching the animation on leaves the start-scale and
    // start-opacity fields disabled until their own flags are set.
    EXPECT_FALSE(fx().UDFXStartScale->isEnabled());
    EXPECT_FALSE(fx().TBFXFromOpacity->isEnabled());
    fx().CBFXScale->setChecked(true);
    EXPECT_TRUE(fx().UDFXStartScale->isEnabled());
    // The scale flag alone, with no direction and no opacity.
    EXPECT_EQ(objectOfType(sotQuote1)->Active().FX, 2);
}

TEST_F(DesignerPanels, NumberBoxesTakeDigitsAndPushTheirValueAtOnce)
{
    writeDefault();
    open();
    TOutScrObjCoord *image = objectOfType(sotImage);
    select(image);
    TNumberEdit *width = panel().EObjWidth;
    // The box has the focus, as it would while a user types in it.
    width->setFocus();

    // "0" then "05" then "050": each pushed into the up-down and the object
    // at once, the box left as typed.
    retype(width, "0");
    // The up-down's lowest position is 1, that is 0.1, so an object never gets width 0 from a
    // typed "0".
    EXPECT_EQ(panel().UDObjWidth->value(), 1) << "held to the up-down's range";
    retype(width, "050");
    // "050" reads as 50, which is 500 tenths. The leading zero stays, since rewriting the text
    // would disturb the user's typing.
    EXPECT_EQ(panel().UDObjWidth->value(), 500);
    EXPECT_EQ(image->Active().Width, 50);
    EXPECT_EQ(width->text(), "050");
    // Sizes are percentages of the canvas: half of 314 pixels is 157.
    EXPECT_EQ(image->Front()->Width(), 157) << "laid out again on the 314-pixel canvas";
    EXPECT_TRUE(form->Modified());

    // Other keys are dropped; Enter selects the whole text.
    typeKeys(width, "a,-");
    EXPECT_EQ(width->text(), "050");
    // Moving the cursor removes any selection, so the selected text seen afterwards can only come
    // from Enter.
    width->setCursorPosition(1);
    pressKey(width, Qt::Key_Return);
    EXPECT_EQ(width->selectedText(), "050");
    // Emptied, the box shows a selected "0".
    width->end(false);
    typeKeys(width, "\b\b\b");
    EXPECT_EQ(width->text(), "0");
    EXPECT_EQ(width->selectedText(), "0");
    EXPECT_EQ(image->Active().Width, 0.1f);

    // The opacity and start-scale boxes write back what they hold to.
    retype(panel().EObjOpacity, "300");
    EXPECT_EQ(panel().EObjOpacity->text(), "255");
    EXPECT_EQ(panel().TBObjOpacity->value(), 255);
    EXPECT_EQ(image->Front()->Opacity(), 255);
    retype(panel().EObjOpacity, "30");
    EXPECT_EQ(image->Active().Opacity, 30);
    EXPECT_EQ(image->Front()->Opacity(), 30) << "set on the control at once";
    fx().CBAnimEnabl->setChecked(true);
    fx().CBFXScale->setChecked(true);
    // The start scale is held to 100, so the third digit of "150" turns the text into "100".
    retype(fx().EFXStartScale, "150");
    EXPECT_EQ(fx().EFXStartScale->text(), "100");
    EXPECT_EQ(fx().UDFXStartScale->value(), 100);
    EXPECT_EQ(image->Active().FromScale, 100);

    // An up-down stepped by the user writes its box.
    panel().UDObjHeight->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(panel().EObjHeight->text(), "20,1");
    EXPECT_FLOAT_EQ(image->Active().Height, 20.1f);
    // An indent may go past 100 and is not cut back.
    retype(panel().EObjIndentX, "125");
    EXPECT_FLOAT_EQ(image->Active().IndentionX, 125);
}

TEST_F(DesignerPanels, TheWheelScrollsThePanelUnlessAControlHoldsItAndTrackBarsGiveTheFocusBack)
{
    writeDefault();
    open();
    // Lower than its controls, as on a small screen.
    panel().setFixedHeight(300);
    // The new height takes effect in the layout while events are processed; before that the scroll
    // bar's range would still be the old one.
    QCoreApplication::processEvents();
    // A widget reports the focus only in an active window, and the focus checks below depend on
    // that.
    form->activateWindow();
    select(objectOfType(sotImage));
    QCoreApplication::processEvents();
    QScrollBar *bar = panel().verticalScrollBar();
    // The turns below move the bar to 10, which a smaller range would cut short.
    ASSERT_GT(bar->maximum(), 10) << "the panel must scroll";
    bar->setValue(0);

    const auto wheel = [](QWidget *over, int delta) {
        // An angle delta of 120 is one notch of a usual mouse wheel, and a negative one scrolls
        // down. The pixel delta is left empty, as for such a wheel.
        QWheelEvent event(QPointF(2, 2), QPointF(over->mapToGlobal(QPoint(2, 2))), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(over, &event);
    };
    QLabel *label = panel().findChild<QLabel *>("LObjWidth");
    // Two turns down over different controls add up to 10, so a track bar without the focus lets
    // the wheel through to the panel.
    wheel(label, -120);
    wheel(panel().TBObjOpacity, -120);
    EXPECT_EQ(bar->value(), 10) << "5 a turn, over any control";
    wheel(panel().viewport(), 120);
    EXPECT_EQ(bar->value(), 5);

    // A combo box with the focus takes the wheel.
    panel().CBObjAlignY->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(panel().CBObjAlignY->hasFocus());
    // The lock is raised while the combo box has the focus. The turn over the label then steps the
    // combo box and the panel stays at 5.
    EXPECT_TRUE(form->WheelLock);
    wheel(label, -120);
    EXPECT_EQ(bar->value(), 5);
    EXPECT_EQ(panel().CBObjAlignY->currentIndex(), 1) << "the combo box took the turn";

    // A track bar moved by the user gives the focus back to its panel; one
    // pushed from its box leaves the focus in the box.
    panel().TBObjShadowBlur->setFocus();
    // The bar has the focus when its value changes, which is what a user's drag looks like. Below,
    // the value is typed instead, and the box must keep the focus for the next digit.
    panel().TBObjShadowBlur->setValue(20);
    EXPECT_TRUE(panel().hasFocus());
    EXPECT_FALSE(form->WheelLock);
    EXPECT_EQ(panel().EObjShadowBlur->text(), "20");
    // Blur is stored as a fifth of the bar's position: 20 / 5 = 4.
    EXPECT_FLOAT_EQ(objectOfType(sotImage)->Active().ShadowBlurPerc, 4);
    panel().EObjShadowBlur->setFocus();
    retype(panel().EObjShadowBlur, "30");
    EXPECT_TRUE(panel().EObjShadowBlur->hasFocus());
    EXPECT_EQ(panel().TBObjShadowBlur->value(), 30);
    fx().CBAnimEnabl->setChecked(true);
    // The animation panel takes the focus back to itself, not to the parameter panel. Delay has no
    // scale, so 700 on the bar is 700 in the object.
    fx().TBFxDelay->setFocus();
    fx().TBFxDelay->setValue(700);
    EXPECT_TRUE(fx().hasFocus());
    EXPECT_EQ(objectOfType(sotImage)->Active().Delay, 700);
}

TEST_F(DesignerPanels, ColourButtonsStartAtTheValueAndColourWhatTheyEdit)
{
    writeDefault();
    open();
    TOutScrObjCoord *quote = objectOfType(sotQuote1);
    TOutScrObjCoord *refer = objectOfType(sotReferCommon);
    TOutScrObjCoord *image = objectOfType(sotImage);
    TSlideParams &style = form->Canvas->Style;

    select(quote);
    // No colour is queued, so the dialog counts as cancelled. askedColors still records the colour
    // it was opened with, here the style's white text.
    panel().SBObjTextColor->click(); // cancelled
    EXPECT_EQ(askedColors, QList<TColor>{0xFFFFFF});
    EXPECT_FALSE(form->Modified());
    // Each accepted dialog takes the next colour, so the order of the clicks decides which value
    // goes to text, outline and shadow.
    colors = {0x0000FF, 0x00FF00, 0x808080};
    panel().SBObjTextColor->click();
    EXPECT_EQ(style.textcolor, 0x0000FFu);
    // Besides the stored style, the control already laid out must have the new colour without
    // being selected again.
    EXPECT_EQ(quote->Front()->AggText()->AggFont().Color(), 0x0000FFu);
    EXPECT_EQ(swatch(panel().SBObjTextColor), qRgb(255, 0, 0));
    EXPECT_TRUE(form->Modified());
    panel().SBObjOutLineColor->click();
    EXPECT_EQ(style.outlinecolor, 0x00FF00u);
    EXPECT_EQ(refer->Front()->AggText()->AggFont().OutlineColor(), 0x00FF00u) << "the references' outline too";
    panel().SBObjShadowColor->click();
    EXPECT_EQ(style.shadowcolor, 0x808080u);

    select(refer);
    EXPECT_EQ(swatch(panel().SBObjTextColor), rgbOf(style.refercolor));
    colors = {0x00FFFF};
    panel().SBObjTextColor->click();
    EXPECT_EQ(style.refercolor, 0x00FFFFu);
    // The reference has a colour of its own in the style, so changing it leaves the quotation's
    // text colour alone.
    EXPECT_EQ(style.textcolor, 0x0000FFu);
    EXPECT_EQ(refer->Front()->AggText()->AggFont().Color(), 0x00FFFFu);

    // A picture's shadow colour is its own.
    select(image);
    colors = {0x112233};
    panel().SBObjShadowColor->click();
    EXPECT_EQ(image->Active().ShadowColor, 0x112233u);
    // The style's shadow colour, set earlier through the quotation, must survive the change to the
    // picture.
    EXPECT_EQ(style.shadowcolor, 0x808080u);
    EXPECT_EQ(image->Front()->AggText()->AggFont().ShadowColor(), 0x112233u);
}

TEST_F(DesignerPanels, ScenesOfAnObjectAndItsName)
{
    writeDefault();
    open();
    TOutScrObjCoord *quote = objectOfType(sotQuote1);
    select(quote);
    // The quotation's row, kept across the edits: renaming and the scene switch update this item
    // in place instead of rebuilding the list.
    QTreeWidgetItem *row = form->LVObjects->topLevelItem(3);
    retype(panel().EObjName, "Стих");
    EXPECT_EQ(quote->Params1().Name, "Стих");
    EXPECT_EQ(row->text(0), "Стих");
    EXPECT_TRUE(form->Modified());

    panel().CBEnableVariant->setChecked(true);
    EXPECT_TRUE(quote->EnableParamsVariant);
    EXPECT_EQ(row->text(2), "Да");
    // The index and the click handler are driven one after the other; the handler follows so that
    // the form acts on the scene just chosen.
    form->RGVariantShow->SetItemIndex(1);
    form->RGVariantShowClick(1);
    // Addresses are compared because the two scenes may hold equal values; this proves which
    // parameter set the next edits reach.
    EXPECT_EQ(&quote->Active(), &quote->Params2());
    retype(panel().EObjHeight, "40");
    EXPECT_EQ(quote->Params2().Height, 40);
    EXPECT_EQ(quote->Params1().Height, 70);
    form->RGVariantShow->SetItemIndex(0);
    form->RGVariantShowClick(0);
    // Going back refills the boxes from the first scene, whose height the edit of the second left
    // at 70.
    EXPECT_EQ(panel().EObjHeight->text(), "70");
}

TEST_F(DesignerPanels, PicturesMasksAndBackgroundsComeFromTheTemplatesFolder)
{
    writeDefault();
    const QString folder = templates() + "/Default";
    open();
    TOutScrObjCoord *image = objectOfType(sotImage);
    select(image);
    // The three lists filter one folder differently: pictures without masks, masks only, and
    // everything for backgrounds.
    EXPECT_EQ(items(panel().CBImageFile), (QStringList{"Нет", "p.png"}));
    EXPECT_EQ(items(panel().CBImageMaskFile), QStringList{"Нет"});
    EXPECT_EQ(items(form->CBBackFile), (QStringList{"Нет", "p.png"}));

    // A mask imported: taken under its mask name, listed, chosen, applied;
    // the folder gets it when the template is saved.
    pictureFiles = {{halfMask("m.png")}};
    form->SBImportMaskFileClick();
    EXPECT_EQ(askedFileTitles, QStringList{"Импортировать файл маски прозрачности"});
    EXPECT_FALSE(QFileInfo::exists(folder + "/m.mask.png"));
    EXPECT_EQ(items(panel().CBImageMaskFile), (QStringList{"Нет", "m.mask.png"}));
    EXPECT_EQ(items(form->CBBackFile), (QStringList{"Нет", "m.mask.png", "p.png"}));
    EXPECT_EQ(items(panel().CBImageFile), (QStringList{"Нет", "p.png"}));
    EXPECT_EQ(panel().CBImageMaskFile->currentText(), "m.mask.png");
    EXPECT_EQ(image->Active().ImageMask, "m.mask.png");
    std::shared_ptr<const TImage32> shown = shownPicture(image);
    EXPECT_EQ(shown->Pixel(0, 0), 0xFF00FF00u);
    // Masking clears only the alpha; the green of the picture is still there beneath it.
    EXPECT_EQ(shown->Pixel(3, 3), 0x0000FF00u);
    EXPECT_TRUE(form->Modified());

    // A picture import: a file that is no JPEG or PNG is named, the others arrive.
    boxes.fallback = mrYes;
    pictureFiles = {{picture("x.gif", qRgb(1, 2, 3)), picture("a.jpg", qRgb(255, 0, 0), QSize(8, 8))}};
    form->SBImportImageFileClick();
    EXPECT_EQ(askedFileTitles.last(), "Импортировать файл изображения");
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, "Файл x.gif не изображение JPEG, PNG");
    EXPECT_EQ(boxes.shown[0].caption, "Внимание");
    EXPECT_EQ(image->Active().Image, "a.jpg");
    EXPECT_EQ(panel().CBImageFile->currentText(), "a.jpg");
    EXPECT_EQ(panel().CBImageMaskFile->currentText(), "m.mask.png") << "the mask stays";
    shown = shownPicture(image);
    ASSERT_EQ(shown->Width(), 8);
    EXPECT_EQ(Argb::alpha(shown->Pixel(0, 0)), 255u);
    EXPECT_EQ(Argb::alpha(shown->Pixel(7, 7)), 0u) << "masked again";
    // JPEG is lossy, so red is checked against a threshold instead of exactly 255.
    EXPECT_GT(Argb::red(shown->Pixel(0, 0)), 240u);

    // Imported again: asked about.
    boxes.shown.clear();
    boxes.fallback = mrNo;
    // This overwrites the outside a.jpg with a blue 4 x 4 picture. The answer is no, so the first
    // import, 8 x 8, has to stay; the size checked after saving tells the two apart.
    pictureFiles = {{picture("a.jpg", qRgb(0, 0, 255))}};
    form->SBImportImageFileClick();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, "Файл a.jpg существует\nПереписать?");
    EXPECT_EQ(boxes.shown[0].caption, "Файл существует");

    // The mask taken off: the picture loads again whole.
    panel().CBImageMaskFile->setCurrentIndex(0);
    EXPECT_EQ(image->Active().ImageMask, "");
    EXPECT_EQ(Argb::alpha(shownPicture(image)->Pixel(7, 7)), 255u);

    // A file removed meanwhile: named with its full path, the name kept.
    boxes.shown.clear();
    // The combo box is not refilled, so it still offers the removed file. Choosing it fails, and
    // both the object and the combo box return to a.jpg.
    ASSERT_TRUE(QFile::remove(folder + "/p.png"));
    panel().CBImageFile->setCurrentIndex(panel().CBImageFile->findText("p.png"));
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, "Не найден файл: " + folder + "/p.png");
    EXPECT_EQ(boxes.shown[0].caption, "Внимание");
    EXPECT_EQ(image->Active().Image, "a.jpg");
    EXPECT_EQ(panel().CBImageFile->currentText(), "a.jpg");

    // Item 0: no picture, a 1 x 1 empty one.
    panel().CBImageFile->setCurrentIndex(0);
    EXPECT_EQ(image->Active().Image, "");
    shown = shownPicture(image);
    EXPECT_EQ(shown->Width(), 1);
    EXPECT_EQ(shown->Height(), 1);
    EXPECT_EQ(shown->Pixel(0, 0), 0u);

    // A background: imported, chosen, opaque; item 0 black.
    pictureFiles = {{picture("b.png", qRgba(10, 20, 30, 40))}};
    form->SBImportBackFileClick();
    EXPECT_EQ(askedFileTitles.last(), "Импортировать файл фона");
    EXPECT_EQ(form->CBBackFile->currentText(), "b.png");
    EXPECT_EQ(form->Canvas->FBackImg, "b.png");
    // Kept across the next change on purpose: the black of item 0 must show in this same image, so
    // the background is redrawn in place and not replaced.
    const std::shared_ptr<TImage32> background = form->Canvas->Container().BackgroundImage();
    // 10, 20 and 30 are 0x0A, 0x14 and 0x1E; the alpha of 40 is replaced by 0xFF.
    EXPECT_EQ(background->Pixel(0, 0), 0xFF0A141Eu);
    form->CBBackFile->setCurrentIndex(0);
    EXPECT_EQ(form->Canvas->FBackImg, "");
    EXPECT_EQ(background->Pixel(0, 0), 0xFF000000u);
    // Saved: the imported files join the folder, the first picture as it
    // was first imported.
    form->SBSaveShemeClick();
    EXPECT_FALSE(form->Modified());
    // By now the template uses none of these three, since picture, mask and background were all
    // set back to item 0. Saving writes every accepted import, used or not.
    for (const char *name : {"m.mask.png", "a.jpg", "b.png"})
        EXPECT_TRUE(QFileInfo(folder + "/" + name).isFile()) << name;
    EXPECT_EQ(QImage(folder + "/a.jpg").size(), QSize(8, 8));
    // The list drops down refilled.
    ASSERT_TRUE(QFile::remove(folder + "/b.png"));
    form->RefillPictureBoxes();
    // Both b.png and the p.png removed earlier are gone from the refilled list.
    EXPECT_EQ(items(form->CBBackFile), (QStringList{"Нет", "a.jpg", "m.mask.png"}));
}

TEST_F(DesignerPanels, ATemplateWithoutItsFolderGetsOneWhenSavedWithAnImport)
{
    writeTemplate("Default", {{sotImage, 10, 10, 30, 30}});
    ASSERT_FALSE(QFileInfo::exists(templates() + "/Default"));
    open();
    select(objectOfType(sotImage));
    pictureFiles = {{picture("p.png", qRgb(0, 255, 0))}};
    form->SBImportImageFileClick();
    EXPECT_TRUE(boxes.shown.isEmpty());
    // Importing alone creates no folder. The picture is shown from what the import holds, and the
    // first save creates the folder together with the file.
    EXPECT_FALSE(QFileInfo::exists(templates() + "/Default"));
    EXPECT_EQ(objectOfType(sotImage)->Active().Image, "p.png");
    EXPECT_EQ(shownPicture(objectOfType(sotImage))->Pixel(0, 0), 0xFF00FF00u);
    form->SBSaveShemeClick();
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_TRUE(QFileInfo(templates() + "/Default/p.png").isFile());
}

TEST_F(DesignerPanels, AnImportJoinsTheFolderOfTheNameSavedUnderAndADiscardedOneLeavesNoFile)
{
    writeDefault();
    writeTemplate("Other", {{sotImage, 10, 10, 30, 30}});
    const QString defaults = templates() + "/Default";
    // Hidden files are listed too, so a leftover under a hidden name would also fail the
    // comparison.
    const auto filesOf = [](const QString &folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden); };
    open();
    select(objectOfType(sotImage));

    // Imported, then saved under another name: the copy's folder has the
    // picture, the template it was made from stays as it was.
    pictureFiles = {{picture("pic.png", qRgb(255, 0, 0))}};
    form->SBImportImageFileClick();
    EXPECT_TRUE(form->Modified());
    EXPECT_EQ(objectOfType(sotImage)->Active().Image, "pic.png");
    EXPECT_EQ(filesOf(defaults), QStringList{"p.png"});
    // Answers the prompt for the new template's name.
    names = {"Копия"};
    ASSERT_TRUE(form->SBAddShemeClick());
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join('|').toStdString();
    EXPECT_EQ(filesOf(defaults), QStringList{"p.png"});
    // The copy gets both the picture already in the source folder and the pending import, so it
    // does not depend on the original's files.
    EXPECT_EQ(filesOf(templates() + "/Копия"), (QStringList{"p.png", "pic.png"}));
    // The copy, loaded from its file, shows the picture.
    ASSERT_EQ(form->TemplateName(), "Копия");
    // The copy was loaded as a new set of objects, so the pointer has to be looked up again.
    TOutScrObjCoord *image = objectOfType(sotImage);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Active().Image, "pic.png");
    EXPECT_EQ(shownPicture(image)->Pixel(0, 0), 0xFFFF0000u);

    // Imported, then the changes dropped when another template is chosen:
    // no file anywhere.
    select(image);
    // Two dialogs with one file each: the first for the picture, the second for the background.
    pictureFiles = {{picture("dropped.png", qRgb(0, 0, 255))}, {picture("back.jpg", qRgb(0, 0, 90))}};
    form->SBImportImageFileClick();
    form->SBImportBackFileClick();
    EXPECT_EQ(form->Canvas->FBackImg, "back.jpg");
    EXPECT_EQ(items(form->CBBackFile), (QStringList{"Нет", "back.jpg", "dropped.png", "p.png", "pic.png"}));
    // Refuses the question about saving that choosing another template raises while changes are
    // pending.
    boxes.answers = {mrNo};
    form->JvCBSheme->setCurrentIndex(form->JvCBSheme->findText("Other"));
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, "Шаблон изменен. Сохранить?");
    EXPECT_EQ(form->TemplateName(), "Other");
    EXPECT_EQ(filesOf(templates() + "/Копия"), (QStringList{"p.png", "pic.png"}));
    EXPECT_FALSE(QFileInfo::exists(templates() + "/Other"));
    EXPECT_EQ(items(form->CBBackFile), QStringList{"Нет"}) << "the dropped pictures are not offered";

    // Imported into a template that is then closed without saving.
    select(objectOfType(sotImage));
    pictureFiles = {{picture("closed.png", qRgb(9, 9, 9))}};
    form->SBImportImageFileClick();
    boxes.answers = {mrNo};
    form->done(QDialog::Rejected);
    // The list of boxes was not cleared, so this counts the question from switching templates and
    // the one from closing.
    EXPECT_EQ(boxes.shown.size(), 2);
    // The form is destroyed before the folders are checked, so its destructor is covered by the
    // check as well.
    form.reset();
    EXPECT_FALSE(QFileInfo::exists(templates() + "/Other"));
    EXPECT_EQ(filesOf(defaults), QStringList{"p.png"});
}

// Every control of the panels used once, in both scenes, on a new template:
// saved, the file is the golden one; opened again, the panels show it.
TEST_F(DesignerPanels, ATemplateMadeThroughThePanelsAloneSavesAsTheGoldenFile)
{
    // Names the template that SBNewShemeClick creates.
    names = {"Panels"};
    open();
    form->SBNewShemeClick();
    ASSERT_EQ(form->TemplateName(), "Panels");
    form->AddObject(sotQuote1);
    form->AddObject(sotReferCommon);
    form->AddObject(sotImage);
    // These stay valid through all the edits below, because no other template is loaded until the
    // form is reset.
    TOutScrObjCoord *quote = objectOfType(sotQuote1);
    TOutScrObjCoord *refer = objectOfType(sotReferCommon);
    TOutScrObjCoord *image = objectOfType(sotImage);

    // The quotation in both scenes.
    select(quote);
    retype(panel().EObjName, "Стих");
    panel().CBEnableVariant->setChecked(true);
    retype(panel().EObjWidth, "90");
    // One step down takes the new quotation's height to 80.9, the value read back after reopening.
    panel().UDObjHeight->triggerAction(QAbstractSlider::SliderSingleStepSub);
    retype(panel().EObjIndentX, "5");
    retype(panel().EObjIndentY, "4");
    panel().CBObjAlignX->setCurrentIndex(0);
    panel().TBObjOpacity->setValue(230);
    panel().CBTextAlignX->setCurrentIndex(0);
    panel().CBTextAlignY->setCurrentIndex(2);
    // Several settings are entered twice, once by bar and once by box, so both routes are used and
    // the later one counts: 30 then 40 for the outline, 150 then 160 for the shadow opacity.
    panel().TBObjOutlineWidth->setValue(30);
    retype(panel().EObjOutlineWidth, "40");
    colors = {0x00F0F0F0, 0x00200000, 0x00000020};
    panel().SBObjTextColor->click();
    panel().SBObjOutLineColor->click();
    panel().SBObjShadowColor->click();
    panel().TBObjShadowOffset->setValue(6);
    panel().TBObjShadowBlur->setValue(10);
    retype(panel().EObjShadowOpacity, "150");
    retype(panel().EObjShadowOffset, "8");
    retype(panel().EObjShadowBlur, "15");
    panel().TBObjShadowOpacity->setValue(160);
    // Off and on again, so the switch is exercised and the outline ends up enabled.
    panel().CBObjOutLineActive->setChecked(false);
    panel().CBObjOutLineActive->setChecked(true);
    // Switched off after its values are set. They must be saved all the same and come back as 8,
    // 15 and 160 with the box unticked.
    panel().CBObjShadowActive->setChecked(false);
    // From here edits go to the second scene, which is why the quotation's height and opacity have
    // two expected values after reopening.
    form->RGVariantShow->SetItemIndex(1);
    form->RGVariantShowClick(1);
    select(quote);
    retype(panel().EObjHeight, "35");
    panel().CBObjAlignY->setCurrentIndex(1);
    retype(panel().EObjOpacity, "180");
    // Back to the first scene before the other objects are edited, so that their values land
    // there.
    form->RGVariantShow->SetItemIndex(0);
    form->RGVariantShowClick(0);

    // The reference.
    select(refer);
    colors = {0x0000C0FF};
    panel().SBObjTextColor->click();
    panel().UDObjIndentY->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    panel().CBTextAlignX->setCurrentIndex(1);

    // The picture: animated, with a mask, over a background.
    select(image);
    // One dialog per import, in the order of the three calls below: picture, mask, background.
    pictureFiles = {{picture("p.png", qRgb(0, 200, 0))}, {halfMask("m.png")}, {picture("b.jpg", qRgb(0, 0, 90))}};
    form->SBImportImageFileClick();
    form->SBImportMaskFileClick();
    form->SBImportBackFileClick();
    panel().UDObjWidth->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    panel().UDObjIndentX->triggerAction(QAbstractSlider::SliderSingleStepSub);
    panel().TBObjShadowOffset->setValue(25);
    retype(panel().EObjShadowBlur, "12");
    panel().TBObjShadowOpacity->setValue(99);
    colors = {0x00345678};
    panel().SBObjShadowColor->click();
    fx().CBAnimEnabl->setChecked(true);
    fx().CBFXDirect->setCurrentIndex(6);
    fx().CBFXScale->setChecked(true);
    // Typed first, then stepped: 40 plus one step gives 41, so this up-down counts in whole units
    // and not in tenths.
    retype(fx().EFXStartScale, "40");
    fx().UDFXStartScale->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    fx().CBFXOpacity->setChecked(true);
    fx().TBFXFromOpacity->setValue(50);
    retype(fx().EFXFromOpacity, "60");
    fx().TBFxTimeLength->setValue(1200);
    retype(fx().EFXTimeLength, "1300");
    fx().TBFxDelay->setValue(250);
    retype(fx().EFXDelay, "350");
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join('|').toStdString();

    ASSERT_TRUE(form->Modified());
    form->SBSaveShemeClick();
    EXPECT_FALSE(form->Modified());
    // Compared byte for byte, so changing a step above, or a default of a new object that the
    // steps leave alone, also changes what the golden file must contain.
    EXPECT_EQ(bytes(file("Panels")), bytes(testData("schemes/panels.sch")));

    // Opened again, every value as entered.
    form.reset();
    // The form opens with the default template, so the name has to be set before open().
    CurrentPluginParams->DefaultScheme = "Panels";
    open();
    ASSERT_EQ(form->TemplateName(), "Panels");
    select(quote = objectOfType(sotQuote1));
    EXPECT_EQ(panel().EObjName->text(), "Стих");
    EXPECT_TRUE(panel().CBEnableVariant->isChecked());
    EXPECT_EQ(panel().EObjWidth->text(), "90");
    EXPECT_EQ(panel().EObjHeight->text(), "80,9");
    EXPECT_EQ(panel().EObjIndentX->text(), "5");
    EXPECT_EQ(panel().EObjIndentY->text(), "4");
    EXPECT_EQ(panel().CBObjAlignX->currentText(), "Левая");
    EXPECT_EQ(panel().CBObjAlignY->currentText(), "Верх");
    EXPECT_EQ(panel().EObjOpacity->text(), "230");
    EXPECT_EQ(panel().CBTextAlignX->currentText(), "Левая");
    EXPECT_EQ(panel().CBTextAlignY->currentText(), "Низ");
    EXPECT_TRUE(panel().CBObjOutLineActive->isChecked());
    EXPECT_EQ(panel().EObjOutlineWidth->text(), "40");
    EXPECT_FALSE(panel().CBObjShadowActive->isChecked());
    EXPECT_EQ(panel().EObjShadowOffset->text(), "8");
    EXPECT_EQ(panel().EObjShadowBlur->text(), "15");
    EXPECT_EQ(panel().EObjShadowOpacity->text(), "160");
    EXPECT_EQ(swatch(panel().SBObjTextColor), rgbOf(0x00F0F0F0));
    EXPECT_EQ(swatch(panel().SBObjOutLineColor), rgbOf(0x00200000));
    EXPECT_EQ(swatch(panel().SBObjShadowColor), rgbOf(0x00000020));
    form->RGVariantShow->SetItemIndex(1);
    form->RGVariantShowClick(1);
    // Selected again after the scene change, as in the editing pass, before the second scene's
    // values are read.
    select(quote);
    EXPECT_EQ(panel().EObjHeight->text(), "35");
    EXPECT_EQ(panel().CBObjAlignY->currentText(), "Низ");
    EXPECT_EQ(panel().EObjOpacity->text(), "180");
    form->RGVariantShow->SetItemIndex(0);
    form->RGVariantShowClick(0);

    select(refer = objectOfType(sotReferCommon));
    EXPECT_EQ(swatch(panel().SBObjTextColor), rgbOf(0x0000C0FF));
    // One step up from 2.6.
    EXPECT_EQ(panel().EObjIndentY->text(), "2,7");
    EXPECT_EQ(panel().CBTextAlignX->currentText(), "Правая");

    select(image = objectOfType(sotImage));
    EXPECT_EQ(panel().CBImageFile->currentText(), "p.png");
    EXPECT_EQ(panel().CBImageMaskFile->currentText(), "m.mask.png");
    EXPECT_EQ(form->CBBackFile->currentText(), "b.jpg");
    EXPECT_EQ(Argb::alpha(shownPicture(image)->Pixel(3, 3)), 0u) << "masked";
    // One step up from 50, and the indent below is one step down from 25.
    EXPECT_EQ(panel().EObjWidth->text(), "50,1");
    EXPECT_EQ(panel().EObjIndentX->text(), "24,9");
    EXPECT_EQ(panel().EObjShadowOffset->text(), "25");
    EXPECT_EQ(panel().EObjShadowBlur->text(), "12");
    EXPECT_EQ(panel().EObjShadowOpacity->text(), "99");
    EXPECT_EQ(swatch(panel().SBObjShadowColor), rgbOf(0x00345678));
    EXPECT_TRUE(fx().CBAnimEnabl->isChecked());
    EXPECT_EQ(fx().CBFXDirect->currentIndex(), 6);
    EXPECT_EQ(fx().LFXDirect->text(), "справа, снизу");
    EXPECT_TRUE(fx().CBFXScale->isChecked());
    EXPECT_EQ(fx().EFXStartScale->text(), "41");
    EXPECT_TRUE(fx().CBFXOpacity->isChecked());
    EXPECT_EQ(fx().EFXFromOpacity->text(), "60");
    EXPECT_EQ(fx().EFXTimeLength->text(), "1300");
    EXPECT_EQ(fx().EFXDelay->text(), "350");
    // Selecting all three objects and switching scenes back and forth only displays values, so
    // nothing is left to save.
    EXPECT_FALSE(form->Modified());
}
