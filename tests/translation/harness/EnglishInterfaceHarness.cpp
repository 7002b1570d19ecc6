// The English interface on a real display (run it under xvfb-run): the
// program started on a data folder whose settings chose the English language
// the program brings (as after choosing it and starting again), with the
// sample Russian module and the sample songbook. Screenshots of the main
// window's Bible, Text and Songs pages, its language menu, a question box,
// every page of the settings dialog, the template designer, every page of
// the translation editor and the part colour legend; every text still in
// Cyrillic letters that these windows show is listed (in russian-left.txt
// beside the screenshots), with the control that shows it, and none may be
// left. Then Russian is chosen from the language menu, and the legend and
// the translation editor's pages must show no text in Latin letters (listed
// in english-left.txt). Module and songbook contents, and the names of
// languages and windows the translation editor offers, are no interface
// texts and not listed.
//
//     xvfb-run -a -s "-screen 0 1600x1000x24" english_interface_harness <folder>
//
// Exit code 0 when every check holds, 1 when one fails, 2 when the scene
// could not be set up.
#include "core/FoldersUnit.h"
#include "core/LocalizeUnit.h"
#include "core/TranslateHookUnit.h"
#include "mainwindow/panels/FontExtSettUnit.h"
#include "mainwindow/window/MainMenuUnit.h"
#include "mainwindow/settings/SettingsFontsUnit.h"
#include "mainwindow/lists/VerseListUnit.h"
#include "mainwindow/settings/SettingsUnit.h"
#include "output/SlideConstructUnit.h"
#include "platform/FileUtils.h"
#include "platform/MessageBoxUnit.h"
#include "plugins/SongColorSetUnit.h"
#include "plugins/SongsPlugUnit.h"
#include "tests/mainwindow/MainFormAccess.h"
#include "translation/LocalizeTranslateUnit.h"
#include "tests/TestSupport.h"
#include "tests/mainwindow/harness/HarnessProgram.h"
#include "tests/translation/HandedWindow.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTabBar>
#include <QTabWidget>
#include <QRegularExpression>
#include <QTreeWidget>

#include <algorithm>

