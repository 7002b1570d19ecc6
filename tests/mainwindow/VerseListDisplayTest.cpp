// How the navigation lists look: verse rows word-wrapped up to their cap,
// the grey grid, the inverted caret row, the tenth-verse lines, the lines
// between the groups of the class and book lists, the display buttons
// keeping the selection, and the list font size.
#include "mainwindow/panels/JournalPanelUnit.h"
#include "mainwindow/panels/StylePanelUnit.h"
#include "tests/mainwindow/MainFormAccess.h"
#include "tests/mainwindow/StylePanelProbe.h"
#include "tests/mainwindow/NavigationFixture.h"

#include "core/HighlightUnit.h"
#include "tests/mainwindow/JournalPanelProbe.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPainter>
#include <QSlider>
#include <QToolButton>

namespace {

const QColor White(255, 255, 255);
// Edge lines are looked for by exact comparison with this colour, so a blended or half-transparent
// line would not be found.
const QColor Red(255, 0, 0);

// Fixed colours, so that the expected values do not depend on the desktop theme the tests run
// under.
QPalette testPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Base, White);
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Highlight, QColor(0, 120, 215));
    palette.setColor(QPalette::HighlightedText, White);
    return palette;
}

// A row drawn alone into a picture 200 x 20 with one row of room above and
// below it, so that lines along its edges show where they fall.
QImage drawnRow(const std::function<void(QPainter &, const QRect &)> &draw)
{
    QImage image(200, 22, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    draw(painter, QRect(0, 1, 200, 20));
    return image;
}

// The index starts at 0, so row 9 holds verse 10. Fields without a parameter here, such as
// TenLines and Words, keep their defaults, and the tests that need them set them on the result.
TVerseRowState rowState(int index, bool selected = false, bool caret = false, int selCount = 0,
                        bool versSubDivide = false, bool grid = false)
{
    TVerseRowState state;
    state.Index = index;
    state.Selected = selected;
    state.Caret = caret;
    state.SelCount = selCount;
    state.VersSubDivide = versSubDivide;
    state.Grid = grid;
    return state;
}

// The colour of a row away from its text and its edges.
QColor background(const QImage &image, int y = 10)
{
    return image.pixelColor(190, y);
}

} // namespace

TEST(VerseRowHeight, ALongVerseStopsAt252Pixels)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSize(10);
    const QFontMetrics metrics(font);
    const QString word = QStringLiteral("слово ");
    const QString verse = QStringLiteral("1 ") + word.repeated(20);
    // The expected height is worked out from the text width left after the margin, so this test
    // also ties VerseRowHeight to using the same margin.
    const int full = CalcTextHeight(verse, 300 - VerseMeasureMargin, metrics);
    // The sample must stay below the cap; otherwise the next check would compare the cap with
    // itself and say nothing about measuring.
    ASSERT_LT(full, MaxVerseRowHeight);
    EXPECT_EQ(VerseRowHeight(verse, 300, metrics), full);
    EXPECT_EQ(VerseRowHeight(QStringLiteral("1 ") + word.repeated(2000), 300, metrics), MaxVerseRowHeight);
    // A narrower list needs more lines for the same verse.
    EXPECT_GT(VerseRowHeight(verse, 150, metrics), full);
}

TEST(VerseRowHeight, TheMiddleRowIsCentred)
{
    // Twenty rows of 10 pixels each: the count comes first, then the value.
    const QList<int> rows(20, 10);
    // 100 pixels: 45 above row 10 are rows 6 to 9 and half of row 5.
    EXPECT_EQ(CenteredTopRow(rows, 10, 100), 6);
    // 110 pixels leave (110 - 10) / 2 = 50 above the row, exactly the five rows 5 to 9, so row 5
    // now fits whole and becomes the top.
    EXPECT_EQ(CenteredTopRow(rows, 10, 110), 5);
    // Only 20 pixels of rows lie above row 2, less than the 45 available, so the list simply
    // starts at its beginning.
    EXPECT_EQ(CenteredTopRow(rows, 2, 100), 0);
    EXPECT_EQ(CenteredTopRow(rows, 0, 100), 0);
    // The 200-pixel row just above does not fit into the 45 pixels, so row 3 itself is the top
    // one.
    EXPECT_EQ(CenteredTopRow({10, 10, 200, 10}, 3, 100), 3);
}

