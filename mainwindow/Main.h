#pragma once
// The operator's main window and the one global MainForm. The window reads
// the text modules through the module folder reader it is built on
// (TBibleQtReader, whose reading state and class lists are its fields) and
// shows what the reading reports: boxes from its message tables, and signals
// for the splash, the settings dialog and the missing-files window. It keeps
// the module catalogue (its own Bible modules and the modules it hands to the
// plug-in pages), owns the index builder and installs modules dropped on it.
#include "core/ClassesListUnit.h"
#include "mainwindow/PluginBaseUnit.h"
#include "modules/BibleQtUnit.h"
#include "modules/CreateIDXThreadUnit.h"
#include "modules/ModuleItemUnit.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <memory>

class QDragEnterEvent;
class QDropEvent;
class QLineEdit;
class QListWidget;
class QTabBar;
class QTabWidget;

// The main window's localisable texts ("TextMessages") and error texts
// ("ErrorMessages"), read by index; each ends with "ENDOFMESSAGES".
extern QStringList MainTextMessages;
extern QStringList MainErrorMessages;

class TMainForm : public QMainWindow, public TBibleQtReader, public TIndexBuilderHost
{
    Q_OBJECT
public:
    // Item data of LBClass entries (group kind) and LBChapter entries (file offset).
    static constexpr int GroupKindRole = Qt::UserRole;
    static constexpr int ChapterOffsetRole = Qt::UserRole;

    explicit TMainForm(QWidget *parent = nullptr);
    ~TMainForm() override;

    // The Bible-text module catalogue; a tab of CTSBooks per module, same order.
    TClassesList<TModuleItem> BibleModules;
    // First and second translation in BibleModules; -1 for none.
    int ModuleIndex = -1;
    int SecondModuleIndex = -1;
    QString SecondModuleFolder;
    // The LBClass entry handled last; -1 makes the next click refresh fully.
    int LastClassIndex = -1;
    // Font family of the lists that show module text.
    QString ListFontName = QStringLiteral("Arial");

    QListWidget *LBClass = nullptr;
    QListWidget *LBBook = nullptr;
    QListWidget *LBChapter = nullptr;
    QListWidget *LBVerse = nullptr;
    QListWidget *LBSearchRes = nullptr;
    QLineEdit *EBookFastInput = nullptr;
    QLineEdit *EVersFastInput = nullptr;
    QLineEdit *ESearch = nullptr;
    QTabBar *CTSBooks = nullptr;
    // Page 0 the Bible page, page 1 the Text page, then one page per plug-in frame.
    QTabWidget *MainPageControl = nullptr;
    QWidget *TSBible = nullptr;
    QWidget *TSText = nullptr;

    // Puts the texts of the message tables where the modules read them (the
    // class names, the container reader's box); again after a language change.
    void ApplyMessageTexts();

    // Loads every module of BibleModules (all-books mode); a module that
    // fails leaves the catalogue together with its tab.
    void LoadAllModules();
    // Refills LBClass for module `index` (or, on demand, from the current
    // module folder) and points the class book lists at its books.
    bool LoadBibleIndex(int index);
    // On demand: the file offsets of the book's chapters go into the items of LBChapter.
    bool IndexBookChapters(const QString &bookFile);
    // On demand: appends the verses of the chapter selected in LBChapter to the list.
    void ReadChapterVerses(const QString &bookFile, QListWidget *list);

    void ShowLoadingCaption(const QString &moduleName) override;
    void ApplyModuleFont(int index) override;
    // The font family a module's text is shown in: its own when it asks for
    // one, else the lists' font.
    QString ModuleFontName(int index) const;

    // The module catalogue. Rebuilds the Bible module list and every plug-in
    // frame's list from the enabled module paths of the settings, in their
    // order, and refills the module tabs of the current page. Records of
    // `reuse` whose path is still configured are taken over (their slots
    // become null); what is left there stays the caller's to free. The index
    // builder is stopped first.
    void BuildModuleList(TClassesList<TModuleItem> *reuse = nullptr);
    // Moves every record of the module lists into target, leaving null
    // slots; stops the index builder first, since it reads those lists.
    void TakeModuleItems(TClassesList<TModuleItem> &target);
    // All-books mode only: a search thread for every module whose word index
    // is current, a mark for the index builder on the others; then the
    // builder is woken.
    void StartSearchThreads();
    // One module: its search thread when its index is current and opens,
    // else the mark for the builder (an old search thread stays until then).
    void StartModuleSearch(TModuleItem *item);
    // Ends and frees the index builder, serving its calls into this thread
    // meanwhile. Nothing when there is none.
    void StopIndexThread();
    // Resumes the index builder, creating it first when there is none.
    void WakeIndexThread();
    TCreateIDXThread *IndexThread() const { return m_indexThread.get(); }
    // The first registered frame of that name (exact), or null.
    TPluginFrame *FindPluginFrame(const QString &name) const;

