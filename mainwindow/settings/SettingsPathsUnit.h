#pragma once
// The page "&Пути" of the settings dialog: the module paths with their
// enabled flags (added one by one or found by a search of the computer), the
// picture folders with their subfolder flags and the screenshot folder, with
// its steps in the dialog's loading and OK.
#include "mainwindow/settings/SettingsUnit.h"
#include "platform/FileDialogUnit.h"

#include <QString>
#include <QStringList>

#include <memory>

class QEventLoop;
class QLabel;
class QLineEdit;
class QListWidget;
class QThread;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TCacheModule;
class TModuleSearch;

// The module path a file chosen in the add dialog stands for: the folder of
// a "bibleqt.ini" (any letter case) with a trailing '/', an ".lmm" file
// itself, in their real letter case; "" for any other file.
QString ChosenModulePath(const QString &file);

// The columns of the module list.
enum TModuleColumn { mcName = 0, mcShortName, mcIndex, mcPath, mcReadable };

class TSettingsPaths : public TSettingsPage
{
public:
    explicit TSettingsPaths(TSettingsForm &form);
    // A running search is cancelled and waited for.
    ~TSettingsPaths() override;

    // --- controls ------------------------------------------------------------
    QLabel *LBiblesPath = nullptr;
    // One row per module path; the check box is the enabled flag; the
    // hidden last column holds "1" for a readable module, else "0".
    QTreeWidget *LVBiblesPath = nullptr;
    QToolButton *SBCheckAll = nullptr;
    QToolButton *SBUnCheckAll = nullptr;
    QToolButton *SBAddBiblePath = nullptr;
    QToolButton *SBDelBiblePath = nullptr;
    QToolButton *SBUpBiblePath = nullptr;
    QToolButton *SBDownBiblePath = nullptr;
    QToolButton *SBSearchTexts = nullptr;
    QLabel *LBackPict = nullptr;
    // One folder per item, the item's Qt::UserRole true when its subfolders
    // are searched too.
    QListWidget *LBBackPict = nullptr;
    QToolButton *SBAddPath = nullptr;
    QToolButton *SBDelPath = nullptr;
    QToolButton *SBSubFolder = nullptr;
    QLabel *LScreenShotFolder = nullptr;
    QLineEdit *EScreenShotFolder = nullptr;
    QToolButton *PngSBAddScreenShotPath = nullptr;
    // The chooser that adds a module: its types, from "bibleqt.ini" and
    // ".lmm" files together.
    FileDialogRequest OpenDialogModules;

    // Folders read by the running search, whether it was cancelled, and
    // whether the module list is being filled at loading.
    int FSearchedFolders = 0;
    bool FSearchCancelled = false;
    bool FFillingModuleList = false;

    // --- the dialog's steps ----------------------------------------------------
    // Loading: the module paths with their enabled flags.
    void LoadModulePaths();
    // Loading: the picture folders with their subfolder flags.
    void LoadPictureFolders();
    // Loading: the screenshot folder.
    void LoadScreenShotFolder();
    // OK: the picture folders, the module paths (in list order, unticked
    // ones with 0), then the screenshot folder into the settings.
    void Store();

    // --- the module list ---------------------------------------------------------
    // A row for the module path, ticked as `enabled` says: its names, kind
    // and index state when it can be read, else "Не найдено" in grey (a
    // module away for one start keeps its state through OK).
    QTreeWidgetItem *AddModuleRow(const QString &path, bool enabled);
    // The path as the row stores it.
    QString ModulePath(int row) const;
    // Walks the computer for modules while the bottom panel shows its
    // progress; false when cancelled (the dialog closed, or "Отмена") or
    // nothing was found. `finds` gets the module folders and files.
    bool SearchModules(QStringList &finds);
    // The folder chooser over the dialog; "" when cancelled.
    QString BrowseForFolder(const QString &title, const QString &start);

    // --- handlers ------------------------------------------------------------
    // The page was shown: without a selected row the first is selected; the
    // list takes the focus.
    void TSPathShow();
    void LVBiblesPathChange();
    // Ins adds, Del removes, while their buttons are enabled; true when taken.
    bool LVBiblesPathKeyDown(int key);
    void SBAddBiblePathClick();
    void SBDelBiblePathClick();
    void SBUpBiblePathClick();
    void SBDownBiblePathClick();
    void SBCheckAllClick();
    void SBUnCheckAllClick();
    void SBSearchTextsClick();
    void BCancelSearchClick();
    void LBBackPictClick();
    void SBAddPathClick();
    void SBDelPathClick();
    void SBSubFolderClick();
    void PngSBAddScreenShotPathClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The main window's container reader, or one of the page's own without it.
    TCacheModule *moduleReader();
    void setAllChecked(bool checked);
    void addPictureFolder(const QString &folder, bool subfolders);
    void showSearchProgress();

    std::unique_ptr<TCacheModule> m_ownReader;
    // While a search runs: the walk, its thread and the wait for it.
    std::shared_ptr<TModuleSearch> m_search;
    std::unique_ptr<QThread> m_searchThread;
    QEventLoop *m_searchWait = nullptr;
};
