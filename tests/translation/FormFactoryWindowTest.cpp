// The translation editor on a started main window: the main window's rows and
// message pages (its plug-in pages' tables among them), the windows of the
// selector made without being shown and freed on the next choice, and Ctrl+F12
// in the settings dialog and the designer opening the editor on them.
#include "core/AboutUnit.h"
#include "core/ControlsUnit.h"
#include "core/LocalizeUnit.h"
#include "core/TextNotFoundUnit.h"
#include "core/TranslateHookUnit.h"
#include "mainwindow/panels/BackgroundChoicesUnit.h"
#include "mainwindow/lists/DIBFlowImagesUnit.h"
#include "mainwindow/panels/FontExtSettUnit.h"
#include "mainwindow/settings/SettingsUnit.h"
#include "mainwindow/lists/cDIBSFlowImages.h"
#include "output/SlideConstructUnit.h"
#include "plugins/SongColorSetUnit.h"
#include "tests/mainwindow/MainFormAccess.h"
#include "translation/FormFactoryUnit.h"
#include "translation/LocalizeTranslateUnit.h"
#include "translation/TranslTextsUnit.h"
#include "translation/TranslateEditUnit.h"

#include "tests/TestSupport.h"
#include "tests/mainwindow/NavigationFixture.h"
#include "tests/translation/HandedWindow.h"
#include "tests/output/TestFonts.h"

#include <QAction>
#include <QComboBox>
#include <QMap>
#include <QPointer>
#include <QAbstractButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

// EndOfMessages closes the list and is not a message: the first test finds two rows for these
// three entries. The table is registered by its address, so it stands at namespace scope and
// outlives each fixture.
QStringList PluginTable = {"Куплет", "Припев", EndOfMessages};

// Each test gets a fresh main window, with the things the editor needs put in place around it: a
// registered plug-in table, the popup, the window handed to the factory and the editor's handler
// installed.
class TranslateMainWindow : public StartedWindow
{
protected:
    // The order matters. The table and the popup are in place before startWindow(), and the window
    // is handed over only afterwards, because HandedWindow dereferences form and takes pointers
    // out of it.
    void SetUp() override
    {
        StartedWindow::SetUp();
        ASSERT_TRUE(loadTestFonts());
        writeModule("RST", "Библия", "RST", {{"Бытие", "Быт"}});
        // A plug-in page registers its tables for the main window under its
        // frame's name.
        Localize->LocalizeMessages("MainForm", "SongsFrame->ChunksName", &PluginTable);
        // The popup lives for the whole run, made before the main window.
        popup = std::make_unique<TFontExtSettForm>();
        startWindow();
        handed = std::make_unique<HandedWindow>(*form);
        // The call installs one handler and gives back the one before it, which TearDown puts back
        // so that later tests do not inherit this one.
        previous = SetTranslateEditorHandler(OpenTranslateEditor);
    }
    // Undone in the reverse order of SetUp. The hand-over goes before the window, since the
    // factory holds pointers to the window and to parts of it until ~HandedWindow clears them; the
    // popup, made before the window, goes after it.
    void TearDown() override
    {
        SetTranslateEditorHandler(previous);
        handed.reset();
        form.reset();
        popup.reset();
        StartedWindow::TearDown();
    }

    // The first tab is the window's own page and the message pages follow, so the tab at n belongs
    // to Pages()[n - 1].
    QStringList tabs(const TLocalizeTranslateForm &editor) const
    {
        QStringList texts;
        for (int i = 0; i < editor.PageControl->count(); ++i)
            texts << editor.PageControl->tabText(i);
        return texts;
    }

    // The index is a place in TranslatableFormNames(). Setting it from code does not make a combo
    // box emit activated, as an operator's choice does, so the editor's handler is called by hand.
    void choose(TLocalizeTranslateForm &editor, int index)
    {
        editor.CBFormsSelect->setCurrentIndex(index);
        editor.CBFormsSelectChange();
    }

    TranslateEditorHandler previous;
    std::unique_ptr<TFontExtSettForm> popup;
    std::unique_ptr<HandedWindow> handed;
};

