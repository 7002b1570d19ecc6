#include "modules/BibleQtUnit.h"

#include "core/FileUnit.h"
#include "core/FoldersUnit.h"
#include "core/TextUnit.h"
#include "platform/CodePage.h"
#include "platform/Exceptions.h"
#include "platform/FileUtils.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// A book file inside the module folder (empty when its name leads out of it:
// such a file counts as missing), and the path the missing-files window names.
struct TBookFilePath
{
    QString Resolved;
    QString Named;
};

TBookFilePath bookFilePath(const QString &folder, const QString &name)
{
    TBookFilePath path;
    path.Resolved = FileUtils::resolveInside(folder, name);
    path.Named = path.Resolved.isEmpty() ? folder + name : path.Resolved;
    return path;
}

// A book file of no text (0 bytes, or only a byte order mark, blanks and
// line ends) holds no chapter: it is as good as missing, and told as such.
bool holdsNoText(QByteArrayView text)
{
    if (text.startsWith("\xEF\xBB\xBF"))
        text = text.sliced(3);
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

// Why a book file that gave no text gave none. Only the reason depends on
// these looks at the entry; the reading itself never blocks (a named pipe or
// a device is refused when opened, whatever the entry is by then).
TBookFileFault faultOf(const QString &resolved, const QByteArray &data)
{
    if (!data.isNull())
        return TBookFileFault::Empty;
    if (resolved.isEmpty())
        return TBookFileFault::NotFound;
    const QFileInfo entry(resolved);
    if (!entry.exists())
        return TBookFileFault::NotFound;
    return entry.isFile() ? TBookFileFault::Unreadable : TBookFileFault::NotRegular;
}

// The whole book file, or what is wrong with it: true when it holds text.
bool readBookFile(const QString &resolved, QByteArray &data, TBookFileFault &fault)
{
    data = resolved.isEmpty() ? QByteArray() : LoadFileToBuffer(resolved);
    if (!data.isNull() && !holdsNoText(BookText(data)))
        return true;
    fault = faultOf(resolved, data);
    return false;
}

// The same for a book read from the container; a file large enough for text
// is not read.
bool bookFileFault(const QString &resolved, TBookFileFault &fault)
{
    const QFileInfo entry(resolved);
    if (entry.isFile() && entry.size() > BookFileMaxSize) {
        fault = TBookFileFault::Unreadable;
        return true;
    }
    if (entry.isFile() && entry.size() > 4096)
        return false;
    QByteArray data;
    return !readBookFile(resolved, data, fault);
}

// Chapter numbers are 16-bit in references, and a damaged count must not make
// the reader build millions of empty records.
constexpr int MaxChapters = 32767;

bool firstIsYes(const QByteArray &value)
{
    return !value.isEmpty() && (value[0] == 'Y' || value[0] == 'y');
}

bool firstIsUpperYes(const QByteArray &value)
{
    return value.startsWith('Y');
}

bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isFolderPath(const QString &path)
{
    return path.endsWith(QLatin1Char('/'));
}

struct BookKeys
{
    QString PathName;
    QString FullName;
    QStringList ShortNames;
    qint32 ChapterQty = 0;
};

// The next book entry of "bibleqt.ini"; false once the entries have run out.
bool readBookKeys(QIODevice &ini, const TModuleEncoding &encoding, BookKeys &book)
{
    QByteArray path;
    if (!ReadNextBookPath(ini, path))
        return false;
    book.PathName = FileUtils::toSlashes(encoding.Decode(path));
    book.FullName = encoding.Decode(ReadNextKeyValue("FullName", ini));
    book.ShortNames = encoding.Decode(ReadNextKeyValue("ShortName", ini)).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    book.ChapterQty = qBound(0, StrToIntDef(ReadNextKeyValue("ChapterQty", ini), 0), MaxChapters);
    return true;
}

TBook *newBook(const BookKeys &keys, qint32 group)
{
    auto *book = new TBook;
    book->Group = group;
    book->PathName = keys.PathName;
    book->FullName = keys.FullName;
    book->ShortNames = keys.ShortNames;
    book->ChapterQty = keys.ChapterQty;
    return book;
}

} // namespace

