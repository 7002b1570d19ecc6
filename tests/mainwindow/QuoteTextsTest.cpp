// The texts a Bible quote is shown with: verse numbers of a selection and of
// stored verse runs, verses joined into one quotation, the three reference
// lines for a selection, a search hit and a stored quote (with and without a
// second translation), the verse number a module writes, the book of another
// translation that matches, and the clipboard text of a selection.
#include "core/ParamsUnit.h"
#include "mainwindow/window/QuoteTextUnit.h"
#include "mainwindow/lists/VerseListUnit.h"

#include "tests/mainwindow/WindowTestSupport.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QListWidget>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using Runs = QList<std::pair<int, int>>;

std::unique_ptr<TVersRangeList> rangesOf(const Runs &runs)
{
    auto ranges = std::make_unique<TVersRangeList>();
    for (const auto &[from, to] : runs)
        ranges->Add(new TVersRange(from, to));
    return ranges;
}

TBook *addBook(TBranch *branch, const QString &name, const QStringList &shortNames, int verses = 0)
{
    auto *book = new TBook;
    book->FullName = name;
    book->ShortNames = shortNames;
    book->Group = branch->GroupKind;
    // Three chapters; the third holds the verses "1. Стих 1" …
    book->ChapterQty = 3;
    for (int c = 0; c < 3; ++c) {
        TChapter *chapter = book->Chapters.AddNew();
        for (int v = 1; c == 2 && v <= verses; ++v)
            chapter->Verses.append(QStringLiteral("%1. Стих %1 ").arg(v));
    }
    branch->Books.AddObject(name, book);
    return book;
}

TBranch *addBranch(TModuleItem &module, int groupKind)
{
    if (!module.Branches)
        module.Branches = std::make_unique<TClassesList<TBranch>>();
    TBranch *branch = module.Branches->AddNew();
    branch->GroupKind = groupKind;
    return branch;
}

// The reference lines by kind (0 common, 1 first, 2 second translation),
// the second translation's book given as each kind shows it; without that
// book the second translation has no line.
TEST(QuoteTexts, ReferenceLinesOfAHitAndOfAStoredQuote)
{
    THitPosition position;
    position.BookName = QStringLiteral("Ин");
    struct HitCase
    {
        QString verseText;
        int chapter, kind;
        QString second, line;
    };
    const HitCase hits[] = {
        {"16. Ибо так", 2, 0, "(Jn)", "Ин(Jn) 3:16 "},
        {"16. Ибо так", 2, 1, "", "Ин 3:16 "},
        {"16. Ибо так", 2, 2, "John", "John 3:16 "},
        {"Ибо так", 2, 0, "", "Ин 3"},
        {"-1 Ибо так", -1, 1, "", "Ин 1"},
        // No matching book in the second translation: no second line at all.
        {"16. Ибо так", 2, 2, "", ""},
    };
    for (const HitCase &c : hits) {
        position.VerseText = c.verseText;
        EXPECT_EQ(HitReferenceLine(position, c.chapter, c.kind, c.second), c.line) << c.line.toStdString();
    }

    struct QuoteCase
    {
        QString fullName, reference;
        Runs runs;
        int kind;
        QString second, line;
    };
    const QuoteCase quotes[] = {
        {"От Иоанна", "Ин", {}, 0, "(Jn)", "От Иоанна(Jn) 3:16 "},
        {"", "Ин", {{16, 18}, {20, 20}}, 1, "", "Ин 3:16-18,20 "},
        {"", "", {}, 1, "", "Иоан 3:16 "},
        {"От Иоанна", "Ин", {{16, 17}}, 2, "John", "John 3:16-17 "},
        {"От Иоанна", "Ин", {}, 2, "", ""},
    };
    for (const QuoteCase &c : quotes) {
        TQuote quote(0, 42, 2, 15);
        quote.BookRecord->FullName = c.fullName;
        quote.BookRecord->ShortNames = QStringList{"Иоан", "Ин"};
        quote.Reference = c.reference;
        if (!c.runs.isEmpty())
            quote.Ranges = rangesOf(c.runs);
        EXPECT_EQ(QuoteReferenceLine(quote, c.kind, c.second), c.line) << c.line.toStdString();
    }

    // Verses shown one by one: the runs name the verse shown of them, as the
    // verse list's line does; a quote of one verse has no runs to name it in.
    TQuote runs(0, 42, 2, 15);
    runs.BookRecord->ShortNames = QStringList{"Ин"};
    runs.Ranges = rangesOf({{16, 18}});
    EXPECT_EQ(QuoteReferenceLine(runs, 1, QString(), 15), "Ин 3:16-18(16) ");
    EXPECT_EQ(QuoteReferenceLine(runs, 0, QStringLiteral("(Jn)"), 16), "Ин(Jn) 3:16-18(17) ");
    TQuote single(0, 42, 2, 15);
    single.BookRecord->ShortNames = QStringList{"Ин"};
    EXPECT_EQ(QuoteReferenceLine(single, 1, QString(), 15), "Ин 3:16 ");
}

