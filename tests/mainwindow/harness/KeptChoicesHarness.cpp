// What the operator chose stays chosen, on a real display (run it under
// xvfb-run), given by keys and clicks: Esc, Tab and Ctrl+A in the settings
// dialog's number boxes do there what they do in any field; OK in the
// settings keeps the book group the operator chose ("Вся Библия") and the
// books it lists; and a second translation whose folder is gone at a start
// leaves the slide without it (a slide like the first translation's alone,
// said once), no other translation taking its place, and comes back with
// its folder. Screenshots go into the folder given.
//
//     xvfb-run -a -s "-screen 0 1600x1000x24" kept_choices_harness <folder>
//
// Exit code 0 when every check holds, 1 when one fails, 2 when the scene
// could not be set up.
#include "core/FoldersUnit.h"
#include "mainwindow/lists/CoolTabSet.h"
#include "mainwindow/settings/SettingsUnit.h"
#include "output/SlideFormUnit.h"
#include "tests/TestSupport.h"
#include "tests/mainwindow/MainFormAccess.h"
#include "tests/mainwindow/harness/HarnessProgram.h"
#include "tests/mainwindow/harness/WindowInput.h"
#include "tests/modules/BibleQtSamples.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include <functional>

namespace {

using BibleQtSamples::bookLines;
using BibleQtSamples::textBytes;
using BibleQtSamples::writeBytes;

const QRect LiveRect(960, 600, 640, 360);

// Fewer differing pixels than this make the same picture (the edges of
// anti-aliased glyphs may fall a little differently from one start to the next).
constexpr int SamePicture = 40;

// A module folder in Modules/: Genesis 1 whose verses carry `words`; with
// `wholeCanon` the Old Testament's other 38 books (one chapter each) and
// John after them in the New Testament.
bool writeModule(const QString &folder, const QString &name, const QString &shortName, const QString &words,
                 bool bible, bool wholeCanon)
{
    const QString path = DataFolder + QStringLiteral("Modules/") + folder + QLatin1Char('/');
    const int books = wholeCanon ? 40 : 1;
    QStringList ini = {"BibleName = " + name,
                       "BibleShortName = " + shortName,
                       "ChapterSign = <h4>",
                       "VerseSign = <p>",
                       bible ? "Bible = Y" : "Bible = N",
                       "OldTestament = Y",
                       wholeCanon ? "NewTestament = Y" : "NewTestament = N",
                       QStringLiteral("BookQty = %1").arg(books)};
    ini += bookLines("gen.htm", "Genesis", "Gen Ge", 1);
    QStringList genesis = {"<h4>1"};
    for (int v = 1; v <= 31; ++v)
        genesis.append(QStringLiteral("<p>%1 %2 %1").arg(v).arg(words));
    if (!writeBytes(path + QStringLiteral("gen.htm"), textBytes(genesis)))
        return false;
    for (int b = 2; wholeCanon && b <= 40; ++b) {
        const bool john = b == 40;
        const QString file = john ? QStringLiteral("jn.htm") : QStringLiteral("b%1.htm").arg(b);
        ini += john ? bookLines(file, "John", "Jn John", 1)
                    : bookLines(file, QStringLiteral("Book %1").arg(b), QStringLiteral("Bk%1").arg(b), 1);
        QStringList lines = {"<h4>1"};
        for (int v = 1; v <= 5; ++v)
            lines.append(john ? QStringLiteral("<p>%1 In the beginning was the Word, verse %1 of John").arg(v)
                              : QStringLiteral("<p>%1 verse %1 of book %2").arg(v).arg(b));
        if (!writeBytes(path + file, textBytes(lines)))
            return false;
    }
    return writeBytes(path + QStringLiteral("bibleqt.ini"), textBytes(ini));
}

// Three translations: an English Bible of both Testaments, a Spanish one of
// Genesis, and a small module of other texts (no Bible) after them.
bool writeScene()
{
    const QStringList settings = SmallWindowSettings(LiveRect, {"1=\"Modules/RV1909/\"|1", "2=\"Modules/Small/\"|1"});
    return InstallSampleTemplate() &&
           writeModule("KJV", "King James", "KJV", "And God said, let there be light, verse", true, true) &&
           writeModule("RV1909", "Reina Valera", "RV1909", "Y dijo Dios: Sea la luz, verso", true, false) &&
           writeModule("Small", "Lecturas", "Small", "otra lectura breve", false, false) &&
           writeBytes(DataFolder + QStringLiteral("Lumiscript.ini"), textBytes(settings));
}

QImage liveShot(const QString &folder, const QString &name)
{
    return DesktopPart(folder, QStringLiteral("kept-choices-") + name, LiveRect);
}

QStringList rowTexts(const QListWidget *list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts.append(list->item(row)->text());
    return texts;
}

// Every message box that comes up is read and answered with a click on its
// OK button, as the operator would.
struct TMessageWatch
{
    QStringList texts;
    QTimer timer;
    QPointer<QMessageBox> answered;

