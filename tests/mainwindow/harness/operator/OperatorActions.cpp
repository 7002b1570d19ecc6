/*
 * Drives the program's main window with synthetic mouse and keyboard input, and tells the caller
 * which kind of check each action calls for. An action is a kind word with string arguments:
 * Generate draws one at random from what the window offers at that moment, and perform turns it
 * into clicks and keys through the small hand methods and returns a TCheckKind. A click that does
 * not land is recorded in m_notes and m_missed, and the action carries on. Answers to file,
 * message and colour questions are queued before the click that raises the question. Settings,
 * links, restarts and bursts also update what the check remembers about the program, such as
 * m_modeLooks, m_outputSize, m_away, m_linked and m_commonOn, so a later action is judged against
 * the state the earlier ones left.
 */
#include "mainwindow/panels/BackgroundChoicesUnit.h"
#include "mainwindow/panels/PreviewAreaUnit.h"
#include "mainwindow/panels/StylePanelUnit.h"
#include "tests/mainwindow/MainFormAccess.h"
#include "tests/mainwindow/StylePanelProbe.h"
#include "mainwindow/panels/TextPageUnit.h"
#include "tests/mainwindow/harness/operator/OperatorCheck.h"

#include "mainwindow/lists/CoolTabSet.h"
#include "mainwindow/lists/DIBFlowImagesUnit.h"
#include "mainwindow/panels/JournalPanelUnit.h"
#include "mainwindow/window/MainMenuUnit.h"
#include "tests/mainwindow/SearchPanelProbe.h"
#include "mainwindow/settings/SettingsPathsUnit.h"
#include "mainwindow/settings/SettingsUnit.h"
#include "mainwindow/lists/cDIBSFlowImages.h"
#include "output/SlideConstructUnit.h"
#include "platform/MessageBoxUnit.h"
#include "plugins/SongsPlugUnit.h"
#include "tests/mainwindow/harness/HarnessProgram.h"
#include "tests/mainwindow/harness/operator/OperatorInput.h"
#include "tests/mainwindow/JournalPanelProbe.h"
#include "tests/mainwindow/PreviewAreaProbe.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QWindow>

#include <algorithm>

// The operator's actions: the hands that give them, what each one does to
// the program and which check its effect asks for, and the generator that
// draws them from what the window offers.

namespace In = OperatorInput;

namespace {

// The live commands a burst is made of, and the keys or buttons that give them.
const QStringList BurstCommands = {"f5", "esc", "next", "prev", "blank", "black", "show-button", "hide-button"};

// The module folders the settings may take away and bring back.
const QStringList AwayModules = {"KJV", "RV1909"};

// The main menu's items that are not live commands, by their menu.
const QList<QPair<QString, QString>> StillMenuItems = {
    {"N18", "N19"}, {"N18", "N20"}, {"N18", "N29"}, {"N18", "N21"}, {"N18", "N22"}, {"N18", "N31"},
    {"N18", "N32"}, {"N18", "N33"}, {"N18", "N28"}, {"N14", "NTranslate"}, {"N4", "N6"}, {"N4", "N5"}};
// The main menu's live commands: the item and the command it gives.
const QList<QPair<QString, QString>> LiveMenuItems = {
    {"N24", "show"}, {"N25", "hide"}, {"N35", "blank"}, {"N34", "black"}, {"N30", "common"}};

} // namespace

// ===========================================================================
// Hands

bool TOperatorCheck::click(QWidget *widget, const QPoint &pos, Qt::MouseButton button,
                           Qt::KeyboardModifiers modifiers)
{
    if (In::Click(widget, pos, button, modifiers))
        return true;
    m_notes.append(QStringLiteral("missed: ") + In::LastMiss());
    // click sets this flag and leaves it set on a later hit, so a method that clicks several times
    // still reports an early miss. The burst in perform clears it before each command and joins
    // the results itself.
    m_missed = true;
    return false;
}

bool TOperatorCheck::clickCentre(QWidget *widget)
{
    // A null widget gives false without a note or a miss, so callers can pass the result of a
    // findChild or widgetForAction straight in.
    return widget && click(widget, widget->rect().center());
}

// Called before a key is sent, because a key goes to whichever window has the keyboard and would
// be lost if none had it. It does nothing while a visible window holds the keyboard, so an open
// dialog or picker keeps its keys.
void TOperatorCheck::ensureKeyboard()
{
    const QWindow *window = In::KeyWindow();
    if (!window || !window->isVisible()) {
        // No window has the keyboard (one that had it went away): a window
        // manager gives it to the main window, as the X server alone does not.
        m_notes.append(QStringLiteral("no window had the keyboard; the main window takes it"));
        form().activateWindow();
        // The wait ends after two seconds at the latest and its result is dropped; the key that
        // follows is sent either way.
        In::WaitFor([this] { return form().isActiveWindow(); }, 2000);
    }
}

void TOperatorCheck::key(int key, Qt::KeyboardModifiers modifiers)
{
    // This may activate the main window and so change the focused control. Code that must know
    // which control will get the key therefore calls ensureKeyboard itself, before it reads the
    // focus and calls key.
    ensureKeyboard();
    In::Key(key, modifiers);
}

// Runs open, which should bring up a modal dialog, and gives that dialog to handle. A modal dialog
// usually keeps control in its own event loop until it closes, so open may not return before the
// dialog is dealt with. The handler is therefore called from a timer, which still ticks inside
// that loop.
bool TOperatorCheck::withModal(const std::function<void()> &open, const std::function<void(QWidget *)> &handle)
{
    bool handled = false;
    // Stands from before the opening click until the dialogs are gone, which marks a modal window
    // seen in this span as an expected one.
    m_modalExpected = true;
    QTimer poll;
    poll.setInterval(30);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (handled || !modal)
            return;
        // Both the flag and the stop come before the handler, since the handler pauses and clicks
        // for a while. A tick arriving during that time must not start it a second time on the
        // same dialog.
        handled = true;
        poll.stop();
        In::Pause(150);
        // The handler may close the dialog itself. The test after it compares pointers only, so it
        // holds even when the dialog object is already gone, and a different dialog opened by the
        // handler is not given this Escape.
        handle(modal);
        // Whatever the handler left open is closed as the operator would.
        if (QApplication::activeModalWidget() == modal) {
            m_notes.append(QStringLiteral("the dialog stayed open; Escape"));
            In::Key(Qt::Key_Escape);
        }
    });
    poll.start();
    open();
    // A dialog opened from a posted command comes after the click.
    if (!handled)
        In::WaitFor([&] { return handled; }, 1500);
    // Waits up to fifteen seconds for no modal window to be left, so the next action does not
    // click at a window that is still blocked by a closing dialog.
    In::WaitFor([&] { return !QApplication::activeModalWidget(); }, 15000);
    // The timer's lambda refers to locals of this method and would open the handler for a late
    // dialog; from here on no tick may reach it.
    poll.stop();
    m_modalExpected = false;
    if (!handled)
        m_notes.append(QStringLiteral("no dialog opened"));
    // True means that a dialog came up and the handler ran, not that the handler found the dialog
    // it wanted.
    return handled;
}

// Opens a menu of the menu bar by clicking its title, then clicks the item, as a mouse user would.
// Both are looked up by object name first, so an unknown menu, or an unknown or hidden item,
// returns false before anything is clicked and no menu is left open.
bool TOperatorCheck::chooseMenu(const QString &menuName, const QString &itemName)
{
    QMenuBar *bar = Inside(form()).MainMenu;
    QMenu *menu = bar->findChild<QMenu *>(menuName);
    if (!menu)
        return false;
    QAction *item = nullptr;
    if (itemName.startsWith(QLatin1String("language:"))) {
        // The language menu's items carry no names: the n-th language.
        const QList<QAction *> items = menu->actions();
        // The prefix "language:" is nine characters long, so mid(9) leaves the number.
        // "language:2" picks the action at FirstLanguageItem + 2; the entries before
        // FirstLanguageItem are not languages. An index past the end gives no item and the method
        // returns false.
        const int index = FirstLanguageItem + itemName.mid(9).toInt();
        item = index < items.size() ? items[index] : nullptr;
    } else {
        item = form().FindMenuItem(itemName);
    }
    if (!item || !item->isVisible())
        return false;
    if (!click(bar, bar->actionGeometry(menu->menuAction()).center()))
        return false;
    // The menu pops up some time after the click, and its item can only be clicked once it is on
    // the screen.
    if (!In::WaitFor([menu] { return menu->isVisible(); }, 3000)) {
        m_notes.append(QStringLiteral("the menu did not open"));
        return false;
    }
    In::Pause(50);
    // actionGeometry is in the menu's own coordinates, just as the bar's was in the bar's, so each
    // click goes to the widget that gave the rectangle.
    return click(menu, menu->actionGeometry(item).center());
}

// Right-clicks a row and chooses an item by object name from the menu that appears. The menu can
// be named by the caller, or left null to take whichever menu pops up. Rows outside the model are
// refused before any click.
bool TOperatorCheck::contextMenu(QAbstractItemView *view, int row, QMenu *menu, const QString &item)
{
    if (!view || !view->isVisible() || row < 0 || row >= view->model()->rowCount())
        return false;
    if (!click(view->viewport(), In::RowPoint(view, row), Qt::RightButton))
        return false;
    QMenu *shown = menu;
    if (!In::WaitFor(
            [&shown] {
                // With no menu given, each round looks at the active popup again. A popup that is
                // not a QMenu casts to null, so the search goes on until a menu comes or two
                // seconds have passed.
                if (!shown)
                    shown = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                return shown && shown->isVisible();
            },
            2000)) {
        m_notes.append(QStringLiteral("the context menu did not open"));
        return false;
    }
    In::Pause(50);
    QAction *action = shown->findChild<QAction *>(item);
    // findChild only finds actions that the menu owns. An action created elsewhere and merely
    // added to the menu is not its child, so the menu's own action list is searched by name as
    // well.
    if (!action)
        for (QAction *candidate : shown->actions())
            if (candidate->objectName() == item)
                action = candidate;
    if (!action || !action->isEnabled() || !action->isVisible()) {
        m_notes.append(QStringLiteral("no item %1 to choose").arg(item));
        // Escape closes the menu that has just opened; left up, it would swallow the next action's
        // click.
        In::Key(Qt::Key_Escape);
        return false;
    }
    return click(shown, shown->actionGeometry(action).center());
}

bool TOperatorCheck::clickListRow(const QString &name, int row, const QString &where, Qt::KeyboardModifiers modifiers)
{
    QAbstractItemView *view = list(name);
    if (!view || row < 0 || row >= view->model()->rowCount())
        return false;
    // Only the word "head" asks RowPoint for the point at 4. Other words, such as "text", pass -1
    // for it.
    const QPoint at = In::RowPoint(view, row, where == QLatin1String("head") ? 4 : -1);
    return click(view->viewport(), at, Qt::LeftButton, modifiers);
}

bool TOperatorCheck::wheel(const QString &name, int notches)
{
    QAbstractItemView *view = list(name);
    if (!view || !view->isVisible())
        return false;
    if (In::Wheel(view->viewport(), view->viewport()->rect().center(), notches))
        return true;
    // A missed turn of the wheel is only noted. Unlike click, this does not set m_missed.
    m_notes.append(QStringLiteral("missed: ") + In::LastMiss());
    return false;
}