qint32 BookGroupKind(int index, int bookQty, bool oldTestament, bool newTestament, bool apocrypha)
{
    const int oldEnd = oldTestament ? qMin(39, bookQty) : 0;
    const int newEnd = newTestament ? qMin(oldEnd + 27, bookQty) : oldEnd;
    const int apocryphaEnd = apocrypha ? bookQty : newEnd;
    if (index < oldEnd)
        return 1;
    if (index < newEnd)
        return 2;
    if (index < apocryphaEnd)
        return 3;
    return 4;
}

bool ReadModuleNames(const QString &path, QString &name, QString &shortName, qint32 &kind, TCacheModule *cache)
{
    const QString p = FileUtils::toSlashes(ExpandDataPath(path));
    const QFileInfo info(p);
    QString iniPath;
    if (info.fileName().compare(ModuleDescriptionName, Qt::CaseInsensitive) == 0)
        iniPath = FileUtils::resolveCaseInsensitive(info.path(), info.fileName());
    else if (info.isDir())
        iniPath = ModuleDescriptionOf(p);
    QFile ini;
    if (!iniPath.isEmpty() && OpenModuleDescription(ini, iniPath)) {
        const TModuleEncoding encoding = ReadModuleEncoding(ini);
        name = encoding.Decode(ReadKeyValue("BibleName", ini));
        shortName = encoding.Decode(ReadKeyValue("BibleShortName", ini));
        const int books = StrToIntDef(ReadKeyValue("BookQty", ini), 0);
        kind = mkBibleText;
        return books != 0 && (!name.isEmpty() || !shortName.isEmpty());
    }
    if (!cache)
        return false;
    const bool current = cache->CheckCache(p, name, shortName);
    if (cache->Header.HasMagic && (cache->Header.Kind == mkBibleText || cache->Header.Kind == mkSongbook))
        kind = cache->Header.Kind;
    return current;
}

bool ReadBibleQtNames(const QString &path, TModuleItem *item, QString &shortName)
{
    qint32 kind = 0;
    return ReadModuleNames(path, item->Name, shortName, kind, nullptr);
}

TBibleQtReader::TBibleQtReader() : CacheModule(std::make_unique<TCacheModule>())
{
    CacheModule->Progress = &m_progress;
}

TBibleQtReader::~TBibleQtReader() = default;

void TBibleQtReader::readEncoding(QIODevice &ini)
{
    ModuleEncoding = ReadModuleEncoding(ini);
    DefaultEncodingUtf8 = ReadKeyValue("DefaultEncoding", ini).compare("utf-8", Qt::CaseInsensitive) == 0;
    ModuleIsUtf8 = ModuleEncoding.Utf8;
    CodePage = ::CodePage::fromCharset(ModuleEncoding.Charset);
}

void TBibleQtReader::setBookEncoding(bool utf8)
{
    ModuleIsUtf8 = utf8;
    // A sign is matched in the book's bytes: written in the description's
    // encoding, it is carried over when the book is in another one.
    auto inBook = [&](const QByteArray &sign) {
        if (utf8 == ModuleEncoding.Utf8)
            return sign;
        const QString text = ModuleEncoding.Decode(sign);
        return utf8 ? text.toUtf8() : ::CodePage::encode(text, CodePage);
    };
    ChapterSign = inBook(m_chapterSign);
    // Tags are compared with their ASCII letters upper-cased.
    VerseSign = inBook(m_verseSign).toUpper();
}

TBibleQtReader::ClassKeys TBibleQtReader::readSignsAndClasses(QIODevice &ini, bool emptySignThrows)
{
    ClassKeys keys;
    keys.OldTestament = firstIsUpperYes(ReadKeyValue("OldTestament", ini));
    keys.NewTestament = firstIsUpperYes(ReadKeyValue("NewTestament", ini));
    keys.Apocrypha = firstIsUpperYes(ReadKeyValue("Apocrypha", ini));
    StrongNumbers = firstIsYes(ReadKeyValue("StrongNumbers", ini));
    ChapterZero = firstIsYes(ReadKeyValue("ChapterZero", ini));

    m_chapterSign = ReadKeyValue("ChapterSign", ini);
    // A tag name given without its bracket ("h4") gets it; a sign that starts
    // otherwise is a mark of the text itself ("%{Глава`}") and is matched as
    // written.
    if (!m_chapterSign.isEmpty() && isAsciiLetter(m_chapterSign.front()))
        m_chapterSign.prepend('<');
    m_verseSign = ReadKeyValue("VerseSign", ini);
    if (!m_verseSign.isEmpty()) {
        if (!m_verseSign.startsWith('<'))
            m_verseSign.prepend('<');
        if (!m_verseSign.endsWith('>'))
            m_verseSign.append('>');
    }
    setBookEncoding(ModuleEncoding.Utf8);
    if (emptySignThrows && (ChapterSign.isEmpty() || VerseSign.isEmpty()))
        throw EFormatError(QStringLiteral("\"%1\" is empty in %2")
                               .arg(ChapterSign.isEmpty() ? QStringLiteral("ChapterSign") : QStringLiteral("VerseSign"),
                                    CurrentModuleFolder + ModuleDescriptionName));
    return keys;
}

