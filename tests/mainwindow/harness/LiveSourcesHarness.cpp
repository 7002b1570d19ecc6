// The live window on a real display (run it under xvfb-run) when what the
// operator shows cannot be shown whole: a plan entry whose book's file is
// missing says so and changes neither the preview nor the live window; a
// verse of a first translation whose book the second translation lacks goes
// live without the second reference line of an earlier slide; a book file of
// 0 bytes empties the preview, is named once, and puts nothing live; a book
// file that is a named pipe is named with its reason and, chosen, is not
// waited on.
// Screenshots go into the folder given.
//
//     xvfb-run -a -s "-screen 0 1600x1000x24" live_sources_harness <folder>
//
// Exit code 0 when every check holds, 1 when one fails, 2 when the scene
// could not be set up.
#include "core/FoldersUnit.h"
#include "core/TextNotFoundUnit.h"
#include "mainwindow/lists/BalloonHintUnit.h"
#include "mainwindow/lists/CoolTabSet.h"
#include "mainwindow/panels/JournalPanelUnit.h"
#include "mainwindow/panels/JournalUnit.h"
#include "mainwindow/panels/PreviewAreaUnit.h"
#include "mainwindow/panels/SearchPanelUnit.h"
#include "output/OutScreenUnit.h"
#include "output/SlideFormUnit.h"
#include "output/SlideObjectsUnit.h"
#include "tests/mainwindow/MainFormAccess.h"
#include "tests/mainwindow/harness/HarnessProgram.h"
#include "tests/mainwindow/harness/WindowInput.h"
#include "tests/modules/BibleQtSamples.h"
#include "tests/mainwindow/JournalPanelProbe.h"
#include "tests/mainwindow/PreviewAreaProbe.h"

#include <QGuiApplication>
#include <QImage>
#include <QListWidget>
#include <QScreen>
#include <QToolButton>
#include <QTreeWidget>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using BibleQtSamples::bookLines;
using BibleQtSamples::textBytes;
using BibleQtSamples::writeBytes;

const QRect LiveRect(960, 600, 640, 360);

struct Book
{
    QString file, name, abbreviations;
    int chapters;
    // Verse lines of the last chapter (the others get three verses each);
    // null: the file is not written, empty: a file of 0 bytes.
    QStringList last;
    bool written = true;
    // The file is a named pipe.
    bool pipe = false;
};

bool writeModule(const QString &folder, const QString &name, const QString &shortName, const QList<Book> &books)
{
    QStringList ini = {"BibleName = " + name, "BibleShortName = " + shortName, "ChapterSign = <h4>",
                       "VerseSign = <p>", "Bible = Y", "OldTestament = Y",
                       QStringLiteral("BookQty = %1").arg(books.size())};
    const QString path = DataFolder + QStringLiteral("Modules/") + folder + QLatin1Char('/');
    for (const Book &book : books) {
        ini += bookLines(book.file, book.name, book.abbreviations, book.chapters);
        if (!book.written)
            continue;
        if (book.pipe) {
            if (mkfifo(QFile::encodeName(path + book.file).constData(), 0600) != 0)
                return false;
            continue;
        }
        QStringList lines;
        for (int c = 1; c <= book.chapters && !book.last.isEmpty(); ++c) {
            lines.append(QStringLiteral("<h4>%1").arg(c));
            if (c == book.chapters)
                lines += book.last;
            else
                for (int v = 1; v <= 3; ++v)
                    lines.append(QStringLiteral("<p>%1 %2 %3:%1").arg(v).arg(book.name).arg(c));
        }
        if (!writeBytes(path + book.file, lines.isEmpty() ? QByteArray() : textBytes(lines)))
            return false;
    }
    return writeBytes(path + QStringLiteral("bibleqt.ini"), textBytes(ini));
}

QStringList verses(const QString &prefix, int count, int special, const QString &text)
{
    QStringList lines;
    for (int v = 1; v <= count; ++v)
        lines.append(v == special ? QStringLiteral("<p>%1 %2").arg(v).arg(text)
                                  : QStringLiteral("<p>%1 %2 %1").arg(v).arg(prefix));
    return lines;
}

