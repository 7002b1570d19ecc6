#pragma once
// A started main window on the modules a test writes, and on a small Bible
// of 41 books (39 of the Old and two of the New Testament) for the tests of
// the navigation lists, with the operator's clicks and keys sent to its lists.
#include "core/ParamsUnit.h"
#include "mainwindow/lists/CoolTabSet.h"
#include "mainwindow/panels/SearchPanelUnit.h"
#include "mainwindow/panels/StylePanelUnit.h"
#include "tests/mainwindow/SearchPanelProbe.h"
#include "tests/mainwindow/StylePanelProbe.h"
#include "mainwindow/lists/VerseListUnit.h"
#include "output/OutScreenUnit.h"
#include "output/SlideObjectsUnit.h"
#include "platform/MessageBoxUnit.h"

#include "tests/core/DataFolderFixture.h"
#include "tests/mainwindow/WindowTestSupport.h"
#include "tests/modules/BibleQtSamples.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

using Runs = std::vector<std::pair<int, int>>;

// The verse runs of a list as (From, To) pairs.
inline Runs runsOf(const TVersRangeList &ranges)
{
    Runs runs;
    for (const TVersRange *range : ranges)
        runs.emplace_back(range->From, range->To);
    return runs;
}

inline QList<int> selectedRows(const QListWidget *list)
{
    QList<int> rows;
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->isSelected())
            rows.append(row);
    return rows;
}

// A click on a row of a list, with the keys held meanwhile.
struct Click
{
    int row;
    Qt::KeyboardModifiers shift = Qt::NoModifier;
};

// A press and release of a mouse button on a row, as the operator makes them.
inline void clickRow(QListWidget *list, int row, Qt::KeyboardModifiers shift = Qt::NoModifier,
                     Qt::MouseButton button = Qt::LeftButton)
{
    list->scrollToItem(list->item(row));
    const QPoint pos = list->visualItemRect(list->item(row)).center();
    const QPoint global = list->viewport()->mapToGlobal(pos);
    QMouseEvent press(QEvent::MouseButtonPress, pos, global, button, button, shift);
    QApplication::sendEvent(list->viewport(), &press);
    if (button == Qt::RightButton) {
        QContextMenuEvent menu(QContextMenuEvent::Mouse, pos, global, shift);
        QApplication::sendEvent(list->viewport(), &menu);
    }
    QMouseEvent release(QEvent::MouseButtonRelease, pos, global, button, Qt::NoButton, shift);
    QApplication::sendEvent(list->viewport(), &release);
}

inline void pressKey(QWidget *widget, int key, Qt::KeyboardModifiers shift = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, shift);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, shift);
    QApplication::sendEvent(widget, &release);
}

// Characters typed one by one, as the keyboard sends them; a line feed as Return.
inline void typeText(QWidget *edit, const QString &text)
{
    for (const QChar c : text) {
        const bool lineFeed = c == QLatin1Char('\n');
        const int key = lineFeed                ? Qt::Key_Return
                        : c.isDigit()           ? Qt::Key_0 + c.digitValue()
                        : c == QLatin1Char(' ') ? Qt::Key_Space
                                                : Qt::Key_A;
        const QString typed = lineFeed ? QStringLiteral("\r") : QString(c);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, typed);
        QApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, typed);
        QApplication::sendEvent(edit, &release);
    }
}

// A point inside a tab of a strip, and a press of the left button there.
inline QPoint tabPoint(const TCoolTabSet *strip, int tab)
{
    return QPoint(strip->TabSpan(tab).Left + 4, 10);
}

inline void pressTab(TCoolTabSet *strip, int tab, Qt::KeyboardModifiers shift = Qt::NoModifier)
{
    const QPoint pos = tabPoint(strip, tab);
    QMouseEvent press(QEvent::MouseButtonPress, pos, strip->mapToGlobal(pos), Qt::LeftButton, Qt::LeftButton, shift);
    QApplication::sendEvent(strip, &press);
}

// A main window started on the modules a test writes into its data folder,
// with the sample slide template and settings of its own.
class StartedWindow : public LocalizeEngineTest
{
protected:
    void SetUp() override
    {
        LocalizeEngineTest::SetUp();
        InstallAnimSchemeFactory();
        ASSERT_TRUE(InstallSampleTemplate());
        params = std::make_unique<TParams>(DataFolder + "Lumiscript.ini", QSize(1600, 1000));
        Params = params.get();
        params->width = 1200;
        params->height = 800;
    }
    void TearDown() override
    {
        form.reset();
        Params = nullptr;
        params.reset();
        ReleasePluginFrameList();
        LastShiftState = Qt::NoModifier;
        LocalizeEngineTest::TearDown();
    }

    // The search panel's controls as the tests reach them.
    SearchPanelProbe searchProbe() const { return SearchPanelProbe(Inside(form).SearchPanel); }

    void startWindow()
    {
        form.reset(CreateMainForm());
        form->show();
        QCoreApplication::processEvents();
        ASSERT_NE(Inside(form).PreviewForm, nullptr);
    }

    // The host a settings dialog the test makes is given: the window's once
    // it is started, as the window gives its own dialogs; none before.
    TSettingsHost *settingsHost() const { return form ? Inside(form).SettingsHost.get() : nullptr; }

    // Verses shown one by one or joined, as the operator ticks "Стихи".
    void setVersesOneByOne(bool on)
    {
        if (StylePanelProbe(Inside(form).StylePanel).CBVersSubDiv()->isChecked() != on)
            StylePanelProbe(Inside(form).StylePanel).CBVersSubDiv()->click();
        ASSERT_EQ(VersesOneByOne(), on);
    }

