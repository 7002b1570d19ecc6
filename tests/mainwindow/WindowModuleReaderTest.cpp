// The module reader the window owns, without the window: the boxes the
// reading raises land over the widget it was given, and what the window
// follows (a dropped module, a module's font, the loading) arrives as
// signals while the catalogue still holds the record they name.
#include "core/TextNotFoundUnit.h"
#include "mainwindow/install/WindowModuleReaderUnit.h"
#include "platform/MessageBoxUnit.h"

#include "tests/mainwindow/ModuleFolderSample.h"

#include <QDir>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

namespace {

// A Bible module folder with one two-chapter book per name.
QString writeModule(const QTemporaryDir &dir, const QString &name, const QStringList &books)
{
    // The result serves as a path prefix: the tests append file names to it directly.
    return writeModuleFolder(dir, name, {"Bible = Y", "OldTestament = Y"}, books);
}

// Runs a table of failures, each with its own widget, reader and box recorder, so no box or
// setting carries over from one case to the next.
TEST(WindowModuleReader, EveryFailureOfTheReadingIsAnsweredByABoxOverTheWindowItWasGiven)
{
    QTemporaryDir dir;
    const QString module = writeModule(dir, "Module", {"Gen"});
    const QString empty = dir.filePath("Empty") + QLatin1Char('/');
    // The folder exists but holds no bibleqt.ini, so it is the missing description that fails, not
    // the path.
    QDir().mkpath(empty);

    struct Case
    {
        // More than a label: the loop below switches LoadAllBooks on for a name that starts with
        // "a catalogue", so rewording it can change what the case runs.
        const char *what;
        std::function<void(TWindowModuleReader &)> read;
        QString text;
        QString caption;
        MsgIcon icon;
    };
    // Shared by two cases: a failed chapter index adds advice and warns, a failed verse reading
    // shows this text alone as an error.
    const QString bookGone = "Не удалось открыть содержимое Книги.\nФайл: " + module + "gone.htm";
    const QList<Case> cases = {
        {"a catalogue module without its description",
         [&](TWindowModuleReader &reader) {
             TClassesList<TModuleItem> modules;
             modules.AddNew()->Path = empty;
             reader.LoadAllModules(modules);
         },
         "Не удалось открыть файл Библейских Текстов.\nПроверьте путь:\n" + empty + "bibleqt.ini", "Ошибка",
         MsgIcon::Error},
        {"the chapters of a book that is not there",
         [](TWindowModuleReader &reader) {
             QList<TChapterLabel> labels{{"1", TChapterLabel::NotFound}};
             // The failure is reported twice, by the box to the user and by the false result to
             // the caller.
             EXPECT_FALSE(reader.IndexBookChapters("gone.htm", labels));
         },
         bookGone + "\n\nРекомендации:\nПроверьте настройки файла bibleqt.ini в папке:\n" + module, "Внимание",
         MsgIcon::Warning},
        {"the verses of a book that is not there",
         [](TWindowModuleReader &reader) {
             QStringList verses;
             EXPECT_FALSE(reader.ReadChapterVerses("gone.htm", {{"1", 0}}, 0, verses));
         },
         bookGone, "Ошибка", MsgIcon::Error},
        {"a module of the catalogue that does not open",
         [](TWindowModuleReader &reader) { reader.ReportModuleNotOpened("/m/x.lmm", "damaged"); },
         "Не удалось открыть текстовый модуль.\n" + QDir::toNativeSeparators("/m/x.lmm") + "\ndamaged", "Ошибка",
         MsgIcon::Error},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        TWindowModuleReader reader(&window);
        reader.LoadAllBooks = QByteArray(c.what).startsWith("a catalogue");
        // The books are named by file alone; this folder supplies the path that the expected texts
        // contain.
        reader.CurrentModuleFolder = module;
        ScopedMessageBoxRecorder boxes;
        c.read(reader);
        // Stops the test unless there is exactly one box, since the lines below read the first
        // entry.
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.shown[0].text, c.text);
        EXPECT_EQ(boxes.shown[0].caption, c.caption);
        EXPECT_EQ(boxes.shown[0].icon, c.icon);
        EXPECT_EQ(boxes.shown[0].parent, &window);
    }
}

TEST(WindowModuleReader, WhatTheWindowFollowsArrivesWhileTheCatalogueStillHoldsTheRecord)
{
    QTemporaryDir dir;
    TClassesList<TModuleItem> modules;
    for (const QString &path : {writeModule(dir, "First", {"Gen"}), dir.filePath("Broken") + "/",
                                writeModule(dir, "Last", {"Exo", "Lev"})})
        modules.AddNew()->Path = path;
    // "Broken" gets a folder but no description, so this middle record is the one to be dropped.
    QDir().mkpath(dir.filePath("Broken"));

    TWindowModuleReader reader(nullptr);
    QStringList events, captions;
    QObject::connect(&reader, &TWindowModuleReader::loadingStarted, [&] { events += "started"; });
    QObject::connect(&reader, &TWindowModuleReader::loadingCaptionChanged,
                     [&](const QString &t) { captions += t; });
    QObject::connect(&reader, &TWindowModuleReader::loadingFinished, [&] { events += "finished"; });
    // The handler runs during the emit, so the count shows the catalogue at that moment. "1 of 3"
    // means the record is still in it; a signal sent after the removal would read "1 of 2".
    QObject::connect(&reader, &TWindowModuleReader::moduleDropped, [&](qsizetype index) {
        // The window lets go of the record's books before it is freed.
        events += QStringLiteral("dropped %1 of %2").arg(index).arg(modules.Count());
    });
    QObject::connect(&reader, &TWindowModuleReader::moduleFontChanged,
                     [&](int index) { events += QStringLiteral("font %1").arg(index); });
    ScopedMessageBoxRecorder boxes;
    reader.LoadAllModules(modules);
    // With "Broken" gone the records have moved up: index 1 is now "Last", which was 2 before the
    // loading.
    ASSERT_TRUE(reader.LoadBibleIndex(1, modules));

    // The order is part of the check: the drop falls between start and finish, and the font signal
    // comes from LoadBibleIndex, with the new index.
    EXPECT_EQ(events, (QStringList{"started", "dropped 1 of 3", "finished", "font 1"}));
    ASSERT_FALSE(captions.isEmpty());
    EXPECT_EQ(captions.back(), QStringLiteral("Загрузка: Last"));
    EXPECT_EQ(modules.Count(), 2);
    // The one box belongs to the dropped module.
    EXPECT_EQ(boxes.shown.size(), 1);
    // Two books, Exo and Lev, prove that "Last" was read; "First" has a single one.
    EXPECT_EQ(reader.ClassBookLists[0]->Count(), 2);
    FreeTextNotFoundForms();
}

} // namespace
