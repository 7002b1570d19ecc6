#pragma once
// BibleQuote module folders: "bibleqt.ini" with one HTML-like file per book.
// TBibleQtReader reads a folder completely into a TModuleItem (and caches it
// in the folder's container), loads the modules of a catalogue from their
// caches or folders, and builds the class list (Old Testament, New Testament,
// apocrypha, other) with its book lists, either from loaded modules or, when
// books are read on demand, straight from "bibleqt.ini". The main window owns
// one whose hooks show what the reading reports.
#include "core/FileUnit.h"
#include "modules/BookParserUnit.h"
#include "modules/CacheModuleUnit.h"
#include "modules/ModuleItemUnit.h"

#include <QIODevice>
#include <QList>
#include <QString>

#include <array>
#include <memory>

// The names of a module: from its "bibleqt.ini" (a folder, or the path of that
// file itself), else, when a container reader is given, from the module's
// container (TCacheModule::CheckCache). True when the description names the
// module and has books, or when the container is current. `kind` becomes the
// module kind (0 for a folder; the container's kind when it is 0 or 1).
bool ReadModuleNames(const QString &path, QString &name, QString &shortName, qint32 &kind, TCacheModule *cache);
// ReadModuleNames into the item's Name, without a container reader.
bool ReadBibleQtNames(const QString &path, TModuleItem *item, QString &shortName);

// Group kind (1 Old Testament, 2 New Testament, 3 apocrypha, 4 other) of book
// `index` (from 0) of a module with `bookQty` books: with the Old Testament the
// first 39 books, with the New Testament the next 27, with the apocrypha all
// that remain; books still left are "other".
qint32 BookGroupKind(int index, int bookQty, bool oldTestament, bool newTestament, bool apocrypha);

// The book's file as the missing-files window names it: its full path in the
// module's folder (as written when its name leads out of the folder).
QString BookFileName(const TModuleItem &module, const TBook &book);

// One entry of the class list after the whole-module entry.
struct TClassEntry
{
    QString Name;
    qint32 GroupKind = 0;
};

// Why a book file a module lists gives no chapters.
enum class TBookFileFault {
    NotFound,
    // No text: 0 bytes, or only a byte order mark, blanks and line ends.
    Empty,
    // A folder, a named pipe, a device: never opened to be read.
    NotRegular,
    // There, but it cannot be read (no permission, larger than any book).
    Unreadable,
};

// A book file a module lists but the folder lacks, or that gives no text.
struct TMissingBookFile
{
    QString Module;
    QString File;
    TBookFileFault Reason = TBookFileFault::NotFound;
};

class TBibleQtReader : public TBookReadState
{
public:
    // The whole-module entry at the top of the class list.
    enum TWholeEntry { weNone, weWholeBible, weAll };

    TBibleQtReader();
    virtual ~TBibleQtReader();
    TBibleQtReader(const TBibleQtReader &) = delete;
    TBibleQtReader &operator=(const TBibleQtReader &) = delete;

    // Reading state of the module being read, besides the parser's.
    qint32 BookQty = 0;
    bool ChapterZero = false;
    // Folder of the current module, ending with '/'.
    QString CurrentModuleFolder;
    // How the current module's "bibleqt.ini" is decoded; DefaultEncoding says
    // its books are UTF-8 whatever they declare.
    TModuleEncoding ModuleEncoding;
    bool DefaultEncodingUtf8 = false;

    // Every module is read completely at start-up; off, books are read on demand.
    bool LoadAllBooks = true;
    // Reader and writer of the module containers.
    std::unique_ptr<TCacheModule> CacheModule;

    // The class list: the whole-module entry, then one entry per class, each
    // with its book list (ClassBookLists[k] for ClassEntries[k]). In on-demand
    // mode the books are owned by OnDemandBookLists (one list per group kind).
    TWholeEntry WholeEntry = weWholeBible;
    QList<TClassEntry> ClassEntries;
    std::array<TClassesStringList<TBook> *, 4> ClassBookLists{};
    std::array<TClassesStringList<TBook>, 4> OnDemandBookLists;

