// The search results without a main window: the caption, the row texts and
// their drawing (label end kept in the hit, highlight background, the words
// of the search box as the word index takes them), the panel filled by a
// delivery, the list that holds only a row count, the panel sizes, and the
// search panel of the module bar where it lies.
#include "tests/mainwindow/SearchPanelProbe.h"

#include "core/TextUnit.h"
#include "mainwindow/lists/VerseListUnit.h"
#include "modules/ModuleSearchThreadUnit.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A module of one branch: "Бытие" (abbreviations "Быт", "Бт") with two
// chapters of three verses "<v>. Слово <c>:<v>", and a book without
// abbreviations listed as "Без имени".
std::unique_ptr<TModuleItem> smallModule()
{
    auto module = std::make_unique<TModuleItem>();
    TBranch *branch = module->Branches->AddNew();
    branch->GroupKind = 1;
    for (const QString &name : {QStringLiteral("Бытие"), QStringLiteral("Без имени")}) {
        auto *book = new TBook;
        book->FullName = name;
        if (name == QStringLiteral("Бытие"))
            book->ShortNames = {QStringLiteral("Быт"), QStringLiteral("Бт")};
        for (int c = 1; c <= 2; ++c) {
            TChapter *chapter = book->Chapters.AddNew();
            for (int v = 1; v <= 3; ++v)
                chapter->Verses << QStringLiteral("%1. Слово %2:%1").arg(v).arg(c);
        }
        book->ChapterQty = 2;
        branch->Books.AddObject(name, book);
    }
    return module;
}

QStyleOptionViewItem rowOption(const QRect &rect, bool selected)
{
    QStyleOptionViewItem option;
    option.rect = rect;
    option.state = QStyle::State_Enabled | (selected ? QStyle::State_Selected : QStyle::State_None);
    return option;
}

bool holdsColor(const QImage &image, const QRect &area, const QColor &color)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y) == color)
                return true;
    return false;
}

} // namespace

TEST(SearchPanel, CaptionRowTextAndVerseText)
{
    EXPECT_EQ(SearchResultCaption(12, QStringLiteral("совпадений")), "(12 совпадений)");
    EXPECT_EQ(SearchResultCaption(0, QStringLiteral("совпадений")), "(0 совпадений)");

    const auto module = smallModule();
    EXPECT_EQ(SearchResultRowText(module.get(), TReference(0, 0, 2, 1)), "Быт 2:3. Слово 2:3");
    // Without an abbreviation the book is named as its branch lists it.
    EXPECT_EQ(SearchResultRowText(module.get(), TReference(0, 1, 0, 0)), "Без имени 1:1. Слово 1:1");
    // Places the module lacks give no text.
    for (const TReference &missing : {TReference(1, 0, 0, 0), TReference(0, 2, 0, 0), TReference(0, 0, 0, 2),
                                      TReference(0, 0, 3, 0)})
        EXPECT_EQ(SearchResultRowText(module.get(), missing), "");
    EXPECT_EQ(SearchResultRowText(nullptr, TReference(0, 0, 0, 0)), "");

    const struct
    {
        const char *verse, *shown;
    } verses[] = {
        {"12 В начале", "В начале"},  {"12.   В начале", "В начале"}, {"В начале 12", "В начале 12"},
        {"12", ""},                  {"", ""},                     {" 12 текст", " 12 текст"},
    };
    for (const auto &v : verses)
        EXPECT_EQ(ResultVerseText(QString::fromUtf8(v.verse)), QString::fromUtf8(v.shown)) << v.verse;
}