bool TBibleQtReader::ParseModuleFolder(TModuleItem *module)
{
    NoChapterReason.clear();
    module->Branches->Clear();
    const QString folder = ModulePathOf(module->Path);
    const QString iniPath = ModuleDescriptionOf(folder);
    QFile ini;
    if (!OpenModuleDescription(ini, iniPath)) {
        ReportIniOpenFailed(iniPath);
        return false;
    }

    readEncoding(ini);
    module->Bible = firstIsYes(ReadKeyValue("Bible", ini));
    module->Name = ModuleEncoding.Decode(ReadKeyValue("BibleName", ini));
    module->ShortName = ModuleEncoding.Decode(ReadKeyValue("BibleShortName", ini));
    if (TrimBlanks(module->ShortName).isEmpty())
        module->ShortName = module->Name.left(3);
    ShowLoadingCaption(module->Name);

    const ClassKeys classes = readSignsAndClasses(ini, false);
    module->StrongNumbers = StrongNumbers;
    module->ChapterZero = ChapterZero;
    module->Greek = firstIsYes(ReadKeyValue("Greek", ini));
    if (module->Greek)
        module->FontName = ModuleEncoding.Decode(ReadKeyValue("DesiredFontName", ini));
    module->Charset = ModuleEncoding.Charset;
    if (ChapterSign.isEmpty() || VerseSign.isEmpty())
        return false;

    // Read last among the module keys: the book entries follow it in file order.
    BookQty = StrToIntDef(ReadKeyValue("BookQty", ini), 66);
    if (BookQty == -1)
        return false;

    int total = 0;
    TBranch *branch = nullptr;
    BookKeys keys;
    for (int i = 0; i < qMin(BookQty, MaxModuleBooks) && readBookKeys(ini, ModuleEncoding, keys); ++i) {
        const qint32 kind = BookGroupKind(i, BookQty, classes.OldTestament, classes.NewTestament, classes.Apocrypha);
        if (!branch || branch->GroupKind != kind) {
            branch = module->Branches->AddNew();
            branch->GroupKind = kind;
            branch->Name = BranchGroupName(kind);
        }
        TBook *book = newBook(keys, kind);
        branch->Books.AddObject(book->FullName, book);
        ++total;
    }
    ini.close();
    // Nothing to read (no book entry, or "BookQty" 0): not a module, and no empty cache for it.
    if (total == 0)
        return false;

    ProgressStart(total);
    // Whether the books read promise chapters, and whether the sign opens any.
    bool chaptersDeclared = false, chapterFound = false;
    for (TBranch *b : *module->Branches) {
        for (qsizetype k = 0; k < b->Books.Count(); ++k) {
            TBook *book = b->Books.GetObject(k);
            book->ChapterLabels.clear();
            for (int c = 1; c <= book->ChapterQty; ++c)
                book->ChapterLabels.append({QString::number(c), TChapterLabel::NotFound});

            const TBookFilePath bookPath = bookFilePath(folder, book->PathName);
            QByteArray data;
            TBookFileFault fault = TBookFileFault::NotFound;
            if (!readBookFile(bookPath.Resolved, data, fault)) {
                ReportMissingBookFile(module->Name, bookPath.Named, fault);
                // No chapters, as the cache will give the book at the next start.
                book->ChapterQty = 0;
                continue;
            }
            const QByteArrayView text = BookText(data);
            setBookEncoding(IsUtf8Text(data) || DefaultEncodingUtf8 || ::CodePage::looksLikeUtf8(text));
            FindChapterOffsets(text, ChapterSign, book->ChapterLabels);
            chaptersDeclared = chaptersDeclared || book->ChapterQty > 0;
            chapterFound = chapterFound || std::any_of(book->ChapterLabels.cbegin(), book->ChapterLabels.cend(),
                                                       [](const TChapterLabel &l) { return l.Offset != TChapterLabel::NotFound; });
            for (int c = 0; c < book->ChapterQty; ++c)
                ReadChapterFromBuffer(*this, text, true, book->Chapters.AddNew()->Verses, c, book->ChapterLabels);

            if (ChapterZero) {
                // The introduction before chapter 1 is not a chapter; the
                // labels keep the offsets of the chapters that stay.
                if (book->Chapters.Count() > 0)
                    book->Chapters.Delete(0);
                if (!book->ChapterLabels.isEmpty())
                    book->ChapterLabels.removeFirst();
                for (qsizetype c = 0; c < book->ChapterLabels.size(); ++c)
                    book->ChapterLabels[c].Label = QString::number(c + 1);
                if (book->ChapterQty > 0)
                    --book->ChapterQty;
            }
            ProgressStep();
        }
    }

    // Not one chapter in any book: the sign does not fit the books. Said once
    // for the module rather than shown as a list of empty books; no cache is
    // made, so a mended module reads at the next start.
    if (chaptersDeclared && !chapterFound) {
        module->Branches->Clear();
        NoChapterReason = QStringLiteral("no book holds the chapter sign \"%1\" that \"%2\" gives")
                              .arg(ModuleEncoding.Decode(m_chapterSign), ModuleDescriptionName);
        return false;
    }

    // A cache that cannot be written (a read-only folder) only costs the
    // next start a new reading; the reason stays in CacheModule->LastError().
    CacheModule->SaveModule(module);
    return true;
}

