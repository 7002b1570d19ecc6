// Module records: construction, the search thread's end, and the two walks
// over a loaded module (song parts for the indexer, Bible text to songbook).
#include "modules/ModuleItemUnit.h"

#include "core/TextUnit.h"
#include "modules/ModuleTextUnit.h"
#include "platform/ThreadUnit.h"

// The list is built on the first call and handed out by reference, so a caller's change shows in
// later BranchGroupName calls; names already returned are copies and keep their text.
QStringList &BranchGroupNames()
{
    static QStringList names{QStringLiteral("Вся Библия"), QStringLiteral("Ветх.Завет"), QStringLiteral("Нов.Завет"),
                             QStringLiteral("Неканон."), QStringLiteral("Другое")};
    return names;
}

QString BranchGroupName(qint32 groupKind)
{
    const QStringList &names = BranchGroupNames();
    // With the five names above, 4 gives the last one, while -1 or 5 gives an empty string.
    return groupKind >= 0 && groupKind < names.size() ? names[groupKind] : QString();
}

TModuleItem::TModuleItem()
    : Branches(std::make_unique<TClassesList<TBranch>>()), Groups(std::make_unique<TClassesList<TSongGroup>>()),
      Songs(std::make_unique<TClassesList<TSongName>>()),
      BackImages(std::make_unique<TClassesStringList<TBackImageItem>>())
{
}

TModuleItem::~TModuleItem()
{
    // The wait inside may run GUI handlers, so it comes while the lists still exist.
    StopSearchThread();
    // Groups only point at songs; drop them before the songs go.
    Groups.reset();
    Songs.reset();
    Branches.reset();
    BackImages.reset();
}

void TModuleItem::StopSearchThread()
{
    if (!SearchThread)
        return;
    // Cancel makes a running query give up and its result be dropped; Terminate then lets the
    // worker leave its loop.
    SearchThread->Cancel();
    SearchThread->Terminate();
    // A search that is still delivering waits for the GUI thread; serving its
    // call here is what lets it finish. Other threads (the index builder) only sleep.
    ProcessMessagesUntil([this] { return !SearchThread->IsBusy(); });
    // Not busy does not mean ended: the worker may still be leaving its loop, and it uses the
    // object deleted next.
    SearchThread->WaitFor();
    delete SearchThread;
    // Lets a second call, such as the destructor's after an explicit stop, return at the guard.
    SearchThread = nullptr;
}

bool TSongChunk::HasMarker(const QString &marker) const
{
    return Text.startsWith(marker);
}

void TSongChunk::RemoveMarker(const QString &marker, const QString &label)
{
    // Cuts by length without comparing, so the caller must have had a yes from HasMarker.
    Text = TrimBlanks(Text.mid(marker.size()));
    Name = label;
}

void TSongName::Assign(const TSongName &source)
{
    // Without this, clearing Parts below would destroy the very parts to be copied.
    if (&source == this)
        return;
    Title = source.Title;
    AltTitle = source.AltTitle;
    Poet = source.Poet;
    Composer = source.Composer;
    Date = source.Date;
    Note = source.Note;
    Tune = source.Tune;
    Parts.Clear();
    for (const TSongChunk *part : source.Parts) {
        TSongChunk *copy = Parts.AddNew();
        // A null entry still yields an empty part, which keeps the part indices equal in both
        // songs.
        if (part)
            *copy = *part;
    }
}

void TModuleItem::EnumerateChunks(const ChunkCallback &callback, TCreateIDXThread *thread)
{
    if (Kind != mkSongbook)
        return;
    ProgressTotal = qint32(Songs->Count());
    for (qsizetype s = 0; s < Songs->Count(); ++s) {
        const TSongName *song = Songs->Get(s);
        // The song limit is tested here and not in the outer loop, so that songs past it still
        // count in Progress and the total is reached.
        for (qsizetype p = 0; s < IndexedSongs && p < song->Parts.Count(); ++p) {
            // Indices are 16-bit, as the index file stores them; the song's
            // reads back unsigned (SongIndexOfReference).
            const TReference ref(0, 0, qint16(p), qint16(quint16(s)));
            callback(thread, this, ref, song->Parts.Get(p)->Text);
        }
        ++Progress;
    }
}

void TModuleItem::ConvertToSongbook(const QString &plainLabel, const QString &markedLabel, TModuleItem *target,
                                    const QString &marker)
{
    if (Branches->isEmpty())
        return;
    // New songs and groups are appended to what the target holds. With a null target the branch is
    // read while this module's own Songs grows, which works because they are separate lists.
    TModuleItem *to = target ? target : this;
    const TBranch *branch = Branches->Get(0);
    const bool makeGroups = branch->Books.Count() > 1;
    QList<TSongGroup *> groups;
    // All groups are made first, in book order, so that groups[b] below belongs to book b.
    if (makeGroups) {
        for (qsizetype b = 0; b < branch->Books.Count(); ++b) {
            TSongGroup *group = to->Groups->AddNew();
            group->Name = branch->Books.GetObject(b)->FullName;
            groups.append(group);
        }
    }
    for (qsizetype b = 0; b < branch->Books.Count(); ++b) {
        const TBook *book = branch->Books.GetObject(b);
        for (const TChapter *chapter : book->Chapters) {
            TSongName *song = to->Songs->AddNew();
            if (makeGroups)
                groups[b]->SongList.append(song);
            for (const QString &verse : chapter->Verses) {
                TSongChunk *part = song->Parts.AddNew();
                // The verse number goes first, because HasMarker looks only at the very start of
                // the text.
                part->Text = BarsToLineBreaks(StripVerseNumber(verse));
                if (part->HasMarker(marker))
                    part->RemoveMarker(marker, markedLabel);
                else
                    part->Name = plainLabel;
            }
            // The first part's first four words become the title: "In the beginning God created"
            // gives "In the beginning God". This runs after the marker is cut off, so the marker
            // does not get into the title. A chapter without verses leaves a song with no parts
            // and no title.
            if (!song->Parts.isEmpty())
                song->Title += ModuleText::SplitWords(song->Parts.Get(0)->Text).mid(0, 4).join(QLatin1Char(' '));
        }
    }
}
