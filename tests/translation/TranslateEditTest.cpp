// The rules behind the translation editor's rows, without a window: the stored
// value of a row's translations, which edits can be used, which rows and edits
// are marked, and the search by terms.
#include "core/LocalizeUnit.h"
#include "translation/TranslateEditUnit.h"

#include <gtest/gtest.h>

namespace {

TEST(TranslateEdit, TranslationsAreStoredAsTheEngineReadsThem)
{
    const TDelimitedText parser(QLatin1Char(','), QLatin1Char('~'));
    struct Case
    {
        const char *caption;
        const char *hint;
        const char *stored;
    } cases[] = {
        {"Файл", "Открыть файл", "Файл,~Открыть файл~"},
        {"Сохранить как", "", "~Сохранить как~"},
        {"", "Подсказка", ",Подсказка"},
        {"", "", ""}, // the key goes
        {"&Ок", "Строка\\nвторая", "&Ок,Строка\\nвторая"},
        {"a,b", "", "~a,b~"},
    };
    for (const Case &c : cases) {
        const QString stored = ObjectTranslationValue(parser, "Button", c.caption, c.hint);
        EXPECT_EQ(stored, c.stored) << c.caption << "|" << c.hint;
        if (stored.isEmpty())
            continue;
        // Read back as caption and hint.
        const QStringList texts = parser.Split(stored);
        EXPECT_EQ(texts.value(0), c.caption);
        EXPECT_EQ(texts.value(1), c.hint);
    }

    // An item list is the engine's item-list value already: stored as it
    // stands, so the combo box reads back the same items.
    const QString list = "\"Первый пункт\",Второй";
    EXPECT_EQ(ObjectTranslationValue(parser, "JvComboBox", list, ""), list);
    EXPECT_EQ(ItemListParser().Split(ObjectTranslationValue(parser, "JvComboBox", list, "")),
              (QStringList{"Первый пункт", "Второй"}));
    EXPECT_EQ(ObjectTranslationValue(parser, "JvComboBox", "", ""), "");
    EXPECT_TRUE(IsItemListRow("JvComboBox"));
    EXPECT_FALSE(IsItemListRow("ComboBox"));
}

TEST(TranslateEdit, KeysLoseTheirLeadingArrowsAndGiveTheirNamePart)
{
    EXPECT_EQ(StripLeadingArrows("->->Frame->Button"), "Frame->Button");
    EXPECT_EQ(StripLeadingArrows("Button"), "Button");
    EXPECT_EQ(StripLeadingArrows("->"), "");
    EXPECT_EQ(StripLeadingArrows("-Button"), "-Button");
    EXPECT_EQ(KeyNamePart("Frame->Inner->Button"), "Inner->Button");
    EXPECT_EQ(KeyNamePart("Button"), "Button");
    EXPECT_EQ(KeyNamePart("RGMode->Item2"), "Item2");
    EXPECT_EQ(MessageKey("TextMessages", 4), "TextMessages4");
}

TEST(TranslateEdit, EditsAndRowsAreMarkedWhereATranslationIsMissingOrLeftOver)
{
    // A button captioned with its name: nothing to translate, nothing marked.
    EXPECT_FALSE(CaptionTranslatable("Button1", "Button1"));
    EXPECT_FALSE(CaptionMarked("Button1", "", "Button1"));
    EXPECT_FALSE(ObjectRowMarked({"Button1", "Button", "Button1", "", "", ""}));
    EXPECT_FALSE(CaptionTranslatable("", "Button1"));
    EXPECT_TRUE(CaptionTranslatable("Файл", "Button1"));

    // Missing and left-over translations.
    EXPECT_TRUE(CaptionMarked("Файл", "", "Button1"));
    EXPECT_TRUE(CaptionMarked("", "File", "Button1"));
    EXPECT_FALSE(CaptionMarked("Файл", "File", "Button1"));
    EXPECT_TRUE(HintMarked("", "A hint"));
    EXPECT_TRUE(HintMarked("Подсказка", ""));
    EXPECT_FALSE(HintMarked("", ""));

    struct Case
    {
        TObjectRow row;
        bool marked;
    } rows[] = {
        {{"Button1", "Button", "Файл", "", "File", ""}, false},
        {{"Button1", "Button", "Файл", "", "", ""}, true},
        // An empty original hint with a stored hint translation.
        {{"Button1", "Button", "Файл", "", "File", "A hint"}, true},
        {{"Button1", "Button", "Файл", "Подсказка", "File", ""}, true},
        {{"Button1", "Button", "", "", "", ""}, false},
        // In a frame, captioned with its own name: the row compares the
        // name part and is in order, the edit compares the whole key and
        // stays usable and marked.
        {{"Frame1->Button1", "Button", "Button1", "", "", ""}, false},
    };
    for (const Case &c : rows)
        EXPECT_EQ(ObjectRowMarked(c.row), c.marked) << c.row.Key.toStdString() << " " << c.row.Caption.toStdString();
    EXPECT_TRUE(CaptionTranslatable("Button1", "Frame1->Button1"));
    EXPECT_TRUE(CaptionMarked("Button1", "", "Frame1->Button1"));
    // A key with leading arrows compares without them.
    EXPECT_FALSE(CaptionTranslatable("Button1", "->Button1"));

    EXPECT_FALSE(MessageRowMarked("", ""));
    EXPECT_FALSE(MessageRowMarked("Текст", "Text"));
    EXPECT_TRUE(MessageRowMarked("Текст", ""));
    EXPECT_TRUE(MessageRowMarked("", "Text"));
    EXPECT_EQ(ColorToRGB(clTranslationInOrder), 5808728u);
}

TEST(TranslateEdit, SearchTermsAreLinesContainedInAnyLetterCase)
{
    EXPECT_EQ(SearchTerms(""), QStringList());
    EXPECT_EQ(SearchTerms("ФАЙЛ"), QStringList{"файл"});
    EXPECT_EQ(SearchTerms("Ёлка\r\nДОМ\n"), (QStringList{"ёлка", "дом"}));
    EXPECT_TRUE(MatchesTerms("Открыть Файл", SearchTerms("ФАЙЛ")));
    EXPECT_TRUE(MatchesTerms("Сохранить файл как", SearchTerms("как\nсохр")));
    EXPECT_FALSE(MatchesTerms("Сохранить", SearchTerms("как\nсохр")));
    EXPECT_TRUE(MatchesTerms("anything", {})); // no terms: every row

    const QStringList cells = {"Файл", "Правка", "Открыть файл", "Вид", "Файлы"};
    const QStringList terms = SearchTerms("файл");
    EXPECT_EQ(FindMatchingCell(cells, terms, 0, 1), 0);
    EXPECT_EQ(FindMatchingCell(cells, terms, 1, 1), 2);
    EXPECT_EQ(FindMatchingCell(cells, terms, 3, 1), 4);
    EXPECT_EQ(FindMatchingCell(cells, terms, 5, 1), -1);
    EXPECT_EQ(FindMatchingCell(cells, terms, 3, -1), 2);
    EXPECT_EQ(FindMatchingCell(cells, terms, -1, -1), -1);
    EXPECT_EQ(FindMatchingCell(cells, SearchTerms("нет"), 0, 1), -1);
    EXPECT_EQ(FindMatchingCell(cells, SearchTerms(""), 0, 1), 0);
    EXPECT_EQ(FindMatchingCell({}, terms, 0, 1), -1);
}

} // namespace