TEST(VerseRows, BackgroundsOfTheGridTheSelectionAndTheInvertedCaret)
{
    const QPalette palette = testPalette();
    const QColor highlight = palette.color(QPalette::Highlight);
    // For the test highlight (0, 120, 215) this is (255, 135, 40), a colour that none of the other
    // cases expects.
    const QColor inverted(255 - highlight.red(), 255 - highlight.green(), 255 - highlight.blue());
    const QColor grey = TColorToQColor(GridGrayColor);
    // Inversion takes three things together: the caret, more than one selected verse, and verses
    // shown one by one. The last two cases each drop one of them and fall back to the plain
    // highlight. Selection also wins over the grey of the grid.
    const struct
    {
        const char *what;
        TVerseRowState state;
        QColor expected;
    } cases[] = {
        {"first row with the grid", rowState(0, false, false, 0, false, true), White},
        {"second row with the grid", rowState(1, false, false, 0, false, true), grey},
        {"second row without the grid", rowState(1), White},
        {"a selected grey row", rowState(1, true, false, 1, false, true), highlight},
        {"the caret of three shown one by one", rowState(4, true, true, 3, true), inverted},
        {"another of the three", rowState(5, true, false, 3, true), highlight},
        {"the caret of three joined", rowState(4, true, true, 3, false), highlight},
        {"the caret of a single verse", rowState(4, true, true, 1, true), highlight},
    };
    for (const auto &c : cases) {
        const QImage row = drawnRow([&](QPainter &p, const QRect &rect) {
            DrawVerseRow(p, rect, QStringLiteral("5 Стих"), c.state, palette);
        });
        // The case's text goes into the message, since all cases share this one line.
        EXPECT_EQ(background(row), c.expected) << c.what;
    }
}

TEST(VerseRows, RedLinesUnderEveryTenthVerseAndOverTheNext)
{
    const QPalette palette = testPalette();
    // Gives the picture lines that are red in column 100. The verse text is left empty, so the red
    // of a verse number cannot be taken for a separating line.
    const auto redRows = [&](int index, bool tenLines) {
        const QImage image = drawnRow([&](QPainter &p, const QRect &rect) {
            TVerseRowState state = rowState(index);
            state.TenLines = tenLines;
            DrawVerseRow(p, rect, QString(), state, palette);
        });
        QList<int> rows;
        for (int y = 0; y < image.height(); ++y)
            if (image.pixelColor(100, y) == Red)
                rows.append(y);
        return rows;
    };
    // The row lies on lines 1 to 20 of the picture.
    EXPECT_EQ(redRows(9, true), QList<int>{20});   // verse 10
    // Verse 10 draws on the last line of its row and verse 11 on the first line of the next, so in
    // the list the two meet as one line two pixels thick.
    EXPECT_EQ(redRows(10, true), QList<int>{1});   // verse 11
    EXPECT_EQ(redRows(19, true), QList<int>{20});  // verse 20
    EXPECT_EQ(redRows(0, true), QList<int>{});     // verse 1
    EXPECT_EQ(redRows(4, true), QList<int>{});
    EXPECT_EQ(redRows(9, false), QList<int>{});
}

TEST(VerseRows, TheVerseNumberAndTheWordsStandOut)
{
    QPalette palette = testPalette();
    // Counts red pixels over the whole picture, not columns. Font and size are fixed, so counts
    // from two calls differ only by the words passed in.
    const auto redColumns = [&](const QStringList &words) {
        const QImage image = drawnRow([&](QPainter &p, const QRect &rect) {
            QFont font(QStringLiteral("Liberation Sans"));
            font.setPixelSize(14);
            p.setFont(font);
            TVerseRowState state = rowState(0);
            state.Words = words;
            DrawVerseRow(p, rect, QStringLiteral("12 Свет во тьме светит"), state, palette);
        });
        int red = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.red() > 200 && c.green() < 80 && c.blue() < 80)
                    ++red;
            }
        return red;
    };
    // With no words to find, what is red is the verse number 12. This count is the base that the
    // next two checks are measured against.
    const int number = redColumns({});
    EXPECT_GT(number, 0);
    // A found word adds its own red pixels to those of the number.
    EXPECT_GT(redColumns({QStringLiteral("тьме")}), number);
    // Every word must occur for any to stand out.
    EXPECT_EQ(redColumns({QStringLiteral("тьме"), QStringLiteral("солнце")}), number);
}

