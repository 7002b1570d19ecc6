// The template designer on a temporary data folder: opening on the mode's
// template without showing anything, the object list and its commands, the
// template commands with their questions, refused names and failed saves,
// the scenes, the entry animation, the stored delay and Ctrl+F12.
#include "core/ControlClassesUnit.h"
#include "core/ParamsUnit.h"
#include "core/TranslateHookUnit.h"
#include "output/ObjFXPanelUnit.h"
#include "output/ObjParamPanelUnit.h"
#include "output/OutScreenUnit.h"
#include "output/SlideConstructUnit.h"
#include "platform/FileUtils.h"
#include "platform/MessageBoxUnit.h"
#include "platform/ThreadUnit.h"
#include "tests/TestSupport.h"
#include "tests/core/DataFolderFixture.h"
#include "tests/output/DesignerTestSupport.h"
#include "tests/output/SurfaceTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

TEST_F(Designer, OpensOnTheModesTemplateWithoutShowingAnything)
{
    writeDefault();
    writeTemplate("Other", {{sotQuote1}});
    open(false);
    // The global pointer follows the life of the dialog: set once it is constructed, null again
    // after the reset at the end.
    EXPECT_EQ(SlideConstructorForm, form.get());
    for (QWidget *window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window->isVisible()) << window->objectName().toStdString();
    EXPECT_EQ(templateNames(), (QStringList{"Default", "Other"}));
    // The names and the current template are read from the hidden dialog, so loading must not wait
    // for a show event.
    EXPECT_EQ(form->TemplateName(), "Default");
    // The top-most object is the first row.
    EXPECT_EQ(rowTypes(), (QStringList{"Изображение", "След.Страница", "Ссылка общая", "Цитата 1"}));
    EXPECT_EQ(form->LVObjects->topLevelItem(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(form->LVObjects->topLevelItem(0)->text(2), "Нет");
    EXPECT_TRUE(form->LVObjects->selectedItems().isEmpty());
    // Qt holds back the resize event of a hidden widget until it is shown. The widget's size and
    // the size the surface was laid out at are therefore checked separately.
    EXPECT_EQ(form->Canvas->size(), QSize(314, 234));
    EXPECT_EQ(QSize(form->Canvas->Width(), form->Canvas->Height()), QSize(314, 234)) << "laid out at its size";
    EXPECT_EQ(form->Canvas->pos(), QPoint(3, 3));
    EXPECT_TRUE(form->Canvas->FEditorMode);
    EXPECT_EQ(form->Canvas->TargetWidth(), 320); // the live window's
    // The canvas is filled with the host's sample texts: sample 0 is the main quotation and sample
    // 2 the second one, each with its reference.
    EXPECT_EQ(form->Canvas->FQuote, host.host.samples[0]);
    EXPECT_EQ(form->Canvas->FReferCommon, "От Иоанна 3:16 ");
    EXPECT_EQ(form->Canvas->FRefer1, "От Иоанна 3:16 ");
    EXPECT_EQ(form->Canvas->FQuote2, host.host.samples[2]);
    EXPECT_EQ(form->Canvas->FRefer2, "К Ефесянам 2:8-9 ");
    EXPECT_EQ(form->Canvas->Container().BackgroundList(), &host.host.extImages);
    EXPECT_EQ(form->Canvas->QuoteCharset(), 204);
    // The picture of the template came with it.
    ASSERT_EQ(form->Images().Count(), 1);
    EXPECT_EQ(form->Images().Item(0)->Pixel(0, 0), 0xFF00FF00u);
    // Save depends on unsaved changes and Delete on a template being chosen, so a freshly loaded
    // template enables just the second.
    EXPECT_FALSE(form->SBSaveSheme->isEnabled());
    EXPECT_TRUE(form->SBDelSheme->isEnabled());
    EXPECT_FALSE(form->PObjParam->isVisibleTo(form.get()));
    EXPECT_EQ(form->Result(), mrOK);
    EXPECT_TRUE(boxes.shown.isEmpty());
    form.reset();
    EXPECT_EQ(SlideConstructorForm, nullptr);
}

TEST_F(Designer, WithoutTemplatesSaveAndDeleteAreDisabledAndSaveAsksForAName)
{
    open();
    EXPECT_EQ(form->JvCBSheme->count(), 0);
    EXPECT_EQ(form->JvCBSheme->currentIndex(), -1);
    EXPECT_FALSE(form->SBSaveSheme->isEnabled());
    EXPECT_FALSE(form->SBDelSheme->isEnabled());
    EXPECT_EQ(objects().Count(), 0);
    // Adding an object works without any template; the change alone enables Save, though there is
    // no name to save under yet.
    form->AddObject(sotQuote1);
    EXPECT_TRUE(form->Modified());
    EXPECT_TRUE(form->SBSaveSheme->isEnabled());
    // The fixture's names list supplies the answers to the name question, and askedCaptions
    // records the caption of each question asked.
    names = {"Первый"};
    form->SBSaveShemeClick();
    EXPECT_EQ(askedCaptions, QStringList{"Сохранение шаблона"});
    EXPECT_TRUE(QFileInfo::exists(file("Первый")));
    EXPECT_EQ(form->TemplateName(), "Первый");
    EXPECT_EQ(objects().Count(), 1);
    EXPECT_FALSE(form->Modified());
    // A save under a name just asked for leaves the result at mrOK; only a save under the name the
    // template already had changes it.
    EXPECT_EQ(form->Result(), mrOK);
}

// Sizes and indentions are percentages of the surface, so one table fits any window size.
TEST_F(Designer, NewObjectsStartWithTheirTypesPlaceAndSingleTypesCannotBeAddedTwice)
{
    const struct
    {
        int type;
        float width, height, x, y;
        int align;
    } places[] = {
        {sotQuote1, 94, 81, 0, 3, 2},   {sotReferCommon, 67, 10, 6, 2.6f, 5}, {sotPrevPage, 0, 16, -1.5f, -4, 0},
        {sotNextPage, 0, 16, -1.5f, 6, 5}, {sotImage, 50, 50, 25, 25, 0},     {sotQuote2, 94, 40, 0, 50, 2},
        {sotRefer2, 67, 10, 6, 10, 5},  {sotRefer1, 67, 10, 6, 50, 5},
    };
    for (const auto &p : places) {
        // The defaults come from a free function and can be checked before a dialog exists; the
        // second half of the test checks that AddObject really applies them.
        const TSpriteParam s = NewSlideObjectParams(p.type);
        EXPECT_EQ(s.Type, p.type);
        EXPECT_EQ(s.Width, p.width) << p.type;
        EXPECT_EQ(s.Height, p.height) << p.type;
        EXPECT_EQ(s.IndentionX, p.x) << p.type;
        EXPECT_EQ(s.IndentionY, p.y) << p.type;
        EXPECT_EQ(s.Align, p.align) << p.type;
        EXPECT_TRUE(s.Enabled);
        EXPECT_FALSE(s.Animation);
        EXPECT_EQ(s.Opacity, 255);
        EXPECT_EQ(s.FromOpacity, 255);
        EXPECT_EQ(s.FX, 0);
        EXPECT_EQ(s.Delay, 0);
    }

    writeTemplate("Default", {});
    open();
    // Entries are found by object name. findChild returns null for an unknown name, so a renamed
    // action would crash the test here instead of failing a check.
    const auto entry = [this](const char *name) { return form->JvPMObjAdd->findChild<QAction *>(name); };
    // The menu is never opened in this test, so its entries have to be refreshed by hand before
    // their state is read.
    form->UpdateObjAddMenu();
    EXPECT_TRUE(entry("NObjAddQuote1")->isEnabled());
    form->AddObject(sotQuote1);
    const TOutScrObjCoord *quote = objects().Items(0);
    // An object carries one parameter set for each scene. Both must get the starting place, or the
    // object would jump when the scene is switched.
    for (const TSpriteParam *s : {&quote->Params1(), &quote->Params2()}) {
        EXPECT_EQ(s->Width, 94);
        EXPECT_EQ(s->Height, 81);
        EXPECT_EQ(s->IndentionX, 0);
        EXPECT_EQ(s->IndentionY, 3);
        EXPECT_EQ(s->Align, 2);
        EXPECT_EQ(s->Opacity, 255);
        EXPECT_EQ(s->Name, "Цитата 1");
    }
    EXPECT_FALSE(quote->Front()->AggText()->Caption().isEmpty()) << "the sample quotation is laid out";
    // The previous-page arrow is added twice on purpose, to show that arrows may repeat. With the
    // quotation already there this gives 1 + 7 = 8 objects.
    for (int type : {sotReferCommon, sotPrevPage, sotPrevPage, sotImage, sotQuote2, sotRefer2, sotRefer1})
        form->AddObject(type);
    EXPECT_EQ(objects().Count(), 8);
    form->UpdateObjAddMenu();
    for (const char *single : {"NObjAddQuote1", "NObjAddReferCommon", "NObjAddQuote2", "NObjAddRefer2", "NObjAddRefer1"})
        EXPECT_FALSE(entry(single)->isEnabled()) << single;
    for (const char *more : {"NObjAddPrevPage", "NObjAddNextPage", "NObjAddImage"})
        EXPECT_TRUE(entry(more)->isEnabled()) << more;
    // Copy only for arrows and pictures.
    for (int row = 0; row < form->LVObjects->topLevelItemCount(); ++row) {
        clickRow(row);
        // Rows run from the top-most object down while the object list runs from the bottom up.
        // With 8 objects, row 0 is Items(7) and row 7 is Items(0).
        const int type = objects().Items(objects().Count() - 1 - row)->Active().Type;
        // The range test relies on the codes of the arrows and the picture being adjacent; a new
        // type placed between them would be expected to allow copying.
        EXPECT_EQ(form->SBObjCopy->isEnabled(), type >= sotPrevPage && type <= sotImage) << "type " << type;
        EXPECT_TRUE(form->SBObjDel->isEnabled());
        EXPECT_EQ(form->SBObjUp->isEnabled(), row > 0);
        EXPECT_EQ(form->SBObjDown->isEnabled(), row < 7);
    }
    EXPECT_TRUE(form->Modified());
}

TEST_F(Designer, CopyDeleteAndMoveKeepTheListAndTheCanvasInStep)
{
    writeDefault();
    open();
    // Of the four objects the picture is the last in the list and so the top-most, which makes it
    // row 0.
    TOutScrObjCoord *image = objects().Items(3);
    clickRow(0);
    EXPECT_EQ(form->SelectedObject, image);
    EXPECT_EQ(form->Canvas->SelectedObject(), image);
    EXPECT_TRUE(form->PObjParam->isVisible());
    EXPECT_TRUE(form->PObjFX->isVisible());

    // The copy goes to the end of the object list, above everything else, so it takes row 0 and
    // the original moves to row 1.
    form->SBObjCopyClick();
    ASSERT_EQ(objects().Count(), 5);
    TOutScrObjCoord *copy = objects().Items(4);
    EXPECT_EQ(copy->Params1(), image->Params1());
    EXPECT_EQ(form->SelectedObject, copy);
    EXPECT_EQ(form->LVObjects->indexOfTopLevelItem(form->LVObjects->currentItem()), 0);
    // Its picture is a copy of its own.
    ASSERT_EQ(form->Images().Count(), 2);
    // The shared pointer keeps the picture object alive after its slide object is deleted, so that
    // its size can still be read below.
    const std::shared_ptr<TImage32> copied = form->Images().Item(1);
    EXPECT_EQ(copied->Pixel(3, 3), 0xFF00FF00u);
    EXPECT_EQ(copy->Front()->AggText()->Picture(), copied);

    form->SBObjDelClick();
    EXPECT_EQ(objects().Count(), 4);
    EXPECT_EQ(copied->Width(), 1) << "the deleted object's picture holds no memory";
    EXPECT_EQ(rowTypes().size(), 4);
    // The row at the same place is selected.
    EXPECT_EQ(form->SelectedObject, image);

    // The quotation (the last row) up: it comes above the reference.
    clickRow(3);
    TOutScrObjCoord *quote = objects().Items(0);
    EXPECT_FALSE(form->SBObjDown->isEnabled());
    // Up in the rows means one step further in the object list: the quotation goes from index 0 to
    // 1.
    form->SBObjUpClick();
    EXPECT_EQ(objects().Items(1), quote);
    EXPECT_EQ(rowTypes(), (QStringList{"Изображение", "След.Страница", "Цитата 1", "Ссылка общая"}));
    EXPECT_EQ(form->LVObjects->currentItem()->text(1), "Цитата 1");
    EXPECT_EQ(form->SelectedObject, quote);
    // Drawing order comes from the container's control stack, not from the object list. A move has
    // to reorder both, or the canvas would show another order than the rows.
    const QList<TSlideControl *> &stack = form->Canvas->Container().Controls();
    EXPECT_LT(stack.indexOf(objects().Items(0)->Front()), stack.indexOf(quote->Front()));
    EXPECT_LT(stack.indexOf(quote->Front()), stack.indexOf(objects().Items(3)->Front()));
    form->SBObjDownClick();
    EXPECT_EQ(objects().Items(0), quote);
    // Moving the object back restores the order but not the unmodified state; the flag is not
    // worked out by comparing with the file.
    EXPECT_TRUE(form->Modified());
}

TEST_F(Designer, TheEnabledBoxShowsOrHidesTheObjectInTheShownScene)
{
    writeDefault();
    open();
    TOutScrObjCoord *reference = objects().Items(1);
    // Row 2 of 4 is Items(1), the common reference.
    QTreeWidgetItem *row = form->LVObjects->topLevelItem(2);
    row->setCheckState(0, Qt::Unchecked);
    EXPECT_FALSE(reference->Active().Enabled);
    EXPECT_FALSE(reference->Front()->Visible());
    // No row was clicked before: changing the box is enough to select its object.
    EXPECT_EQ(form->SelectedObject, reference);
    EXPECT_TRUE(form->Modified());
    // A hidden object stays selected, but its frame is not drawn until it is enabled again.
    EXPECT_FALSE(form->Canvas->SelectionFrame().Visible);
    row->setCheckState(0, Qt::Checked);
    EXPECT_TRUE(reference->Front()->Visible());
    // Showing the object again must also leave its text laid out, not just make an empty control
    // visible.
    EXPECT_FALSE(reference->Front()->AggText()->Caption().isEmpty());
    EXPECT_TRUE(form->Canvas->SelectionFrame().Visible);
}

TEST_F(Designer, TheCanvasAndTheListFollowEachOther)
{
    writeDefault();
    open();
    TOutScrObjCoord *quote = objects().Items(0);
    clickRow(3);
    EXPECT_TRUE(form->Canvas->SelectionFrame().Visible);
    // Selecting an object must not count as a change, or merely looking at a template would lead
    // to a question about saving.
    EXPECT_FALSE(form->Modified());
    // A handle drag is a change.
    const float width = quote->Active().Width;
    // The left handle goes 20 pixels to the left, so the width grows. The drag is a sequence of
    // begin, move and end, and the dialog must notice the change although none of its own controls
    // was used.
    form->Canvas->BeginHandleDrag(fhLeft, QPoint(100, 100));
    form->Canvas->DragHandle(QPoint(80, 100));
    form->Canvas->EndHandleDrag();
    EXPECT_GT(quote->Active().Width, width);
    EXPECT_TRUE(form->Modified());
    EXPECT_TRUE(form->SBSaveSheme->isEnabled());
    // Picking another object on the canvas selects its row.
    form->Canvas->SelectObjectAt(objects().Items(3)->Front());
    EXPECT_EQ(form->LVObjects->indexOfTopLevelItem(form->LVObjects->currentItem()), 0);
    EXPECT_EQ(form->SelectedObject, objects().Items(3));
    EXPECT_TRUE(form->SBObjCopy->isEnabled());
    // The empty canvas: no selection anywhere.
    form->Canvas->ClearSelection();
    EXPECT_EQ(form->SelectedObject, nullptr);
    EXPECT_TRUE(form->LVObjects->selectedItems().isEmpty());
    EXPECT_FALSE(form->PObjParam->isVisible());
    EXPECT_FALSE(form->PObjFX->isVisible());
    EXPECT_FALSE(form->SBObjDel->isEnabled());
    // The same row again selects again.
    clickRow(3);
    EXPECT_EQ(form->Canvas->SelectedObject(), quote);
}

// The code mrTemplateSaved tells the caller that the template it knows by name has changed on
// disk. Creating, copying or deleting templates leaves mrOK.
TEST_F(Designer, TheResultIsEightOnlyAfterSavingUnderTheTemplatesOwnName)
{
    writeDefault();
    writeTemplate("Other", {{sotQuote1}});
    const struct
    {
        const char *what;
        std::function<void(TSlideConstructorForm &)> act;
        int result;
    } cases[] = {
        {"save", [](TSlideConstructorForm &f) { f.SBSaveShemeClick(); }, mrTemplateSaved},
        {"new", [](TSlideConstructorForm &f) { f.SBNewShemeClick(); }, mrOK},
        {"save as", [](TSlideConstructorForm &f) { f.SBAddShemeClick(); }, mrOK},
        {"delete", [](TSlideConstructorForm &f) { f.SBDelShemeClick(); }, mrOK},
    };
    // The cases share one data folder, so their order matters: Default must survive the first
    // three, and deletion comes last. Each case gets a fresh dialog because the result is kept in
    // it.
    for (const auto &c : cases) {
        open();
        // Both kinds of answers are set for each case, although a plain save needs neither.
        names = {"Третий"};
        boxes.answers = {mrYes};
        c.act(*form);
        // An unmodified template is also what lets done() below close at once; with changes it
        // would ask first.
        EXPECT_FALSE(form->Modified()) << c.what;
        EXPECT_EQ(form->Result(), c.result) << c.what;
        // The starting value -1 shows up if the finished signal never comes. The dialog must send
        // its own result, not the Rejected passed to done().
        int code = -1;
        QObject::connect(form.get(), &QDialog::finished, [&](int r) { code = r; });
        form->done(QDialog::Rejected);
        EXPECT_EQ(code, c.result) << c.what;
        EXPECT_FALSE(form->isVisible());
        form.reset();
        // Without this the next command would find the name taken and ask about overwriting.
        QFile::remove(file("Третий"));
    }
    // What each did to the files.
    EXPECT_FALSE(QFileInfo::exists(file("Default"))) << "deleted last";
    EXPECT_FALSE(QFileInfo::exists(templates() + "/Default")) << "with its folder";
    EXPECT_TRUE(QFileInfo::exists(file("Other")));
}

TEST_F(Designer, UnsavedChangesAreAskedAboutAndCancelKeepsTheOldTemplate)
{
    writeDefault();
    writeTemplate("Other", {{sotQuote1}});
    // The bytes before any change are kept to prove later that answering No wrote nothing.
    const QByteArray saved = bytes(file("Default"));
    open();
    form->AddObject(sotPrevPage);
    boxes.answers = {mrCancel};
    // Setting the index from code has the same effect as a choice by the user: the question comes
    // before the old template is dropped.
    form->JvCBSheme->setCurrentIndex(1);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, "Шаблон изменен. Сохранить?");
    EXPECT_EQ(boxes.shown[0].caption, "Сохранение шаблона");
    EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::YesNoCancel);
    // After Cancel the name, the five objects and the modified flag must all be as before,
    // including the added arrow.
    EXPECT_EQ(form->TemplateName(), "Default");
    EXPECT_EQ(objects().Count(), 5);
    EXPECT_TRUE(form->Modified());
    // Closing asks too; Cancel keeps the dialog.
    boxes.answers = {mrCancel};
    form->done(QDialog::Rejected);
    EXPECT_TRUE(form->isVisible());
    // No: the change goes, the other template comes.
    boxes.answers = {mrNo};
    // QComboBox signals an index only when it changes. This second request works because Cancel
    // set the box back to index 0.
    form->JvCBSheme->setCurrentIndex(1);
    EXPECT_EQ(form->TemplateName(), "Other");
    EXPECT_EQ(objects().Count(), 1);
    EXPECT_FALSE(form->Modified());
    EXPECT_EQ(bytes(file("Default")), saved);
    // Yes: saved under the name it was loaded with.
    form->AddObject(sotImage);
    boxes.answers = {mrYes};
    form->JvCBSheme->setCurrentIndex(0);
    EXPECT_EQ(form->TemplateName(), "Default");
    // The save was made through the question and not the button, yet it counts just the same. It
    // concerns Other, although Default is the template shown by now.
    EXPECT_EQ(form->Result(), mrTemplateSaved);
    // Other held a single quotation, so the type of the added picture in its file proves that the
    // change was written before the switch.
    EXPECT_TRUE(bytes(file("Other")).contains("Type=\"5\""));
    // One question for each attempt: Cancel on switching, Cancel on closing, No and Yes.
    EXPECT_EQ(boxes.shown.size(), 4);
}

