// Word index: query logic, sorted reference lists, text normalisation, the
// book-name pattern match, and the dictionary order shared with the file.
#include "modules/CharIndexUnit.h"

#include "platform/CodePage.h"

#include <QFileInfo>

#include <algorithm>
#include <vector>

QString &IndexOpenFailedText()
{
    static QString text = QStringLiteral("Не удалось открыть файл индекса.\n");
    return text;
}

QString &IndexErrorCaption()
{
    static QString text = QStringLiteral("Ошибка");
    return text;
}

void TCharIndex::ReportFileError(const QString &reason) const
{
    ReportEngineError(ErrorHost,
                      [&] { return TEngineError{IndexOpenFailedText() + reason, IndexErrorCaption(), MsgIcon::Error}; });
}

namespace {

// Grave accent, tilde, ! @ # $ % ^ & * ( ) - _ = + [ ] { } ; : " ' \ | / ? . , < >
// and the cp1251 quotation marks 0x84, 0x93, 0x94: the separators of the ANSI
// texts words were first split in. Every other punctuation character and space
// separates too now (IsIndexSeparator).
constexpr char16_t Separators[] = {u'`', u'~', u'!', u'@', u'#', u'$', u'%', u'^', u'&', u'*', u'(', u')',
                                   u'-', u'_', u'=', u'+', u'[', u']', u'{', u'}', u';', u':', u'"', u'\'',
                                   u'\\', u'|', u'/', u'?', u'.', u',', u'<', u'>', u'\u201E', u'\u201C', u'\u201D'};
static_assert(std::size(Separators) == 35);

struct SeparatorTable
{
    bool ascii[128] = {};
    SeparatorTable()
    {
        for (char16_t c : Separators)
            if (c < 128)
                ascii[c] = true;
    }
};

const SeparatorTable &separatorTable()
{
    static const SeparatorTable table;
    return table;
}

// The separators words were split at before every punctuation character and
// space was one: the table above alone.
bool isOlderSeparator(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 128)
        return separatorTable().ascii[u];
    return std::find(std::begin(Separators), std::end(Separators), u) != std::end(Separators);
}

enum TIndexChar { icWord, icSeparator, icIgnored };

// What a character is to the words of the index, from one look at its category.
TIndexChar indexChar(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 128)
        return separatorTable().ascii[u] ? icSeparator : icWord;
    switch (c.category()) {
    case QChar::Punctuation_Connector:
    case QChar::Punctuation_Dash:
    case QChar::Punctuation_Open:
    case QChar::Punctuation_Close:
    case QChar::Punctuation_InitialQuote:
    case QChar::Punctuation_FinalQuote:
    case QChar::Punctuation_Other: // „ “ ” among them
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return icSeparator;
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return icIgnored;
    default:
        // The next-line control is a space too.
        return u == 0x85 ? icSeparator : icWord;
    }
}

} // namespace

bool IsIndexSeparator(QChar c)
{
    return indexChar(c) == icSeparator;
}

bool IsIndexIgnored(QChar c)
{
    return indexChar(c) == icIgnored;
}

const quint32 *CharIndexOrder::Ranks()
{
    static const std::vector<quint32> table = [] {
        std::vector<quint32> t(0x10000);
        for (quint32 u = 0; u < 0x10000; ++u) {
            if (u >= 0xD800 && u <= 0xDFFF) {
                // Surrogates carry code points above every other character.
                t[u] = 0x10100 + (u - 0xD800);
                continue;
            }
            const int b = CodePage::cp1251Byte(QChar(char16_t(u)));
            t[u] = b >= 0 ? quint32(b) : 0x100 + u;
        }
        return t;
    }();
    return table.data();
}

QList<QStringView> SplitIndexWords(QStringView text)
{
    QList<QStringView> words;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        while (i < n && text[i].unicode() <= 0x20)
            ++i;
        const qsizetype start = i;
        while (i < n && text[i].unicode() > 0x20)
            ++i;
        if (i > start)
            words.append(text.mid(start, i - start));
    }
    return words;
}

