#pragma once
// A module in memory: a Bible-text module (branches of books of chapters of
// verses) or a songbook (songs with parts, song groups, background pictures),
// with the module's body format (names and content, stored zlib-compressed in
// the module container file) and the walks the index builder and the songs
// page make over a loaded module.
#include "core/ClassesListUnit.h"
#include "modules/ModuleSearchThreadUnit.h"
#include "modules/ReferenceUnit.h"

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

class TCreateIDXThread;

// Stored as a 32-bit number; any value other than these two is a module
// without content (its body holds only the two names).
enum TModuleKind : qint32 { mkBibleText = 0, mkSongbook = 1 };

// Receives the per-branch progress while a module body is read (the splash
// window and the settings dialog show it on their secondary bars).
class TLoadProgress
{
public:
    virtual ~TLoadProgress() = default;
    virtual void Start(int total) = 0;
    virtual void Step() = 0;
};

// Display names of the book groups by TBranch::GroupKind (0 whole Bible, 1 Old
// Testament, 2 New Testament, 3 apocrypha, 4 other). The main window puts the
// texts of the loaded language here; a branch takes its name when it is made.
QStringList &BranchGroupNames();
QString BranchGroupName(qint32 groupKind);

// Reads a count of a body or container and checks it against the bytes left:
// every element takes at least minElementSize bytes, so a larger count can
// only come from a damaged file (EFormatError). Also refuses negative counts.
qint32 ReadStreamCount(QIODevice &stream, qint64 minElementSize);

struct TChapter
{
    // Verse n is entry n-1.
    QStringList Verses;

    void SaveToStream(QIODevice &stream) const;
    void LoadFromStream(QIODevice &stream);
};

struct TChapterLabel
{
    // Offset of the chapter sign when the book file had none for this chapter.
    static constexpr qint32 NotFound = 0x7FFFFFFF;

    QString Label;
    // Byte offset of the chapter's sign in the book file.
    qint32 Offset = NotFound;

    friend bool operator==(const TChapterLabel &, const TChapterLabel &) = default;
};

struct TBook
{
    // Book file name relative to the module folder.
    QString PathName;
    // Abbreviations; the first one labels the book.
    QStringList ShortNames;
    QString FullName;
    qint32 ChapterQty = 0;
    QList<TChapterLabel> ChapterLabels;
    TClassesList<TChapter> Chapters;
    // GroupKind of the branch that holds the book.
    qint32 Group = 0;

    void SaveToStream(QIODevice &stream) const;
    // ChapterQty becomes the number of chapters read.
    void LoadFromStream(QIODevice &stream);
};

struct TBranch
{
    QString Name;
    qint32 GroupKind = 0;
    // Keyed by the book's FullName, in reading order (not sorted).
    TClassesStringList<TBook> Books;

    // The name is not stored: it follows the group kind.
    void SaveToStream(QIODevice &stream) const;
    void LoadFromStream(QIODevice &stream);
};

// Songbook texts carry two markers in the first line of a stored string: the
// song's tune in front of its note, a part's background picture in front of
// its text.
inline const QString TuneMarker = QStringLiteral("$TUNE$");
inline const QString BackgroundMarker = QStringLiteral("$BACKGROUND$");

struct TSongChunk
{
    // Label of the part ("verse", "refrain", ...).
    QString Name;
    // Lines separated by CR LF.
    QString Text;
    // 0 the style's default, 1 left, 2 right, 3 centre.
    qint32 Align = 0;
    // Key of a picture in TModuleItem::BackImages; empty for none.
    QString Background;

    // The text starts with the marker (exact; an empty marker is always found).
    bool HasMarker(const QString &marker) const;
    // Cuts the marker off the text, trims the rest and names the part with label.
    void RemoveMarker(const QString &marker, const QString &label);

    void SaveToStream(QIODevice &stream) const;
    void LoadFromStream(QIODevice &stream);
};

struct TSongName
{
    QString Title;
    QString AltTitle;
    QString Poet;
    QString Composer;
    QString Date;
    // Lines separated by CR LF.
    QString Note;
    QString Tune;
    // Set by the song imports; 0 otherwise. Not stored.
    qint32 Number = 0;
    TClassesList<TSongChunk> Parts;

    // Becomes a copy of `source`: its seven texts and its own copy of every
    // part (name, text, alignment, background). Number is left as it is.
    void Assign(const TSongName &source);