TEST_F(TranslateMainWindow, OpenedOnTheMainWindowItListsItsRowsAndEveryTableAndClosesWithCancel)
{
    bool acted = false;
    // The callback is registered before the editor opens, because ShowTranslateEditor holds the
    // test until the editor is closed. The callback therefore ends by closing it, and acted shows
    // afterwards that it ran at all.
    whenModal<TLocalizeTranslateForm>([&](TLocalizeTranslateForm *editor) {
        acted = true;
        EXPECT_EQ(editor->windowTitle(), "Локализация - MainForm");
        EXPECT_EQ(editor->CBFormsSelect->currentText(), "MainForm");
        EXPECT_TRUE(editor->CBFormsSelect->isEnabled());
        EXPECT_GT(editor->LVObjects->topLevelItemCount(), 50);
        // Every row's key is one the engine records and applies, but for the
        // border-marker panels and empty radio items, which it leaves alone,
        // and the background group, which is given a blank title at first show
        // (the rows follow the controls' present texts).
        const TValueList *originals = TLocalize::FindList(Localize->Originals(), "MainForm", false);
        ASSERT_NE(originals, nullptr);
        for (int i = 0; i < editor->LVObjects->topLevelItemCount(); ++i) {
            const QString key = editor->LVObjects->topLevelItem(i)->text(0);
            // A key found among the recorded originals needs no further check; only the remaining
            // ones must prove to be one of the exceptions.
            if (originals->IndexOfName(key) >= 0 || key == "GBBackGr")
                continue;
            // The last part of the key is the control's own name: "A->B" gives "B", and a key
            // without an arrow is taken whole. The result is null where no widget has that name,
            // as with a radio group's items.
            const QWidget *control = form->findChild<QWidget *>(key.section("->", -1));
            EXPECT_TRUE(key.contains("->Item") || (control && HasCtl3DHint(control))) << key.toStdString();
        }
        const QStringList pages = tabs(*editor);
        EXPECT_EQ(pages.value(0), "MainForm");
        EXPECT_TRUE(pages.contains("Сообщения"));
        EXPECT_TRUE(pages.contains("Ошибки"));
        // A missing page gives -1 and the window's own page is 0, so only a value above 0 may be
        // used for the index into Pages() below.
        const int plugin = int(pages.indexOf("SongsFrame->ChunksName"));
        ASSERT_GT(plugin, 0);
        const QTreeWidget *texts = editor->Pages()[plugin - 1]->LVTexts;
        ASSERT_EQ(texts->topLevelItemCount(), 2);
        EXPECT_EQ(texts->topLevelItem(1)->text(1), "Припев");
        editor->ActionEsc->trigger();
    });
    // Starts as the opposite of what is expected after Cancel, so a call that left it untouched
    // would fail. The saving test does the same with false.
    bool current = true;
    EXPECT_FALSE(ShowTranslateEditor(form.get(), current));
    EXPECT_TRUE(acted);
    EXPECT_FALSE(current);
}

