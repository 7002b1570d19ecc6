// The book, chapter and verse boxes reached by their keys (F7, F8, F9) on a
// real display (run it under xvfb-run): what the operator types replaces
// what the box held, and a text that leads nowhere moves nothing, so that the
// verse that goes live is the one the operator typed. Each live picture is
// compared, pixel for pixel, with the verse typed into the reference box and
// shown. Screenshots go into the folder given.
//
//     xvfb-run -a -s "-screen 0 1600x1000x24" quick_box_typing_harness <folder>
//
// Exit code 0 when every check holds, 1 when one fails, 2 when the scene
// could not be set up.
#include "core/FoldersUnit.h"
#include "output/OutScreenUnit.h"
#include "output/SlideFormUnit.h"
#include "tests/mainwindow/MainFormAccess.h"
#include "tests/mainwindow/harness/HarnessProgram.h"
#include "tests/mainwindow/harness/WindowInput.h"
#include "tests/modules/BibleQtSamples.h"

#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>

namespace {

using BibleQtSamples::bookLines;
using BibleQtSamples::textBytes;
using BibleQtSamples::writeBytes;

const QRect LiveRect(960, 600, 640, 360);

// Verse texts without digits: only the verse numbers hold them.
QString words(int n)
{
    static const char *const names[] = {"one",      "two",      "three",   "four",     "five",
                                        "six",      "seven",    "eight",   "nine",     "ten",
                                        "eleven",   "twelve",   "thirteen", "fourteen", "fifteen",
                                        "sixteen",  "seventeen", "eighteen"};
    return QString::fromLatin1(names[(n - 1) % 18]);
}

// John of three chapters of eighteen verses, then a book whose name begins
// with Z; the live window on its rectangle, fades of 300 ms.
bool writeScene()
{
    QStringList john;
    for (int c = 1; c <= 3; ++c) {
        john.append(QStringLiteral("<h4>%1").arg(c));
        for (int v = 1; v <= 18; ++v)
            john.append(QStringLiteral("<p>%1 The %2 verse of the chapter %3 of John")
                            .arg(v)
                            .arg(words(v), words(c)));
    }
    QStringList zephaniah = {QStringLiteral("<h4>1")};
    for (int v = 1; v <= 18; ++v)
        zephaniah.append(QStringLiteral("<p>%1 The word of the Lord, verse %2").arg(v).arg(words(v)));
    QStringList ini = {"BibleName = King James", "BibleShortName = KJV", "ChapterSign = <h4>", "VerseSign = <p>",
                       "Bible = Y", "NewTestament = Y", "BookQty = 2"};
    ini += bookLines("jn.htm", "John", "Jn Joh", 3);
    ini += bookLines("zep.htm", "Zephaniah", "Zep Zeph", 1);
    const QStringList settings = SmallWindowSettings(LiveRect);
    const QString path = DataFolder + QStringLiteral("Modules/KJV/");
    return InstallSampleTemplate() && writeBytes(path + QStringLiteral("bibleqt.ini"), textBytes(ini)) &&
           writeBytes(path + QStringLiteral("jn.htm"), textBytes(john)) &&
           writeBytes(path + QStringLiteral("zep.htm"), textBytes(zephaniah)) &&
           writeBytes(DataFolder + QStringLiteral("Lumiscript.ini"), textBytes(settings));
}

struct Scene : TLiveScene
{
    // Keys and typed text, each key's work done before the next.
    void keys(std::initializer_list<int> codes)
    {
        for (int code : codes) {
            WindowInput::key(code);
            WindowInput::pause(30);
        }
    }
    void type(const QString &text)
    {
        WindowInput::type(text);
        WindowInput::pause(30);
    }
    QImage liveShot(const QString &name) const
    {
        const QImage desktop =
            QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
        desktop.save(folder + QStringLiteral("/boxes-") + name + QStringLiteral(".png"));
        return desktop.copy(LiveRect);
    }
    // The verse typed into the reference box and shown: its live picture.
    QImage shownByReference(const QString &reference, const QString &name)
    {
        focusMain();
        keys({Qt::Key_F4});
        type(reference);
        keys({Qt::Key_F5});
        settle();
        return liveShot(name);
    }
    // The live window shows the picture of the verse expected.
    bool liveShows(const QImage &expected, const QString &name)
    {
        settle();
        const int diff = DifferingPixels(liveShot(name), expected);
        std::printf("      %s: %d pixel(s) differ; live \"%s\" under \"%s\"\n", qPrintable(name), diff,
                    qPrintable(live->FQuote.left(40)), qPrintable(live->FReferCommon));
        return live->isVisible() && diff == 0;
    }
};

int run(THarnessProgram &program, const QString &folder)
{
    Scene s{{folder, program.form.get(), program.live.get()}};
    TMainForm &form = *s.form;

    const QImage verse7 = s.shownByReference(QStringLiteral("Jn 3:7"), QStringLiteral("john-3-7"));
    const QImage verse16 = s.shownByReference(QStringLiteral("Jn 3:16"), QStringLiteral("john-3-16"));
    check(s.live->FQuote.contains(QStringLiteral("sixteen")) && DifferingPixels(verse7, verse16) > 200,
          "John 3:7 and 3:16 typed into the reference box look apart live");

    // F9 and "0": no verse has that number, nor its text that digit.
    s.focusMain();
    s.keys({Qt::Key_F9});
    check(QApplication::focusWidget() == Inside(form).EVersFastInput, "F9 puts the focus into the verse box");
    s.type(QStringLiteral("0"));
    s.keys({Qt::Key_Return});
    check(s.liveShows(verse16, QStringLiteral("verse-0")), "\"0\" and Enter leave John 3:16 live");

    // F9 and a verse number, twice: the second replaces the first.
    s.keys({Qt::Key_F9});
    s.type(QStringLiteral("1"));
    s.keys({Qt::Key_Return});
    s.settle();
    check(s.live->FQuote.contains(QStringLiteral("The one verse")), "\"1\" and Enter put John 3:1 live");
    s.focusMain();
    s.keys({Qt::Key_F9});
    check(Inside(form).EVersFastInput->selectedText() == Inside(form).EVersFastInput->text(), "F9 selects what the box holds");
    s.type(QStringLiteral("7"));
    s.keys({Qt::Key_Return});
    check(s.liveShows(verse7, QStringLiteral("verse-7")), "then \"7\" and Enter put John 3:7 live");

    // A book and a chapter that lead nowhere: the lists stay on John 3:7,
    // which the verse list then shows.
    const struct
    {
        int key;
        QLineEdit *box;
        const char *typed, *name;
    } nowhere[] = {
        {Qt::Key_F7, Inside(form).EBookFastInput, "zzz", "book-zzz"},
        {Qt::Key_F8, Inside(form).EChaptFastInput, "25", "chapter-25"},
    };
    for (const auto &c : nowhere) {
        std::printf("    \"%s\" into %s\n", c.typed, qPrintable(c.box->objectName()));
        s.focusMain();
        s.keys({c.key});
        check(QApplication::focusWidget() == c.box, "the key puts the focus into the box");
        s.type(QString::fromLatin1(c.typed));
        s.settle();
        std::printf("      the lists: book %d, chapter %d, verse %d\n", Inside(form).LBBook->currentRow(),
                    Inside(form).LBChapter->currentRow(), Inside(form).LBVerse->currentRow());
        check(Inside(form).LBBook->currentRow() == 0 && Inside(form).LBChapter->currentRow() == 2 &&
                  Inside(form).LBVerse->currentRow() == 6,
              "the lists stay on John 3:7");
        s.keys({Qt::Key_F6, Qt::Key_F5});
        check(s.liveShows(verse7, QString::fromLatin1(c.name)), "the verse list then shows John 3:7");
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return HarnessMain(argc, argv, writeScene, run);
}
