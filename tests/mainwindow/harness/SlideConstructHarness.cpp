// The template designer on a real display (run it under xvfb-run): the main
// menu opens it over the main window on the mode's template; an object picked
// on the canvas gets its frame and handles, its centre handle moves it; the
// panels show a quotation and a picture (imported with its mask, animated)
// with their controls enabled as each kind allows; the second scene shows;
// saved and closed, the main window's template list and preview follow.
// Screenshots of the desktop after each step go into the folder given.
//
//     xvfb-run -a -s "-screen 0 1600x1000x24" slide_construct_harness <folder>
//
// Exit code 0 when every check holds, 1 when one fails, 2 when the scene
// could not be set up.
#include "mainwindow/panels/StylePanelUnit.h"
#include "tests/mainwindow/StylePanelProbe.h"
#include "output/DesignerControlsUnit.h"
#include "output/ObjFXPanelUnit.h"
#include "output/ObjParamPanelUnit.h"
#include "output/OutScreenUnit.h"
#include "output/SlideConstructUnit.h"
#include "output/cDIBSImage.h"
#include "platform/ThreadUnit.h"
#include "tests/mainwindow/WindowTestSupport.h"
#include "tests/mainwindow/harness/HarnessProgram.h"
#include "tests/modules/BibleQtSamples.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

using BibleQtSamples::textBytes;
using BibleQtSamples::writeBytes;

// The data folder: one book with John 3, the sample template, the live
// window on a rectangle of its own.
bool writeScene()
{
    const QStringList verses = {"<p>1 В начале было Слово, и Слово было у Бога, и Слово было Бог.",
                                "<p>2 Оно было в начале у Бога."};
    // The main window spans x from 0 to 980 and the live rectangle starts at x 1000 and ends at
    // 1560 by 915, so on the 1600x1000 screen the two do not overlap and both are whole in the
    // screenshots.
    const QStringList settings = {"[settings]",        "left=0",           "top=0",          "width=980",
                                  "height=760",        "ShowCommonBackGr=0", "[OutScreen]",   "monitor=0",
                                  "CustomLeft=1000",   "CustomTop=600",    "CustomWidth=560", "CustomHeight=315",
                                  "PreviewLatency=200", "[BiblePath]",     "0=\"Modules/RST/\"|1"};
    return InstallSampleTemplate() && WriteJohnModule(verses) &&
           writeBytes(DataFolder + QStringLiteral("Lumiscript.ini"), textBytes(settings));
}

// The condition is never true, so this keeps the event loop running until `ms` has passed. Timers,
// posted events and repaints get their turn meanwhile, which a plain sleep would not allow.
void settle(int ms = 300)
{
    ProcessMessagesUntil([] { return false; }, ms);
}

// Settles first, so that repaints still pending reach the screen before it is grabbed. The grab
// takes the whole screen, the main window included, not the designer alone.
void shoot(const QString &folder, const QString &name)
{
    settle();
    QGuiApplication::primaryScreen()->grabWindow(0).save(folder + QStringLiteral("/designer-") + name +
                                                         QStringLiteral(".png"));
}

// A mouse event at a screen position, to the widget that has the mouse.
void mouseAt(QWidget *to, QEvent::Type type, QPoint global, Qt::MouseButtons buttons)
{
    // `buttons` is the state after the event: the left button for a press or a move, none for a
    // release. The local position is worked out anew from the screen position for each event, so a
    // widget that moves during a drag still gets the right one.
    QMouseEvent event(type, QPointF(to->mapFromGlobal(global)), QPointF(global), Qt::LeftButton, buttons,
                      Qt::NoModifier);
    // sendEvent() returns only once the widget has handled the event, so callers can read the
    // result at once. The event goes straight to `to` with no search for the widget under the
    // pointer, so a press, its moves and its release must all name the same widget.
    QCoreApplication::sendEvent(to, &event);
}

void mouse(QWidget *to, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    mouseAt(to, type, to->mapToGlobal(at), buttons);
}