// The result list highlights what the word index searched: every punctuation
// mark and space splits, stress marks go, one-letter words count only alone.
TEST(SearchPanel, SearchWordsAreTheWordsTheIndexSearches)
{
    const struct
    {
        const char *typed;
        QStringList words;
    } cases[] = {
        {"«Давид»", {"давид"}},
        {"Давид—сын  Иессея…", {"давид", "сын", "иессея"}},
        {"Дави\u0301д и Саул", {"давид", "саул"}},
        {"и", {"и"}},
        {"свет свет", {"свет"}},
        {"  ", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IndexQueryWords(QString::fromUtf8(c.typed)), c.words) << c.typed;
}

TEST(SearchPanel, SizesOfThePanels)
{
    // Half of what the caption row, the quick input and the splitter leave, truncated.
    EXPECT_EQ(SearchResultsHeight(601, 20, 21, 6), 277);
    EXPECT_EQ(SearchResultsHeight(40, 20, 21, 6), -3);

    const struct
    {
        int wanted, bar, quickInput, allowed;
    } widths[] = {
        {300, 1200, 220, 300},  // room enough
        {1100, 1200, 220, 947}, // the tabs keep 30 px beside splitter and quick input
        {1190, 1200, 0, 1167},  // the hidden quick input takes nothing
        {100, 1200, 220, 150},  // never below 150
        {300, 300, 220, 150},   // nor on a bar too narrow for both
    };
    for (const auto &w : widths)
        EXPECT_EQ(SearchPanelAllowedWidth(w.wanted, w.bar, SplitterMinSize, 3, w.quickInput), w.allowed) << w.wanted;
}

TEST(SearchPanel, AVirtualListMakesNoRowUntilOneIsAskedFor)
{
    TVirtualListBox list;
    int asked = 0;
    list.OnData = [&asked](int row) {
        ++asked;
        return QStringLiteral("row %1").arg(row);
    };
    list.SetCount(100000);
    EXPECT_EQ(list.Count(), 100000);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(list.RowText(99999), "row 99999");
    EXPECT_EQ(list.RowText(100000), "");
    list.SelectRow(5);
    EXPECT_EQ(list.ItemIndex(), 5);
    EXPECT_TRUE(list.Selected(5));
    // A new count starts without caret or selection.
    list.SetCount(3);
    EXPECT_EQ(list.ItemIndex(), -1);
    EXPECT_EQ(list.SelCount(), 0);
}

TEST(SearchPanel, ADeliveryFillsThePanel)
{
    const auto module = smallModule();
    TSearchResultsPanel panel;
    panel.Module = [&module] { return module.get(); };
    panel.SearchHits = {TReferenceEx(0, 0, 0, 0)};
    panel.SearchHits[0].Extra = 40;
    panel.SearchResHighlight = 0;

    panel.SetResults({TReference(0, 0, 1, 0), TReference(0, 0, 2, 1)}, QStringLiteral("(2 совпадений)"), true,
                     QStringLiteral("Liberation Serif"));
    ASSERT_EQ(panel.HitCount(), 2);
    EXPECT_EQ(panel.SearchHits[0].Extra, 0);
    EXPECT_EQ(panel.SearchResHighlight, -1);
    EXPECT_EQ(panel.LBSearchRes->Count(), 2);
    EXPECT_EQ(panel.LBSearchRes->RowText(1), "Быт 2:3. Слово 2:3");
    EXPECT_EQ(panel.LSearchResCount->text(), "(2 совпадений)");
    EXPECT_EQ(panel.LBSearchRes->font().family(), "Liberation Serif");

    // No hit: one row saying so.
    panel.SetResults({}, QStringLiteral("(0 совпадений)"), true, QString());
    EXPECT_EQ(panel.HitCount(), 0);
    EXPECT_EQ(panel.LBSearchRes->Count(), 1);
    EXPECT_EQ(panel.LBSearchRes->RowText(0), "Ничего не найдено");
    EXPECT_FALSE(panel.OverLabel(0, 5));

    // A text of blanks: no row, no caption.
    panel.SetResults({TReference(0, 0, 1, 0)}, QString(), false, QString());
    EXPECT_EQ(panel.LBSearchRes->Count(), 0);
    EXPECT_EQ(panel.HitCount(), 0);

    // Reset keeps the hits, clearing drops them.
    panel.SetResults({TReference(0, 0, 1, 0)}, QStringLiteral("(1 совпадений)"), true, QString());
    panel.SetSearching(true);
    EXPECT_FALSE(panel.LBSearchRes->isEnabled());
    panel.ResetList();
    EXPECT_TRUE(panel.LBSearchRes->isEnabled());
    EXPECT_EQ(panel.LBSearchRes->Count(), 0);
    EXPECT_EQ(panel.LSearchResCount->text(), "");
    EXPECT_EQ(panel.HitCount(), 1);
    panel.Clear();
    EXPECT_EQ(panel.HitCount(), 0);
}

// A row: the label underlined and coloured piece by piece, its end kept in
// the hit for the mouse, the verse after " - " with the words highlighted.
TEST(SearchPanel, ARowKeepsWhereItsLabelEnds)
{
    const auto module = smallModule();
    TSearchResultsPanel panel;
    panel.Module = [&module] { return module.get(); };
    TSearchRowLook look;
    look.BookColor = QColor(0, 0, 200);
    look.ChapterColor = QColor(0, 150, 0);
    look.Words = {QStringLiteral("слово")};
    panel.Look = [&look] { return look; };
    panel.SetResults({TReference(0, 0, 1, 0), TReference(0, 0, 2, 1)}, QString(), true, QString());

    const QRect rect(0, 0, 400, 18);
    const auto draw = [&](int row, bool selected) {
        QImage image(rect.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(13);
        painter.setFont(font);
        QStyleOptionViewItem option = rowOption(rect, selected);
        option.palette.setColor(QPalette::Base, Qt::white);
        option.palette.setColor(QPalette::Text, Qt::black);
        option.palette.setColor(QPalette::Highlight, QColor(0, 0, 128));
        option.palette.setColor(QPalette::HighlightedText, Qt::white);
        panel.DrawRow(painter, option, row);
        return image;
    };

    QImage plain = draw(0, false);
    const int end = panel.SearchHits[0].Extra;
    EXPECT_GT(end, 30);
    EXPECT_LT(end, 120);
    EXPECT_TRUE(panel.OverLabel(0, 2));
    EXPECT_TRUE(panel.OverLabel(0, end));
    EXPECT_FALSE(panel.OverLabel(0, 1));
    EXPECT_FALSE(panel.OverLabel(0, end + 1));
    EXPECT_FALSE(panel.OverLabel(1, 10)) << "a row not drawn yet has no label";
    const QRect label(0, 0, end, rect.height());
    const QRect verse(end, 0, rect.width() - end, rect.height());
    EXPECT_TRUE(holdsColor(plain, label, look.BookColor));
    EXPECT_TRUE(holdsColor(plain, label, look.ChapterColor));
    EXPECT_TRUE(holdsColor(plain, label, TColorToQColor(SearchVerseNumberColor)));
    EXPECT_TRUE(holdsColor(plain, verse, QColor(255, 0, 0))) << "the searched word";
    EXPECT_FALSE(holdsColor(plain, rect, TColorToQColor(SearchHighlightColor)));

    // The row last previewed has the highlight background behind its text
    // (the top line of the row lies above the letters).
    panel.SearchResHighlight = 0;
    const QColor back = TColorToQColor(SearchHighlightColor);
    EXPECT_EQ(plain.pixelColor(3, 0), QColor(Qt::white));
    EXPECT_EQ(draw(0, false).pixelColor(3, 0), back);
    EXPECT_EQ(draw(0, false).pixelColor(end + 10, 0), back);
    // Selected, it keeps the selection's colours.
    QImage selected = draw(0, true);
    EXPECT_EQ(selected.pixelColor(3, 0), QColor(0, 0, 128));
    EXPECT_FALSE(holdsColor(selected, label, look.BookColor));
    EXPECT_TRUE(holdsColor(selected, label, Qt::white));
}

// The panel of the module bar measured where it lies: the bar's room less
// its gaps, the splitter bar and the quick input while that shows; the
// notebook and the search box following the panel's width.
TEST(SearchPanel, ThePanelTakesWhatTheModuleBarLeavesIt)
{
    QWidget bar;
    auto *layout = new QHBoxLayout(&bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto *panel = new TSearchPanel;
    auto *fastInput = new QWidget;
    fastInput->setFixedWidth(220);
    layout->addWidget(new QWidget, 1);
    panel->PlaceIn(layout);
    layout->addWidget(fastInput);
    const SearchPanelProbe probe(panel);
    bar.resize(1200, 30);
    bar.show();
    ASSERT_EQ(panel->parentWidget(), &bar);
    EXPECT_EQ(panel->width(), MinSearchPanelWidth);

    // 1200 less three gaps of 4, the tabs' 30, the bar's 3 and the quick input's 220.
    const struct
    {
        bool fastInputShown;
        int wanted, allowed;
    } widths[] = {{true, 300, 300}, {true, 2000, 935}, {true, 10, 150}, {false, 2000, 1159}, {false, 900, 900}};
    for (const auto &w : widths) {
        fastInput->setVisible(w.fastInputShown);
        EXPECT_EQ(panel->AllowedWidth(w.wanted), w.allowed) << w.wanted << " " << w.fastInputShown;
    }

    panel->setFixedWidth(300);
    panel->FitToWidth();
    EXPECT_EQ(probe.notebook()->maximumWidth(), 300 - SearchNotebookMargin);
    EXPECT_EQ(probe.box()->maximumWidth(), 300 - SearchNotebookMargin - SearchBoxMargin);
    panel->setFixedWidth(MinSearchPanelWidth);
    panel->FitToWidth();
    EXPECT_EQ(probe.notebook()->maximumWidth(), MinSearchPanelWidth - SearchNotebookMargin);

    panel->ShowWithSplitter(false);
    EXPECT_TRUE(panel->isHidden());
    EXPECT_TRUE(probe.splitter()->isHidden());
    panel->ShowWithSplitter(true);
    EXPECT_FALSE(panel->isHidden());
    EXPECT_FALSE(probe.splitter()->isHidden());
}

// The index's progress while it is made again (held inside the bar), the
// search box once it can be searched; the toggle's caption as the old
// symbol font had it.
TEST(SearchPanel, TheNotebookShowsTheIndexProgressOrTheSearchBox)
{
    TSearchPanel panel;
    const SearchPanelProbe probe(&panel);
    EXPECT_EQ(panel.objectName(), "PanelSearch");
    EXPECT_EQ(probe.notebook()->currentIndex(), 1);
    const struct
    {
        int progress, total, value, maximum;
    } states[] = {{5, 10, 5, 10}, {12, 10, 10, 10}, {-1, 10, 0, 10}, {3, -4, 0, 0}};
    for (const auto &s : states) {
        panel.ShowIndexProgress(s.progress, s.total);
        EXPECT_EQ(probe.notebook()->currentIndex(), 0);
        EXPECT_EQ(probe.progress()->value(), s.value) << s.progress << "/" << s.total;
        EXPECT_EQ(probe.progress()->maximum(), s.maximum) << s.progress << "/" << s.total;
    }
    panel.ShowSearchBox();
    EXPECT_EQ(probe.notebook()->currentIndex(), 1);

    panel.SetToggle(true);
    EXPECT_EQ(probe.toggle()->text(), "6");
    EXPECT_FALSE(probe.toggle()->icon().isNull());
    panel.SetToggle(false);
    EXPECT_EQ(probe.toggle()->text(), "5");

    probe.box()->setText(QStringLiteral("  Слово  и   дело "));
    EXPECT_EQ(panel.BoxWords(), IndexQueryWords(NormalizeSearchText(probe.box()->text())));
}

// The results take half of what the verse column leaves; their popup is a
// child of the owner given, under the names the language files use.
TEST(SearchPanel, TheResultsTakeHalfTheColumnAndHaveTheirPopup)
{
    TSearchPanel panel;
    const SearchPanelProbe probe(&panel);
    QWidget owner;
    panel.CreateResultMenu(&owner);
    ASSERT_TRUE(probe.popup());
    EXPECT_EQ(probe.popup()->parent(), &owner);
    EXPECT_EQ(probe.popup()->objectName(), "PMSearchResContext");
    EXPECT_EQ(probe.addToPlan()->objectName(), "N12");
    EXPECT_EQ(probe.addToPlan()->text(), "&Добавить в План");
    EXPECT_EQ(panel.ResultList()->PopupMenu, probe.popup());
    EXPECT_EQ(panel.ResultList(), probe.results()->LBSearchRes);

    QSplitter column(Qt::Vertical);
    column.addWidget(new QWidget);
    column.addWidget(probe.results());
    column.resize(200, 500);
    column.show();
    const int handle = column.handleWidth();
    panel.PlaceResults(540, 20, 21);
    const int height = (540 - 20 - 21 - handle) / 2;
    EXPECT_EQ(column.sizes(), QList<int>({500 - handle - height, height}));
}

namespace {

// A search thread that only records what it is asked.
class StandInSearchThread : public TModuleSearchThread
{
public:
    void Search(const QString &text) override { asked.append(text); }
    void Cancel() override {}
    bool IsBusy() override { return false; }
    void Reset() override {}
    void Terminate() override {}
    void WaitFor() override {}
    QStringList asked;
};

// The window as the panel sees it, reduced to what a test reads back.
class StandInSearchHost : public TSearchHost
{
public:
    explicit StandInSearchHost(TModuleItem *module) : m_module(module) {}

    TModuleItem *SearchModule() const override { return m_module; }
    const TModuleItem *ResultModule() const override { return m_module; }
    TPluginFrame *ShownPage() const override { return nullptr; }
    QStringList &SearchWords() override { return words; }
    QString VerseInputText() const override { return verseInput; }
    QString ListFontName() const override { return QStringLiteral("Liberation Sans"); }
    QString MatchesText() const override { return QStringLiteral("совпадений"); }
    QString NothingFoundText() const override { return QStringLiteral("Ничего не найдено"); }
    void ListColors(QColor &, QColor &) const override {}
    void ColumnHeights(int &column, int &captionRow, int &quickInputRow) const override
    {
        column = 400;
        captionRow = quickInputRow = 20;
    }
    void RepaintVerseList() override {}
    bool Started() const override { return false; }
    void ResultTouched() override { ++touched; }
    void ClearVerseSelection() override {}
    void PreviewHit(const TReferenceEx &, const QString &verseText) override { previewed.append(verseText); }
    void ResultClicked() override { ++clicked; }
    void OpenResult(bool) override {}
    void GoToResult(const TReferenceEx &hit) override { wentTo.append(hit.Verse); }
    void ResultCommitted() override { ++committed; }
    void ListHovered(TVirtualListBox *) override {}
    void ListLeft() override {}
    void ListPopup(TVirtualListBox *, const QPoint &) override {}
    void ResultKeyDown(int &, Qt::KeyboardModifiers) override {}
    void AddResultToPlan() override {}
    void MarkVerseInput(bool resolves) override { marks.append(resolves); }
    void TakeFocusFromResults() override
    {
        if (!verses)
            return;
        focusAtHandOver = verses->window()->focusWidget();
        verses->setFocus();
    }

    QWidget *verses = nullptr;
    QWidget *focusAtHandOver = nullptr;
    QStringList words;
    QString verseInput;
    QStringList previewed;
    QList<bool> marks;
    QList<int> wentTo;
    int touched = 0, clicked = 0, committed = 0;

private:
    TModuleItem *m_module;
};

// A panel placed in a bare window with its stand-in host and a small module
// whose searches go to a stand-in thread.
struct StandInSearchWindow
{
    StandInSearchWindow()
    {
        module->SearchThread = &thread;
        panel->PlaceIn(new QHBoxLayout(new QWidget(&window)));
    }
    ~StandInSearchWindow() { module->SearchThread = nullptr; }

    static QSplitter *verseColumn(QWidget *window)
    {
        auto *column = new QSplitter(Qt::Vertical, window);
        column->addWidget(new QWidget);
        return column;
    }

    const std::unique_ptr<TModuleItem> module = smallModule();
    StandInSearchThread thread;
    QWidget window;
    StandInSearchHost *const host = new StandInSearchHost(module.get());
    TSearchPanel *const panel =
        new TSearchPanel(std::unique_ptr<TSearchHost>(host), verseColumn(&window), &window);
    const SearchPanelProbe probe{panel};
};

} // namespace

// The panel's steps with a stand-in for the window: the box's text goes to
// the search module's thread and holds the list; only that thread's answer
// fills and shows the results; a click previews its row once; an empty box
// hides the results and the verse input's words are highlighted again.
TEST(SearchPanel, ThePanelSearchesWithoutAWindow)
{
    StandInSearchWindow stage;
    auto *const panel = stage.panel;
    auto *const host = stage.host;
    auto &thread = stage.thread;
    const SearchPanelProbe &probe = stage.probe;
    StandInSearchThread other;
    host->verseInput = QStringLiteral("Слово");

    probe.box()->setText(QStringLiteral("Быт"));
    panel->SearchTextChanged();
    EXPECT_EQ(thread.asked, QStringList{"Быт"});
    EXPECT_EQ(host->words, QStringList{"быт"});
    EXPECT_FALSE(panel->ResultList()->isEnabled());

    // The answer of a module left meanwhile.
    panel->Deliver(&other, {TReference(0, 0, 0, 0)});
    EXPECT_FALSE(panel->ResultsShown());
    EXPECT_EQ(panel->ResultCount(), 0);

    panel->Deliver(&thread, {TReference(0, 0, 1, 0), TReference(0, 0, 2, 1)});
    EXPECT_TRUE(panel->ResultsShown());
    EXPECT_TRUE(panel->ResultList()->isEnabled());
    EXPECT_EQ(panel->ResultCount(), 2);
    EXPECT_EQ(probe.count()->text(), "(2 совпадений)");
    EXPECT_EQ(probe.toggle()->text(), "6");
    EXPECT_EQ(panel->RowText(1), "Быт 2:3. Слово 2:3");

    panel->ResultList()->SelectRow(1);
    panel->ResultClick();
    panel->ResultClick();
    EXPECT_EQ(host->previewed, QStringList{"3. Слово 2:3"});
    EXPECT_EQ(panel->LastResultIndex(), 1);
    EXPECT_EQ(panel->HighlightedRow(), 1);
    ASSERT_TRUE(panel->SelectedHit());
    EXPECT_EQ(panel->SelectedHit()->Verse, 2);

    probe.box()->clear();
    panel->SearchTextChanged();
    EXPECT_FALSE(panel->ResultsShown());
    EXPECT_EQ(probe.toggle()->text(), "5");
    EXPECT_EQ(host->words, QStringList{"Слово"});
    EXPECT_EQ(thread.asked, QStringList{"Быт"});
}

// The verse quick input over shown results: the first row holding its words
// is picked, but not right after a backspace (which is then forgotten); the
// host hears whether the text leads to a row; an empty text highlights the
// box's words; hidden results leave the text to the verse list.
TEST(SearchPanel, TheVerseInputPicksAResultByItsWords)
{
    StandInSearchWindow stage;
    auto *const panel = stage.panel;
    auto *const host = stage.host;
    auto &thread = stage.thread;
    const SearchPanelProbe &probe = stage.probe;
    probe.box()->setText(QStringLiteral("Быт"));
    panel->SearchTextChanged();
    panel->Deliver(&thread, {TReference(0, 0, 1, 0), TReference(0, 0, 2, 1)});

    bool backspace = true;
    EXPECT_TRUE(panel->FollowVerseInput(QStringLiteral("2:3"), backspace));
    EXPECT_FALSE(backspace);
    EXPECT_EQ(panel->LastResultIndex(), -1);
    EXPECT_TRUE(panel->FollowVerseInput(QStringLiteral("2:3"), backspace));
    EXPECT_EQ(panel->LastResultIndex(), 1);
    EXPECT_EQ(host->previewed, QStringList{"3. Слово 2:3"});
    EXPECT_TRUE(panel->FollowVerseInput(QStringLiteral("Исход"), backspace));
    EXPECT_EQ(host->words, QStringList{"Исход"});
    EXPECT_EQ(panel->LastResultIndex(), 1);
    EXPECT_EQ(host->marks, (QList<bool>{true, true, false}));
    EXPECT_TRUE(panel->FollowVerseInput(QString(), backspace));
    EXPECT_EQ(host->words, QStringList{"быт"});

    panel->HideResults();
    host->marks.clear();
    EXPECT_FALSE(panel->FollowVerseInput(QStringLiteral("2:3"), backspace));
    EXPECT_TRUE(host->marks.isEmpty());
}

// The row saying nothing was found is no source: pressed with either button,
// clicked or stepped onto, it leaves the window's quote where it came from
// (the host hears nothing); a row found is taken as before.
TEST(SearchPanel, TheRowSayingNothingWasFoundTakesNothing)
{
    StandInSearchWindow stage;
    auto *const panel = stage.panel;
    auto *const host = stage.host;
    stage.probe.box()->setText(QStringLiteral("zzyzx"));
    panel->SearchTextChanged();
    panel->Deliver(&stage.thread, {});
    ASSERT_TRUE(panel->ResultsShown());
    ASSERT_EQ(panel->RowText(0), "Ничего не найдено");

    const QPoint onText(60, 5);
    panel->ResultMouseDown(Qt::LeftButton, onText);
    panel->ResultMouseDown(Qt::RightButton, onText);
    panel->PickResult(0);
    panel->StepResult(1);
    EXPECT_EQ(host->touched, 0);
    EXPECT_EQ(host->clicked, 0);
    EXPECT_TRUE(host->previewed.isEmpty());

    panel->SearchTextChanged();
    panel->Deliver(&stage.thread, {TReference(0, 0, 1, 0), TReference(0, 0, 2, 1)});
    panel->ResultMouseDown(Qt::LeftButton, onText);
    panel->PickResult(1);
    EXPECT_EQ(host->touched, 2);
    EXPECT_EQ(host->clicked, 1);
    EXPECT_EQ(host->previewed, QStringList{"3. Слово 2:3"});
}

// Back on the Bible page the lists highlight the verse quick input's words;
// with that input empty, the search box's while the results are shown.
TEST(SearchPanel, TheBiblePageHighlightsTheVerseInputOrTheShownSearch)
{
    StandInSearchWindow stage;
    auto *const panel = stage.panel;
    auto *const host = stage.host;
    stage.probe.box()->setText(QStringLiteral("Быт Слово"));
    panel->SearchTextChanged();
    panel->Deliver(&stage.thread, {TReference(0, 0, 1, 0)});
    const struct
    {
        const char *verseInput;
        bool shown;
        QStringList words;
    } cases[] = {
        {"дело и слово", true, {"дело", "и", "слово"}},
        {"", true, {"Быт", "Слово"}},
        {"", false, {}},
        {"дело", false, {"дело"}},
    };
    for (const auto &c : cases) {
        if (c.shown)
            panel->ShowResults();
        else
            panel->HideResults();
        host->verseInput = QString::fromUtf8(c.verseInput);
        host->words = {QStringLiteral("прежнее")};
        panel->HighlightOnBiblePage();
        EXPECT_EQ(host->words, c.words) << c.verseInput << " " << c.shown;
    }
}

// F3 puts the focus into the search box, and selects its text when the box
// had the focus already; a hidden box leaves the focus where it is.
TEST(SearchPanel, FocusGoesToTheBoxAndSelectsItsTextTheSecondTime)
{
    StandInSearchWindow stage;
    auto *const panel = stage.panel;
    QLineEdit *const box = stage.probe.box();
    auto *const other = new QLineEdit(&stage.window);
    stage.window.show();
    stage.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&stage.window));
    box->setText(QStringLiteral("Быт"));
    other->setFocus();

    panel->FocusBox();
    EXPECT_TRUE(box->hasFocus());
    EXPECT_FALSE(box->hasSelectedText());
    panel->FocusBox();
    EXPECT_TRUE(box->hasFocus());
    EXPECT_EQ(box->selectedText(), "Быт");

    other->setFocus();
    panel->ShowInBar(false, false);
    panel->FocusBox();
    EXPECT_TRUE(other->hasFocus());
}

// Hidden while their list holds the window's focus, the results hand it to
// the host's verse list before they go, also in a window that is not the
// active one; the focus elsewhere stays where it is.
TEST(SearchPanel, HiddenResultsHandTheirFocusToTheVerseList)
{
    StandInSearchWindow stage;
    auto *const panel = stage.panel;
    auto *const host = stage.host;
    auto *const verses = new QListWidget(&stage.window);
    auto *const other = new QLineEdit(&stage.window);
    host->verses = verses;
    stage.probe.box()->setText(QStringLiteral("Быт"));
    panel->SearchTextChanged();
    panel->Deliver(&stage.thread, {TReference(0, 0, 1, 0)});
    stage.window.show();
    QWidget elsewhere;
    const struct
    {
        bool inResults;
        bool active;
        QWidget *focus;
    } cases[] = {
        {true, true, verses},
        {true, false, verses},
        {false, true, other},
        {false, false, other},
    };
    for (const auto &c : cases) {
        QWidget &front = c.active ? stage.window : elsewhere;
        front.show();
        front.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&front));
        panel->ShowResults();
        QWidget *const focused = c.inResults ? static_cast<QWidget *>(panel->ResultList()) : other;
        focused->setFocus();
        ASSERT_EQ(stage.window.focusWidget(), focused);
        host->focusAtHandOver = nullptr;
        panel->HideResults();
        EXPECT_EQ(stage.window.focusWidget(), c.focus) << c.inResults << " " << c.active;
        EXPECT_EQ(host->focusAtHandOver, c.inResults ? focused : nullptr)
            << c.inResults << " " << c.active;
        elsewhere.hide();
    }
}

