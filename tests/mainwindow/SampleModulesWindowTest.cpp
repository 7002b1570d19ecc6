// The Bible modules of the sample data folder as scripts/make-sample-modules.sh
// makes them, here from a stand-in for diatheke (tests/mainwindow/data/
// sample-modules) so that no SWORD package is needed: every book of the King
// James Version finds its twin in the Reina-Valera 1909 and back, and
// references typed in English, Spanish or Russian reach their book.
#include "core/FoldersUnit.h"
#include "mainwindow/lists/BalloonHintUnit.h"
#include "mainwindow/window/QuoteTextUnit.h"
#include "modules/ModuleItemUnit.h"

#include "tests/mainwindow/MainFormAccess.h"
#include "tests/mainwindow/NavigationFixture.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>

namespace {

// The books of a module in their order, over all its groups.
QList<TBook *> booksOf(const TModuleItem *module)
{
    QList<TBook *> books;
    if (module && module->Branches)
        for (const TBranch *branch : *module->Branches)
            for (qsizetype i = 0; i < branch->Books.Count(); ++i)
                books.append(branch->Books.GetObject(i));
    return books;
}

// The book's number in the canon, from its file name ("book43.htm", "43_john.htm").
int bookNumber(const TBook *book)
{
    return QRegularExpression(QStringLiteral("\\d+")).match(book->PathName).captured().toInt();
}

// "Genesis (book01.htm)": which book a failure speaks of.
std::string describe(const TBook *book)
{
    return book ? (book->FullName + " (" + book->PathName + ")").toStdString() : std::string("no book");
}

} // namespace

class SampleModulesWindow : public StartedWindow
{
protected:
    enum { KJV, RV1909, RST };

    // The script runs once; each test copies what it made.
    static void SetUpTestSuite()
    {
        made = std::make_unique<QTemporaryDir>();
        QProcess script;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PATH", QStringLiteral(LUMI_TEST_DATA "/sample-modules:") + env.value("PATH"));
        script.setProcessEnvironment(env);
        script.setProcessChannelMode(QProcess::MergedChannels);
        script.start(QStringLiteral(LUMI_SOURCE_DIR "/scripts/make-sample-modules.sh"), {made->path()});
        if (!script.waitForFinished(120000) || script.exitCode() != 0)
            scriptOutput = script.errorString() + "\n" + QString::fromLocal8Bit(script.readAll());
    }
    static void TearDownTestSuite() { made.reset(); }

    void SetUp() override
    {
        StartedWindow::SetUp();
        ASSERT_TRUE(scriptOutput.isEmpty()) << scriptOutput.toStdString();
        copyFolder(made->path() + "/KJV", DataFolder + "Modules/KJV/");
        copyFolder(made->path() + "/RV1909", DataFolder + "Modules/RV1909/");
        // The small Russian module of the sample data folder beside them.
        copyFolder(QStringLiteral(LUMI_SOURCE_DIR "/sample/Modules/RST"), DataFolder + "Modules/RST/");
        for (const char *folder : {"Modules/KJV/", "Modules/RV1909/", "Modules/RST/"})
            params->BiblePaths.Add(QString::fromLatin1(folder), true);
        startWindow();
        ASSERT_EQ(Inside(form).BibleModules.Count(), 3);
        ASSERT_EQ(booksOf(Inside(form).BibleModules[KJV]).size(), 66);
        ASSERT_EQ(booksOf(Inside(form).BibleModules[RV1909]).size(), 66);
    }

    static void copyFolder(const QString &from, const QString &to)
    {
        ASSERT_TRUE(QDir().mkpath(to));
        const QDir source(from);
        const QStringList files = source.entryList(QDir::Files);
        ASSERT_FALSE(files.isEmpty()) << from.toStdString();
        for (const QString &file : files)
            ASSERT_TRUE(QFile::copy(source.filePath(file), to + file)) << file.toStdString();
    }

    TBook *currentBook() const { return RowBook(Inside(form).LBBook, Inside(form).LBBook->currentRow()); }
    QString preview() const { return Inside(form).PreviewForm->FQuote; }

    static std::unique_ptr<QTemporaryDir> made;
    static QString scriptOutput;
};

std::unique_ptr<QTemporaryDir> SampleModulesWindow::made;
QString SampleModulesWindow::scriptOutput;