TEST(NavigationRows, RedLinesSetTheGroupsApart)
{
    const QPalette palette = testPalette();
    const auto redRows = [](const QImage &image) {
        QList<int> rows;
        for (int y = 0; y < image.height(); ++y)
            if (image.pixelColor(100, y) == Red)
                rows.append(y);
        return rows;
    };
    const auto classRow = [&](int index, int count) {
        return redRows(drawnRow([&](QPainter &p, const QRect &rect) {
            DrawClassRow(p, rect, QStringLiteral("Ветх.Завет"), index, count, false, palette);
        }));
    };
    EXPECT_EQ(classRow(0, 3), (QList<int>{20, 21}));
    // A single row has no group below it, so there is nothing to set apart.
    EXPECT_EQ(classRow(0, 1), QList<int>{});
    EXPECT_EQ(classRow(1, 3), (QList<int>{0, 1}));
    EXPECT_EQ(classRow(2, 3), QList<int>{});

    // The two flags say whether the row is the first or the last of its group; a row in the middle
    // gets no line.
    const auto bookRow = [&](bool first, bool last) {
        return redRows(drawnRow([&](QPainter &p, const QRect &rect) {
            DrawBookRow(p, rect, QStringLiteral("Бытие"), true, false, first, last, palette);
        }));
    };
    EXPECT_EQ(bookRow(true, false), QList<int>{1});
    EXPECT_EQ(bookRow(false, true), (QList<int>{20, 21}));
    EXPECT_EQ(bookRow(false, false), QList<int>{});

    // A row without a book is written in red.
    const QImage placeholder = drawnRow([&](QPainter &p, const QRect &rect) {
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(14);
        p.setFont(font);
        // The first flag is false here and true in bookRow above; it is the one that says whether
        // the row has a book.
        DrawBookRow(p, rect, QStringLiteral("Книга"), false, false, false, false, palette);
    });
    bool redText = false;
    for (int y = 2; y < 19 && !redText; ++y)
        for (int x = 0; x < 100 && !redText; ++x)
            redText = placeholder.pixelColor(x, y).red() > 200 && placeholder.pixelColor(x, y).green() < 80;
    EXPECT_TRUE(redText);
}