TEST_F(Designer, SavingUnderANewNameCopiesThePicturesSoTheCopyShowsThem)
{
    writeDefault();
    // No object refers to this file. It is there to show that the whole folder of the template is
    // copied, not just the pictures in use.
    QFile notes(templates() + "/Default/notes.txt");
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("слова");
    notes.close();
    open();
    names = {"Копия"};
    EXPECT_TRUE(form->SBAddShemeClick());
    EXPECT_EQ(askedCaptions, QStringList{"Сохранение шаблона"});
    EXPECT_EQ(templateNames(), (QStringList{"Default", "Копия"}));
    EXPECT_EQ(form->TemplateName(), "Копия");
    EXPECT_EQ(bytes(templates() + "/Копия/notes.txt"), QByteArray("слова"));
    ASSERT_EQ(objects().Count(), 4);
    // The picture is taken from the control on the canvas, so its size and colour prove that the
    // saved copy displays it, not merely that the file exists.
    const std::shared_ptr<const TImage32> shown = objects().Items(3)->Front()->AggText()->Picture();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->Width(), 4);
    EXPECT_EQ(shown->Pixel(1, 1), 0xFF00FF00u);
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_EQ(form->Result(), mrOK);
}

TEST_F(Designer, NamesThatCannotBeFileNamesAreRefusedBeforeAnyFileIsTouched)
{
    writeDefault();
    // Files of other people in the folder: "...sch" would be the template
    // "..", whose folder is the data folder; "a:b.sch" lists as "a:b".
    for (const char *name : {"/...sch", "/a:b.sch"}) {
        QFile f(templates() + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<LumiscriptScheme/>");
    }
    open();
    EXPECT_EQ(templateNames(), (QStringList{"a:b", "Default"})) << "a hidden file is no template";
    // The listing taken before the commands is compared with one taken after them, so any file or
    // folder created by a refused name would show.
    const QStringList before = QDir(templates()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const QString &bad : {QStringLiteral(".."), QStringLiteral("a/b")}) {
        // Command 0 creates a new template and command 1 saves under another name; each reports
        // the refusal under its own caption.
        for (int command = 0; command < 2; ++command) {
            boxes.shown.clear();
            names = {bad};
            // The cast to void is needed because both branches of the conditional must have the
            // same type, and only the second function returns a value.
            command == 0 ? form->SBNewShemeClick() : void(form->SBAddShemeClick());
            ASSERT_EQ(boxes.shown.size(), 1) << bad.toStdString();
            EXPECT_EQ(boxes.shown[0].text, "Недопустимое имя шаблона: " + bad);
            EXPECT_EQ(boxes.shown[0].caption, command == 0 ? "Создание шаблона" : "Сохранение шаблона");
        }
    }
    // An empty answer stops without a word.
    boxes.shown.clear();
    // One empty answer for each of the two commands.
    names = {QString(), QString()};
    form->SBNewShemeClick();
    form->SBAddShemeClick();
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_EQ(QDir(templates()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);

    // A listed name that cannot be a file name is never deleted.
    form->JvCBSheme->setCurrentIndex(0);
    EXPECT_EQ(form->TemplateName(), "a:b");
    // Two answers are ready, but one box is expected: the name is refused before any question
    // about deleting is asked.
    boxes.answers = {mrYes, mrYes};
    form->SBDelShemeClick();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, "Недопустимое имя шаблона: a:b");
    EXPECT_EQ(boxes.shown[0].caption, "Удаление шаблона слайда");
    // Hidden files are included this time, since "...sch" starts with a dot and would otherwise be
    // missing from the list.
    EXPECT_EQ(QDir(templates()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"...sch", "a:b.sch", "Default", "Default.sch"}));
    EXPECT_TRUE(QFileInfo::exists(DataFolder + "Lumiscript.ini"));
}