TEST_F(TranslateMainWindow, ATranslatedButtonSavedAndClosedShowsInTheRelocalisedWindow)
{
    // The program runs on English.
    writeFile("language/en.lng", "[_info_]\r\nlang=English\r\n");
    // The file was written after the engine started, so the languages are scanned again before
    // "en", the file's stem, is asked for.
    Localize->RescanLanguages();
    Localize->LoadLanguage("en");
    ASSERT_EQ(Localize->LanguageStem(), "en");
    // Kept outside the callback because the button is looked up by it again once the editor has
    // closed.
    QString key;
    bool acted = false;
    whenModal<TLocalizeTranslateForm>([&](TLocalizeTranslateForm *editor) {
        acted = true;
        EXPECT_EQ(editor->CBLangList->currentText(), "English");
        // A button of the main window itself with a caption to translate.
        for (int i = 0; i < editor->LVObjects->topLevelItemCount() && key.isEmpty(); ++i) {
            const QTreeWidgetItem *row = editor->LVObjects->topLevelItem(i);
            // A key without "->" is the plain name of a control outside the frames, so findChild
            // can take it as it stands. Column 0 holds the key and column 2 the original caption,
            // which must differ from the name to count as translatable.
            if (!row->text(0).contains("->") && form->findChild<QAbstractButton *>(row->text(0)) &&
                CaptionTranslatable(row->text(2), row->text(0))) {
                key = row->text(0);
                editor->SelectObjectRow(i);
            }
        }
        // With no button found the editor must still be closed, so the failure is reported only
        // after the modal call has returned.
        if (!key.isEmpty()) {
            // insert() replaces the selection, so an existing translation is overwritten and not
            // added to.
            editor->EObjCaptionTransl->selectAll();
            editor->EObjCaptionTransl->insert("Translated");
            editor->ActionSave->trigger();
            EXPECT_FALSE(editor->IsModified());
        }
        editor->ActionEsc->trigger();
    });
    bool current = false;
    EXPECT_TRUE(ShowTranslateEditor(form.get(), current));
    EXPECT_TRUE(acted);
    ASSERT_FALSE(key.isEmpty()) << "no button of the main window to translate";
    EXPECT_TRUE(current);
    // The caller localises its window again.
    Localize->LocalizeForm(form.get());
    EXPECT_EQ(form->findChild<QAbstractButton *>(key)->text(), "Translated") << key.toStdString();
}

TEST_F(TranslateMainWindow, EveryEntryGivesItsWindowUnshownWithTheRightNameAndOwner)
{
    // The pickers' browser windows belong to the main window's pickers.
    const QMap<int, TDIBFlowImages *> pickers = {{11, Inside(form).BackgroundChoices->SlidePicker()},
                                                 {12, Inside(form).BackgroundChoices->CommonPicker()}};
    // Runs parallel to TranslatableFormNames(). False stands for windows the caller must leave
    // alone, among them the main window at 0 and the pickers' browsers at 11 and 12.
    const QList<bool> callerFrees = {false, true, true, true, true, true, true, true, true, true, false, false, false};
    const QStringList names = TranslatableFormNames();
    // Stops the test if the list changes length, since callerFrees is indexed by the same number
    // and must grow or shrink with it.
    ASSERT_EQ(names.size(), 13);
    for (int index = 0; index < names.size(); ++index) {
        SCOPED_TRACE(names[index].toStdString());
        // Reset to true on each pass, so an entry expected to give false shows that the factory
        // wrote the value itself.
        bool frees = true;
        QWidget *window = CreateFormForTranslation(index, frees);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(frees, callerFrees[index]);
        EXPECT_EQ(window->objectName(), index == 3 ? QString("LocalizeTranslateForm") : names[index]);
        if (pickers.contains(index)) {
            EXPECT_EQ(window, pickers[index]->ExistingForm());
            EXPECT_FALSE(window->isVisible());
            // A browser belongs to its picker, so the parent check and the deletion below do not
            // apply to it.
            continue;
        }
        // Without a parent no other object deletes the window, which leaves the flag alone to say
        // whether the caller must.
        EXPECT_EQ(window->parent(), nullptr);
        if (frees) {
            EXPECT_FALSE(window->isVisible());
            delete window;
        }
    }
    // The valid indexes are 0 to 12, so 13 is the first one past the end. It gives no window and
    // turns the flag to false, leaving nothing to free.
    bool frees = true;
    EXPECT_EQ(CreateFormForTranslation(13, frees), nullptr);
    EXPECT_FALSE(frees);
    EXPECT_EQ(CreateFormForTranslation(-1, frees), nullptr);
    // Making the windows for translation, and freeing those the caller owns, must leave the
    // program's global pointers to these two dialogs null.
    EXPECT_EQ(SettingsForm, nullptr);
    EXPECT_EQ(SlideConstructorForm, nullptr);
}