// The clipboard text and the rows behind it, from lists alone: the label is
// the book's first abbreviation or, without one, the row's text; each
// selected verse on a line of its own, blanks trimmed, in row order
// whatever order they were selected in.
TEST(QuoteTexts, TheClipboardTextComesFromTheListsRows)
{
    TBook named, bare;
    named.ShortNames = QStringList{"Ин", "Jn"};
    QListWidget books, chapters, verses;
    for (TBook *book : {&named, &bare})
        (new QListWidgetItem(book == &named ? "От Иоанна" : "Иуды", &books))->setData(BookItemRole, quintptr(book));
    chapters.addItems({"1", "2", "3"});
    chapters.setCurrentRow(2);
    verses.addItems({" 1. Первый ", "2. Второй\t", "3. Третий", "4. Четвёртый"});
    verses.setSelectionMode(QAbstractItemView::MultiSelection);

    EXPECT_EQ(VersesClipboardText(&books, &chapters, &verses), "") << "no current book";
    EXPECT_EQ(RowBook(&books, 5), nullptr);
    EXPECT_EQ(RowBook(nullptr, 0), nullptr);
    EXPECT_TRUE(SelectedRows(nullptr).isEmpty());

    struct Case
    {
        int bookRow;
        QList<int> selectedInThisOrder;
        QList<int> rows;
        QString text;
    };
    const Case cases[] = {
        {0, {3, 0}, {0, 3}, "Ин3:1. Первый\r\n4. Четвёртый"},
        {1, {1}, {1}, "Иуды3:2. Второй"},
        {0, {}, {}, "Ин3:"},
    };
    for (const Case &c : cases) {
        books.setCurrentRow(c.bookRow);
        verses.clearSelection();
        for (int row : c.selectedInThisOrder)
            verses.item(row)->setSelected(true);
        EXPECT_EQ(RowBook(&books, c.bookRow), c.bookRow == 0 ? &named : &bare);
        EXPECT_EQ(SelectedRows(&verses), c.rows);
        EXPECT_EQ(VersesClipboardText(&books, &chapters, &verses), c.text);
    }
}

TEST(QuoteTexts, VerseRunsAsNumbers)
{
    EXPECT_EQ(RangesText(rangesOf({{3, 5}, {8, 8}}).get()), "3-5,8");
    EXPECT_EQ(RangesText(rangesOf({{1, 1}}).get()), "1");
    EXPECT_EQ(RangesText(rangesOf({}).get()), "");
    EXPECT_EQ(RangesText(nullptr), "");
}

TEST(QuoteTexts, LeadingNumberOnlyWhenTheHeadIsAnInteger)
{
    const struct
    {
        const char *text;
        const char *number;
    } cases[] = {
        {"16. Ибо так возлюбил", "16"},
        {"12.Слово", "12"},
        {"3 В начале", "3"},
        {"7\tтекст", "7"},
        {"007 текст", "007"},
        {"-1 текст", ""},
        {"12a текст", ""},
        {"Слово без номера", ""},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LeadingNumber(QString::fromUtf8(c.text)), QString::fromUtf8(c.number)) << c.text;
}

