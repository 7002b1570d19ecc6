// The program started on a real display (run it under xvfb-run) where its
// templates cannot serve: a data folder holding a template of 100,000
// objects, and a first start on a full file system, where the program's own
// template cannot be written. Either is said once, with the file and the
// reason; the window comes up, and a verse chosen with the mouse goes live on
// F5. Screenshots go into the folder given.
//
//     xvfb-run -a -s "-screen 0 1600x1000x24" start_templates_harness <folder>
//
// The full file system is a small tmpfs in a mount namespace of the
// harness's own (a user namespace, so no root is needed); where the system
// allows none, a limit on the size of the files written (RLIMIT_FSIZE)
// stands in for it, and the harness says so.
//
// Exit code 0 when every check holds, 1 when one fails, 2 when the scene
// could not be set up.
#include "output/OutScreenUnit.h"
#include "output/SlideFormUnit.h"
#include "platform/MessageBoxUnit.h"
#include "platform/SystemErrorUnit.h"
#include "tests/TestSupport.h"
#include "tests/mainwindow/MainFormAccess.h"
#include "tests/mainwindow/harness/HarnessProgram.h"
#include "tests/mainwindow/harness/WindowInput.h"
#include "tests/modules/BibleQtSamples.h"

#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

using BibleQtSamples::textBytes;
using BibleQtSamples::writeBytes;

const QRect LiveRect(960, 600, 640, 360);

// The folder of the small file system, "" when there is none.
QString g_smallFileSystem;

bool writeProcFile(const char *path, const QByteArray &text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, text.constData(), size_t(text.size())) == text.size();
    ::close(fd);
    return written;
}

// A tmpfs of 256 KB in a mount namespace of this process; done before any
// thread starts, as unshare demands.
QString mountSmallFileSystem()
{
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return QString();
    if (!writeProcFile("/proc/self/setgroups", "deny") ||
        !writeProcFile("/proc/self/uid_map", "0 " + QByteArray::number(uid) + " 1") ||
        !writeProcFile("/proc/self/gid_map", "0 " + QByteArray::number(gid) + " 1"))
        return QString();
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return QString();
    char folder[] = "/tmp/lumi-full-XXXXXX";
    if (!::mkdtemp(folder))
        return QString();
    if (::mount("lumi-full", folder, "tmpfs", 0, "size=256k,mode=0700") != 0)
        return QString();
    return QString::fromLocal8Bit(folder);
}

// What is left of the file system filled up: the start finds no room.
bool fillFileSystem(const QString &folder)
{
    QFile filler(folder + QStringLiteral("/filler"));
    if (!filler.open(QIODevice::WriteOnly))
        return false;
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    return true;
}