// Replaces the text of the reference box. The word after says what follows: "tab" moves on out of
// the box, and another word, such as "stay", leaves the focus in it, which matters to a later
// Enter or arrow key.
bool TOperatorCheck::typeReference(const QString &text, const QString &after)
{
    QLineEdit *edit = Inside(form()).EFastInput;
    if (!edit->isVisible())
        return false;
    if (!clickCentre(edit))
        return false;
    // Ctrl+A selects the old reference, so the first typed character replaces it instead of adding
    // to it.
    key(Qt::Key_A, Qt::ControlModifier);
    In::Type(text);
    In::Pause(50);
    if (after == QLatin1String("tab"))
        key(Qt::Key_Tab);
    return true;
}

bool TOperatorCheck::quickInput(const QString &which, const QString &text)
{
    // The key takes the box; the text typed over what it held.
    TMainForm &f = form();
    const int keys[] = {Qt::Key_F7, Qt::Key_F8, Qt::Key_F9};
    const QStringList names = {"book", "chapter", "verse"};
    // The names, the keys and the boxes share one index and must stay in the same order. "verse"
    // is at index 2, which gives F9 here and EVersFastInput below. An unknown name gives -1 and
    // returns before a key is pressed.
    const int index = int(names.indexOf(which));
    if (index < 0)
        return false;
    key(keys[index]);
    In::Pause(30);
    QLineEdit *edits[] = {Inside(f).EBookFastInput, Inside(f).EChaptFastInput, Inside(f).EVersFastInput};
    // Typing goes to whatever has the focus. If the key did not bring the box forward, Ctrl+A and
    // the text would overwrite another control's content, so the method stops here.
    if (!edits[index]->hasFocus()) {
        m_notes.append(QStringLiteral("the %1 box did not take the focus").arg(which));
        return false;
    }
    key(Qt::Key_A, Qt::ControlModifier);
    In::Type(text);
    return true;
}

bool TOperatorCheck::search(const QString &words)
{
    QLineEdit *edit = Inside(form()).SearchPanel->SearchBox();
    if (!edit->isVisible())
        return false;
    if (!clickCentre(edit))
        return false;
    key(Qt::Key_A, Qt::ControlModifier);
    In::Type(words);
    // The results come back from the search thread.
    In::WaitFor(
        [this] {
            // A disabled result list is read as a search still under way. The songs page's own
            // list is asked for only while songs() gives a frame. If three seconds pass first, the
            // method goes on all the same.
            return Inside(form()).SearchPanel->ResultList()->isEnabled() && (!songs() || songs()->LBSearchRes->isEnabled());
        },
        3000);
    In::Pause(100);
    // True means that the words were typed, not that results arrived.
    return true;
}

// Makes one change inside the open settings dialog, on the page its caller has already brought to
// the front. The change is a word, in two cases followed by a folder name. The controls are looked
// up by object name, and one that is not there leaves the change undone.
void TOperatorCheck::changeSetting(QWidget *dialog, const QString &change)
{
    const auto child = [dialog](const char *name) { return dialog->findChild<QWidget *>(QString::fromLatin1(name)); };
    // Clicks the box, selects all and types, so the new text replaces the old. A null or missed
    // box is left alone, so nothing is typed into some other control.
    const auto typeInto = [this](QWidget *edit, const QString &text) {
        if (edit && clickCentre(edit)) {
            key(Qt::Key_A, Qt::ControlModifier);
            In::Type(text);
        }
    };
    if (change == QLatin1String("fade")) {
        auto *edit = qobject_cast<QLineEdit *>(child("ECrossfadeTime"));
        // The value flips between two numbers so that the change is a real one: 80 becomes 120,
        // and 120 or another value becomes 80.
        if (edit)
            typeInto(edit, edit->text() == QLatin1String("80") ? QStringLiteral("120") : QStringLiteral("80"));
    } else if (change == QLatin1String("separator")) {
        clickCentre(child("CBSeparatorTenVerses"));
    } else if (change == QLatin1String("bold")) {
        clickCentre(child("JvgSBQuoteBold"));
    } else if (change == QLatin1String("quote-italic")) {
        clickCentre(child("JvgSBQuoteItalic"));
    } else if (change == QLatin1String("refer-bold")) {
        clickCentre(child("JvgSBRefBold"));
    } else if (change == QLatin1String("line-up") || change == QLatin1String("line-down")) {
        if (auto *slider = qobject_cast<QSlider *>(child("TBLineInterval"))) {
            // The value is read before the click, since the click on the slider's centre can
            // already move it before the arrow key does.
            const int was = slider->value();
            if (clickCentre(slider)) {
                // The click pages the slider; the keys set it where the operator wants it.
                key(change == QLatin1String("line-up") ? Qt::Key_Right : Qt::Key_Left);
            }
            // Where the handle lay decides which way the click paged it.
            m_notes.append(QStringLiteral("line interval %1 -> %2").arg(was).arg(slider->value()));
        }
    } else if (change == QLatin1String("size")) {
        // The live window's own rectangle (the custom one of the settings),
        // between its first size and a smaller one of the same shape.
        auto *width = qobject_cast<QSpinBox *>(child("JvSECustomWidth"));
        auto *height = qobject_cast<QSpinBox *>(child("JvSECustomHeight"));
        if (width && height && width->isVisible()) {
            // The width alone decides the direction. At LiveRect's width the boxes get 560 by 315,
            // and at another width they go back to LiveRect's size, so two such changes in a row
            // return to the start.
            const bool first = width->value() == TOperatorScene::LiveRect.width();
            typeInto(width, QString::number(first ? 560 : TOperatorScene::LiveRect.width()));
            typeInto(height, QString::number(first ? 315 : TOperatorScene::LiveRect.height()));
        } else {
            m_notes.append(QStringLiteral("the live window's rectangle is not offered"));
        }
    } else if (change == QLatin1String("monitor")) {
        // Another display chosen, then the rectangle of the settings again.
        if (auto *monitors = qobject_cast<QComboBox *>(child("CBMonitors")); monitors && monitors->count() > 1) {
            const int was = monitors->currentIndex();
            // Visits another display and then the one that was chosen: from index 0 the targets
            // are 1 and 0, from index 2 they are 0 and 2. The combo box ends on its first choice
            // when both picks land.
            for (int target : {was == 0 ? 1 : 0, was}) {
                if (!clickCentre(monitors))
                    break;
                QAbstractItemView *popup = monitors->view();
                // The popup list is a widget of its own, and its rows can be clicked only once it
                // is on the screen.
                if (!In::WaitFor([popup] { return popup->isVisible(); }, 2000))
                    break;
                In::Pause(80);
                click(popup->viewport(), In::RowPoint(popup, target));
                In::Pause(120);
            }
        }
    } else if (change == QLatin1String("default-keys")) {
        clickCentre(child("PSBDefaultHotKey"));
    } else if (change == QLatin1String("add-folder")) {
        // The answer is queued before the click, because the folder question comes up while the
        // click is being handled.
        m_fileAnswers.append(TOperatorScene::ExtraPictureFolder());
        clickCentre(child("SBAddPath"));
    } else if (change == QLatin1String("remove-folder")) {
        auto *folders = qobject_cast<QListWidget *>(child("LBBackPict"));
        // A missing list ends the loop at once through the null test in its condition. The loop
        // stops after the first matching folder, since deleting a row shifts the rows behind it.
        for (int row = 0; folders && row < folders->count(); ++row)
            if (folders->item(row)->text().contains(QLatin1String("Photos"))) {
                click(folders->viewport(), In::RowPoint(folders, row));
                clickCentre(child("SBDelPath"));
                break;
            }
    } else if (change.startsWith(QLatin1String("module-away:")) || change.startsWith(QLatin1String("module-back:"))) {
        // Both prefixes are twelve characters long, so one mid(12) serves them: "module-away:KJV"
        // and "module-back:KJV" both leave "KJV".
        const QString folder = change.mid(12);
        auto *modules = qobject_cast<QTreeWidget *>(child("LVBiblesPath"));
        if (!modules)
            return;
        if (change.startsWith(QLatin1String("module-away:"))) {
            for (int row = 0; row < modules->topLevelItemCount(); ++row) {
                QTreeWidgetItem *item = modules->topLevelItem(row);
                // The closing slash is part of the match, so "KJV" finds Modules/KJV/ but not a
                // folder whose name merely begins with those letters.
                if (!item->text(mcPath).contains(QStringLiteral("Modules/") + folder + QLatin1Char('/')))
                    continue;
                // The row must be scrolled into view first. The rectangle of a row outside the
                // visible part lies outside the viewport, and a click there would not reach it.
                modules->scrollToItem(item);
                click(modules->viewport(), modules->visualItemRect(item).center());
                clickCentre(child("SBDelBiblePath"));
                break;
            }
        } else {
            // Bringing a module back answers the file question with the module's bibleqt.ini,
            // queued before the button that asks for it is clicked.
            m_fileAnswers.append(DataFolder + QStringLiteral("Modules/") + folder + QStringLiteral("/bibleqt.ini"));
            clickCentre(child("SBAddBiblePath"));
        }
    }
    In::Pause(100);
}

