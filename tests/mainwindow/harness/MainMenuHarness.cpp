// The main menu on a real display (run it under xvfb-run): the "&Действия"
// and "&Язык" menus opened with their pictures and the two languages of the
// data folder, one with its flag; then English clicked in the menu and the
// window and the slide picker shot in it. Screenshots go into the folder
// given.
//
//     xvfb-run -a -s "-screen 0 1600x1000x24" main_menu_harness <folder>
//
// Exit code 0 when every check holds, 1 when one fails, 2 when the scene
// could not be set up.
#include "core/LocalizeUnit.h"
#include "mainwindow/panels/BackgroundChoicesUnit.h"
#include "mainwindow/lists/CoolTabSet.h"
#include "mainwindow/lists/DIBFlowImagesUnit.h"
#include "mainwindow/window/MainMenuUnit.h"
#include "mainwindow/panels/PreviewAreaUnit.h"
#include "mainwindow/panels/StylePanelUnit.h"
#include "mainwindow/lists/cDIBSFlowImages.h"
#include "tests/mainwindow/WindowTestSupport.h"
#include "tests/mainwindow/harness/HarnessProgram.h"
#include "tests/mainwindow/PreviewAreaProbe.h"
#include "tests/mainwindow/StylePanelProbe.h"

#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>

