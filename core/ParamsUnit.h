#pragma once
// The settings store: the one TParams object `Params`, bound to "Lumiscript.ini"
// in the data folder. It reads every key of its sections once, when built, into
// plain fields that the rest of the program reads and changes directly, and
// writes them back on Save, at a few immediate points and when it is destroyed.
// It also owns the display style of each kind of text (TPluginParams), the
// mirror-output targets (TDoubleMonitor) and the thumbnail caches of the picture
// and template folders, whose background passes it runs one after another.
#include "core/ClassesListUnit.h"
#include "core/SlideParamsUnit.h"
#include "core/Thumbs.h"
#include "platform/IniFile.h"
#include "platform/MessageKinds.h"
#include "platform/MonitorsUnit.h"
#include "platform/SyncObjs.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>


// What the store tells whoever owns it: a settings file it could not read or
// write, in the words and kind of box to tell it with. The store shows nothing
// itself, so that it runs where no window may open (a worker, a test, a tool).
struct TParamsError
{
    QString Text;
    QString Caption;
    MsgIcon Kind = MsgIcon::Warning;
};

class TParamsHost
{
public:
    virtual ~TParamsHost() = default;
    virtual void ParamsError(const TParamsError &error) = 0;
};

// A loaded slide template; declared with the slide surfaces, which sit above
// this library, so a style only holds it.
class TAnimScheme;

// Paths stored in the settings file, each with one flag: a module's "enabled",
// a picture folder's "search subfolders" mark.
class TPathList
{
public:
    qsizetype Count() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    const QString &Strings(qsizetype index) const;
    void SetString(qsizetype index, const QString &path);
    bool Flag(qsizetype index) const;
    void SetFlag(qsizetype index, bool flag);
    // Appends and returns the new index.
    qsizetype Add(const QString &path, bool flag = false);
    void Insert(qsizetype index, const QString &path, bool flag = false);
    void Delete(qsizetype index);
    void Exchange(qsizetype a, qsizetype b);
    void Clear() { m_entries.clear(); }
    // First entry equal to the path without regard to letter case, or -1.
    qsizetype IndexOf(const QString &path) const;

private:
    struct Entry
    {
        QString path;
        bool flag = false;
    };
    void check(qsizetype index) const;
    QList<Entry> m_entries;
};

// The display styles (settings sections) of the Bible and the Text page;
// a plug-in page's style bears the plug-in's name.
inline const QString BibleModeName = QStringLiteral("Bible");
inline const QString TextModeName = QStringLiteral("Text");

// The display style of one kind of text, one section of the settings file:
// "Bible", "Text", or the name of a plug-in page.
class TPluginParams
{
public:
    TPluginParams() = default;
    // Writes the section (see the writers below) when bound to a file.
    ~TPluginParams();
    TPluginParams(const TPluginParams &) = delete;
    TPluginParams &operator=(const TPluginParams &) = delete;

    // Reads every key of the section with its default; nothing without a file or section.
    void Load();
    // The style values the operator changes in the main window, the font
    // pop-up or a plug-in page.
    void SaveStyle();
    // Font names, font switches, line interval and the tenth-verse separator;
    // written only when the settings dialog is confirmed.
    void SaveFonts();
    void SaveBackground();
    // None of the writers flushes the file.

    TMemIniFile *Ini = nullptr; // the settings file, not owned
    QString Section;
    // Run-time only: the background picture last copied to the output for
    // this kind and the aspect switch it was copied with.
    int BackgrPictureIndex = 0;
    bool BackgrPictureAspect = false;
    // The kind's loaded slide template, owned; empty (null) until the
    // template library has made it (see CreateScheme).
    std::shared_ptr<TAnimScheme> Scheme;
    TSlideParams SlideParams;
    int defmoduletabindex = 0;
    int defmoduletabindexsecond = 0;
    // The same two translations by the configured path of their module
    // (relative to the data folder inside it), which a module missing at one
    // start does not hand to another as its place in the list would; empty
    // when not known (files of before: the positions stand) and for no
    // second translation. Kept in the Bible section alone.
    QString defmodulepath;
    QString defmodulepathsecond;
    QString DefaultScheme;
    QString BackgrFileName;
    int TranslNameLen = 0;
    bool PageSubDivide = false;
    bool VersSubDivide = false;
    bool LinkPreviewAndSlide = false;
    bool WordWrap = false;
    int LinesStyle = 0;
    int List1Height = 0, List1Width = 0, List2Width = 0, List3Width = 0;
    bool SlideBackGroundAspectRatio = false;
    bool SeparatorTenLine = false;
    bool WhiteGrayGrid = false;

    // Makes the empty template holder of every new style. Set by the library
    // that declares TAnimScheme before the styles are created; while it is
    // unset, Scheme stays null.
    static std::shared_ptr<TAnimScheme> (*CreateScheme)();
};

