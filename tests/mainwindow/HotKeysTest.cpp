// The commands and their changeable keys without a window: the command table,
// the handler each row runs and the key table built from it, the key texts and the keys they name, the
// key suffix of a button hint, the keys in force and in a named set, a key
// taken by another command and the question asked then, and set names.
#include "core/LocalizeUnit.h"
#include "mainwindow/keys/HotKeySetsUnit.h"
#include "mainwindow/keys/HotKeysUnit.h"
#include "platform/Exceptions.h"
#include "platform/IniFile.h"
#include "tests/TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <set>
#include <string>

TEST(HotKeys, EachCommandIsOneRowThatNamesAllItsParts)
{
    const QList<TWindowCommand> &commands = MainCommands();
    ASSERT_EQ(commands.size(), mcCount);
    // The names of the rows the handlers read.
    const struct
    {
        int row;
        const char *action, *keyName;
        int message;
    } named[] = {
        {mcEnter, "ReactionOnEnter", nullptr, 0},
        {mcShowSlide, "ReactionOnF5", "ShowSlide", UM_SHOWSLIDE},
        {mcSave, "ReactionOnCtrlS", nullptr, 0},
        {mcBlackScreen, "ReactionOnBlackScreen", "ShowBlackScreen", UM_BLACKSCREEN},
        {mcBlankSlide, "ReactionOnShowBlankSlide", "ShowBlankSlide", UM_BLANKSLIDE},
    };
    for (const auto &n : named) {
        EXPECT_STREQ(commands[n.row].Action, n.action);
        EXPECT_STREQ(commands[n.row].KeyName, n.keyName) << n.action;
        EXPECT_EQ(commands[n.row].SlideMessage, n.message) << n.action;
    }

    // No name, no key given twice: a key that two commands share runs only
    // the first of them.
    std::set<std::string> names;
    std::set<int> keys;
    const auto unique = [&](const char *name) { return !name || names.insert(name).second; };
    for (const TWindowCommand &command : commands) {
        SCOPED_TRACE(command.Action);
        EXPECT_TRUE(unique(command.Action));
        EXPECT_TRUE(unique(command.KeyName));
        EXPECT_TRUE(unique(command.MenuItem));
        EXPECT_TRUE(unique(command.Button));
        EXPECT_TRUE(unique(command.KeyBox));
        EXPECT_NE(command.Handler, nullptr);
        // A button posts the command's slide command.
        if (command.Button) {
            EXPECT_GE(command.SlideMessage, UM_SHOWSLIDE);
        }
        if (command.KeyName) {
            // A changeable key: its built-in key is offered, and its box is on the page.
            EXPECT_GT(HotKeyIndex(QString::fromLatin1(command.DefaultKey)), NoHotKey);
            EXPECT_TRUE(keys.insert(HotKeySequence(QString::fromLatin1(command.DefaultKey))[0].toCombined()).second);
            EXPECT_TRUE(command.FixedKeys.isEmpty());
            EXPECT_NE(command.MenuItem, nullptr);
            EXPECT_TRUE(command.KeyBox && command.KeyBoxLabel && command.KeyBoxCaption);
        } else {
            // Enter and Ctrl+S keep their keys and have no menu item.
            EXPECT_FALSE(command.FixedKeys.isEmpty());
            for (const QKeySequence &key : command.FixedKeys)
                EXPECT_TRUE(keys.insert(key[0].toCombined()).second) << key.toString().toStdString();
            EXPECT_EQ(command.MenuItem, nullptr);
            EXPECT_EQ(command.Button, nullptr);
            EXPECT_EQ(command.KeyBox, nullptr);
        }
    }

    // The key table: the changeable commands in table order, then its end mark.
    const QList<const TWindowCommand *> changeable = HotKeyCommands();
    ASSERT_EQ(changeable.size(), 14);
    ASSERT_EQ(HotKeyParams.size(), changeable.size() + 1);
    for (qsizetype row = 0; row < changeable.size(); ++row) {
        EXPECT_EQ(HotKeyParams[row].KeyName, changeable[row]->KeyName);
        EXPECT_EQ(HotKeyParams[row].DefaultKey, changeable[row]->DefaultKey);
    }
    EXPECT_EQ(HotKeyParams.last().KeyName, HotKeyTableEnd);
    EXPECT_EQ(HotKeyParams.last().DefaultKey, "");
}

