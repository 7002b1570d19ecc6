#pragma once
// mainwindow/keys/: the keyboard: the main window's commands and their
// changeable keys, the named key sets of "hotkeys.ini", the one dispatcher
// that hands a key pressed in any of the program's windows to its command,
// and the window's handlers of them.
//
// The main window's keyboard commands, one row each, and their changeable
// keys as the operator names them: the fixed list of key texts the settings
// offer and the key each text stands for (the same in every interface
// language), the key in force for a row of the key table, a button hint
// carrying its key, the named key sets of "hotkeys.ini", and the keys put onto
// a command.
#include <QKeySequence>
#include <QList>
#include <QString>
#include <QStringList>

class QAction;
class QComboBox;
class QObject;
class QWidget;
class TCustomIniFile;
class TValueList;

// Commands the main window posts to itself (TPostedCommand numbers, the old
// WM_USER + n): the slide buttons and hotkeys, and the end of start-up.
enum TMainCommand : int {
    UM_SHOWSLIDE = 100,
    UM_HIDESLIDE = 101,
    UM_PREVPAGEPREVIEW = 102,
    UM_NEXTPAGEPREVIEW = 103,
    UM_PREVPAGESLIDE = 104,
    UM_NEXTPAGESLIDE = 105,
    UM_SYNCCOMMONBACKGR = 106,
    UM_STARTUPDONE = 107,
    UM_SHOWCOMMONBACKGR = 108,
    UM_BLACKSCREEN = 109,
    UM_BLANKSLIDE = 110,
};

// What runs the commands: one handler per row of the table, each given the
// action that ran it (those that need no sender ignore it). The main window
// is the target; the table names the handlers without knowing the window.
class TCommandTarget
{
public:
    virtual ~TCommandTarget() = default;
    virtual void ReactionOnEnterExecute(QObject *sender) = 0;
    virtual void ReactionOnF5Execute(QObject *sender) = 0;
    virtual void ReactionOnEscExecute(QObject *sender) = 0;
    virtual void ReactionOnF3Execute(QObject *sender) = 0;
    virtual void ReactionOnF4Execute(QObject *sender) = 0;
    virtual void ReactionOnF2Execute(QObject *sender) = 0;
    virtual void ReactionOnF6Execute(QObject *sender) = 0;
    virtual void ReactionOnCtrlSExecute(QObject *sender) = 0;
    virtual void ReactionOnF11Execute(QObject *sender) = 0;
    virtual void ReactionOnCtrlF3Execute(QObject *sender) = 0;
    virtual void ToggleCommonBackGr(QObject *sender) = 0;
    virtual void ReactionOnFastInputBookExecute(QObject *sender) = 0;
    virtual void ReactionOnFastInputChapterExecute(QObject *sender) = 0;
    virtual void ReactionOnFastInputVersExecute(QObject *sender) = 0;
    virtual void ReactionOnBlackScreenExecute(QObject *sender) = 0;
    virtual void ReactionOnShowBlankSlideExecute(QObject *sender) = 0;
};

// One command of the main window's action list. The action, its menu item
// and its button are named as the window names its controls; everything the
// window builds for the command (the action with its keys, the menu item
// running it, the key table's row and the settings page's key box) comes
// from here, so no two lists have to agree by position.
struct TWindowCommand
{
    const char *Action = nullptr;
    // The setting in "HotKeys" and the built-in key of a command whose key
    // the operator can change; null for a command with fixed keys.
    const char *KeyName = nullptr;
    const char *DefaultKey = nullptr;
    QList<QKeySequence> FixedKeys;
    // The item of the menu "&Действия" that runs the action, or null.
    const char *MenuItem = nullptr;
    // The button whose hint shows the key, or null; it posts SlideMessage.
    const char *Button = nullptr;
    // The command's handler, run on the target with the action that was triggered.
    void (TCommandTarget::*Handler)(QObject *sender) = nullptr;
    // The slide command (UM_SHOWSLIDE …) the command stands for, 0 for none.
    int SlideMessage = 0;
    // The key box on the settings page with its label and caption.
    const char *KeyBox = nullptr;
    const char *KeyBoxLabel = nullptr;
    const char *KeyBoxCaption = nullptr;
};