// An English Bible whose Psalms' file is missing, a Spanish one with the
// same books, a Russian one whose Exodus is a file of 0 bytes and whose
// Leviticus is a named pipe; a plan of
// Psalm 22:1; the live window on its rectangle.
bool writeScene()
{
    const QList<Book> kjv = {
        {"gen.htm", "Genesis", "Gen Ge", 1, verses("In the beginning", 3, 0, QString())},
        {"est.htm", "Esther", "Esth Est", 8, verses("Esther", 9, 9, "Then were the king's scribes called")},
        {"psa.htm", "Psalms", "Ps Psa", 22, {}, false},
    };
    const QList<Book> rv = {
        {"gen.htm", "Genesis", "Gen Gn", 1, verses("En el principio", 3, 0, QString())},
        {"est.htm", "Ester", "Est", 8, verses("Ester", 9, 9, "Y fueron llamados los escribanos del rey")},
        {"psa.htm", "Salmos", "Sal Ps", 22, verses("Salmo", 3, 0, QString())},
    };
    const QList<Book> rst = {
        {"gen.htm", "Бытие", "Быт Бт", 1, verses("В начале", 3, 3, "И сказал Бог: да будет свет.")},
        {"ex.htm", "Исход", "Исх", 2, {}},
        {"lev.htm", "Левит", "Лев", 1, {}, true, true},
    };
    const QByteArray plan = "<LumiscriptJournal>\r\n  <Journal Name=\"Bible\">\r\n"
                            "    <Item Reference=\"Ps\" Quote=\"1 My God, my God, why hast thou forsaken me?\" "
                            "Class=\"1\" Book=\"2\" Chapter=\"21\" Verse=\"0\" QuoteCharSet=\"1\" "
                            "ModuleShortName=\"KJV\" ShortName=\"Ps,Psa\" FullName=\"Psalms\" "
                            "VersesRangeCount=\"0\"/>\r\n"
                            "  </Journal>\r\n</LumiscriptJournal>\r\n";
    const QStringList settings =
        QStringList{"[settings]", "left=0", "top=0", "width=940", "height=720", "ShowCommonBackGr=0"} +
        LiveWindowSettings(LiveRect) +
        QStringList{"HideSlideTime=300", "[Bible]", "defmoduletabindex=0", "[BiblePath]", "0=\"Modules/KJV/\"|1",
                    "1=\"Modules/RV/\"|1", "2=\"Modules/RST/\"|1"};
    return InstallSampleTemplate() && writeModule("KJV", "King James", "KJV", kjv) &&
           writeModule("RV", "Reina Valera", "RV", rv) && writeModule("RST", "Синодальный", "RST", rst) &&
           writeBytes(DataFolder + PlanDefFileName, plan) &&
           writeBytes(DataFolder + QStringLiteral("Lumiscript.ini"), textBytes(settings));
}

QImage screen()
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}

QImage liveShot(const QString &folder, const QString &name)
{
    return DesktopPart(folder, QStringLiteral("sources-") + name, LiveRect);
}

// The part of the screen an object of a surface covers.
QRect objectArea(TOutScreenForm &surface, int type)
{
    int pos;
    TSlideControl *control = surface.FindObject(type, pos, false);
    if (!control || !control->Visible())
        return QRect();
    return QRect(surface.mapToGlobal(QPoint(control->Left(), control->Top())),
                 QSize(control->Width(), control->Height()));
}

// Bright pixels of an object's area on the screen (none when it has none).
int objectInk(TOutScreenForm &surface, int type)
{
    const QRect area = objectArea(surface, type);
    return area.isEmpty() ? 0 : BrightPixels(screen().copy(area), 120);
}

int missingRows(const QString &file)
{
    int rows = 0;
    for (int i = 0; TextNotFoundForm && i < TextNotFoundForm->LVModules->topLevelItemCount(); ++i)
        rows += TextNotFoundForm->LVModules->topLevelItem(i)->text(1).endsWith(file);
    return rows;
}

// The reason the missing-files window gives for the file.
QString missingReason(const QString &file)
{
    for (int i = 0; TextNotFoundForm && i < TextNotFoundForm->LVModules->topLevelItemCount(); ++i)
        if (TextNotFoundForm->LVModules->topLevelItem(i)->text(1).endsWith(file))
            return TextNotFoundForm->LVModules->topLevelItem(i)->text(2);
    return QString();
}

