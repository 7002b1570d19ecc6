// The translation editor at work on a small window: typing into the
// translation edits writes the edited language, the rows and edits take their
// colours, the message pages edit their messages, the search strips find rows,
// clear all and copy all walk every row, and the language files are saved,
// added and deleted with their questions.
#include "core/ColorUnit.h"
#include "core/ControlClassesUnit.h"
#include "core/ControlsUnit.h"
#include "core/InputQueryUnit.h"
#include "core/LocalizeUnit.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxUnit.h"
#include "translation/LocalizeTranslateUnit.h"
#include "translation/TranslTextsUnit.h"
#include "translation/TranslateEditUnit.h"

#include "tests/TestSupport.h"
#include "tests/translation/TranslateWindowFixture.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

namespace {

QStringList PageMessages;
QStringList NoMessages;

// As the user types: the whole text replaced, the edit's handlers run.
void type(QLineEdit *edit, const QString &text)
{
    ASSERT_TRUE(edit->isEnabled()) << edit->objectName().toStdString();
    edit->selectAll();
    if (text.isEmpty())
        edit->del();
    else
        edit->insert(text);
}

TColor textColor(const QTreeWidgetItem *item)
{
    return QColorToTColor(item->foreground(0).color());
}

bool marked(const QLabel *label, const TPanel *panel)
{
    const bool red = label->palette().color(QPalette::WindowText) == TColorToQColor(clRed);
    EXPECT_EQ(red, !panel->ParentBackground()) << label->objectName().toStdString();
    return red;
}

int selectedRow(const QTreeWidget *list)
{
    QTreeWidgetItem *item = SelectedTranslateRow(list);
    return item ? list->indexOfTopLevelItem(item) : -1;
}

class TranslateRowsWindow : public TranslateWindowTest
{
protected:
    void SetUp() override
    {
        TranslateWindowTest::SetUp();
        PageMessages = {"Первое", "Второе\nстрокой ниже", "", "Четвёртое", "Пятое", EndOfMessages};
        NoMessages = {EndOfMessages};
        writeLanguage("en", "[_info_]\nlang=English\n[TestForm]\nLabel1=Label,~Stray hint~\n"
                            "Frame1->Button2=,~Hint two~\nTextMessages0=First\n[OtherForm]\nOther=Другая\n");
        writeLanguage("de", "[_info_]\nlang=Deutsch\n[TestForm]\nBFile=Datei\n");
        Localize->RescanLanguages();
        form = makeWindow();
    }
    // The window translated: buttons, one captioned with its name, a label,
    // a frame, an item-list combo box and two message tables, one empty.
    static std::unique_ptr<QDialog> makeWindow()
    {
        auto window = std::make_unique<QDialog>();
        window->setObjectName("TestForm");
        window->setWindowTitle("Окно");
        Named(new QPushButton("Файл", window.get()), "BFile");
        Named(new QPushButton("Сохранить как", window.get()), "BSaveAs");
        Named(new QPushButton("Кнопка", window.get()), "BHint")->setToolTip("Исходная подсказка");
        Named(new QPushButton("Button1", window.get()), "Button1")->setToolTip("Подсказка кнопки");
        Named(new QLabel("Надпись файла", window.get()), "Label1");
        auto *frame = Named(new TFrame(window.get()), "Frame1");
        Named(new QPushButton("Button2", frame), "Button2")->setToolTip("Подсказка в рамке");
        Named(new TJvComboBox(window.get()), "JvList")->addItems({"Один пункт", "Два"});
        Localize->LocalizeForm(window.get());
        Localize->LocalizeMessages(window.get(), "TextMessages", &PageMessages);
        Localize->LocalizeMessages(window.get(), "EmptyMessages", &NoMessages);
        return window;
    }
};

TEST_F(TranslateRowsWindow, TypedTranslationsAreStoredAsTheEngineReadsThemAndSaved)
{
    open("English");
    ASSERT_EQ(keys(), (QStringList{"BFile", "BHint", "BSaveAs", "Button1", "Frame1->Button2", "JvList", "Label1",
                                   "TestForm"}));
    TValueList *section = editor->Translations();
    ASSERT_NE(section, nullptr);

    select("BFile");
    EXPECT_EQ(editor->LObjName->text(), "BFile");
    EXPECT_EQ(editor->LObjType->text(), "Button");
    EXPECT_EQ(editor->EObjCaption->text(), "Файл");
    EXPECT_EQ(editor->EObjHint->text(), "");
    EXPECT_FALSE(editor->IsModified());
    type(editor->EObjCaptionTransl, "Файл");
    // No original hint: the hint edit stays disabled, so the hint is typed
    // where a user could type it.
    EXPECT_FALSE(editor->EObjHintTransl->isEnabled());
    EXPECT_EQ(section->Value("BFile"), "Файл");
    EXPECT_TRUE(editor->IsModified());
    EXPECT_TRUE(editor->TBSave->isEnabled());
    EXPECT_EQ(row("BFile")->text(4), "Файл");

    select("BHint");
    type(editor->EObjCaptionTransl, "Файл");
    type(editor->EObjHintTransl, "Открыть файл");
    EXPECT_EQ(section->Value("BHint"), "Файл,~Открыть файл~");
    EXPECT_EQ(row("BHint")->text(5), "Открыть файл");
    type(editor->EObjCaptionTransl, "");
    type(editor->EObjHintTransl, "Подсказка");
    EXPECT_EQ(section->Value("BHint"), ",Подсказка");

    select("BSaveAs");
    type(editor->EObjCaptionTransl, "Сохранить как");
    EXPECT_EQ(section->Value("BSaveAs"), "~Сохранить как~");

    // An item list is edited as the engine's item-list value.
    select("JvList");
    EXPECT_EQ(editor->EObjCaption->text(), "\"Один пункт\",Два");
    type(editor->EObjCaptionTransl, "\"One item\",Two");
    EXPECT_EQ(section->Value("JvList"), "\"One item\",Two");

    // Ctrl+S saves while there is something to save.
    editor->ActionSave->trigger();
    EXPECT_FALSE(editor->IsModified());
    EXPECT_TRUE(editor->FilesChanged());
    const QString saved = languageText("en");
    EXPECT_TRUE(saved.contains("BHint=,Подсказка")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("BSaveAs=~Сохранить как~"));
    EXPECT_TRUE(saved.contains("[OtherForm]\r\nOther=Другая")); // every window's section is written

    // The program reads the file back: a hint translated alone leaves the caption.
    Localize->LoadLanguage("en");
    Localize->LocalizeForm(form.get());
    EXPECT_EQ(form->findChild<QPushButton *>("BHint")->text(), "Кнопка");
    EXPECT_EQ(form->findChild<QPushButton *>("BHint")->toolTip(), "Подсказка");
    EXPECT_EQ(form->findChild<QPushButton *>("BSaveAs")->text(), "Сохранить как");
    const auto *list = form->findChild<QComboBox *>("JvList");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->itemText(0), "One item");

