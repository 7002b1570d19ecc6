// The main window over the module folder reader: the class list it shows,
// the boxes it raises, the tab that leaves with a module, the fonts of its
// lists and what it signals to the loading displays.
#include "core/TextNotFoundUnit.h"
#include "mainwindow/lists/CoolTabSet.h"
#include "mainwindow/panels/SearchPanelUnit.h"
#include "mainwindow/lists/VerseListUnit.h"
#include "platform/MessageBoxUnit.h"

#include "tests/mainwindow/ModuleFolderSample.h"
#include "tests/mainwindow/WindowTestSupport.h"
#include "tests/modules/BibleQtSamples.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

using BibleQtSamples::textBytes;
using BibleQtSamples::writeBytes;

// Texts of the rows from top to bottom, for comparing a whole list at once.
QStringList itemTexts(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->item(i)->text());
    return texts;
}

// Loads three modules: a good one, a folder without a description and one whose only book file is
// gone. The broken one must leave the catalogue and the tabs with a single box, while the missing
// book is merely reported and its module stays.
TEST(MainModules, LoadingFillsTheCatalogueClassListAndSignals)
{
    QTemporaryDir dir;
    // Built directly, without CreateMainForm() and its start-up; the constructor alone sets the
    // global MainForm.
    TMainForm form;
    EXPECT_EQ(MainForm, &form);
    const QString bible = writeModuleFolder(dir, "Bible", {"Bible = Y", "OldTestament = Y"}, {"Gen", "Exo"});
    // The folder is made but stays empty, so opening its bibleqt.ini fails.
    const QString broken = dir.filePath("Broken") + "/";
    QDir().mkpath(broken);
    const QString texts =
        writeModuleFolder(dir, "Texts", {"Greek = Y", "DesiredFontName = Liberation Serif"}, {"One"});
    QFile::remove(texts + "One.htm");
    // Modules and tabs are filled side by side, because a tab's index is the module's index. The
    // broken module stands in the middle, so removing it from one list only would leave the Texts
    // module under the wrong tab.
    for (const QString &path : {bible, broken, texts}) {
        Inside(form).BibleModules.AddNew()->Path = path;
        Inside(form).CTSBooks->Tabs()->Add(QDir(path).dirName());
    }

    QStringList captions, missing;
    int started = 0, finished = 0;
    // The signals are connected before the load, which emits them while it runs. A missing file
    // adds two entries to the list, the module's name and the file's path.
    const TWindowModuleReader *reader = Inside(form).ModuleReader.get();
    QObject::connect(reader, &TWindowModuleReader::loadingCaptionChanged,
                     [&](const QString &t) { captions.append(t); });
    QObject::connect(reader, &TWindowModuleReader::loadingStarted, [&] { ++started; });
    QObject::connect(reader, &TWindowModuleReader::loadingFinished, [&] { ++finished; });
    QObject::connect(reader, &TWindowModuleReader::bookFileMissing,
                     [&](const QString &module, const QString &file) { missing += {module, file}; });
    ScopedMessageBoxRecorder boxes;
    form.LoadAllModules();

    ASSERT_EQ(Inside(form).BibleModules.Count(), 2);
    EXPECT_EQ(Inside(form).CTSBooks->Tabs()->Items(), (QStringList{"Bible", "Texts"}));
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text,
              QStringLiteral("Не удалось открыть файл Библейских Текстов.\nПроверьте путь:\n") + broken + "bibleqt.ini");
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("Ошибка"));
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Error);
    // The start and the end are signalled once for the whole run, not once for a module.
    EXPECT_EQ(started, 1);
    EXPECT_EQ(finished, 1);
    ASSERT_FALSE(captions.isEmpty());
    EXPECT_EQ(captions.back(), QStringLiteral("Загрузка: Texts"));
    EXPECT_EQ(missing, (QStringList{"Texts", texts + "One.htm"}));
    // The missing-files window lists it.
    ASSERT_NE(TextNotFoundForm, nullptr);
    EXPECT_EQ(TextNotFoundForm->LVModules->topLevelItemCount(), 1);
    // The window with the missing files is a global; it is freed here so that it does not outlive
    // the test.
    FreeTextNotFoundForms();

    // The class list of a Bible, and of a module without the Bible mark and of one group.
    ASSERT_TRUE(form.LoadBibleIndex(0));
    EXPECT_EQ(itemTexts(Inside(form).LBClass), (QStringList{"Вся Библия", "Ветх.Завет"}));
    // A row carries its group number beside its text, so later steps need not rely on the row's
    // position.
    EXPECT_EQ(Inside(form).LBClass->item(1)->data(GroupKindRole).toInt(), 1);
    EXPECT_EQ(Inside(form).ModuleReader->ClassBookLists[0]->Count(), 2);
    EXPECT_EQ(Inside(form).LBVerse->font().family(), QStringLiteral("Arial"));
    // Index 1 is the Texts module now: it moved up from 2 when the broken one was removed. Its
    // DesiredFontName reaches the book list and the search box, whereas the Bible, which names no
    // font, shows Arial.
    ASSERT_TRUE(form.LoadBibleIndex(1));
    EXPECT_EQ(itemTexts(Inside(form).LBClass), QStringList{"Другое"});
    EXPECT_EQ(Inside(form).LBBook->font().family(), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(Inside(form).SearchPanel->SearchBox()->font().family(), QStringLiteral("Liberation Serif"));
}