// A list update draws again at its end, whether or not an ancestor held its
// drawing meanwhile (a page control holds the page it shows the first time
// while the page's resize handlers run); only an enclosing update of the
// same list keeps it held.
TEST(ListUpdate, DrawingComesBackOnceTheUpdatesAndTheAncestorsEnd)
{
    QWidget page;
    // A child of the page, which deletes it; the page's drawing state also passes down to it.
    auto *list = new QListWidget(&page);
    {
        const TListUpdate outer(list);
        {
            const TListUpdate inner(list);
        }
        // The end of the inner update must not switch drawing on, or the list would repaint
        // halfway through the outer one.
        EXPECT_FALSE(list->updatesEnabled()) << "the enclosing update still holds";
    }
    EXPECT_TRUE(list->updatesEnabled());

    page.setUpdatesEnabled(false);
    {
        // The list is already held by the page when this update starts. Qt does not bring back a
        // child that was disabled explicitly, so putting back the "false" found here as the list's
        // own setting would leave it dead after the page is released.
        const TListUpdate update(list);
    }
    EXPECT_FALSE(list->updatesEnabled()) << "the page still holds";
    page.setUpdatesEnabled(true);
    EXPECT_TRUE(list->updatesEnabled());
    // The rows are painted on the viewport, so that is where drawing must have come back as well.
    EXPECT_TRUE(list->viewport()->updatesEnabled());
}
TEST_F(NavigationWindow, ManyLinesRowsAreMeasuredAndCappedAndTheModesKeepTheSelection)
{
    // Verse 2 of Genesis 2 is far too long for any row.
    const QString folder = DataFolder + "Modules/RST/";
    const QString longVerse = QStringLiteral("2 ") + QStringLiteral("и сказал Господь слово истины ").repeated(200);
    // Written before the window starts, so that the started window reads this text. Chapter 1 has
    // one verse and chapter 2 three, with the long one between two ordinary ones.
    ASSERT_TRUE(BibleQtSamples::writeBytes(
        folder + "book1.htm",
        BibleQtSamples::textBytes({"<h4>1", "<p>" + fileVerse(0, 1, 1), "<h4>2", "<p>" + fileVerse(0, 2, 1),
                                   "<p>" + longVerse, "<p>" + fileVerse(0, 2, 3)})));
    startWindow();
    TPluginParams *bible = params->FindPluginParams("Bible");
    ASSERT_NE(bible, nullptr);
    EXPECT_EQ(bible->LinesStyle, 0);
    openChapter(OldTestament, 0, 1);
    clickRow(Inside(form).LBVerse, 0);
    clickRow(Inside(form).LBVerse, 2, Qt::ControlModifier);
    // The Control click leaves row 1 out, which gives two separate runs. A mode switch that
    // rebuilt the selection as one range, or kept only the caret, would fail the later checks.
    ASSERT_EQ(ranges(), (Runs{{1, 1}, {3, 3}}));

    const int itemHeight = ListItemHeight(Inside(form).LBVerse->font(), Inside(form).LBVerse->logicalDpiY());
    // Takes the height from the list's real layout, so it tests what is shown and not just the
    // stored heights.
    const auto rowHeight = [&](int row) { return Inside(form).LBVerse->visualItemRect(Inside(form).LBVerse->item(row)).height(); };
    EXPECT_EQ(rowHeight(1), itemHeight);

    Inside(form).VerseDisplay->PngSBmanyLines->click();
    EXPECT_EQ(bible->LinesStyle, 1);
    EXPECT_EQ(rowHeight(1), MaxVerseRowHeight);
    EXPECT_EQ(Inside(form).VerseDisplay->VerseHeights.value(1), MaxVerseRowHeight);
    EXPECT_GE(rowHeight(0), itemHeight);
    EXPECT_LT(rowHeight(0), MaxVerseRowHeight);
    EXPECT_EQ(ranges(), (Runs{{1, 1}, {3, 3}}));
    EXPECT_EQ(selectedRows(Inside(form).LBVerse), (QList<int>{0, 2}));
    // The switch is stored with the style.
    EXPECT_EQ(params->Ini->ReadInteger("Bible", "LinesStyle", -1), 1);

    // A narrower list measures its rows again.
    const int before = rowHeight(0);
    Inside(form).LBVerse->setFixedWidth(120);
    // Lets the events that follow the new width be handled before the rows are looked at again.
    QCoreApplication::processEvents();
    EXPECT_GT(rowHeight(0), before);
    EXPECT_EQ(selectedRows(Inside(form).LBVerse), (QList<int>{0, 2}));

    Inside(form).VerseDisplay->PngSBOneLine->click();
    EXPECT_EQ(bible->LinesStyle, 0);
    EXPECT_EQ(rowHeight(1), itemHeight);
    EXPECT_EQ(selectedRows(Inside(form).LBVerse), (QList<int>{0, 2}));
    EXPECT_EQ(params->Ini->ReadInteger("Bible", "LinesStyle", -1), 0);
}