TEST_F(TranslateMainWindow, ChoosingAWindowMakesItForTheEditorAndTheNextChoiceFreesIt)
{
    // This editor is never run as a modal window. Its window is set first and FormShow() called by
    // hand, which fills the rows that are counted next.
    TLocalizeTranslateForm editor;
    editor.SetTranslatedForm(form.get());
    editor.FormShow();
    const int mainRows = editor.LVObjects->topLevelItemCount();

    choose(editor, 1);
    // A QPointer turns null when its object is destroyed, which is how the next choice is seen to
    // have freed the window.
    QPointer<QWidget> settings = editor.TranslatedForm();
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->objectName(), "SettingsForm");
    // TemporaryForm() is the window the editor must free itself. It equals TranslatedForm() here
    // and is null for the main window and the pickers' browsers, which others own.
    EXPECT_EQ(editor.TemporaryForm(), settings.data());
    EXPECT_FALSE(settings->isVisible());
    EXPECT_EQ(editor.windowTitle(), "Локализация - SettingsForm");
    EXPECT_GT(editor.LVObjects->topLevelItemCount(), 20);
    EXPECT_EQ(tabs(editor), (QStringList{"SettingsForm", "Сообщения"}));

    choose(editor, 0);
    EXPECT_FALSE(settings);
    EXPECT_EQ(editor.TranslatedForm(), form.get());
    EXPECT_EQ(editor.TemporaryForm(), nullptr);
    EXPECT_EQ(editor.LVObjects->topLevelItemCount(), mainRows);

    // The editor's own texts are kept under the editor's section.
    choose(editor, 3);
    EXPECT_EQ(editor.TranslatedForm()->objectName(), "LocalizeTranslateForm");
    // The editor works on a second instance of its own class, not on itself.
    EXPECT_NE(editor.TranslatedForm(), &editor);
    EXPECT_EQ(editor.windowTitle(), "Локализация - LocalizeTranslateForm");
    EXPECT_EQ(tabs(editor), (QStringList{"LocalizeTranslateForm", "TextMess"}));
    ASSERT_EQ(editor.Pages().Count(), 1);
    // Its texts, with those of the message pages.
    EXPECT_EQ(editor.Pages()[0]->LVTexts->topLevelItemCount(), 29);

    // The pickers' browsers: their buttons' hints and the title label, under
    // their own names; the main window's picker keeps its window.
    for (const auto &[index, picker] :
         {std::pair{11, Inside(form).BackgroundChoices->SlidePicker()}, std::pair{12, Inside(form).BackgroundChoices->CommonPicker()}}) {
        const QString name = TranslatableFormNames()[index];
        SCOPED_TRACE(name.toStdString());
        choose(editor, index);
        EXPECT_EQ(editor.TranslatedForm(), picker->ExistingForm());
        EXPECT_EQ(editor.TemporaryForm(), nullptr);
        EXPECT_EQ(editor.CBFormsSelect->currentText(), name);
        EXPECT_EQ(editor.windowTitle(), "Локализация - " + name);
        EXPECT_EQ(tabs(editor), QStringList{name});
        QStringList rows;
        for (int i = 0; i < editor.LVObjects->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *row = editor.LVObjects->topLevelItem(i);
            // Key, original caption and original hint joined by bars. These buttons have no
            // caption, so an expected row has two bars together, as in "PngSBBClose||Закрыть".
            rows << row->text(0) + "|" + row->text(2) + "|" + row->text(3);
        }
        for (const QString &expected : {QString("PngSBShowCurrentItem||Показать Текущее изображение"),
                                        QString("PngSBBRefresh||Обновить"), QString("PngSBBClose||Закрыть")})
            EXPECT_TRUE(rows.contains(expected)) << expected.toStdString() << " in " << rows.join("; ").toStdString();
        EXPECT_FALSE(picker->ExistingForm()->isVisible());
    }
    choose(editor, 0);
    EXPECT_NE(Inside(form).BackgroundChoices->SlidePicker()->ExistingForm(), nullptr) << "not freed with the choice";
    EXPECT_NE(Inside(form).BackgroundChoices->CommonPicker()->ExistingForm(), nullptr);

    // The part editor, with its part-label table.
    choose(editor, 5);
    ASSERT_NE(editor.TranslatedForm(), nullptr);
    EXPECT_EQ(editor.TranslatedForm()->objectName(), "SongEditChunkForm");
    EXPECT_NE(editor.TranslatedForm()->findChild<QWidget *>("MBody"), nullptr);
    // The window's own page and one table; the attributes dialog below has two tables and so three
    // tabs.
    EXPECT_EQ(tabs(editor).size(), 2);

    // The attributes dialog registers both its tables when it is made.
    choose(editor, 4);
    ASSERT_NE(editor.TranslatedForm(), nullptr);
    EXPECT_EQ(editor.TranslatedForm()->objectName(), "SongEditNameForm");
    EXPECT_NE(editor.TranslatedForm()->findChild<QWidget *>("CBCharSet"), nullptr);
    EXPECT_GT(editor.LVObjects->topLevelItemCount(), 10);
    EXPECT_EQ(tabs(editor).size(), 3);

    // The song copy dialog lists its controls.
    choose(editor, 9);
    ASSERT_NE(editor.TranslatedForm(), nullptr);
    EXPECT_EQ(editor.TranslatedForm()->objectName(), "ImportSongsDialogForm");
    EXPECT_NE(editor.TranslatedForm()->findChild<QWidget *>("CLBImportedSongs"), nullptr);

    choose(editor, 7);
    QPointer<QWidget> about = editor.TemporaryForm();
    ASSERT_TRUE(about);
    EXPECT_EQ(about->objectName(), "AboutBoxForm");
}

