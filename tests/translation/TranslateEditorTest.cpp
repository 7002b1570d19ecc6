// The translation editor's window: opened on a window it shows that window's
// rows and message pages in the selected language, keeps the selector on a
// dialog, closes with Cancel when nothing was written, keeps the selected row
// position across a language switch; its own texts are a message table.
#include "core/ControlClassesUnit.h"
#include "core/ControlsUnit.h"
#include "core/LocalizeUnit.h"
#include "core/TranslateHookUnit.h"
#include "platform/CodePage.h"
#include "translation/LocalizeTranslateUnit.h"
#include "translation/TranslTextsUnit.h"

#include "tests/TestSupport.h"
#include "tests/core/DataFolderFixture.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>
#include <memory>

namespace {

// The engine is handed a pointer to this list, so it sits at file scope and outlives every window
// built from it. EndOfMessages closes the table and is not a message itself: these three entries
// give a page of two rows. The line break in the second text is there to show that the editor
// displays it as a backslash and an n.
QStringList TestMessages = {"Первое", "Второе\nстрокой ниже", EndOfMessages};

// A row that does not exist gives an empty list, because topLevelItem returns null and the loop
// condition checks it, so a comparison fails with a readable difference instead of a crash.
QStringList rowTexts(const QTreeWidget *list, int row)
{
    QStringList texts;
    const QTreeWidgetItem *item = list->topLevelItem(row);
    for (int c = 0; item && c < list->columnCount(); ++c)
        texts << item->text(c);
    return texts;
}

// In Qt an item can be current without being selected, so both are required; -1 stands for no row
// at all as well as for a current row that is not highlighted.
int selectedTreeRow(const QTreeWidget *list)
{
    QTreeWidgetItem *item = list->currentItem();
    return item && item->isSelected() ? list->indexOfTopLevelItem(item) : -1;
}

// The fixture supplies the three steps the tests share: writing language files, building a window
// the engine already knows, and running checks inside the modal editor. Tests that do not need the
// modal loop create the editor on the stack and call SetTranslatedForm and then FormShow
// themselves.
class TranslateEditor : public LocalizeEngineTest
{
protected:
    // The stem is the file name without its extension, the same value
    // EditedLanguage().LanguageStem() returns later; the name shown in the drop-down comes from
    // the lang line of the text.
    void writeLanguage(const QString &stem, const QString &text) const
    {
        writeFile("language/" + stem + ".lng", CodePage::encodeTextFile(text));
    }

    // A window localised by the program's engine, with a message table.
    std::unique_ptr<QDialog> makeWindow(const QString &name)
    {
        auto form = std::make_unique<QDialog>();
        // The name has to be set before LocalizeForm, since it names the window's section in the
        // language files and is also the key of its caption row.
        form->setObjectName(name);
        form->setWindowTitle("Окно");
        Named(new QPushButton("Первая", form.get()), "Button1");
        Named(new QPushButton("Вторая", form.get()), "Button2")->setToolTip("Подсказка");
        Named(new QLabel("Надпись", form.get()), "Label1");
        // This call records the original texts the editor lists. The three controls and the
        // window's own caption make four rows; a window that skips it has none.
        Localize->LocalizeForm(form.get());
        Localize->LocalizeMessages(form.get(), "TextMessages", &TestMessages);
        return form;
    }

