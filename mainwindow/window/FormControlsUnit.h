#pragma once
// Makers of the main window's plain controls, each under the objectName the
// language files address it by, and the tight layouts its areas use.
#include "core/ControlsUnit.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>
#include <QWidget>

inline QWidget *NewPanel(const char *name, QWidget *parent = nullptr)
{
    return Named(new QWidget(parent), name);
}

inline QListWidget *NewList(const char *name, QWidget *parent = nullptr)
{
    return Named(new QListWidget(parent), name);
}

inline QLineEdit *NewEdit(const char *name, QWidget *parent = nullptr)
{
    return Named(new QLineEdit(parent), name);
}

// A flat button with its caption and hint.
inline QToolButton *NewButton(const char *name, const QString &text, const QString &hint, QWidget *parent = nullptr)
{
    auto *button = Named(new QToolButton(parent), name);
    button->setText(text);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    return button;
}

inline QCheckBox *NewCheck(const char *name, const QString &text, const QString &hint, QWidget *parent = nullptr)
{
    auto *box = Named(new QCheckBox(text, parent), name);
    box->setToolTip(hint);
    return box;
}

// A layout of the widget with the same margin on every side.
inline QVBoxLayout *ColumnLayout(QWidget *widget, int margin = 0, int spacing = 2)
{
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(spacing);
    return layout;
}

inline QHBoxLayout *RowLayout(QWidget *widget, int margin = 0, int spacing = 2)
{
    auto *layout = new QHBoxLayout(widget);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(spacing);
    return layout;
}