    // A Bible module of the Old Testament in Modules/<folder>, enabled in the
    // settings: every book has two chapters of five and three verses; a verse
    // reads "<verse> <module> <abbreviation> <chapter>:<verse>".
    // `groups` are the description's lines that say which groups the books
    // fall into.
    void writeModule(const QString &folder, const QString &name, const QString &shortName,
                     const QList<std::pair<QString, QString>> &books,
                     const QStringList &groups = {"Bible = Y", "OldTestament = Y"})
    {
        using namespace BibleQtSamples;
        const QString path = DataFolder + "Modules/" + folder + "/";
        QStringList ini = {"BibleName = " + name, "BibleShortName = " + shortName, "ChapterSign = <h4>",
                           "VerseSign = <p>"};
        ini += groups;
        ini += QStringLiteral("BookQty = %1").arg(books.size());
        for (qsizetype b = 0; b < books.size(); ++b) {
            const QString file = QStringLiteral("book%1.htm").arg(b + 1);
            ini += bookLines(file, books[b].first, books[b].second, 2);
            QStringList lines;
            for (int c = 1; c <= 2; ++c) {
                lines.append(QStringLiteral("<h4>%1").arg(c));
                for (int v = 1; v <= (c == 1 ? 5 : 3); ++v)
                    lines.append(QStringLiteral("<p>%1 %2 %3 %4:%1").arg(v).arg(name, books[b].second).arg(c));
            }
            ASSERT_TRUE(writeBytes(path + file, textBytes(lines)));
        }
        ASSERT_TRUE(writeBytes(path + "bibleqt.ini", textBytes(ini)));
        params->BiblePaths.Add("Modules/" + folder + "/", true);
    }

    std::unique_ptr<TParams> params;
    std::unique_ptr<TMainForm> form;
    ScopedMessageBoxRecorder unexpectedBoxes;
};

class NavigationWindow : public StartedWindow
{
protected:
    static constexpr int Books = 41;
    // Rows of the class list.
    static constexpr int WholeBible = 0, OldTestament = 1, NewTestament = 2;

    void SetUp() override
    {
        StartedWindow::SetUp();
        writeBible();
    }

    // Book 0 "Бытие" has 12 and 3 verses in its two chapters, book 39 "От
    // Матфея" 3 and 2, the last book 40 "От Иоанна" 10, 10 and 18 in three;
    // every other book one chapter of two verses. A verse reads "<verse> Стих
    // <verse> главы <chapter> книги <book>" in its file and "<verse>. Стих
    // ..." in the verse list.
    static constexpr int John = 40;
    static int versesOf(int book, int chapter)
    {
        if (book == 0)
            return chapter == 1 ? 12 : 3;
        if (book == 39)
            return chapter == 1 ? 3 : 2;
        if (book == John)
            return chapter == 3 ? 18 : 10;
        return 2;
    }
    static int chaptersOf(int book)
    {
        if (book == John)
            return 3;
        return book == 0 || book == 39 ? 2 : 1;
    }
    static QString fileVerse(int book, int chapter, int verse)
    {
        return QStringLiteral("%1 Стих %1 главы %2 книги %3").arg(verse).arg(chapter).arg(book + 1);
    }
    static QString verseText(int book, int chapter, int verse)
    {
        return QStringLiteral("%1. Стих %1 главы %2 книги %3").arg(verse).arg(chapter).arg(book + 1);
    }

    void writeBible()
    {
        using namespace BibleQtSamples;
        const QString folder = DataFolder + "Modules/RST/";
        QStringList ini = {"BibleName = Тестовая Библия", "BibleShortName = RST", "ChapterSign = <h4>",
                           "VerseSign = <p>", "Bible = Y", "OldTestament = Y", "NewTestament = Y",
                           QStringLiteral("BookQty = %1").arg(Books)};
        for (int b = 0; b < Books; ++b) {
            const QString file = QStringLiteral("book%1.htm").arg(b + 1);
            QString name = QStringLiteral("Книга %1").arg(b + 1), abbr = QStringLiteral("Кн%1").arg(b + 1);
            if (b == 0)
                name = "Бытие", abbr = "Быт";
            else if (b == 39)
                name = "От Матфея", abbr = "Мф";
            else if (b == John)
                name = "От Иоанна", abbr = "Ин";
            ini += bookLines(file, name, abbr, chaptersOf(b));
            QStringList lines;
            for (int c = 1; c <= chaptersOf(b); ++c) {
                lines.append(QStringLiteral("<h4>%1").arg(c));
                for (int v = 1; v <= versesOf(b, c); ++v)
                    lines.append("<p>" + fileVerse(b, c, v));
            }
            ASSERT_TRUE(writeBytes(folder + file, textBytes(lines)));
        }
        ASSERT_TRUE(writeBytes(folder + "bibleqt.ini", textBytes(ini)));
        params->BiblePaths.Add("Modules/RST/", true);
    }

    TNavListBox *verses() const { return static_cast<TNavListBox *>(Inside(form).LBVerse); }
    Runs ranges() const { return runsOf(Inside(form).VerseRanges); }
    QString preview() const { return Inside(form).PreviewForm->FQuote; }

    // Puts the lists on a book and chapter as the operator would: a click in
    // each list.
    void openChapter(int classRow, int bookRow, int chapterRow)
    {
        clickRow(Inside(form).LBClass, classRow);
        clickRow(Inside(form).LBBook, bookRow);
        clickRow(Inside(form).LBChapter, chapterRow);
    }

};
