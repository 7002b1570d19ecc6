/*
 * Builds the table of main-window commands, derives the key table from it, and translates between
 * key texts and Qt key sequences. MainCommands feeds HotKeyCommands, which keeps the changeable
 * rows, and HotKeyTableRows copies those into HotKeyParams. The text HotKeyText finds for a row
 * goes to ApplyHotKey, which puts it onto the controls bound to that row. HotKeyParams is shared
 * and mutable, and until its pointers are filled in, applying a key changes nothing.
 */
#include "mainwindow/keys/HotKeysUnit.h"

#include "core/LocalizeUnit.h"
#include "platform/IniFile.h"

#include <QAction>
#include <QWidget>

namespace {

QList<TWindowCommand> buildMainCommands()
{
    // The braces fill TWindowCommand by member position up to SlideMessage, the empty pair
    // standing for FixedKeys, so reordering the struct's members changes what each argument means.
    const auto changeable = [](const char *action, const char *keyName, const char *defaultKey,
                               const char *menuItem, const char *button, auto handler, int message,
                               const char *keyBox, const char *label, const char *caption) {
        TWindowCommand command{action, keyName, defaultKey, {}, menuItem, button, handler, message};
        command.KeyBox = keyBox;
        command.KeyBoxLabel = label;
        command.KeyBoxCaption = caption;
        return command;
    };
    // KeyName stays null here, and that alone keeps these commands out of HotKeyCommands and the
    // key table.
    const auto fixed = [](const char *action, QList<QKeySequence> keys, auto handler) {
        TWindowCommand command;
        command.Action = action;
        command.FixedKeys = std::move(keys);
        command.Handler = handler;
        return command;
    };
    using F = TCommandTarget;
    // The keypad's Enter too.
    const QList<QKeySequence> enter = {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)};
    // Row order has to match TWindowCommandRow, since handlers look up their message by index, as
    // in MainCommands()[mcShowSlide].SlideMessage. Each default key must also be a text
    // buildNamedKeys produces, or HotKeySequence would turn it into an empty sequence.
    const QList<TWindowCommand> commands = {
        fixed("ReactionOnEnter", enter, &F::ReactionOnEnterExecute),
        changeable("ReactionOnF5", "ShowSlide", "F5", "N24", "SBShowOutScr", &F::ReactionOnF5Execute,
                   UM_SHOWSLIDE, "CBShowSlide", "LShowSlide", "&Показать слайд:"),
        changeable("ReactionOnEsc", "HideSlide", "Esc", "N25", "SBHideOutScr", &F::ReactionOnEscExecute,
                   UM_HIDESLIDE, "CBHideSlide", "LHideSlide", "&Скрыть слайд:"),
        changeable("ReactionOnF3", "Search", "F3", "N20", nullptr, &F::ReactionOnF3Execute, 0,
                   "CBSearch", "LSearch", "&Поиск:"),
        changeable("ReactionOnF4", "FastInput", "F4", "N21", nullptr, &F::ReactionOnF4Execute, 0,
                   "CBFastInput", "LFastInput", "&Быстр. набор:"),
        changeable("ReactionOnF2", "Plan", "F2", "N19", nullptr, &F::ReactionOnF2Execute, 0, "CBPlan",
                   "LPlan", "&План:"),
        changeable("ReactionOnF6", "MainWin", "F6", "N22", nullptr, &F::ReactionOnF6Execute, 0,
                   "CBMainWin", "LMainWin", "&Главное окно:"),
        fixed("ReactionOnCtrlS", {QKeySequence(Qt::CTRL | Qt::Key_S)}, &F::ReactionOnCtrlSExecute),
        changeable("ReactionOnF11", "ScreenShot", "F11", "N28", nullptr, &F::ReactionOnF11Execute, 0,
                   "CBScreenShot", "LScreenShot", "&Скриншот:"),
        changeable("ReactionOnCtrlF3", "FastSearchWindow", "Ctrl+F3", "N29", nullptr,
                   &F::ReactionOnCtrlF3Execute, 0, "CBFastSearchWindow", "LFastSearchWindow",
                   "&Результ. Поиска:"),
        // The switch posts its command once the live window may take it.
        changeable("ReactionOnF9", "ShowBackGrOnSlide", "Ctrl+F9", "N30", "PngSBShowingBackGr",
                   &F::ToggleCommonBackGr, UM_SHOWCOMMONBACKGR, "CBBackRgWithoutSlide",
                   "LBackRgWithoutSlide", "&Общий Фон:"),
        changeable("ReactionOnFastInputBook", "FastInputBook", "F7", "N31", nullptr,
                   &F::ReactionOnFastInputBookExecute, 0, "CBFastInputBook", "LFastInputBook",
                   "&Быстрый набор Книги:"),
        changeable("ReactionOnFastInputChapter", "FastInputChapter", "F8", "N32", nullptr,
                   &F::ReactionOnFastInputChapterExecute, 0, "CBFastInputChapter", "LFastInputChapter",
                   "&Быстрый набор Главы:"),
        changeable("ReactionOnFastInputVers", "FastInputVers", "F9", "N33", nullptr,
                   &F::ReactionOnFastInputVersExecute, 0, "CBFastInputVers", "LFastInputVers",
                   "&Быстрый набор Стиха:"),
        changeable("ReactionOnBlackScreen", "ShowBlackScreen", "F12", "N34", "PSBBlackScreen",
                   &F::ReactionOnBlackScreenExecute, UM_BLACKSCREEN, "CBBlackScreen", "LBlackScreen",
                   "&Затемнение экрана:"),
        changeable("ReactionOnShowBlankSlide", "ShowBlankSlide", "Ctrl+F5", "N35", "PSBBlankSlide",
                   &F::ReactionOnShowBlankSlideExecute, UM_BLANKSLIDE, "CBBlankSlide", "LBlankSlide",
                   "&Показ. пустой слайд:"),
    };
    // Compares the number of rows only; two swapped rows would pass.
    Q_ASSERT(commands.size() == mcCount);
    return commands;
}

