#pragma once
// What the main window's harnesses share: the program started on a real
// display (the test fonts, a portable data folder in a temporary directory,
// a settings file beside the program, that the harness fills, the settings
// store, the live window and the main window, shown and active; everything
// goes, and the globals with it, when the program object does), the checks
// and the harness's main.
#include "core/FoldersUnit.h"
#include "core/ParamsUnit.h"
#include "mainwindow/Main.h"
#include "output/OutScreenUnit.h"
#include "output/SlideFormUnit.h"
#include "platform/ApplicationUnit.h"
#include "platform/ThreadUnit.h"
#include "tests/modules/BibleQtSamples.h"
#include "tests/output/TestFonts.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <memory>

class THarnessProgram
{
public:
    // 0 once the main window is up and active; 2, with the reason printed,
    // when the scene could not be set up. `writeScene` fills DataFolder.
    int Start(const QString &shotFolder, const std::function<bool()> &writeScene)
    {
        if (!loadTestFonts()) {
            std::printf("the Liberation fonts are missing\n");
            return 2;
        }
        QDir().mkpath(shotFolder);
        FolderEnvironment env;
        env.executablePath = m_dir.filePath(QStringLiteral("Lumiscript"));
        if (!BibleQtSamples::writeBytes(m_dir.filePath(QStringLiteral("Lumiscript.ini")), QByteArray()))
            return 2;
        ResolveFolders(env);
        if (!writeScene()) {
            std::printf("the data folder could not be written\n");
            return 2;
        }
        InstallAnimSchemeFactory();
        m_params = std::make_unique<TParams>(DataFolder + QStringLiteral("Lumiscript.ini"), QSize(1600, 1000));
        Params = m_params.get();
        live = std::make_unique<TSlideForm>();
        SlideForm = live.get();
        form.reset(CreateMainForm());
        form->show();
        form->activateWindow();
        if (!ProcessMessagesUntil([&] { return form->isActiveWindow(); }, 5000) || !form->PreviewForm) {
            std::printf("the main window did not come up\n");
            return 2;
        }
        ProcessMessagesUntil([] { return false; }, 300);
        return 0;
    }

    ~THarnessProgram()
    {
        form.reset();
        live.reset();
        SlideForm = nullptr;
        Params = nullptr;
    }

    std::unique_ptr<TSlideForm> live;
    std::unique_ptr<TMainForm> form;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TParams> m_params;
};

// Every check of the harness, printed as it is made.
inline int HarnessFailures = 0;

inline void check(bool ok, const char *what)
{
    std::printf("%s: %s\n", ok ? "ok  " : "FAIL", what);
    if (!ok)
        ++HarnessFailures;
}

// The harness's main: `run` on the folder of the screenshots (the first
// argument, else the current folder), which answers 2 when its scene could
// not be set up; otherwise 0 when every check held and 1 when one failed.
inline int HarnessMain(int argc, char **argv, int (*run)(const QString &folder))
{
    TApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    if (run(folder) != 0)
        return 2;
    std::printf("%d check(s) failed\n", HarnessFailures);
    return HarnessFailures == 0 ? 0 : 1;
}