// In the canvas's own coordinates, the same that `PFrame->geometry()` uses, so the two can be
// compared directly.
QRect bounds(const TSlideControl *c)
{
    return QRect(c->Left(), c->Top(), c->Width(), c->Height());
}

void selectObject(TSlideConstructorForm &designer, const TOutScrObjCoord *obj)
{
    const TListObj &objects = designer.Canvas->Objects();
    // The list runs opposite to the canvas order: the last object is in the top row. With seven
    // objects, index 0 is in row 6 and index 6 in row 0. `obj` has to be on this canvas.
    designer.LVObjects->setCurrentItem(designer.LVObjects->topLevelItem(objects.Count() - 1 - objects.IndexOf(obj)));
    settle();
}

// The panels of a quotation, then of a picture imported with its mask.
void showPanels(TSlideConstructorForm &designer, const QString &folder)
{
    TObjParamPanel &panel = *designer.PObjParam;
    TObjFXPanel &fx = *designer.PObjFX;
    int pos = -1;
    // Stays null if the template has no quotation; the test below then fails one check and leaves,
    // instead of using a null pointer in the steps that follow.
    TOutScrObjCoord *quote = nullptr;
    designer.Canvas->FindObject(sotQuote1, pos, false, &quote);
    if (!quote) {
        check(false, "the template has a quotation");
        return;
    }
    selectObject(designer, quote);
    check(designer.SelectedObject == quote && panel.isVisible() && fx.isVisible(),
          "a quotation chosen in the list shows both panels");
    check(panel.NBObjParam->currentWidget()->objectName() == QStringLiteral("QuoteRef") &&
              panel.CBTextAlignX->isVisible() && panel.CBObjOutLineActive->isVisible(),
          "a quotation shows its text page");
    check(panel.CBObjShadowActive->isEnabled() && panel.CBObjShadowActive->isChecked() &&
              panel.TBObjShadowBlur->isEnabled() && panel.TBObjOutlineWidth->isEnabled() &&
              panel.SBObjTextColor->isEnabled() && panel.EObjShadowOffset->text() == QStringLiteral("40"),
          "a quotation shows the style's shadow and outline, every control enabled");
    check(fx.CBAnimEnabl->isEnabled() && !fx.CBAnimEnabl->isChecked() && !fx.CBFXDirect->isEnabled() &&
              !fx.TBFxDelay->isEnabled(),
          "without an entry animation only its switch is enabled");
    shoot(folder, QStringLiteral("panels-quote"));

    // A picture and its round mask, from a folder elsewhere.
    QTemporaryDir elsewhere;
    // A colour gradient: red runs from 40 to 159 and green from 90 to 179 over the 120 by 90
    // pixels, so both stay within 255.
    QImage picture(120, 90, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(40 + x, 90 + y, 200));
    QImage mask(120, 90, QImage::Format_ARGB32);
    mask.fill(Qt::black);
    {
        // The painter has a block of its own so that it is finished with the image before the mask
        // is saved below.
        QPainter painter(&mask);
        painter.setBrush(QColor(0, 0, 255));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QRect(5, 5, 110, 80));
    }
    const QString picturePath = elsewhere.filePath(QStringLiteral("garden.png"));
    const QString maskPath = elsewhere.filePath(QStringLiteral("oval.png"));
    picture.save(picturePath);
    mask.save(maskPath);
    // Replies for the file question, in the order of the import clicks below: the picture first,
    // then the mask. A question beyond these two gets an empty list.
    QList<QStringList> answers = {{picturePath}, {maskPath}};
    // Stands in for the file dialog, which would otherwise wait for an operator. `answers` is a
    // local captured by reference, so the import clicks have to stay within this function.
    designer.AskPictureFiles = [&answers](const QString &) {
        return answers.isEmpty() ? QStringList() : answers.takeFirst();
    };
    designer.AddObject(sotImage);
    // A new object is added at the end of the canvas list, so the last item is the picture just
    // made; selectObject() finds it in the top row.
    TOutScrObjCoord *image = designer.Canvas->Objects().Items(designer.Canvas->Objects().Count() - 1);
    selectObject(designer, image);
    designer.SBImportImageFileClick();
    designer.SBImportMaskFileClick();
    // The entry animation goes on first: the panel keeps its other controls disabled until then,
    // and click() does nothing on a disabled button.
    fx.CBAnimEnabl->click();
    fx.CBFXScale->click();
    settle();
    check(panel.NBObjParam->currentWidget()->objectName() == QStringLiteral("Image") &&
              panel.CBImageFile->currentText() == QStringLiteral("garden.png") &&
              panel.CBImageMaskFile->currentText() == QStringLiteral("oval.mask.png"),
          "the imported picture and mask are chosen on the picture page");
    // The names show only what the object stores; the width of 120, that of the picture made
    // above, shows that the pixels were loaded as well.
    check(image->Active().Image == QStringLiteral("garden.png") &&
              image->Active().ImageMask == QStringLiteral("oval.mask.png") &&
              image->Front()->AggText()->Picture()->Width() == 120,
          "the picture object shows the imported picture");
    check(panel.CBObjShadowActive->isChecked() && !panel.CBObjShadowActive->isEnabled() &&
              panel.TBObjShadowBlur->isEnabled() && !panel.SBObjTextColor->isEnabled(),
          "a picture's own shadow: the switch ticked and disabled, its track bars enabled, no text colour");
    check(fx.CBAnimEnabl->isChecked() && fx.CBFXDirect->isEnabled() && fx.EFXStartScale->isEnabled() &&
              !fx.TBFXFromOpacity->isEnabled(),
          "with an entry animation its controls are enabled, the start opacity only with its box");
    shoot(folder, QStringLiteral("panels-image"));
    designer.grab().save(folder + QStringLiteral("/designer-panels-image-window.png"));
}