namespace {

using BibleQtSamples::textBytes;
using BibleQtSamples::writeBytes;

// The language the windows are walked in, and the texts of the other one
// found there.
bool WalkingRussian = false;
QStringList RussianLeft, EnglishLeft;

bool hasCyrillic(const QString &text)
{
    for (const QChar c : text)
        if (c.script() == QChar::Script_Cyrillic)
            return true;
    return false;
}

// A name, not a wording: a language as the language menu names it, or an
// identifier (a window's, a control's, a table's: "MainForm",
// "SongsPluginFrame->TextMessages", "ATB_GUI_FontSize").
bool isName(const QString &word)
{
    if (Localize)
        for (const TSetItem *language : Localize->Languages())
            if (language->DisplayName == word)
                return true;
    // A capital after a small letter ("MainForm"), an underscore, an arrow or
    // a digit among the letters make an identifier; "OK" and "Tag" are words.
    bool small = false;
    for (const QChar c : word) {
        if ((small && c.isUpper()) || c.isDigit() || c == QLatin1Char('_'))
            return true;
        small = small || c.isLower();
    }
    return word.contains(QStringLiteral("->"));
}

// A text holds a word in the letters of the language the windows are not in.
bool otherLanguage(const QString &text)
{
    const QChar::Script other = WalkingRussian ? QChar::Script_Latin : QChar::Script_Cyrillic;
    for (QString word : text.split(QRegularExpression(QStringLiteral("[\\s,.:;!?()\"~]+")), Qt::SkipEmptyParts)) {
        word.remove(QLatin1Char('&'));
        if (std::any_of(word.cbegin(), word.cend(), [other](QChar c) { return c.isLetter() && c.script() == other; }) &&
            !isName(word))
            return true;
    }
    return false;
}

void note(const QString &where, const QString &what, const QString &text)
{
    if (!otherLanguage(text))
        return;
    QStringList &left = WalkingRussian ? EnglishLeft : RussianLeft;
    const QString line = where + QStringLiteral(": ") + what + QStringLiteral(" \"") +
                         QString(text).replace(QLatin1Char('\n'), QStringLiteral("\\n")) + QLatin1Char('"');
    if (!left.contains(line))
        left.append(line);
}

// The texts of a menu's items and their sub-menus.
void collectMenu(const QString &where, const QMenu *menu)
{
    note(where, menu->objectName() + QStringLiteral(" title"), menu->title());
    for (const QAction *item : menu->actions()) {
        note(where, item->objectName() + QStringLiteral(" item"), item->text());
        // A menu shows its items' hints only when told to.
        if (menu->toolTipsVisible())
            note(where, item->objectName() + QStringLiteral(" hint"), item->toolTip());
        if (item->menu())
            collectMenu(where, item->menu());
    }
}

// The interface texts a window shows: captions, hints, titles, tabs and
// column headers of its visible controls, the items of its menus and
// context menus. Rows of lists are contents (verses, songs), not interface,
// and stay out.
void collectTexts(const QString &where, QWidget *window)
{
    note(where, QStringLiteral("window title"), window->windowTitle());
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets.prepend(window);
    for (QWidget *w : widgets) {
        if (!w->isVisibleTo(window) && w != window)
            continue;
        const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                        : w->objectName();
        note(where, name + QStringLiteral(" hint"), w->toolTip());
        if (auto *label = qobject_cast<QLabel *>(w))
            note(where, name, label->text());
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            note(where, name, button->text());
        else if (auto *box = qobject_cast<QGroupBox *>(w))
            note(where, name, box->title());
        else if (auto *edit = qobject_cast<QLineEdit *>(w))
            note(where, name + QStringLiteral(" placeholder"), edit->placeholderText());
        else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            if (!combo->isEditable())
                for (int i = 0; i < combo->count(); ++i)
                    note(where, name + QStringLiteral(" item"), combo->itemText(i));
        } else if (auto *tabs = qobject_cast<QTabBar *>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                note(where, name + QStringLiteral(" tab"), tabs->tabText(i));
        } else if (auto *tree = qobject_cast<QTreeWidget *>(w)) {
            if (!tree->isHeaderHidden())
                for (int c = 0; c < tree->columnCount(); ++c)
                    note(where, name + QStringLiteral(" column"), tree->headerItem()->text(c));
        } else if (auto *bar = qobject_cast<QMenuBar *>(w)) {
            for (const QAction *item : bar->actions())
                if (item->menu())
                    collectMenu(where, item->menu());
        }
        for (const QAction *action : w->actions())
            if (auto *menu = action->menu())
                collectMenu(where, menu);
    }
    // The context menus, which open on a click.
    for (const QMenu *menu : window->findChildren<QMenu *>())
        collectMenu(where, menu);
}

void shoot(const QWidget &window, const QString &folder, const QString &name)
{
    ProcessMessagesUntil([] { return false; }, 300);
    const QRect frame = window.frameGeometry();
    QGuiApplication::primaryScreen()
        ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
        .save(folder + QStringLiteral("/english-") + name + QStringLiteral(".png"));
}

// The sample Russian module and the sample songbook beside the English
// language the program brings, chosen in the settings.
bool writeScene()
{
    const QString modules = DataFolder + QStringLiteral("Modules/");
    const QDir sample(QStringLiteral(LUMI_SOURCE_DIR "/sample/Modules/RST"));
    if (!QDir().mkpath(modules + QStringLiteral("RST")) || !QDir().mkpath(DataFolder + QStringLiteral("language")))
        return false;
    for (const QString &file : sample.entryList(QDir::Files))
        if (!QFile::copy(sample.filePath(file), modules + QStringLiteral("RST/") + file))
            return false;
    if (!QFile::copy(QStringLiteral(LUMI_SAMPLE_SONGBOOK), modules + QStringLiteral("Songs.lmm")))
        return false;
    for (const char *file : {"en.lng", "en.png", "ru.lng", "ru.png"})
        if (!QFile::copy(QStringLiteral(LUMI_SOURCE_DIR "/bundle/language/") + QLatin1String(file),
                         DataFolder + QStringLiteral("language/") + QLatin1String(file)))
            return false;
    const QStringList settings = {"[settings]", "left=0", "top=0", "width=1400", "height=900", "localize=en",
                                  "ShowCommonBackGr=0", "[OutScreen]", "monitor=0", "CustomLeft=1100",
                                  "CustomTop=700", "CustomWidth=480", "CustomHeight=270", "[BiblePath]",
                                  "0=\"Modules/RST/\"|1", "1=\"Modules/Songs.lmm\"|1"};
    return InstallSampleTemplate() && writeBytes(DataFolder + QStringLiteral("Lumiscript.ini"), textBytes(settings));
}