    void SaveToStream(QIODevice &stream) const;
    void LoadFromStream(QIODevice &stream);
};

struct TSongGroup
{
    QString Name;
    // Songs of the module's song list; the group does not own them.
    QList<TSongName *> SongList;

    // Songs are stored as their index in `songs`.
    void SaveToStream(QIODevice &stream, const TClassesList<TSongName> &songs) const;
    // Indices outside `songs` are skipped.
    void LoadFromStream(QIODevice &stream, const TClassesList<TSongName> &songs);
};

struct TBackImageItem
{
    QString Name;
    // Equal to the entry's key in TModuleItem::BackImages.
    QString Key;
    // The picture's JPEG data, as stored in the module file.
    QByteArray Picture;
};

// One file of a folder module, as recorded in the module's cache.
struct TModuleFile
{
    // Relative to the module folder.
    QString FileName;
    qint64 Size = 0;
    // DOS date and time of the file.
    qint32 Date = 0;
};

// How many songs of a songbook its word index can name: the chapter word of
// a reference holds the song's index as an unsigned 16-bit number.
constexpr qsizetype IndexedSongs = 65536;
// The index (from 0) of the song a songbook's reference names.
inline int SongIndexOfReference(const TReference &ref)
{
    return int(quint16(ref.Chapter));
}

class TModuleItem
{
public:
    using ChunkCallback =
        std::function<void(TCreateIDXThread *thread, TModuleItem *item, const TReference &ref, const QString &text)>;

    TModuleItem();
    TModuleItem(const TModuleItem &) = delete;
    TModuleItem &operator=(const TModuleItem &) = delete;
    // Stops the search thread first.
    ~TModuleItem();

    QString Name;
    QString ShortName;
    // A folder ending in a separator (a folder module) or the full name of a module file.
    QString Path;
    // Word-index file name (without folder), set by TCacheModule::CheckIndex.
    QString IndexFileName;
    // Songbook attributes.
    QString Author;
    QString Date;
    QString Note;
    bool StrongNumbers = false;
    bool ChapterZero = false;
    // The module's own font (FontName) is used for its text.
    bool Greek = false;
    QString FontName;
    // Font charset of the text.
    qint32 Charset = 1;
    bool Bible = false;
    // Written by the index builder while the GUI thread may read them.
    std::atomic<bool> Searchable{false};
    std::atomic<bool> NeedsIndex{false};
    std::atomic<qint32> Progress{0};
    std::atomic<qint32> ProgressTotal{0};
    // Owned; see StopSearchThread.
    TModuleSearchThread *SearchThread = nullptr;
    // A Bible-text module uses only Branches, a songbook only the other three.
    std::unique_ptr<TClassesList<TBranch>> Branches;
    std::unique_ptr<TClassesList<TSongGroup>> Groups;
    std::unique_ptr<TClassesList<TSongName>> Songs;
    // Keyed by TBackImageItem::Key.
    std::unique_ptr<TClassesStringList<TBackImageItem>> BackImages;
    // A current container file exists; loading reads it instead of the folder.
    bool Cached = false;
    bool Loaded = false;
    TModuleKind Kind = mkBibleText;
    // Set when a songbook body is read: Charset is not 0.
    bool HasCharset = false;

    // Ends and frees the search thread; nothing when there is none. On the GUI
    // thread the wait keeps serving events, because a running search hands its
    // result to the GUI thread before it can end.
    void StopSearchThread();

    // The body: names and content by Kind (set Kind before reading). Reading
    // raises EFormatError for a body that is cut short or holds impossible counts.
    void SaveToStream(QIODevice &stream) const;
    void LoadFromStream(QIODevice &stream, TLoadProgress *progress = nullptr);

    // Songbooks only: calls back once for every part of every song with the
    // reference (verse = part, chapter = song, see SongIndexOfReference) and
    // the part's text; counts Progress up after each song, ProgressTotal being
    // the number of songs. Songs past the IndexedSongs first are not named:
    // a reference's 16-bit word cannot tell them from the first ones.
    void EnumerateChunks(const ChunkCallback &callback, TCreateIDXThread *thread);

    // Turns the first branch of this loaded Bible-text module into songbook
    // content of target (this module when null): a song per chapter, a part per
    // verse, a group per book when the branch has more than one book.
    void ConvertToSongbook(const QString &plainLabel, const QString &markedLabel, TModuleItem *target,
                           const QString &marker);
};
