// A songbook import whose first save fails, on a real display (run it under
// xvfb-run), driven as the operator drives it: keys and mouse buttons through
// the window system's input path, the file choosers typed into. A
// SoftProjector export of 695 songs is imported into a new songbook and saved
// into a folder the program may not write: the message says so, and the
// songs are still there, marked unsaved; Ctrl+S then asks for a file again
// and saves them elsewhere, and they are there after a restart. Screenshots
// go into the folder given.
//
//     xvfb-run -a -s "-screen 0 1600x1000x24" songs_save_harness <folder>
//
// Exit code 0 when every check holds, 1 when one fails, 2 when the scene
// could not be set up.
#include "modules/CacheModuleUnit.h"
#include "platform/FileUtils.h"
#include "plugins/SongEditNameUnit.h"
#include "plugins/SongsPlugUnit.h"
#include "tests/mainwindow/NavigationFixture.h"
#include "tests/mainwindow/WindowTestSupport.h"
#include "tests/mainwindow/harness/HarnessProgram.h"
#include "tests/mainwindow/harness/WindowInput.h"
#include "tests/plugins/SpsSamples.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <functional>

#include <sys/stat.h>

namespace {

using BibleQtSamples::textBytes;
using BibleQtSamples::writeBytes;

constexpr int HymnalSongs = 695;

bool writeScene()
{
    if (!WriteKjvScene({"<h4>1", "<p>1 In the beginning was the Word."}, 1))
        return false;
    RegisterSongsPlugin();
    return true;
}

// The operator's steps through the dialogs a command opens, in order: each
// waits until what it acts on is on the screen, then acts in a call of its
// own, so that a dialog it opens runs its loop while the next steps are
// watched for. A step that does not come within its time ends the scene:
// every dialog and menu still open is closed.
class TScript
{
public:
    struct Step
    {
        QString what;
        std::function<bool()> ready;
        std::function<void()> act;
    };

    void Add(const QString &what, std::function<bool()> ready, std::function<void()> act)
    {
        m_steps.append({what, std::move(ready), std::move(act)});
    }

    // Runs the steps; true when every one has acted in time.
    bool Run(int msPerStep = 20000)
    {
        m_next = 0;
        m_failed.clear();
        QElapsedTimer sinceLast;
        sinceLast.start();
        QTimer poll;
        poll.setInterval(50);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!m_failed.isEmpty()) {
                closeEverything();
                return;
            }
            if (m_next >= m_steps.size())
                return;
            const Step &step = m_steps[m_next];
            if (!step.ready()) {
                if (sinceLast.elapsed() > msPerStep) {
                    m_failed = step.what;
                    closeEverything();
                }
                return;
            }
            std::printf("      %s\n", qPrintable(step.what));
            ++m_next;
            sinceLast.restart();
            QTimer::singleShot(0, step.act);
        });
        poll.start();
        ProcessMessagesUntil([&] { return m_next >= m_steps.size() || !m_failed.isEmpty(); },
                             msPerStep * int(m_steps.size() + 1));
        // The last step's dialogs close before the scene goes on.
        ProcessMessagesUntil([] { return !QApplication::activeModalWidget() && !QApplication::activePopupWidget(); },
                             msPerStep);
        if (!m_failed.isEmpty())
            std::printf("      the scene stopped waiting for: %s\n", qPrintable(m_failed));
        m_steps.clear();
        return m_failed.isEmpty() && m_next > 0;
    }

private:
    static void closeEverything()
    {
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->reject();
    }

    QList<Step> m_steps;
    qsizetype m_next = 0;
    QString m_failed;
};

template <typename T>
T *modal()
{
    return qobject_cast<T *>(QApplication::activeModalWidget());
}

// The file chooser with that title, when it is the active dialog.
QFileDialog *chooser(const QString &title)
{
    QFileDialog *dialog = modal<QFileDialog>();
    return dialog && dialog->isVisible() && dialog->windowTitle() == title ? dialog : nullptr;
}

// A file typed into the chooser's name box (clicked, its text selected and
// typed over) and Return pressed; a completion list the typing opened is
// closed with Escape first.
void typeFile(const QString &title, const QString &path)
{
    QFileDialog *dialog = chooser(title);
    auto *name = dialog ? dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")) : nullptr;
    if (!name)
        return;
    WindowInput::click(name);
    WindowInput::pause(100);
    WindowInput::key(Qt::Key_A, Qt::ControlModifier);
    WindowInput::type(path);
    WindowInput::pause(300);
    if (QCompleter *completer = name->completer(); completer && completer->popup() && completer->popup()->isVisible()) {
        WindowInput::key(Qt::Key_Escape);
        WindowInput::pause(100);
    }
    WindowInput::key(Qt::Key_Return);
}

// The songbook's file as the module reader finds it: its number of songs, -1
// when it does not read.
int songsInFile(const QString &path)
{
    TModuleItem m;
    m.Kind = mkSongbook;
    m.Path = path;
    TCacheModule cache;
    return cache.LoadModule(&m) ? int(m.Songs->Count()) : -1;
}

TSongsPluginFrame *songsPage(TMainForm *form)
{
    WindowInput::key(Qt::Key_3, Qt::ControlModifier);
    WindowInput::pause(500);
    auto *songs = static_cast<TSongsPluginFrame *>(form->FindPluginFrame(QStringLiteral("Songs")));
    return songs && Inside(form).MainPageControl->currentIndex() == 2 && songs->isVisible() ? songs : nullptr;
}

bool pathListed(const QString &path)
{
    return Params && Params->BiblePaths.IndexOf(CollapseDataPath(path)) >= 0;
}

