// Modules dropped on the main window: a module folder, or a ".lmm" file, is
// copied into the data folder's "Modules" or used where it lies, as the user
// answers; then it joins the module paths and the catalogue.
#include "mainwindow/window/Main.h"

#include "core/FileUnit.h"
#include "core/FoldersUnit.h"
#include "core/ParamsUnit.h"
#include "core/ProgressUnit.h"
#include "mainwindow/lists/CoolTabSet.h"
#include "mainwindow/lists/VerseListUnit.h"
#include "modules/ModuleCatalogueUnit.h"
#include "platform/FileUtils.h"
#include "platform/MessageBoxUnit.h"

#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QListWidget>
#include <QMimeData>
#include <QProgressBar>
#include <QTabWidget>
#include <QUrl>

#include <optional>

// The catalogue and the lists following an installed module.
struct TMainForm::TInstallSteps
{
    // The steps of the longer commands, in their order.
    // InstallModule: the catalogue rebuilt with the installed module read
    // (its old record dropped when its files were replaced), then the lists
    // follow it from the class row they had.
    static void readInstalledModule(TMainForm &form, const QString &expanded, bool replaced);
    static void followInstalledModule(TMainForm &form, int classRow);
};

namespace {

const QString SongsFrameName = QStringLiteral("Songs");

// The text with its "%s" replaced by the argument.
QString formatText(QString text, const QString &argument)
{
    const qsizetype at = text.indexOf(QLatin1String("%s"));
    if (at >= 0)
        text.replace(at, 2, argument);
    return text;
}

QStringList localFiles(const QMimeData *mime)
{
    QStringList paths;
    if (mime && mime->hasUrls())
        for (const QUrl &url : mime->urls())
            if (url.isLocalFile())
                paths.append(url.toLocalFile());
    return paths;
}

bool existsOrLink(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Asks entry `text` of the text table (its "%s" the module's label) with
// entry `caption` as caption; the answer.
int askInstall(int text, int caption, const QString &label, bool withCancel)
{
    return ShowMessageBox(formatText(MainTextMessages.value(text), label), MainTextMessages.value(caption),
                          MsgIcon::Question, withCancel ? MsgButtons::YesNoCancel : MsgButtons::YesNo);
}

// The record of that module path, found without regard to letter case, or null.
TModuleItem *findModuleByPath(const TClassesList<TModuleItem> &modules, const QString &path)
{
    TModuleItem *found = nullptr;
    for (TModuleItem *item : modules)
        if (item && item->Path.compare(path, Qt::CaseInsensitive) == 0)
            found = item;
    return found;
}

// Where a module folder goes, as stored: copied into modulesFolder under its
// own name or used where it lies, as the operator answers; `replaced` when
// files there were replaced. None when it is not installed.
std::optional<QString> placeModuleFolder(const QFileInfo &info, const QString &label, const QString &modulesFolder,
                                         bool &replaced)
{
    // A module folder is installed as a whole, under its own name.
    const QString dir = QDir::cleanPath(info.absolutePath());
    QString target = modulesFolder + QLatin1Char('/') + QFileInfo(dir).fileName();
    if (FileUtils::sameEntry(target, dir)) {
        if (askInstall(tmConnectModule, tmConnectCaption, label, false) != mrYes)
            return std::nullopt;
    } else {
        const int answer = askInstall(tmCopyModule, tmInstallCaption, label, true);
        if (answer == mrNo) {
            target = dir;
        } else if (answer == mrYes) {
            if (existsOrLink(target)) {
                if (askInstall(tmModuleExists, tmInstallCaption, label, false) != mrYes)
                    return std::nullopt;
                // Replacing a folder that holds the source would delete the source.
                if (FileUtils::liesInside(dir, target))
                    return std::nullopt;
                if (!DeleteDirectoryTree(target, true, true, true))
                    return std::nullopt;
            }
            if (!QDir().mkpath(target))
                return std::nullopt;
            CopyModuleFiles(dir, target);
            replaced = true;
        } else {
            return std::nullopt;
        }
    }
    return CollapseDataPath(target + QLatin1Char('/'));
}

// Where a module file goes, as stored: a songbook, or a text module in one
// file, which is installed as a file too rather than with the folder it lies
// in. A songbook used where it lies is imported by the songs page instead.
// None when it is not installed.
std::optional<QString> placeModuleFile(TMainForm &form, const QString &path, const QString &label,
                                       const QString &modulesFolder, bool songbook, bool &replaced)
{
    const QFileInfo info(path);
    const int connectText = songbook ? tmConnectSongbook : tmConnectModule;
    const int connectCaption = songbook ? tmConnectSongbookCaption : tmConnectCaption;
    const int copyText = songbook ? tmCopySongbook : tmCopyModule;
    const int existsText = songbook ? tmSongbookExists : tmModuleExists;
    const int caption = songbook ? tmSongbookCaption : tmInstallCaption;
    QString target = modulesFolder + QLatin1Char('/') + info.fileName();
    if (FileUtils::sameEntry(target, path)) {
        if (askInstall(connectText, connectCaption, label, false) != mrYes)
            return std::nullopt;
    } else {
        const int answer = askInstall(copyText, caption, label, true);
        if (answer == mrYes) {
            if (existsOrLink(target) && askInstall(existsText, caption, label, false) != mrYes)
                return std::nullopt;
            // The old file is replaced only by a complete copy, a link
            // there by the copy itself.
            QByteArray data;
            if (!QDir().mkpath(modulesFolder) || !FileUtils::readWholeFile(path, data)
                || !FileUtils::writeFileAtomic(target, data, FileUtils::LinkAtPath::Replace))
                return std::nullopt;
            replaced = true;
        } else if (answer == mrNo && songbook) {
            if (TPluginFrame *frame = form.FindPluginFrame(SongsFrameName))
                frame->ImportFromFile(path);
            return std::nullopt;
        } else if (answer == mrNo) {
            target = QDir::cleanPath(info.absoluteFilePath());
        } else {
            return std::nullopt;
        }
    }
    return CollapseDataPath(target);
}

// The installed module's path marked in the module paths (added when new),
// which are stored at once.
void markModulePath(TParams &params, const QString &target)
{
    TPathList &paths = params.BiblePaths;
    const qsizetype at = paths.IndexOf(target);
    if (at >= 0)
        paths.SetFlag(at, true);
    else
        paths.Add(target, true);
    params.SaveBiblePaths();
    params.UpdateIniFile();
}

} // namespace

void TMainForm::dragEnterEvent(QDragEnterEvent *event)
{
    if (localFiles(event->mimeData()).isEmpty())
        event->ignore();
    else
        event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent *event)
{
    const QStringList paths = localFiles(event->mimeData());
    if (paths.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // Installed once the drop is over: the questions must not hold the drag source.
    QMetaObject::invokeMethod(this, [this, paths] { WMDropFiles(paths); }, Qt::QueuedConnection);
}

void TMainForm::WMDropFiles(const QStringList &paths)
{
    raise();
    activateWindow();
    QCoreApplication::processEvents();
    StopIndexThread();
    for (const QString &path : paths)
        InstallDroppedPath(path);
    StartSearchThreads();
}

void TMainForm::InstallDroppedPath(const QString &path)
{
    const QFileInfo info(path);
    bool anyModule = false;
    if (info.isDir()) {
        const QDir dir(path);
        const QStringList entries =
            dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString &entry : entries)
            if (InstallModule(dir.filePath(entry)) != irNotModule)
                anyModule = true;
    } else if (info.exists()) {
        anyModule = InstallModule(path) != irNotModule;
    } else {
        return;
    }
    if (!anyModule)
        ShowMessageBox(formatText(MainTextMessages.value(tmNotAModule), QDir::toNativeSeparators(path)),
                       MainTextMessages.value(tmInstallCaption), MsgIcon::Warning, MsgButtons::OK, this);
}

TMainForm::TInstallResult TMainForm::InstallModule(const QString &path)
{
    const QFileInfo info(path);
    const bool description = info.fileName().compare(QLatin1String("bibleqt.ini"), Qt::CaseInsensitive) == 0;
    const bool moduleFile = info.suffix().compare(QLatin1String("lmm"), Qt::CaseInsensitive) == 0;
    if ((!description && !moduleFile) || !info.isFile())
        return irNotModule;
    QString name, shortName;
    qint32 kind = -1;
    if (!ReadModuleNames(path, name, shortName, kind, ModuleReader->CacheModule.get()))
        return irNotModule;
    if (kind != mkBibleText && kind != mkSongbook)
        return irNotModule;
    const QString label = name + QStringLiteral(" (") + shortName + QLatin1Char(')');
    const QString modulesFolder = DataFolder + QStringLiteral("Modules");
    const bool songbook = kind == mkSongbook;

    // Where the module goes (as stored), and whether files there were replaced.
    bool replaced = false;
    const std::optional<QString> placed = description
                                              ? placeModuleFolder(info, label, modulesFolder, replaced)
                                              : placeModuleFile(*this, path, label, modulesFolder, songbook, replaced);
    if (!placed || !Params)
        return irNotInstalled;
    const QString &target = *placed;
    if (songbook)
        ShowPluginPage(FindPluginFrame(SongsFrameName));
    else
        ShowPage(0);
    markModulePath(*Params, target);

    const int classRow = LBClass->currentRow();
    TInstallSteps::readInstalledModule(*this, FileUtils::toSlashes(ExpandDataPath(target)), replaced);
    TInstallSteps::followInstalledModule(*this, classRow);
    return irInstalled;
}

void TMainForm::TInstallSteps::readInstalledModule(TMainForm &form, const QString &expanded, bool replaced)
{
    TClassesList<TModuleItem> reuse;
    form.TakeModuleItems(reuse);
    // A module whose files were replaced is read anew from them: its old
    // record would show, and later save, the old content.
    if (replaced)
        for (qsizetype i = reuse.Count() - 1; i >= 0; --i)
            if (reuse[i] && FileUtils::sameEntry(reuse[i]->Path, expanded))
                reuse.Delete(i);
    form.BuildModuleList(&reuse);
    QCoreApplication::processEvents();

    emit form.installLoadStarted();
    if (TModuleItem *item = findModuleByPath(form.BibleModules, expanded)) {
        item->Loaded = false;
        if (!form.ModuleReader->LoadModule(item)) {
            // As at start-up: a module that cannot be read leaves the catalogue.
            const qsizetype index = form.BibleModules.IndexOf(item);
            form.moduleDropped(index);
            form.BibleModules.Delete(index);
        }
    }
    emit form.installLoadFinished();
    QCoreApplication::processEvents();
}

void TMainForm::TInstallSteps::followInstalledModule(TMainForm &form, int classRow)
{
    if (form.MainPageControl->currentIndex() == 0) {
        form.LoadBibleIndex(form.ModuleIndex);
        form.StartSearchThreads();
        form.UpdateSearchPanel(form.ModuleIndex);
        // The lists are filled from the records the catalogue holds now; a
        // class row the module no longer has gives way to the first.
        form.LastClassIndex = -1;
        SelectRowSilently(form.LBClass, classRow >= 0 && classRow < form.LBClass->count() ? classRow
                                   : form.LBClass->count() > 0                      ? 0
                                                                               : -1);
        form.LBClassClick();
        form.SelectFirstItems();
        if (const TModuleItem *module = form.CurrentModule())
            form.ModuleReader->CurrentModuleFolder = module->Path;
    } else if (form.ActivePluginFrame()) {
        form.StartSearchThreads();
        form.UpdateSearchPanel(form.CTSBooks->TabIndex());
    }
}

void TMainForm::BindInstallProgress()
{
    connect(this, &TMainForm::installLoadStarted, this, [this] {
        delete ProgressForm;
        ProgressForm = new TProgressForm(this);
        ProgressForm->HideBreakButton();
        ProgressForm->PBIndex->setRange(0, 0);
        ProgressForm->show();
        // The reading that follows holds the event loop: the window is put
        // on the screen first.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    // Freeing the window clears ProgressForm.
    connect(this, &TMainForm::installLoadFinished, this, [] { delete ProgressForm; });
}
