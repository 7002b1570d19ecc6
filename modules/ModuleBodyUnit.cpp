// The module body: the part of a module container that is stored compressed.
// Little-endian throughout, no header and no padding; every list is a 32-bit
// count followed by its elements. Strings are the 16-bit-count UTF-16 primitive.
#include "modules/ModuleItemUnit.h"

#include "core/StreamUnit.h"
#include "modules/ModuleTextUnit.h"
#include "platform/Exceptions.h"

#include <memory>

namespace {

// Smallest stored size of each element, used to reject counts that cannot fit
// in what is left of the body.
constexpr qint64 MinString = 2;
constexpr qint64 MinInt = 4;
// Each minimum is the size of an element whose strings and lists are all empty, so it must follow
// the matching SaveToStream; set too high, it would make valid bodies fail the count check.
constexpr qint64 MinBranch = MinInt + MinInt;
// Two names, then the counts of short names, chapter labels and chapters: 2 * 2 + 3 * 4 = 16
// bytes.
constexpr qint64 MinBook = 2 * MinString + 3 * MinInt;
constexpr qint64 MinChapterLabel = MinString + MinInt;
constexpr qint64 MinChapter = MinInt;
constexpr qint64 MinSong = 6 * MinString + MinInt;
constexpr qint64 MinPart = 2 * MinString + MinInt;
constexpr qint64 MinGroup = MinString + MinInt;

void writeCount(qsizetype count, QIODevice &stream)
{
    WriteStreamInt(qint32(count), stream);
}

// A stored string whose first line may be "<marker>=<value>": the value is
// taken out and the remaining lines come back, each ended by CR LF.
QString splitMarkedText(const QString &stored, const QString &marker, QString &value)
{
    QStringList lines = ModuleText::SplitLines(stored);
    if (!lines.isEmpty()) {
        const QString &first = lines.first();
        const qsizetype eq = first.indexOf(QLatin1Char('='));
        // The text before the first '=' must equal the marker exactly; later ones stay in the
        // value, so "<marker>=a=b" yields "a=b". Without a match `value` keeps what it held, which
        // is why the callers clear it first.
        if (eq >= 0 && QStringView(first).left(eq) == marker) {
            value = first.mid(eq + 1);
            lines.removeFirst();
        }
    }
    return ModuleText::JoinLinesCrLf(lines);
}

// `value` has to be a single line: the reader takes only the first line for it and would hand the
// rest to the text.
QString markedText(const QString &marker, const QString &value, const QString &text)
{
    return marker + QLatin1Char('=') + value + QLatin1String("\r\n") + text;
}

} // namespace

qint32 ReadStreamCount(QIODevice &stream, qint64 minElementSize)
{
    const qint32 count = ReadStreamInt(stream);
    // Checked before any list is filled, so a damaged count cannot cause a huge allocation. The
    // product is computed in 64 bits, as 2000000000 songs of at least 16 bytes would overflow 32.
    // A count of 0 passes even at the end of the body.
    if (count < 0 || qint64(count) * minElementSize > stream.bytesAvailable())
        throw EFormatError(QStringLiteral("Damaged module data: a list of %1 entries does not fit the %2 bytes left")
                               .arg(quint32(count))
                               .arg(stream.bytesAvailable()));
    return count;
}

void TChapter::SaveToStream(QIODevice &stream) const
{
    writeCount(Verses.size(), stream);
    for (const QString &verse : Verses)
        WriteStreamString(verse, stream);
}

void TChapter::LoadFromStream(QIODevice &stream)
{
    const qint32 count = ReadStreamCount(stream, MinString);
    Verses.clear();
    Verses.reserve(count);
    for (qint32 i = 0; i < count; ++i)
        Verses.append(ReadStreamString(stream));
}