// The navigation lists take the selected result: it becomes the row last
// acted on and the host goes to its place; put live, the host takes the
// focus, otherwise the result list keeps it. Nothing selected, nothing is
// gone to.
TEST(SearchPanel, TheListsTakeTheSelectedResult)
{
    StandInSearchWindow stage;
    auto *const panel = stage.panel;
    auto *const host = stage.host;
    QLineEdit *const box = stage.probe.box();
    stage.window.show();
    stage.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&stage.window));
    box->setText(QStringLiteral("Быт"));
    panel->SearchTextChanged();
    panel->Deliver(&stage.thread, {TReference(0, 0, 1, 0), TReference(0, 0, 2, 1)});
    panel->ResultList()->SelectRow(1);

    box->setFocus();
    EXPECT_TRUE(panel->TakeResult(false));
    EXPECT_EQ(panel->LastResultIndex(), 1);
    EXPECT_EQ(host->wentTo, QList<int>{2});
    EXPECT_TRUE(panel->ResultList()->hasFocus());
    EXPECT_EQ(host->committed, 0);

    box->setFocus();
    EXPECT_TRUE(panel->TakeResult(true));
    EXPECT_EQ(host->wentTo, (QList<int>{2, 2}));
    EXPECT_EQ(host->committed, 1);
    EXPECT_TRUE(box->hasFocus());

    panel->ResultList()->SelectRow(-1);
    EXPECT_FALSE(panel->TakeResult(false));
    EXPECT_EQ(panel->LastResultIndex(), -1);
    EXPECT_EQ(host->wentTo, (QList<int>{2, 2}));
}

// The panel follows the module of a tab: shown for a module it can search,
// hidden for one it cannot; an index outside the list leaves it as it is.
TEST(SearchPanel, ThePanelFollowsTheModuleOfATab)
{
    StandInSearchWindow stage;
    TClassesList<TModuleItem> modules;
    modules.AddNew();
    modules.AddNew()->Searchable = true;
    const struct
    {
        int index;
        bool shown;
    } steps[] = {{1, true}, {2, true}, {-1, true}, {0, false}, {2, false}, {1, true}};
    for (const auto &step : steps) {
        stage.panel->FollowModule(modules, step.index);
        EXPECT_EQ(stage.panel->isHidden(), !step.shown) << step.index;
    }
}

// The result list takes the font size of the window's lists.
TEST(SearchPanel, TheResultListTakesTheListsFontSize)
{
    StandInSearchWindow stage;
    for (const int step : {0, 4}) {
        stage.panel->SetFontStep(step);
        EXPECT_EQ(stage.panel->ResultList()->font().pointSize(), step + 8) << step;
    }
}