namespace {

using BibleQtSamples::textBytes;
using BibleQtSamples::writeBytes;

bool writeFlag(const QString &file)
{
    // Three stripes.
    QImage flag(16, 11, QImage::Format_RGB32);
    QPainter painter(&flag);
    painter.fillRect(0, 0, 16, 4, QColor(0, 36, 125));
    painter.fillRect(0, 4, 16, 3, Qt::white);
    painter.fillRect(0, 7, 16, 4, QColor(207, 20, 43));
    painter.end();
    return QDir().mkpath(DataFolder + QStringLiteral("language")) && flag.save(file);
}

bool writeScene()
{
    const QStringList john = {"<h4>1", "<p>1 In the beginning was the Word, and the Word was with God.",
                              "<p>2 The same was in the beginning with God."};
    const QStringList english = {
        "[_info_]", "lang=English", "[MainForm]", "N1=&File", "N2=E&xit", "N18=&Actions", "N13=&Setup",
        "N14=&Language", "N4=&Help", "NTranslate=~&Interface translation~", "NSettings=&Options",
        "Label3D2=Preview", "Label3D21=~Slide window~", "TextMessages0=Whole Bible",
        "TextMessages2=New Testament", "TextMessages26=No\\nslide", "TextMessages44=Slide background:",
        "[DIBFISlideBGForm]", "PngSBBClose=,~Close~"};
    const QStringList german = {"[_info_]", "lang=Deutsch", "[MainForm]", "N1=&Datei"};
    return WriteKjvScene(john, 1) && writeBytes(DataFolder + QStringLiteral("language/en.lng"), textBytes(english)) &&
           writeBytes(DataFolder + QStringLiteral("language/de.lng"), textBytes(german)) &&
           writeFlag(DataFolder + QStringLiteral("language/en.png"));
}

// The menu of that name opened from the bar, as a click on its title does.
QMenu *openMenu(TMainForm *form, const char *name)
{
    QMenu *menu = Inside(form).MainMenu->findChild<QMenu *>(QString::fromLatin1(name));
    Inside(form).MainMenu->setActiveAction(menu->menuAction());
    ProcessMessagesUntil([menu] { return menu->isVisible(); }, 2000);
    ProcessMessagesUntil([] { return false; }, 300);
    return menu;
}

// The window's top left part with room for an opened menu.
TAreaShot shootMenu(const QString &folder, const QString &name, const TMainForm *form, const QMenu *menu)
{
    const QRect area = QRect(form->mapToGlobal(QPoint(0, 0)), QSize(700, 520)).united(menu->geometry());
    return shootArea(folder, QStringLiteral("menu-") + name, area);
}

int run(const QString &folder)
{
    // The program's engine, which lists the languages of the data folder.
    std::unique_ptr<TLocalize> engine;
    THarnessProgram program;
    const int failed = program.Start(folder, [&] {
        if (!writeScene())
            return false;
        engine = std::make_unique<TLocalize>();
        Localize = engine.get();
        return true;
    });
    if (failed)
        return failed;
    TMainForm *form = program.form.get();
    const QFontMetrics canvas(Inside(form).MainMenu->font());
    QAction *file = form->FindMenuItem(QStringLiteral("N1"));
    check(Inside(form).MainMenu->actionGeometry(file).width() == canvas.horizontalAdvance(QStringLiteral("&Файл")) + 16,
          "\"&Файл\" is as wide as its text and 16 pixels");

    QMenu *actions = openMenu(form, "N18");
    check(actions->isVisible(), "the actions menu opens");
    check(!form->FindMenuItem(QStringLiteral("N24"))->icon().isNull(), "its commands have pictures");
    shootMenu(folder, QStringLiteral("actions"), form, actions);
    actions->hide();

    QMenu *language = openMenu(form, "N14");
    const QList<QAction *> items = language->actions().mid(FirstLanguageItem);
    check(language->isVisible() && items.size() == 2, "the language menu lists the two languages");
    int flags = 0;
    for (QAction *item : items)
        flags += !item->icon().isNull();
    check(flags == 1, "one of them has its flag");
    const TAreaShot menuShot = shootMenu(folder, QStringLiteral("language"), form, language);
    check(menuShot.ink > 0.2, "the menu is drawn");

    QAction *english = nullptr;
    for (QAction *item : items)
        if (item->text() == QStringLiteral("English"))
            english = item;
    if (!english) {
        check(false, "English is listed");
        return 0;
    }
    sendClick(language, language->actionGeometry(english).center());
    ProcessMessagesUntil([language] { return !language->isVisible(); }, 2000);
    ProcessMessagesUntil([] { return false; }, 300);
    check(Localize->LanguageStem() == QStringLiteral("en"), "a click on \"English\" chooses it");
    check(file->text() == QStringLiteral("&File") && Inside(form).LBClass->item(0)->text() == QStringLiteral("Whole Bible"),
          "the menu and the class list follow English");
    check(PreviewAreaProbe(Inside(form).PreviewArea).CTSSelectViewport()->Tabs()->Strings(0) == QStringLiteral("Preview"), "so does the preview's tab");
    check(Inside(form).MainMenu->actionGeometry(file).width() == canvas.horizontalAdvance(QStringLiteral("&File")) + 16,
          "\"&File\" is measured anew");
    shootArea(folder, QStringLiteral("menu-english-window"), QRect(form->mapToGlobal(QPoint(0, 0)), form->size()));
    language = openMenu(form, "N14");
    check(language->defaultAction() == english && english->font().bold(), "English is the bold default item");
    shootMenu(folder, QStringLiteral("language-english"), form, language);
    language->hide();

    // The slide picker's window follows the language too; its title is the
    // window's own text.
    press(StylePanelProbe(Inside(form).StylePanel).PngSBSelSlideBg());
    TDIBFlowImagesForm *picker = Inside(form).BackgroundChoices->SlidePicker()->Form();
    ProcessMessagesUntil([picker] { return picker->isVisible(); }, 3000);
    ProcessMessagesUntil([] { return false; }, 300);
    check(picker->LTitle->text() == QStringLiteral("Slide background:") &&
              picker->PngSBBClose->toolTip() == QStringLiteral("Close"),
          "the slide picker's title and hints are English");
    shootArea(folder, QStringLiteral("menu-english-picker"), picker->frameGeometry().adjusted(-20, -20, 20, 20));
    picker->hide();

    program.form.reset();
    Localize = nullptr;
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return HarnessMain(argc, argv, run);
}
