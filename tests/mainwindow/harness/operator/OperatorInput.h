#pragma once
// The operator's hands on a real display: mouse clicks and keys handed to Qt
// where the window system hands its own, as events of a top-level window
// (the one the X server finds under the point, or the one with the keyboard
// focus), so that they go through Qt's whole input path: the window under
// the pointer, modal dialogs blocking the others, open popups taking every
// click, shortcut overrides, the key dispatcher and the double-click timing.
#include <QPoint>
#include <QString>

#include <functional>

class QAbstractItemView;
class QWidget;
class QWindow;

namespace OperatorInput {

// Why the last click did not reach its widget (another window or widget
// lay over the point, the widget was hidden); empty after a click that did.
QString LastMiss();

// A click of the button at `pos` of the widget: the pointer moved there,
// pressed and released. False, with LastMiss saying why, when the point of
// the screen does not show the widget (or a child of it): nothing is sent.
bool Click(QWidget *widget, const QPoint &pos, Qt::MouseButton button = Qt::LeftButton,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier);
bool DoubleClick(QWidget *widget, const QPoint &pos);
// The mouse wheel turned by `notches` (up: positive) with the pointer at `pos`.
bool Wheel(QWidget *widget, const QPoint &pos, int notches);

// A row of a list: scrolled into view as the operator scrolls to it, and
// the point inside it (x from the row's left edge, -1 its middle).
QPoint RowPoint(QAbstractItemView *list, int row, int x = -1);

// A key pressed and released on the window that has the keyboard focus
// (the modifiers pressed around it); `text` is what the key types.
void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString &text = QString());
// A key pressed and released, or a click, queued behind the events the
// window has not taken yet, as keys and clicks given in one moment reach the
// program together: nothing of them is handled before the next Pause.
void PostKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
bool PostClick(QWidget *widget, const QPoint &pos);
// While `held` says so, the queued keys and clicks wait (the program runs a
// command and holds back the window system's input meanwhile).
void HoldInputWhile(std::function<bool()> held);
// Keys or clicks are still waiting for their turn.
bool InputQueued();
// Characters typed one by one on the focused window; a line feed as Return.
void Type(const QString &text);
// The window the keys go to now: Qt's focus window, or the active modal
// dialog, or the active window.
QWindow *KeyWindow();

// Events for `ms` milliseconds; then until `done` (at most timeoutMs).
void Pause(int ms);
bool WaitFor(const std::function<bool()> &done, int timeoutMs);

} // namespace OperatorInput