// Opens the settings from the menu, makes the given changes in one dialog and closes it with OK or
// Cancel. On the way it reads the fonts, line interval and window size the dialog shows, before
// and after the changes, so that perform can tell whether the live slide may be redrawn.
bool TOperatorCheck::settings(const QList<QPair<int, QString>> &changes, bool ok)
{
    return withModal([this] { chooseMenu(QStringLiteral("N13"), QStringLiteral("NSettings")); },
                     [&](QWidget *modal) {
                         auto *dialog = qobject_cast<TSettingsForm *>(modal);
                         if (!dialog) {
                             // Nothing is pressed in a dialog of another class. withModal finds it
                             // still open after this return and closes it with Escape.
                             m_notes.append(QStringLiteral("another dialog than the settings opened"));
                             return;
                         }
                         QTabBar *tabs = dialog->PCSettings->tabBar();
                         const auto openPage = [&](int pageIndex) {
                             // A page number past the last tab is ignored, and the changes are
                             // then tried on the page already in front.
                             if (pageIndex < tabs->count())
                                 click(tabs, tabs->tabRect(pageIndex).center());
                             In::Pause(100);
                         };
                         // value(0) gives a default pair for an empty list, so settings without
                         // any change still opens page 0.
                         openPage(changes.value(0).first);
                         // The settings the live slide takes its look from, as
                         // the dialog shows them.
                         const auto readLook = [dialog](QMap<QString, int> &look, QSize &size) {
                             for (const char *name : {"JvgSBQuoteBold", "JvgSBQuoteItalic", "JvgSBQuoteUnderline",
                                                      "JvgSBRefBold", "JvgSBRefItalic", "JvgSBRefUnderline"}) {
                                 auto *button = dialog->findChild<QToolButton *>(QString::fromLatin1(name));
                                 // A missing button counts as not checked, so each reading holds
                                 // the same six names and two readings can be compared as whole
                                 // maps.
                                 look[QString::fromLatin1(name)] = button && button->isChecked() ? 1 : 0;
                             }
                             if (auto *slider = dialog->findChild<QSlider *>(QStringLiteral("TBLineInterval")))
                                 look[QStringLiteral("line")] = slider->value();
                             // The map holds numbers only, so the font's name goes into the key:
                             // Arial is stored as "quote-font:Arial" with the value 1. Choosing
                             // another font gives another key, and the two maps then differ.
                             if (auto *box = dialog->findChild<QComboBox *>(QStringLiteral("JvFontCBQuote")))
                                 look[QStringLiteral("quote-font:") + box->currentText()] = 1;
                             auto *monitors = dialog->findChild<QComboBox *>(QStringLiteral("CBMonitors"));
                             auto *width = dialog->findChild<QSpinBox *>(QStringLiteral("JvSECustomWidth"));
                             auto *height = dialog->findChild<QSpinBox *>(QStringLiteral("JvSECustomHeight"));
                             // The custom rectangle counts only while the first entry of the
                             // monitor list is chosen. Otherwise size is left as it came in, which
                             // is why each caller fills it with m_outputSize before the reading.
                             if (monitors && monitors->currentIndex() == 0 && width && height)
                                 size = QSize(width->value(), height->value());
                         };
                         // The fonts page shows and sets the fonts of the
                         // page in front; the live slide looks as those of
                         // the page it was shown from.
                         const int mode = page();
                         if (!m_modeLooks.contains(mode)) {
                             // The first time: the look that page's slides had.
                             const QString unknown = lookKey();
                             QSize size = m_outputSize;
                             // The subscript creates the page's entry, so from here on
                             // contains(mode) is true and lookKey can give another key than the
                             // one kept in unknown just before.
                             readLook(m_modeLooks[mode], size);
                             // The size is taken over when none was known, or when this is the
                             // first page whose look is read. Later pages leave the remembered
                             // size as it is, because the window's size is one for all pages.
                             if (!m_outputSize.isValid() || m_modeLooks.size() == 1)
                                 m_outputSize = size;
                             // What was recorded before the look was known moves from the old key
                             // to the new one, so it still answers for slides with the same look.
                             if (m_looks.contains(unknown))
                                 m_looks.insert(lookKey(), m_looks.take(unknown));
                         } else {
                             QMap<QString, int> shown;
                             QSize size = m_outputSize;
                             readLook(shown, size);
                             // A difference is only noted here. The remembered look of the page
                             // changes when the dialog is confirmed with OK, further down.
                             if (shown != m_modeLooks.value(mode))
                                 m_notes.append(QStringLiteral("the fonts page of page %1 shows other fonts than were "
                                                               "last confirmed there")
                                                    .arg(mode));
                         }
                         // Taken before the first change, as the starting point for m_lookChanged.
                         const QString look = lookKey();
                         // Each change on its page, one after another in the same dialog.
                         for (qsizetype i = 0; i < changes.size(); ++i) {
                             // The first change's page was opened before the look was read, so
                             // only the later ones need a click on a tab.
                             if (i > 0)
                                 openPage(changes[i].first);
                             changeSetting(dialog, changes[i].second);
                         }
                         // The values must be read now, while the dialog still stands; after the
                         // click on OK it may be gone. With Cancel nothing is read, and the
                         // remembered look and size stay as they were.
                         if (ok) {
                             QMap<QString, int> chosen;
                             QSize size = m_outputSize;
                             readLook(chosen, size);
                             m_modeLooks[mode] = chosen;
                             m_outputSize = size;
                             // The keys are compared, not the number of clicks, so a change that
                             // leaves the look as it was does not count as a change.
                             m_lookChanged = lookKey() != look;
                         }
                         clickCentre(ok ? dialog->BBOk : dialog->BBCancel);
                     });
}

// Opens the picker for the slide's or the common background and clicks one of the pictures on
// view. The cell number is a plain draw made without knowing how many pictures there are, so it is
// folded into the number of cells found.
bool TOperatorCheck::pickPicture(bool common, int cell)
{
    TMainForm &f = form();
    TDIBFlowImages *picker = common ? Inside(f).BackgroundChoices->CommonPicker() : Inside(f).BackgroundChoices->SlidePicker();
    if (!clickCentre(common ? StylePanelProbe(Inside(f).StylePanel).PngSBSelCommonBg() : StylePanelProbe(Inside(f).StylePanel).PngSBSelSlideBg()))
        return false;
    TDIBFlowImagesForm *window = picker->Form();
    // The window must be active as well as visible, since a missed search of its grid sends Escape
    // to whatever has the keyboard.
    if (!In::WaitFor([window] { return window->isVisible() && window->isActiveWindow(); }, 3000)) {
        m_notes.append(QStringLiteral("the picker did not open"));
        return false;
    }
    In::Pause(150);
    // The cells the operator sees, in reading order.
    window->LayoutGrid();
    QList<QPoint> cells;
    QList<int> seen;
    // The loop runs one row past Rows() to catch a row that is only partly on view. The height
    // test below drops the cells whose centre lies under the visible area.
    for (int row = 0; row <= window->Rows(); ++row)
        for (int column = 0; column < window->Columns(); ++column) {
            // The centre of the cell: with cells 100 wide, column 2 gives 200 + 50 = 250.
            const QPoint at(window->ItemWidth() * column + window->ItemWidth() / 2,
                            window->ItemHeight() * row + window->ItemHeight() / 2);
            if (at.y() >= window->DIBIC->height())
                continue;
            // HitTest says which picture lies at the point, and a negative index means none. The
            // list of seen indexes keeps a picture that answers at two points from being counted
            // twice and so drawn more often.
            const int index = window->HitTest(at.x(), at.y());
            if (index >= 0 && !seen.contains(index)) {
                seen.append(index);
                cells.append(at);
            }
        }
    if (cells.isEmpty()) {
        In::Key(Qt::Key_Escape);
        return false;
    }
    // With five pictures on view, cell 7 becomes 7 % 5 = 2, the third one. The division needs at
    // least one cell, which the return above makes sure of.
    click(window->DIBIC, cells[cell % cells.size()]);
    In::Pause(150);
    // A picker that stays open after the choice is closed with its own button, so it does not
    // cover the main window for the next action.
    if (window->isVisible())
        clickCentre(window->PngSBBClose);
    return true;
}

bool TOperatorCheck::pickTemplate(int index)
{
    QComboBox *box = StylePanelProbe(Inside(form()).StylePanel).CBAnimScheme();
    // The click on the box comes last in this condition, so an index past the end returns before
    // the list is opened and nothing is left hanging open.
    if (!box->isVisible() || index >= box->count() || !clickCentre(box))
        return false;
    QAbstractItemView *popup = box->view();
    if (!In::WaitFor([popup] { return popup->isVisible(); }, 2000)) {
        m_notes.append(QStringLiteral("the template list did not open"));
        return false;
    }
    In::Pause(100);
    return click(popup->viewport(), In::RowPoint(popup, index));
}

// Opens the slide designer, plays its animation once and closes it again without changing anything
// in it.
bool TOperatorCheck::designer()
{
    return withModal([this] { chooseMenu(QStringLiteral("N13"), QStringLiteral("NSlideConstr")); },
                     [&](QWidget *modal) {
                         auto *designer = qobject_cast<TSlideConstructorForm *>(modal);
                         if (!designer) {
                             m_notes.append(QStringLiteral("another dialog than the designer opened"));
                             return;
                         }
                         TOutScreenForm *canvas = designer->Canvas;
                         if (clickCentre(designer->BBAnimation)) {
                             // The start is awaited before the end. Without this first wait the
                             // second one could find the animation not yet running and the phase
                             // still at 0, and pass before anything had played.
                             In::WaitFor([canvas] { return canvas->AnimationRunning(); }, 3000);
                             In::WaitFor([canvas] { return !canvas->AnimationRunning() && canvas->FPhase == 0; },
                                         8000);
                         }
                         In::Pause(100);
                         // Closes the designer here, so withModal does not find it open and add a
                         // note about it.
                         In::Key(Qt::Key_Escape);
                     });
}

// Adds what the current page offers to the plan. The Text page, page 1, has a button for it; the
// verse list and the songs' parts do it through the MIAddToPlan item of their context menus.
bool TOperatorCheck::planAdd()
{
    TMainForm &f = form();
    if (page() == 1) {
        return Inside(f).TSText->SBAddTextToPlan->isEnabled() && clickCentre(Inside(f).TSText->SBAddTextToPlan);
    }
    QAbstractItemView *view = page() == 0 ? static_cast<QAbstractItemView *>(Inside(f).LBVerse)
                              : songs()   ? static_cast<QAbstractItemView *>(songs()->LBText)
                                          : nullptr;
    QMenu *menu = page() == 0 ? Inside(f).PMVerseContext : songs() ? songs()->PMTextContext : nullptr;
    // On the songs pages view and menu stay null when there is no songs frame. An empty list is
    // refused as well, since there is no row to right-click.
    if (!view || !menu || !view->isVisible() || view->model()->rowCount() == 0)
        return false;
    // Where the selection is, or the first row.
    const int row = view->currentIndex().isValid() ? view->currentIndex().row() : 0;
    return contextMenu(view, row, menu, QStringLiteral("MIAddToPlan"));
}

bool TOperatorCheck::planMove(bool up)
{
    TMainForm &f = form();
    QAction *action = up ? JournalPanelProbe(Inside(f).JournalPanel).TBPlanUp() : JournalPanelProbe(Inside(f).JournalPanel).TBPlanDown();
    // The toolbar creates the button for its action, so the button is looked up through the action
    // and clicked like any other widget. A disabled action returns false without a click.
    QWidget *button = JournalPanelProbe(Inside(f).JournalPanel).TBPlan()->widgetForAction(action);
    return action->isEnabled() && button && clickCentre(button);
}

// Queues the answers for the file question and the yes-or-no question, then clicks the plan's open
// or save button. Both answers must be waiting before the click, because the questions are asked
// while it is being handled.
bool TOperatorCheck::planFile(bool load, const QString &file, bool emptyFirst)
{
    TMainForm &f = form();
    // An empty name queues an optional without a value, which is different from a path that is
    // empty. Other names are taken as files in the plans folder under DataFolder.
    m_fileAnswers.append(file.isEmpty() ? std::optional<QString>() : DataFolder + QStringLiteral("plans/") + file);
    // For a load the answer says whether the old plan is emptied first: "empty" gives mrYes,
    // another word gives mrNo and the file's rows are added. For a save the answer is mrYes.
    m_boxAnswers.append(load ? (emptyFirst ? mrYes : mrNo) : mrYes);
    QWidget *button = JournalPanelProbe(Inside(f).JournalPanel).TBPlan()->widgetForAction(load ? JournalPanelProbe(Inside(f).JournalPanel).TBPlanOpen()
                                                                    : JournalPanelProbe(Inside(f).JournalPanel).TBPlanSave());
    return button && clickCentre(button);
}

bool TOperatorCheck::typeText(const QString &field, const QString &text)
{
    TMainForm &f = form();
    // Only "header" means the title line; another word means the body.
    QWidget *edit = field == QLatin1String("header") ? static_cast<QWidget *>(Inside(f).TSText->ETextHeader)
                                                     : static_cast<QWidget *>(Inside(f).TSText->MText);
    if (!edit->isVisible() || !clickCentre(edit))
        return false;
    // A header is typed over the old one. In the body the cursor goes to the end, so new lines are
    // added and the text grows from one action to the next.
    if (field == QLatin1String("header"))
        key(Qt::Key_A, Qt::ControlModifier);
    else
        key(Qt::Key_End, Qt::ControlModifier);
    In::Type(text);
    return true;
}

