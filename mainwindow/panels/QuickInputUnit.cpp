#include "mainwindow/panels/QuickInputUnit.h"

#include "core/TextUnit.h"
#include "modules/CharIndexUnit.h"

#include <algorithm>

namespace {

// The prefix marker of WildcardCompare: the pattern matches any text it begins.
constexpr QChar PrefixMarker = QChar(2);

bool beginsWith(const QString &pattern, const QString &name)
{
    bool wildcard = false, prefix = false;
    return WildcardCompare(pattern, name.toLower(), &wildcard, true, &prefix) == 0;
}

template <class Match>
TBookPlace findBook(const TBookGroups &groups, Match match)
{
    for (int g = 0; g < groups.size(); ++g) {
        const TClassesStringList<TBook> *books = groups[g];
        for (qsizetype b = 0; books && b < books->Count(); ++b)
            if (const TBook *book = books->GetObject(b); book && match(*book))
                return {g, int(b)};
    }
    return {};
}

// A whole number as the old readers took it; `fallback` for anything else.
int numberOr(const QString &token, int fallback)
{
    bool ok = false;
    const int n = token.toInt(&ok, 10);
    return ok ? n : fallback;
}

// The group kind the class list shows for group `group` (its row is group + 1):
// the kind its books carry. The position + 1 stands in for a group without books,
// which is where the kinds of a module of all four groups lie anyway.
int groupLookupIndex(const TBookGroups &groups, int group)
{
    if (group >= 0 && group < groups.size() && groups[group] && groups[group]->Count() > 0)
        if (const TBook *book = groups[group]->GetObject(0); book && book->Group > 0)
            return book->Group;
    return group + 1;
}

bool isNumber(const QString &token)
{
    bool ok = false;
    token.toInt(&ok, 10);
    return ok;
}

// The words of a typed reference, or of a book's name read the same way:
// lower case, signs other than '-' as blanks (':', ',' and '.' separate the
// numbers), no empty word.
QStringList referenceWords(const QString &text)
{
    QString lowered = text.toLower();
    for (QChar &c : lowered) {
        const char16_t u = c.unicode();
        if (((u >= 0x21 && u <= 0x2F) || (u >= 0x3A && u <= 0x40)) && u != '-')
            c = QLatin1Char(' ');
    }
    QStringList words;
    QString word;
    for (const QChar c : lowered) {
        if (c.unicode() <= 0x20) {
            if (!word.isEmpty())
                words.append(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.isEmpty())
        words.append(word);
    return words;
}

// The book a reference's words begin with, its words taken off but the
// first: a book's name as the book list shows it, typed whole ("I John",
// "Song of Solomon"), or else the beginning of an abbreviation, a number
// before it joined to it ("1 кор" names the book "1кор"). The words after
// the book are the numbers.
TBookPlace findReferenceBook(const TBookGroups &groups, QStringList &tokens)
{
    int nameWords = 0;
    if (const TBookPlace place = FindBookByFullName(groups, tokens, nameWords); place.Found()) {
        tokens.erase(tokens.begin() + 1, tokens.begin() + nameWords);
        return place;
    }
    if (tokens.size() >= 2 && isNumber(tokens[0])) {
        tokens[0] += tokens[1];
        tokens.removeAt(1);
    }
    return FindBookByAbbreviation(groups, tokens[0]);
}

// The first word that ends in digits after something else ("john3",
// "1jn1", "solomon2") split into the two. False when there is none.
bool splitChapterFromBook(QStringList &tokens)
{
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const QString &word = tokens[i];
        if (isNumber(word))
            continue;
        qsizetype digits = word.size();
        while (digits > 0 && word[digits - 1] >= QLatin1Char('0') && word[digits - 1] <= QLatin1Char('9'))
            --digits;
        if (digits == word.size() || digits == 0)
            continue;
        tokens.insert(i + 1, word.mid(digits));
        tokens[i].truncate(digits);
        return true;
    }
    return false;
}

} // namespace

TBookGroups ModuleBookGroups(const TModuleItem *module)
{
    TBookGroups groups;
    if (module && module->Branches)
        for (const TBranch *branch : *module->Branches)
            groups.append(&branch->Books);
    return groups;
}

TBookPlace FindBookByAbbreviation(const TBookGroups &groups, const QString &token)
{
    const QString pattern = token + PrefixMarker;
    return findBook(groups, [&pattern](const TBook &book) {
        for (const QString &name : book.ShortNames)
            if (beginsWith(pattern, name))
                return true;
        return false;
    });
}

TBookPlace FindBookByFullName(const TBookGroups &groups, const QStringList &words, int &nameWords)
{
    TBookPlace found;
    nameWords = 0;
    for (int g = 0; g < groups.size(); ++g) {
        const TClassesStringList<TBook> *books = groups[g];
        for (qsizetype b = 0; books && b < books->Count(); ++b) {
            const TBook *book = books->GetObject(b);
            if (!book)
                continue;
            const QStringList name = referenceWords(book->FullName);
            // The longest name wins: "1-е Коринфянам (изд. 2)" over "1-е Коринфянам".
            if (name.isEmpty() || name.size() > words.size() || name.size() <= nameWords)
                continue;
            if (std::equal(name.cbegin(), name.cend(), words.cbegin())) {
                found = {g, int(b)};
                nameWords = int(name.size());
            }
        }
    }
    return found;
}

TBookPlace FindBookByPrefix(const TBookGroups &groups, const QString &text)
{
    const QString pattern = text.toLower() + PrefixMarker;
    return findBook(groups, [&pattern](const TBook &book) {
        if (beginsWith(pattern, book.FullName))
            return true;
        for (const QString &name : book.ShortNames)
            if (beginsWith(pattern, name))
                return true;
        return false;
    });
}

int BookListRow(const TBookGroups &groups, const TBookPlace &place, int classRow)
{
    if (!place.Found() || place.Group >= groups.size())
        return -1;
    if (classRow == place.Group + 1)
        return place.Book;
    // The whole-module row holds the first three groups.
    if (classRow != 0 || place.Group >= 3)
        return -1;
    int row = place.Book;
    for (int g = 0; g < place.Group; ++g)
        row += groups[g] ? int(groups[g]->Count()) : 0;
    return row;
}

bool ParseReference(const QString &text, const TClassesList<TModuleItem> &modules, int moduleIndex, TQuote &quote,
                    int currentClass, int currentBook, const TBookGroups *groups)
{
    if (moduleIndex < 0 || moduleIndex >= modules.Count())
        return false;
    const TBookGroups moduleGroups = groups ? *groups : ModuleBookGroups(modules[moduleIndex]);

    // Signs separate numbers like blanks; '-' stays for the whole chapter.
    QStringList tokens = referenceWords(text);

    quote.ClassIndex = 0;
    quote.Class = 0;
    quote.Book = -1;
    quote.Chapter = -1;
    quote.Verse = -1;
    quote.Ranges.reset();
    if (tokens.isEmpty())
        return false;
    TBookPlace place = findReferenceBook(moduleGroups, tokens);
    // A book run into its chapter number ("John3:16", "Исх1 2", "1Jn1:9")
    // reads as if a blank stood between them.
    if (!place.Found()) {
        QStringList apart = tokens;
        if (splitChapterFromBook(apart)) {
            if (const TBookPlace found = findReferenceBook(moduleGroups, apart); found.Found()) {
                place = found;
                tokens = apart;
            }
        }
    }

    bool valid = true;
    if (place.Found()) {
        quote.ClassIndex = groupLookupIndex(moduleGroups, place.Group);
        quote.Class = qint16(place.Group + 1);
        quote.Book = qint16(place.Book);
    } else {
        quote.ClassIndex = currentClass > 0 ? groupLookupIndex(moduleGroups, currentClass - 1) : currentClass;
        quote.Class = qint16(currentClass);
        quote.Book = qint16(currentBook);
        valid = false;
    }

    if (tokens.size() > 1) {
        quote.Chapter = qint16(numberOr(tokens[1], -1) - 1);
        if (quote.Chapter < 0)
            valid = false;
    }
    if (tokens.size() > 2) {
        if (tokens[2] == QLatin1String("-")) {
            quote.Verse = 0;
            quote.Ranges = std::make_unique<TVersRangeList>();
            quote.Ranges->Add(new TVersRange(1, TVersRange::WholeChapterEnd));
        } else {
            quote.Verse = qint16(numberOr(tokens[2], -1) - 1);
            if (quote.Verse < 0)
                valid = false;
        }
    }
    // The last verse; one lower than the first is not a run.
    if (tokens.size() > 3 && !quote.Ranges) {
        const int last = numberOr(tokens[3], -1);
        if (isNumber(tokens[3]) && last >= quote.Verse + 1) {
            quote.Ranges = std::make_unique<TVersRangeList>();
            quote.Ranges->Add(new TVersRange(quote.Verse + 1, last));
        }
    }
    return valid;
}

const TBook *ReferenceBook(const TBookGroups &groups, const TQuote &quote)
{
    const int group = quote.Class - 1;
    if (group < 0 || group >= groups.size() || !groups[group] || quote.Book < 0 || quote.Book >= groups[group]->Count())
        return nullptr;
    return groups[group]->GetObject(quote.Book);
}

bool ReferenceInBook(const TQuote &quote, int chapterCount, const std::function<int(int chapter)> &verseCount)
{
    if (quote.Chapter >= chapterCount)
        return false;
    // A book alone, or a chapter without verse, starts at the first verse.
    if (quote.Verse < 0)
        return true;
    return quote.Verse < verseCount(std::max<int>(quote.Chapter, 0));
}

int ChapterBoxRow(const QString &text, int chapters)
{
    const int chapter = numberOr(text, 0);
    return chapter >= 1 && chapter <= chapters ? chapter - 1 : -1;
}

int VerseBoxRow(const QString &text, int count, const std::function<QString(int row)> &rowText)
{
    const QString trimmed = text.trimmed();
    // 0 and numbers past the last verse are searched as words.
    if (const int verse = numberOr(trimmed, 0); verse >= 1 && verse <= count)
        return verse - 1;
    // The words are looked for in the verse's text, not in the number the
    // row begins with: "0" is not verse 10, nor "2" verse 12.
    const QStringList words = QuickInputWords(trimmed);
    for (int row = 0; !words.isEmpty() && row < count; ++row)
        if (RowHoldsWords(StripVerseNumber(rowText(row)), words))
            return row;
    return -1;
}

bool BoxTextResolves(const QString &text, int row)
{
    return row >= 0 || text.trimmed().isEmpty();
}

TBoxMove QuickBoxMove(const QString &text, int row, bool backspaceTyped, bool away)
{
    if (backspaceTyped)
        return TBoxMove::Stay;
    if (row >= 0)
        return TBoxMove::Go;
    return away && !BoxTextResolves(text, row) ? TBoxMove::Return : TBoxMove::Stay;
}

bool QuickBoxStartsAnew(const QString &text, const QString &selected, QChar typed)
{
    if (typed.unicode() < 0x20 || typed.unicode() == 0x7F)
        return false;
    return text.isEmpty() || selected == text;
}
