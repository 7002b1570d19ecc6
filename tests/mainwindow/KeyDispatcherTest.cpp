// The key dispatcher: the first matching action fires, in any window and
// whatever has the focus, once, and not while a modal dialog is open; keys
// pressed in a mirror window reach it through the main window.
#include "mainwindow/keys/KeyDispatcherUnit.h"
#include "output/DoubleSlideFormUnit.h"
#include "output/SlideFormUnit.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

// Sends a key press (and its release) the way a typed key arrives at a widget.
bool press(QWidget *target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString &text = {})
{
    QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &up);
    return down.isAccepted();
}

class KeyDispatcher : public ::testing::Test
{
protected:
    QAction *action(const QKeySequence &key)
    {
        auto *a = new QAction(&window);
        a->setShortcut(key);
        QObject::connect(a, &QAction::triggered, [this, a] { fired << a; });
        return a;
    }

    QWidget window;
    QList<QAction *> fired;
};

TEST_F(KeyDispatcher, TheFirstEnabledMatchingActionFiresWhateverHasTheFocus)
{
    TKeyDispatcher dispatcher;
    QAction *disabled = action(Qt::Key_F5);
    QAction *first = action(Qt::Key_F5);
    QAction *second = action(Qt::Key_F5);
    QAction *shifted = action(QKeySequence(Qt::SHIFT | Qt::Key_F5));
    disabled->setEnabled(false);
    for (QAction *a : {disabled, first, second, shifted})
        dispatcher.AddAction(a);
    dispatcher.AddAction(second); // stays in its place

    auto *edit = new QLineEdit(&window);
    window.show();
    press(edit, Qt::Key_F5);
    press(edit, Qt::Key_F5, Qt::ShiftModifier);
    EXPECT_EQ(fired, QList<QAction *>({first, shifted}));

    // Keys no action has go on to the widget.
    press(edit, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    EXPECT_EQ(edit->text(), "a");
    EXPECT_EQ(fired.size(), 2);

    // A destroyed action drops out; the next one in order takes its key.
    delete first;
    press(edit, Qt::Key_F5);
    EXPECT_EQ(fired.last(), second);
    EXPECT_EQ(dispatcher.Actions(), QList<QAction *>({disabled, second, shifted}));
}

TEST_F(KeyDispatcher, StandsAsideWhileAModalDialogIsOpen)
{
    TKeyDispatcher dispatcher;
    dispatcher.AddAction(action(Qt::Key_F6));
    window.show();
    {
        QDialog dialog;
        dialog.setModal(true);
        dialog.show();
        ASSERT_NE(QApplication::activeModalWidget(), nullptr);
        press(&window, Qt::Key_F6);
        EXPECT_TRUE(fired.isEmpty());
    }
    press(&window, Qt::Key_F6);
    EXPECT_EQ(fired.size(), 1);
}

// Claimed before Qt's own shortcut handling, so that the action fires once,
// from the key press.
TEST_F(KeyDispatcher, ClaimsTheShortcutOverrideOfItsKeys)
{
    TKeyDispatcher dispatcher;
    dispatcher.AddAction(action(Qt::Key_F7));
    window.show();
    QKeyEvent own(QEvent::ShortcutOverride, Qt::Key_F7, Qt::NoModifier);
    own.ignore();
    QApplication::sendEvent(&window, &own);
    EXPECT_TRUE(own.isAccepted());
    QKeyEvent other(QEvent::ShortcutOverride, Qt::Key_F8, Qt::NoModifier);
    other.ignore();
    QApplication::sendEvent(&window, &other);
    EXPECT_FALSE(other.isAccepted());
    EXPECT_TRUE(fired.isEmpty());
}

// A key pressed in a mirror on the projector acts as in the main window.
TEST_F(KeyDispatcher, KeysPressedInAMirrorActAsInTheMainWindow)
{
    TKeyDispatcher dispatcher;
    dispatcher.AddAction(action(Qt::Key_F5));
    window.show();
    TSlideForm live;
    live.DIBTimerAnimation1().SetEnabled(false);
    live.MainWindow = &window;
    TDoubleSlideForm mirror;
    mirror.MirrorIndex = 0;
    mirror.SetSource(&live);
    mirror.show();
    press(&mirror, Qt::Key_F5);
    EXPECT_EQ(fired.size(), 1);
}

} // namespace