namespace {

// Records which handler ran and with what.
class TRecordingTarget : public TCommandTarget
{
public:
    QStringList Ran;
    QObject *LastSender = nullptr;
#define LUMI_RECORD(name)                                                                                              \
    void name(QObject *sender) override                                                                                \
    {                                                                                                                  \
        Ran.append(QStringLiteral(#name));                                                                             \
        LastSender = sender;                                                                                           \
    }
    LUMI_RECORD(ReactionOnEnterExecute)
    LUMI_RECORD(ReactionOnF5Execute)
    LUMI_RECORD(ReactionOnEscExecute)
    LUMI_RECORD(ReactionOnF3Execute)
    LUMI_RECORD(ReactionOnF4Execute)
    LUMI_RECORD(ReactionOnF2Execute)
    LUMI_RECORD(ReactionOnF6Execute)
    LUMI_RECORD(ReactionOnCtrlSExecute)
    LUMI_RECORD(ReactionOnF11Execute)
    LUMI_RECORD(ReactionOnCtrlF3Execute)
    LUMI_RECORD(ToggleCommonBackGr)
    LUMI_RECORD(ReactionOnFastInputBookExecute)
    LUMI_RECORD(ReactionOnFastInputChapterExecute)
    LUMI_RECORD(ReactionOnFastInputVersExecute)
    LUMI_RECORD(ReactionOnBlackScreenExecute)
    LUMI_RECORD(ReactionOnShowBlankSlideExecute)
#undef LUMI_RECORD
};

} // namespace

TEST(HotKeys, EachRowRunsTheHandlerOfItsActionWithTheActionThatRanIt)
{
    // Every action runs the handler named after it ("ReactionOnF5" runs
    // ReactionOnF5Execute); the common background's key runs the switch.
    TRecordingTarget target;
    QObject action;
    for (const TWindowCommand &command : MainCommands()) {
        const QString name = QString::fromLatin1(command.Action);
        SCOPED_TRACE(name.toStdString());
        target.Ran.clear();
        target.LastSender = nullptr;
        (target.*command.Handler)(&action);
        const QString expected =
            name == QStringLiteral("ReactionOnF9") ? QStringLiteral("ToggleCommonBackGr") : name + QStringLiteral("Execute");
        EXPECT_EQ(target.Ran, QStringList{expected});
        EXPECT_EQ(target.LastSender, &action);
    }
}

TEST(HotKeys, TheKeyListOffersTheThirtySixTextsInItsOrder)
{
    const QStringList &names = HotKeyNames();
    ASSERT_EQ(names.size(), 36);
    EXPECT_EQ(names.first(), "(None)");
    EXPECT_EQ(names.mid(1, 11), QStringList({"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F11", "F12"}));
    EXPECT_EQ(names[12], "Ctrl+F1");
    EXPECT_EQ(names[22], "Ctrl+F11");
    EXPECT_EQ(names[23], "Shift+F1");
    EXPECT_EQ(names[34], "Shift+F12");
    EXPECT_EQ(names.last(), "Esc");
    // F10 and the translation editor's Ctrl+F12 are not offered.
    EXPECT_FALSE(names.contains("F10"));
    EXPECT_FALSE(names.contains("Ctrl+F12"));
    // Every built-in key is in the list.
    for (const THotKeyParam &row : HotKeyParams) {
        if (row.KeyName != HotKeyTableEnd) {
            EXPECT_GT(HotKeyIndex(row.DefaultKey), 0) << row.KeyName.toStdString();
        }
    }
}

TEST(HotKeys, EachTextNamesOneKeyWhateverTheLetterCase)
{
    const struct
    {
        const char *text;
        QKeyCombination key;
    } keys[] = {
        {"F5", QKeyCombination(Qt::Key_F5)},
        {"f5", QKeyCombination(Qt::Key_F5)},
        {"F12", QKeyCombination(Qt::Key_F12)},
        {"Ctrl+F3", QKeyCombination(Qt::ControlModifier, Qt::Key_F3)},
        {"CTRL+f10", QKeyCombination(Qt::ControlModifier, Qt::Key_F10)},
        {"Shift+F12", QKeyCombination(Qt::ShiftModifier, Qt::Key_F12)},
        {"Esc", QKeyCombination(Qt::Key_Escape)},
    };
    for (const auto &k : keys) {
        const QKeySequence sequence = HotKeySequence(QString::fromLatin1(k.text));
        ASSERT_EQ(sequence.count(), 1) << k.text;
        EXPECT_EQ(sequence[0], k.key) << k.text;
    }
    // No key: "(None)", and texts that are no entry of the list, including
    // keys the list leaves out and the numbers of old settings files.
    for (const char *text : {"(None)", "(none)", "", "F10", "Ctrl+F12", "Ctrl+A", "Enter", "116", " F5", "F5 "})
        EXPECT_TRUE(HotKeySequence(QString::fromLatin1(text)).isEmpty()) << text;
    EXPECT_EQ(HotKeyIndex("esc"), 35);
    EXPECT_EQ(HotKeyIndex("F10"), -1);
}

TEST(HotKeys, AHintCarriesOneKeyHoweverOftenKeysAreApplied)
{
    const struct
    {
        const char *hint, *key, *result;
    } cases[] = {
        {"Показать слайд", "F5", "Показать слайд (F5)"},
        {"Показать слайд (F5)", "F6", "Показать слайд (F6)"},
        {"Показать слайд (F5)", "(None)", "Показать слайд ((None))"},
        {"Показать слайд ((None))", "Ctrl+F5", "Показать слайд (Ctrl+F5)"},
        {"Показать слайд (unknown)", "F5", "Показать слайд (F5)"},
        {"", "F5", " (F5)"},
        {" (F5)", "F7", " (F7)"},
        // Without a blank before it the parenthesis goes alone.
        {"Слайд(F5)", "F6", "Слайд (F6)"},
        // A closing parenthesis without its opening one stays.
        {"Слайд)", "F6", "Слайд) (F6)"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(HintWithKey(QString::fromUtf8(c.hint), QString::fromLatin1(c.key)), QString::fromUtf8(c.result))
            << c.hint;
    QString hint = QStringLiteral("Скрыть слайд");
    for (int i = 0; i < 3; ++i)
        hint = HintWithKey(hint, QStringLiteral("Esc"));
    EXPECT_EQ(hint, QStringLiteral("Скрыть слайд (Esc)"));
}

TEST(HotKeys, TheKeyInForceIsTheSettingOrTheBuiltInKey)
{
    const THotKeyParam showSlide{QStringLiteral("ShowSlide"), QStringLiteral("F5")};
    const struct
    {
        QStringList lines;
        const char *text;
    } cases[] = {
        {{}, "F5"},
        {{"ShowSlide="}, "F5"},
        {{"ShowSlide=F8"}, "F8"},
        {{"showslide=Ctrl+F1"}, "Ctrl+F1"},
        {{"ShowSlide=(None)"}, "(None)"},
        {{"ShowSlide=bogus"}, "bogus"},
        {{"HideSlide=F5"}, "F5"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(HotKeyText(TValueList{c.lines}, showSlide), QString::fromLatin1(c.text)) << c.lines.join(';').toStdString();
}

TEST(HotKeys, ASetGivesItsKeysAndTheBuiltInKeysItLacks)
{
    QTemporaryDir dir;
    TMemIniFile sets(dir.filePath("hotkeys.ini"));
    sets.WriteString("Вечер", "ShowSlide", "F8");
    sets.WriteString("Вечер", "HideSlide", "");
    const THotKeyParam showSlide{QStringLiteral("ShowSlide"), QStringLiteral("F5")};
    const THotKeyParam hideSlide{QStringLiteral("HideSlide"), QStringLiteral("Esc")};
    const THotKeyParam search{QStringLiteral("Search"), QStringLiteral("F3")};
    EXPECT_EQ(KeySetText(sets, "Вечер", showSlide), "F8");
    EXPECT_EQ(KeySetText(sets, "вечер", showSlide), "F8");
    // A key stored empty stays empty: its box shows nothing.
    EXPECT_EQ(KeySetText(sets, "Вечер", hideSlide), "");
    EXPECT_EQ(KeySetText(sets, "Вечер", search), "F3");
    EXPECT_EQ(KeySetText(sets, " - ", showSlide), "F5");
}

// The sets of the file as the key page offers them, without the page: their
// names in file order, every row's key in each, a set saved and one deleted
// reaching the file only when it is written.
TEST(HotKeys, TheSetsOfTheFileAreReadSavedAndDeletedWithoutTheDialog)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("hotkeys.ini");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Утро]\r\nShowSlide=F8\r\n[Вечер]\r\nHideSlide=\r\nSearch=bogus\r\n");
    }
    QStringList builtIn;
    for (const THotKeyParam &row : HotKeyParams)
        if (row.KeyName != HotKeyTableEnd)
            builtIn.append(row.DefaultKey);
        else
            break;
    ASSERT_GE(builtIn.size(), 3);
    ASSERT_EQ(HotKeyParams[0].KeyName, "ShowSlide");
    ASSERT_EQ(HotKeyParams[1].KeyName, "HideSlide");
    ASSERT_EQ(HotKeyParams[2].KeyName, "Search");

    THotKeySets sets(file);
    EXPECT_EQ(sets.Names(), QStringList({"Утро", "Вечер"}));
    QStringList morning = builtIn;
    morning[0] = "F8";
    EXPECT_EQ(sets.Keys("утро"), morning);
    QStringList evening = builtIn;
    evening[1] = "";
    evening[2] = "bogus";
    EXPECT_EQ(sets.Keys("Вечер"), evening);
    EXPECT_EQ(sets.Keys("Ночь"), builtIn);

    sets.Save("Ночь", QStringList(builtIn.size(), "F12"));
    sets.Delete("Утро");
    EXPECT_EQ(sets.Names(), QStringList({"Вечер", "Ночь"}));
    EXPECT_EQ(THotKeySets(file).Names(), QStringList({"Утро", "Вечер"}));
    sets.Write();
    THotKeySets again(file);
    EXPECT_EQ(again.Names(), QStringList({"Вечер", "Ночь"}));
    EXPECT_EQ(again.Keys("Ночь"), QStringList(builtIn.size(), "F12"));
    EXPECT_EQ(again.Keys("Вечер"), evening);

    // A write that fails (the disk full) keeps the old file and every set in
    // memory: the next write takes them.
    const QByteArray written = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    again.Save("Утро", QStringList(builtIn.size(), "F7"));
    {
        ScopedFileSizeLimit limit(64);
        ASSERT_TRUE(limit.active());
        EXPECT_THROW(again.Write(), EFileError);
    }
    EXPECT_EQ(again.Names(), QStringList({"Вечер", "Ночь", "Утро"}));
    EXPECT_EQ(again.Keys("Утро"), QStringList(builtIn.size(), "F7"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), written);
    }
    again.Write();
    EXPECT_EQ(THotKeySets(file).Keys("Утро"), QStringList(builtIn.size(), "F7"));

    // A file beyond its bound holds no set and is never written over.
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(HotKeySetsFileMaxSize + 1, ' '));
    }
    THotKeySets large(file);
    EXPECT_TRUE(large.Names().isEmpty());
    large.Save("Ночь", builtIn);
    EXPECT_THROW(large.Write(), EFileError);
    EXPECT_EQ(QFileInfo(file).size(), HotKeySetsFileMaxSize + 1);
}

TEST(HotKeys, AKeyConflictsWithTheFirstOtherRowShowingIt)
{
    const struct
    {
        QList<int> selections;
        int row, conflict;
    } cases[] = {
        {{5, 3, 5}, 2, 0},
        {{5, 3, 5}, 0, 2},
        {{5, 3, 4}, 0, -1},
        {{7, 7, 7}, 2, 0},
        // "(None)" and no selection never conflict.
        {{0, 0, 3}, 0, -1},
        {{-1, -1}, 1, -1},
        {{5}, 3, -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ConflictingRow(c.selections, c.row), c.conflict) << c.row;
}

TEST(HotKeys, TheConflictQuestionAndSetNames)
{
    EXPECT_EQ(KeyConflictQuestion("F5", "ShowSlide", "Комбинация", "занята в", "Использовать для новой функции?"),
              QStringLiteral("Комбинация \"F5 \"занята в ShowSlide\nИспользовать для новой функции?"));
    EXPECT_EQ(KeySetName("Вечер"), "Вечер");
    EXPECT_EQ(KeySetName("  Вечер "), "Вечер");
    EXPECT_EQ(KeySetName(""), "");
    EXPECT_EQ(KeySetName("   "), "");
}
