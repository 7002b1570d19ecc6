// A second translation that has no text for the verse shown, on a real
// display (run it under xvfb-run): the slide is laid out as one of a single
// translation, full width and with no second reference line, in the preview
// and on the live window alike. Two ways to it: a second translation whose
// book file is missing, and a first module that is not a Bible (whose books
// no translation has) beside a Bible. Each slide is compared, pixel for
// pixel, with the same verse shown with no second translation chosen.
// Screenshots go into the folder given.
//
//     xvfb-run -a -s "-screen 0 1600x1000x24" empty_second_text_harness <folder>
//
// Exit code 0 when every check holds, 1 when one fails, 2 when the scene
// could not be set up.
#include "core/FoldersUnit.h"
#include "core/TextNotFoundUnit.h"
#include "mainwindow/lists/CoolTabSet.h"
#include "output/OutScreenUnit.h"
#include "output/SlideFormUnit.h"
#include "tests/mainwindow/MainFormAccess.h"
#include "tests/mainwindow/harness/HarnessProgram.h"
#include "tests/mainwindow/harness/WindowInput.h"
#include "tests/modules/BibleQtSamples.h"

#include <QGuiApplication>
#include <QImage>
#include <QListWidget>
#include <QScreen>

namespace {

using BibleQtSamples::bookLines;
using BibleQtSamples::textBytes;
using BibleQtSamples::writeBytes;

const QRect LiveRect(960, 600, 640, 360);

// One book of `chapters` chapters in a module folder; its file is written
// only when lines are given.
bool writeModule(const QString &folder, const QStringList &head, const QStringList &book,
                 const QStringList &lines)
{
    const QString path = DataFolder + QStringLiteral("Modules/") + folder + QLatin1Char('/');
    QStringList ini = head + QStringList{"ChapterSign = <h4>", "VerseSign = <p>", "BookQty = 1"} + book;
    if (!lines.isEmpty() && !writeBytes(path + book.first().mid(11), textBytes(lines)))
        return false;
    return writeBytes(path + QStringLiteral("bibleqt.ini"), textBytes(ini));
}

// KJV with John 3; a Spanish Bible whose John is listed but its file is
// missing; notes that are not a Bible; the live window on its rectangle.
bool writeScene()
{
    const QStringList john = JohnOfThreeChapters(QStringLiteral(
        "For God so loved the world, that he gave his only begotten Son, that whosoever believeth in him should not "
        "perish"));
    const QStringList notes = {"<h4>1", "<p>1 A note to be read before the sermon, about the meeting after it",
                               "<p>2 A second note"};
    const QStringList settings = SmallWindowSettings(LiveRect, {"1=\"Modules/RV/\"|1", "2=\"Modules/NOTES/\"|1"});
    return InstallSampleTemplate() &&
           writeModule("KJV", {"BibleName = King James", "BibleShortName = KJV", "Bible = Y", "NewTestament = Y"},
                       bookLines("jn.htm", "John", "Jn Joh", 3), john) &&
           writeModule("RV", {"BibleName = Reina Valera", "BibleShortName = RV", "Bible = Y", "NewTestament = Y"},
                       bookLines("jn.htm", "Juan", "Jn Jua", 3), {}) &&
           writeModule("NOTES", {"BibleName = Notes", "BibleShortName = NT", "Bible = N"},
                       bookLines("notes.htm", "Notes", "Nts", 1), notes) &&
           writeBytes(DataFolder + QStringLiteral("Lumiscript.ini"), textBytes(settings));
}

QImage screen()
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}

struct Scene : TLiveScene
{
    void clickTab(int tab, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        TCoolTabSet *tabs = Inside(form).CTSBooks;
        WindowInput::click(tabs, QPoint(tabs->TabSpan(tab).Left + 4, 10), modifiers);
        settle();
    }
    void clickVerse(int row)
    {
        QListWidget *list = Inside(form).LBVerse;
        list->scrollToItem(list->item(row));
        list->viewport()->repaint();
        WindowInput::click(list->viewport(), list->visualItemRect(list->item(row)).center());
        settle();
    }
    // The preview and the live window as the screen shows them, saved.
    QImage previewShot(const QString &name) const
    {
        const QImage desktop = screen();
        desktop.save(folder + QStringLiteral("/second-") + name + QStringLiteral(".png"));
        const TOutScreenForm *preview = Inside(form).PreviewForm;
        return desktop.copy(QRect(preview->mapToGlobal(QPoint(0, 0)), preview->size()));
    }
    QImage liveShot() const { return screen().copy(LiveRect); }
};

// The verse shown with no second translation, then with `second` chosen as
// the second one: the same picture in the preview and on the live window.
void compareWithSecond(Scene &s, int second, const char *what)
{
    s.key(Qt::Key_F5);
    const QString name = QString::fromLatin1(what);
    const QImage preview = s.previewShot(name + QStringLiteral("-alone"));
    const QImage live = s.liveShot();
    const QString shown = s.live->FQuote;

    s.clickTab(second, Qt::ControlModifier);
    check(Inside(s.form).CTSBooks->TabIndexSecond() == second, "the second translation is chosen");
    s.key(Qt::Key_F5);
    const QImage previewBeside = s.previewShot(name + QStringLiteral("-beside"));
    const QImage liveBeside = s.liveShot();
    const int previewDiff = DifferingPixels(previewBeside, preview), liveDiff = DifferingPixels(liveBeside, live);
    std::printf("      %s: the preview differs in %d pixel(s), the live window in %d; live \"%s\" under \"%s\"\n",
                what, previewDiff, liveDiff, qPrintable(s.live->FQuote), qPrintable(s.live->FReferCommon));
    check(s.live->FQuote == shown && s.live->FQuote2.trimmed().isEmpty(), "the same verse is live, without a second text");
    check(previewDiff == 0, "the preview shows it as a slide of one translation");
    check(liveDiff == 0, "the live window shows it as a slide of one translation");

    // The second translation taken away again.
    s.clickTab(second, Qt::ControlModifier);
    check(Inside(s.form).CTSBooks->TabIndexSecond() < 0, "no second translation is chosen");
}

int run(THarnessProgram &program, const QString &folder)
{
    Scene s{{folder, program.form.get(), program.live.get()}};
    if (TextNotFoundForm)
        TextNotFoundForm->close();
    check(Inside(s.form).CTSBooks->TabIndex() == 0 && Inside(s.form).CTSBooks->TabIndexSecond() < 0,
          "King James is the first translation, with none beside it");

    // John 3:16, beside the Spanish Bible whose John is missing.
    s.key(Qt::Key_F4);
    WindowInput::type(QStringLiteral("Jn 3:16"));
    s.settle();
    compareWithSecond(s, 1, "missing-book-file");

    // The notes first, beside King James, which has no such book.
    s.clickTab(2);
    check(Inside(s.form).CTSBooks->TabIndex() == 2, "the notes are first");
    s.clickVerse(0);
    compareWithSecond(s, 0, "not-a-bible");
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return HarnessMain(argc, argv, writeScene, run);
}