// The designer's steps, run once it is open.
void useDesigner(TSlideConstructorForm &designer, const QString &folder)
{
    settle(600);
    TOutScreenForm &canvas = *designer.Canvas;
    check(designer.isVisible() && designer.TemplateName() == QStringLiteral("Default"),
          "the menu opens the designer on the mode's template");
    // Has to come before showPanels(), which adds a picture as the eighth object.
    check(canvas.Objects().Count() == 7 && designer.LVObjects->topLevelItemCount() == 7,
          "the canvas and the list hold the template's seven objects");
    shoot(folder, QStringLiteral("open"));

    // The common reference picked on the canvas with the mouse.
    int pos = -1;
    TOutScrObjCoord *reference = nullptr;
    canvas.FindObject(sotReferCommon, pos, false, &reference);
    if (!reference) {
        check(false, "the template has a common reference");
        return;
    }
    // Taken before the click, and used twice: the selection frame must match it, and the drag is
    // measured from it.
    const QRect before = bounds(reference->Front());
    mouse(&canvas, QEvent::MouseButtonPress, before.center(), Qt::LeftButton);
    mouse(&canvas, QEvent::MouseButtonRelease, before.center(), Qt::NoButton);
    settle();
    check(designer.SelectedObject == reference && canvas.PFrame->isVisible() &&
              canvas.PFrame->geometry() == before && designer.PObjParam->isVisible(),
          "a click on the reference frames it and selects its row");
    shoot(folder, QStringLiteral("selected"));
    // The canvas twice its size, to see the frame and the handles.
    canvas.grab().scaled(canvas.size() * 2).save(folder + QStringLiteral("/designer-canvas-selected.png"));

    // Its centre handle dragged up and to the left.
    const float indentX = reference->Active().IndentionX, indentY = reference->Active().IndentionY;
    QWidget *centre = canvas.PVertex[fhCentre];
    // Fixed once in screen coordinates. The moves are counted from this point and not from the
    // handle, which travels with the object; the last one, step 10, is 60 to the left and 50 up,
    // where the button is released.
    const QPoint grip = centre->mapToGlobal(QPoint(4, 4));
    mouseAt(centre, QEvent::MouseButtonPress, grip, Qt::LeftButton);
    for (int step = 1; step <= 10; ++step)
        mouseAt(centre, QEvent::MouseMove, grip - QPoint(6 * step, 5 * step), Qt::LeftButton);
    mouseAt(centre, QEvent::MouseButtonRelease, grip - QPoint(60, 50), Qt::NoButton);
    const QRect after = bounds(reference->Front());
    std::printf("      reference from %d,%d to %d,%d\n", before.left(), before.top(), after.left(), after.top());
    // The sample's reference is centred and anchored to the bottom.
    check(after.left() == before.left() && std::abs(before.top() - 50 - after.top()) <= 1,
          "the centre handle moves the centred reference up only");
    // IndentionY counts from the bottom edge, so moving up makes it larger. IndentionX is compared
    // exactly, since the drag must not touch it at all.
    check(reference->Active().IndentionX == indentX && reference->Active().IndentionY > indentY,
          "dragged up, the bottom-anchored reference gains IndentionY");
    check(canvas.PFrame->geometry() == after && designer.Modified() && designer.SBSaveSheme->isEnabled(),
          "the frame follows and the template is modified");
    shoot(folder, QStringLiteral("moved"));

    showPanels(designer, folder);

    // The item index counts from 0 and ParamsVariant() from 1, so index 1 is variant 2. The click
    // handler is called by hand after the index is set.
    designer.RGVariantShow->SetItemIndex(1);
    designer.RGVariantShowClick(1);
    check(canvas.ParamsVariant() == 2 && canvas.FReferCommon.contains(QStringLiteral("(")),
          "the second scene shows the second reference in the common one");
    shoot(folder, QStringLiteral("scene2"));
    designer.RGVariantShow->SetItemIndex(0);
    designer.RGVariantShowClick(0);

    // Saved before close(), so that the designer closes with no changes pending. Closing it ends
    // the modal loop and lets the menu call in run() return.
    mouse(designer.SBSaveSheme, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton);
    mouse(designer.SBSaveSheme, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::NoButton);
    check(!designer.Modified() && designer.Result() == mrTemplateSaved, "the save button saves under its own name");
    designer.close();
}

