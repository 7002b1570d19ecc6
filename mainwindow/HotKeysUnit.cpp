/*
 * Turns key names into shortcuts and back into hints, and finds keys chosen twice. One fixed table
 * of named keys lies under it all: its order gives the indexes that HotKeyNames, HotKeyIndex and
 * ConflictingRow share. A row's text comes from the stored keys or its default, and ApplyHotKey
 * looks it up in the table and sets it on the row's action, menu item and button hint.
 */
#include "mainwindow/HotKeysUnit.h"

#include "core/LocalizeUnit.h"
#include "mainwindow/Main.h"
#include "platform/IniFile.h"

#include <QAction>
#include <QWidget>

namespace {

struct TNamedKey
{
    QString name;
    QKeyCombination key;
};

QList<TNamedKey> buildNamedKeys()
{
    // "(None)" comes first and so has index 0; F1 to F9 follow as 1 to 9, F11 is 10, Ctrl+F1 is
    // 12, Shift+F1 is 23 and Esc is 35. Inserting a key shifts the indexes after it.
    QList<TNamedKey> keys = {{QStringLiteral("(None)"), QKeyCombination()}};
    const auto fkey = [](int n) { return Qt::Key(Qt::Key_F1 + n - 1); };
    for (int n = 1; n <= 12; ++n)
        if (n != 10)
            keys.append({QStringLiteral("F%1").arg(n), QKeyCombination(fkey(n))});
    // Ctrl+F12 stays out of the table; main.cpp notes it as the way to the translation editor.
    for (int n = 1; n <= 11; ++n)
        keys.append({QStringLiteral("Ctrl+F%1").arg(n), QKeyCombination(Qt::ControlModifier, fkey(n))});
    for (int n = 1; n <= 12; ++n)
        keys.append({QStringLiteral("Shift+F%1").arg(n), QKeyCombination(Qt::ShiftModifier, fkey(n))});
    keys.append({QStringLiteral("Esc"), QKeyCombination(Qt::Key_Escape)});
    return keys;
}

const QList<TNamedKey> &namedKeys()
{
    static const QList<TNamedKey> keys = buildNamedKeys();
    return keys;
}

} // namespace

const QStringList &HotKeyNames()
{
    // Built from the table in its order, so a position in these names is also a valid index for
    // HotKeyIndex's results.
    static const QStringList names = [] {
        QStringList list;
        for (const TNamedKey &key : namedKeys())
            list.append(key.name);
        return list;
    }();
    return names;
}

int HotKeyIndex(const QString &text)
{
    const QList<TNamedKey> &keys = namedKeys();
    for (int i = 0; i < keys.size(); ++i)
        if (keys[i].name.compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QKeySequence HotKeySequence(const QString &text)
{
    const int index = HotKeyIndex(text);
    // A text not in the table gives -1 and ends here too, so an unknown name means no shortcut.
    if (index <= NoHotKey)
        return QKeySequence();
    return QKeySequence(namedKeys()[index].key);
}

QString HintWithKey(const QString &hint, const QString &keyText)
{
    QString text = hint;
    if (text.endsWith(QLatin1Char(')'))) {
        int depth = 0;
        // Walks back from the closing bracket, counting depth, to the bracket that opens the last
        // group: "Show (F5)" with F6 becomes "Show (F6)". If no opening bracket matches, the hint
        // is kept whole and the key added after it.
        for (qsizetype i = text.size() - 1; i >= 0; --i) {
            if (text[i] == QLatin1Char(')')) {
                ++depth;
            } else if (text[i] == QLatin1Char('(') && --depth == 0) {
                // The blank before the group goes as well, or each change of key would leave one
                // more behind.
                text.truncate(i > 0 && text[i - 1] == QLatin1Char(' ') ? i - 1 : i);
                break;
            }
        }
    }
    return text + QStringLiteral(" (") + keyText + QLatin1Char(')');
}

QString HotKeyText(const TValueList &hotKeys, const THotKeyParam &row)
{
    const QString value = hotKeys.Value(row.KeyName);
    // An empty stored value counts as not set, so a row without a key has to be stored as
    // "(None)".
    return value.isEmpty() ? row.DefaultKey : value;
}

QString KeySetText(const TCustomIniFile &sets, const QString &set, const THotKeyParam &row)
{
    return sets.ReadString(set, row.KeyName, row.DefaultKey);
}

int ConflictingRow(const QList<int> &selections, int row)
{
    // A row outside the list reads as -1 and has no conflict, and rows without a key never clash
    // with each other. With selections 5, 7, 5, row 2 conflicts with row 0.
    const int selection = selections.value(row, -1);
    if (selection <= NoHotKey)
        return -1;
    for (int other = 0; other < selections.size(); ++other)
        if (other != row && selections[other] == selection)
            return other;
    return -1;
}

QString KeyConflictQuestion(const QString &keyText, const QString &takenBy, const QString &combination,
                            const QString &takenIn, const QString &useForNew)
{
    return combination + QStringLiteral(" \"") + keyText + QStringLiteral(" \"") + takenIn + QLatin1Char(' ') +
           takenBy + QLatin1Char('\n') + useForNew;
}

QString KeySetName(const QString &typed)
{
    return typed.trimmed();
}

void ApplyHotKey(const THotKeyParam &row, const QString &keyText)
{
    // "(None)" or an unknown text gives an empty sequence, which removes the shortcut set before.
    const QKeySequence key = HotKeySequence(keyText);
    if (row.KeyAction)
        row.KeyAction->setShortcut(key);
    if (row.KeyMenuItem) {
        // The key dispatcher fires the action; Qt's own shortcuts would fire
        // the menu item a second time, or while a dialog or menu is open.
        row.KeyMenuItem->setShortcutContext(Qt::WidgetShortcut);
        row.KeyMenuItem->setShortcut(key);
    }
    // The present tooltip is the starting point, so applying keys repeatedly replaces the
    // bracketed key and does not pile them up.
    if (row.HintButton)
        row.HintButton->setToolTip(HintWithKey(row.HintButton->toolTip(), keyText));
}
