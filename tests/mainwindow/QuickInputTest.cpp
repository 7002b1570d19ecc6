// Typing a place: the reference parser and the book matching over a small
// module held in memory, the words of the verse edit, and the balloon hint
// that reports a reference leading nowhere.
#include "mainwindow/lists/BalloonHintUnit.h"
#include "mainwindow/panels/QuickInputUnit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

using InputRuns = std::vector<std::pair<int, int>>;

// Two Testaments and a group of other books:
//   Old: "Бытие" (Быт, Бт), "Иов" (Иов)
//   New: "От Иоанна" (Ин, Иоан), "1-е Коринфянам" (1Кор), "1-е Коринфянам
//        (изд. 2)" (1Коринф), "2-е Коринфянам" (2Кор)
//   Apocrypha: "Товит" (Тов)
//   Other: "Молитва Манассии" (Молитв)
class SmallModule : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto *module = new TModuleItem;
        module->Branches = std::make_unique<TClassesList<TBranch>>();
        addBranch(module, 1, {{"Бытие", {"Быт", "Бт"}}, {"Иов", {"Иов"}}});
        addBranch(module, 2,
                  {{"От Иоанна", {"Ин", "Иоан"}},
                   {"1-е Коринфянам", {"1Кор"}},
                   {"1-е Коринфянам (изд. 2)", {"1Коринф"}},
                   {"2-е Коринфянам", {"2Кор"}}});
        addBranch(module, 3, {{"Товит", {"Тов"}}});
        addBranch(module, 4, {{"Молитва Манассии", {"Молитв"}}});
        modules.Add(module);
    }

    static void addBranch(TModuleItem *module, int kind, const std::vector<std::pair<QString, QStringList>> &books)
    {
        TBranch *branch = module->Branches->AddNew();
        branch->GroupKind = kind;
        for (const auto &[name, shortNames] : books) {
            auto *book = new TBook;
            book->FullName = name;
            book->ShortNames = shortNames;
            book->Group = kind;
            branch->Books.AddObject(name, book);
        }
    }

    TBookGroups groups() const { return ModuleBookGroups(modules[0]); }

    TClassesList<TModuleItem> modules;
};

InputRuns inputRunsOf(const TQuote &quote)
{
    InputRuns runs;
    if (quote.Ranges)
        for (const TVersRange *range : *quote.Ranges)
            runs.emplace_back(range->From, range->To);
    return runs;
}

} // namespace

TEST_F(SmallModule, ParsesTypedReferences)
{
    // Class row 1 and book 1 stand selected when the book is not found.
    const struct
    {
        const char *text;
        bool valid;
        int classRow, book, chapter, verse;
        InputRuns runs;
    } cases[] = {
        {"Ин 3:16", true, 2, 0, 2, 15, {}},
        {"ин 3 16", true, 2, 0, 2, 15, {}},
        {"ИН,3.16", true, 2, 0, 2, 15, {}},
        {"иоан 3 16", true, 2, 0, 2, 15, {}},
        // A number before the book joins it; the first book that begins so.
        {"1 Кор 13 4 7", true, 2, 1, 12, 3, {{4, 7}}},
        {"1кор 13", true, 2, 1, 12, -1, {}},
        {"2 кор", true, 2, 3, -1, -1, {}},
        // The whole chapter.
        {"Ин 3 -", true, 2, 0, 2, 0, {{1, TVersRange::WholeChapterEnd}}},
        // A run is not a number.
        {"Ин 3 16-18", false, 2, 0, 2, -2, {}},
        // A last verse below the first is no run; further words are ignored.
        {"Ин 3 16 12", true, 2, 0, 2, 15, {}},
        {"Ин 3 16 16 слово", true, 2, 0, 2, 15, {{16, 16}}},
        {"Ин 3 16 стих", true, 2, 0, 2, 15, {}},
        // A book alone is whole.
        {"Быт", true, 1, 0, -1, -1, {}},
        {"бт 1", true, 1, 0, 0, -1, {}},
        {"Тов 1 1", true, 3, 0, 0, 0, {}},
        {"Молитв 1 1", true, 4, 0, 0, 0, {}},
        // Chapter 0 or a word for a chapter is no chapter.
        {"Быт 0", false, 1, 0, -1, -1, {}},
        {"Быт глава", false, 1, 0, -2, -1, {}},
        {"Ин 3 0", false, 2, 0, 2, -1, {}},
        // An unknown book keeps the selected class and book.
        {"Откр 1 1", false, 1, 1, 0, 0, {}},
    };
    for (const auto &c : cases) {
        TQuote quote;
        const bool valid = ParseReference(QString::fromUtf8(c.text), modules, 0, quote, 1, 1);
        EXPECT_EQ(valid, c.valid) << c.text;
        EXPECT_EQ(quote.ClassIndex, c.classRow) << c.text;
        EXPECT_EQ(quote.Class, c.classRow) << c.text;
        EXPECT_EQ(quote.Book, c.book) << c.text;
        EXPECT_EQ(quote.Chapter, c.chapter) << c.text;
        EXPECT_EQ(quote.Verse, c.verse) << c.text;
        EXPECT_EQ(inputRunsOf(quote), c.runs) << c.text;
    }
}