TEST_F(Designer, OverwritingReplacesTheFileOnlyOnceTheNewOneIsWritten)
{
    writeDefault();
    writeTemplate("Other", {{sotQuote1}, {sotRefer1}});
    // The old bytes are the reference for both the refused and the failed overwrite.
    const QByteArray other = bytes(file("Other"));
    open();
    // No: nothing happens.
    names = {"Other"};
    boxes.answers = {mrNo};
    form->SBNewShemeClick();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, "Шаблон существует. Перезаписать?");
    EXPECT_EQ(boxes.shown[0].caption, "Сохранение шаблона");
    EXPECT_EQ(bytes(file("Other")), other);
    EXPECT_EQ(form->TemplateName(), "Default");

    // Yes, but the disk is full: the old file stays and the box names it.
    form->AddObject(sotPrevPage);
    boxes.shown.clear();
    names = {"Other"};
    boxes.answers = {mrYes};
    {
        // Writes beyond 64 bytes fail while this object lives, which stands in for the full disk.
        // The inner block ends the limit before the results are checked, so that later saves work
        // again.
        ScopedFileSizeLimit limit(64);
        ASSERT_TRUE(limit.active());
        EXPECT_FALSE(form->SBAddShemeClick());
    }
    // The first box is the question about overwriting, the second the error.
    ASSERT_EQ(boxes.shown.size(), 2);
    EXPECT_TRUE(boxes.shown[1].text.contains("Other.sch")) << boxes.shown[1].text.toStdString();
    EXPECT_EQ(boxes.shown[1].icon, MsgIcon::Error);
    EXPECT_EQ(bytes(file("Other")), other);
    // After a failed save the dialog must keep the work: still modified, still named Default, with
    // the four loaded objects and the added arrow.
    EXPECT_TRUE(form->Modified());
    EXPECT_EQ(form->TemplateName(), "Default");
    EXPECT_EQ(objects().Count(), 5);

    // The same for saving under its own name: nothing is reported as saved.
    const QByteArray defaults = bytes(file("Default"));
    boxes.shown.clear();
    {
        ScopedFileSizeLimit limit(64);
        // Saving under the template's own name asks nothing, so the error is the only box this
        // time.
        form->SBSaveShemeClick();
    }
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown[0].text.contains("Default.sch"));
    EXPECT_EQ(bytes(file("Default")), defaults);
    EXPECT_TRUE(form->Modified());
    // A failed save must not return the saved code, or the caller would reload a template that has
    // not changed.
    EXPECT_EQ(form->Result(), mrOK);

    // A new template over an existing one, when the disk lets it.
    form->SBSaveShemeClick();
    EXPECT_FALSE(form->Modified());
    names = {"Other"};
    boxes.answers = {mrYes};
    form->SBNewShemeClick();
    EXPECT_EQ(form->TemplateName(), "Other");
    // The new template replaces the content and not just the name: Other's two objects are gone
    // from both the dialog and the file.
    EXPECT_EQ(objects().Count(), 0);
    EXPECT_FALSE(bytes(file("Other")).contains("<Object"));
}