QByteArray sampleTemplate()
{
    QFile file(QStringLiteral(LUMI_SOURCE_DIR "/sample/Templates/Default.sch"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A template of `objects` objects, each with the attributes that place it
// (100,000 of them make 14 MB).
QByteArray templateOf(int objects)
{
    const QByteArray object = "    <Object Name=\"Quote\" Width=\"94\" Height=\"80\" IndentionX=\"0\" "
                              "IndentionY=\"3\" Align=\"2\" Opacity=\"255\" Type=\"0\" FX=\"1\" Delay=\"0\" Enabled=\"true\"/>\r\n";
    QByteArray xml = "<LumiscriptScheme>\r\n  <Scheme Name=\"Many\" BackImg=\"\">\r\n";
    xml.reserve(xml.size() + qsizetype(objects) * object.size() + 64);
    for (int i = 0; i < objects; ++i)
        xml += object;
    return xml + "  </Scheme>\r\n</LumiscriptScheme>\r\n";
}

// One Bible, John 3 with its verse 16; the window and the live window on
// their rectangles; `extra` lines of settings after those.
bool writeJohn(const QStringList &extra)
{
    QStringList ini = {"BibleName = King James", "BibleShortName = KJV", "ChapterSign = <h4>", "VerseSign = <p>",
                       "Bible = Y", "NewTestament = Y", "BookQty = 1"};
    ini += BibleQtSamples::bookLines("jn.htm", "John", "Jn", 1);
    const QStringList verses = {"<h4>1", "<p>1 For God so loved the world, that he gave his only begotten Son",
                                "<p>2 In the beginning was the Word"};
    const QStringList settings = QStringList{"[settings]", "left=0", "top=0", "width=940", "height=720",
                                             "ShowCommonBackGr=0"} +
                                 LiveWindowSettings(LiveRect) +
                                 QStringList{"[Bible]", "defmoduletabindex=0", "[BiblePath]", "0=\"Modules/KJV/\"|1"} +
                                 extra;
    const QString path = DataFolder + QStringLiteral("Modules/KJV/");
    return writeBytes(path + QStringLiteral("bibleqt.ini"), textBytes(ini)) &&
           writeBytes(path + QStringLiteral("jn.htm"), textBytes(verses)) &&
           writeBytes(DataFolder + QStringLiteral("Lumiscript.ini"), textBytes(settings));
}

QImage liveShot(const QString &folder, const QString &name)
{
    return DesktopPart(folder, QStringLiteral("templates-") + name, LiveRect);
}

// The boxes of the start that name `file`.
QList<MessageBoxRequest> boxesNaming(const ScopedMessageBoxRecorder &boxes, const QString &file)
{
    QList<MessageBoxRequest> naming;
    for (const MessageBoxRequest &box : boxes.shown)
        if (box.text.contains(file))
            naming.append(box);
    for (const MessageBoxRequest &box : boxes.shown)
        std::printf("      box: %s\n", qPrintable(QString(box.text).replace(QLatin1Char('\n'), QLatin1String(" | "))));
    return naming;
}

// The first verse clicked in the verse list, F5 pressed: the live window
// shows it.
void showFirstVerse(THarnessProgram &program, const QString &folder, const QString &name)
{
    TMainForm &form = *program.form;
    form.activateWindow();
    ProcessMessagesUntil([&form] { return form.isActiveWindow(); }, 2000);
    QListWidget *verses = Inside(form).LBVerse;
    check(verses->count() > 0, "the verse list holds John 1");
    if (verses->count() == 0)
        return;
    verses->viewport()->repaint();
    const QRect row = verses->visualItemRect(verses->item(0));
    WindowInput::click(verses->viewport(), QPoint(row.right() - 10, row.center().y()));
    waitUntilIdle(*program.live);
    WindowInput::key(Qt::Key_F5);
    waitUntilIdle(*program.live);
    const QImage live = liveShot(folder, name);
    std::printf("      live window: %d bright pixel(s), quote \"%s\"\n", BrightPixels(live, 120),
                qPrintable(program.live->FQuote));
    check(program.live->FQuote.contains(QStringLiteral("God so loved")) && BrightPixels(live, 120) > 300,
          "F5 puts the verse on the live window");
}

// A template of 100,000 objects (14 MB) is the Text page's; the Bible page
// keeps the sample template.
int runManyObjects(const QString &folder)
{
    ScopedMessageBoxRecorder boxes(mrOK);
    THarnessProgram program;
    QElapsedTimer started;
    started.start();
    const int failed = program.Start(folder, [] {
        const QByteArray many = templateOf(100000);
        std::printf("      the template of 100,000 objects: %lld bytes\n", qlonglong(many.size()));
        return many.size() > 14000000 && many.size() < TemplateFileMaxSize &&
               writeBytes(DataFolder + QStringLiteral("Templates/Default.sch"), sampleTemplate()) &&
               writeBytes(DataFolder + QStringLiteral("Templates/Many.sch"), many) &&
               writeJohn({"[Text]", "DefaultScheme=Many"});
    });
    if (failed)
        return failed;
    std::printf("      the window came up in %lld ms\n", qlonglong(started.elapsed()));
    const QList<MessageBoxRequest> told =
        boxesNaming(boxes, DataFolder + QStringLiteral("Templates/Many.sch"));
    check(told.size() == 1, "the template of 100,000 objects is said once");
    check(!told.isEmpty() && told[0].text.startsWith(SchemeMessages.value(smCannotRead)) &&
              told[0].text.contains(QStringLiteral("more than 1000 objects")),
          "as a template that cannot be read, with the reason");
    showFirstVerse(program, folder, QStringLiteral("many-objects"));
    return 0;
}

// The first start on a file system with no room left.
int runFullFileSystem(const QString &folder)
{
    const bool small = !g_smallFileSystem.isEmpty();
    if (small)
        qputenv("TMPDIR", QFile::encodeName(g_smallFileSystem));
    else
        std::printf("      no file system of its own can be mounted here: a file size limit stands in\n");
    ScopedMessageBoxRecorder boxes(mrOK);
    THarnessProgram program;
    std::unique_ptr<ScopedFileSizeLimit> limit;
    const int failed = program.Start(folder, [&] {
        if (!writeJohn({}))
            return false;
        if (small)
            return fillFileSystem(g_smallFileSystem);
        limit = std::make_unique<ScopedFileSizeLimit>(2048);
        return limit->active();
    });
    limit.reset();
    if (failed)
        return failed;
    const QString file = DataFolder + QStringLiteral("Templates/Default.sch");
    const QList<MessageBoxRequest> told = boxesNaming(boxes, file);
    check(told.size() == 1, "the template that could not be written is said once");
    check(!told.isEmpty() && told[0].text.startsWith(SchemeMessages.value(smCannotSave)) &&
              told[0].text.contains(SystemErrorText(small ? ENOSPC : EFBIG)),
          "with the file and the reason");
    check(!QFile::exists(file), "no part of it is left in the folder");
    showFirstVerse(program, folder, QStringLiteral("full-file-system"));
    return 0;
}

int run(const QString &folder)
{
    std::printf("A template of 100,000 objects:\n");
    if (const int failed = runManyObjects(folder))
        return failed;
    std::printf("A first start on a full file system:\n");
    return runFullFileSystem(folder);
}

} // namespace

int main(int argc, char **argv)
{
    g_smallFileSystem = mountSmallFileSystem();
    const int result = HarnessMain(argc, argv, run);
    // The mount ends with the namespace; its folder would stay behind.
    if (!g_smallFileSystem.isEmpty()) {
        const QByteArray folder = QFile::encodeName(g_smallFileSystem);
        ::umount2(folder.constData(), MNT_DETACH);
        ::rmdir(folder.constData());
    }
    return result;
}
