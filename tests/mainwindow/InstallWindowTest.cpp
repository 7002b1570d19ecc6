// A module dropped on the started window over the module it shows: the
// navigation lists are filled again from the new files, and every row the
// operator clicks afterwards reads the new record, with the books in memory
// and with the books read on demand.
#include "tests/mainwindow/MainFormAccess.h"
#include "tests/mainwindow/NavigationFixture.h"

#include <QTemporaryDir>

namespace {

// The new edition of the module: other names, chapters and texts. Book `b`
// of the Old Testament (the first 39) is "Новая книга <b+1>", the two of the
// New Testament "Новое Евангелие 1" and "Новое Евангелие 2", with three
// chapters each; a verse reads "<verse>. Новый стих <verse> главы <chapter>".
constexpr int NewOldTestamentBooks = 39;

QString newBookName(int book)
{
    return book < NewOldTestamentBooks ? QStringLiteral("Новая книга %1").arg(book + 1)
                                       : QStringLiteral("Новое Евангелие %1").arg(book - NewOldTestamentBooks + 1);
}

void writeNewEdition(const QString &folder)
{
    using namespace BibleQtSamples;
    const int books = NewOldTestamentBooks + 2;
    QStringList ini = {"BibleName = Тестовая Библия 2", "BibleShortName = RST", "ChapterSign = <h4>",
                       "VerseSign = <p>", "Bible = Y", "OldTestament = Y", "NewTestament = Y",
                       QStringLiteral("BookQty = %1").arg(books)};
    for (int b = 0; b < books; ++b) {
        const QString file = QStringLiteral("new%1.htm").arg(b + 1);
        ini += bookLines(file, newBookName(b), QStringLiteral("Нк%1").arg(b + 1), 3);
        QStringList lines;
        for (int c = 1; c <= 3; ++c) {
            lines.append(QStringLiteral("<h4>%1").arg(c));
            for (int v = 1; v <= 4; ++v)
                lines.append(QStringLiteral("<p>%1 Новый стих %1 главы %2").arg(v).arg(c));
        }
        ASSERT_TRUE(writeBytes(folder + file, textBytes(lines)));
    }
    ASSERT_TRUE(writeBytes(folder + "bibleqt.ini", textBytes(ini)));
}

QStringList rowTexts(const QListWidget *list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts.append(list->item(row)->text());
    return texts;
}

} // namespace

TEST_F(NavigationWindow, ReplacingTheShownModuleFillsTheListsFromItsNewRecord)
{
    for (const bool allBooks : {true, false}) {
        SCOPED_TRACE(allBooks ? "books in memory" : "books on demand");
        params->loadallbooks = allBooks;
        startWindow();
        openChapter(NewTestament, 1, 2);
        ASSERT_EQ(Inside(form).LBBook->item(1)->text(), "От Иоанна");
        ASSERT_EQ(Inside(form).LBVerse->count(), 18);

        // The same folder name elsewhere: copied over the installed one.
        QTemporaryDir outside;
        const QString source = outside.filePath("RST") + '/';
        writeNewEdition(source);
        {
            ScopedMessageBoxRecorder answers(mrYes);
            form->WMDropFiles({outside.filePath("RST")});
            ASSERT_EQ(answers.shown.size(), 2);
            EXPECT_TRUE(answers.shown[1].text.contains("уже существует"));
        }
        ASSERT_EQ(Inside(form).BibleModules.Count(), 1);
        EXPECT_EQ(Inside(form).BibleModules[0]->Name, "Тестовая Библия 2");

        // The class row stays; its books, chapters and verses are the new ones.
        EXPECT_EQ(Inside(form).LBClass->currentRow(), NewTestament);
        EXPECT_EQ(rowTexts(Inside(form).LBBook), (QStringList{newBookName(39), newBookName(40)}));
        EXPECT_EQ(Inside(form).LBBook->currentRow(), 0);
        EXPECT_EQ(Inside(form).LBChapter->count(), 3);
        EXPECT_EQ(Inside(form).LBChapter->currentRow(), 0);
        ASSERT_EQ(Inside(form).LBVerse->count(), 4);
        EXPECT_EQ(Inside(form).LBVerse->currentRow(), 0);
        EXPECT_EQ(Inside(form).LBVerse->item(0)->text(), "1. Новый стих 1 главы 1");
        if (allBooks) {
            const TBranch *newTestament = Inside(form).BibleModules[0]->Branches->Get(1);
            for (int row = 0; row < Inside(form).LBBook->count(); ++row)
                EXPECT_EQ(RowBook(Inside(form).LBBook, row), newTestament->Books.GetObject(row));
        }

        // The operator's clicks read the new record.
        clickRow(Inside(form).LBBook, 1);
        clickRow(Inside(form).LBChapter, 2);
        clickRow(Inside(form).LBVerse, 3);
        EXPECT_EQ(preview(), "4. Новый стих 4 главы 3");
        clickRow(Inside(form).LBClass, OldTestament);
        ASSERT_EQ(Inside(form).LBBook->count(), NewOldTestamentBooks);
        EXPECT_EQ(Inside(form).LBBook->item(0)->text(), newBookName(0));

        // The first edition again for the next round.
        form.reset();
        params->BiblePaths.Clear();
        QDir(DataFolder + "Modules/RST").removeRecursively();
        writeBible();
    }
}

TEST_F(NavigationWindow, AClassRowTheNewEditionLacksGivesWayToTheFirst)
{
    startWindow();
    openChapter(NewTestament, 0, 0);
    QTemporaryDir outside;
    const QString source = outside.filePath("RST") + '/';
    using namespace BibleQtSamples;
    QStringList ini = {"BibleName = Ветхий Завет", "BibleShortName = ВЗ", "ChapterSign = <h4>", "VerseSign = <p>",
                       "Bible = Y", "OldTestament = Y", "BookQty = 1"};
    ini += bookLines("gen.htm", "Бытие", "Быт", 1);
    ASSERT_TRUE(writeBytes(source + "bibleqt.ini", textBytes(ini)));
    ASSERT_TRUE(writeBytes(source + "gen.htm", textBytes({"<h4>1", "<p>1 В начале"})));
    {
        ScopedMessageBoxRecorder answers(mrYes);
        form->WMDropFiles({outside.filePath("RST")});
    }
    ASSERT_EQ(Inside(form).LBClass->count(), 2);
    EXPECT_EQ(Inside(form).LBClass->currentRow(), 0);
    EXPECT_EQ(rowTexts(Inside(form).LBBook), QStringList{"Бытие"});
    ASSERT_EQ(Inside(form).LBVerse->count(), 1);
    EXPECT_EQ(Inside(form).LBVerse->item(0)->text(), "1. В начале");
}