    // Opens the editor on the window and runs `act` on it once it is modal;
    // then Escape closes it. The editor's answer and flag.
    std::pair<bool, bool> openOn(QWidget *form, const std::function<void(TLocalizeTranslateForm &)> &act)
    {
        bool acted = false;
        // The callback is registered before the editor opens, because OpenTranslateEditor does not
        // return until the dialog closes.
        whenModal<TLocalizeTranslateForm>([&](TLocalizeTranslateForm *editor) {
            acted = true;
            EXPECT_EQ(LocalizeTranslateForm, editor);
            act(*editor);
            // Closing belongs to the callback: without it the modal loop would keep running and
            // the test would hang.
            editor->ActionEsc->trigger();
        });
        // Starts as true so that a false afterwards proves the editor wrote the flag.
        bool current = true;
        const bool ok = OpenTranslateEditor(form, current);
        EXPECT_TRUE(acted);
        // The global pointer is set only while the editor is open, which the callback checked from
        // the inside.
        EXPECT_EQ(LocalizeTranslateForm, nullptr);
        return {ok, current};
    }
};

TEST_F(TranslateEditor, ADialogKeepsTheSelectorOnItselfAndAnUnlistedWindowLeavesItEmpty)
{
    auto settings = makeWindow("SettingsForm");
    const auto [ok, current] = openOn(settings.get(), [&](TLocalizeTranslateForm &editor) {
        EXPECT_EQ(editor.windowTitle(), "Локализация - SettingsForm");
        EXPECT_EQ(editor.CBFormsSelect->currentText(), "SettingsForm");
        EXPECT_FALSE(editor.CBFormsSelect->isEnabled());
        EXPECT_EQ(editor.TranslatedForm(), settings.get());
        EXPECT_EQ(editor.PageControl->tabText(0), "SettingsForm");
        EXPECT_EQ(editor.LVObjects->topLevelItemCount(), 4);
        EXPECT_EQ(selectedTreeRow(editor.LVObjects), 0);
    });
    EXPECT_FALSE(ok);
    EXPECT_FALSE(current);

    auto other = makeWindow("OtherForm");
    openOn(other.get(), [&](TLocalizeTranslateForm &editor) {
        // The name is not among the selector's entries, so nothing is chosen there, yet the rows
        // still load: they follow the window passed in and not the selector.
        EXPECT_EQ(editor.CBFormsSelect->currentIndex(), -1);
        EXPECT_FALSE(editor.CBFormsSelect->isEnabled());
        EXPECT_EQ(editor.LVObjects->topLevelItemCount(), 4);
        EXPECT_EQ(editor.windowTitle(), "Локализация - OtherForm");
    });
}

TEST_F(TranslateEditor, TheSelectorHoldsTheThirteenWindowsAndTheControlsStartAsDesigned)
{
    // Neither a window nor FormShow is involved here, so the checks see the state the constructor
    // leaves.
    TLocalizeTranslateForm editor;
    EXPECT_EQ(editor.objectName(), "LocalizeTranslateForm");
    EXPECT_EQ(editor.windowTitle(), "Локализация");
    EXPECT_EQ(editor.CBFormsSelect->count(), 13);
    EXPECT_EQ(editor.CBFormsSelect->itemText(0), "MainForm");
    EXPECT_EQ(editor.CBFormsSelect->itemText(3), "LocalizeForm");
    EXPECT_EQ(editor.CBFormsSelect->itemText(12), "DIBFICommonBGForm");
    EXPECT_EQ(editor.CBFormsSelect->currentIndex(), 0);
    EXPECT_FALSE(editor.TBSave->isEnabled());
    EXPECT_FALSE(editor.TBDelLocal->isEnabled());
    EXPECT_FALSE(editor.TBWebTranslateStop->isVisible());
    EXPECT_FALSE(editor.EObjCaptionTransl->isEnabled());
    EXPECT_FALSE(editor.EObjHintTransl->isEnabled());
    EXPECT_EQ(editor.LObjName->text(), "Не выбран");
    EXPECT_EQ(editor.PngSpeedButtons.size(), 12);
    // Names count from 1 and the list from 0: index 4 is PngSpeedButton5.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(editor.PngSpeedButtons[i]->objectName(), QString("PngSpeedButton%1").arg(i + 1));
    QStringList columns;
    for (int c = 0; c < editor.LVObjects->columnCount(); ++c)
        columns << editor.LVObjects->headerItem()->text(c);
    EXPECT_EQ(columns, (QStringList{"Объект", "Тип", "Заголовок", "Хинт", "Нов.Заголовок", "Нов.Хинт"}));
    EXPECT_EQ(editor.ActionEsc->shortcut(), QKeySequence(Qt::Key_Escape));
    EXPECT_EQ(editor.ActionSave->shortcut(), QKeySequence("Ctrl+S"));

    // Its own texts are a table of the program's engine; the web errors are not.
    const TMessageSectionList *sections =
        TLocalize::FindList(Localize->MessageSections(), "LocalizeTranslateForm", false);
    ASSERT_NE(sections, nullptr);
    ASSERT_EQ(sections->size(), 1);
    EXPECT_EQ(sections->at(0).Section, "TextMess");
    // Compares addresses: the engine must hold the table itself, so that loading a language
    // changes the texts the editor reads.
    EXPECT_EQ(sections->at(0).Table, &TranslateTextMessages);
    const TValueList *originals = TLocalize::FindList(Localize->Originals(), "LocalizeTranslateForm", false);
    ASSERT_NE(originals, nullptr);
    EXPECT_EQ(originals->Value("TextMess12"),
              "Нельзя удалить текущую локализацию\\nСначала измените язык в главном окне программы");
    // A value is the caption, a comma and the hint. Nothing stands before the comma as there is no
    // caption, and the tildes enclose a hint that contains a space.
    EXPECT_EQ(originals->Value("TBSave"), ",~Сохранить локализацию~");
    EXPECT_EQ(TranslateWebErrors.value(weBadReply), "Не правильный ответ от сервера переводов");
}

TEST_F(TranslateEditor, TheProgramsLanguageShowsInTheEditorAndIsEditedFirst)
{
    writeLanguage("en", "[_info_]\nlang=English\n[LocalizeTranslateForm]\nTextMess0=Localization\n"
                        "TSObjs=Objects\n");
    writeLanguage("de", "[_info_]\nlang=Deutsch\n");
    Localize->RescanLanguages();
    // Loaded before the editor is constructed, since the next checks expect the translated caption
    // and the edited language before FormShow has run.
    Localize->LoadLanguage("en");
    auto form = makeWindow("TestForm");
    TLocalizeTranslateForm editor;
    EXPECT_EQ(TranslateTextMessages.value(tmCaption), "Localization");
    EXPECT_EQ(editor.EditedLanguage().LanguageStem(), "en");
    editor.SetTranslatedForm(form.get());
    editor.FormShow();
    EXPECT_EQ(editor.CBLangList->currentText(), "English");
    EXPECT_TRUE(editor.TBDelLocal->isEnabled());
    EXPECT_EQ(editor.windowTitle(), "Localization - TestForm");
    // Loading English overwrote this entry of a global table; the original goes back so that other
    // tests in the same process still find the Russian title.
    TranslateTextMessages[tmCaption] = "Локализация";
}

TEST_F(TranslateEditor, ALanguageFileFillsTheTranslatedColumnsAndASwitchKeepsTheRowPosition)
{
    // Message keys count from 0 and rows from 1, so TextMessages1 fills the row numbered 2 and the
    // first message stays untranslated.
    writeLanguage("en", "[_info_]\nlang=English\n[TestForm]\nTestForm=Window\nButton1=First\n"
                        "Button2=Second,~A hint~\nTextMessages1=Second\\nline below\n");
    writeLanguage("de", "[_info_]\nlang=Deutsch\n[TestForm]\nLabel1=Aufschrift\n");
    auto form = makeWindow("TestForm");
    TLocalizeTranslateForm editor;
    editor.SetTranslatedForm(form.get());
    editor.FormShow();
    ASSERT_EQ(editor.CBLangList->count(), 2);
    // Looked up by display name, so the test does not depend on the order of the list.
    const int english = editor.CBLangList->findText("English");
    const int german = editor.CBLangList->findText("Deutsch");
    editor.CBLangList->setCurrentIndex(english);
    editor.CBLangListChange();

    // Rows ordered by key; the window's caption row has no hints.
    ASSERT_EQ(editor.LVObjects->topLevelItemCount(), 4);
    // The columns are key, type, original caption, original hint, translated caption and
    // translated hint.
    EXPECT_EQ(rowTexts(editor.LVObjects, 0), (QStringList{"Button1", "Button", "Первая", "", "First", ""}));
    EXPECT_EQ(rowTexts(editor.LVObjects, 1),
              (QStringList{"Button2", "Button", "Вторая", "Подсказка", "Second", "A hint"}));
    EXPECT_EQ(rowTexts(editor.LVObjects, 2), (QStringList{"Label1", "Label", "Надпись", "", "", ""}));
    EXPECT_EQ(rowTexts(editor.LVObjects, 3), (QStringList{"TestForm", "Dialog", "Окно", "", "Window", ""}));
    // The message page: numbers from 1, texts as the file stores them.
    ASSERT_EQ(editor.PageControl->count(), 2);
    EXPECT_EQ(editor.PageControl->tabText(1), "Сообщения");
    ASSERT_EQ(editor.Pages().Count(), 1);
    const TTranslTextsFrame *page = editor.Pages()[0];
    EXPECT_EQ(page->SectionName(), "TextMessages");
    EXPECT_EQ(page->objectName(), "TranslTextsFrame1");
    ASSERT_EQ(page->LVTexts->topLevelItemCount(), 2);
    EXPECT_EQ(rowTexts(page->LVTexts, 0), (QStringList{"1", "Первое", ""}));
    EXPECT_EQ(rowTexts(page->LVTexts, 1), (QStringList{"2", "Второе\\nстрокой ниже", "Second\\nline below"}));

    // The same position, not the same key, after a switch.
    editor.SelectObjectRow(2);
    // Both lists are moved off row 0, the row selected by default, so a kept position cannot be
    // mistaken for a reset.
    page->LVTexts->setCurrentItem(page->LVTexts->topLevelItem(1));
    editor.CBLangList->setCurrentIndex(german);
    editor.CBLangListChange();
    EXPECT_EQ(editor.EditedLanguage().LanguageStem(), "de");
    EXPECT_EQ(selectedTreeRow(editor.LVObjects), 2);
    EXPECT_EQ(rowTexts(editor.LVObjects, 2), (QStringList{"Label1", "Label", "Надпись", "", "Aufschrift", ""}));
    // German has no Button1, so the English "First" must be gone and not carried over.
    EXPECT_EQ(rowTexts(editor.LVObjects, 0).value(4), "");
    EXPECT_EQ(selectedTreeRow(page->LVTexts), 1);
    EXPECT_EQ(rowTexts(page->LVTexts, 1).value(2), "");
    // Filling the edits while loading and reselecting must not count as typing.
    EXPECT_FALSE(editor.IsModified());
}

TEST_F(TranslateEditor, WithoutLanguagesNothingIsLoadedAndAWindowWithoutOriginalsHasNoRows)
{
    // Never passed to LocalizeForm, so the engine holds no originals and no message tables for it;
    // only the objects page remains.
    QDialog unknown;
    unknown.setObjectName("NeverLocalized");
    unknown.setWindowTitle("Окно");
    TLocalizeTranslateForm editor;
    editor.SetTranslatedForm(&unknown);
    editor.FormShow();
    EXPECT_EQ(editor.CBLangList->count(), 0);
    EXPECT_FALSE(editor.TBDelLocal->isEnabled());
    EXPECT_EQ(editor.LVObjects->topLevelItemCount(), 0);
    EXPECT_EQ(editor.PageControl->count(), 1);
}

TEST_F(TranslateEditor, CtrlF12ReachesTheEditorOnceItIsInstalled)
{
    auto form = makeWindow("SettingsForm");
    bool current = true;
    // The handler is global: it is emptied to show the call without an editor, and the previous
    // one is kept for the end of the test.
    const TranslateEditorHandler previous = SetTranslateEditorHandler({});
    EXPECT_FALSE(ShowTranslateEditor(form.get(), current));
    InstallTranslateEditor();
    bool reached = false;
    whenModal<TLocalizeTranslateForm>([&](TLocalizeTranslateForm *editor) {
        reached = editor->TranslatedForm() == form.get();
        editor->close();
    });
    // The answer is false with and without a handler, so only the reached flag and the cleared
    // current show that the editor really opened on this window.
    EXPECT_FALSE(ShowTranslateEditor(form.get(), current));
    EXPECT_TRUE(reached);
    EXPECT_FALSE(current);
    SetTranslateEditorHandler(previous);
}

} // namespace