    // Both emptied: the key goes from the language and from the saved file.
    select("BFile");
    type(editor->EObjCaptionTransl, "");
    EXPECT_LT(section->IndexOfName("BFile"), 0);
    EXPECT_TRUE(editor->IsModified());
    editor->ActionSave->trigger();
    EXPECT_FALSE(languageText("en").contains("BFile="));
    // Nothing to save: Ctrl+S does nothing.
    editor->ActionSave->trigger();
    EXPECT_FALSE(editor->IsModified());
}

TEST_F(TranslateRowsWindow, RowsAndEditsAreColouredByWhatIsMissing)
{
    open("English");
    const QColor inactive = TColorToQColor(clInactiveBorder);

    // A button captioned with its name: disabled caption edit, no mark.
    select("Button1");
    EXPECT_FALSE(editor->EObjCaptionTransl->isEnabled());
    EXPECT_EQ(editor->EObjCaptionTransl->palette().color(QPalette::Base), inactive);
    EXPECT_FALSE(marked(editor->Label5, editor->PObjCaptionTransl));
    EXPECT_TRUE(editor->EObjHintTransl->isEnabled());
    EXPECT_EQ(editor->EObjHintTransl->palette().color(QPalette::Base), TColorToQColor(clWindow));
    EXPECT_TRUE(marked(editor->Label6, editor->PObjHintTransl)); // its hint is untranslated
    EXPECT_EQ(textColor(row("Button1")), clRed);

    // An empty original hint with a stored hint translation.
    select("Label1");
    EXPECT_FALSE(editor->EObjHintTransl->isEnabled());
    EXPECT_TRUE(marked(editor->Label6, editor->PObjHintTransl));
    EXPECT_FALSE(marked(editor->Label5, editor->PObjCaptionTransl));
    EXPECT_EQ(textColor(row("Label1")), clRed);

    // In a frame, captioned with its name: the row is in order, the caption
    // edit usable and marked while untranslated.
    select("Frame1->Button2");
    EXPECT_EQ(textColor(row("Frame1->Button2")), clTranslationInOrder);
    EXPECT_TRUE(editor->EObjCaptionTransl->isEnabled());
    EXPECT_TRUE(marked(editor->Label5, editor->PObjCaptionTransl));
    EXPECT_FALSE(marked(editor->Label6, editor->PObjHintTransl));

    // Typing turns a row green; rows in order are 5808728.
    select("BFile");
    EXPECT_EQ(textColor(row("BFile")), clRed);
    EXPECT_TRUE(marked(editor->Label5, editor->PObjCaptionTransl));
    type(editor->EObjCaptionTransl, "File");
    EXPECT_FALSE(marked(editor->Label5, editor->PObjCaptionTransl));
    EXPECT_EQ(textColor(row("BFile")), 5808728u);

    // Clear and copy of one row act on the usable edits only.
    select("Button1");
    editor->PngSBCopyObjText->click();
    EXPECT_EQ(editor->EObjCaptionTransl->text(), "");
    EXPECT_EQ(editor->EObjHintTransl->text(), "Подсказка кнопки");
    EXPECT_EQ(editor->Translations()->Value("Button1"), ",~Подсказка кнопки~");
    EXPECT_EQ(textColor(row("Button1")), clTranslationInOrder);
    editor->PngSBClearObjText->click();
    EXPECT_LT(editor->Translations()->IndexOfName("Button1"), 0);
}