bool TBibleQtReader::LoadModule(TModuleItem *module)
{
    CurrentModuleFolder = ModulePathOf(module->Path);
    ShowLoadingCaption(module->Name);
    if (module->Loaded)
        return true;
    NoChapterReason.clear();
    bool loaded = false;
    try {
        if (module->Cached) {
            loaded = CacheModule->LoadModule(module);
            // A folder's cache that cannot be used is made again from the folder.
            if (!loaded && isFolderPath(CurrentModuleFolder))
                loaded = ParseModuleFolder(module);
        } else {
            loaded = ParseModuleFolder(module);
        }
    } catch (const std::exception &) {
        // A book too large for the memory left, say: this module fails, the others load.
        module->Branches->Clear();
        ReportModuleNotOpened(CurrentModuleFolder, ExceptionText(std::current_exception()));
    }
    if (!loaded && !NoChapterReason.isEmpty())
        ReportModuleNotOpened(CurrentModuleFolder, NoChapterReason);
    module->Loaded = loaded;
    return loaded;
}

void TBibleQtReader::LoadAllModules(TClassesList<TModuleItem> &modules)
{
    if (!LoadAllBooks || modules.isEmpty())
        return;
    const QString keep = CurrentModuleFolder;
    LoadingStarted();
    for (qsizetype i = 0; i < modules.Count();) {
        if (LoadModule(modules[i])) {
            ++i;
            continue;
        }
        ModuleDropped(i);
        modules.Delete(i);
    }
    CurrentModuleFolder = keep;
    LoadingFinished();
}

void TBibleQtReader::clearClassList()
{
    for (TClassesStringList<TBook> &list : OnDemandBookLists)
        list.Clear();
    ClassBookLists.fill(nullptr);
    ClassEntries.clear();
    WholeEntry = weWholeBible;
}