TEST_F(Designer, PicturesThatFailToCopyAreNamedInOneMessage)
{
    writeDefault();
    QFile big(templates() + "/Default/big.jpg");
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // The size is chosen against the limit below: 200 KB cannot be written under 64 KB, while the
    // template file and the small picture can.
    big.write(QByteArray(200 * 1024, 'x'));
    big.close();
    open();
    names = {"Копия"};
    {
        ScopedFileSizeLimit limit(64 * 1024);
        // The command still succeeds, since the template itself was saved; the picture that failed
        // is only reported.
        ASSERT_TRUE(form->SBAddShemeClick());
    }
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown[0].text.startsWith("Не удалось скопировать файлы шаблона:\nbig.jpg: "))
        << boxes.shown[0].text.toStdString();
    EXPECT_EQ(boxes.shown[0].caption, "Внимание");
    EXPECT_TRUE(QFileInfo::exists(templates() + "/Копия/p.png"));
    EXPECT_FALSE(QFileInfo::exists(templates() + "/Копия/big.jpg"));
    // Hidden files are listed too, so a leftover temporary file with a leading dot would be found.
    EXPECT_EQ(QDir(templates() + "/Копия").entryList(QDir::Files | QDir::Hidden), QStringList{"p.png"})
        << "no temporary file is left behind";
}