// Every name the book list shows, typed whole with its numeral and all its
// words, is its book; the numbers after it are read as after an abbreviation.
TEST_F(SmallModule, ABooksFullNameTypedWholeIsThatBook)
{
    const struct
    {
        const char *text;
        bool valid;
        int classRow, book, chapter, verse;
        InputRuns runs;
    } cases[] = {
        {"От Иоанна 3:16", true, 2, 0, 2, 15, {}},
        {"от иоанна 3 16 18", true, 2, 0, 2, 15, {{16, 18}}},
        {"От Иоанна", true, 2, 0, -1, -1, {}},
        {"1-е Коринфянам 13:4", true, 2, 1, 12, 3, {}},
        // The longest name: the second edition's.
        {"1-е Коринфянам (изд. 2) 13:4", true, 2, 2, 12, 3, {}},
        {"2-е коринфянам 1 1", true, 2, 3, 0, 0, {}},
        {"Молитва Манассии 1:1", true, 4, 0, 0, 0, {}},
        {"Иов 1 1", true, 1, 1, 0, 0, {}},
        // A run stays no number, after a full name too.
        {"От Иоанна 3 16-18", false, 2, 0, 2, -2, {}},
        // The beginning of a name is none; nor is a name run into its number.
        {"От 3 16", false, 1, 1, 2, 15, {}},
        {"Молитва 1 1", false, 1, 1, 0, 0, {}},
    };
    for (const auto &c : cases) {
        TQuote quote;
        const bool valid = ParseReference(QString::fromUtf8(c.text), modules, 0, quote, 1, 1);
        EXPECT_EQ(valid, c.valid) << c.text;
        EXPECT_EQ(quote.Class, c.classRow) << c.text;
        EXPECT_EQ(quote.Book, c.book) << c.text;
        EXPECT_EQ(quote.Chapter, c.chapter) << c.text;
        EXPECT_EQ(quote.Verse, c.verse) << c.text;
        EXPECT_EQ(inputRunsOf(quote), c.runs) << c.text;
    }
}