TEST(QuoteTexts, VersesJoinedWithBarsAndNothingPastTheChapter)
{
    EXPECT_EQ(JoinVerseTexts({QStringLiteral("  a "), QStringLiteral("b\t"), QStringLiteral(" c  ")}), "a | b | c");

    TChapter chapter;
    chapter.Verses = {QStringLiteral("1. Первый "), QStringLiteral(" 2. Второй")};
    TQuote quote;
    quote.Ranges = rangesOf({{2, 3}});
    EXPECT_EQ(JoinRangeVerses(&chapter, &quote), "2. Второй");
    quote.Ranges = rangesOf({{1, 1}, {2, 2}});
    EXPECT_EQ(JoinRangeVerses(&chapter, &quote), "1. Первый | 2. Второй");
    EXPECT_EQ(JoinRangeVerses(nullptr, &quote), "");

    // Three rows selected, the other translation's chapter has two verses:
    // no separator dangles after the last verse taken.
    EXPECT_EQ(JoinChapterVerses(&chapter, {0, 1, 2}), "1. Первый | 2. Второй");
    EXPECT_EQ(JoinChapterVerses(&chapter, {1}), "2. Второй");
    EXPECT_EQ(JoinChapterVerses(nullptr, {0}), "");
}

// A stored quote's place opened in its translation: the text a show puts
// live, which the preview of the stored row shows too (the stored copy may
// write the verse number otherwise, or hold a text edited since).
TEST(QuoteTexts, TheTextAStoredQuotesPlaceHoldsInItsTranslation)
{
    TModuleItem module;
    TBranch *oldTestament = addBranch(module, 1);
    addBook(oldTestament, QStringLiteral("Genesis"), {"Gen", "Ge"}, 4);
    addBook(oldTestament, QStringLiteral("Psalms"), {"Ps", "Psa"}, 5);
    TBranch *newTestament = addBranch(module, 2);
    addBook(newTestament, QStringLiteral("John"), {"Jn", "Joh"}, 2);

    const struct
    {
        int book, chapter, verse;
        QStringList names;
        Runs runs;
        bool oneByOne;
        std::optional<QString> text;
    } cases[] = {
        // The verse as the module writes it, not the stored copy.
        {1, 2, 0, {"Ps"}, {}, false, QStringLiteral("1. Стих 1 ")},
        // A flat index across the groups.
        {2, 2, 1, {"Jn"}, {}, false, QStringLiteral("2. Стих 2 ")},
        // The place names another book now: the book sharing an abbreviation.
        {0, 2, 2, {"Psa"}, {}, false, QStringLiteral("3. Стих 3 ")},
        // Runs of several verses joined, in order, once each.
        {1, 2, 1, {"Ps"}, {{4, 5}, {2, 2}, {4, 4}}, false, QStringLiteral("2. Стих 2 | 4. Стих 4 | 5. Стих 5")},
        // Shown one by one: the first run's first verse, where opening the
        // runs puts the caret, also when the quote was taken at another.
        {1, 2, 1, {"Ps"}, {{2, 4}}, true, QStringLiteral("2. Стих 2 ")},
        {1, 2, 2, {"Ps"}, {{2, 4}}, true, QStringLiteral("2. Стих 2 ")},
        // A run of one verse, or of verses past the chapter's end: the verse.
        {1, 2, 4, {"Ps"}, {{5, 9}}, false, QStringLiteral("5. Стих 5 ")},
        // Nothing there to open: no book of that name, no such chapter or verse.
        {1, 2, 0, {"Mk"}, {}, false, std::nullopt},
        {1, 3, 0, {"Ps"}, {}, false, std::nullopt},
        {1, 2, 5, {"Ps"}, {}, false, std::nullopt},
        {1, 0, 0, {"Ps"}, {}, false, std::nullopt},
    };
    for (const auto &c : cases) {
        TQuote quote(0, qint16(c.book), qint16(c.chapter), qint16(c.verse));
        quote.ClassIndex = 0;
        quote.Quote = QStringLiteral("1 a copy of another form");
        quote.BookRecord->ShortNames = c.names;
        if (!c.runs.empty())
            quote.Ranges = rangesOf(c.runs);
        int verses = -1, caret = -2;
        EXPECT_EQ(StoredQuotePlaceText(&module, quote, c.oneByOne, &verses, &caret), c.text)
            << c.book << " " << c.chapter << ":" << c.verse;
        // How many verses of the chapter the runs hold there decides whether
        // the reference names the one shown.
        if (!c.text || c.runs.empty()) {
            EXPECT_EQ(verses, 0);
        } else if (c.oneByOne) {
            EXPECT_EQ(verses, 3);
            // The reference names that verse as the one shown.
            EXPECT_EQ(caret, 1);
        }
        if (&c == &cases[0]) {
            EXPECT_EQ(StoredQuotePlaceText(nullptr, quote, false), std::nullopt);
        }
    }
}