int WildcardCompare(QStringView pattern, QStringView text, bool *wildcardUsed, bool allowPrefix, bool *prefixMatched)
{
    auto at = [](QStringView s, qsizetype i) -> char16_t { return i < s.size() ? s[i].unicode() : 0; };
    qsizetype i = 0;
    char16_t p = at(pattern, 0), t = at(text, 0);
    while ((p != 0 && t != 0 && p == t) || (p == 1 && t != 0)) {
        if (p == 1 && wildcardUsed)
            *wildcardUsed = true;
        ++i;
        p = at(pattern, i);
        t = at(text, i);
    }
    if (allowPrefix && (p == 2 || t == 2)) {
        if (prefixMatched)
            *prefixMatched = true;
        return 0;
    }
    if (p == t)
        return 0;
    const quint32 *ranks = CharIndexOrder::Ranks();
    // cp1251 bytes compare as signed: 0x80 and up before ASCII.
    auto signedRank = [ranks](char16_t u) -> qint32 {
        const quint32 r = ranks[u];
        return r < 0x100 ? qint32(qint8(quint8(r))) : qint32(r);
    };
    return signedRank(t) > signedRank(p) ? -1 : 1;
}

TCharIndex::TCharIndex(const QString &fileName) : m_fileName(fileName)
{
    if (!m_fileName.isEmpty() && !QFileInfo(m_fileName).fileName().contains(QLatin1Char('.')))
        m_fileName += QStringLiteral(".idx");
}

TCharIndex::~TCharIndex() = default;