void TOperatorCheck::tidyUp()
{
    // A menu, a list or a picker left open, a dialog left up: the operator
    // closes it before going on.
    for (int i = 0; i < 3; ++i) {
        // The popup is looked for before the modal dialog, because an open popup takes the
        // keyboard and would get the Escape first. Each round closes one window at most, and three
        // rounds cover a menu or list open over a dialog.
        QWidget *open = QApplication::activePopupWidget();
        if (!open)
            open = QApplication::activeModalWidget();
        if (!open)
            break;
        m_notes.append(QStringLiteral("%1 was left open; Escape")
                           .arg(open->objectName().isEmpty() ? QString::fromLatin1(open->metaObject()->className())
                                                             : open->objectName()));
        In::Key(Qt::Key_Escape);
        In::Pause(100);
    }
    // The two pickers are looked at on their own, whatever the rounds above found, and are closed
    // with their close button instead of Escape.
    for (TDIBFlowImages *picker : {Inside(form()).BackgroundChoices->SlidePicker(), Inside(form()).BackgroundChoices->CommonPicker()})
        if (picker->Form()->isVisible()) {
            m_notes.append(QStringLiteral("a picker was left open; closed"));
            clickCentre(picker->Form()->PngSBBClose);
        }
}

// ===========================================================================
// Restarts

bool TOperatorCheck::restart(const QString &how)
{
    // The songs plugin's frames belong to the old run of the program. The list is released first
    // and the plugin registered afresh, so the new run builds its own frames.
    const auto again = [] {
        ReleasePluginFrameList();
        RegisterSongsPlugin();
    };
    if (how == QLatin1String("menu")) {
        // The operator ends the program from its menu; the windows go with
        // the program object.
        chooseMenu(QStringLiteral("N1"), QStringLiteral("N2"));
        // Waits for the main window to go, so the restart below does not begin while the program
        // is still closing itself.
        In::WaitFor([this] { return !form().isVisible(); }, 5000);
    }
    bool started = false;
    if (how == QLatin1String("process")) {
        // Here stopping and starting are separate steps, because startElsewhere has to run while
        // this program is down. Its notes join this run's notes, and the plugin is registered
        // again before Resume brings the program back.
        m_program->Stop();
        ReleasePluginFrameList();
        m_notes += startElsewhere();
        RegisterSongsPlugin();
        started = m_program->Resume();
    } else {
        // Both "menu" and "direct" come through here. Restart is given the lambda so that the
        // plugin is renewed at the point in the restart where Restart calls it.
        started = m_program->Restart(again);
    }
    if (!started)
        m_notes.append(QStringLiteral("the program did not become active after its start"));
    // Searches and references need the modules loaded, so the next action waits up to thirty
    // seconds for them. Running out of time does not change the result, which tells only about the
    // start.
    In::WaitFor([this] { return AllModulesSearchable(form()); }, 30000);
    // The live window is a new one, where the settings put it.
    m_liveRect = TOperatorScene::LiveRect;
    // The position comes from the scene's LiveRect, and only the size is replaced by the one last
    // confirmed in the settings. While no size has been read, m_outputSize is not valid and
    // LiveRect stays whole.
    if (m_outputSize.isValid())
        m_liveRect.setSize(m_outputSize);
    // Each page's chosen picture is checked by its file from now on.
    for (auto it = m_chosenBackground.begin(); it != m_chosenBackground.end(); ++it)
        it.value() = 0;
    return started;
}

// ===========================================================================
// Performing

TOperatorCheck::TCheckKind TOperatorCheck::performLive(const QString &command)
{
    // Given together: queued behind one another, none handled before the next.
    TMainForm &f = form();
    const auto press = [this](int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        ensureKeyboard();
        In::PostKey(key, modifiers);
    };
    // Posts the click rather than waiting for its effect. A miss sets m_missed, but performLive
    // still returns the kind the command would have had, so the caller must look at the flag as
    // well.
    const auto button = [this](QWidget *widget) {
        if (!In::PostClick(widget, widget->rect().center())) {
            m_notes.append(QStringLiteral("missed: ") + In::LastMiss());
            m_missed = true;
        }
    };
    if (command == QLatin1String("f5")) {
        press(Qt::Key_F5);
        return ckShow;
    }
    if (command == QLatin1String("show-button")) {
        button(PreviewAreaProbe(Inside(f).PreviewArea).SBShowOutScr());
        return ckShow;
    }
    if (command == QLatin1String("esc")) {
        press(Qt::Key_Escape);
        return ckHide;
    }
    if (command == QLatin1String("hide-button")) {
        button(PreviewAreaProbe(Inside(f).PreviewArea).SBHideOutScr());
        return ckHide;
    }
    if (command == QLatin1String("next") || command == QLatin1String("prev")) {
        button(command == QLatin1String("prev") ? PreviewAreaProbe(Inside(f).PreviewArea).PSBAllPrev() : PreviewAreaProbe(Inside(f).PreviewArea).PSBAllNext());
        return ckStep;
    }
    if (command == QLatin1String("blank")) {
        press(Qt::Key_F5, Qt::ControlModifier);
        return ckBlank;
    }
    if (command == QLatin1String("black")) {
        press(Qt::Key_F12);
        return ckBlack;
    }
    if (command == QLatin1String("common")) {
        press(Qt::Key_F9, Qt::ControlModifier);
        return ckCommon;
    }
    // An unknown word sends nothing to the program, so the matching check is that nothing changed.
    m_notes.append(QStringLiteral("unknown command %1").arg(command));
    return ckStill;
}