// A book run into its chapter number reads as if a blank stood between them,
// whichever way the book is written; the rest reads as it does with the blank.
TEST_F(SmallModule, ABookRunIntoItsChapterNumberIsThatBook)
{
    // An English translation beside the Russian one:
    //   Old: "Exodus" (Exo, Ex)
    //   New: "John" (John, Jn), "1 John" (1John, 1Jn)
    auto *english = new TModuleItem;
    english->Branches = std::make_unique<TClassesList<TBranch>>();
    addBranch(english, 1, {{"Exodus", {"Exo", "Ex"}}});
    addBranch(english, 2, {{"John", {"John", "Jn"}}, {"1 John", {"1John", "1Jn"}}});
    modules.Add(english);

    const struct
    {
        int module;
        const char *text;
        bool valid;
        int classRow, book, chapter, verse;
        InputRuns runs;
    } cases[] = {
        {1, "John3:16", true, 2, 0, 2, 15, {}},
        {1, "jn3 16", true, 2, 0, 2, 15, {}},
        {1, "1Jn1:9", true, 2, 1, 0, 8, {}},
        {1, "1 Jn1:9", true, 2, 1, 0, 8, {}},
        {1, "1John1", true, 2, 1, 0, -1, {}},
        {1, "Ex20:1-", false, 1, 0, 19, -2, {}},
        {0, "Ин3", true, 2, 0, 2, -1, {}},
        {0, "Быт1 2", true, 1, 0, 0, 1, {}},
        {0, "1Кор13:4 7", true, 2, 1, 12, 3, {{4, 7}}},
        {0, "1Коринф2:1", true, 2, 2, 1, 0, {}},
        {0, "От Иоанна3:16", true, 2, 0, 2, 15, {}},
        {0, "Ин3 -", true, 2, 0, 2, 0, {{1, TVersRange::WholeChapterEnd}}},
        // A run stays no number, nor is chapter 0 a chapter.
        {0, "Ин3 16-18", false, 2, 0, 2, -2, {}},
        {0, "Быт0", false, 1, 0, -1, -1, {}},
        // A book that is not there stays unknown, its words as they were typed.
        {0, "Откр3:16", false, 1, 1, 15, -1, {}},
        {1, "Jude1:3", false, 1, 1, 2, -1, {}},
    };
    for (const auto &c : cases) {
        TQuote quote;
        const bool valid = ParseReference(QString::fromUtf8(c.text), modules, c.module, quote, 1, 1);
        EXPECT_EQ(valid, c.valid) << c.text;
        EXPECT_EQ(quote.Class, c.classRow) << c.text;
        EXPECT_EQ(quote.Book, c.book) << c.text;
        EXPECT_EQ(quote.Chapter, c.chapter) << c.text;
        EXPECT_EQ(quote.Verse, c.verse) << c.text;
        EXPECT_EQ(inputRunsOf(quote), c.runs) << c.text;
    }
}

TEST_F(SmallModule, AReferenceNeedsAModuleOfTheList)
{
    for (int index : {-1, -2, 1, 5}) {
        TQuote quote;
        EXPECT_FALSE(ParseReference(QStringLiteral("Ин 3 16"), modules, index, quote)) << index;
    }
    TClassesList<TModuleItem> none;
    TQuote quote;
    EXPECT_FALSE(ParseReference(QStringLiteral("Ин 3 16"), none, 0, quote));
    // Books given apart from the module (a module read on demand) are the ones searched.
    const TBookGroups newOnly = {groups()[1]};
    EXPECT_TRUE(ParseReference(QStringLiteral("1кор 2"), modules, 0, quote, 0, 0, &newOnly));
    EXPECT_EQ(quote.Class, 1);
    EXPECT_EQ(quote.Book, 1);
    // Its class row shows the New Testament's kind, which is what the lists look the row up by,
    // also when the typed book is unknown and the selected row is kept.
    EXPECT_EQ(quote.ClassIndex, 2);
    EXPECT_FALSE(ParseReference(QStringLiteral("Откр 1"), modules, 0, quote, 1, 0, &newOnly));
    EXPECT_EQ(quote.Class, 1);
    EXPECT_EQ(quote.ClassIndex, 2);
    EXPECT_FALSE(ParseReference(QStringLiteral("Быт 2"), modules, 0, quote, 0, 0, &newOnly));
}

TEST_F(SmallModule, TheBookEditMatchesFullNamesAndAbbreviations)
{
    const struct
    {
        const char *text;
        int group, book;
    } cases[] = {
        {"б", 0, 0},  {"ио", 0, 1},     {"иоа", 1, 0}, {"от и", 1, 0}, {"1-е", 1, 1},
        {"1ко", 1, 1}, {"1коринф", 1, 2}, {"мол", 3, 0}, {"откр", -1, -1},
    };
    for (const auto &c : cases) {
        const TBookPlace place = FindBookByPrefix(groups(), QString::fromUtf8(c.text));
        EXPECT_EQ(place.Group, c.group) << c.text;
        EXPECT_EQ(place.Book, c.book) << c.text;
    }
}

