// Refrain doubling and line formatting of song parts, declared in
// SongbookEditUnit.h.
#include "plugins/SongbookEditUnit.h"

#include "core/TextUnit.h"
#include "modules/ModuleItemUnit.h"
#include "modules/ModuleTextUnit.h"

#include <QRegularExpression>

#include <memory>

namespace {

constexpr int kindVerse = 0;
constexpr int kindRefrain = 1;

// A copy of the refrain put at `at` in the song's parts.
void insertRefrainCopy(TSongName &song, qsizetype at, const TSongChunk &refrain)
{
    // The unique_ptr holds the copy until Insert has returned, so a throwing Insert does not leak
    // it. The release comes last because the list holds the pointer from then on.
    auto copy = std::make_unique<TSongChunk>();
    copy->Name = refrain.Name;
    copy->Text = refrain.Text;
    copy->Align = refrain.Align;
    copy->Background = refrain.Background;
    song.Parts.Insert(at, copy.get());
    copy.release();
}

} // namespace

int SongPartKind(const TChunkLegend &legend, const TChunkNameIndex &index, const TSongChunk &part)
{
    // The colour ClassifyChunkName reports is dropped here, as doubling needs the kind alone. An
    // entry other than verse or refrain becomes -1, so neither test in DoubleRefrainByLabel
    // matches it.
    int color = -1;
    const int entry = ClassifyChunkName(legend, index, ChunkNameWords(part.Name), color);
    return entry == kindVerse || entry == kindRefrain ? entry : -1;
}

bool DoubleRefrainByLabel(TSongName &song, const TChunkLegend &legend, const TChunkNameIndex &index)
{
    const auto kindAt = [&](qsizetype row) { return SongPartKind(legend, index, *song.Parts.Get(row)); };
    qsizetype refrainRow = 0;
    while (refrainRow < song.Parts.Count() && kindAt(refrainRow) != kindRefrain)
        ++refrainRow;
    if (refrainRow >= song.Parts.Count())
        return false;
    // The list stores pointers, so this reference stays good while insertions shift the rows
    // behind it.
    const TSongChunk &refrain = *song.Parts.Get(refrainRow);
    bool inserted = false;
    // Count is read afresh on each pass because the list grows. With parts V R V V, row 2 gets a
    // copy at 3 and the old row 3, now 4, gets one at 5, which gives V R V R V R.
    for (qsizetype row = refrainRow + 1; row < song.Parts.Count(); ++row) {
        if (kindAt(row) != kindVerse)
            continue;
        // The verse's own refrain, or the copy just put after it, is stepped over.
        if (row + 1 < song.Parts.Count() && kindAt(row + 1) == kindRefrain) {
            ++row;
            continue;
        }
        insertRefrainCopy(song, row + 1, refrain);
        inserted = true;
        ++row;
    }
    return inserted;
}

void DoubleRefrainByMarker(TSongName &song, const QString &marker, const QString &refrainLabel)
{
    qsizetype refrainRow = 0;
    while (refrainRow < song.Parts.Count() && !song.Parts.Get(refrainRow)->HasMarker(marker))
        ++refrainRow;
    if (refrainRow >= song.Parts.Count())
        return;
    TSongChunk &refrain = *song.Parts.Get(refrainRow);
    // This comes before the loop, so the copies are taken from the refrain as it stands without
    // its marker.
    refrain.RemoveMarker(marker, refrainLabel);
    // Kinds are not looked at here: each part behind the refrain gets a copy. The step of 2 passes
    // over the part and its new copy; A R B C becomes A R B R C R.
    for (qsizetype row = refrainRow + 1; row < song.Parts.Count(); row += 2)
        insertRefrainCopy(song, row + 1, refrain);
}

QString ProposedRefrainMarker(const TSongName &song)
{
    // The proposal is the first word of the second part. It is empty for a song of fewer than two
    // parts or a second part without words, where value(0) answers an empty string.
    if (song.Parts.Count() < 2)
        return {};
    static const QRegularExpression separators(QStringLiteral("[ \r\n]+"));
    const QStringList words = song.Parts.Get(1)->Text.split(separators, Qt::SkipEmptyParts);
    return words.value(0);
}

QString FormatTextByCapitals(const QString &text)
{
    QString out = text;
    BreakAtCapitals(out);
    return out;
}

QString UnformatText(const QString &text)
{
    return JoinLines(ModuleText::SplitLines(text), QChar());
}

QString TextOfPageLines(const QList<QStringList> &pages)
{
    // The pages are merged into one list before joining, so a page boundary becomes an ordinary
    // line break.
    QStringList lines;
    for (const QStringList &page : pages)
        lines += page;
    return StripTrailingLineBreak(ModuleText::JoinLinesCrLf(lines));
}

void FormatSongParts(TSongName &song, const std::function<QString(const QString &)> &format)
{
    for (TSongChunk *part : song.Parts)
        part->Text = format(part->Text);
}