// Carries out one action and says what may have changed: ckStill for an action that must leave the
// live window alone, another kind for the live effect it should have. The results of the hands are
// mostly dropped here, since misses travel through m_notes and m_missed. Where the effect depends
// on the page, before is used, because the action itself may already have changed the state.
TOperatorCheck::TCheckKind TOperatorCheck::perform(const TOperatorAction &a, const TModelState &before)
{
    TMainForm &f = form();
    const QString &kind = a.Kind;
    // An unknown or empty word means no modifier, which is how the generator writes a plain key.
    const auto modifiers = [](const QString &word) {
        return word == QLatin1String("shift") ? Qt::ShiftModifier
               : word == QLatin1String("ctrl") ? Qt::ControlModifier
                                               : Qt::NoModifier;
    };
    if (kind == QLatin1String("click")) {
        clickListRow(a.Arg(0), a.Arg(1).toInt(), a.Arg(2), modifiers(a.Arg(3)));
        return ckStill;
    }
    if (kind == QLatin1String("wheel")) {
        wheel(a.Arg(0), a.Arg(1) == QLatin1String("up") ? 1 : -1);
        return ckStill;
    }
    if (kind == QLatin1String("key")) {
        const QHash<QString, int> keys = {
            {"pageup", Qt::Key_PageUp}, {"pagedown", Qt::Key_PageDown}, {"home", Qt::Key_Home}, {"end", Qt::Key_End}};
        key(keys.value(a.Arg(0), Qt::Key_PageDown), modifiers(a.Arg(1)));
        return ckStill;
    }
    // The argument between these two says whether the reference was drawn as valid or invalid.
    // Typing it needs only the text and the word for what follows.
    if (kind == QLatin1String("type-reference")) {
        typeReference(a.Arg(0), a.Arg(2));
        return ckStill;
    }
    if (kind == QLatin1String("quick")) {
        quickInput(a.Arg(0), a.Arg(1));
        return ckStill;
    }
    if (kind == QLatin1String("search")) {
        search(a.Arg(0));
        return ckStill;
    }
    if (kind == QLatin1String("search-switch")) {
        // A search, another first translation, the next search.
        search(a.Arg(0));
        // The click goes near the left end of the tab: 8 pixels in, or the middle of a tab
        // narrower than 16. A tab 10 wide is clicked at 5, so the point never leaves the tab.
        const TCoolTabSet::TTabSpan span = Inside(f).CTSBooks->TabSpan(a.Arg(1).toInt());
        if (Inside(f).CTSBooks->isVisible())
            click(Inside(f).CTSBooks, QPoint(span.Left + qMin(8, span.Width / 2), Inside(f).CTSBooks->height() / 2));
        In::Pause(100);
        search(a.Arg(2));
        return ckStill;
    }
    if (kind == QLatin1String("page")) {
        const int index = a.Arg(0).toInt();
        if (a.Arg(1) == QLatin1String("key")) {
            // Qt's digit keys have consecutive codes, so index 0 becomes Ctrl+1 and index 2
            // becomes Ctrl+3.
            key(Qt::Key_1 + index, Qt::ControlModifier);
        } else {
            QTabBar *tabs = Inside(f).MainPageControl->tabBar();
            click(tabs, tabs->tabRect(index).center());
        }
        return ckStill;
    }
    if (kind == QLatin1String("module")) {
        const int tab = a.Arg(0).toInt();
        const TCoolTabSet::TTabSpan span = Inside(f).CTSBooks->TabSpan(tab);
        // A plain click chooses the first translation; with Ctrl held it chooses the second one.
        click(Inside(f).CTSBooks, QPoint(span.Left + qMin(8, span.Width / 2), Inside(f).CTSBooks->height() / 2), Qt::LeftButton,
              a.Arg(1) == QLatin1String("second") ? Qt::ControlModifier : Qt::NoModifier);
        return ckStill;
    }
    if (kind == QLatin1String("settings")) {
        // "settings PAGE CHANGE ok|cancel [PAGE CHANGE]": a second change
        // made in the same dialog follows the button.
        QList<QPair<int, QString>> changes = {{a.Arg(0).toInt(), a.Arg(1)}};
        // The arguments "0 size ok 3 bold" hold a second pair at places 3 and 4. The test on i + 1
        // leaves out a page number that has no change behind it.
        for (qsizetype i = 3; i + 1 < a.Args.size(); i += 2)
            changes.append({a.Arg(int(i)).toInt(), a.Arg(int(i + 1))});
        const bool ok = a.Arg(2) == QLatin1String("ok");
        // Cleared before the dialog opens, so that a dialog that never came up, or one that was
        // cancelled, cannot leave the answer of an earlier settings action standing.
        m_lookChanged = false;
        const QSize size = m_outputSize;
        settings(changes, ok);
        if (m_outputSize != size)
            // The previews take the new shape: each page's chosen picture is
            // checked by its file from now on.
            for (auto it = m_chosenBackground.begin(); it != m_chosenBackground.end(); ++it)
                it.value() = 0;
        // m_away follows what was confirmed, so a cancelled change is not counted. The test with
        // contains keeps a folder from being listed twice when it is taken away again, and the
        // generator draws from this list what to bring back.
        for (const auto &[settingsPage, change] : changes) {
            if (ok && change.startsWith(QLatin1String("module-away:")) && !m_away.contains(change.mid(12)))
                m_away.append(change.mid(12));
            if (ok && change.startsWith(QLatin1String("module-back:")))
                m_away.removeAll(change.mid(12));
        }
        // A setting the live slide takes its look from may draw it anew;
        // nothing else may change it.
        return m_lookChanged ? ckRestyle : ckStill;
    }
    if (kind == QLatin1String("slide-bg")) {
        pickPicture(false, a.Arg(0).toInt());
        return ckStill;
    }
    if (kind == QLatin1String("common-bg")) {
        pickPicture(true, a.Arg(0).toInt());
        return ckCommon;
    }
    if (kind == QLatin1String("slide-aspect")) {
        clickCentre(StylePanelProbe(Inside(f).StylePanel).PSBSelSlideBgAspectRatio());
        return ckStill;
    }
    if (kind == QLatin1String("common-to-slide")) {
        clickCentre(StylePanelProbe(Inside(f).StylePanel).PSBCommonBgToSlideBg());
        return ckStill;
    }
    if (kind == QLatin1String("slide-to-common")) {
        clickCentre(StylePanelProbe(Inside(f).StylePanel).PSBSlideBgToCommonBg());
        return ckCommon;
    }
    if (kind == QLatin1String("template")) {
        pickTemplate(a.Arg(0).toInt());
        return ckStill;
    }
    if (kind == QLatin1String("style-switch")) {
        QCheckBox *boxes[] = {StylePanelProbe(Inside(f).StylePanel).CBOutLineActive(), StylePanelProbe(Inside(f).StylePanel).CBShadowActive(), StylePanelProbe(Inside(f).StylePanel).CBPageSubDiv(),
                              StylePanelProbe(Inside(f).StylePanel).CBVersSubDiv(), StylePanelProbe(Inside(f).StylePanel).CBWordWrap()};
        // The boxes are matched by object name, the same names the generator draws. A name that
        // fits none clicks nothing.
        for (QCheckBox *box : boxes)
            if (box->objectName() == a.Arg(0))
                clickCentre(box);
        return ckStill;
    }
    if (kind == QLatin1String("style-colour")) {
        // The colour is queued before the button is clicked, since the click is what asks for it.
        m_colourAnswers.append(QColor(a.Arg(1)));
        const QHash<QString, TStyleColor> which = {
            {"text", scText}, {"refer", scRefer}, {"outline", scOutline}, {"shadow", scShadow}};
        clickCentre(StylePanelProbe(Inside(f).StylePanel).ColorButton(which.value(a.Arg(0), scText)));
        return ckStill;
    }
    if (kind == QLatin1String("designer")) {
        designer();
        return ckStill;
    }
    if (kind == QLatin1String("plan-add")) {
        planAdd();
        return ckStill;
    }
    if (kind == QLatin1String("plan-move")) {
        planMove(a.Arg(0) == QLatin1String("up"));
        return ckStill;
    }
    if (kind == QLatin1String("plan-load") || kind == QLatin1String("plan-save")) {
        planFile(kind == QLatin1String("plan-load"), a.Arg(0), a.Arg(1) == QLatin1String("empty"));
        return ckStill;
    }
    if (kind == QLatin1String("plan-new") || kind == QLatin1String("plan-delete")) {
        QAction *action = kind == QLatin1String("plan-new") ? JournalPanelProbe(Inside(f).JournalPanel).TBPlanNew() : JournalPanelProbe(Inside(f).JournalPanel).TBPlanDel();
        // "yes" queues mrYes and another word mrNo, ready for the question that the new or delete
        // button raises.
        m_boxAnswers.append(a.Arg(0) == QLatin1String("yes") ? mrYes : mrNo);
        if (QWidget *button = JournalPanelProbe(Inside(f).JournalPanel).TBPlan()->widgetForAction(action); button && action->isEnabled())
            clickCentre(button);
        return ckStill;
    }
    if (kind == QLatin1String("journal-menu")) {
        // A history or plan row's context menu: go to, delete, clear.
        m_boxAnswers.append(a.Arg(3) == QLatin1String("yes") ? mrYes : mrNo);
        // The menu is passed as null because it differs from list to list; contextMenu then takes
        // the one that pops up.
        contextMenu(list(a.Arg(0)), a.Arg(1).toInt(), nullptr, a.Arg(2));
        return ckStill;
    }
    if (kind == QLatin1String("copy-to-text")) {
        // The list must hold a row before std::clamp is used, since its upper limit must not be
        // below its lower one. A row drawn earlier may be past the end by now: row 30 in a list of
        // 25 becomes 24.
        if (Inside(f).LBVerse->isVisible() && Inside(f).LBVerse->count() > 0)
            contextMenu(Inside(f).LBVerse, std::clamp(a.Arg(0).toInt(), 0, Inside(f).LBVerse->count() - 1), Inside(f).PMVerseContext,
                        QStringLiteral("MICopyToText"));
        return ckStill;
    }
    if (kind == QLatin1String("edit-mode")) {
        // Each button leads to the other mode and only the one that can be used is on view, so
        // clicking the visible one switches back and forth.
        if (TSongsPluginFrame *frame = songs())
            clickCentre(frame->TBEditMode->isVisible() ? frame->TBEditMode : frame->TBViewMode);
        return ckStill;
    }
    if (kind == QLatin1String("text")) {
        typeText(a.Arg(0), a.Arg(1));
        return ckStill;
    }
    if (kind == QLatin1String("text-clear")) {
        clickCentre(Inside(f).TSText->SBClearText);
        return ckStill;
    }
    if (kind == QLatin1String("preview-step")) {
        clickCentre(a.Arg(0) == QLatin1String("prev") ? PreviewAreaProbe(Inside(f).PreviewArea).PSBPrewievPrev() : PreviewAreaProbe(Inside(f).PreviewArea).PSBPrewievNext());
        return ckStill;
    }
    if (kind == QLatin1String("link")) {
        // The box as the operator sees it after clicking it.
        clickCentre(StylePanelProbe(Inside(f).StylePanel).CBLinkSlides());
        In::Pause(30);
        // The state is read back from the box rather than flipped in memory, so a click that did
        // not land leaves the remembered state true to the screen.
        m_linked[page()] = StylePanelProbe(Inside(f).StylePanel).CBLinkSlides()->isChecked();
        m_notes.append(QStringLiteral("\"Связать\" of page %1 %2").arg(page()).arg(
            m_linked.value(page()) ? QStringLiteral("ticked") : QStringLiteral("not ticked")));
        return ckStill;
    }
    if (kind == QLatin1String("f6")) {
        key(Qt::Key_F6);
        return ckStill;
    }
    if (kind == QLatin1String("menu")) {
        // These two items open a modal dialog, which would hold up a plain chooseMenu. The other
        // items go without withModal, which would otherwise wait for a dialog that never comes.
        if (a.Arg(1) == QLatin1String("NTranslate") || a.Arg(1) == QLatin1String("N5"))
            // The translation editor and the About box: looked at, closed.
            withModal([&] { chooseMenu(a.Arg(0), a.Arg(1)); }, [](QWidget *) { In::Pause(100); In::Key(Qt::Key_Escape); });
        else
            chooseMenu(a.Arg(0), a.Arg(1));
        // An item that gives a live command asks for that command's check, but only if its clicks
        // landed; after a miss the live window has to stay as it was.
        for (const auto &[item, command] : LiveMenuItems)
            if (item == a.Arg(1) && !m_missed)
                return command == QLatin1String("show")    ? ckShow
                       : command == QLatin1String("hide")  ? ckHide
                       : command == QLatin1String("blank") ? ckBlank
                       : command == QLatin1String("black") ? ckBlack
                                                           : ckCommon;
        return ckStill;
    }
    if (kind == QLatin1String("arrow")) {
        const QHash<QString, int> keys = {
            {"up", Qt::Key_Up}, {"down", Qt::Key_Down}, {"left", Qt::Key_Left}, {"right", Qt::Key_Right}};
        const bool ctrl = a.Arg(1) == QLatin1String("ctrl");
        const bool vertical = a.Arg(0) == QLatin1String("up") || a.Arg(0) == QLatin1String("down");
        // Taken from what the operator set on that page, and not from the box on the screen. The
        // note holds both, so a difference between them can be seen in the report.
        const bool boxTicked = linked(before.Page);
        m_notes.append(QStringLiteral("\"Связать\" of page %1: %2 as the operator set it, %3 as shown")
                           .arg(before.Page)
                           .arg(boxTicked ? QStringLiteral("ticked") : QStringLiteral("not ticked"),
                                StylePanelProbe(Inside(f).StylePanel).CBLinkSlides()->isChecked() ? QStringLiteral("ticked")
                                                                        : QStringLiteral("not ticked")));
        // Done before the focus is read. If key were the first to call it, the main window might
        // be activated after the name was taken, and the name would not be the control that gets
        // the arrow.
        ensureKeyboard();
        const QString focus = focusName();
        key(keys.value(a.Arg(0), Qt::Key_Down), modifiers(a.Arg(1)));
        // The keys turn pages where the operator reads a list of texts to
        // show (the verse list, a song's parts) or types where to go (the
        // quick inputs and the search box, up and down, while the Bible
        // page's search results are not open); elsewhere they move in their
        // own control. The search box is the same box on the Songs page,
        // and its up and down turn that page's parts as well: the songs'
        // own hits under the parts do not take them, while Bible results
        // left open on their page do (they walk those, unseen). Which of
        // the preview alone and the live window too they turn follows the
        // page's own "Связать" box: left and right reach the live window
        // when Ctrl is held as the box is ticked, up and down when it is not.
        const bool typedWhere = vertical && !before.ResultsShown;
        const bool turns =
            (before.Page == 0 && focus == QLatin1String("LBVerse")) ||
            (before.Page == 0 && typedWhere &&
             QStringList{"EFastInput", "EVersFastInput", "ESearch"}.contains(focus)) ||
            (before.Page >= 2 && focus == QLatin1String("Songs.LBText")) ||
            (before.Page >= 2 && typedWhere && focus == QLatin1String("ESearch"));
        if (!turns)
            return ckStill;
        // With the box ticked, a plain Down gives false != true and reaches the live window, while
        // a plain Right gives false == true and turns the preview alone. Holding Ctrl swaps the
        // two, and so does clearing the tick.
        const bool reachesLive = vertical ? ctrl != boxTicked : ctrl == boxTicked;
        return reachesLive ? ckLiveStep : ckStill;
    }
    if (kind == QLatin1String("enter")) {
        ensureKeyboard();
        // Read before Return is pressed, because showing something can move the focus to another
        // control.
        const QString focus = focusName();
        key(Qt::Key_Return);
        // What Enter does follows the control that has the focus.
        if (before.Page == 1)
            // The body takes Enter as a line break; a row of the Text page's
            // history or plan is shown.
            return focus == QLatin1String("LBHistoryText") || focus == QLatin1String("LBPlanText") ? ckShow : ckStill;
        // In the search results Enter is the show command even on the row
        // that says nothing was found (the double click on that row is not):
        // the preview, which no hit moved, goes live.
        if (before.Page == 0 && (focus == QLatin1String("LBVerse") || focus == QLatin1String("EVersFastInput") ||
                                 focus == QLatin1String("EFastInput") || focus == QLatin1String("LBSearchRes")))
            return ckShow;
        if (before.Page >= 2 &&
            QStringList{"Songs.LBText", "Songs.LBSearchRes", "Songs.ETextFastInput"}.contains(focus))
            return ckShow;
        return ckStill;
    }
    if (kind == QLatin1String("restart")) {
        restart(a.Arg(0));
        return ckRestart;
    }
    // --- live commands ---
    if (kind == QLatin1String("show")) {
        const QString how = a.Arg(0);
        if (how == QLatin1String("f5"))
            key(Qt::Key_F5);
        else if (how == QLatin1String("button"))
            clickCentre(PreviewAreaProbe(Inside(f).PreviewArea).SBShowOutScr());
        else if (how == QLatin1String("dblclick")) {
            QAbstractItemView *view = list(a.Arg(1));
            const int row = a.Arg(2).toInt();
            // A replay shortened by hand can name a row the list does not
            // hold now: no click reaches the program, so nothing may change.
            if (!view || row >= view->model()->rowCount()) {
                m_notes.append(QStringLiteral("no row %1 in %2: nothing clicked").arg(row).arg(a.Arg(1)));
                return ckStill;
            }
            // The row that says nothing was found holds no verse: its double
            // click shows nothing, so the live window must stay as it was.
            const bool nothingFound =
                view == Inside(f).SearchPanel->ResultList() && SearchPanelProbe(Inside(f).SearchPanel).results()->SearchHits.isEmpty();
            // Whether the hit list was empty is decided before this double click, since the click
            // can set the program working and change what the lists hold.
            if (!In::DoubleClick(view->viewport(), In::RowPoint(view, row))) {
                m_notes.append(QStringLiteral("missed: ") + In::LastMiss());
                m_missed = true;
            }
            // A song's name, its group or a search hit of the songs page
            // shows nothing when double-clicked; neither does a part while
            // the songbook is edited (the part's editor opens).
            const QString name = a.Arg(1);
            if (nothingFound || name == QLatin1String("Songs.LBName") || name == QLatin1String("Songs.LBGroup") ||
                name == QLatin1String("Songs.LBSearchRes") ||
                (name == QLatin1String("Songs.LBText") && before.SongsEditing))
                return ckStill;
        }
        return ckShow;
    }
    if (kind == QLatin1String("hide")) {
        if (a.Arg(0) == QLatin1String("esc"))
            key(Qt::Key_Escape);
        else
            clickCentre(PreviewAreaProbe(Inside(f).PreviewArea).SBHideOutScr());
        return ckHide;
    }
    if (kind == QLatin1String("step")) {
        clickCentre(a.Arg(0) == QLatin1String("prev") ? PreviewAreaProbe(Inside(f).PreviewArea).PSBAllPrev() : PreviewAreaProbe(Inside(f).PreviewArea).PSBAllNext());
        return ckStep;
    }
    if (kind == QLatin1String("black")) {
        if (a.Arg(0) == QLatin1String("key"))
            key(Qt::Key_F12);
        else
            clickCentre(PreviewAreaProbe(Inside(f).PreviewArea).PSBBlackScreen());
        return ckBlack;
    }
    if (kind == QLatin1String("blank")) {
        if (a.Arg(0) == QLatin1String("key"))
            key(Qt::Key_F5, Qt::ControlModifier);
        else
            clickCentre(PreviewAreaProbe(Inside(f).PreviewArea).PSBBlankSlide());
        return ckBlank;
    }
    if (kind == QLatin1String("common")) {
        if (a.Arg(0) == QLatin1String("key"))
            key(Qt::Key_F9, Qt::ControlModifier);
        else
            clickCentre(StylePanelProbe(Inside(f).StylePanel).PngSBShowingBackGr());
        return ckCommon;
    }
    if (kind == QLatin1String("burst")) {
        // Commands one right after the other ("f5 20 next": F5, 20 ms, ▶▶):
        // each takes effect whole, in the order given.
        TOutcome result;
        // The forecast starts from the live window as it is: the same slide, and black if it is
        // black or on its way there. Each command below then changes the forecast in the order the
        // commands are sent.
        result.Slide = soSame;
        result.Black = m_view.Black == bkFadingIn || m_view.Black == bkBlack;
        bool slideShown = m_view.TextShown;
        bool missed = false;
        // What each command finds is what the ones before it left: a show or
        // a step that takes its source moves the keyboard to the verse list,
        // so a show given after it no longer comes from a red reference box.
        TModelState during = before;
        // Whether the live window holds the preview's text: a step while the
        // preview holds nothing new turns the page of the live window's own
        // slide, which is another one where it does not.
        bool liveIsPreview = LiveHoldsText(m_view, before.Preview.Texts);
        // Whether the live window holds the empty slide, shown or hidden: a
        // hide leaves it there for a step to turn and bring back.
        bool holdsBlank = LiveHoldsEmptySlide(m_view);
        // The preview's page as the steps of the burst leave it, and whether
        // one of them was given at its text's edge: the preview may hold
        // another verse from then on, whatever the live window shows between.
        int previewPage = before.Preview.Texts.Page;
        bool atEdge = false;
        for (int i = 0; i < a.Args.size(); ++i) {
            const QString word = a.Arg(i);
            bool number = false;
            const int gap = word.toInt(&number);
            // A word that reads as a number is a pause in milliseconds and not a command. A gap of
            // 0 adds no pause, so the next command is posted directly behind the one before.
            if (number) {
                if (gap > 0)
                    In::Pause(gap);
                continue;
            }
            // Cleared for each command so that the line after the call sees this command's miss
            // alone. The local variable missed gathers them and is written back after the loop.
            m_missed = false;
            const TCheckKind command = performLive(word);
            // The kinds are kept in the order they were given, one entry for each command, with
            // the word that gave it.
            m_commands.append({command, word});
            missed = missed || m_missed;
            switch (command) {
            case ckShow:
            case ckStep:
                // The red reference box refuses a show from itself, not a step.
                if (!during.Refused(command == ckShow)) {
                    const bool paged = command == ckStep && during.Page == 0;
                    // A step turns the live window's own slide only when there is one to turn, the
                    // preview has nothing new and the two differ. Take "blank esc next" with an
                    // unchanged preview on the Bible page: the blank sets holdsBlank, the hide
                    // clears slideShown, and the step then finds a held empty slide. So turns is
                    // true, and TurnedSlide becomes soBlank.
                    const bool turns =
                        paged && (slideShown || holdsBlank) && !during.PreviewDirty && !liveIsPreview;
                    // A step after one that turned the slide turns the same slide.
                    if (turns && !result.StepTurnsLiveSlide)
                        result.TurnedSlide = result.Slide == soBlank || !slideShown ? soBlank : soSame;
                    // This uses atEdge as the earlier steps left it, so it has to stand before the
                    // update below. A single step at the edge does not set it; the next one that
                    // turns the slide does.
                    result.StepsMayComeBack = turns && atEdge;
                    if (paged) {
                        const bool previous = word == QLatin1String("prev");
                        // With three pages and the preview on page 2, a "next" finds 2 >= 2 and is
                        // at the edge. Once set, atEdge stays set for the burst, so it does not
                        // matter that previewPage can then run below 0 or past the last page.
                        atEdge = atEdge || (previous ? previewPage <= 0 : previewPage >= before.Preview.Pages - 1);
                        previewPage += previous ? -1 : 1;
                    }
                    result.StepTurnsLiveSlide = turns;
                    result.Slide = soPreview;
                    slideShown = true;
                    during.Unresolved = false;
                    // When the step or show took the preview to the live window, both hold the
                    // same text and the empty slide is gone. After a step that turned the live
                    // window's own slide none of this holds, so the three values stay as they
                    // were.
                    if (!result.StepTurnsLiveSlide) {
                        during.PreviewDirty = false;
                        liveIsPreview = true;
                        holdsBlank = false;
                    }
                }
                break;
            case ckHide:
                // A hide also ends a turn begun by the steps before it, so a later step is judged
                // afresh. The black state is kept apart and is not touched here.
                result.Slide = soNone;
                result.StepTurnsLiveSlide = false;
                result.StepsMayComeBack = false;
                slideShown = false;
                liveIsPreview = false;
                break;
            case ckBlank:
                result.Slide = soBlank;
                result.StepTurnsLiveSlide = false;
                result.StepsMayComeBack = false;
                slideShown = true;
                liveIsPreview = false;
                holdsBlank = true;
                break;
            case ckBlack:
                // Black is a switch: two "black" words in one burst bring back the state the burst
                // began with.
                result.Black = !result.Black;
                break;
            case ckCommon:
                // Flipped in the member itself and not in the outcome, because the common
                // background's state lives on from action to action.
                m_commonOn = !m_commonOn;
                break;
            default:
                break;
            }
        }
        Q_UNUSED(slideShown);
        // A click that found another window over its button gave no command:
        // then nothing can be foretold but that the slide is one of these.
        if (missed)
            m_notes.append(QStringLiteral("a command of the burst did not reach the program"));
        // The outcome goes to the check through this member, since the return value can only say
        // ckBurst. The miss flags are set after the loop, which cleared m_missed before each
        // command.
        m_burstOutcome = result;
        m_missed = missed;
        m_commandsMissed = missed;
        return ckBurst;
    }
    if (kind == QLatin1String("run"))
        return performRun(a, before);
    m_notes.append(QStringLiteral("unknown action"));
    return ckStill;
}

