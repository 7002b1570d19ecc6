#include "mainwindow/keys/KeyDispatcherUnit.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QWidget>

#include <utility>

namespace {

// The pressed key as shortcuts name it: keypad keys are the same keys.
QKeyCombination keyOf(const QKeyEvent &event)
{
    return QKeyCombination(event.modifiers() & ~Qt::KeypadModifier, Qt::Key(event.key()));
}

bool isModifierOnly(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_unknown:
        return true;
    default:
        return false;
    }
}

} // namespace

TKeyDispatcher::TKeyDispatcher(QObject *parent) : QObject(parent)
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);
}

TKeyDispatcher::~TKeyDispatcher()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

void TKeyDispatcher::AddAction(QAction *action)
{
    if (action && !m_actions.contains(action))
        m_actions.append(action);
}

QList<QAction *> TKeyDispatcher::Actions() const
{
    QList<QAction *> list;
    for (const QPointer<QAction> &action : m_actions)
        if (action)
            list.append(action.data());
    return list;
}

void TKeyDispatcher::AddKeyOwner(QWidget *window)
{
    if (window && !m_keyOwners.contains(window))
        m_keyOwners.append(window);
}

bool TKeyDispatcher::IsKeyOwner(const QWidget *window) const
{
    for (const QPointer<QWidget> &owner : m_keyOwners)
        if (owner && owner.data() == window)
            return true;
    return false;
}

QAction *TKeyDispatcher::FindAction(QKeyCombination key) const
{
    if (isModifierOnly(key.key()))
        return nullptr;
    for (const QPointer<QAction> &action : m_actions) {
        if (!action || !action->isEnabled())
            continue;
        // The keys of a window that is disabled (busy with something of its
        // own) wait, as clicks on it do.
        if (const auto *owner = qobject_cast<const QWidget *>(action->parent()); owner && !owner->isEnabled())
            continue;
        for (const QKeySequence &sequence : action->shortcuts())
            if (sequence.count() == 1 && sequence[0] == key)
                return action.data();
    }
    return nullptr;
}

bool TKeyDispatcher::Blocked()
{
    return QApplication::activeModalWidget() || QApplication::activePopupWidget();
}

bool TKeyDispatcher::Dispatch(QKeyCombination key)
{
    if (Blocked())
        return false;
    QAction *action = FindAction(key);
    if (!action)
        return false;
    action->trigger();
    return true;
}

bool TKeyDispatcher::eventFilter(QObject *watched, QEvent *event)
{
    // Only what reaches widgets counts: the same key also passes through the
    // window that holds them.
    if (!watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // Claimed before Qt's shortcut map sees it: the key then arrives as
        // a key press, which fires the action below.
        auto *key = static_cast<QKeyEvent *>(event);
        // Passed on to the parents after the list has closed: the list
        // that saw it first is the one kept.
        if (QWidget *popup = QApplication::activePopupWidget())
            m_popupKey = {keyOf(*key), key->timestamp(), popup};
        if (!Blocked() && FindAction(keyOf(*key))) {
            key->accept();
            return true;
        }
        break;
    }
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        const TPopupKey checked = std::exchange(m_popupKey, {});
        if (checked.Popup && !checked.Popup->isVisible() && checked.Key == keyOf(*key) &&
            checked.Timestamp == key->timestamp()) {
            // The list closed on this key and moved the focus (the template
            // box hands it to the verse list): it reaches nothing else.
            key->accept();
            return true;
        }
        if (m_keyOwners.contains(static_cast<QWidget *>(watched)->window()) || Blocked())
            break;
        // The action fires straight from the key press; Dispatch serves the
        // windows that hand keys on.
        if (QAction *action = FindAction(keyOf(*key))) {
            action->trigger();
            key->accept();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