TEST_F(TranslateRowsWindow, MessagePagesEditTheirMessagesUnderTheSectionAndNumber)
{
    open("English");
    ASSERT_EQ(editor->Pages().Count(), 2);
    EXPECT_EQ(editor->PageControl->tabText(2), "EmptyMessages");
    EXPECT_EQ(page(1)->LVTexts->topLevelItemCount(), 0); // a table ending at once is an empty page

    TTranslTextsFrame *messages = page(0);
    QTreeWidget *list = messages->LVTexts;
    ASSERT_EQ(list->topLevelItemCount(), 5);
    EXPECT_EQ(selectedRow(list), 0);
    EXPECT_EQ(messages->ETextTransl->text(), "First");
    EXPECT_EQ(textColor(list->topLevelItem(0)), clTranslationInOrder);
    EXPECT_EQ(textColor(list->topLevelItem(1)), clRed);

    // The fifth message: number 5, stored as "TextMessages4".
    list->setCurrentItem(list->topLevelItem(4)); // as a click
    EXPECT_EQ(messages->LTextName->text(), "5");
    EXPECT_EQ(messages->EText->text(), "Пятое");
    EXPECT_TRUE(marked(messages->Label14, messages->PTextTransl));
    type(messages->ETextTransl, "Fifth");
    EXPECT_EQ(editor->Translations()->Value("TextMessages4"), "Fifth");
    EXPECT_EQ(list->topLevelItem(4)->text(2), "Fifth");
    EXPECT_TRUE(editor->IsModified());
    EXPECT_FALSE(marked(messages->Label14, messages->PTextTransl));
    EXPECT_EQ(textColor(list->topLevelItem(4)), clTranslationInOrder);
    // Emptied: the key goes and the row turns red.
    type(messages->ETextTransl, "");
    EXPECT_LT(editor->Translations()->IndexOfName("TextMessages4"), 0);
    EXPECT_EQ(textColor(list->topLevelItem(4)), clRed);

    // A message with an empty original: disabled, in order, skipped by copy.
    messages->SelectTextRow(2);
    EXPECT_FALSE(messages->ETextTransl->isEnabled());
    EXPECT_EQ(messages->ETextTransl->palette().color(QPalette::Base), TColorToQColor(clInactiveBorder));
    EXPECT_EQ(textColor(list->topLevelItem(2)), clTranslationInOrder);
    messages->PngSBCopyText->click();
    EXPECT_LT(editor->Translations()->IndexOfName("TextMessages2"), 0);

    // Line breaks are typed as "\n" and become line breaks in the program.
    messages->SelectTextRow(1);
    EXPECT_EQ(messages->EText->text(), "Второе\\nстрокой ниже");
    messages->PngSBCopyText->click();
    type(messages->ETextTransl, "Second\\nline below");
    messages->SelectTextRow(3);
    messages->PngSBCopyText->click();
    messages->PngSBClearText->click();
    EXPECT_LT(editor->Translations()->IndexOfName("TextMessages3"), 0);
    editor->TBSave->trigger();
    Localize->LoadLanguage("en");
    EXPECT_EQ(PageMessages.value(1), "Second\nline below");
    EXPECT_EQ(PageMessages.value(0), "First");
}