// One mirror-output target: a monitor, or (Monitor 256) a rectangle of its own.
// The mirror windows and the settings dialog's test screens that show where a
// target lies are the output layer's (output/MirrorFormsUnit, output/TestScreenUnit).
class TDoubleMonitor
{
public:
    static constexpr int CustomRect = 256;

    TDoubleMonitor() = default;
    ~TDoubleMonitor() = default;
    TDoubleMonitor(const TDoubleMonitor &) = delete;
    TDoubleMonitor &operator=(const TDoubleMonitor &) = delete;

    // Copies the target (not a test screen) and raises the size to at least
    // 320 x 240.
    void Assign(const TDoubleMonitor &source);

    int Monitor = -1; // index in the screen's monitor list; -1 none chosen
    bool Enabled = false;
    int Left = 0, Top = 0, Width = 0, Height = 0;
    bool TestScreenVisible = false; // run-time only
};

class TParams
{
public:
    // "Lumiscript.ini" of DataFolder, the first monitor as the screen reports it.
    TParams();
    // The given file and first-monitor size (tests, other folders).
    TParams(const QString &iniFileName, const QSize &firstMonitor);
    // Writes the window keys and every style's section, then the file; a
    // failed write shows the save-error box.
    ~TParams();
    TParams(const TParams &) = delete;
    TParams &operator=(const TParams &) = delete;

    // Writes the settings dialog's keys, the mirror list, the current style's
    // fonts, the picture and module lists, the hotkeys, then the file.
    void Save();
    // Erases [BiblePath] and writes BiblePaths; does not flush.
    void SaveBiblePaths();
    // Writes CommonBackgrFileName; does not flush.
    void SaveCommonBackground();
    // Writes the file; a failure is told to the host in the save-error texts
    // and goes no further.
    void UpdateIniFile();

    // A new style bound to the section, read from the file and appended to
    // PluginParamsList (an existing style of that section is not looked for).
    TPluginParams *AddPluginParams(const QString &section);
    // The first style whose section is the name exactly (letter case counts), or null.
    TPluginParams *FindPluginParams(const QString &section) const;

    // Size of the first monitor the store was built with.
    QSize FirstMonitor() const { return m_firstMonitor; }

    // Whether the folder is one of PicturePaths, respectively of
    // PictureSubfolders: both sides expanded from the data folder and
    // compared without regard to letter case; a trailing separator counts.
    bool IsPicturePath(const QString &folder) const;
    bool IsPictureSubfolder(const QString &folder) const;

    // Thumbnail caches, GUI thread. Drops every cache (stopping its pass) and
    // makes one for each picture folder, each found picture subfolder and each
    // template's picture folder, in that order; then starts the first one whose
    // folder exists. The end of each pass starts the next such one.
    void RebuildThumbnails();
    // Appends a cache of 192 x 192 thumbnails of ".png" and ".jpg" files for the
    // folder, its pass waiting for its turn.
    void AddThumbnail(const QString &folder);
    // The handler of finished requests, for every cache now and later.
    void SetOnImgLoad(TImgLoadEvent handler);
    // Hold and release every cache while the output animates; repeated calls
    // do nothing more.
    void PauseThumbnails();
    void ResumeThumbnails();
    // The last cache whose folder is the file's folder (letter case ignored,
    // '\' read as '/', with or without a trailing separator); null for none and
    // for an empty name. A thread other than the GUI thread holds Lock from the
    // look-up until it is done with the cache and its picture: a rebuild
    // frees the caches only after it has had Lock.
    TThumbnail *FindFolderThumbnail(const QString &fileName) const;
    // The caches in order. Changed only by the operations above (the passes
    // read the list under Lock).
    const TClassesList<TThumbnail> &Thumbnails() const { return m_thumbnails; }

    // The handler given to every cache; empty until the main window sets it.
    TImgLoadEvent ImgLoadHandler;
    // Index of the cache started last; guarded by Lock.
    int ActiveThumbnail = -1;
    // Guards the hand-over between the thumbnail generators and the list of
    // caches while it changes.
    mutable TCriticalSection Lock;
    std::unique_ptr<TMemIniFile> Ini;