TEST_F(Designer, SceneTwoShowsTheSecondReferenceInTheCommonOne)
{
    writeDefault();
    open();
    clickRow(0);
    // The argument counts the choices from 0 and ParamsVariant counts scenes from 1, so 1 here
    // selects scene 2.
    form->RGVariantShowClick(1);
    EXPECT_EQ(form->Canvas->FReferCommon, "От Иоанна 3:16  (Еф.2:8-9) ");
    EXPECT_EQ(form->Canvas->ParamsVariant(), 2);
    // The selected object and its row must survive the switch, although each scene has its own
    // parameters.
    EXPECT_EQ(form->SelectedObject, objects().Items(3));
    EXPECT_EQ(form->LVObjects->currentItem(), form->LVObjects->topLevelItem(0));
    form->RGVariantShowClick(0);
    EXPECT_EQ(form->Canvas->FReferCommon, "От Иоанна 3:16 ");
    EXPECT_EQ(form->Canvas->ParamsVariant(), 1);
    // Switching scenes only changes what is shown and must not mark the template as changed.
    EXPECT_FALSE(form->Modified());
}

TEST_F(Designer, TheDelayIsReadAndStoredInHundredsOfMilliseconds)
{
    params->PreviewLatency = 300;
    open();
    // One step of the slider is 100 ms: 300 is read as 3, and 7 is stored as 700.
    EXPECT_EQ(form->JvTBLatency->value(), 3);
    form->JvTBLatency->setValue(7);
    // The values are read once the dialog is gone, so they must be stored by then, both in the
    // parameters and in the ini file. The default 0 in the read would reveal a missing key.
    form.reset();
    EXPECT_EQ(params->PreviewLatency, 700);
    EXPECT_EQ(params->Ini->ReadInteger("OutScreen", "PreviewLatency", 0), 700);
}