TEST_F(TranslateRowsWindow, SearchStripsFindRowsByTheirTermsFromEveryEditAndButton)
{
    open("English");
    QTreeWidget *rows = editor->LVObjects;
    // "ФАЙЛ" in the original-caption search: the first row holding "Файл".
    type(editor->ENavOrigCaption, "ФАЙЛ");
    EXPECT_EQ(rows->currentItem()->text(0), "BFile");
    EXPECT_EQ(editor->EObjCaption->text(), "Файл"); // the row is shown
    // Next below (PngSpeedButton5), then no further match: the selection stays.
    editor->PngSpeedButtons[4]->click();
    EXPECT_EQ(SelectedTranslateRow(rows)->text(0), "Label1");
    editor->PngSpeedButtons[4]->click();
    EXPECT_EQ(SelectedTranslateRow(rows)->text(0), "Label1");
    // Previous above (PngSpeedButton6).
    editor->PngSpeedButtons[5]->click();
    EXPECT_EQ(SelectedTranslateRow(rows)->text(0), "BFile");
    // No match: the selection stays.
    type(editor->ENavOrigCaption, "нет такого");
    EXPECT_EQ(SelectedTranslateRow(rows)->text(0), "BFile");
    // An empty text selects row 1; the next button then the row below.
    type(editor->ENavType, "x");
    EXPECT_EQ(SelectedTranslateRow(rows)->text(0), "JvList");
    type(editor->ENavType, "");
    EXPECT_EQ(selectedRow(rows), 0);
    editor->PngSpeedButtons[2]->click();
    EXPECT_EQ(selectedRow(rows), 1);
    // The key: typed, next is PngSpeedButton2 and previous PngSpeedButton1.
    type(editor->ENavObj, "button");
    EXPECT_EQ(SelectedTranslateRow(rows)->text(0), "Button1");
    editor->PngSpeedButtons[1]->click();
    EXPECT_EQ(SelectedTranslateRow(rows)->text(0), "Frame1->Button2");
    editor->PngSpeedButtons[0]->click();
    EXPECT_EQ(SelectedTranslateRow(rows)->text(0), "Button1");
    // Two lines are two terms, both contained.
    type(editor->ENavNewHint, "hint");
    EXPECT_EQ(SelectedTranslateRow(rows)->text(0), "Frame1->Button2");
    EXPECT_TRUE(editor->FindRow(rows, 4, "stray\nHINT"));
    EXPECT_EQ(SelectedTranslateRow(rows)->text(0), "Label1");
    // The buttons act only while a row is selected.
    SelectTranslateRowSilently(rows, -1);
    editor->PngSpeedButtons[0]->click();
    EXPECT_EQ(SelectedTranslateRow(rows), nullptr);

    // A message page searches its two text columns.
    TTranslTextsFrame *messages = page(0);
    type(messages->ENavOrigText, "ПЯТ");
    EXPECT_EQ(selectedRow(messages->LVTexts), 4);
    EXPECT_EQ(messages->LTextName->text(), "5");
    type(messages->ENavOrigText, "о");
    EXPECT_EQ(selectedRow(messages->LVTexts), 0);
    messages->PngSpeedButton2->click();
    EXPECT_EQ(selectedRow(messages->LVTexts), 1);
    messages->PngSpeedButton1->click();
    EXPECT_EQ(selectedRow(messages->LVTexts), 0);
    type(messages->ENavNewText, "first");
    EXPECT_EQ(selectedRow(messages->LVTexts), 0);
    messages->PngSpeedButton3->click(); // no other translation holds it
    EXPECT_EQ(selectedRow(messages->LVTexts), 0);
}