// ===========================================================================
// Generation

QString TOperatorCheck::generateReference(bool valid)
{
    const TModuleItem *module = form().CurrentModule();
    QList<const TBook *> books;
    if (module && module->Branches)
        for (const TBranch *branch : *module->Branches)
            for (qsizetype i = 0; i < branch->Books.Count(); ++i)
                books.append(branch->Books.GetObject(i));
    // The book the parser finds first for an abbreviation typed in full.
    const auto firstMatch = [&books](const QString &typed) -> const TBook * {
        // The books are tried in module order and case is ignored. A prefix is enough, so a short
        // typed name belongs to the first book that has a short name beginning with it, even if a
        // later book matches it exactly.
        for (const TBook *book : books)
            for (const QString &name : book->ShortNames)
                if (name.toLower().startsWith(typed.toLower()))
                    return book;
        return nullptr;
    };
    // Chapters are counted from 1 here and from 0 in the list. A chapter outside the loaded list
    // gives 0 verses, which the caller takes as a sign to draw again.
    const auto versesOf = [](const TBook *book, int chapter) {
        return chapter >= 1 && chapter <= book->Chapters.Count() ? int(book->Chapters.Get(chapter - 1)->Verses.size())
                                                                 : 0;
    };
    if (books.isEmpty())
        return QStringLiteral("Xyz 9:9");
    // Draws that cannot be used are thrown away and made anew, up to twenty times, so a module
    // with odd names cannot keep this loop running for ever.
    for (int attempt = 0; attempt < 20; ++attempt) {
        const TBook *book = m_random.Pick(books);
        if (book->ShortNames.isEmpty() || book->ChapterQty < 1)
            continue;
        const QString name = m_random.Pick(book->ShortNames);
        // A name another book answers first, or one the parser splits, would
        // not say what the operator meant.
        if (firstMatch(name) != book || name.contains(QLatin1Char('-')) ||
            std::any_of(name.begin(), name.end(), [](QChar c) {
                // The two ranges are the ASCII signs before and after the digits, from ! to / and
                // from : to @. The digits between them are allowed, so "1Co" may be used, while "1
                // Co" is refused for its space.
                return (c.unicode() >= 0x21 && c.unicode() <= 0x2F) || (c.unicode() >= 0x3A && c.unicode() <= 0x40) ||
                       c.isSpace();
            }))
            continue;
        const int chapter = 1 + m_random.Below(book->ChapterQty);
        const int verses = versesOf(book, chapter);
        if (verses < 1)
            continue;
        const int verse = 1 + m_random.Below(verses);
        // About a third of the names are typed in small letters, which must find the same book.
        const QString typed = m_random.Chance(30) ? name.toLower() : name;
        if (valid) {
            switch (m_random.Below(4)) {
            case 0:
                return QStringLiteral("%1 %2:%3").arg(typed).arg(chapter).arg(verse);
            case 1:
                return QStringLiteral("%1 %2 %3").arg(typed).arg(chapter).arg(verse);
            case 2:
                return QStringLiteral("%1 %2").arg(typed).arg(chapter);
            default:
                // A range runs from the drawn verse to the chapter's last one: verse 16 of 24
                // gives "Gen 3 16 24". When the last verse itself was drawn there is no range
                // left, and the colon form is used.
                return verse < verses ? QStringLiteral("%1 %2 %3 %4").arg(typed).arg(chapter).arg(verse).arg(verses)
                                      : QStringLiteral("%1 %2:%3").arg(typed).arg(chapter).arg(verse);
            }
        }
        // Five ways for a reference to lead nowhere: an unknown book, a letter stuck to the
        // chapter, a chapter or a verse past the end, and a range with a hyphen. A case that does
        // not fit this draw breaks out of the switch, and the loop tries another book.
        switch (m_random.Below(5)) {
        case 0:
            // A module could have a book whose short name begins with these letters, so the name
            // is tested before it is used as unknown.
            if (!firstMatch(QStringLiteral("xyz")))
                return QStringLiteral("Xyz %1:%2").arg(chapter).arg(verse);
            break;
        case 1: {
            // A book name run into its chapter is found; one with a letter
            // after the chapter is not.
            const QString glued = QStringLiteral("%1%2x").arg(typed).arg(chapter);
            if (!firstMatch(glued))
                return glued + QStringLiteral(":%1").arg(verse);
            break;
        }
        case 2:
            // Past the last chapter by 1 to 20: a book of 50 chapters gives 51 to 70.
            return QStringLiteral("%1 %2:1").arg(typed).arg(book->ChapterQty + 1 + m_random.Below(20));
        case 3:
            // Past the last verse by 1 to 60: a chapter of 31 verses gives 32 to 91.
            return QStringLiteral("%1 %2 %3").arg(typed).arg(chapter).arg(verses + 1 + m_random.Below(60));
        default:
            if (verse < verses)
                return QStringLiteral("%1 %2 %3-%4").arg(typed).arg(chapter).arg(verse).arg(verses);
            break;
        }
    }
    // After twenty failed draws a valid reference cannot be offered. The empty string tells
    // generateStill to give up this action, and Generate then draws another.
    return valid ? QString() : QStringLiteral("Xyz 9:9");
}