    // Book files the folders lacked, in the order they were met.
    QList<TMissingBookFile> MissingBookFiles;

    // Reads the whole folder of module->Path into the module and writes its
    // container. False when "bibleqt.ini" cannot be opened (reported), or
    // names no chapter or verse sign, or no book (not reported), or when the
    // books read declare chapters but the chapter sign opens none in any of
    // them (NoChapterReason then says so; LoadModule reports it).
    bool ParseModuleFolder(TModuleItem *module);
    // Why the last ParseModuleFolder found no chapter at all; empty otherwise.
    QString NoChapterReason;
    // True when the module is in memory: already loaded, read from its
    // container, or read from its folder (also when a folder's container
    // turns out stale or damaged). An error raised while reading (memory
    // running out) is reported as the module's failure and gives false.
    bool LoadModule(TModuleItem *module);
    // All-books mode: loads every module; one that fails leaves the catalogue
    // (ModuleDropped is called with its index first).
    void LoadAllModules(TClassesList<TModuleItem> &modules);
    // Fills the class list for module `index` of the catalogue, or, in
    // on-demand mode, from the current module folder's "bibleqt.ini". False
    // when the description cannot be read or is not usable (reported).
    bool LoadBibleIndex(int index, TClassesList<TModuleItem> &modules);
    // On-demand mode: the file offsets of the book's chapters, one per label.
    bool IndexBookChapters(const QString &bookFile, QList<TChapterLabel> &labels);
    // On-demand mode: the verses of chapter `chapter` with their numbers.
    bool ReadChapterVerses(const QString &bookFile, const QList<TChapterLabel> &labels, int chapter,
                           QStringList &verses);

    // All-books mode: a book without chapters whose file the module folder
    // lacks, or that holds no text, is no regular file or cannot be read, is
    // reported as missing with that reason (a module read from its container
    // does not report it), once in a run; nothing for a book that has its
    // file. Nothing on the way can block.
    void NameMissingBookFile(const TModuleItem &module, const TBook &book);

    // Shows which module is being loaded.
    virtual void ShowLoadingCaption(const QString &moduleName);
    // Applies the module's font to the lists and the preview.
    virtual void ApplyModuleFont(int index);

protected:
    // What the reading reports; the main window shows it.
    virtual void LoadingStarted();
    virtual void LoadingFinished();
    virtual void ProgressStart(int total);
    virtual void ProgressStep();
    // Records the file in MissingBookFiles.
    virtual void ReportMissingBookFile(const QString &moduleName, const QString &file, TBookFileFault reason);
    virtual void ModuleDropped(qsizetype index);
    virtual void ReportIniOpenFailed(const QString &iniPath);
    // `indexing`: the chapters of the book were to be found, else one was to be read.
    virtual void ReportBookOpenFailed(const QString &bookFile, bool indexing);
    virtual void ReportLoadBibleIndexError(const QString &message);
    // A module that cannot be opened, with its folder (or file) and the reason.
    virtual void ReportModuleNotOpened(const QString &path, const QString &reason);

private:
    // Reads the module keys shared by the full and the on-demand reading.
    struct ClassKeys
    {
        bool OldTestament = false, NewTestament = false, Apocrypha = false;
    };
    // How the description and the books are decoded.
    void readEncoding(QIODevice &ini);
    // The book about to be read is UTF-8 (else in CodePage): the signs in its bytes.
    void setBookEncoding(bool utf8);
    ClassKeys readSignsAndClasses(QIODevice &ini, bool emptySignThrows);
    // Opens a book for on-demand reading; a book that cannot be opened is reported.
    bool openBook(BookFileReader &reader, const QString &bookFile, bool indexing);
    void clearClassList();

    class ProgressRelay : public TLoadProgress
    {
    public:
        explicit ProgressRelay(TBibleQtReader &reader) : m_reader(reader) {}
        void Start(int total) override { m_reader.ProgressStart(total); }
        void Step() override { m_reader.ProgressStep(); }

    private:
        TBibleQtReader &m_reader;
    };
    ProgressRelay m_progress{*this};
    // The chapter and verse signs in the bytes of the description.
    QByteArray m_chapterSign, m_verseSign;
};