bool TBibleQtReader::LoadBibleIndex(int index, TClassesList<TModuleItem> &modules)
{
    clearClassList();
    try {
        if (!LoadAllBooks) {
            QFile ini;
            if (!OpenModuleDescription(ini, ModuleDescriptionOf(CurrentModuleFolder)))
                return false;
            readEncoding(ini);
            const QByteArray bible = ReadKeyValue("Bible", ini);
            if (bible.startsWith('N') || bible.startsWith('n'))
                WholeEntry = weAll;
            const ClassKeys classes = readSignsAndClasses(ini, true);
            BookQty = StrToIntDef(ReadKeyValue("BookQty", ini), 66);

            BookKeys keys;
            for (int i = 0; i < qMin(BookQty, MaxModuleBooks) && readBookKeys(ini, ModuleEncoding, keys); ++i) {
                const qint32 kind =
                    BookGroupKind(i, BookQty, classes.OldTestament, classes.NewTestament, classes.Apocrypha);
                if (ClassEntries.isEmpty() || ClassEntries.back().GroupKind != kind) {
                    ClassBookLists[ClassEntries.size()] = &OnDemandBookLists[kind - 1];
                    ClassEntries.append({BranchGroupName(kind), kind});
                }
                if (ChapterZero && keys.ChapterQty > 0)
                    --keys.ChapterQty;
                TBook *book = newBook(keys, kind);
                OnDemandBookLists[kind - 1].AddObject(book->FullName, book);
            }
            return true;
        }

        if (index < 0 || index >= modules.Count())
            return true;
        const TModuleItem *module = modules[index];
        if (module->Kind == mkBibleText && !module->Bible)
            WholeEntry = module->Branches->Count() < 2 ? weNone : weAll;
        for (TBranch *branch : *module->Branches) {
            if (ClassEntries.size() == qsizetype(ClassBookLists.size()))
                break;
            ClassBookLists[ClassEntries.size()] = &branch->Books;
            // Named in the interface's language of now, not of when the
            // module was read.
            const QString name = BranchGroupName(branch->GroupKind);
            ClassEntries.append({name.isEmpty() ? branch->Name : name, branch->GroupKind});
        }
        ApplyModuleFont(index);
        return true;
    } catch (const Exception &e) {
        ReportLoadBibleIndexError(e.message());
        return false;
    }
}

bool TBibleQtReader::openBook(BookFileReader &reader, const QString &bookFile, bool indexing)
{
    const QString path = FileUtils::resolveInside(CurrentModuleFolder, bookFile);
    if (path.isEmpty() || !reader.Open(path)) {
        ReportBookOpenFailed(path.isEmpty() ? CurrentModuleFolder + bookFile : path, indexing);
        return false;
    }
    setBookEncoding(IsUtf8Text(reader.Head()) || DefaultEncodingUtf8 || reader.LooksLikeUtf8());
    return true;
}

bool TBibleQtReader::IndexBookChapters(const QString &bookFile, QList<TChapterLabel> &labels)
{
    BookFileReader reader;
    if (!openBook(reader, bookFile, true))
        return false;
    FindChapterOffsets(reader, ChapterSign, labels, ChapterZero ? 1 : 0);
    return true;
}

bool TBibleQtReader::ReadChapterVerses(const QString &bookFile, const QList<TChapterLabel> &labels, int chapter,
                                       QStringList &verses)
{
    BookFileReader reader;
    if (!openBook(reader, bookFile, false))
        return false;
    ReadChapterFromFile(*this, reader, labels, true, verses, chapter);
    return true;
}

void TBibleQtReader::ShowLoadingCaption(const QString &) {}
void TBibleQtReader::ApplyModuleFont(int) {}
void TBibleQtReader::LoadingStarted() {}
void TBibleQtReader::LoadingFinished() {}
void TBibleQtReader::ProgressStart(int) {}
void TBibleQtReader::ProgressStep() {}
void TBibleQtReader::ModuleDropped(qsizetype) {}
void TBibleQtReader::ReportIniOpenFailed(const QString &) {}
void TBibleQtReader::ReportBookOpenFailed(const QString &, bool) {}
void TBibleQtReader::ReportLoadBibleIndexError(const QString &) {}
void TBibleQtReader::ReportModuleNotOpened(const QString &, const QString &) {}

void TBibleQtReader::ReportMissingBookFile(const QString &moduleName, const QString &file, TBookFileFault reason)
{
    MissingBookFiles.append({moduleName, file, reason});
}

QString BookFileName(const TModuleItem &module, const TBook &book)
{
    return bookFilePath(ModulePathOf(module.Path), book.PathName).Named;
}

void TBibleQtReader::NameMissingBookFile(const TModuleItem &module, const TBook &book)
{
    if (book.ChapterQty > 0 || book.PathName.isEmpty())
        return;
    const TBookFilePath path = bookFilePath(ModulePathOf(module.Path), book.PathName);
    for (const TMissingBookFile &missing : MissingBookFiles)
        if (missing.File == path.Named)
            return;
    TBookFileFault fault = TBookFileFault::NotFound;
    if (bookFileFault(path.Resolved, fault))
        ReportMissingBookFile(module.Name, path.Named, fault);
}
