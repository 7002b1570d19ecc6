#include "fuzz/FuzzWindow.h"

#include "fuzz/FuzzSupport.h"

#include "core/FoldersUnit.h"
#include "core/LocalizeUnit.h"
#include "core/ParamsUnit.h"
#include "mainwindow/panels/PluginBaseUnit.h"
#include "output/SlideObjectsUnit.h"
#include "plugins/SongsPlugUnit.h"

#include "tests/mainwindow/WindowTestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdlib>

namespace Fuzz {

namespace {

struct Window
{
    TMainForm *form = nullptr;
    TSongsPluginFrame *songs = nullptr;
};

Window &started()
{
    static Window window;
    if (window.form)
        return window;
    SetUp();
    Localize = new TLocalize();
    InstallAnimSchemeFactory();
    QDir().mkpath(Folder() + QStringLiteral("Templates"));
    if (!QFile::copy(QStringLiteral(LUMI_SOURCE_DIR "/sample/Templates/Default.sch"),
                     Folder() + QStringLiteral("Templates/Default.sch")))
        std::abort();
    Params = new TParams(Folder() + QStringLiteral("Lumiscript.ini"), QSize(1600, 1000));
    Params->width = 1200;
    Params->height = 800;
    // A small Bible, so that the first start does not ask for module folders.
    WriteFile(QStringLiteral("Modules/Alpha/bibleqt.ini"),
              QByteArray("BibleName = Alpha\r\nBibleShortName = AL\r\nBible = Y\r\nOldTestament = Y\r\n"
                         "ChapterSign = <h4>\r\nVerseSign = <p>\r\nBookQty = 1\r\nPathName = book1.htm\r\n"
                         "FullName = Genesis\r\nShortName = Gen\r\nChapterQty = 2\r\n"));
    WriteFile(QStringLiteral("Modules/Alpha/book1.htm"),
              QByteArray("<h4>1\r\n<p>1 In the beginning\r\n<p>2 And the earth\r\n<h4>2\r\n<p>1 Thus\r\n"));
    Params->BiblePaths.Add(QStringLiteral("Modules/Alpha/"), true);
    InitPluginFrameList();
    RegisterSongsPlugin();
    window.songs = static_cast<TSongsPluginFrame *>(PluginFrameList->Get(PluginFrameList->Count() - 1));
    window.form = CreateMainForm();
    window.form->show();
    QCoreApplication::processEvents();
    // The index builder is ended now, while this thread serves its calls:
    // at the end of the run nobody would serve its hand-over, and the end
    // would wait on it for ever. A target that wakes it again stops it after
    // each input; should one still be there at the end, the run ends without
    // the static destructors that would wait on it.
    window.form->StopIndexThread();
    std::atexit([] {
        if (window.form->IndexThread())
            std::_Exit(0);
    });
    return window;
}

} // namespace

TMainForm *MainWindow()
{
    return started().form;
}

TSongsPluginFrame *SongsPage()
{
    return started().songs;
}

} // namespace Fuzz
