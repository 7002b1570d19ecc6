// The main window's keyboard commands: the keys of the changeable commands
// put onto their actions, menu items and button hints, the handlers of the
// action list by page and focus (a plug-in page hands most of them to its
// frame), and Tab between the quick-input edits and lists of the Bible page.
#include "mainwindow/window/Main.h"
#include "mainwindow/window/MainPages.h"

#include "core/LocalizeUnit.h"
#include "core/ParamsUnit.h"
#include "mainwindow/keys/HotKeysUnit.h"
#include "mainwindow/panels/JournalPanelUnit.h"
#include "mainwindow/keys/KeyDispatcherUnit.h"
#include "mainwindow/panels/SearchPanelUnit.h"
#include "mainwindow/lists/VerseListUnit.h"
#include "output/SlideFormUnit.h"
#include "platform/PostedCommand.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>

namespace {

bool canFocus(const QWidget *control)
{
    return control && control->isVisible() && control->isEnabled();
}

// The edit takes the focus, its text selected when it had it already.
void focusEdit(QLineEdit *edit)
{
    if (!canFocus(edit))
        return;
    if (edit->hasFocus())
        edit->selectAll();
    edit->setFocus();
}

// The book, chapter and verse boxes: the focus with the whole text
// selected, so that what the operator types next replaces what the box held
// instead of joining it.
void focusWholeBox(QLineEdit *box)
{
    if (!canFocus(box))
        return;
    box->setFocus(Qt::ShortcutFocusReason);
    box->selectAll();
}

} // namespace

void TMainForm::ApplyHotKeys()
{
    const TValueList keys{Params ? Params->HotKeys : QStringList()};
    for (const THotKeyParam &row : std::as_const(HotKeyParams)) {
        if (row.KeyName == HotKeyTableEnd)
            break;
        ApplyHotKey(row, HotKeyText(keys, row));
    }
}

void TMainForm::BindKeyboardActions()
{
    for (const TWindowCommand &command : MainCommands()) {
        QAction *action = FindAction(QString::fromLatin1(command.Action));
        if (!action)
            continue;
        connect(action, &QAction::triggered, this,
                [this, action, handler = command.Handler] { (this->*handler)(action); });
        // The menu item runs the action, so the handler sees the action whatever ran it.
        if (QAction *item = command.MenuItem ? FindMenuItem(QString::fromLatin1(command.MenuItem)) : nullptr)
            connect(item, &QAction::triggered, action, &QAction::trigger);
    }
}

// ===========================================================================
// Enter

bool TMainForm::KeysComeHere(const QWidget *window) const
{
    return window == this || (SlideForm && window == SlideForm) || (KeyDispatcher && KeyDispatcher->IsKeyOwner(window));
}

void TMainForm::ReactionOnEnterExecute(QObject *)
{
    // Enter typed in a window of its own (the font settings popup, a dialog
    // that does not block this one) belongs to that window: the focus that
    // this window remembers is not where the operator typed.
    if (const QWidget *typedIn = QApplication::focusWidget(); typedIn && !KeysComeHere(typedIn->window()))
        return;
    QWidget *focus = focusWidget();
    // A plug-in list's row is opened by the panel.
    const TJournalListRole journal = JournalPanel->TakeEnter(qobject_cast<const QAbstractItemView *>(focus));
    if (journal.Page > pgText)
        return;
    if (focus == LBVerse || journal.Page == pgText || SearchPanel->HoldsResults(focus) || focus == EVersFastInput) {
        if (focus == EVersFastInput) {
            // The typed text is applied anew.
            QuickInput.LastVersFastInputText.clear();
            EVersFastInputChange();
        }
        ShowSlide();
        return;
    }
    if (journal.Page == pgBible) {
        RefreshFromQuoteSource(true);
        return;
    }
    TPluginFrame *frame = ActivePluginFrame();
    if (frame && frame->HandleEnterKey())
        return;
    // In the search box: searched again, then the first result.
    if (SearchPanel->TakeEnter(focus))
        return;
    if (focus == EFastInput) {
        EFastInput->selectAll();
        if (RefuseShowFromQuickInput())
            return;
        ShowSlide();
        LBVerse->setFocus();
    } else if (focus == EBookFastInput) {
        EChaptFastInput->setFocus();
    } else if (focus == EChaptFastInput) {
        EChaptFastInputChange();
        EVersFastInput->setFocus();
    }
}

// ===========================================================================
// The slide commands

void TMainForm::ReactionOnF5Execute(QObject *)
{
    if (RefuseShowFromQuickInput())
        return;
    PostSlideMessage(MainCommands()[mcShowSlide].SlideMessage);
    if (canFocus(LBVerse))
        FocusVerseList();
}

void TMainForm::ReactionOnEscExecute(QObject *)
{
    HideSlide();
}

void TMainForm::ReactionOnBlackScreenExecute(QObject *)
{
    PostSlideMessage(MainCommands()[mcBlackScreen].SlideMessage);
}

void TMainForm::ReactionOnShowBlankSlideExecute(QObject *)
{
    PostSlideMessage(MainCommands()[mcBlankSlide].SlideMessage);
}

// ===========================================================================
// Focus commands

void TMainForm::ReactionOnF3Execute(QObject *)
{
    SearchPanel->FocusBox();
}

void TMainForm::ReactionOnF4Execute(QObject *)
{
    focusEdit(EFastInput);
}

void TMainForm::ReactionOnCtrlSExecute(QObject *)
{
    if (TPluginFrame *frame = ActivePluginFrame())
        frame->HandleSaveKey();
}

void TMainForm::ReactionOnCtrlF3Execute(QObject *)
{
    const int page = MainPageControl->currentIndex();
    if (page == pgText)
        return;
    if (const TPluginFrame *frame = ActivePluginFrame(); frame && !(frame->FPageFlags & ppSearch))
        return;
    SBSearchToggleClick();
}

void TMainForm::ReactionOnFastInputBookExecute(QObject *)
{
    if (TPluginFrame *frame = ActivePluginFrame())
        frame->OnFastInputBook();
    else
        focusWholeBox(EBookFastInput);
}

void TMainForm::ReactionOnFastInputChapterExecute(QObject *)
{
    if (TPluginFrame *frame = ActivePluginFrame())
        frame->OnFastInputChapter();
    else
        focusWholeBox(EChaptFastInput);
}

void TMainForm::ReactionOnFastInputVersExecute(QObject *)
{
    if (TPluginFrame *frame = ActivePluginFrame())
        frame->OnFastInputVers();
    else
        focusWholeBox(EVersFastInput);
}

// ===========================================================================
// Tab

bool TMainForm::DialogKey(bool shift)
{
    const QWidget *active = focusWidget();
    if (!active || !TabMap)
        return false;
    const QString name = active->objectName();
    QString target;
    for (int row = 0; row < TabMap->count(); ++row) {
        const QString line = TabMap->item(row)->text();
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        if (!shift && line.left(eq) == name) {
            target = line.mid(eq + 1);
            break;
        }
        // With Shift the last row leading to the control.
        if (shift && line.mid(eq + 1) == name)
            target = line.left(eq);
    }
    if (target.isEmpty())
        return false;
    QWidget *control = findChild<QWidget *>(target);
    if (!canFocus(control))
        return false;
    control->setFocus(shift ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    return true;
}

bool TMainForm::focusNextPrevChild(bool next)
{
    return DialogKey(!next) || QMainWindow::focusNextPrevChild(next);
}