// Draws the next action. The two generators return an action without a kind when the window does
// not offer what they drew, and then the draw is repeated. After fifty empty draws it falls back
// on F6, which needs no list, page or control.
TOperatorAction TOperatorCheck::Generate()
{
    // About one action in four is a live command.
    for (int attempt = 0; attempt < 50; ++attempt) {
        TOperatorAction action = m_random.Chance(26) ? generateLive() : generateStill();
        if (!action.Kind.isEmpty())
            return action;
    }
    return {QStringLiteral("f6"), {}};
}

// Draws an action that is meant for the live window, and returns it as words that perform can read
// back, so an action can also be written down and given again.
TOperatorAction TOperatorCheck::generateLive()
{
    // Often the operator's hands at random moments in the verse list.
    if (m_random.Chance(25))
        if (TOperatorAction run = generateRun(); !run.Kind.isEmpty())
            return run;
    // The limits below add up, so the share of a kind is the distance to the limit before it: 36
    // show, 12 hide, 15 step, 8 black, 4 blank, 7 common background on or off, 4 another common
    // picture, 2 slide picture to common, and the last 12 a burst. A new kind has to take its
    // share from these.
    const int roll = m_random.Below(100);
    const auto how = [this] {
        // Of ten draws five use the key, four the button and one the menu.
        const int way = m_random.Below(10);
        return way < 5 ? QStringLiteral("key") : way < 9 ? QStringLiteral("button") : QStringLiteral("menu");
    };
    const auto viaMenu = [](const QString &item) {
        return TOperatorAction{QStringLiteral("menu"), {QStringLiteral("N18"), item}};
    };
    if (roll < 36) {
        // Of twenty shows seven use F5, five the button, one the menu and seven a double click.
        const int style = m_random.Below(20);
        if (style < 7)
            return {QStringLiteral("show"), {QStringLiteral("f5")}};
        if (style < 12)
            return {QStringLiteral("show"), {QStringLiteral("button")}};
        if (style < 13)
            return viaMenu(QStringLiteral("N24"));
        // A double click on a row that shows it.
        QStringList lists;
        // The list holds some names whose double click shows nothing, such as Songs.LBName. They
        // are drawn on purpose along with the rest, and perform answers them with ckStill.
        for (const QString &name : visibleLists())
            if (QStringList{"LBVerse", "LBSearchRes", "LBHistoryBible", "LBPlanBible", "LBHistoryText", "LBPlanText",
                            "LBHistoryPlug", "LBPlanPlug", "Songs.LBText", "Songs.LBName", "Songs.LBSearchRes"}
                    .contains(name))
                lists.append(name);
        if (lists.isEmpty())
            return {QStringLiteral("show"), {QStringLiteral("f5")}};
        const QString name = m_random.Pick(lists);
        return {QStringLiteral("show"),
                {QStringLiteral("dblclick"), name, QString::number(m_random.Below(list(name)->model()->rowCount()))}};
    }
    if (roll < 48) {
        const QString way = how();
        if (way == QLatin1String("menu"))
            return viaMenu(QStringLiteral("N25"));
        // The hide action calls its key "esc" and not "key", so the word is changed here; black,
        // blank and common take the drawn word as it is.
        return {QStringLiteral("hide"), {way == QLatin1String("key") ? QStringLiteral("esc") : QStringLiteral("button")}};
    }
    if (roll < 63)
        return {QStringLiteral("step"), {m_random.Chance(65) ? QStringLiteral("next") : QStringLiteral("prev")}};
    if (roll < 71) {
        const QString way = how();
        return way == QLatin1String("menu") ? viaMenu(QStringLiteral("N34")) : TOperatorAction{QStringLiteral("black"), {way}};
    }
    if (roll < 75) {
        const QString way = how();
        return way == QLatin1String("menu") ? viaMenu(QStringLiteral("N35")) : TOperatorAction{QStringLiteral("blank"), {way}};
    }
    if (roll < 82) {
        const QString way = how();
        return way == QLatin1String("menu") ? viaMenu(QStringLiteral("N30")) : TOperatorAction{QStringLiteral("common"), {way}};
    }
    // The number is not yet a picture; pickPicture folds it into the pictures on view.
    if (roll < 86)
        return {QStringLiteral("common-bg"), {QString::number(m_random.Below(8))}};
    if (roll < 88)
        return {QStringLiteral("slide-to-common"), {}};
    // Two or three commands within 50 ms: a double press, a clicker.
    QStringList words;
    // Below(2) gives 0 or 1, so a burst holds two or three commands.
    const int count = 2 + m_random.Below(2);
    for (int i = 0; i < count; ++i) {
        // The gap stands between two commands and never first or last. Four in ten gaps are 0, and
        // the others last from 5 to 49 ms.
        if (i > 0)
            words.append(QString::number(m_random.Chance(40) ? 0 : 5 + m_random.Below(45)));
        words.append(m_random.Pick(BurstCommands));
    }
    return {QStringLiteral("burst"), words};
}

// Draws a page of the settings dialog and a change on it, and whether it is confirmed. The rows of
// changes are in the order of the dialog's pages, so the page number is also the index of the row.
TOperatorAction TOperatorCheck::generateSettings()
{
    const int settingsPage = m_random.Below(5);
    // "none" opens and closes the dialog without touching it. On the first page it stands twice
    // among four words, so half of the draws there change nothing.
    QList<QStringList> changes = {{"none", "none", "size", "monitor"},
                                  {"none", "fade", "separator"},
                                  {"none", "add-folder", "remove-folder", "module"},
                                  {"none", "bold", "quote-italic", "refer-bold", "line-up", "line-down"},
                                  {"none", "default-keys"}};
    const auto pick = [&](int onPage) {
        QString change = m_random.Pick(changes[onPage]);
        // The general word is turned into one with a folder name here, so the action carries the
        // whole choice and can be repeated without the list in m_away. A folder that is already
        // away may be drawn again; changeSetting then finds no row for it.
        if (change == QLatin1String("module")) {
            // A module folder taken away, or one taken away brought back.
            if (!m_away.isEmpty() && m_random.Chance(70))
                change = QStringLiteral("module-back:") + m_random.Pick(m_away);
            else
                change = QStringLiteral("module-away:") + m_random.Pick(AwayModules);
        }
        return change;
    };
    const QString change = pick(settingsPage);
    QStringList args = {QString::number(settingsPage), change,
                        m_random.Chance(65) ? QStringLiteral("ok") : QStringLiteral("cancel")};
    // The second page is 1 to 4 places further round the five, so it is never the first page
    // again: from page 3 it can be 4, 0, 1 or 2.
    if (change != QLatin1String("none") && m_random.Chance(8)) {
        // Now and then a second change on another page of the same dialog.
        const int otherPage = (settingsPage + 1 + m_random.Below(4)) % 5;
        // A second "none" is left off, so the action has either three arguments or five, the form
        // that perform reads in pairs from the fourth on.
        if (const QString other = pick(otherPage); other != QLatin1String("none"))
            args += {QString::number(otherPage), other};
    }
    return {QStringLiteral("settings"), args};
}