struct TNamedKey
{
    QString name;
    QKeyCombination key;
};

QList<TNamedKey> buildNamedKeys()
{
    // "(None)" has to stay first: its position is NoHotKey, which HotKeySequence and
    // ConflictingRow take as no key.
    QList<TNamedKey> keys = {{QStringLiteral("(None)"), QKeyCombination()}};
    // Counts on Qt numbering the function keys consecutively: n = 5 gives Key_F1 + 4, which is
    // Key_F5.
    const auto fkey = [](int n) { return Qt::Key(Qt::Key_F1 + n - 1); };
    for (int n = 1; n <= 12; ++n)
        if (n != 10)
            keys.append({QStringLiteral("F%1").arg(n), QKeyCombination(fkey(n))});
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

const QList<TWindowCommand> &MainCommands()
{
    // Built on the first call, so it is ready for HotKeyParams, whose initializer gets here
    // through HotKeyCommands before main runs.
    static const QList<TWindowCommand> commands = buildMainCommands();
    return commands;
}

// The pointers lead into the static list of MainCommands, which is const and so never moves its
// rows.
QList<const TWindowCommand *> HotKeyCommands()
{
    QList<const TWindowCommand *> rows;
    for (const TWindowCommand &command : MainCommands())
        if (command.KeyName)
            rows.append(&command);
    return rows;
}

QList<THotKeyParam> HotKeyTableRows()
{
    QList<THotKeyParam> rows;
    for (const TWindowCommand *command : HotKeyCommands())
        rows.append({QString::fromLatin1(command->KeyName), QString::fromLatin1(command->DefaultKey)});
    rows.append({HotKeyTableEnd, QString()});
    return rows;
}

// Filled during static initialization, so static initializers in other files cannot count on
// finding its rows.
QList<THotKeyParam> HotKeyParams = HotKeyTableRows();

const QStringList &HotKeyNames()
{
    static const QStringList names = [] {
        QStringList list;
        for (const TNamedKey &key : namedKeys())
            list.append(key.name);
        return list;
    }();
    return names;
}

// The result is equally an index into HotKeyNames, because both walk namedKeys in the same order.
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
    // One test covers both -1 for an unknown text and 0 for "(None)".
    if (index <= NoHotKey)
        return QKeySequence();
    return QKeySequence(namedKeys()[index].key);
}

QString HintWithKey(const QString &hint, const QString &keyText)
{
    QString text = hint;
    if (text.endsWith(QLatin1Char(')'))) {
        int depth = 0;
        // Walks back from the last ")" counting depth, so nested brackets are cut as one. "Show
        // (F5)" with F6 finds "(" at index 5, cuts at 4 to drop the blank too, and becomes "Show
        // (F6)". Without a matching "(" nothing is cut and the key is just appended.
        for (qsizetype i = text.size() - 1; i >= 0; --i) {
            if (text[i] == QLatin1Char(')')) {
                ++depth;
            } else if (text[i] == QLatin1Char('(') && --depth == 0) {
                text.truncate(i > 0 && text[i - 1] == QLatin1Char(' ') ? i - 1 : i);
                break;
            }
        }
    }
    return text + QStringLiteral(" (") + keyText + QLatin1Char(')');
}

QString HotKeyText(const TValueList &hotKeys, const THotKeyParam &row)
{
    // "(None)" is not an empty value, so a command stored with it stays without a key instead of
    // falling back to its built-in one.
    const QString value = hotKeys.Value(row.KeyName);
    return value.isEmpty() ? row.DefaultKey : value;
}

QString KeySetText(const TCustomIniFile &sets, const QString &set, const THotKeyParam &row)
{
    return sets.ReadString(set, row.KeyName, row.DefaultKey);
}

int ConflictingRow(const QList<int> &selections, int row)
{
    // A row outside the list reads as -1, like a box with nothing selected. For selections {5, 0,
    // 5}, row 2 gives 0, row 0 gives 2 and row 1 gives -1.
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
    // The quoted key follows the first text, takenIn and takenBy complete that line, and useForNew
    // stands on a second one.
    return combination + QStringLiteral(" \"") + keyText + QStringLiteral(" \"") + takenIn + QLatin1Char(' ') +
           takenBy + QLatin1Char('\n') + useForNew;
}

QString KeySetName(const QString &typed)
{
    return typed.trimmed();
}

void ApplyHotKey(const THotKeyParam &row, const QString &keyText)
{
    // An empty sequence removes the shortcut an action had, which is how "(None)" takes effect.
    // The pointers are tested one by one because a row may lack a button or not be bound yet.
    const QKeySequence key = HotKeySequence(keyText);
    if (row.KeyAction)
        row.KeyAction->setShortcut(key);
    if (row.KeyMenuItem) {
        // The key dispatcher fires the action; Qt's own shortcuts would fire
        // the menu item a second time, or while a dialog or menu is open.
        row.KeyMenuItem->setShortcutContext(Qt::WidgetShortcut);
        row.KeyMenuItem->setShortcut(key);
    }
    if (row.HintButton)
        row.HintButton->setToolTip(HintWithKey(row.HintButton->toolTip(), keyText));
}