TEST_F(Designer, TheEntryAnimationPlaysAfterTheDelayWithoutBlocking)
{
    writeTemplate("Default", {{sotImage, 10, 10, 30, 30}});
    {
        // The picture fades in over 300 ms.
        TOutScreenSurface s;
        // A separate surface loads the template, adds the animation and saves it again, so the
        // dialog reads these settings from the file like any others.
        ASSERT_TRUE(s.LoadScheme(nullptr, "Default", nullptr));
        // Only the first scene's set is changed, which is the scene the dialog opens with.
        TSpriteParam &p = s.Objects().Items(0)->Params1();
        p.Animation = true;
        p.FX = 1;
        p.FromOpacity = 0;
        p.TimeLength = 300;
        s.SaveScheme("Default");
    }
    open();
    clickRow(0);
    form->JvTBLatency->setValue(1);
    // The call must return before the 100 ms delay is over. The checks right after it see the
    // waiting state: no animation running, the selection dropped and the picture still at its
    // starting opacity 0.
    form->BBAnimationClick();
    EXPECT_FALSE(form->Canvas->AnimationRunning());
    EXPECT_EQ(form->Canvas->SelectedObject(), nullptr);
    EXPECT_EQ(objects().Items(0)->Front()->Opacity(), 0) << "waiting at its start";
    // The delay and the animation need the event loop, so messages are processed until the state
    // changes. The 3000 and 5000 ms are upper bounds for a slow machine, not expected durations.
    EXPECT_TRUE(ProcessMessagesUntil([&] { return form->Canvas->AnimationRunning(); }, 3000));
    EXPECT_TRUE(ProcessMessagesUntil([&] { return !form->Canvas->AnimationRunning(); }, 5000));
    EXPECT_EQ(objects().Items(0)->Front()->Opacity(), 255);
    EXPECT_EQ(form->Canvas->FPhase & phEntry, 0);
}