TEST(QuoteTexts, TheMatchingBookOfAnotherTranslation)
{
    TModuleItem first, second;
    TBranch *newTestament = addBranch(first, 2);
    const TBook *john = addBook(newTestament, QStringLiteral("От Иоанна"), {"Ин", "Иоан", "Jn"});
    const TBook *mark = addBook(newTestament, QStringLiteral("От Марка"), {"Мк", "Марк"});
    const TBook *bare = addBook(newTestament, QStringLiteral("Без сокращений"), {});

    addBook(addBranch(second, 1), QStringLiteral("Jonah"), {"Jn"});
    TBranch *nt = addBranch(second, 2);
    TBook *mark2 = addBook(nt, QStringLiteral("Mark"), {"МАРК"});
    TBook *john2 = addBook(nt, QStringLiteral("John"), {"Joh", "Jn"});

    // The last abbreviations agree: first pass, although the others differ;
    // the book of another group with the same abbreviation is not taken.
    EXPECT_EQ(FindMatchingBook(&second, john), john2);
    // Only the letter case differs: second pass.
    EXPECT_EQ(FindMatchingBook(&second, mark), mark2);
    EXPECT_EQ(FindMatchingBook(&second, bare), nullptr);
    EXPECT_EQ(FindMatchingBook(nullptr, john), nullptr);
    EXPECT_EQ(FindMatchingBook(&second, nullptr), nullptr);
}

TEST(QuoteTexts, AHitIsFoundOnlyWhereTheModuleHasIt)
{
    TModuleItem module;
    addBranch(module, 1);
    addBook(addBranch(module, 2), QStringLiteral("От Иоанна"), {"Ин"}, 16);
    THitPosition position;
    ASSERT_TRUE(FindHitPosition(&module, TReference(1, 0, 15, 2), position));
    EXPECT_EQ(position.BookName, "От Иоанна");
    EXPECT_EQ(position.VerseText, "16. Стих 16 ");
    EXPECT_EQ(position.Branch->GroupKind, 2);
    for (const TReference &missing : {TReference(2, 0, 0, 0), TReference(1, 1, 0, 0), TReference(1, 0, 0, 3),
                                      TReference(1, 0, 16, 2), TReference(0, 0, 0, 0)})
        EXPECT_FALSE(FindHitPosition(&module, missing, position));
    EXPECT_FALSE(FindHitPosition(nullptr, TReference(1, 0, 0, 0), position));
}

// A main window without start-up whose lists show John 3 of a module, and a
// second module with the book under another name.
class QuoteTextsWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        savedStyle = CurrentPluginParams;
        CurrentPluginParams = &style;
        TBranch *nt = addBranch(*first, 2);
        john = addBook(nt, QStringLiteral("От Иоанна"), {"Ин", "Jn"}, 20);
        second->ShortName = QStringLiteral("KJV");
        secondJohn = addBook(addBranch(*second, 2), QStringLiteral("John"), {"Jn"}, 20);
        Inside(form).BibleModules.Add(first.release());
        Inside(form).BibleModules.Add(second.release());
        Inside(form).ModuleIndex = 0;

        auto *book = new QListWidgetItem(QStringLiteral("От Иоанна"), Inside(form).LBBook);
        book->setData(BookRole, quintptr(john));
        Inside(form).LBBook->setCurrentRow(0);
        Inside(form).LBChapter->addItems({"1", "2", "3"});
        Inside(form).LBChapter->setCurrentRow(2);
        Inside(form).LBVerse->addItems(john->Chapters[2]->Verses);
    }
    void TearDown() override { CurrentPluginParams = savedStyle; }

    void select(const QList<int> &rows, int caret)
    {
        Inside(form).LBVerse->clearSelection();
        Inside(form).LBVerse->setCurrentRow(caret, QItemSelectionModel::NoUpdate);
        for (int row : rows)
            Inside(form).LBVerse->item(row)->setSelected(true);
    }

    TPluginParams style;
    TPluginParams *savedStyle = nullptr;
    std::unique_ptr<TModuleItem> first = std::make_unique<TModuleItem>();
    std::unique_ptr<TModuleItem> second = std::make_unique<TModuleItem>();
    TBook *john = nullptr;
    TBook *secondJohn = nullptr;
    TMainForm form;
};