    TMessageWatch()
    {
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || box == answered || !box->isVisible() || !box->windowHandle() ||
                !box->windowHandle()->isExposed())
                return;
            QAbstractButton *ok = box->button(QMessageBox::Ok);
            if (!ok)
                return;
            answered = box;
            texts.append(box->text());
            std::printf("      message: %s\n", qPrintable(box->text().replace(QLatin1Char('\n'), QLatin1Char(' '))));
            if (!WindowInput::click(ok))
                ok->click();
        });
        timer.start();
    }
};

struct Scene
{
    QString folder;
    THarnessProgram *program = nullptr;
    TMainForm *form() const { return program->form.get(); }
    TSlideForm &live() const { return *program->live; }

    void settle() { waitUntilIdle(live()); }
    void focusMain()
    {
        form()->activateWindow();
        ProcessMessagesUntil([this] { return form()->isActiveWindow(); }, 2000);
    }
    void press(int key, const QString &text = QString())
    {
        focusMain();
        WindowInput::key(key, Qt::NoModifier, text);
        WindowInput::pause(50);
    }
    // A reference typed into the quick-input box and F5.
    void showTyped(const QString &reference)
    {
        press(Qt::Key_F4);
        WindowInput::type(reference);
        WindowInput::key(Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
        WindowInput::pause(100);
        WindowInput::key(Qt::Key_F5);
        settle();
    }
    // A row of a list clicked, brought into view first.
    void clickRow(QListWidget *list, int row)
    {
        list->scrollToItem(list->item(row));
        WindowInput::pause(50);
        WindowInput::click(list->viewport(), list->visualItemRect(list->item(row)).center());
        WindowInput::pause(100);
    }
    // The settings dialog opened from its menu; `inDialog` closes it.
    void inSettings(const std::function<void(TSettingsForm *)> &inDialog)
    {
        focusMain();
        if (OpenSettingsFromMenu(form(), inDialog))
            settle();
    }
};

// The page of the dialog that holds a control, brought to the front by a
// click on its tab.
void showPageOf(TSettingsForm *dialog, QWidget *control)
{
    QWidget *page = control;
    while (page && dialog->PCSettings->indexOf(page) < 0)
        page = page->parentWidget();
    if (!page)
        return;
    QTabBar *bar = dialog->PCSettings->tabBar();
    WindowInput::click(bar, bar->tabRect(dialog->PCSettings->indexOf(page)).center());
    ProcessMessagesUntil([dialog, page] { return dialog->PCSettings->currentWidget() == page; }, 2000);
    WindowInput::pause(50);
}

// The number boxes: Ctrl+A selects their text, Tab goes on to the next
// control, Esc closes the dialog and Return confirms it, as in any field.
void numberBoxKeys(Scene &s)
{
    for (const char *name : {"EPercFill", "EAnimFreq", "EMonDefWidth", "EMonDefHeight"}) {
        bool selects = false, tabs = false, closes = false;
        s.inSettings([&](TSettingsForm *dialog) {
            auto *box = dialog->findChild<QLineEdit *>(QString::fromLatin1(name));
            if (!box)
                return;
            showPageOf(dialog, box);
            WindowInput::click(box);
            WindowInput::pause(50);
            WindowInput::key(Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
            WindowInput::pause(50);
            selects = !box->text().isEmpty() && box->selectedText() == box->text();
            WindowInput::key(Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
            WindowInput::pause(50);
            tabs = !box->hasFocus();
            WindowInput::click(box);
            WindowInput::pause(50);
            WindowInput::key(Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
            closes = ProcessMessagesUntil([dialog] { return !dialog->isVisible(); }, 2000);
            if (!closes)
                WindowInput::click(dialog->BBCancel);
        });
        check(selects, qPrintable(QStringLiteral("Ctrl+A selects the text of %1").arg(QLatin1String(name))));
        check(tabs, qPrintable(QStringLiteral("Tab goes on from %1").arg(QLatin1String(name))));
        check(closes, qPrintable(QStringLiteral("Esc in %1 closes the dialog").arg(QLatin1String(name))));
    }
    bool confirmed = false;
    s.inSettings([&](TSettingsForm *dialog) {
        auto *box = dialog->findChild<QLineEdit *>(QStringLiteral("EMonDefWidth"));
        showPageOf(dialog, box);
        WindowInput::click(box);
        WindowInput::key(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        confirmed = ProcessMessagesUntil([dialog] { return !dialog->isVisible(); }, 10000);
        if (!confirmed)
            WindowInput::click(dialog->BBCancel);
    });
    check(confirmed, "Return in EMonDefWidth confirms the dialog");
}

// "Вся Библия" chosen, OK in the settings with nothing changed: the class
// list keeps it and the book list keeps the New Testament's John at its end.
void settingsKeepTheBookGroup(Scene &s)
{
    TMainForm &form = *s.form();
    s.focusMain();
    const QString whole = Inside(form).LBClass->item(0)->text();
    s.clickRow(Inside(form).LBClass, 0);
    const QStringList books = rowTexts(Inside(form).LBBook);
    check(books.size() == 40 && books.last() == QStringLiteral("John"), "\"Вся Библия\" lists all 40 books, John last");
    // John 1:1 shown from the end of the list, then Genesis 1:1 from its top.
    s.clickRow(Inside(form).LBBook, Inside(form).LBBook->count() - 1);
    s.clickRow(Inside(form).LBVerse, 0);
    s.press(Qt::Key_F5);
    s.settle();
    const QImage john = liveShot(s.folder, QStringLiteral("john"));
    s.clickRow(Inside(form).LBBook, 0);
    s.clickRow(Inside(form).LBVerse, 0);
    s.press(Qt::Key_F5);
    s.settle();
    const QImage genesis = liveShot(s.folder, QStringLiteral("genesis"));
    check(DifferingPixels(john, genesis) > 500, "John 1:1 and Genesis 1:1 look different on the projector");

    s.inSettings([](TSettingsForm *dialog) { WindowInput::click(dialog->BBOk); });
    const QListWidgetItem *group = Inside(form).LBClass->currentItem();
    std::printf("      book group after OK: %s, %lld book(s)\n", group ? qPrintable(group->text()) : "none",
                static_cast<long long>(Inside(form).LBBook->count()));
    check(group && group->text() == whole, "OK keeps the book group the operator chose");
    check(rowTexts(Inside(form).LBBook) == books, "OK keeps the books that group lists");
    const QImage after = liveShot(s.folder, QStringLiteral("genesis-ok"));
    check(DifferingPixels(genesis, after) <= SamePicture, "OK leaves Genesis 1:1 on the projector");

    // The last book of the list, where John stood, and its first verse.
    s.clickRow(Inside(form).LBBook, Inside(form).LBBook->count() - 1);
    s.clickRow(Inside(form).LBVerse, 0);
    s.press(Qt::Key_F5);
    s.settle();
    const QImage last = liveShot(s.folder, QStringLiteral("last-book"));
    std::printf("      %d pixel(s) differ from John 1:1\n", DifferingPixels(john, last));
    check(DifferingPixels(john, last) <= SamePicture, "the list's last book is still John: John 1:1 goes live");
}

// A second translation whose folder is gone at a start, and back at the next.
void secondTranslationByItsFolder(Scene &s, TMessageWatch &messages)
{
    s.showTyped(QStringLiteral("Gen 1 1"));
    const QImage alone = liveShot(s.folder, QStringLiteral("kjv-alone"));
    TCoolTabSet *tabs = Inside(s.form()).CTSBooks;
    WindowInput::click(tabs, QPoint(tabs->TabSpan(1).Left + 4, 10), Qt::ControlModifier);
    s.settle();
    s.press(Qt::Key_F5);
    s.settle();
    const QImage both = liveShot(s.folder, QStringLiteral("kjv-rv1909"));
    check(DifferingPixels(alone, both) > 500, "Ctrl and a click put RV1909 beside KJV on the projector");

    const QString folder = DataFolder + QStringLiteral("Modules/RV1909");
    const QString away = DataFolder + QStringLiteral("Modules/RV1909-away");
    const qsizetype said = messages.texts.size();
    check(s.program->Restart([&] { QDir().rename(folder, away); }), "the program starts with RV1909's folder renamed");
    s.showTyped(QStringLiteral("Gen 1 1"));
    QImage shown = liveShot(s.folder, QStringLiteral("rv1909-gone"));
    std::printf("      %d pixel(s) differ from KJV alone\n", DifferingPixels(alone, shown));
    check(DifferingPixels(alone, shown) <= SamePicture,
          "only KJV's verse goes live, across the whole slide, no other translation beside it");
    const QStringList newMessages = messages.texts.mid(said);
    check(newMessages.size() == 1 && newMessages.first().contains(QStringLiteral("RV1909")),
          "one message says that RV1909 is not there");
    s.inSettings([](TSettingsForm *dialog) { WindowInput::click(dialog->BBOk); });
    check(messages.texts.size() == said + 1, "OK in the settings does not say it again");

    check(s.program->Restart([&] { QDir().rename(away, folder); }), "the program starts with the folder back");
    s.showTyped(QStringLiteral("Gen 1 1"));
    shown = liveShot(s.folder, QStringLiteral("rv1909-back"));
    std::printf("      %d pixel(s) differ from both translations\n", DifferingPixels(both, shown));
    check(DifferingPixels(both, shown) <= SamePicture, "RV1909 is beside KJV again");
    check(messages.texts.size() == said + 1, "and nothing is said");
}

int run(const QString &folder)
{
    TMessageWatch messages;
    THarnessProgram program;
    if (const int failed = program.Start(folder, writeScene))
        return failed;
    Scene s{folder, &program};
    numberBoxKeys(s);
    settingsKeepTheBookGroup(s);
    secondTranslationByItsFolder(s, messages);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return HarnessMain(argc, argv, run);
}