// Opens a modal window with `open`; once it is shown, `inside` runs on it
// and it is closed. False when it did not open.
template <class T>
bool whileOpen(const std::function<void()> &open, const std::function<void(T &)> &inside)
{
    bool seen = false;
    whenModal<T>([&](T *window) {
        seen = true;
        window->activateWindow();
        ProcessMessagesUntil([&] { return window->isActiveWindow(); }, 3000);
        inside(*window);
        window->reject();
    });
    open();
    return seen;
}

void walkEditorAndLegend(TMainForm &form, const QString &folder, const QString &language);

void walk(TMainForm &form, const QString &folder)
{
    // The Bible page, the language menu open on it.
    check(form.FindMenuItem(QStringLiteral("N1"))->text() == QStringLiteral("&File"), "the main menu is English");
    collectTexts(QStringLiteral("main window, Bible page"), &form);
    shoot(form, folder, QStringLiteral("main-bible"));
    QMenu *languages = LanguageMenuOf(Inside(form).MainMenu);
    const QList<QAction *> items = languages->actions();
    check(items.size() > FirstLanguageItem && items[FirstLanguageItem]->text() == QStringLiteral("English") &&
              !items[FirstLanguageItem]->icon().isNull() && languages->defaultAction() == items[FirstLanguageItem],
          "the language menu lists English with its flag, as the current language");
    Inside(form).MainMenu->setActiveAction(languages->menuAction());
    ProcessMessagesUntil([&] { return languages->isVisible(); }, 3000);
    shoot(form, folder, QStringLiteral("language-menu"));
    languages->hide();
    Inside(form).MainMenu->setActiveAction(nullptr);

    // A question box: Qt's own buttons in English.
    SetMessageBoxHandler({});
    QStringList buttons;
    whenModal<QMessageBox>([&](QMessageBox *box) {
        ProcessMessagesUntil([] { return false; }, 200);
        for (QAbstractButton *button : box->buttons())
            buttons << button->text();
        collectTexts(QStringLiteral("question box"), box);
        shoot(*box, folder, QStringLiteral("question"));
        box->button(QMessageBox::No)->click();
    });
    ShowMessageBox(QStringLiteral("Save the changes?"), QStringLiteral("Lumiscript"), MsgIcon::Question,
                   MsgButtons::YesNoCancel, &form);
    buttons.sort();
    check(buttons == QStringList({"&No", "&Yes", "Cancel"}), "the question box's buttons are English");

    // The Text and Songs pages.
    Inside(form).MainPageControl->setCurrentIndex(1);
    collectTexts(QStringLiteral("main window, Text page"), &form);
    shoot(form, folder, QStringLiteral("main-text"));
    Inside(form).MainPageControl->setCurrentIndex(2);
    check(Inside(form).MainPageControl->tabText(2).contains(QStringLiteral("Songs")), "the Songs page's tab is English");
    collectTexts(QStringLiteral("main window, Songs page"), &form);
    shoot(form, folder, QStringLiteral("main-songs"));
    Inside(form).MainPageControl->setCurrentIndex(0);

    // Every page of the settings dialog.
    check(whileOpen<TSettingsForm>([&] { form.NSettingsClick(); },
                                   [&](TSettingsForm &dialog) {
                                       for (int i = 0; i < dialog.PCSettings->count(); ++i) {
                                           dialog.PCSettings->setCurrentIndex(i);
                                           collectTexts(QStringLiteral("settings dialog"), &dialog);
                                           shoot(dialog, folder, QStringLiteral("settings-%1").arg(i + 1));
                                       }
                                       check(!hasCyrillic(dialog.windowTitle()), "the settings dialog's title");
                                       check(dialog.Fonts->STLineInterval->text().contains(QLatin1Char('.')),
                                             "the line spacing is shown with a decimal point");
                                   }),
          "the settings dialog opened");

    // The template designer.
    check(whileOpen<TSlideConstructorForm>([&] { form.NSlideConstrClick(); },
                                           [&](TSlideConstructorForm &designer) {
                                               collectTexts(QStringLiteral("template designer"), &designer);
                                               shoot(designer, folder, QStringLiteral("designer"));
                                               check(!hasCyrillic(designer.windowTitle()), "the designer's title");
                                           }),
          "the template designer opened");

    walkEditorAndLegend(form, folder, QString());
}