// Making the dialog for translation does not register its messages; showing any instance does. The
// page count is therefore one at first and two after a separate instance has been shown and
// closed.
TEST_F(TranslateMainWindow, TheLegendDialogsMessagesAreListedOnceItHasBeenShown)
{
    TLocalizeTranslateForm editor;
    editor.SetTranslatedForm(form.get());
    editor.FormShow();
    choose(editor, 8);
    ASSERT_NE(editor.TemporaryForm(), nullptr);
    EXPECT_EQ(editor.TranslatedForm()->objectName(), "SongColorsetForm");
    EXPECT_NE(editor.TranslatedForm()->findChild<QWidget *>("LVChunks"), nullptr);
    EXPECT_GT(editor.LVObjects->topLevelItemCount(), 10);
    EXPECT_EQ(tabs(editor), QStringList{"SongColorsetForm"});
    {
        TSongColorsetForm shown;
        shown.show();
        shown.close();
    }
    // Another window is chosen in between so that the return to 8 makes the dialog and its pages
    // anew.
    choose(editor, 7);
    choose(editor, 8);
    EXPECT_EQ(tabs(editor).size(), 2);
}

TEST_F(TranslateMainWindow, CtrlF12InTheSettingsDialogAndTheDesignerOpensTheEditorOnThem)
{
    TSettingsForm settings(settingsHost());
    TSlideConstructorForm designer;
    for (QWidget *dialog : {static_cast<QWidget *>(&settings), static_cast<QWidget *>(&designer)}) {
        SCOPED_TRACE(dialog->objectName().toStdString());
        bool opened = false;
        whenModal<TLocalizeTranslateForm>([&](TLocalizeTranslateForm *editor) {
            // Becomes true only if the editor opened and holds this very dialog, not another
            // instance of the same class.
            opened = editor->TranslatedForm() == dialog;
            EXPECT_EQ(editor->CBFormsSelect->currentText(), dialog->objectName());
            // Opened from a dialog, the editor stays on that dialog, while on the main window the
            // selector is enabled.
            EXPECT_FALSE(editor->CBFormsSelect->isEnabled());
            EXPECT_GT(editor->LVObjects->topLevelItemCount(), 10);
            editor->ActionEsc->trigger();
        });
        // The action is triggered directly, so the test depends on its object name and not on
        // keyboard focus. The modal editor has closed by the time this returns, and opened can be
        // read.
        dialog->findChild<QAction *>("ActionCtrlF12")->trigger();
        EXPECT_TRUE(opened);
    }
}

} // namespace
