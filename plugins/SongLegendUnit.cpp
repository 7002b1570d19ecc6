/*
 * Turns the settings section of part colours into a legend and finds the legend entry behind a
 * part's free name. ReadChunkLegend fills the legend, ChunkNameIndex flattens its names into a
 * sorted list, and ClassifyChunkName reduces a part name to one word that FindChunkColor looks up
 * by binary search. The index holds entry positions, not copies, so it has to be built again after
 * the legend changes. WriteChunkLegend is the way back to the settings.
 */
#include "plugins/SongLegendUnit.h"

#include "core/TextUnit.h"
#include "platform/DelimitedText.h"
#include "platform/IniFile.h"
#include "platform/NumberFormat.h"

#include <algorithm>

namespace {

// Reading and writing share this pair, so that a list written by WriteChunkLegend splits into the
// same items again.
constexpr QChar ListDelimiter = QLatin1Char(',');
constexpr QChar ListQuote = QLatin1Char('"');

// Sorting and searching the index both go through this one order; a binary search under another
// order would miss names.
int compareNames(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive);
}

bool isInteger(const QString &word)
{
    int value = 0;
    return NumberFormat::TryStrToInt(word, value);
}

} // namespace

// TSongPartLabel indexes this list by position, so a change of order here needs the same change
// there.
QStringList SongPartLabels = {
    QStringLiteral("Куплет"), QStringLiteral("Припев"),     QStringLiteral("Запев"),
    QStringLiteral("Мост"),   QStringLiteral("Вступление"), QStringLiteral("Кода"),
    QStringLiteral("Тег"),    QStringLiteral("ENDOFMESSAGES"),
};

const QList<TChunkKind> &ChunkKinds()
{
    static const QList<TChunkKind> kinds = {
        {QStringLiteral("Verse"), plVerse},   {QStringLiteral("Chorus"), plRefrain},
        {QStringLiteral("Pre-Chorus"), plPreChorus}, {QStringLiteral("Bridge"), plBridge},
        {QStringLiteral("Intro"), plIntro},   {QStringLiteral("End"), plCoda},
        {QStringLiteral("Tag"), plTag},
    };
    return kinds;
}

QString ChunkKindName(const TChunkKind &kind, const QStringList &labels)
{
    // value() gives an empty string past the table's end, so an empty or short table falls back to
    // the key. Meeting the terminator means the table ended before this label.
    const QString label = labels.value(kind.Label);
    return label.isEmpty() || label == QLatin1String("ENDOFMESSAGES") ? kind.Key : label;
}

void ReadChunkLegend(const TCustomIniFile &ini, TChunkLegend &legend)
{
    legend.Clear();
    // The key becomes the entry's name and its value the items: "255,Strophe" gives the colour
    // "255" and one alternative name, "Strophe".
    for (const QString &key : ini.ReadSection(ChunkColorsSection)) {
        const qsizetype entry = legend.AddNew(key);
        *legend.GetObject(entry) =
            SplitDelimitedText(ini.ReadString(ChunkColorsSection, key, QString()), ListDelimiter, ListQuote);
    }
}

void WriteChunkLegend(TCustomIniFile &ini, const TChunkLegend &legend)
{
    // Without the erase, keys of entries no longer in the legend would stay in the section.
    ini.EraseSection(ChunkColorsSection);
    for (qsizetype i = 0; i < legend.Count(); ++i) {
        const QStringList *items = legend.GetObject(i);
        ini.WriteString(ChunkColorsSection, legend.Strings(i),
                        items ? JoinDelimitedText(*items, ListDelimiter, ListQuote) : QString());
    }
}

TChunkNameIndex ChunkNameIndex(const TChunkLegend &legend, const QStringList &labels)
{
    TChunkNameIndex index;
    for (qsizetype i = 0; i < legend.Count(); ++i) {
        index.append({legend.Strings(i).toLower(), int(i)});
        // The name the kind shows, where it is another.
        for (const TChunkKind &kind : ChunkKinds())
            if (!labels.isEmpty() && kind.Key.compare(legend.Strings(i), Qt::CaseInsensitive) == 0)
                if (const QString shown = ChunkKindName(kind, labels).toLower(); shown != index.last().Name)
                    index.append({shown, int(i)});
        // Item 0 is the colour, so the names start at 1.
        if (const QStringList *items = legend.GetObject(i))
            for (qsizetype k = 1; k < items->size(); ++k)
                index.append({items->at(k).toLower(), int(i)});
    }
    // Stable, so equal names keep the legend's order and the search, which stops at the first of
    // them, answers with the earliest entry.
    std::stable_sort(index.begin(), index.end(),
                     [](const TChunkName &a, const TChunkName &b) { return compareNames(a.Name, b.Name) < 0; });
    return index;
}

int FindChunkColor(const TChunkLegend &legend, const TChunkNameIndex &index, const QString &name, int &color)
{
    const QString wanted = name.trimmed();
    const auto found = std::lower_bound(index.begin(), index.end(), wanted, [](const TChunkName &a, const QString &b) {
        return compareNames(a.Name, b) < 0;
    });
    // The search stops at the first name not below the wanted one, which for an unknown name is
    // merely its successor or the end.
    if (found == index.end() || compareNames(found->Name, wanted) != 0)
        return -1;
    const int entry = found->Entry;
    // An index built while the legend was longer can point past its end.
    if (entry < 0 || entry >= legend.Count())
        return -1;
    const QStringList *items = legend.GetObject(entry);
    if (!items || items->isEmpty())
        return -1;
    color = NumberFormat::StrToIntDef(items->first(), -1);
    return entry;
}

QStringList ChunkNameWords(const QString &name)
{
    return SplitDelimitedText(name, QLatin1Char(' '), ListQuote);
}

int ClassifyChunkName(const TChunkLegend &legend, const TChunkNameIndex &index, const QStringList &words,
                      int &color)
{
    if (words.isEmpty() || words.size() > 2)
        return -1;
    // Words are counted before they are normalised, so punctuation turned into blanks adds no
    // word; blanks left at a word's ends are trimmed in FindChunkColor.
    QStringList normal;
    for (const QString &word : words)
        normal.append(NormalizeSearchText(word));
    if (!isInteger(normal.first()) && normal.size() > 1 && !isInteger(normal.at(1)))
        return -1;
    return FindChunkColor(legend, index, normal.first(), color);
}
