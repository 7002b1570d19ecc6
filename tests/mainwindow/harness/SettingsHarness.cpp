// The settings dialog on a real display (run it under xvfb-run): a screenshot
// of each page and of the bottom panel while modules load, with checks that
// each page's controls are shown whole, inside their page, without covering
// each other, and that their texts fit; the output area's test screen shown
// from the monitor page below the dialog, which keeps the focus; and OK
// opening the mirror window of a custom mirror rectangle there.
//
//     xvfb-run -a -s "-screen 0 1600x1000x24" settings_harness <folder>
//
// Exit code 0 when every check holds, 1 when one fails, 2 when the scene
// could not be set up.
#include "core/FoldersUnit.h"
#include "core/ParamsUnit.h"
#include "mainwindow/settings/SettingsMonitorsUnit.h"
#include "mainwindow/settings/SettingsUnit.h"
#include "output/DoubleSlideFormUnit.h"
#include "output/MirrorFormsUnit.h"
#include "output/OutScrControlUnit.h"
#include "output/SlideFormUnit.h"
#include "output/TestScreenUnit.h"
#include "platform/ThreadUnit.h"
#include "tests/mainwindow/harness/HarnessProgram.h"
#include "tests/modules/BibleQtSamples.h"

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

#include <cstdio>
#include <memory>

