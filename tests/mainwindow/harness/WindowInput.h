#pragma once
// Keys and mouse buttons as the window system hands them to the program
// (spontaneous events through the platform's input path, the same path an X
// server's events take), with no event processing between them unless the
// caller asks for it: a burst of input that arrives in one go, as a quick
// double press or a presentation clicker gives it.
#include "platform/ThreadUnit.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <QtTest/qtestkeyboard.h>
#include <QtTest/qtestmouse.h>

namespace WindowInput {

// Milliseconds of the events' clock: far enough apart that two clicks never
// make a double click unless asked for.
inline int &clock()
{
    static int ms = 100000;
    return ms;
}

// The window the keyboard types into: the focus window, else the modal
// dialog or the active window.
inline QWindow *keyWindow()
{
    if (QWindow *focus = QGuiApplication::focusWindow())
        return focus;
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal->windowHandle();
    if (QWidget *active = QApplication::activeWindow())
        return active->windowHandle();
    return nullptr;
}

// A key pressed and released, nothing processed after it.
inline void key(int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString &text = QString())
{
    QWindow *window = keyWindow();
    if (!window)
        return;
    QPointer<QWindow> alive(window);
    qt_handleKeyEvent(window, QEvent::KeyPress, code, modifiers, text);
    if (alive)
        qt_handleKeyEvent(window, QEvent::KeyRelease, code, modifiers, text);
}

// The key that types a character: Latin letters, digits, blanks and signs
// have one, anything else is Key_unknown.
inline int keyCode(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= 'a' && u <= 'z')
        return Qt::Key_A + (u - 'a');
    if (u >= 'A' && u <= 'Z')
        return Qt::Key_A + (u - 'A');
    if (u >= 0x20 && u < 0x7F)
        return u;
    return Qt::Key_unknown;
}

// Text typed key by key (Latin letters, digits, blanks and signs).
inline void type(const QString &text)
{
    for (const QChar c : text)
        key(keyCode(c), c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier, QString(c));
}

// Presses and releases of the left button at a point of a widget (its
// middle by default), the pointer moved there first, nothing processed after
// them; two make a double click. False when the screen does not show the
// widget there.
inline bool clicks(int count, QWidget *widget, QPoint at, Qt::KeyboardModifiers modifiers)
{
    if (!widget || !widget->isVisible())
        return false;
    if (at.x() < 0)
        at = widget->rect().center();
    const QPoint global = widget->mapToGlobal(at);
    QWindow *window = widget->window()->windowHandle();
    QWidget *hit = QApplication::widgetAt(global);
    if (!window || !hit || (hit != widget && !widget->isAncestorOf(hit)))
        return false;
    const QPointF local = window->mapFromGlobal(global);
    QPointer<QWindow> alive(window);
    int &ms = clock();
    ms += 1000;
    qt_handleMouseEvent(window, local, global, Qt::NoButton, Qt::NoButton, QEvent::MouseMove, modifiers, ms);
    for (int i = 0; i < count && alive; ++i) {
        qt_handleMouseEvent(window, local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress,
                            modifiers, ++ms);
        if (alive)
            qt_handleMouseEvent(window, local, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease,
                                modifiers, ++ms);
    }
    return true;
}

inline bool click(QWidget *widget, QPoint at = QPoint(-1, -1), Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    return clicks(1, widget, at, modifiers);
}

inline bool doubleClick(QWidget *widget, QPoint at = QPoint(-1, -1))
{
    return clicks(2, widget, at, Qt::NoModifier);
}

// The events that wait run for `ms` milliseconds.
inline void pause(int ms)
{
    ProcessMessagesUntil([] { return false; }, ms);
}

} // namespace WindowInput