TEST_F(NavigationWindow, TheVerseListDrawsItsGridAndTenthLines)
{
    startWindow();
    TPluginParams *bible = params->FindPluginParams("Bible");
    // Switched off first, so the click has a known result whatever the default is.
    bible->WhiteGrayGrid = false;
    Inside(form).VerseDisplay->PSBWGGrid->click();
    EXPECT_TRUE(bible->WhiteGrayGrid);
    bible->SeparatorTenLine = true;
    openChapter(OldTestament, 0, 0);
    // Row 2 would be white in the grid, so the highlight found there below can only come from the
    // selection.
    clickRow(Inside(form).LBVerse, 2);
    Inside(form).LBVerse->scrollToTop();

    const QImage image = Inside(form).LBVerse->viewport()->grab().toImage();
    // Samples 3 pixels in from the right edge, clear of short texts. A dy of 0 or more counts from
    // the top of the row; a negative one counts from the bottom, so -1 gives bottom - 1 + 1, the
    // row's last line.
    const auto at = [&](int row, int dy) {
        const QRect rect = Inside(form).LBVerse->visualItemRect(Inside(form).LBVerse->item(row));
        return image.pixelColor(rect.right() - 3, dy >= 0 ? rect.top() + dy : rect.bottom() + dy + 1);
    };
    EXPECT_EQ(at(0, 4), Inside(form).LBVerse->palette().color(QPalette::Active, QPalette::Base));
    EXPECT_EQ(at(1, 4), TColorToQColor(GridGrayColor));
    EXPECT_EQ(at(2, 4), Inside(form).LBVerse->palette().color(QPalette::Active, QPalette::Highlight));
    EXPECT_EQ(at(9, -1), Red);
    EXPECT_EQ(at(10, 0), Red);
    // Row 8 is verse 9, so its last line must stay free of red.
    EXPECT_NE(at(8, -1), Red);
}

TEST_F(NavigationWindow, TheListFontSizeFollowsTheSlider)
{
    // Set before the start, because the window takes its first list font from it. The setting is
    // an offset from 8 points: 0 gives 8 and 4 gives 12.
    params->GUI_FontSize = 0;
    startWindow();
    const qreal dpi = Inside(form).LBVerse->logicalDpiY();
    for (QListWidget *list : {Inside(form).LBClass, Inside(form).LBBook, Inside(form).LBVerse, JournalPanelProbe(Inside(form).JournalPanel).LBHistoryBible()})
        EXPECT_EQ(list->font().pointSize(), 8) << list->objectName().toStdString();
    // A row is the font's pixel height rounded, plus 2. At 96 dots per inch 8 points are 10.67
    // pixels, rounded to 11, so the row is 13.
    EXPECT_EQ(ListItemHeight(Inside(form).LBVerse->font(), dpi), int(std::lround(8 * dpi / 72)) + 2);

    // Fills the chapter and verse lists, whose first rows are measured after the slider moves.
    openChapter(OldTestament, 0, 0);
    StylePanelProbe(Inside(form).StylePanel).ATB_GUI_FontSize()->setValue(4);
    EXPECT_EQ(params->GUI_FontSize, 4);
    for (QListWidget *list : {Inside(form).LBClass, Inside(form).LBChapter, Inside(form).LBVerse, JournalPanelProbe(Inside(form).JournalPanel).LBPlanText()})
        EXPECT_EQ(list->font().pointSize(), 12) << list->objectName().toStdString();
    // At 96 dots per inch 12 points are 16 pixels; a row is 18.
    const int expected = int(std::lround(12 * dpi / 72)) + 2;
    EXPECT_EQ(Inside(form).LBVerse->visualItemRect(Inside(form).LBVerse->item(0)).height(), expected);
    EXPECT_EQ(Inside(form).LBChapter->visualItemRect(Inside(form).LBChapter->item(0)).height(), expected);
}