// Every page of the translation editor on the main window, and the part
// colour legend with its kinds, in the language loaded; `language` begins
// the names of their screenshots.
void walkEditorAndLegend(TMainForm &form, const QString &folder, const QString &language)
{
    const auto walkEditor = [&](TLocalizeTranslateForm &editor) {
        check(editor.PageControl->count() > 1, "the editor has message pages");
        for (int i = 0; i < editor.PageControl->count(); ++i) {
            editor.PageControl->setCurrentIndex(i);
            collectTexts(QStringLiteral("translation editor"), &editor);
            shoot(editor, folder, language + QStringLiteral("translation-editor-%1").arg(i));
        }
    };
    check(whileOpen<TLocalizeTranslateForm>([&] { form.NTranslateClick(); }, walkEditor),
          "the translation editor opened");

    auto *songs = PluginFrameList ? qobject_cast<TSongsPluginFrame *>(PluginFrameList->Get(0)) : nullptr;
    const auto walkLegend = [&](TSongColorsetForm &legend) {
        const QString where = QStringLiteral("colour legend");
        collectTexts(where, &legend);
        // Its kinds are interface texts, named as the part editor names parts.
        QStringList kinds;
        for (int row = 0; row < legend.LVChunks->topLevelItemCount(); ++row) {
            kinds << legend.LVChunks->topLevelItem(row)->text(0);
            note(where, QStringLiteral("LVChunks row"), kinds.last());
        }
        for (int row = 0; row < legend.LBExamples->count(); ++row)
            note(where, QStringLiteral("LBExamples row"), legend.LBExamples->item(row)->text());
        check(!kinds.isEmpty() && kinds == songs->CurrentPartLabels().mid(0, kinds.size()),
              "the legend names the kinds as the part editor does");
        shoot(legend, folder, language + QStringLiteral("legend"));
    };
    check(songs && whileOpen<TSongColorsetForm>([&] { songs->NSongColorSetClick(); }, walkLegend),
          "the colour legend opened");
}

int run(const QString &folder)
{
    std::unique_ptr<TLocalize> engine;
    std::unique_ptr<TFontExtSettForm> popup;
    struct TGuard
    {
        ~TGuard()
        {
            Localize = nullptr;
            ReleasePluginFrameList();
        }
    } guard;
    THarnessProgram program;
    const int rc = program.Start(folder, [&] {
        if (!writeScene())
            return false;
        // The program's start-up: the language of the settings, the songs
        // page, the font popup, before the main window.
        engine = std::make_unique<TLocalize>();
        Localize = engine.get();
        LoadStartupLanguage();
        RegisterSongsPlugin();
        popup = std::make_unique<TFontExtSettForm>();
        return Localize->LanguageStem() == QStringLiteral("en");
    });
    if (rc != 0)
        return rc;
    InstallTranslateEditor();
    const HandedWindow handed(*program.form);
    walk(*program.form, folder);
    std::printf("texts still in Cyrillic letters: %d\n", int(RussianLeft.size()));
    for (const QString &line : RussianLeft)
        std::printf("  %s\n", qPrintable(line));
    FileUtils::writeFileAtomic(folder + QStringLiteral("/russian-left.txt"), RussianLeft.join('\n').toUtf8() + '\n');
    check(RussianLeft.isEmpty(), "the English interface shows no text in Cyrillic letters");

    // Russian chosen from the language menu: the legend and the editor's
    // pages in Russian alone.
    QAction *russian = nullptr;
    for (QAction *item : LanguageMenuOf(Inside(program.form).MainMenu)->actions())
        if (item->text() == QStringLiteral("Русский"))
            russian = item;
    check(russian != nullptr, "the language menu offers Russian");
    if (russian)
        russian->trigger();
    WalkingRussian = true;
    walkEditorAndLegend(*program.form, folder, QStringLiteral("in-russian-"));
    std::printf("texts in Latin letters in Russian: %d\n", int(EnglishLeft.size()));
    for (const QString &line : EnglishLeft)
        std::printf("  %s\n", qPrintable(line));
    FileUtils::writeFileAtomic(folder + QStringLiteral("/english-left.txt"), EnglishLeft.join('\n').toUtf8() + '\n');
    check(EnglishLeft.isEmpty(), "the Russian legend and translation editor show no text in Latin letters");
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return HarnessMain(argc, argv, run);
}