int run(THarnessProgram &program, const QString &folder)
{
    std::unique_ptr<TMainForm> &form = program.form;
    TOutScreenForm &preview = *Inside(form).PreviewForm;
    int pos = -1;
    TOutScrObjCoord *previewReference = nullptr;
    preview.FindObject(sotReferCommon, pos, false, &previewReference);
    // The position is copied as numbers and the object looked up again afterwards, so nothing
    // depends on the old object outliving the template's reload.
    const QPoint referenceBefore = previewReference ? QPoint(previewReference->Front()->Left(),
                                                             previewReference->Front()->Top())
                                                    : QPoint();
    shoot(folder, QStringLiteral("main-before"));

    bool opened = false;
    // The menu call below does not return while the designer is open, so its steps have to run
    // from inside the dialog's event loop. The timer is started beforehand and looks every 20 ms
    // for the designer as the active modal widget.
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *designer = qobject_cast<TSlideConstructorForm *>(QApplication::activeModalWidget());
        if (!designer || opened)
            return;
        // Set before the steps, which run the event loop themselves, so that no later tick can
        // start them a second time.
        opened = true;
        check(TopDialogForm == designer, "the designer is the dialog kept in front while open");
        useDesigner(*designer, folder);
    });
    poll.start();
    form->FindMenuItem(QStringLiteral("NSlideConstr"))->trigger();
    poll.stop();
    // If the designer never came up, `opened` is still false and the check fails here.
    check(opened && !SlideConstructorForm && !TopDialogForm, "the designer was open and is gone");

    settle(600);
    preview.FindObject(sotReferCommon, pos, false, &previewReference);
    // Only the direction is compared: the 50 pixels of the drag were pixels of the designer's
    // canvas, not of the preview.
    check(previewReference && previewReference->Front()->Top() < referenceBefore.y(),
          "the preview shows the reference where the designer put it");
    check(StylePanelProbe(Inside(form).StylePanel).CBAnimScheme()->currentText() == QStringLiteral("Default"), "the template list still shows it");
    shoot(folder, QStringLiteral("main-after"));

    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return HarnessMain(argc, argv, writeScene, run);
}