TEST_F(SmallModule, ABookLiesOnTheRowOfItsGroupOrOfTheWholeModule)
{
    const struct
    {
        int group, book, classRow, row;
    } cases[] = {
        {0, 1, 0, 1},  {1, 2, 0, 4},  {1, 2, 2, 2},
        // Another group's row does not list it, nor does the whole-module
        // row list the "other" books.
        {1, 2, 1, -1}, {2, 0, 0, 6}, {3, 0, 0, -1}, {3, 0, 4, 0}, {-1, -1, 0, -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BookListRow(groups(), {c.group, c.book}, c.classRow), c.row)
            << c.group << " " << c.book << " " << c.classRow;
}

// What the chapter and verse boxes reach, and when a box stays in the
// window's colours.
TEST(QuickInputBoxes, TheChapterAndVerseBoxesReachOnlyWhatTheListsHold)
{
    const struct
    {
        const char *text;
        int row;
    } chapters[] = {{"1", 0}, {"12", 11}, {"13", -1}, {"0", -1}, {"", -1}, {"x", -1}, {"-1", -1}};
    for (const auto &c : chapters)
        EXPECT_EQ(ChapterBoxRow(QString::fromUtf8(c.text), 12), c.row) << c.text;

    const QStringList verses = {"1. В начале сотворил Бог небо и землю.", "2. Земля же была безвидна и пуста",
                                "3. И сказал Бог: да будет свет. И стал свет."};
    const auto row = [&](int r) { return verses.at(r); };
    const struct
    {
        const char *text;
        int row;
    } typed[] = {
        {"2", 1},         {" 3 ", 2},        {"свет", 2},          {"БОГ НЕБО", 0}, {"пуста бог", -1},
        {"John 3:16", -1}, {"4", -1},         {"0", -1},            {"", -1},        {"   ", -1},
        {"ё", 0},         {"сказал, Бог", 2},
    };
    for (const auto &c : typed)
        EXPECT_EQ(VerseBoxRow(QString::fromUtf8(c.text), int(verses.size()), row), c.row) << c.text;

    EXPECT_TRUE(BoxTextResolves(QStringLiteral("2"), 1));
    EXPECT_TRUE(BoxTextResolves(QString(), -1));
    EXPECT_TRUE(BoxTextResolves(QStringLiteral("  "), -1));
    EXPECT_FALSE(BoxTextResolves(QStringLiteral("John 3:16"), -1));
}

// The words of the verse box are looked for in the verses' texts, not in the
// numbers their rows begin with: "0" is not verse 10, and a number no verse
// has is found only where a verse's text holds it.
TEST(QuickInputBoxes, TheVerseBoxLooksForWordsInTheTextNotTheNumber)
{
    QStringList verses;
    for (int v = 1; v <= 12; ++v)
        verses.append(QStringLiteral("%1. Слово стиха").arg(v));
    verses[6] = QStringLiteral("7. И число их сто сорок четыре тысячи, 144");
    const auto row = [&](int r) { return verses.at(r); };
    const struct
    {
        const char *text;
        int row;
    } typed[] = {{"0", -1}, {"2", 1}, {"12", 11}, {"13", -1}, {"44", 6}, {"144", 6}, {"стиха", 0}};
    for (const auto &c : typed)
        EXPECT_EQ(VerseBoxRow(QString::fromUtf8(c.text), int(verses.size()), row), c.row) << c.text;
}

// What a new text of the book, chapter or verse box does to the lists: a
// text that leads nowhere takes them back once its beginning has moved them
// ("z" led to a book, "zz" leads nowhere), so that it moves nothing.
TEST(QuickInputBoxes, ATextThatLeadsNowhereTakesTheListsBack)
{
    const struct
    {
        const char *text;
        int row;
        bool backspace, away;
        TBoxMove move;
    } cases[] = {
        {"z", 3, false, false, TBoxMove::Go},     {"zeph", 3, false, true, TBoxMove::Go},
        {"zz", -1, false, true, TBoxMove::Return}, {"zzz", -1, false, false, TBoxMove::Stay},
        {"ze", 3, true, true, TBoxMove::Stay},    {"zz", -1, true, true, TBoxMove::Stay},
        {"", -1, false, true, TBoxMove::Stay},    {"  ", -1, false, true, TBoxMove::Stay},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QuickBoxMove(QString::fromUtf8(c.text), c.row, c.backspace, c.away), c.move)
            << c.text << " " << c.row << c.backspace << c.away;

    // A character typed into an empty box, or over its whole text, begins a
    // new one; one typed into the text, or a Backspace, goes on with it.
    EXPECT_TRUE(QuickBoxStartsAnew(QString(), QString(), QLatin1Char('z')));
    EXPECT_TRUE(QuickBoxStartsAnew(QStringLiteral("16"), QStringLiteral("16"), QLatin1Char('0')));
    EXPECT_FALSE(QuickBoxStartsAnew(QStringLiteral("16"), QString(), QLatin1Char('0')));
    EXPECT_FALSE(QuickBoxStartsAnew(QStringLiteral("16"), QStringLiteral("6"), QLatin1Char('0')));
    EXPECT_FALSE(QuickBoxStartsAnew(QStringLiteral("16"), QStringLiteral("16"), QChar(8)));
}

TEST(QuickInputWords, EveryWordLiesInTheRow)
{
    EXPECT_EQ(QuickInputWords(QStringLiteral("  Да будет,  СВЕТ! ")), (QStringList{"да", "будет", "свет"}));
    EXPECT_EQ(QuickInputWords(QStringLiteral("Её")), QStringList{"ее"});
    const QString row = QStringLiteral("3. И сказал Бог: да будет свет. И стал свет.");
    EXPECT_TRUE(RowHoldsWords(row, QuickInputWords(QStringLiteral("свет бог"))));
    EXPECT_TRUE(RowHoldsWords(row, QuickInputWords(QStringLiteral("каз"))));
    EXPECT_FALSE(RowHoldsWords(row, QuickInputWords(QStringLiteral("свет тьма"))));
    EXPECT_TRUE(RowHoldsWords(QStringLiteral("1. Всё её"), QuickInputWords(QStringLiteral("ее все"))));
}

TEST(BalloonHint, LiesOnTheSideOfItsPointItIsAskedFor)
{
    QWidget window;
    window.setGeometry(200, 200, 400, 300);
    window.show();
    TBalloonHint balloon(&window);
    const QPoint point(150, 120);
    const QPoint stem = window.mapToGlobal(point);
    const struct
    {
        TBalloonHint::TAnchorPosition anchor;
        bool below, stemLeft;
    } cases[] = {
        {TBalloonHint::apLeftDown, true, true},
        {TBalloonHint::apRightDown, true, false},
        {TBalloonHint::apLeftUp, false, true},
        {TBalloonHint::apRightUp, false, false},
    };
    for (const auto &c : cases) {
        balloon.ActivateHintPos(&window, point, QStringLiteral("Адрес не найден.\n"), QStringLiteral("Текст"), 0,
                                TBalloonHint::biWarning, c.anchor);
        ASSERT_TRUE(balloon.Active());
        EXPECT_EQ(balloon.StemPoint(), stem);
        const QRect bubble = balloon.geometry();
        if (c.below)
            EXPECT_EQ(bubble.top(), stem.y()) << c.anchor;
        else
            EXPECT_EQ(bubble.bottom() + 1, stem.y()) << c.anchor;
        EXPECT_TRUE(bubble.left() <= stem.x() && stem.x() <= bubble.right()) << c.anchor;
        EXPECT_EQ(stem.x() - bubble.left() < bubble.width() / 2, c.stemLeft) << c.anchor;
    }
    EXPECT_EQ(balloon.Header(), "Адрес не найден.\n");
    EXPECT_EQ(balloon.Icon(), TBalloonHint::biWarning);

    // A picture in place of the icon makes room for itself.
    QPixmap picture(64, 48);
    picture.fill(Qt::blue);
    balloon.ActivateHintPicture(&window, point, QStringLiteral("Модуль"), QString(), 0, picture);
    EXPECT_GE(balloon.height(), 48);
    EXPECT_GE(balloon.width(), 64);
    balloon.CancelHint();
    EXPECT_FALSE(balloon.Active());
}

TEST(BalloonHint, HidesAfterItsTime)
{
    QWidget window;
    window.show();
    TBalloonHint balloon(&window);
    balloon.ActivateHintPos(&window, QPoint(10, 10), QStringLiteral("Заголовок"), QString(), 30);
    EXPECT_TRUE(balloon.Active());
    EXPECT_EQ(balloon.VisibleTime(), 30);
    QElapsedTimer clock;
    clock.start();
    while (balloon.Active() && clock.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(balloon.Active());

    // Without a time it stays until hidden; showing it again replaces the text.
    balloon.ActivateHintPos(&window, QPoint(10, 10), QStringLiteral("Один"), QString(), 0);
    balloon.ActivateHintPos(&window, QPoint(10, 10), QStringLiteral("Два"), QStringLiteral("Текст"), 0);
    QApplication::processEvents();
    EXPECT_TRUE(balloon.Active());
    EXPECT_EQ(balloon.Header(), "Два");
    EXPECT_EQ(balloon.Text(), "Текст");
}
