#include "platform/DelimitedText.h"

#include <gtest/gtest.h>

namespace {

struct SplitCase
{
    const char *text;
    char delimiter;
    QStringList items;
};

} // namespace

TEST(DelimitedText, SplitsAsTheStoredListsWereWritten)
{
    const SplitCase cases[] = {
        // Module and picture paths: quoted path, bar, flag.
        {R"("C:\Bible Texts\rst"|1)", '|', {R"(C:\Bible Texts\rst)", "1"}},
        // Unquoted, a blank ends the path.
        {R"(C:\Bible Texts\rst|1)", '|', {R"(C:\Bible)", R"(Texts\rst)", "1"}},
        {"", '|', {}},
        {"   ", '|', {}},
        {"a||b", '|', {"a", "", "b"}},
        {"a|", '|', {"a", ""}},
        {"|1", '|', {"", "1"}},
        {R"("say ""hi"""|0)", '|', {R"(say "hi")", "0"}},
        // Text right after a closing quote starts another item.
        {R"("a"b|1)", '|', {"a", "b", "1"}},
        // An unterminated quote takes the rest.
        {R"("open|1)", '|', {"open|1"}},
        // Mirror entries: comma-separated, each split again at blanks.
        {R"("1 1","256 0 100 50 800 600 ")", ',', {"1 1", "256 0 100 50 800 600 "}},
        {"256 1 10 20 640 480 ", ' ', {"256", "1", "10", "20", "640", "480"}},
        {"  0   1 ", ' ', {"0", "1"}},
    };
    for (const SplitCase &c : cases)
        EXPECT_EQ(SplitDelimitedText(QString::fromUtf8(c.text), QLatin1Char(c.delimiter), QLatin1Char('"')), c.items)
            << c.text;
}

TEST(DelimitedText, JoinQuotesWhatWouldNotReadBack)
{
    const QChar q('"');
    EXPECT_EQ(JoinDelimitedText({"1 1", "256 0 100 50 800 600 "}, ',', q), R"("1 1","256 0 100 50 800 600 ")");
    EXPECT_EQ(JoinDelimitedText({"a", "b,c", R"(d"e)", ""}, ',', q), R"(a,"b,c","d""e",)");
    EXPECT_EQ(JoinDelimitedText({}, ',', q), "");
    EXPECT_EQ(JoinDelimitedText({""}, ',', q), R"("")");

    const QList<QStringList> lists = {{"a", "b,c", R"(d"e)", "x y", "", "z"}, {""}, {"tab\there"}};
    for (const QStringList &items : lists)
        EXPECT_EQ(SplitDelimitedText(JoinDelimitedText(items, ',', q), ',', q), items) << items.join('/').toStdString();
}