void TBook::SaveToStream(QIODevice &stream) const
{
    WriteStreamString(PathName, stream);
    WriteStreamString(FullName, stream);
    writeCount(ShortNames.size(), stream);
    for (const QString &name : ShortNames)
        WriteStreamString(name, stream);
    writeCount(ChapterLabels.size(), stream);
    for (const TChapterLabel &label : ChapterLabels) {
        WriteStreamString(label.Label, stream);
        WriteStreamInt(label.Offset, stream);
    }
    writeCount(Chapters.Count(), stream);
    for (const TChapter *chapter : Chapters)
        chapter->SaveToStream(stream);
}

void TBook::LoadFromStream(QIODevice &stream)
{
    PathName = ReadStreamString(stream);
    FullName = ReadStreamString(stream);
    ShortNames.clear();
    // The count is read in the loop's initialiser, thus once; in the condition it would take four
    // more bytes on every pass.
    for (qint32 i = 0, n = ReadStreamCount(stream, MinString); i < n; ++i)
        ShortNames.append(ReadStreamString(stream));
    ChapterLabels.clear();
    for (qint32 i = 0, n = ReadStreamCount(stream, MinChapterLabel); i < n; ++i) {
        TChapterLabel label;
        label.Label = ReadStreamString(stream);
        label.Offset = ReadStreamInt(stream);
        ChapterLabels.append(label);
    }
    Chapters.Clear();
    ChapterQty = ReadStreamCount(stream, MinChapter);
    for (qint32 i = 0; i < ChapterQty; ++i)
        Chapters.AddNew()->LoadFromStream(stream);
}

void TBranch::SaveToStream(QIODevice &stream) const
{
    WriteStreamInt(GroupKind, stream);
    writeCount(Books.Count(), stream);
    for (qsizetype i = 0; i < Books.Count(); ++i)
        Books.GetObject(i)->SaveToStream(stream);
}

// Only the group kind and the books are stored. The branch's name is derived from the kind again,
// each book gets its group from the branch, and a book's key in the list is its full name.
void TBranch::LoadFromStream(QIODevice &stream)
{
    GroupKind = ReadStreamInt(stream);
    Name = BranchGroupName(GroupKind);
    Books.Clear();
    for (qint32 i = 0, n = ReadStreamCount(stream, MinBook); i < n; ++i) {
        // Held here until the list takes it, so a throw while reading frees the half-read book.
        auto book = std::make_unique<TBook>();
        book->Group = GroupKind;
        book->LoadFromStream(stream);
        // Copied first because the order in which a call's arguments are evaluated is not fixed:
        // release() could empty the pointer before FullName is read.
        const QString key = book->FullName;
        Books.AddObject(key, book.release());
    }
}

void TSongChunk::SaveToStream(QIODevice &stream) const
{
    WriteStreamString(Name, stream);
    WriteStreamString(Background.isEmpty() ? Text : markedText(BackgroundMarker, Background, Text), stream);
    WriteStreamInt(Align, stream);
}

void TSongChunk::LoadFromStream(QIODevice &stream)
{
    Name = ReadStreamString(stream);
    Background.clear();
    Text = splitMarkedText(ReadStreamString(stream), BackgroundMarker, Background);
    Align = ReadStreamInt(stream);
}

void TSongName::SaveToStream(QIODevice &stream) const
{
    WriteStreamString(Title, stream);
    WriteStreamString(AltTitle, stream);
    WriteStreamString(Poet, stream);
    WriteStreamString(Composer, stream);
    WriteStreamString(Date, stream);
    // Written even when the tune is empty, unlike a part's background, so the note's own first
    // line is never the one tested for the marker on reading.
    WriteStreamString(markedText(TuneMarker, Tune, Note), stream);
    writeCount(Parts.Count(), stream);
    for (const TSongChunk *part : Parts)
        part->SaveToStream(stream);
}

void TSongName::LoadFromStream(QIODevice &stream)
{
    Title = ReadStreamString(stream);
    AltTitle = ReadStreamString(stream);
    Poet = ReadStreamString(stream);
    Composer = ReadStreamString(stream);
    Date = ReadStreamString(stream);
    Tune.clear();
    Note = splitMarkedText(ReadStreamString(stream), TuneMarker, Tune);
    Parts.Clear();
    for (qint32 i = 0, n = ReadStreamCount(stream, MinPart); i < n; ++i)
        Parts.AddNew()->LoadFromStream(stream);
}