TEST_F(TranslateRowsWindow, ClearAllAndCopyAllAskAndWalkEveryRowAndPage)
{
    open("English");
    {
        ScopedMessageBoxRecorder boxes(mrNo);
        editor->TBClearAll->trigger();
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.shown[0].text, "Очистить ВСЕ переводы для окна?");
        EXPECT_EQ(boxes.shown[0].caption, "Локализация");
        EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Question);
        EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::YesNo);
    }
    EXPECT_FALSE(editor->IsModified());
    EXPECT_GT(editor->Translations()->Count(), 0);

    {
        ScopedMessageBoxRecorder boxes(mrYes);
        editor->TBCopyAll->trigger();
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.shown[0].text, "Скопировать ВСЕ переводы для окна из оригинальных текстов?");
    }
    const TValueList *section = editor->Translations();
    EXPECT_TRUE(editor->IsModified());
    EXPECT_EQ(selectedRow(editor->LVObjects), 0);
    EXPECT_EQ(section->Value("BFile"), "Файл");
    EXPECT_EQ(section->Value("Button1"), ",~Подсказка кнопки~"); // its caption is its name
    EXPECT_EQ(section->Value("Frame1->Button2"), "Button2,~Подсказка в рамке~");
    EXPECT_EQ(section->Value("Label1"), "~Надпись файла~,~Stray hint~"); // a disabled hint edit keeps its text
    EXPECT_EQ(section->Value("TestForm"), "Окно");
    EXPECT_EQ(section->Value("TextMessages4"), "Пятое");
    EXPECT_LT(section->IndexOfName("TextMessages2"), 0); // an empty original is not copied
    for (int i = 0; i < editor->LVObjects->topLevelItemCount(); ++i)
        EXPECT_EQ(textColor(editor->LVObjects->topLevelItem(i)), i == keys().indexOf("Label1") ? clRed
                                                                                                : clTranslationInOrder)
            << keys()[i].toStdString();

    {
        ScopedMessageBoxRecorder boxes(mrYes);
        editor->TBClearAll->trigger();
    }
    // Only lines of other keys are left; nothing of the window's rows or messages.
    for (const QString &key : keys())
        EXPECT_LT(section->IndexOfName(key), 0) << key.toStdString();
    for (int n = 0; n < 5; ++n)
        EXPECT_LT(section->IndexOfName(MessageKey("TextMessages", n)), 0);
    EXPECT_EQ(selectedRow(page(0)->LVTexts), 0);
    editor->TBSave->trigger();
    const QString saved = languageText("en");
    EXPECT_FALSE(saved.contains("Label1=")) << saved.toStdString();
    EXPECT_FALSE(saved.contains("TextMessages0="));
}