TEST_F(Designer, CtrlF12OpensTheTranslationEditorAndALanguageChangeTranslatesTheDialog)
{
    writeDefault();
    open();
    // The shortcut itself is checked once; after that the action is triggered directly, which
    // needs no keyboard focus.
    EXPECT_EQ(form->ActionCtrlF12->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F12));
    // Without an editor the key does nothing.
    form->ActionCtrlF12->trigger();

    // The language file has one entry for a control of the dialog and one for a message, because
    // the two are translated in different places.
    writeFile("language/en.lng", "[_info_]\r\nlang=English\r\n[SlideConstructorForm]\r\nBBAnimation=&Animation\r\n"
                                 "TextMessages11=Template changed. Save?\r\n");
    // The messages are global, so they are put back at the end for the tests that follow.
    const QStringList savedTexts = DesignerTextMessages;
    QList<QWidget *> opened;
    bool current = false;
    // The handler plays the editor. It loads the language on both calls, so the difference between
    // them comes from isCurrent alone. It refers to local variables and must be replaced before
    // they go out of scope.
    const TranslateEditorHandler previous = SetTranslateEditorHandler([&](QWidget *window, bool &isCurrent) {
        opened.append(window);
        Localize->LoadLanguage("en");
        isCurrent = current;
        return true;
    });
    clickRow(1);
    // Another language edited: nothing to translate here.
    form->ActionCtrlF12->trigger();
    EXPECT_EQ(opened, QList<QWidget *>{form.get()});
    EXPECT_EQ(form->BBAnimation->text(), "&Анимация");
    current = true;
    form->ActionCtrlF12->trigger();
    // Both the button and the global message must change, without the dialog being opened again.
    EXPECT_EQ(form->BBAnimation->text(), "&Animation");
    EXPECT_EQ(DesignerTextMessages[dmTemplateModified], "Template changed. Save?");
    // The selection is set back.
    EXPECT_EQ(form->LVObjects->currentItem(), form->LVObjects->topLevelItem(1));
    // Row 1 of 4 is Items(2), so the canvas must have kept the same object as the list.
    EXPECT_EQ(form->Canvas->SelectedObject(), objects().Items(2));
    SetTranslateEditorHandler(previous);
    DesignerTextMessages = savedTexts;
}

// The type column of the object list holds the longest type name of the
// language loaded, whole ("Common reference" was cut).
TEST_F(Designer, TheTypeColumnHoldsEveryTypeNameWhole)
{
    writeDefault();
    const QStringList builtIn = ObjTypeNames;
    // The long name is put in place before the dialog opens, because the column width is read
    // straight afterwards.
    ObjTypeNames[sotReferCommon] = QStringLiteral("Common reference of the whole quotation");
    open(false);
    const QFontMetrics metrics = form->LVObjects->fontMetrics();
    for (const QString &name : ObjTypeNames) {
        // The list ends with a marker entry that is not a type name and needs no room.
        if (name == EndOfMessages)
            break;
        // The width must exceed the text, since a cell also needs some room around it.
        EXPECT_LT(metrics.horizontalAdvance(name), form->LVObjects->columnWidth(1)) << name.toStdString();
    }
    // Short names must not shrink the column below 100 pixels.
    EXPECT_GE(form->LVObjects->columnWidth(1), 100);
    ObjTypeNames = builtIn;
}
