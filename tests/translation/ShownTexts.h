#pragma once
// What the program's windows show, text by text, as the operator reads them:
// window titles, captions, hints, group titles, tabs, the items of combo
// boxes, lists and tree rows, column headers, menus and their items, memos,
// file choosers' titles and type lists. Each text is kept under a key that
// names the window, the control (by its chain of names) and what of it the
// text is, so that two walks of the same windows can be compared text by text.
#include "mainwindow/lists/CoolTabSet.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabBar>
#include <QTreeWidget>

using TShownTexts = QMap<QString, QString>;

inline bool HasCyrillic(const QString &text)
{
    for (const QChar c : text)
        if (c.script() == QChar::Script_Cyrillic)
            return true;
    return false;
}

// The control's place in its window: the names (or, for an unnamed one, the
// class and its place among its parent's children) from the window down.
inline QString ControlPath(const QObject *control, const QObject *window)
{
    QStringList names;
    for (const QObject *o = control; o && o != window; o = o->parent()) {
        QString name = o->objectName();
        if (name.isEmpty()) {
            name = QString::fromLatin1(o->metaObject()->className());
            if (o->parent())
                name += QLatin1Char('#') + QString::number(o->parent()->children().indexOf(const_cast<QObject *>(o)));
        }
        names.prepend(name);
    }
    return names.join(QLatin1Char('/'));
}

class TShownTextsWalk
{
public:
    explicit TShownTextsWalk(TShownTexts &texts) : m_texts(texts) {}

    // Patterns of the keys "<where>|<control path>|<what>" whose texts are
    // the contents the operator works on (template object names, the names
    // languages give themselves), not the interface: left out.
    QList<QRegularExpression> data;

    void add(const QString &key, const QString &text)
    {
        if (text.isEmpty())
            return;
        for (const QRegularExpression &pattern : data)
            if (pattern.match(key).hasMatch())
                return;
        m_texts.insert(key, text);
    }

    void menu(const QString &key, const QMenu *menu)
    {
        add(key + QStringLiteral("|title"), menu->title());
        const QList<QAction *> items = menu->actions();
        for (int i = 0; i < items.size(); ++i) {
            const QAction *item = items[i];
            const QString itemKey = key + QLatin1Char('/') +
                                    (item->objectName().isEmpty() ? QString::number(i) : item->objectName());
            add(itemKey + QStringLiteral("|item"), item->text());
            if (menu->toolTipsVisible())
                add(itemKey + QStringLiteral("|hint"), item->toolTip());
            if (item->menu() && item->menu() != menu)
                this->menu(itemKey, item->menu());
        }
    }

    void window(const QString &where, QWidget *window)
    {
        add(where + QStringLiteral("||title"), window->windowTitle());
        add(where + QStringLiteral("||hint"), window->toolTip());
        QList<QWidget *> widgets = window->findChildren<QWidget *>();
        for (QWidget *w : widgets) {
            // A file chooser's own controls are Qt's; its type list is
            // the program's.
            if (isInsideFileDialog(w, window))
                continue;
            const QString key = where + QLatin1Char('|') + ControlPath(w, window) + QLatin1Char('|');
            add(key + QStringLiteral("hint"), w->toolTip());
            if (auto *dialog = qobject_cast<QFileDialog *>(w)) {
                // Its title is given when it opens.
                add(key + QStringLiteral("types"), dialog->nameFilters().join(QLatin1Char('|')));
            } else if (auto *label = qobject_cast<QLabel *>(w)) {
                add(key + QStringLiteral("caption"), label->text());
            } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
                add(key + QStringLiteral("caption"), button->text());
            } else if (auto *box = qobject_cast<QGroupBox *>(w)) {
                add(key + QStringLiteral("caption"), box->title());
            } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
                add(key + QStringLiteral("placeholder"), edit->placeholderText());
            } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
                for (int i = 0; i < combo->count(); ++i)
                    add(key + QStringLiteral("item%1").arg(i), combo->itemText(i));
            } else if (auto *tabs = qobject_cast<QTabBar *>(w)) {
                for (int i = 0; i < tabs->count(); ++i)
                    add(key + QStringLiteral("tab%1").arg(i), tabs->tabText(i));
            } else if (auto *strip = qobject_cast<TCoolTabSet *>(w)) {
                for (int i = 0; i < strip->Tabs()->Count(); ++i)
                    add(key + QStringLiteral("tab%1").arg(i), strip->Tabs()->Strings(i));
            } else if (auto *tree = qobject_cast<QTreeWidget *>(w)) {
                if (!tree->isHeaderHidden())
                    for (int c = 0; c < tree->columnCount(); ++c)
                        add(key + QStringLiteral("column%1").arg(c), tree->headerItem()->text(c));
                for (int r = 0; r < tree->topLevelItemCount(); ++r)
                    for (int c = 0; c < tree->columnCount(); ++c)
                        add(key + QStringLiteral("row%1.%2").arg(r).arg(c), tree->topLevelItem(r)->text(c));
            } else if (auto *list = qobject_cast<QListWidget *>(w)) {
                for (int r = 0; r < list->count(); ++r)
                    add(key + QStringLiteral("row%1").arg(r), list->item(r)->text());
            } else if (auto *memo = qobject_cast<QPlainTextEdit *>(w)) {
                add(key + QStringLiteral("text"), memo->toPlainText());
            } else if (auto *bar = qobject_cast<QMenuBar *>(w)) {
                for (const QAction *item : bar->actions())
                    if (item->menu())
                        menu(key + item->menu()->objectName(), item->menu());
            }
        }
        // The context and drop-down menus, which open on a click.
        for (const QMenu *m : window->findChildren<QMenu *>())
            if (!isInsideFileDialog(m, window))
                menu(where + QLatin1Char('|') + ControlPath(m, window) + QStringLiteral("|menu"), m);
    }

private:
    static bool isInsideFileDialog(const QWidget *w, const QWidget *window)
    {
        for (const QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget())
            if (qobject_cast<const QFileDialog *>(p))
                return true;
        return false;
    }

    TShownTexts &m_texts;
};

// The lines "key = text" of the texts that hold a Cyrillic letter.
inline QString CyrillicTexts(const TShownTexts &texts)
{
    QString lines;
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        if (HasCyrillic(it.value()))
            lines += it.key() + QStringLiteral(" = ") + it.value() + QLatin1Char('\n');
    return lines;
}

// The lines "key: expected / shown" of the texts of `shown` that differ from
// those `expected` holds under the same key, and of the keys one walk lacks.
inline QString DifferentTexts(const TShownTexts &expected, const TShownTexts &shown)
{
    QString lines;
    for (auto it = shown.cbegin(); it != shown.cend(); ++it) {
        const auto before = expected.constFind(it.key());
        if (before == expected.cend())
            lines += it.key() + QStringLiteral(": (none) / ") + it.value() + QLatin1Char('\n');
        else if (before.value() != it.value())
            lines += it.key() + QStringLiteral(": ") + before.value() + QStringLiteral(" / ") + it.value() +
                     QLatin1Char('\n');
    }
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        if (!shown.contains(it.key()))
            lines += it.key() + QStringLiteral(": ") + it.value() + QStringLiteral(" / (none)\n");
    return lines;
}