namespace {

void check(bool ok, const QString &what)
{
    ::check(ok, qPrintable(what));
}

void shoot(const QWidget &dialog, const QString &folder, const QString &name)
{
    ProcessMessagesUntil([] { return false; }, 200);
    const QRect frame = dialog.frameGeometry();
    const QImage shot = QGuiApplication::primaryScreen()
                            ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
                            .toImage();
    shot.save(folder + QStringLiteral("/settings-") + name + QStringLiteral(".png"));
}

// A label's text fits its width (a wrapping label: its height).
bool textFits(const QLabel *label)
{
    if (label->wordWrap())
        return label->heightForWidth(label->width()) <= label->height();
    return label->sizeHint().width() <= label->width();
}

// The named controls of a page: shown, inside the page, clear of each other,
// their texts whole.
void checkPage(QWidget *page, const QStringList &names)
{
    const QString pageName = page->objectName();
    QList<QWidget *> controls;
    for (const QString &name : names) {
        QWidget *control = page->findChild<QWidget *>(name);
        if (!control) {
            check(false, pageName + QStringLiteral(": ") + name + QStringLiteral(" exists"));
            continue;
        }
        controls.append(control);
        const QRect inPage(control->mapTo(page, QPoint(0, 0)), control->size());
        check(control->isVisible() && page->rect().contains(inPage) && !inPage.isEmpty(),
              pageName + QStringLiteral(": ") + name + QStringLiteral(" is shown inside its page"));
        if (const auto *label = qobject_cast<const QLabel *>(control))
            check(textFits(label), pageName + QStringLiteral(": the text of ") + name + QStringLiteral(" fits"));
    }
    for (int i = 0; i < controls.size(); ++i)
        for (int j = i + 1; j < controls.size(); ++j) {
            const QRect a(controls[i]->mapTo(page, QPoint(0, 0)), controls[i]->size());
            const QRect b(controls[j]->mapTo(page, QPoint(0, 0)), controls[j]->size());
            if (a.intersects(b))
                check(false, pageName + QStringLiteral(": ") + controls[i]->objectName() +
                                 QStringLiteral(" and ") + controls[j]->objectName() +
                                 QStringLiteral(" lie apart"));
        }
}

// The controls inside the monitor page's groups, on both pages of the
// output area's notebook.
void checkMonitorGroups(TSettingsForm &dialog, const QString &folder)
{
    TSettingsMonitors &page = *dialog.Monitors;
    dialog.PCSettings->setCurrentWidget(dialog.TSBasic);
    page.CBMonitors->setCurrentIndex(0);
    checkPage(page.GBSlideMonitor, {"LMonitors", "CBMonitors", "PSBMainSlideWin", "STStatus", "STMonInfo",
                                    "NBScreenParam", "PanelDemo", "GBMonDefSize"});
    checkPage(page.NBScreenParam->currentWidget(), {"LCustomLeft", "JvSECustomLeft", "LCustomTop", "JvSECustomTop",
                                                    "LCustomWidth", "JvSECustomWidth", "LCustomHeight",
                                                    "JvSECustomHeight"});
    checkPage(page.GBMonDefSize, {"LMonDefWidth", "EMonDefWidth", "LMonDefHeight", "EMonDefHeight"});
    // The output area lies on the primary monitor: the panels overlap.
    checkPage(page.PanelDemo, {"PanelMonPrim"});
    checkPage(page.PanelDemo, {"PanelMonSec"});
    // The sketch's labels, for the area at the primary's origin and for a
    // short one: whole on the sketch, none over another.
    for (const QRect &area : {QRect(0, 0, 800, 600), QRect(0, 0, 1600, 160), QRect(300, 200, 1000, 600)}) {
        page.JvSECustomLeft->setValue(area.left());
        page.JvSECustomTop->setValue(area.top());
        page.JvSECustomWidth->setValue(area.width());
        page.JvSECustomHeight->setValue(area.height());
        ProcessMessagesUntil([] { return false; }, 100);
        QList<QRect> shown;
        bool whole = true, apart = true;
        for (QLabel *label : {page.LMonPrimPos, page.LMonPrimSize, page.LMonSecPos, page.LMonSecSize}) {
            if (label->isHidden())
                continue;
            const QRect r = label->geometry();
            whole = whole && page.PanelDemo->rect().contains(r) && label->sizeHint().width() <= r.width();
            for (const QRect &other : shown)
                apart = apart && !other.adjusted(-4, -1, 4, 1).intersects(r);
            shown.append(r);
        }
        check(whole && apart && !page.LMonSecSize->isHidden(),
              qPrintable(QStringLiteral("the sketch's labels for %1 x %2 at %3, %4 are whole and apart")
                             .arg(area.width()).arg(area.height()).arg(area.left()).arg(area.top())));
        shootArea(folder, QStringLiteral("settings-sketch-%1x%2").arg(area.width()).arg(area.height()),
                  QRect(page.PanelDemo->mapToGlobal(QPoint(0, 0)), page.PanelDemo->size()));
    }
    check(page.CBMonitors->currentText() == QStringLiteral("Ручная настройка") && page.STStatus->text().isEmpty() &&
              page.STMonInfo->text().isEmpty(),
          "the custom area is named once, by the list");
    page.CBMonitors->setCurrentIndex(1);
    shoot(dialog, folder, QStringLiteral("monitor"));
    checkPage(page.NBScreenParam->currentWidget(), {"LMonPos", "STMonPos", "LMonSize", "STMonSize"});
    checkPage(page.PanelDemo, {"PanelMonPrim"});
    page.CBMonitors->setCurrentIndex(0);

    dialog.PCSettings->setCurrentWidget(dialog.TabSheet1);
    checkPage(page.GBDoubleSlide, {"LVDoubleSlide", "PSBAddCustomMonitor", "PSBDelCustomMonitor", "GBDoubleMonCoords"});
    checkPage(page.GBDoubleMonCoords, {"LDoubleMonX", "JvSEDoubleMonX", "LDoubleMonY", "JvSEDoubleMonY",
                                       "LDoubleMonWidth", "JvSEDoubleMonWidth", "LDoubleMonHeight",
                                       "JvSEDoubleMonHeight", "PSBShowDoubleSlideWin"});
    dialog.PCSettings->setCurrentWidget(dialog.TSBasic);
}

bool blueish(const QColor &c)
{
    return c.blue() > 150 && c.red() < 120 && c.green() < 160;
}

// The output area's test screen, shown from the page, lies below the dialog,
// which stays the active window.
void checkTestScreen(TSettingsForm &dialog, const QString &folder)
{
    TSettingsMonitors &page = *dialog.Monitors;
    dialog.activateWindow();
    ProcessMessagesUntil([&] { return dialog.isActiveWindow(); }, 5000);
    press(page.PSBMainSlideWin);
    TTestScreenForm *screen = page.FTestScreen.get();
    ProcessMessagesUntil([&] { return screen->isVisible(); }, 2000);
    ProcessMessagesUntil([] { return false; }, 500);
    const QImage desktop = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    desktop.save(folder + QStringLiteral("/settings-testscreen.png"));
    check(screen->isVisible() && screen->geometry() == QRect(300, 200, 1000, 600),
          "the test screen is shown on the output area");
    check(dialog.isActiveWindow() && QGuiApplication::focusWindow() == dialog.windowHandle(),
          "the dialog keeps the focus while the test screen is shown");
    // The dialog's middle shows the dialog, the area's corner the test screen.
    const QRect frame = dialog.frameGeometry();
    const QPoint middle = frame.center();
    const QColor inDialog = desktop.pixelColor(middle);
    const QColor drawn = dialog.grab().toImage().pixelColor(dialog.mapFromGlobal(middle));
    check(inDialog == drawn && !blueish(inDialog), "the test screen lies below the dialog");
    check(blueish(desktop.pixelColor(310, 210)), "the test screen shows outside the dialog");

    // Pressed again, it hides.
    press(page.PSBMainSlideWin);
    ProcessMessagesUntil([&] { return !screen->isVisible(); }, 2000);
    check(!screen->isVisible(), "the test screen hides again");
}

// OK with an enabled custom mirror rectangle opens its mirror window there.
void checkCustomMirror(TSettingsForm &dialog, const QString &folder)
{
    TSettingsMonitors &page = *dialog.Monitors;
    dialog.PCSettings->setCurrentWidget(dialog.TabSheet1);
    press(page.PSBAddCustomMonitor);
    QTreeWidget *list = page.LVDoubleSlide;
    list->setCurrentItem(list->topLevelItem(list->topLevelItemCount() - 1));
    page.JvSEDoubleMonX->setValue(1100);
    page.JvSEDoubleMonY->setValue(650);
    page.JvSEDoubleMonWidth->setValue(400);
    page.JvSEDoubleMonHeight->setValue(300);
    shoot(dialog, folder, QStringLiteral("mirrors"));
    dialog.BBOk->click();
    ProcessMessagesUntil([] { return false; }, 500);
    const bool opened = MirrorForms.size() == 1 && MirrorForms[0];
    check(opened, "OK opens one mirror window");
    if (!opened)
        return;
    QWidget *mirror = MirrorForms[0];
    check(mirror->isVisible() && mirror->geometry() == QRect(1100, 650, 400, 300),
          "the mirror window lies on its custom rectangle");
    QGuiApplication::primaryScreen()->grabWindow(0).save(folder + QStringLiteral("/settings-mirror.png"));
}

int run(const QString &folder)
{
    QDir().mkpath(folder);
    QTemporaryDir dir;
    if (!PlaceProgram(dir))
        return 2;
    auto params = std::make_unique<TParams>(DataFolder + QStringLiteral("Lumiscript.ini"), QSize(1600, 1000));
    Params = params.get();
    CurrentPluginParams = params->AddPluginParams(BibleModeName);
    // The output on a custom area round the middle of the screen, where the
    // dialog lies.
    params->monitor = 0;
    params->CustomLeft = 300;
    params->CustomTop = 200;
    params->CustomWidth = 1000;
    params->CustomHeight = 600;
    // A live window, shown, that OK's mirror windows repeat.
    auto live = std::make_unique<TSlideForm>();
    SlideForm = live.get();
    TOutScrControl control(live.get());
    control.SetOutputGeometry(800, 600, 0);
    live->show();
    InstallMirrorFormFactory();
    // The paths page with a module, a missing one and two picture folders.
    {
        using namespace BibleQtSamples;
        QStringList ini = {QStringLiteral("BibleName = Синодальный перевод"), QStringLiteral("BibleShortName = RST"),
                           QStringLiteral("ChapterSign = <h4>"), QStringLiteral("VerseSign = <p>"),
                           QStringLiteral("Bible = Y"), QStringLiteral("OldTestament = Y"), QStringLiteral("BookQty = 1")};
        ini += bookLines(QStringLiteral("gen.htm"), QStringLiteral("Бытие"), QStringLiteral("Быт"), 1);
        if (!writeBytes(DataFolder + QStringLiteral("Modules/RST/bibleqt.ini"), textBytes(ini)))
            return 2;
        params->BiblePaths.Add(QStringLiteral("Modules/RST/"), true);
        params->BiblePaths.Add(QStringLiteral("Modules/Removed/"), false);
        params->PicturePaths.Clear();
        params->PicturePaths.Add(QStringLiteral("Pictures/"), true);
        params->PicturePaths.Add(QStringLiteral("/srv/backgrounds/"), false);
    }

    TSettingsForm dialog;
    dialog.show();
    dialog.activateWindow();
    if (!ProcessMessagesUntil([&] { return dialog.isActiveWindow(); }, 5000)) {
        std::printf("the dialog did not come up\n");
        return 2;
    }
    check(dialog.size() == QSize(548, 361), "the dialog has 548 x 361 client pixels");

    const QList<QStringList> pages = {
        {"RGButAction", "LForeground", "RGForeground", "LPercFill", "EPercFill", "LPercFillUnit", "LAnimFreq",
         "EAnimFreq", "LAnimFreqUnit", "GBSlideMonitor"},
        {"LCrossfadeTime", "ECrossfadeTime", "LCrossfadeTimeUnit", "LHideSlideTime", "EHideSlideTime",
         "LHideSlideTimeUnit", "GBVersNum", "CBSeparatorTenVerses", "RGThumbsMode", "LActiveFieldColor",
         "SBActiveFieldColor", "LSongsEndChunkPostText", "ESongsEndChunkPostText", "GBDoubleSlide"},
        {"LBiblesPath", "LVBiblesPath", "SBCheckAll", "SBUnCheckAll", "SBAddBiblePath", "SBDelBiblePath",
         "SBUpBiblePath", "SBDownBiblePath", "SBSearchTexts", "LBackPict", "LBBackPict", "SBAddPath", "SBDelPath",
         "SBSubFolder", "LScreenShotFolder", "EScreenShotFolder", "PngSBAddScreenShotPath"},
        {"GBQuoteFont", "GBReferFont", "DIBITPrevQuote", "DIBITPrevRef"},
        {"CBHotKeys", "PSBDefaultHotKey", "PSBSaveHotKeys", "PSBDelHotKeys", "LShowSlide", "CBShowSlide",
         "LHideSlide", "CBHideSlide", "LSearch", "CBSearch", "LFastInput", "CBFastInput", "LPlan", "CBPlan",
         "LMainWin", "CBMainWin", "LScreenShot", "CBScreenShot", "LFastSearchWindow", "CBFastSearchWindow",
         "LBackRgWithoutSlide", "CBBackRgWithoutSlide", "LFastInputBook", "CBFastInputBook", "LFastInputChapter",
         "CBFastInputChapter", "LFastInputVers", "CBFastInputVers", "LBlackScreen", "CBBlackScreen", "LBlankSlide",
         "CBBlankSlide"},
    };
    for (int i = 0; i < dialog.PCSettings->count(); ++i) {
        dialog.PCSettings->setCurrentIndex(i);
        QWidget *page = dialog.PCSettings->widget(i);
        shoot(dialog, folder, page->objectName());
        checkPage(page, pages.value(i));
    }
    checkPage(dialog.NotebookDefault, {"FLLoad", "BBOk", "BBCancel"});
    checkMonitorGroups(dialog, folder);
    // The fonts page's groups with their controls.
    dialog.PCSettings->setCurrentWidget(dialog.TSFonts);
    if (QWidget *quote = dialog.TSFonts->findChild<QWidget *>(QStringLiteral("GBQuoteFont")))
        checkPage(quote, {"JvFontCBQuote", "JvgSBQuoteBold", "JvgSBQuoteItalic", "JvgSBQuoteUnderline",
                          "LLineInterval", "STLineInterval", "TBLineInterval"});
    if (QWidget *refer = dialog.TSFonts->findChild<QWidget *>(QStringLiteral("GBReferFont")))
        checkPage(refer, {"JvFontCBRef", "JvgSBRefBold", "JvgSBRefItalic", "JvgSBRefUnderline"});

    // The module search under way: the bottom panel shows its counters.
    dialog.PCSettings->setCurrentWidget(dialog.TSPath);
    dialog.Notebook->setCurrentWidget(dialog.NotebookFind);
    dialog.LFolder->setText(QStringLiteral("/home/user"));
    dialog.LShowFold->setText(QStringLiteral("1234"));
    dialog.LFindText->setText(QStringLiteral("5"));
    shoot(dialog, folder, QStringLiteral("search"));
    // The folder takes the room left and is shown shortened, so its text is not measured.
    checkPage(dialog.NotebookFind, {"LShowFoldCaption", "LShowFold", "LFindTextCaption", "LFindText", "BCancelSearch"});
    check(dialog.LFolder->isVisible() && dialog.LFolder->width() >= 40, QStringLiteral("Find: LFolder has room"));
    dialog.Notebook->setCurrentWidget(dialog.NotebookDefault);

    // While OK rebuilds the catalogue the bottom panel shows the loading.
    dialog.PCSettings->setCurrentIndex(0);
    dialog.BBOk->hide();
    dialog.BBCancel->hide();
    dialog.SetLoadingText(QStringLiteral("Загрузка: Синодальный перевод"));
    dialog.StartSubProgress(10);
    for (int step = 0; step < 4; ++step)
        dialog.StepSubProgress();
    shoot(dialog, folder, QStringLiteral("loading"));
    checkPage(dialog.NotebookDefault, {"FLLoad", "PBSubTitle"});
    dialog.BBOk->show();
    dialog.BBCancel->show();
    dialog.EndLoading();

    checkTestScreen(dialog, folder);
    checkCustomMirror(dialog, folder);
    FreeMirrorForms();
    SlideForm = nullptr;
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return HarnessMain(argc, argv, run);
}