TEST_F(QuoteTextsWindow, TheSelectionsVerseNumbersNameTheShownVerseWhenShownOneByOne)
{
    const struct
    {
        QList<int> rows;
        int caret;
        bool verseByVerse;
        const char *text;
    } cases[] = {
        {{1, 2, 3, 6}, 3, false, "2-4,7"},
        {{1, 2, 3, 6}, 3, true, "2-4,7(4)"},
        {{15}, 15, true, "16"},
        {{15}, 15, false, "16"},
    };
    for (const auto &c : cases) {
        style.VersSubDivide = c.verseByVerse;
        select(c.rows, c.caret);
        EXPECT_EQ(form.SelectionRangesText(), QString::fromUtf8(c.text)) << c.text;
    }
}

TEST_F(QuoteTextsWindow, ReferenceLinesOfTheSelection)
{
    select({15}, 15);
    EXPECT_EQ(form.SelectionReference(1), "От Иоанна 3:16 ");
    EXPECT_EQ(form.SelectionReference(0), "От Иоанна 3:16 ");

    Inside(form).SecondBook = secondJohn;
    const struct
    {
        int kind;
        const char *line;
    } withSecond[] = {{0, "От Иоанна(Jn) 3:16 "}, {1, "От Иоанна 3:16 "}, {2, "John 3:16 "}};
    for (const auto &c : withSecond)
        EXPECT_EQ(form.SelectionReference(c.kind), QString::fromUtf8(c.line)) << c.kind;

    // A second book without abbreviations adds nothing.
    const QStringList names = secondJohn->ShortNames;
    secondJohn->ShortNames.clear();
    EXPECT_EQ(form.SelectionReference(0), "От Иоанна 3:16 ");
    EXPECT_EQ(form.SelectionReference(2), " 3:16 ");
    secondJohn->ShortNames = names;

    // No verse list rows: no verse part; no chapters: no line at all.
    Inside(form).LBVerse->clear();
    EXPECT_EQ(form.SelectionReference(1), "От Иоанна 3");
    Inside(form).LBChapter->clear();
    EXPECT_EQ(form.SelectionReference(1), "");
}

TEST_F(QuoteTextsWindow, ReferenceLinesOfAStoredQuote)
{
    TQuote quote(1, 0, 2, 15);
    quote.ClassIndex = 1;
    quote.BookRecord->FullName = QStringLiteral("От Иоанна");
    quote.BookRecord->ShortNames = {QStringLiteral("Ин")};
    const struct
    {
        Runs runs;
        int secondIndex;
        int kind;
        const char *line;
    } cases[] = {
        {{{3, 5}, {8, 8}}, -1, 1, "От Иоанна 3:3-5,8 "},
        {{}, -1, 1, "От Иоанна 3:16 "},
        {{}, -1, 0, "От Иоанна 3:16 "},
        {{}, 1, 0, "От Иоанна(Jn) 3:16 "},
        {{}, 1, 2, "John 3:16 "},
        {{{16, 18}}, 1, 2, "John 3:16-18 "},
    };
    for (const auto &c : cases) {
        quote.Ranges = rangesOf(c.runs);
        EXPECT_EQ(form.QuoteReference(&quote, c.secondIndex, c.kind), QString::fromUtf8(c.line)) << c.line;
    }

    // -2 is the second translation selected now.
    quote.Ranges.reset();
    Inside(form).SecondModuleIndex = 1;
    EXPECT_EQ(form.QuoteReference(&quote, -2, 0), "От Иоанна(Jn) 3:16 ");

    // Without a full name the recorded reference starts the line, then the abbreviation.
    quote.BookRecord->FullName.clear();
    quote.Reference = QStringLiteral("Ин 3");
    EXPECT_EQ(form.QuoteReference(&quote, -1, 1), "Ин 3 3:16 ");
    quote.Reference.clear();
    EXPECT_EQ(form.QuoteReference(&quote, -1, 1), "Ин 3:16 ");
    EXPECT_EQ(form.QuoteReference(nullptr, -1, 1), "");
}