// Works on one folder without entries in the module catalogue: the class list, the chapter offsets
// and the verses are read from the files when asked for. The second half takes the files away and
// checks box texts and what the lists keep.
TEST(MainModules, ChaptersOnDemandAndTheirBoxes)
{
    QTemporaryDir dir;
    TMainForm form;
    // With this off, and the folder set by hand, the calls below read from that folder instead of
    // from books loaded beforehand.
    Inside(form).ModuleReader->LoadAllBooks = false;
    Inside(form).ModuleReader->CurrentModuleFolder =
        writeModuleFolder(dir, "Songs", {"Bible = N", "NewTestament = Y"}, {"Mat", "Mar"});

    ASSERT_TRUE(form.LoadBibleIndex(0));
    EXPECT_EQ(itemTexts(Inside(form).LBClass), (QStringList{"Всё", "Нов.Завет"}));

    // The test puts the two chapter rows in itself; the indexing then has rows to attach its
    // offsets to.
    Inside(form).LBChapter->addItems({"1", "2"});
    ASSERT_TRUE(form.IndexBookChapters("Mar.htm"));
    // The offset is the byte position where the second chapter begins. The first takes 7 bytes for
    // "<h4>1" with its line end and 19 for the verse line, so chapter 2 starts at byte 26.
    EXPECT_EQ(Inside(form).LBChapter->item(1)->data(ChapterOffsetRole).toInt(),
              QByteArray("<h4>1\r\n<p>1 first of Mar\r\n").size());
    // The selected row decides which chapter is read, so it is set before the verses are asked
    // for.
    Inside(form).LBChapter->setCurrentRow(0);
    form.ReadChapterVerses("Mar.htm", Inside(form).LBVerse);
    EXPECT_EQ(itemTexts(Inside(form).LBVerse), QStringList{"1. first of Mar"});

    ScopedMessageBoxRecorder boxes;
    // The same missing file is reported in two ways: indexing returns false and warns with advice
    // about the module's settings, while reading the verses shows a shorter error and leaves the
    // verse list as it was.
    EXPECT_FALSE(form.IndexBookChapters("gone.htm"));
    form.ReadChapterVerses("gone.htm", Inside(form).LBVerse);
    const QString path = Inside(form).ModuleReader->CurrentModuleFolder + "gone.htm";
    ASSERT_EQ(boxes.shown.size(), 2);
    EXPECT_EQ(boxes.shown[0].text, "Не удалось открыть содержимое Книги.\nФайл: " + path +
                                       "\n\nРекомендации:\nПроверьте настройки файла bibleqt.ini в папке:\n" +
                                       Inside(form).ModuleReader->CurrentModuleFolder);
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("Внимание"));
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Warning);
    EXPECT_EQ(boxes.shown[1].text, "Не удалось открыть содержимое Книги.\nФайл: " + path);
    EXPECT_EQ(boxes.shown[1].caption, QStringLiteral("Ошибка"));
    EXPECT_EQ(itemTexts(Inside(form).LBVerse), QStringList{"1. first of Mar"});

    // An unusable description is an error of the class-list loading; the
    // entries made so far stay.
    writeBytes(Inside(form).ModuleReader->CurrentModuleFolder + "bibleqt.ini",
               textBytes({"ChapterSign = <h4>", "BookQty = 1"}));
    // The failure comes back as false and as a box whose text begins with the method's name; it
    // does not leave the call as an exception.
    EXPECT_FALSE(form.LoadBibleIndex(0));
    ASSERT_EQ(boxes.shown.size(), 3);
    EXPECT_TRUE(boxes.shown[2].text.startsWith("LoadBibleIndex - ")) << boxes.shown[2].text.toStdString();
    EXPECT_EQ(boxes.shown[2].caption, QStringLiteral("Error"));
    // The two rows of the earlier load are gone and only the new first row stands, so the list was
    // cleared before the error arose.
    EXPECT_EQ(itemTexts(Inside(form).LBClass), QStringList{"Вся Библия"});
}

} // namespace