void TSongGroup::SaveToStream(QIODevice &stream, const TClassesList<TSongName> &songs) const
{
    WriteStreamString(Name, stream);
    writeCount(SongList.size(), stream);
    // A song missing from the module's list is stored as -1, which the reader skips.
    for (const TSongName *song : SongList)
        WriteStreamInt(qint32(songs.IndexOf(song)), stream);
}

// Stored numbers are positions in `songs`, which must already hold the module's songs in the order
// they were saved. With three songs, the entries 2, -1, 0 give the third and the first song; a
// number outside the list is dropped, so a group may come back shorter than its count. The group
// only points at the songs.
void TSongGroup::LoadFromStream(QIODevice &stream, const TClassesList<TSongName> &songs)
{
    Name = ReadStreamString(stream);
    SongList.clear();
    for (qint32 i = 0, n = ReadStreamCount(stream, MinInt); i < n; ++i) {
        const qint32 index = ReadStreamInt(stream);
        if (index >= 0 && index < songs.Count())
            SongList.append(songs.Get(index));
    }
}

// The kind is not written here, though it decides the layout after the two names; a kind other
// than these two stores the names alone.
void TModuleItem::SaveToStream(QIODevice &stream) const
{
    WriteStreamString(Name, stream);
    WriteStreamString(ShortName, stream);
    switch (Kind) {
    case mkBibleText:
        WriteStreamBool(StrongNumbers, stream);
        WriteStreamBool(Bible, stream);
        WriteStreamBool(Greek, stream);
        WriteStreamString(FontName, stream);
        WriteStreamInt(Charset, stream);
        writeCount(Branches->Count(), stream);
        for (const TBranch *branch : *Branches)
            branch->SaveToStream(stream);
        break;
    case mkSongbook:
        WriteStreamString(Author, stream);
        WriteStreamString(Date, stream);
        WriteStreamString(Note, stream);
        writeCount(Songs->Count(), stream);
        for (const TSongName *song : *Songs)
            song->SaveToStream(stream);
        writeCount(Groups->Count(), stream);
        for (const TSongGroup *group : *Groups)
            group->SaveToStream(stream, *Songs);
        break;
    default:
        break;
    }
}

// Kind must be set before the call, as it selects the fields to read. Songs are appended while
// group numbers count from the start of the list, so a songbook has to start with no songs. A
// damaged count throws and leaves the item partly filled.
void TModuleItem::LoadFromStream(QIODevice &stream, TLoadProgress *progress)
{
    Branches->Clear();
    Name = ReadStreamString(stream);
    ShortName = ReadStreamString(stream);
    switch (Kind) {
    case mkBibleText: {
        StrongNumbers = ReadStreamBool(stream);
        Bible = ReadStreamBool(stream);
        Greek = ReadStreamBool(stream);
        FontName = ReadStreamString(stream);
        Charset = ReadStreamInt(stream);
        const qint32 count = ReadStreamCount(stream, MinBranch);
        // One step per branch; `progress` may be null, and a songbook reports none.
        if (progress)
            progress->Start(count);
        for (qint32 i = 0; i < count; ++i) {
            Branches->AddNew()->LoadFromStream(stream);
            if (progress)
                progress->Step();
        }
        break;
    }
    case mkSongbook:
        Author = ReadStreamString(stream);
        Date = ReadStreamString(stream);
        Note = ReadStreamString(stream);
        for (qint32 i = 0, n = ReadStreamCount(stream, MinSong); i < n; ++i)
            Songs->AddNew()->LoadFromStream(stream);
        for (qint32 i = 0, n = ReadStreamCount(stream, MinGroup); i < n; ++i)
            Groups->AddNew()->LoadFromStream(stream, *Songs);
        // The songbook body carries no charset, so this follows from the value Charset held before
        // the call.
        HasCharset = Charset != 0;
        break;
    default:
        break;
    }
}