// The rows, in the order the key dispatcher tries the actions.
enum TWindowCommandRow : int {
    mcEnter,
    mcShowSlide,
    mcHideSlide,
    mcSearch,
    mcFastInput,
    mcPlan,
    mcMainWin,
    mcSave,
    mcScreenShot,
    mcFastSearchWindow,
    mcShowBackGr,
    mcFastInputBook,
    mcFastInputChapter,
    mcFastInputVers,
    mcBlackScreen,
    mcBlankSlide,
    mcCount
};
const QList<TWindowCommand> &MainCommands();
// The commands whose key can change, in table order: the rows of the key
// table (HotKeyParams, closed by its end mark) and of the settings page.
QList<const TWindowCommand *> HotKeyCommands();

// One command whose key the operator can change: the key's name in the
// settings, its built-in key, and the action, menu item, hint button and
// settings-page combo box it belongs to (bound at run time).
struct THotKeyParam
{
    QString KeyName;
    QString DefaultKey;
    QComboBox *EditCombo = nullptr;
    QAction *KeyAction = nullptr;
    QAction *KeyMenuItem = nullptr;
    QWidget *HintButton = nullptr;
};
QList<THotKeyParam> HotKeyTableRows();
// The 14 commands and the closing row "---"; every walk stops at that row.
extern QList<THotKeyParam> HotKeyParams;
inline const QString HotKeyTableEnd = QStringLiteral("---");

// The name of the key set file in the data folder.
inline const QString HotKeySetsFileName = QStringLiteral("hotkeys.ini");
// A set is some 300 bytes: a file larger than this is not read.
inline constexpr qint64 HotKeySetsFileMaxSize = 1024 * 1024;

// "(None)", "F1" … "F9", "F11", "F12", "Ctrl+F1" … "Ctrl+F11", "Shift+F1" …
// "Shift+F12", "Esc": the 36 texts a key box offers, "(None)" first.
const QStringList &HotKeyNames();
inline constexpr int NoHotKey = 0;
// The entry of the list equal to the text, letter case ignored; -1 for none.
int HotKeyIndex(const QString &text);
// The key a text names; an empty sequence for "(None)" and any text that is
// not in the list.
QKeySequence HotKeySequence(const QString &text);

// The hint with the " (key)" its last application appended replaced by one
// for keyText: a hint ending in ")" loses the text from the blank before the
// matching "(". So a hint carries one key however often keys are applied.
QString HintWithKey(const QString &hint, const QString &keyText);

// The key text in force for a row: its value in the "HotKeys" lines, its
// built-in key when the value is empty or missing.
QString HotKeyText(const TValueList &hotKeys, const THotKeyParam &row);
// A row's key text in the named set: the set's value, or the row's built-in
// key when the set or the row's key is missing.
QString KeySetText(const TCustomIniFile &sets, const QString &set, const THotKeyParam &row);

// The first row other than `row`, in table order, whose key box shows the same
// entry (selections by row, -1 for none); -1 when there is none or when the
// row shows "(None)" or nothing, which never conflict.
int ConflictingRow(const QList<int> &selections, int row);
// The question asked before a key taken by another command moves to a new
// one, from the dialog's texts "Комбинация", "занята в" and "Использовать для
// новой функции?".
QString KeyConflictQuestion(const QString &keyText, const QString &takenBy, const QString &combination,
                            const QString &takenIn, const QString &useForNew);
// The section a set is saved under: the typed name without the blanks
// around it, which the file would drop on reading; empty when nothing is
// left, and such a set is not saved.
QString KeySetName(const QString &typed);

// The key text onto the row's action and menu item (the menu only shows it)
// and into its button's hint.
void ApplyHotKey(const THotKeyParam &row, const QString &keyText);