namespace {

// Binary search of ref in the sorted list[low..high]: true when it is there;
// otherwise `at` is where the order puts it.
bool findSorted(const TReference &ref, const TReferenceList &list, qsizetype high, qsizetype low, qsizetype &at)
{
    qsizetype lo = std::max<qsizetype>(low, 0), hi = std::min(high, list.size() - 1);
    while (lo <= hi) {
        const qsizetype mid = lo + (hi - lo + 1) / 2;
        const int c = TReference::Compare(list[mid], ref);
        if (c == 0) {
            at = mid;
            return true;
        }
        if (c < 0)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    at = lo;
    return false;
}

} // namespace

bool TCharIndex::InsertReference(const TReference &ref, TReferenceList &list, qsizetype high, qsizetype low)
{
    if (list.isEmpty() || Aborted()) {
        list.append(ref);
        return true;
    }
    qsizetype at;
    if (findSorted(ref, list, high, low, at))
        return false;
    list.insert(at, ref);
    return true;
}

bool TCharIndex::FindReferenceMove(const TReference &ref, const TReferenceList &list, qsizetype high, qsizetype low,
                                   TReferenceList &out)
{
    qsizetype at;
    if (!findSorted(ref, list, high, low, at))
        return false;
    out.append(ref);
    return true;
}

TReferenceList &TCharIndex::IntersectMove(TReferenceList &out, const TReferenceList &a, bool clearOut,
                                          const TReferenceList &b)
{
    if (clearOut)
        ClearList(out);
    const qsizetype high = a.size() - 1;
    // While b rises, which it does in every query, the next reference lies
    // beyond where the last one was looked for.
    qsizetype low = 0;
    const TReference *previous = nullptr;
    for (const TReference &ref : b) {
        if (Aborted())
            break;
        if (previous && TReference::Compare(*previous, ref) > 0)
            low = 0;
        qsizetype at;
        if (findSorted(ref, a, high, low, at))
            out.append(ref);
        low = at;
        previous = &ref;
    }
    return out;
}

bool TCharIndex::Search(const QString &phrase)
{
    if (!IsOpen() || Aborted())
        return false;
    ClearList(m_listA);
    ClearList(m_listB);
    ClearList(m_listC);
    // Loaded first: the words say how the phrase is to be split.
    SetLoaded(true);
    m_words = IndexQueryWords(phrase, m_unicodeSeparators);

    if (m_words.size() == m_lastWords.size() &&
        std::all_of(m_words.cbegin(), m_words.cend(), [this](const QString &w) { return m_lastWords.contains(w); }))
        return false;

    ClearList(m_results);
    bool found = false;
    if (!m_words.isEmpty()) {
        // The places of every word, then intersected from the shortest list
        // on: each step walks the places left so far, never more.
        std::vector<TReferenceList> places(size_t(m_words.size()));
        for (qsizetype i = 0; i < m_words.size() && !Aborted(); ++i)
            FindWord(m_words[i], places[size_t(i)]);
        std::stable_sort(places.begin(), places.end(),
                         [](const TReferenceList &a, const TReferenceList &b) { return a.size() < b.size(); });
        m_listA = std::move(places.front());
        for (size_t i = 1; i < places.size() && !Aborted() && !m_listA.isEmpty(); ++i) {
            IntersectMove(m_listB, places[i], true, m_listA);
            ClearList(m_listA);
            std::swap(m_listA, m_listB);
        }
        if (!Aborted())
            m_results = std::move(m_listA);
        ClearList(m_listA);
        found = !m_results.isEmpty();
    }
    m_lastWords.clear();
    if (!Aborted())
        m_lastWords = m_words;
    return found;
}

void TCharIndex::ClearList(TReferenceList &list)
{
    list.clear();
}

void TCharIndex::ForgetLastQuery()
{
    m_lastWords.clear();
}

// Each separator becomes a blank and ignored characters go; an index of the
// older splitting has only its own separators.
static void StripIndexPunctuation(QString &text, bool unicodeSeparators)
{
    if (!unicodeSeparators) {
        for (QChar &c : text)
            if (isOlderSeparator(c))
                c = QLatin1Char(' ');
        return;
    }
    text.removeIf(IsIndexIgnored);
    for (QChar &c : text)
        if (IsIndexSeparator(c))
            c = QLatin1Char(' ');
}

QStringList IndexQueryWords(const QString &phrase, bool unicodeSeparators)
{
    QString text = phrase;
    StripIndexPunctuation(text, unicodeSeparators);
    text = text.toLower();
    QStringList words;
    for (QStringView word : SplitIndexWords(text))
        words.append(word.toString());
    // One-letter words are not indexed; they only count alone, as a prefix.
    for (qsizetype i = 0; i < words.size() && words.size() > 1;) {
        if (words[i].size() <= 1)
            words.removeAt(i);
        else
            ++i;
    }
    words.removeDuplicates();
    return words;
}

void TCharIndex::StripPunctuation(QString &text) const
{
    StripIndexPunctuation(text, m_unicodeSeparators);
}

void TCharIndex::NormalizeText(const QString &text, QString &out) const
{
    out.clear();
    out.reserve(text.size() + 1);
    for (QChar c : text) {
        if (c == u'Ё')
            c = u'Е';
        else if (c == u'ё')
            c = u'е';
        switch (indexChar(c)) {
        case icSeparator: out += QLatin1Char(' '); break;
        case icIgnored: break;
        case icWord: out += c; break;
        }
    }
    out += QLatin1Char(' ');
}

int TCharIndex::AddText(const QString &text, const TReference &ref, const std::function<bool()> &stop)
{
    QString normalized;
    NormalizeText(text, normalized);
    // The case is changed for the whole text at once; in the rare text where
    // that changes its length the words no longer lie where they were found,
    // and each word is added as it is.
    const QString folded = FoldCase(normalized);
    const bool inPlace = folded.size() == normalized.size();
    int added = 0;
    for (QStringView piece : SplitIndexWords(normalized)) {
        if (stop && stop())
            break;
        if (piece.size() <= 1)
            continue;
        if (inPlace)
            added += AddFoldedWord(QStringView(folded).mid(piece.data() - normalized.constData(), piece.size()), ref);
        else
            added += AddWord(piece.toString(), ref.Class, ref.Verse, ref.Chapter, ref.Book);
    }
    return added;
}
