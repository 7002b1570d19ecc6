#pragma once
// The program's one key dispatcher: an event filter on the application that,
// for a key pressed in any of the program's windows (the main window, the
// live output window, a mirror) and whatever widget has the focus, fires the
// first of its actions, in the order they were added, whose key matches. It
// stands aside while a modal dialog or a popup menu is open. Actions carry
// their keys as their shortcuts; the dispatcher fires them itself, so Qt's
// own shortcut handling never fires them a second time. A key that closes a
// drop-down list (Return, Esc) is the list's: it fires nothing after the list
// has closed.
#include <QKeyCombination>
#include <QList>
#include <QObject>
#include <QPointer>

class QAction;
class QWidget;

class TKeyDispatcher : public QObject
{
public:
    // Watches the application's events from now on.
    explicit TKeyDispatcher(QObject *parent = nullptr);
    ~TKeyDispatcher() override;

    // Actions in the order they are tried; an action added twice stays in
    // its first place. Actions that are destroyed drop out.
    void AddAction(QAction *action);
    QList<QAction *> Actions() const;

    // A window that keeps some keys for itself: a key pressed in it reaches
    // it first (Qt's shortcuts still never fire the actions), and the window
    // hands on what it does not use through Dispatch.
    void AddKeyOwner(QWidget *window);
    bool IsKeyOwner(const QWidget *window) const;

    // The first enabled action with a shortcut of exactly this key, of a
    // window that is enabled (an action's parent widget); null when there is
    // none.
    QAction *FindAction(QKeyCombination key) const;
    // Fires that action; false when none matched or a modal dialog or popup
    // menu is open.
    bool Dispatch(QKeyCombination key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static bool Blocked();

    QList<QPointer<QAction>> m_actions;
    QList<QPointer<QWidget>> m_keyOwners;
    // The key whose shortcut check came while a drop-down list or menu was
    // open, and that list: a list that closes during the check (as a combo
    // box's list does on Return) has taken the key press that follows.
    struct TPopupKey
    {
        QKeyCombination Key;
        quint64 Timestamp = 0;
        QPointer<QWidget> Popup;
    } m_popupKey;
};