// Draws an action that is mostly meant to leave the live window alone. Each band first asks
// whether the window offers its control and returns an empty action if not. The draw is then
// repeated from the start instead of falling through to the next band: a roll of 300 away from the
// Bible page gives nothing, and the reference band next to it is not widened.
TOperatorAction TOperatorCheck::generateStill()
{
    TMainForm &f = form();
    // Out of a thousand, so that rare actions can have a share below one in a hundred. The limits
    // add up as in generateLive: clicks in lists take 240, the template 20 and the designer 10.
    const int roll = m_random.Below(1000);
    const int currentPage = page();
    // Clicks in the lists of the page.
    if (roll < 240) {
        const QStringList lists = visibleLists();
        if (lists.isEmpty())
            return {};
        const QString name = m_random.Pick(lists);
        QAbstractItemView *view = list(name);
        const int rows = view->model()->rowCount();
        QStringList args = {name, QString::number(m_random.Below(rows))};
        // The third argument is the place in the row and the fourth the modifier. The verse list
        // has no head to click, but a click with Shift or Ctrl still writes "text", so that the
        // modifier lands in the fourth place.
        if (name.contains(QLatin1String("History")) || name.contains(QLatin1String("Plan")) ||
            name.contains(QLatin1String("SearchRes")))
            args.append(m_random.Chance(30) ? QStringLiteral("head") : QStringLiteral("text"));
        else if (name == QLatin1String("LBVerse") && m_random.Chance(25))
            args += {QStringLiteral("text"), m_random.Chance(50) ? QStringLiteral("shift") : QStringLiteral("ctrl")};
        return {QStringLiteral("click"), args};
    }
    if (roll < 320) {
        if (currentPage != 0 || !Inside(f).EFastInput->isVisible())
            return {};
        const bool valid = m_random.Chance(55);
        const QString text = generateReference(valid);
        // No usable book was found for a valid reference, so this draw is given up.
        if (text.isEmpty())
            return {};
        return {QStringLiteral("type-reference"),
                {text, valid ? QStringLiteral("valid") : QStringLiteral("invalid"),
                 m_random.Chance(40) ? QStringLiteral("tab") : QStringLiteral("stay")}};
    }
    if (roll < 345) {
        if (currentPage != 0 || !Inside(f).EBookFastInput->isVisible())
            return {};
        const int which = m_random.Below(3);
        if (which == 0) {
            // Fixed words, typed whether or not the module in use has such a book, so the box also
            // meets names it cannot resolve.
            static const QStringList books = {"gen", "ps", "jn", "быт", "ин", "mat", "est", "1 co", "xq"};
            return {QStringLiteral("quick"), {QStringLiteral("book"), m_random.Pick(books)}};
        }
        if (which == 1)
            return {QStringLiteral("quick"), {QStringLiteral("chapter"), QString::number(1 + m_random.Below(30))}};
        static const QStringList verses = {"1", "3", "16", "40", "god", "light", "love"};
        return {QStringLiteral("quick"), {QStringLiteral("verse"), m_random.Pick(verses)}};
    }
    if (roll < 385) {
        if (!Inside(f).SearchPanel->SearchBox()->isVisible())
            return {};
        return {QStringLiteral("search"), {m_random.Pick(SearchPhrases())}};
    }
    if (roll < 395) {
        // A search, another first translation, another search.
        if (currentPage != 0 || !Inside(f).SearchPanel->SearchBox()->isVisible() || Inside(f).CTSBooks->Tabs()->Count() < 2)
            return {};
        return {QStringLiteral("search-switch"),
                {m_random.Pick(SearchPhrases()), QString::number(m_random.Below(Inside(f).CTSBooks->Tabs()->Count())),
                 m_random.Pick(SearchPhrases())}};
    }
    if (roll < 455) {
        const int pages = Inside(f).MainPageControl->count();
        int target = m_random.Below(pages);
        // Drawing the page already in front would do nothing, so the next one is taken, going
        // round at the end: of three pages, page 2 drawn on page 2 becomes 0.
        if (target == currentPage)
            target = (target + 1) % pages;
        return {QStringLiteral("page"),
                {QString::number(target), m_random.Chance(50) ? QStringLiteral("key") : QStringLiteral("click")}};
    }
    if (roll < 500) {
        if (currentPage != 0 || Inside(f).CTSBooks->Tabs()->Count() < 2)
            return {};
        const int tab = m_random.Below(Inside(f).CTSBooks->Tabs()->Count());
        const bool second = m_random.Chance(30);
        return {QStringLiteral("module"),
                {QString::number(tab), second ? QStringLiteral("second") : QStringLiteral("first")}};
    }
    if (roll < 545)
        return generateSettings();
    if (roll < 580) {
        // Of ten draws six choose a slide picture, two click its aspect button and two copy the
        // common background to the slide.
        const int which = m_random.Below(10);
        if (which < 6)
            return {QStringLiteral("slide-bg"), {QString::number(m_random.Below(8))}};
        if (which < 8)
            return {QStringLiteral("slide-aspect"), {}};
        return {QStringLiteral("common-to-slide"), {}};
    }
    if (roll < 600) {
        if (StylePanelProbe(Inside(f).StylePanel).CBAnimScheme()->count() < 2)
            return {};
        return {QStringLiteral("template"), {QString::number(m_random.Below(StylePanelProbe(Inside(f).StylePanel).CBAnimScheme()->count()))}};
    }
    if (roll < 610)
        return {QStringLiteral("designer"), {}};
    if (roll < 655) {
        // Of twelve draws four add to the plan, two move a row, two load a file, one saves, one
        // starts a new plan and two delete.
        const int which = m_random.Below(12);
        if (which < 4)
            return {QStringLiteral("plan-add"), {}};
        if (which < 6)
            return {QStringLiteral("plan-move"), {m_random.Chance(50) ? QStringLiteral("up") : QStringLiteral("down")}};
        if (which < 8) {
            QStringList files;
            // Only the name behind the last slash is kept, since planFile puts the plans folder
            // before it. Without a slash lastIndexOf gives -1, and mid(0) keeps the whole name.
            for (const QString &file : TOperatorScene::PlanFiles(Inside(f).JournalPanel->PlanMask()))
                files.append(file.mid(file.lastIndexOf(QLatin1Char('/')) + 1));
            if (files.isEmpty())
                return {};
            return {QStringLiteral("plan-load"),
                    {m_random.Pick(files), m_random.Chance(50) ? QStringLiteral("empty") : QStringLiteral("append")}};
        }
        if (which < 9) {
            const QString mask = Inside(f).JournalPanel->PlanMask();
            // The ending is cut from the mask's last dot, so the file fits the kind of plan the
            // current page keeps. The name itself is fixed, so a later save with the same ending
            // writes over the file.
            return {QStringLiteral("plan-save"), {QStringLiteral("saved") + mask.mid(mask.lastIndexOf(QLatin1Char('.')))}};
        }
        if (which < 10)
            return {QStringLiteral("plan-new"), {m_random.Chance(60) ? QStringLiteral("yes") : QStringLiteral("no")}};
        return {QStringLiteral("plan-delete"), {m_random.Chance(70) ? QStringLiteral("yes") : QStringLiteral("no")}};
    }
    if (roll < 680) {
        // A history or plan row's context menu, or a verse copied to the Text page.
        QStringList lists;
        for (const QString &name : visibleLists())
            if (QStringList{"LBHistoryBible", "LBPlanBible", "LBHistoryText", "LBPlanText"}.contains(name))
                lists.append(name);
        // qMax keeps the range at one or more for an empty verse list. The row is then 0, and
        // perform does nothing when the list holds no verse.
        if (currentPage == 0 && m_random.Chance(25))
            return {QStringLiteral("copy-to-text"), {QString::number(m_random.Below(qMax(1, Inside(f).LBVerse->count())))}};
        if (lists.isEmpty())
            return {};
        const QString name = m_random.Pick(lists);
        const bool plan = name.contains(QLatin1String("Plan"));
        // Go to stands twice among the four items, so half of the draws use it, and deleting and
        // clearing take a quarter each. Otherwise the lists would be emptied faster than they
        // fill.
        const QStringList items = plan ? QStringList{"MIPlanGoTo", "MIPlanGoTo", "MIDelPlanItem", "MIPlanClear"}
                                       : QStringList{"N15", "N15", "MIDelHisItem", "MIHistClear"};
        return {QStringLiteral("journal-menu"),
                {name, QString::number(m_random.Below(list(name)->model()->rowCount())), m_random.Pick(items),
                 m_random.Chance(70) ? QStringLiteral("yes") : QStringLiteral("no")}};
    }
    if (roll < 695) {
        if (currentPage != 2)
            return {};
        return {QStringLiteral("edit-mode"), {}};
    }
    if (roll < 740) {
        if (currentPage != 1)
            return {};
        static const QStringList headers = {"Announcements", "Welcome", "Prayer requests", "Offering"};
        static const QStringList lines = {
            "Tea and coffee in the hall after the service",
            "The youth group meets on Friday evening at seven in the small hall",
            "Please remember in your prayers all who are sick and those who care for them",
            "The choir practises on Thursday",
            "Bring a friend next Sunday"};
        // Of ten draws three type a header, six add to the body and one clears the text.
        const int which = m_random.Below(10);
        if (which < 3)
            return {QStringLiteral("text"), {QStringLiteral("header"), m_random.Pick(headers)}};
        if (which < 9) {
            // The leading line break starts a new line, because typeText puts the cursor at the
            // end of what the body already holds. Up to three more lines follow, which makes some
            // texts long.
            QString body = QStringLiteral("\n") + m_random.Pick(lines);
            for (int extra = m_random.Below(4); extra > 0; --extra)
                body += QStringLiteral("\n") + m_random.Pick(lines);
            return {QStringLiteral("text"), {QStringLiteral("body"), body}};
        }
        return {QStringLiteral("text-clear"), {}};
    }
    if (roll < 770)
        return {QStringLiteral("preview-step"), {m_random.Chance(60) ? QStringLiteral("next") : QStringLiteral("prev")}};
    if (roll < 820) {
        static const QStringList arrows = {"up", "down", "left", "right"};
        // An empty second word means that Ctrl is not held; perform reads it as no modifier.
        return {QStringLiteral("arrow"), {m_random.Pick(arrows), m_random.Chance(25) ? QStringLiteral("ctrl") : QString()}};
    }
    if (roll < 835)
        return {QStringLiteral("link"), {}};
    if (roll < 860) {
        // The style panel's switches and colour buttons.
        if (m_random.Chance(60)) {
            static const QStringList boxes = {"CBOutLineActive", "CBShadowActive", "CBPageSubDiv", "CBVersSubDiv",
                                              "CBWordWrap"};
            return {QStringLiteral("style-switch"), {m_random.Pick(boxes)}};
        }
        static const QStringList which = {"text", "refer", "outline", "shadow"};
        static const QStringList colours = {"#ffffff", "#ffe08a", "#202040", "#c02020", "#10a040"};
        return {QStringLiteral("style-colour"), {m_random.Pick(which), m_random.Pick(colours)}};
    }
    if (roll < 880) {
        static const QStringList keys = {"pageup", "pagedown", "home", "end"};
        return {QStringLiteral("key"), {m_random.Pick(keys), m_random.Chance(20) ? QStringLiteral("ctrl") : QString()}};
    }
    if (roll < 895) {
        const QStringList lists = visibleLists();
        if (lists.isEmpty())
            return {};
        return {QStringLiteral("wheel"), {m_random.Pick(lists), m_random.Chance(50) ? QStringLiteral("up") : QStringLiteral("down")}};
    }
    if (roll < 925) {
        // The menus' items that are not live commands, and the languages.
        if (m_random.Chance(30)) {
            QMenu *languages = Inside(f).MainMenu->findChild<QMenu *>(QStringLiteral("N14"));
            // Counts only the entries from FirstLanguageItem on, so the drawn number starts at 0
            // for the first language. chooseMenu adds FirstLanguageItem back when it looks the
            // item up.
            const int count = languages ? int(languages->actions().size()) - FirstLanguageItem : 0;
            if (count <= 0)
                return {};
            return {QStringLiteral("menu"), {QStringLiteral("N14"), QStringLiteral("language:%1").arg(m_random.Below(count))}};
        }
        const auto &[menu, item] = m_random.Pick(StillMenuItems);
        return {QStringLiteral("menu"), {menu, item}};
    }
    if (roll < 965)
        return {QStringLiteral("enter"), {}};
    if (roll < 980)
        return {QStringLiteral("f6"), {}};
    // What is left of the thousand, 20 rolls, restarts the program: four in ten directly, three
    // through the menu and three with a start in another process in between. "direct" is no case
    // of its own in restart; it simply skips the other two.
    const int way = m_random.Below(10);
    return {QStringLiteral("restart"),
            {way < 4 ? QStringLiteral("direct") : way < 7 ? QStringLiteral("menu") : QStringLiteral("process")}};
}
