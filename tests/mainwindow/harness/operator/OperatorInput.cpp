#include "tests/mainwindow/harness/operator/OperatorInput.h"

#include "platform/ThreadUnit.h"
#include "tests/mainwindow/harness/WindowInput.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QGuiApplication>
#include <QScrollBar>
#include <QTest>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <deque>
#include <functional>

namespace OperatorInput {
namespace {

QString lastMiss;

QString describe(const QWidget *widget)
{
    if (!widget)
        return QStringLiteral("nothing");
    QString name = widget->objectName();
    if (name.isEmpty())
        name = QString::fromLatin1(widget->metaObject()->className());
    const QWidget *top = widget->window();
    if (top != widget)
        name += QStringLiteral(" of ") +
                (top->objectName().isEmpty() ? QString::fromLatin1(top->metaObject()->className()) : top->objectName());
    return name;
}

// The top-level window the X server shows at the point, and the point in it;
// null (with the reason kept) when the point does not show the widget.
QWindow *windowShowing(QWidget *widget, const QPoint &pos, QPoint &local)
{
    lastMiss.clear();
    if (!widget || !widget->isVisible()) {
        lastMiss = describe(widget) + QStringLiteral(" is not shown");
        return nullptr;
    }
    const QPoint global = widget->mapToGlobal(pos);
    QWindow *window = QGuiApplication::topLevelAt(global);
    QWidget *hit = QApplication::widgetAt(global);
    if (!window || !hit || (hit != widget && !widget->isAncestorOf(hit))) {
        lastMiss = QStringLiteral("the point %1,%2 of %3 shows %4")
                       .arg(pos.x())
                       .arg(pos.y())
                       .arg(describe(widget), describe(hit));
        return nullptr;
    }
    local = window->mapFromGlobal(global);
    return window;
}

// What the platform plugin does with a press in a window that does not have
// the keyboard: the window asks for it, unless it never takes the focus or
// is a popup.
void activateOnPress(QWindow *window)
{
    if (window == QGuiApplication::focusWindow() ||
        (window->flags() & (Qt::WindowDoesNotAcceptFocus | Qt::BypassWindowManagerHint)) ||
        window->type() == Qt::ToolTip || window->type() == Qt::Popup)
        return;
    window->requestActivate();
    ProcessMessagesUntil([window] { return QGuiApplication::focusWindow() == window; }, 1000);
}

} // namespace

QString LastMiss()
{
    return lastMiss;
}

bool Click(QWidget *widget, const QPoint &pos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    QPoint local;
    QWindow *window = windowShowing(widget, pos, local);
    if (!window)
        return false;
    QTest::mouseMove(window, local);
    // The press may open a modal dialog whose loop runs inside it; the window
    // may be gone when it returns.
    QPointer<QWindow> alive(window);
    activateOnPress(window);
    QTest::mousePress(window, button, modifiers, local);
    if (alive)
        QTest::mouseRelease(window, button, modifiers, local);
    return true;
}

bool DoubleClick(QWidget *widget, const QPoint &pos)
{
    QPoint local;
    QWindow *window = windowShowing(widget, pos, local);
    if (!window)
        return false;
    QTest::mouseMove(window, local);
    activateOnPress(window);
    QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, local);
    return true;
}

bool Wheel(QWidget *widget, const QPoint &pos, int notches)
{
    QPoint local;
    QWindow *window = windowShowing(widget, pos, local);
    if (!window)
        return false;
    QTest::mouseMove(window, local);
    QWheelEvent event(QPointF(local), QPointF(window->mapToGlobal(local)), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QGuiApplication::sendEvent(window, &event);
    return true;
}

QPoint RowPoint(QAbstractItemView *list, int row, int x)
{
    const QModelIndex index = list->model()->index(row, 0);
    list->scrollTo(index);
    const QRect rect = list->visualRect(index);
    return QPoint(x < 0 ? rect.center().x() : rect.left() + x, rect.center().y());
}

QWindow *KeyWindow()
{
    return WindowInput::keyWindow();
}

void Key(int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    QWindow *window = KeyWindow();
    if (!window)
        return;
    QTest::sendKeyEvent(QTest::Click, window, Qt::Key(key), text, modifiers);
}

namespace {

// The keys and clicks given together, waiting for their turn in order.
std::deque<std::function<void()>> queuedInput;
std::function<bool()> inputHeld;

// Hands the first waiting key or mouse event to its window. While the
// program holds back the window system's input (inside a command that lets
// only its own events through) it waits, as a key pressed then waits in the
// X server's queue; it is made as its turn comes, not when it is queued: the
// events of one pointer share its point, so that a click queued behind
// another on a different button moved the first one's release onto the
// second button, and neither gave its command.
void deliverQueuedInput()
{
    if (queuedInput.empty())
        return;
    if (inputHeld && inputHeld()) {
        QTimer::singleShot(1, qApp, [] { deliverQueuedInput(); });
        return;
    }
    const std::function<void()> deliver = std::move(queuedInput.front());
    queuedInput.pop_front();
    deliver();
}

void queueInput(std::function<void()> deliver)
{
    queuedInput.push_back(std::move(deliver));
    QMetaObject::invokeMethod(qApp, [] { deliverQueuedInput(); }, Qt::QueuedConnection);
}

} // namespace

void HoldInputWhile(std::function<bool()> held)
{
    inputHeld = std::move(held);
}

bool InputQueued()
{
    return !queuedInput.empty();
}

void PostKey(int key, Qt::KeyboardModifiers modifiers)
{
    const QPointer<QWindow> window = KeyWindow();
    if (!window)
        return;
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
        queueInput([window, key, modifiers, type] {
            if (!window)
                return;
            QKeyEvent event(type, key, modifiers);
            QCoreApplication::sendEvent(window, &event);
        });
}

bool PostClick(QWidget *widget, const QPoint &pos)
{
    QPoint local;
    const QPointer<QWindow> window = windowShowing(widget, pos, local);
    if (!window)
        return false;
    const QPointF global = window->mapToGlobal(QPointF(local));
    const auto queue = [window, local, global](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons) {
        queueInput([window, local, global, type, button, buttons] {
            if (!window)
                return;
            QMouseEvent event(type, QPointF(local), global, button, buttons, Qt::NoModifier);
            QCoreApplication::sendEvent(window, &event);
        });
    };
    queue(QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
    queue(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    queue(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
    return true;
}

void Type(const QString &text)
{
    for (const QChar c : text) {
        if (c == QLatin1Char('\n')) {
            Key(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            continue;
        }
        // Other letters than Latin ones come from a keyboard layout whose key
        // the program does not look at.
        const Qt::KeyboardModifiers shift = c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
        Key(WindowInput::keyCode(c), shift, QString(c));
    }
}

void Pause(int ms)
{
    ProcessMessagesUntil([] { return false; }, ms);
}

bool WaitFor(const std::function<bool()> &done, int timeoutMs)
{
    return ProcessMessagesUntil(done, timeoutMs);
}

} // namespace OperatorInput