TEST_F(SampleModulesWindow, EveryBookOfOneTranslationFindsItsTwinInTheOther)
{
    const QList<TBook *> kjv = booksOf(Inside(form).BibleModules[KJV]);
    const QList<TBook *> rv = booksOf(Inside(form).BibleModules[RV1909]);
    int matched = 0;
    for (qsizetype i = 0; i < kjv.size(); ++i) {
        const TBook *there = FindMatchingBook(Inside(form).BibleModules[RV1909], kjv[i]);
        const TBook *back = FindMatchingBook(Inside(form).BibleModules[KJV], rv[i]);
        EXPECT_EQ(there, rv[i]) << describe(kjv[i]) << " found " << describe(there);
        EXPECT_EQ(back, kjv[i]) << describe(rv[i]) << " found " << describe(back);
        matched += there == rv[i] && back == kjv[i];
    }
    EXPECT_EQ(matched, 66);
    // Each names itself first: that is the abbreviation a reference line shows.
    EXPECT_EQ(kjv[0]->ShortNames.first(), "Gen");
    EXPECT_EQ(rv[0]->ShortNames.first(), "Gén");
}

// The small Russian module's three books stand, by its description, in the
// group "other", which the books of a whole Bible never match; a Russian
// Bible of this layout with the same abbreviations has them in the Old and
// New Testament, and there they find the King James Version's books.
TEST_F(SampleModulesWindow, TheRussianAbbreviationsOfTheSampleLeadToTheSameBooks)
{
    const QList<TBook *> kjv = booksOf(Inside(form).BibleModules[KJV]);
    for (const TBook *russian : booksOf(Inside(form).BibleModules[RST])) {
        const int number = bookNumber(russian);
        ASSERT_TRUE(number >= 1 && number <= 66) << describe(russian);
        const TBook *twin = kjv[number - 1];
        for (const QString &name : russian->ShortNames)
            EXPECT_TRUE(twin->ShortNames.contains(name)) << name.toStdString() << " in " << describe(twin);
        TBook inBible;
        inBible.ShortNames = russian->ShortNames;
        inBible.Group = twin->Group;
        EXPECT_EQ(FindMatchingBook(Inside(form).BibleModules[KJV], &inBible), twin) << describe(russian);
    }
}

TEST_F(SampleModulesWindow, ReferencesTypedInEnglishSpanishOrRussianReachTheirBook)
{
    const struct
    {
        int module;
        const char *typed;
        int book, chapter, verse;
    } cases[] = {
        {KJV, "Mt 5 3", 40, 5, 3},     {KJV, "Jn 3 16", 43, 3, 16},    {KJV, "Gen 1 1", 1, 1, 1},
        {KJV, "Ps 23 1", 19, 23, 1},   {KJV, "Juan 3 16", 43, 3, 16},  {KJV, "Ин 3 16", 43, 3, 16},
        {KJV, "jn 3 16", 43, 3, 16},   {RV1909, "Mt 5 3", 40, 5, 3},   {RV1909, "Jn 3 16", 43, 3, 16},
        {RV1909, "Gen 1 1", 1, 1, 1},  {RV1909, "Ps 23 1", 19, 23, 1}, {RV1909, "Juan 3 16", 43, 3, 16},
        {RST, "Ин 1 1", 43, 1, 1},
        // The names the book list shows, typed whole.
        {KJV, "I John 1:9", 62, 1, 9},  {KJV, "I Corinthians 2:4", 46, 2, 4}, {KJV, "Song of Solomon 2:1", 22, 2, 1},
        {KJV, "Revelation of John 1:3", 66, 1, 3}, {RV1909, "1 Corintios 2 4", 46, 2, 4},
        {RV1909, "Cantares 2:1", 22, 2, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " in module " + std::to_string(c.module));
        if (Inside(form).ModuleIndex != c.module)
            pressTab(Inside(form).CTSBooks, c.module);
        ASSERT_EQ(Inside(form).ModuleIndex, c.module);
        Inside(form).EFastInput->clear();
        typeText(Inside(form).EFastInput, QString::fromUtf8(c.typed));
        const TBook *book = currentBook();
        ASSERT_NE(book, nullptr);
        EXPECT_EQ(bookNumber(book), c.book) << describe(book);
        EXPECT_EQ(Inside(form).LBChapter->currentRow() + 1, c.chapter);
        EXPECT_EQ(Inside(form).LBVerse->currentRow() + 1, c.verse);
        EXPECT_FALSE(Inside(form).BalloonHint->Active());
        if (c.module != RST) {
            EXPECT_TRUE(preview().endsWith(QStringLiteral(" %1 %2:%3").arg(c.book).arg(c.chapter).arg(c.verse)))
                << preview().toStdString();
        }
    }
}