TEST_F(TranslateRowsWindow, ALanguageSwitchWithEditsAsksToSave)
{
    open("English");
    select("BFile");
    type(editor->EObjCaptionTransl, "File");
    const QByteArray before = readFile("language/en.lng");
    {
        // Cancel keeps the language in the drop-down and the edits.
        ScopedMessageBoxRecorder boxes(mrCancel);
        choose("Deutsch");
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.shown[0].text, "Тексты перевода изменены. Сохранить?");
        EXPECT_EQ(boxes.shown[0].caption, "Сохранение переводов");
        EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::YesNoCancel);
        EXPECT_EQ(editor->CBLangList->currentText(), "English");
        EXPECT_EQ(editor->EditedLanguage().LanguageStem(), "en");
        EXPECT_EQ(editor->Translations()->Value("BFile"), "File");
        EXPECT_TRUE(editor->IsModified());
    }
    {
        // No loads the other language, the edits gone and the file untouched.
        ScopedMessageBoxRecorder boxes(mrNo);
        choose("Deutsch");
        EXPECT_EQ(editor->EditedLanguage().LanguageStem(), "de");
        EXPECT_EQ(row("BFile")->text(4), "Datei");
        EXPECT_EQ(editor->EObjCaptionTransl->text(), "Datei"); // the same row position, shown
        EXPECT_FALSE(editor->IsModified());
        EXPECT_FALSE(editor->FilesChanged());
    }
    EXPECT_EQ(readFile("language/en.lng"), before);
    {
        // Yes saves first.
        type(editor->EObjCaptionTransl, "Die Datei");
        ScopedMessageBoxRecorder boxes(mrYes);
        choose("English");
        EXPECT_EQ(editor->EditedLanguage().LanguageStem(), "en");
        EXPECT_TRUE(editor->FilesChanged());
        EXPECT_TRUE(languageText("de").contains("BFile=~Die Datei~"));
    }
}