    // Installation of dropped modules: the window comes to the front, every
    // path is installed in turn, then the search machinery starts again.
    void WMDropFiles(const QStringList &paths);
    // A folder installs what lies directly inside it (the module folder's
    // "bibleqt.ini", ".lmm" files); a file installs itself. Says so when
    // nothing there is a module.
    void InstallDroppedPath(const QString &path);
    enum TInstallResult { irNotModule, irNotInstalled, irInstalled };
    // Installs "bibleqt.ini" (its folder) or a ".lmm" file after asking
    // whether to copy it into the data folder or to use it where it lies;
    // adds it to the module paths and rebuilds the catalogue.
    TInstallResult InstallModule(const QString &path);

    // Pages. Gives every registered plug-in frame its page.
    void CreatePluginPages();
    // The frame of the page shown, null on the Bible and Text pages.
    TPluginFrame *ActivePluginFrame() const;
    // "Bible", "Text" or the shown frame's name: the section of the mode's style.
    QString CurrentModeName() const;
    // 0 the Bible page, 1 the Text page; other values are ignored.
    void ShowPage(int page);
    // Nothing for a frame that has no page.
    void ShowPluginPage(TPluginFrame *frame);
    void MainPageControlChanging();
    void MainPageControlChange();
    // One tab per module (long names when the mode's style asks for them),
    // the first tab selected without change events.
    void FillModuleTabs(const TClassesList<TModuleItem> &modules, int tabIndex, int tabIndexSecond);
    // The search panel of module `index` of the mode's list follows its index state.
    void UpdateSearchPanel(int index);

    // What the index builder uses of the window.
    QList<TClassesList<TModuleItem> *> IndexModuleLists() override;
    void UpdateIndexProgress() override;
    // The result event of every search thread.
    void SearchDone(TSearchStringThread *sender, const TReferenceList &results) override;
    void IndexDamaged(TSearchStringThread *sender) override;

signals:
    // "Загрузка: <module>" while a module is being read.
    void loadingCaptionChanged(const QString &text);
    // Loading of the catalogue begins: the secondary progress bars show.
    void loadingStarted();
    // It ended: the secondary bars hide, the caption clears, the start-up
    // progress advances.
    void loadingFinished();
    // Progress inside one module (books of a folder, branches of a cache).
    void loadingProgressStarted(int total);
    void loadingProgressStepped();
    // A book file a module lists is missing (module title, full path).
    void bookFileMissing(const QString &moduleName, const QString &file);
    // A search thread delivered its result (the list is the receiver's to copy).
    void searchDone(TSearchStringThread *sender, const TReferenceList &results);
    // The search panel is to show the index state of module `index` of the mode's list.
    void searchPanelUpdated(int index);
    // An installed module is being read: the progress window (no cancel
    // button, bar at 0 of 0) shows until the second signal.
    void installLoadStarted();
    void installLoadFinished();

protected:
    void LoadingStarted() override;
    void LoadingFinished() override;
    void ProgressStart(int total) override;
    void ProgressStep() override;
    void ReportMissingBookFile(const QString &moduleName, const QString &file) override;
    void ModuleDropped(qsizetype index) override;
    void ReportIniOpenFailed(const QString &iniPath) override;
    void ReportBookOpenFailed(const QString &bookFile, bool indexing) override;
    void ReportLoadBibleIndexError(const QString &message) override;

    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QList<TChapterLabel> chapterLabels() const;
    TSearchStringThread *newSearchThread(const QString &indexFile);
    // The record of that module path, found without regard to letter case, or null.
    TModuleItem *findModuleByPath(const QString &path) const;
    // Asks entry `text` of the text table (its "%s" the module's label) with
    // entry `caption` as caption; the answer.
    int askInstall(int text, int caption, const QString &label, bool withCancel);

    std::unique_ptr<TCreateIDXThread> m_indexThread;
    // The builder StopIndexThread is waiting for, while it waits.
    TCreateIDXThread *m_stoppingIndexThread = nullptr;
    // Frames this window has given a page (it frees them with itself).
    QList<TPluginFrame *> m_pluginPages;
};

// The main window while it exists, else null.
extern TMainForm *MainForm;