// The verse list's display without a window: the row heights of each mode,
// the mode switch keeping the selection and telling the style's change, the
// grid switch.
TEST(VerseListDisplay, TheModesSetTheRowHeightsAndKeepTheSelection)
{
    TPluginParams bible;
    TVerseListDisplay display;
    TNavListBox verses;
    verses.setSelectionMode(QAbstractItemView::ExtendedSelection);
    verses.resize(200, 300);
    verses.addItems({QStringLiteral("1 Короткий"), QString(QStringLiteral("2 Длинный стих ")).repeated(40),
                     QStringLiteral("3 Короткий")});
    display.Verses = &verses;
    // The display reaches the style through this callback each time instead of keeping a pointer,
    // so the test can take the settings away at the end.
    display.BibleStyle = [&bible] { return &bible; };
    int restored = 0, changed = 0;
    // Plays the part of the navigation, which knows the selected runs. It picks row 0 alone, so
    // that row 2 staying selected can be credited to the display itself.
    display.RestoreSelection = [&] {
        ++restored;
        verses.SetSelected(0, true);
    };
    display.StyleChanged = [&changed] { ++changed; };
    const int oneLine = ListItemHeight(verses.font(), verses.logicalDpiY());

    bible.LinesStyle = 0;
    // In one-line mode the heights are all known beforehand, so the list is filled at once.
    display.PrepareHeights(3);
    EXPECT_EQ(display.VerseHeights, QList<int>({oneLine, oneLine, oneLine}));
    EXPECT_EQ(display.RowHeight(1), oneLine);

    verses.SetItemIndex(2);
    verses.SetSelected(2, true);
    display.SetLinesStyle(1);
    EXPECT_EQ(bible.LinesStyle, 1);
    EXPECT_TRUE(display.ManyLines());
    // With uniform sizes Qt uses the first item's height for all rows, so the flag has to be off
    // once rows can differ.
    EXPECT_FALSE(verses.uniformItemSizes());
    EXPECT_EQ(restored, 1);
    EXPECT_EQ(changed, 1);
    // The runs come back and the caret's verse stays selected.
    EXPECT_TRUE(verses.Selected(0));
    EXPECT_TRUE(verses.Selected(2));
    EXPECT_EQ(verses.ItemIndex(), 2);
    // Unmeasured rows are measured when asked for, the long one capped.
    display.PrepareHeights(3);
    // 0 marks a row not measured yet. RowHeight(1) then measures that row and stores the result,
    // while row 0 stays at 0 until it is asked for.
    EXPECT_EQ(display.VerseHeights, QList<int>({0, 0, 0}));
    EXPECT_EQ(display.RowHeight(1), VerseRowHeight(verses.item(1)->text(), verses.width(), verses.fontMetrics()));
    EXPECT_EQ(display.VerseHeights[1], display.RowHeight(1));
    EXPECT_EQ(display.VerseHeights[0], 0);
    // A row beyond the three in the list gets the one-line height instead of reading past the end.
    EXPECT_EQ(display.RowHeight(7), oneLine);

    display.SetLinesStyle(0);
    EXPECT_EQ(bible.LinesStyle, 0);
    EXPECT_TRUE(verses.uniformItemSizes());
    // The switch back refills the heights itself; nobody calls PrepareHeights in between.
    EXPECT_EQ(display.VerseHeights, QList<int>({oneLine, oneLine, oneLine}));
    EXPECT_EQ(changed, 2);

    // The starting value is remembered, so the checks hold whichever way the grid is set by
    // default.
    const bool grid = bible.WhiteGrayGrid;
    display.ToggleGrid();
    EXPECT_EQ(bible.WhiteGrayGrid, !grid);
    EXPECT_EQ(changed, 3);
    display.ToggleGrid();
    EXPECT_EQ(bible.WhiteGrayGrid, grid);

    // Without settings the list is one line a verse; the grid has nothing to switch.
    display.BibleStyle = [] { return nullptr; };
    EXPECT_FALSE(display.ManyLines());
    display.ToggleGrid();
    // The second toggle made it 4 and this one makes 5: the change is announced even when there is
    // no style to switch.
    EXPECT_EQ(changed, 5);
}

TEST(VerseListDisplay, TheBarHoldsItsButtonsUnderTheirNames)
{
    TVerseListDisplay display;
    EXPECT_EQ(display.objectName(), "PanelVerseButtons");
    // The bar reports the class name of its base, so a lookup by class name sees a plain QWidget.
    EXPECT_STREQ(display.metaObject()->className(), "QWidget");
    const QList<QToolButton *> buttons = display.findChildren<QToolButton *>();
    // Fatal on purpose, as the next line indexes the list. Children come in the order they were
    // added, so the one-line button has to be the first.
    ASSERT_EQ(buttons.size(), 3);
    EXPECT_EQ(buttons[0], display.PngSBOneLine);
    EXPECT_EQ(display.PngSBOneLine->objectName(), "PngSBOneLine");
    EXPECT_EQ(display.PngSBmanyLines->objectName(), "PngSBmanyLines");
    EXPECT_EQ(display.PSBWGGrid->objectName(), "PSBWGGrid");
}