TEST_F(TranslateRowsWindow, AddingALanguageAsksForItsNamesAndBeforeOverwriting)
{
    open("English");
    {
        // An existing stem: asked before overwriting; No leaves it.
        ScopedInputQueryAnswers queries({"English (UK)", "en"});
        ScopedMessageBoxRecorder boxes(mrNo);
        editor->TBAddLocal->trigger();
        ASSERT_EQ(queries.shown.size(), 2);
        EXPECT_EQ(queries.shown[0].caption, "Создание нового перевода");
        EXPECT_EQ(queries.shown[0].prompt, "Введите язык перевода:");
        EXPECT_EQ(queries.shown[1].prompt, "Введите короткое название перевода:");
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.shown[0].text, "Перевод \"en.lng\" Существует.\nПереписать?");
        EXPECT_EQ(boxes.shown[0].caption, "Создание нового перевода");
        EXPECT_TRUE(languageText("en").contains("Label1="));
        EXPECT_FALSE(editor->FilesChanged());
    }
    {
        // Yes leaves only the display name; it is loaded, every row empty.
        ScopedInputQueryAnswers queries({"English (UK)", "en"});
        ScopedMessageBoxRecorder boxes(mrYes);
        editor->TBAddLocal->trigger();
        EXPECT_EQ(readFile("language/en.lng"), QByteArray("[_info_]\r\nlang=English (UK)\r\n"));
        EXPECT_EQ(editor->CBLangList->currentText(), "English (UK)");
        EXPECT_EQ(editor->EditedLanguage().LanguageStem(), "en");
        EXPECT_EQ(row("Label1")->text(4), "");
        EXPECT_TRUE(editor->FilesChanged());
    }
    {
        // A new stem with the display name of an existing language: the
        // first entry of that name is chosen.
        ScopedInputQueryAnswers queries({"Deutsch", "de2"});
        ScopedMessageBoxRecorder boxes(mrYes);
        editor->TBAddLocal->trigger();
        EXPECT_TRUE(boxes.shown.isEmpty());
        EXPECT_TRUE(QFileInfo::exists(dir.filePath("language/de2.lng")));
        EXPECT_EQ(editor->CBLangList->currentIndex(), editor->CBLangList->findText("Deutsch"));
    }
    {
        // A short name that cannot be a file name is refused; nothing is created.
        ScopedInputQueryAnswers queries({"Evil", "../x"});
        ScopedMessageBoxRecorder boxes(mrYes);
        editor->TBAddLocal->trigger();
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.shown[0].text, "Недопустимое короткое название перевода: ../x");
        EXPECT_FALSE(QFileInfo::exists(dir.filePath("x.lng")));
        EXPECT_EQ(editor->CBLangList->count(), 3);
    }
    {
        // Cancelling a prompt ends the command.
        ScopedInputQueryAnswers queries({"Français", std::nullopt});
        ScopedMessageBoxRecorder boxes(mrYes);
        editor->TBAddLocal->trigger();
        EXPECT_EQ(queries.shown.size(), 2);
        EXPECT_EQ(editor->CBLangList->count(), 3);
    }
    {
        // Unsaved edits are asked about first; No keeps them, so the question
        // comes again when the new language is loaded, where No drops them.
        select("BFile");
        type(editor->EObjCaptionTransl, "File");
        ScopedInputQueryAnswers queries({"Français", "fr"});
        ScopedMessageBoxRecorder boxes(mrNo);
        editor->TBAddLocal->trigger();
        EXPECT_EQ(boxes.shown.size(), 2);
        EXPECT_EQ(editor->EditedLanguage().LanguageStem(), "fr");
        EXPECT_FALSE(editor->IsModified());
    }
}

TEST_F(TranslateRowsWindow, DeletingALanguageSparesTheProgramsOwnAndDropsPendingEdits)
{
    Localize->LoadLanguage("en");
    open("English");
    {
        ScopedMessageBoxRecorder boxes(mrYes);
        editor->TBDelLocal->trigger();
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.shown[0].text,
                  "Нельзя удалить текущую локализацию\nСначала измените язык в главном окне программы");
        EXPECT_EQ(boxes.shown[0].caption, "Внимание");
        EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Warning);
        EXPECT_TRUE(QFileInfo::exists(dir.filePath("language/en.lng")));
    }
    choose("Deutsch");
    select("BFile");
    type(editor->EObjCaptionTransl, "Datei neu");
    {
        ScopedMessageBoxRecorder boxes(mrNo);
        editor->TBDelLocal->trigger();
        EXPECT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.shown[0].text, "Удалить перевод?");
        EXPECT_EQ(boxes.shown[0].caption, "Удаление переводов");
        EXPECT_TRUE(QFileInfo::exists(dir.filePath("language/de.lng")));
    }
    {
        // Yes: the file goes with its pending edits; no save question writes
        // it again, and the remaining language is shown.
        ScopedMessageBoxRecorder boxes(mrYes);
        editor->TBDelLocal->trigger();
        EXPECT_EQ(boxes.shown.size(), 1);
        EXPECT_FALSE(QFileInfo::exists(dir.filePath("language/de.lng")));
        EXPECT_TRUE(editor->FilesChanged());
        EXPECT_FALSE(editor->IsModified());
        EXPECT_EQ(editor->CBLangList->count(), 1);
        EXPECT_EQ(editor->EditedLanguage().LanguageStem(), "en");
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("language/de.lng")));
}