TEST_F(QuoteTextsWindow, ReferenceLinesOfASearchHitUseTheModulesVerseNumber)
{
    const TReference hit(0, 0, 11, 2);
    const char *numbered = "12. Если Я сказал вам о земном";
    const struct
    {
        const char *verse;
        TReference hit;
        int secondIndex;
        int kind;
        const char *line;
    } cases[] = {
        {numbered, hit, -1, 1, "От Иоанна 3:12 "},
        {numbered, hit, 1, 0, "От Иоанна(Jn) 3:12 "},
        {numbered, hit, 1, 2, "John 3:12 "},
        // No number in front of the verse: no verse part.
        {"Стих без номера", hit, -1, 1, "От Иоанна 3"},
        // A chapter the module lacks.
        {numbered, TReference(0, 0, 11, 5), -1, 1, ""},
    };
    for (const auto &c : cases) {
        john->Chapters[2]->Verses[11] = QString::fromUtf8(c.verse);
        EXPECT_EQ(form.HitReference(c.secondIndex, c.kind, c.hit), QString::fromUtf8(c.line)) << c.line;
    }
}

TEST_F(QuoteTextsWindow, TheSecondTranslationsTextFollowsTheSelection)
{
    style.VersSubDivide = false;
    select({1, 2}, 1);
    EXPECT_EQ(form.SecondVerseText(secondJohn), "2. Стих 2 | 3. Стих 3");
    style.VersSubDivide = true;
    // One by one: the caret's verse, untrimmed.
    EXPECT_EQ(form.SecondVerseText(secondJohn), "2. Стих 2 ");
    EXPECT_EQ(form.SecondVerseText(nullptr), "");
    EXPECT_EQ(form.FindSecondBook(1, nullptr), secondJohn);
    EXPECT_EQ(form.FindSecondBook(2, nullptr), nullptr);
}

TEST_F(QuoteTextsWindow, TheSecondTranslationsTextOfAStoredQuote)
{
    QStringList &verses = secondJohn->Chapters[2]->Verses;
    for (qsizetype v = 0; v < verses.size(); ++v)
        verses[v] = QStringLiteral("%1 KJV ").arg(v + 1);
    TQuote quote(1, 0, 2, 15);
    quote.ClassIndex = 1;
    const struct
    {
        Runs runs;
        bool verseByVerse;
        int chapter, verse, secondIndex;
        const char *text;
    } cases[] = {
        // Verses joined when they are not shown one by one, trimmed.
        {{{16, 18}}, false, 2, 15, 1, "16 KJV | 17 KJV | 18 KJV"},
        {{{3, 3}, {19, 21}}, false, 2, 2, 1, "3 KJV | 19 KJV | 20 KJV"},
        // One by one, or without runs: the quote's verse, untrimmed.
        {{{16, 18}}, true, 2, 15, 1, "16 KJV "},
        {{}, false, 2, 15, 1, "16 KJV "},
        // A verse, a chapter or a translation that is not there.
        {{}, false, 2, 25, 1, ""},
        {{}, false, 3, 0, 1, ""},
        {{}, false, 2, 15, 2, ""},
        {{{16, 18}}, false, 2, 15, -1, ""},
    };
    for (const auto &c : cases) {
        quote.Ranges = rangesOf(c.runs);
        quote.Chapter = qint16(c.chapter);
        quote.Verse = qint16(c.verse);
        style.VersSubDivide = c.verseByVerse;
        EXPECT_EQ(form.SecondQuoteText(c.secondIndex, &quote), QString::fromUtf8(c.text)) << c.text;
    }
    EXPECT_EQ(form.SecondRangesText(nullptr, &quote), "");

    // Without a quote, from the verse list: the second book found first.
    style.VersSubDivide = true;
    select({4}, 4);
    ASSERT_EQ(Inside(form).SecondBook, nullptr);
    EXPECT_EQ(form.SecondQuoteText(1, nullptr), "5 KJV ");
    EXPECT_EQ(Inside(form).SecondBook, secondJohn);
}

TEST_F(QuoteTextsWindow, TheClipboardGetsTheAbbreviationChapterAndVerses)
{
    select({15, 16}, 15);
    form.CopyVersesToClipboard();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Ин3:16. Стих 16\r\n17. Стих 17");

    // A book without abbreviations is named by its row.
    john->ShortNames.clear();
    select({15}, 15);
    EXPECT_EQ(VersesClipboardText(Inside(form).LBBook, Inside(form).LBChapter, Inside(form).LBVerse), "От Иоанна3:16. Стих 16");

    Inside(form).LBBook->setCurrentRow(-1);
    EXPECT_EQ(VersesClipboardText(Inside(form).LBBook, Inside(form).LBChapter, Inside(form).LBVerse), "");
}

} // namespace