    // The fields of the keys; their defaults, bounds and writers are those of
    // the key table in ParamsUnit.cpp.
    bool shownotfoundwin = false;
    bool OldStyleRender = false;
    int width = 0;
    int height = 0;
    bool winmax = false;
    int left = 0;
    int top = 0;
    int searchpanelwidth = 0;
    float PlanWidth = 0;
    QString pathbible;
    TPathList BiblePaths; // flag: the module is enabled
    bool loadallbooks = false;
    bool SetMainformForeground = false;
    int OutScreenWidth = 0;
    int OutScreenHeight = 0;
    int monitor = 0;
    int CustomLeft = 0, CustomTop = 0, CustomWidth = 0, CustomHeight = 0;
    float percentfillingpage = 0;
    bool showversbypressdown = false;
    int AnimTimerFreq = 0;
    int PreviewLatency = 0;
    int CrossfadeTime = 0;
    int HideSlideTime = 0;
    bool ShowVersNum = false;
    bool ShowExtraQuoteVersNum = false;
    TPathList PicturePaths; // flag: the folder carries the subfolder mark
    QStringList PictureSubfolders; // found by the picture scan, never stored
    bool showbgrimgmedium = false;
    const QString ListFontName = QStringLiteral("Arial");
    bool ShowCommonBackGr = false;
    QString screenshotfolder;
    bool ShowFPS = false;
    int SelectViewPortMode = 0;
    int RealViewportPos = 0;
    TColor ActiveInputFieldColor = 0;
    int GUI_FontSize = 0;
    QString CommonBackgrFileName;
    QString SongsEndChunkPostText;
    bool DebugInterval = false;
    int FISlideBGWidth = 0, FISlideBGHeight = 0;
    int FICommonBGWidth = 0, FICommonBGHeight = 0;
    bool CommonBackGroundAspectRatio = false;
    int ThumbsMode = 0;
    // Recipient of crash reports sent from the crash-report dialog; empty
    // leaves the recipient to the user.
    QString SupportAddress;
    TClassesList<TPluginParams> PluginParamsList;
    QStringList HotKeys; // "name=value" lines of [HotKeys]
    TClassesList<TDoubleMonitor> DoubleMonitors;
    // Set by PauseThumbnails until ResumeThumbnails.
    bool ThumbsPaused = false;

    // Text (entry 0) and caption (entry 1) of the box shown when the file
    // cannot be written; empty until SetParamsErrorTexts.
    QStringList ErrorTexts;
    // Who is told when the file cannot be read or written: the program shows
    // it in a box. Null: nobody is told, and the store goes on as it would.
    TParamsHost *Host = nullptr;

    // A settings file that exists but was not read (beyond its bound, or
    // unreadable) is told once, at start-up: which file, why, and that it is
    // left as it is. The flushes that then fail on it are not told again.
    void ReportRefusedFile();

private:
    // Runs on the thread of the pass that ended: starts the next cache in
    // order whose folder exists.
    void ThumbnailFinished();
    void clearThumbnails();

    // One key of the store's own sections, or a section read and written
    // whole: the table in ParamsUnit.cpp drives the reading and both writers.
    struct TStoredKey;
    static const std::vector<TStoredKey> &storedKeys();
    static const TStoredKey &storedKey(const char *key);
    void readAll();
    void readKey(const TStoredKey &key);
    void writeKey(const TStoredKey &key);
    // The keys of one writer (Save, the store's end), in that writer's order.
    void writeKeys(int TStoredKey::*place);

    void readPathList(const QString &section, TPathList &list, bool skipEmpty);
    void writePathList(const QString &section, const TPathList &list);
    void readBiblePaths();
    void readPicturePaths();
    void writePicturePaths();
    void readHotKeys();
    void writeHotKeys();
    void readDoubleMonitors();
    void writeDoubleMonitors();
    void writeCurrentFonts();

    QSize m_firstMonitor;
    TClassesList<TThumbnail> m_thumbnails;
    bool m_refusalReported = false;
};

// The settings store of the running program (null before the start-up builds
// it and after it is gone).
extern TParams *Params;

// The style of the kind on the main window's active page; null until the main
// window sets it. Save writes its fonts.
extern TPluginParams *CurrentPluginParams;

// Params->FindFolderThumbnail; null without a settings store.
TThumbnail *FindFolderThumbnail(const QString &fileName);

// The main window's localised text and caption for a failed settings save.
void SetParamsErrorTexts(const QString &text, const QString &caption);

// The animation rate held to what the timers can run: 1 to 1000 Hz. The
// timers tick every 1000 / rate ms, so a rate above 1000 would give a 0 ms
// interval (a busy loop) and one of 0 or below divides by zero; such a rate
// becomes 1000, and one of 0 or below the default 30.
inline constexpr int DefaultAnimTimerFreq = 30, MaxAnimTimerFreq = 1000;
int HeldAnimTimerFreq(int hz);

// The settings file's name inside the data folder.
inline constexpr const char *SettingsFileName = "Lumiscript.ini";
// The settings file is a few kilobytes; one larger than this is not read (and
// so never written back): the settings start from their defaults.
inline constexpr qint64 SettingsFileMaxSize = 16 * 1024 * 1024;

// Size of the first monitor (index 0, Monitors::Rects); 800 x 600 when there
// is none.
QSize FirstMonitorSize();

// The output monitor (numbered from 1, 0 the custom rectangle) of a settings
// file that names none: with a second monitor connected the projector is
// taken to be the last one that is not the primary, so that the first show
// reaches the audience and not the operator's own screen.
int FirstStartOutputMonitor(const QList<Monitors::TMonitor> &monitors);