int run(const QString &folder)
{
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Lumiscript V2.3"));
    THarnessProgram program;
    if (const int failed = program.Start(folder, writeScene))
        return failed;

    // The export and the folders: one the program may not write (made
    // read-only), one it may.
    const QString exportFile = program.Folder() + QStringLiteral("/hymnal.sps");
    const QString refused = program.Folder() + QStringLiteral("/readonly");
    const QString allowed = program.Folder() + QStringLiteral("/songbooks");
    if (!writeBytes(exportFile, SpsExport(HymnalSongs)) || !QDir().mkpath(refused) || !QDir().mkpath(allowed) ||
        ::chmod(QFile::encodeName(refused).constData(), 0555) != 0)
        return 2;
    // The superuser writes into any folder whatever its mode: for it the
    // folder is one of the kernel's, which takes no file from anybody.
    QString refusedFolder = refused;
    if (FileUtils::canMakeFilesIn(refused))
        refusedFolder = QStringLiteral("/sys");
    const QString refusedFile = refusedFolder + QStringLiteral("/hymnal.lmm");
    const QString savedFile = allowed + QStringLiteral("/hymnal.lmm");

    TSongsPluginFrame *songs = songsPage(program.form.get());
    check(songs != nullptr, "Ctrl+3 shows the songs page");
    if (!songs)
        return 0;
    const bool clicked = WindowInput::click(songs->TBEditMode);
    WindowInput::pause(300);
    check(clicked && songs->TBNewModule->isVisible(), "a click on the edit button shows the new songbook button");
    const qsizetype songbooksBefore = songs->FModules.Count();

    // The import, its first save onto the folder that takes no file.
    QString message;
    TScript script;
    script.Add(
        "the new songbook button clicked", [] { return true; },
        [songs] { WindowInput::click(songs->TBNewModule); });
    script.Add(
        "the SoftProjector import chosen in its menu",
        [songs] { return QApplication::activePopupWidget() == songs->PMNewModule; },
        [songs] {
            QAction *item = songs->NImportModuleSoftProject;
            WindowInput::click(songs->PMNewModule, songs->PMNewModule->actionGeometry(item).center());
        });
    const QString importTitle = SongsTextMessages.value(smImportDialogTitle);
    const QString saveTitle = SongsTextMessages.value(smSaveDialogTitle);
    script.Add(
        "the export typed into the import chooser", [&] { return chooser(importTitle) != nullptr; },
        [&] { typeFile(importTitle, exportFile); });
    script.Add(
        "the read-only folder typed into the save chooser", [&] { return chooser(saveTitle) != nullptr; },
        [&] { typeFile(saveTitle, refusedFile); });
    script.Add(
        "the attributes confirmed", [] { return modal<TSongEditNameForm>() != nullptr; },
        [] {
            if (TSongEditNameForm *dialog = modal<TSongEditNameForm>())
                WindowInput::click(dialog->BBSave);
        });
    script.Add(
        "the failed save's message read and closed with Return", [] { return modal<QMessageBox>() != nullptr; },
        [&] {
            message = modal<QMessageBox>()->text();
            shootWidget(folder, QStringLiteral("songs-save-refused"), modal<QMessageBox>());
            WindowInput::key(Qt::Key_Return);
        });
    check(script.Run(), "the import ran through its dialogs");
    std::printf("      message: %s\n", qPrintable(message));
    check(message.contains(QStringLiteral("изменения остаются несохранёнными")) && message.contains(refusedFile),
          "the message names the file and says the changes remain unsaved");
    check(!QFileInfo::exists(refusedFile), "nothing was written into the folder");
    check(songs->FModules.Count() == songbooksBefore + 1, "the new songbook is still open");
    check(songs->LBName->count() == HymnalSongs, "its 695 songs are still in the song list");
    check(songs->TBSave->isEnabled() && songs->TBSave->isVisible(), "it is marked unsaved");
    check(!pathListed(refusedFile), "the file that was not written is not listed among the modules");

    // Ctrl+S asks for a file again; saved into a folder that takes it.
    // The main window takes the keys again, as a window manager gives them
    // back when a dialog closes (the display has none).
    program.form->activateWindow();
    ProcessMessagesUntil([&] { return program.form->isActiveWindow(); }, 2000);
    script.Add(
        "Ctrl+S pressed", [] { return true; }, [] { WindowInput::key(Qt::Key_S, Qt::ControlModifier); });
    script.Add(
        "another folder typed into the save chooser", [&] { return chooser(saveTitle) != nullptr; },
        [&] { typeFile(saveTitle, savedFile); });
    const bool saved = script.Run();
    check(saved && !modal<QMessageBox>(), "Ctrl+S asks for a file again and saves without a message");
    check(songsInFile(savedFile) == HymnalSongs, "the songbook's file holds the 695 songs");
    check(!songs->TBSave->isEnabled(), "the songbook is no longer marked unsaved");
    check(pathListed(savedFile), "its file is listed among the modules");

    // After a restart the songbook is there with its songs.
    check(program.Restart([] {
        ReleasePluginFrameList();
        RegisterSongsPlugin();
    }),
          "the program starts again");
    songs = songsPage(program.form.get());
    int found = -1;
    for (qsizetype i = 0; songs && i < songs->FModules.Count(); ++i)
        if (QDir::cleanPath(songs->FModules[i]->Path) == QDir::cleanPath(savedFile))
            found = int(i);
    check(found >= 0, "the saved songbook is among the songbooks after the restart");
    if (songs && found >= 0) {
        songs->SelectModule(found);
        WindowInput::pause(300);
        check(songs->LBName->count() == HymnalSongs, "and shows its 695 songs");
    }
    ::chmod(QFile::encodeName(refused).constData(), 0755);
    program.CloseWithPluginPages();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return HarnessMain(argc, argv, run);
}