// Every row of the book list, in every group, typed whole with a chapter
// and a verse into the reference box, leads to that row's book.
TEST_F(SampleModulesWindow, EveryNameTheBookListShowsTypedWholeReachesItsBook)
{
    int typed = 0;
    for (const int module : {KJV, RV1909, RST}) {
        if (Inside(form).ModuleIndex != module)
            pressTab(Inside(form).CTSBooks, module);
        ASSERT_EQ(Inside(form).ModuleIndex, module);
        // Each group's row; a module of one group has its single row.
        for (int group = Inside(form).LBClass->count() > 1 ? 1 : 0; group < Inside(form).LBClass->count(); ++group) {
            clickRow(Inside(form).LBClass, group);
            for (int row = 0; row < Inside(form).LBBook->count(); ++row) {
                const QString name = Inside(form).LBBook->item(row)->text();
                SCOPED_TRACE(name.toStdString());
                const TBook *book = RowBook(Inside(form).LBBook, row);
                Inside(form).EFastInput->clear();
                typeText(Inside(form).EFastInput, name + QStringLiteral(" 1:1"));
                EXPECT_EQ(currentBook(), book) << describe(currentBook());
                EXPECT_EQ(Inside(form).LBChapter->currentRow(), 0);
                EXPECT_EQ(Inside(form).LBVerse->currentRow(), 0);
                EXPECT_FALSE(Inside(form).BalloonHint->Active());
                ++typed;
            }
        }
    }
    EXPECT_EQ(typed, 66 + 66 + 3);
}

// The first start of `make run`: the sample data folder as it is checked in
// (its settings file among it), the Bible modules the script makes beside the
// small Russian one. The window opens on a Bible in which the references
// people type first lead somewhere, in Russian as in English.
class SampleRunFirstStart : public SampleModulesWindow
{
protected:
    void SetUp() override
    {
        StartedWindow::SetUp();
        ASSERT_TRUE(scriptOutput.isEmpty()) << scriptOutput.toStdString();
        copyFolder(made->path() + "/KJV", DataFolder + "Modules/KJV/");
        copyFolder(made->path() + "/RV1909", DataFolder + "Modules/RV1909/");
        copyFolder(QStringLiteral(LUMI_SOURCE_DIR "/sample/Modules/RST"), DataFolder + "Modules/RST/");
        QFile::remove(DataFolder + "Lumiscript.ini");
        ASSERT_TRUE(QFile::copy(QStringLiteral(LUMI_SOURCE_DIR "/sample/Lumiscript.ini"), DataFolder + "Lumiscript.ini"));
        Params = nullptr;
        params = std::make_unique<TParams>(DataFolder + "Lumiscript.ini", QSize(1600, 1000));
        Params = params.get();
        startWindow();
    }
};

TEST_F(SampleRunFirstStart, OpensOnABibleWhereTheFirstReferencesTypedLeadSomewhere)
{
    ASSERT_GE(Inside(form).BibleModules.Count(), 3);
    ASSERT_GE(Inside(form).ModuleIndex, 0);
    EXPECT_EQ(Inside(form).BibleModules[Inside(form).ModuleIndex]->ShortName, "KJV");
    const struct
    {
        const char *typed;
        int book, chapter, verse;
    } cases[] = {
        {"Ин 3 16", 43, 3, 16}, {"Пс 22", 19, 22, 1}, {"Jn 3:16", 43, 3, 16},
        {"Mt 5 3", 40, 5, 3},   {"Gen 1 1", 1, 1, 1}, {"Быт 1 1", 1, 1, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        Inside(form).EFastInput->clear();
        typeText(Inside(form).EFastInput, QString::fromUtf8(c.typed));
        const TBook *book = currentBook();
        ASSERT_NE(book, nullptr);
        EXPECT_EQ(bookNumber(book), c.book) << describe(book);
        EXPECT_EQ(Inside(form).LBChapter->currentRow() + 1, c.chapter);
        EXPECT_EQ(Inside(form).LBVerse->currentRow() + 1, c.verse);
        EXPECT_FALSE(Inside(form).BalloonHint->Active());
    }
}