struct Scene : TLiveScene
{
    void clickRow(QListWidget *list, int row, bool twice = false)
    {
        list->scrollToItem(list->item(row));
        const QRect rect = list->visualItemRect(list->item(row));
        list->viewport()->repaint();
        const QPoint at(rect.right() - 10, rect.center().y());
        twice ? WindowInput::doubleClick(list->viewport(), at) : WindowInput::click(list->viewport(), at);
        settle();
    }
    void clickTab(int tab, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        TCoolTabSet *tabs = Inside(form).CTSBooks;
        WindowInput::click(tabs, QPoint(tabs->TabSpan(tab).Left + 4, 10), modifiers);
        settle();
    }
    QImage previewShot() const
    {
        TOutScreenForm *preview = Inside(form).PreviewForm;
        return screen().copy(QRect(preview->mapToGlobal(QPoint(0, 0)), preview->size()));
    }
};

int run(THarnessProgram &program, const QString &folder)
{
    Scene s{{folder, program.form.get(), program.live.get()}};
    TMainForm &form = *s.form;
    TSlideForm &live = *s.live;

    // The files read at the start: each named once.
    check(missingRows(QStringLiteral("psa.htm")) == 1 && missingRows(QStringLiteral("ex.htm")) == 1,
          "the missing and the empty book file are named once at the start");
    check(missingRows(QStringLiteral("lev.htm")) == 1, "so is the book file that is a named pipe");
    check(missingReason(QStringLiteral("psa.htm")) == QStringLiteral("файл не найден") &&
              missingReason(QStringLiteral("ex.htm")) == QStringLiteral("файл пуст") &&
              missingReason(QStringLiteral("lev.htm")) == QStringLiteral("не обычный файл"),
          "each with its reason");
    if (TextNotFoundForm)
        TextNotFoundForm->close();

    // A plan entry of a book whose file is missing: Genesis 1:1 live first.
    s.clickRow(Inside(form).LBVerse, 0);
    s.key(Qt::Key_F5);
    const QImage genesis = liveShot(folder, QStringLiteral("genesis"));
    check(live.FQuote.contains(QStringLiteral("In the beginning")) && BrightPixels(genesis, 120) > 500,
          "Genesis 1:1 is live");
    QListWidget *plan = JournalPanelProbe(Inside(form).JournalPanel).LBPlanBible();
    s.clickRow(plan, 0);
    check(Inside(form).BalloonHint->Active() && Inside(form).BalloonHint->Header().contains(QStringLiteral("psa.htm")),
          "the plan entry says its book's file is missing, and names it");
    const QImage emptied = s.previewShot();
    s.key(Qt::Key_F5);
    QImage after = liveShot(folder, QStringLiteral("plan-f5"));
    check(after == genesis && s.previewShot() == emptied, "F5 changes neither the live window nor the preview");
    s.clickRow(plan, 0, true);
    WindowInput::click(PreviewAreaProbe(Inside(form).PreviewArea).PSBAllNext());
    s.settle();
    after = liveShot(folder, QStringLiteral("plan-twice"));
    check(after == genesis, "nor do a double click on the entry and the next-page button");

    // Esther 8:9 beside the Spanish translation, then a verse of the Russian
    // one, whose book the Spanish one lacks.
    s.clickTab(1, Qt::ControlModifier);
    check(Inside(form).CTSBooks->TabIndexSecond() == 1, "the Spanish translation is the second");
    s.key(Qt::Key_F4);
    WindowInput::type(QStringLiteral("Esth 8 9"));
    s.key(Qt::Key_Return);
    liveShot(folder, QStringLiteral("esther"));
    check(live.FQuote.contains(QStringLiteral("scribes")) && objectInk(live, sotRefer2) > 50,
          "Esther 8:9 is live with the second translation's reference");
    s.clickTab(2);
    check(Inside(form).ModuleIndex == 2 && Inside(form).CTSBooks->TabIndexSecond() == 1, "the Russian translation is the first");
    s.clickRow(Inside(form).LBVerse, 2);
    check(objectInk(*Inside(form).PreviewForm, sotRefer2) == 0, "the preview has no second reference line");
    s.key(Qt::Key_F5);
    liveShot(folder, QStringLiteral("genesis-russian"));
    const int stale = objectInk(live, sotRefer2);
    std::printf("      second reference area: %d bright pixel(s), live line \"%s\"\n", stale, qPrintable(live.FRefer2));
    // Without a second text the slide is one of a single translation: its
    // reference is the common line.
    check(live.FQuote.contains(QStringLiteral("свет")) && objectInk(live, sotReferCommon) > 50 && stale == 0,
          "the live slide has its own reference and no second one");

    // The same verse found by a search: no bare chapter and verse numbers
    // stand in for the book the second translation lacks.
    TModuleItem *russian = Inside(form).BibleModules[2];
    ProcessMessagesUntil([russian] { return russian->Searchable && !russian->NeedsIndex; }, 20000);
    s.key(Qt::Key_F3);
    WindowInput::type(QStringLiteral("свет"));
    ProcessMessagesUntil(
        [&form] { return Inside(form).SearchPanel->ResultList()->isEnabled() && Inside(form).SearchPanel->ResultCount() > 0; },
        5000);
    s.settle();
    TVirtualListBox *results = Inside(form).SearchPanel->ResultList();
    results->viewport()->repaint();
    const QRect hit = results->visualRect(results->model()->index(0, 0));
    WindowInput::click(results->viewport(), QPoint(hit.right() - 20, hit.center().y()));
    s.settle();
    screen().save(folder + QStringLiteral("/sources-search-preview.png"));
    check(Inside(form).PreviewForm->FQuote.contains(QStringLiteral("свет")) && Inside(form).PreviewForm->FRefer2.isEmpty() &&
              objectInk(*Inside(form).PreviewForm, sotRefer2) == 0,
          "a search hit of that verse has no second reference line in the preview");
    s.key(Qt::Key_F5);
    liveShot(folder, QStringLiteral("search-live"));
    check(live.FQuote.contains(QStringLiteral("свет")) && objectInk(live, sotRefer2) == 0,
          "nor on the live window");

    // A book file of 0 bytes: Genesis 1:1 live, then Exodus chosen.
    s.clickRow(Inside(form).LBVerse, 0);
    s.key(Qt::Key_F5);
    const QImage first = liveShot(folder, QStringLiteral("russian-genesis"));
    s.clickRow(Inside(form).LBBook, 1);
    check(Inside(form).LBChapter->count() == 0 && Inside(form).PreviewForm->FQuote.isEmpty() &&
              BrightPixels(s.previewShot(), 120) < 50,
          "the empty book shows no chapter, and the preview empties");
    check(missingRows(QStringLiteral("ex.htm")) == 0, "its file is not named again");
    s.key(Qt::Key_F5);
    after = liveShot(folder, QStringLiteral("empty-book-f5"));
    check(after == first, "F5 puts nothing of it live");

    // Leviticus, a named pipe, chosen: nothing waits for a writer. Should
    // the window wait, a writer that comes and goes lets it go on.
    const QByteArray pipe = QFile::encodeName(DataFolder + QStringLiteral("Modules/RST/lev.htm"));
    std::atomic<bool> answered{false}, waited{false};
    std::thread writer([&] {
        for (int i = 0; i < 200 && !answered; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        while (!answered) {
            if (const int fd = open(pipe.constData(), O_WRONLY | O_NONBLOCK); fd >= 0) {
                waited = true;
                close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    s.clickRow(Inside(form).LBBook, 2);
    answered = true;
    writer.join();
    check(!waited, "choosing the book whose file is a named pipe waits for nothing");
    check(Inside(form).LBChapter->count() == 0 && missingRows(QStringLiteral("lev.htm")) == 0,
          "it shows no chapter and is not named again");
    s.clickRow(Inside(form).LBBook, 0);
    s.clickRow(Inside(form).LBVerse, 1);
    s.key(Qt::Key_F5);
    after = liveShot(folder, QStringLiteral("after-pipe"));
    check(live.FQuote.contains(QStringLiteral("В начале 2")) && after != first && BrightPixels(after, 120) > 500,
          "the window goes on: Genesis 1:2 chosen with the mouse is live on F5");
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return HarnessMain(argc, argv, writeScene, run);
}
