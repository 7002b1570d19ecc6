#pragma once
// The operator's main window and the one global MainForm. The window reads
// the text modules through the module folder reader it is built on
// (TBibleQtReader, whose reading state and class lists are its fields) and
// shows what the reading reports: boxes from its message tables, and signals
// for the splash, the settings dialog and the missing-files window.
#include "core/ClassesListUnit.h"
#include "modules/BibleQtUnit.h"
#include "modules/ModuleItemUnit.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>

class QLineEdit;
class QListWidget;
class QTabBar;

// The main window's localisable texts ("TextMessages") and error texts
// ("ErrorMessages"), read by index; each ends with "ENDOFMESSAGES".
extern QStringList MainTextMessages;
extern QStringList MainErrorMessages;

class TMainForm : public QMainWindow, public TBibleQtReader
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

private:
    QList<TChapterLabel> chapterLabels() const;
};

// The main window while it exists, else null.
extern TMainForm *MainForm;