TEST_F(TranslateRowsWindow, ALanguageFileThatCannotBeDeletedIsReportedAndTheLanguageStaysListed)
{
    open("Deutsch");
    // Something other than a plain file took the language file's place after
    // the list was read (a read-only folder does the same for a user, but
    // not for root): the system refuses to delete it.
    const QString path = dir.filePath("language/de.lng");
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkpath(path + "/kept"));
    ScopedMessageBoxRecorder boxes(mrYes);
    boxes.answers = {mrYes, mrOK};
    editor->TBDelLocal->trigger();
    ASSERT_EQ(boxes.shown.size(), 2);
    EXPECT_EQ(boxes.shown[0].text, "Удалить перевод?");
    const QString text = boxes.shown[1].text;
    EXPECT_TRUE(text.startsWith("Не удалось удалить файл перевода:\n" + path + "\n")) << text.toStdString();
    EXPECT_GT(text.size(), ("Не удалось удалить файл перевода:\n" + path + "\n").size()) << "and the reason";
    EXPECT_EQ(boxes.shown[1].caption, "Удаление переводов");
    EXPECT_EQ(boxes.shown[1].icon, MsgIcon::Warning);
    // Nothing counts as changed; the language is still listed and edited.
    EXPECT_FALSE(editor->FilesChanged());
    EXPECT_EQ(editor->CBLangList->count(), 2);
    EXPECT_NE(editor->CBLangList->findText("Deutsch"), -1);
    EXPECT_EQ(editor->CBLangList->currentText(), "Deutsch");
    EXPECT_EQ(editor->EditedLanguage().LanguageStem(), "de");
    EXPECT_TRUE(QFileInfo::exists(path + "/kept"));
}

TEST_F(TranslateRowsWindow, AFileThatCannotBeWrittenIsReportedAndTheEditsStay)
{
    open("English");
    select("BFile");
    type(editor->EObjCaptionTransl, "File with a long enough translation");
    const QByteArray before = readFile("language/en.lng");
    {
        ScopedFileSizeLimit limit(8);
        ASSERT_TRUE(limit.active());
        ScopedMessageBoxRecorder boxes(mrOK);
        editor->TBSave->trigger();
        ASSERT_EQ(boxes.shown.size(), 1);
        const QString text = boxes.shown[0].text;
        EXPECT_TRUE(text.startsWith("Не удалось записать файл перевода:\nUnable to write to ")) << text.toStdString();
        EXPECT_TRUE(text.contains(dir.filePath("language/en.lng")));
        EXPECT_GT(text.count('\n'), 1); // and the reason
        EXPECT_EQ(boxes.shown[0].caption, "Сохранение переводов");
    }
    EXPECT_TRUE(editor->IsModified());
    EXPECT_FALSE(editor->FilesChanged());
    EXPECT_EQ(readFile("language/en.lng"), before);
    {
        // Creating fails the same way: shown, nothing counted as changed.
        ScopedFileSizeLimit limit(8);
        ScopedInputQueryAnswers queries({"Français", "fr"});
        ScopedMessageBoxRecorder boxes(mrNo);
        boxes.answers = {mrNo, mrOK};
        editor->TBAddLocal->trigger();
        ASSERT_EQ(boxes.shown.size(), 2);
        EXPECT_TRUE(boxes.shown[1].text.startsWith("Не удалось записать файл перевода:\nUnable to write to "));
        EXPECT_EQ(boxes.shown[1].caption, "Создание нового перевода");
        EXPECT_FALSE(editor->FilesChanged());
        EXPECT_FALSE(QFileInfo::exists(dir.filePath("language/fr.lng")));
    }
    // A close that answers Yes cannot save either and stays open; No closes
    // with Cancel, since no file changed.
    {
        ScopedFileSizeLimit limit(8);
        ScopedMessageBoxRecorder boxes(mrYes);
        boxes.answers = {mrYes, mrOK};
        editor->done(mrCancel);
        EXPECT_EQ(boxes.shown.size(), 2);
        EXPECT_EQ(editor->result(), 0);
    }
    ScopedMessageBoxRecorder boxes(mrNo);
    editor->done(mrCancel);
    EXPECT_EQ(editor->result(), mrCancel);
    EXPECT_EQ(readFile("language/en.lng"), before);
}

} // namespace
