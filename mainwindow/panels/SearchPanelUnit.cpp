#include "mainwindow/panels/SearchPanelUnit.h"

#include "core/HighlightUnit.h"
#include "core/TextUnit.h"
#include "mainwindow/panels/PluginBaseUnit.h"
#include "mainwindow/panels/QuickInputUnit.h"
#include "mainwindow/window/WindowShellUnit.h"
#include "modules/ModuleItemUnit.h"
#include "mainwindow/window/FormControlsUnit.h"
#include "mainwindow/lists/VerseListUnit.h"

#include <QAction>
#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QResizeEvent>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyleOptionViewItem>
#include <QToolButton>
#include <QVBoxLayout>

QString SearchResultCaption(int count, const QString &matches)
{
    return QLatin1Char('(') + QString::number(count) + QLatin1Char(' ') + matches + QLatin1Char(')');
}

QString HitBookLabel(const THitPosition &position)
{
    if (position.Book && !position.Book->ShortNames.isEmpty())
        return position.Book->ShortNames.first();
    return position.BookName;
}

QString SearchResultRowText(const TModuleItem *module, const TReference &hit)
{
    THitPosition position;
    if (!FindHitPosition(module, hit, position))
        return QString();
    return HitBookLabel(position) + QLatin1Char(' ') + QString::number(qMax<int>(hit.Chapter, 0) + 1) +
           QLatin1Char(':') + position.VerseText;
}

QString ResultVerseText(const QString &verseText)
{
    if (verseText.isEmpty() || !verseText[0].isDigit())
        return verseText;
    const qsizetype blank = verseText.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return QString();
    qsizetype start = blank;
    while (start < verseText.size() && verseText[start] == QLatin1Char(' '))
        ++start;
    return verseText.mid(start);
}

int SearchResultsHeight(int columnHeight, int captionRow, int quickInputRow, int splitter)
{
    return (columnHeight - captionRow - quickInputRow - splitter) / 2;
}

int SearchPanelAllowedWidth(int newWidth, int barWidth, int minTabsWidth, int splitterWidth, int quickInputWidth)
{
    const int widest = barWidth - minTabsWidth - splitterWidth - quickInputWidth;
    return qMax(qMin(newWidth, widest), MinSearchPanelWidth);
}

int DrawSearchResultRow(QPainter &painter, const QRect &rect, const THitPosition &position, const TReference &hit,
                        bool selected, bool highlighted, const QPalette &palette, const TSearchRowLook &look)
{
    const QColor ink = palette.color(QPalette::Active, selected ? QPalette::HighlightedText : QPalette::Text);
    const bool background = highlighted && !selected;
    const QColor backColor = TColorToQColor(SearchHighlightColor);
    painter.save();
    painter.setClipRect(rect, painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);

    int x = rect.left() + 2;
    const int top = rect.top() - 1;
    // The label: underlined, in the default font, piece by piece.
    QFont labelFont = painter.font();
    if (!look.LabelFontName.isEmpty())
        labelFont.setFamily(look.LabelFontName);
    labelFont.setUnderline(true);
    painter.setFont(labelFont);
    const QFontMetrics labelMetrics(labelFont);
    const auto piece = [&](const QString &text, const QColor &color) {
        const int width = labelMetrics.horizontalAdvance(text);
        if (background)
            painter.fillRect(QRect(x, rect.top(), width, rect.height()), backColor);
        painter.setPen(selected ? ink : color);
        painter.drawText(QPoint(x, top + labelMetrics.ascent()), text);
        x += width;
    };
    piece(HitBookLabel(position), look.BookColor);
    piece(QLatin1Char(' ') + QString::number(qMax<int>(hit.Chapter, 0) + 1), look.ChapterColor);
    piece(QStringLiteral(":"), ink);
    piece(QString::number(qMax<int>(hit.Verse, 0) + 1), TColorToQColor(SearchVerseNumberColor));
    x += 2;
    const int labelEnd = x;

    // The verse after the label, in the module's own font when it asks for one.
    QFont textFont = painter.font();
    textFont.setUnderline(false);
    if (!look.TextFontName.isEmpty())
        textFont.setFamily(look.TextFontName);
    painter.setFont(textFont);
    painter.setPen(ink);
    const QString text = QStringLiteral(" - ") + ResultVerseText(position.VerseText);
    if (background)
        painter.fillRect(QRect(x, rect.top(), QFontMetrics(textFont).horizontalAdvance(text), rect.height()),
                         backColor);
    QRect textRect(x, top, qMax(rect.right() + 1 - x, 0), rect.height() + 1);
    DrawHighlightedText(painter, textRect, text, look.Words, selected, 0);
    painter.restore();
    return labelEnd;
}

// ===========================================================================
// TSearchResultsPanel

TSearchResultsPanel::TSearchResultsPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PanelSearchRes"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    Panel45 = new QWidget(this);
    Panel45->setObjectName(QStringLiteral("Panel45"));
    auto *caption = new QHBoxLayout(Panel45);
    caption->setContentsMargins(0, 0, 0, 0);
    caption->setSpacing(2);
    LSearchResCount = new QLabel(Panel45);
    LSearchResCount->setObjectName(QStringLiteral("LSearchResCount"));
    SBHideSearchResult = new QToolButton(Panel45);
    SBHideSearchResult->setObjectName(QStringLiteral("SBHideSearchResult"));
    SBHideSearchResult->setText(QStringLiteral("X"));
    SBHideSearchResult->setAutoRaise(true);
    LBSearchRes = new TVirtualListBox(this);
    LBSearchRes->setObjectName(QStringLiteral("LBSearchRes"));
    auto *found = new QLabel(QStringLiteral("&Найдено:"), Panel45);
    // Named for the language files, which address controls by name.
    found->setObjectName(QStringLiteral("LFound"));
    found->setBuddy(LBSearchRes);
    caption->addWidget(found);
    // The count stands a blank apart from its caption, as on the songs page.
    caption->addSpacing(4);
    caption->addWidget(LSearchResCount, 1);
    caption->addWidget(SBHideSearchResult);
    layout->addWidget(Panel45);
    layout->addWidget(LBSearchRes, 1);

    LBSearchRes->OnData = [this](int row) { return RowText(row); };
    LBSearchRes->Delegate()->DrawItem = [this](QPainter &painter, const QStyleOptionViewItem &option, int row) {
        DrawRow(painter, option, row);
    };
}

void TSearchResultsPanel::SetSearching(bool searching)
{
    for (QWidget *w : {static_cast<QWidget *>(Panel45), static_cast<QWidget *>(LBSearchRes)}) {
        if (searching)
            w->setCursor(Qt::WaitCursor);
        else
            w->unsetCursor();
    }
    LBSearchRes->setEnabled(!searching);
}

void TSearchResultsPanel::SetResults(const TReferenceList &results, const QString &caption, bool listed,
                                     const QString &fontName)
{
    const TListUpdate update(LBSearchRes);
    SearchResHighlight = -1;
    LBSearchRes->SetCount(0);
    SearchHits.clear();
    if (listed) {
        SearchHits.reserve(results.size());
        for (const TReference &ref : results)
            SearchHits.append(TReferenceEx(ref));
        LBSearchRes->SetCount(SearchHits.isEmpty() ? 1 : int(SearchHits.size()));
        if (!fontName.isEmpty()) {
            QFont font = LBSearchRes->font();
            font.setFamily(fontName);
            LBSearchRes->setFont(font);
        }
        LSearchResCount->setText(caption);
    } else {
        LSearchResCount->clear();
    }
}

void TSearchResultsPanel::Clear()
{
    SearchHits.clear();
    SearchResHighlight = -1;
    LBSearchRes->SetCount(0);
    LSearchResCount->clear();
    LBSearchRes->viewport()->update();
}

void TSearchResultsPanel::ResetList()
{
    LBSearchRes->SetCount(0);
    LSearchResCount->clear();
    SetSearching(false);
}

QString TSearchResultsPanel::nothingFoundText() const
{
    return NothingFound ? NothingFound() : QStringLiteral("Ничего не найдено");
}

QString TSearchResultsPanel::RowText(int row) const
{
    if (row < 0 || row >= SearchHits.size())
        return row == 0 ? nothingFoundText() : QString();
    return SearchResultRowText(Module ? Module() : nullptr, SearchHits[row]);
}

void TSearchResultsPanel::DrawRow(QPainter &painter, const QStyleOptionViewItem &option, int row)
{
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette &palette = option.palette;
    painter.fillRect(option.rect,
                     palette.color(QPalette::Active, selected ? QPalette::Highlight : QPalette::Base));
    if (row >= SearchHits.size()) {
        if (row == 0) {
            painter.setPen(palette.color(QPalette::Active, selected ? QPalette::HighlightedText : QPalette::Text));
            painter.drawText(QPoint(option.rect.left() + 2, option.rect.top() + painter.fontMetrics().ascent()),
                             nothingFoundText());
        }
        return;
    }
    THitPosition position;
    TReferenceEx &hit = SearchHits[row];
    if (!FindHitPosition(Module ? Module() : nullptr, hit, position))
        return;
    const int end = DrawSearchResultRow(painter, option.rect, position, hit, selected, row == SearchResHighlight,
                                        palette, Look ? Look() : TSearchRowLook());
    hit.Extra = qint16(qBound(0, end, 32767));
}

bool TSearchResultsPanel::OverLabel(int row, int x) const
{
    return row >= 0 && row < SearchHits.size() && x >= 2 && x <= SearchHits[row].Extra;
}

// ===========================================================================
// TSplitterBar

TSplitterBar::TSplitterBar(QWidget *parent) : QWidget(parent)
{
    setFixedWidth(3);
    setCursor(Qt::SplitHCursor);
}

void TSplitterBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !Target)
        return;
    m_startX = int(event->globalPosition().x());
    m_startWidth = Target->width();
}

void TSplitterBar::mouseMoveEvent(QMouseEvent *event)
{
    if (m_startWidth < 0 || !(event->buttons() & Qt::LeftButton))
        return;
    if (OnMoved)
        OnMoved(m_startWidth - (int(event->globalPosition().x()) - m_startX));
}

void TSplitterBar::mouseReleaseEvent(QMouseEvent *)
{
    m_startWidth = -1;
}

// ===========================================================================
// TSearchPanel

namespace {

// The toggle's glyph: a triangle pointing down while the results are shown,
// up while they are hidden.
QIcon searchToggleGlyph(bool down, const QColor &ink)
{
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath triangle;
    if (down) {
        triangle.moveTo(1.5, 3.5);
        triangle.lineTo(10.5, 3.5);
        triangle.lineTo(6, 8.5);
    } else {
        triangle.moveTo(1.5, 8.5);
        triangle.lineTo(10.5, 8.5);
        triangle.lineTo(6, 3.5);
    }
    triangle.closeSubpath();
    painter.fillPath(triangle, ink);
    painter.end();
    return QIcon(pixmap);
}

} // namespace

TSearchPanel::TSearchPanel()
{
    setObjectName(QStringLiteral("PanelSearch"));
    // Both land where the window's layouts put them: the bar in the module
    // bar before the panel, the results in the verse column.
    SplitterTransSearch = Named(new TSplitterBar, "SplitterTransSearch");
    SplitterTransSearch->Target = this;
    Results = new TSearchResultsPanel;
    m_resultsOwned = Results;
    m_splitterOwned = SplitterTransSearch;

    auto *search = RowLayout(this);
    NotebookSearch = Named(new QStackedWidget(this), "NotebookSearch");
    auto *create = NewPanel("Create");
    auto *createRow = RowLayout(create);
    PBCreaIDX = Named(new QProgressBar(create), "PBCreaIDX");
    PBCreaIDX->setTextVisible(false);
    PBCreaIDX->setMaximumHeight(14);
    auto *building = new QLabel(QStringLiteral("Идет построение поискового  индекса..."), create);
    building->setObjectName(QStringLiteral("Label1"));
    createRow->addWidget(building);
    createRow->addWidget(PBCreaIDX, 1);
    auto *edit = NewPanel("Edit");
    auto *editRow = RowLayout(edit);
    ESearch = NewEdit("ESearch", edit);
    SBSearchToggle = NewButton("SBSearchToggle", QString(), QString(), edit);
    SBSearchToggle->setToolButtonStyle(Qt::ToolButtonIconOnly);
    editRow->addWidget(ESearch);
    editRow->addWidget(SBSearchToggle, 1);
    NotebookSearch->addWidget(create);
    NotebookSearch->addWidget(edit);
    NotebookSearch->setCurrentIndex(1);
    search->addWidget(NotebookSearch);
    search->addStretch(1);
    setFixedWidth(MinSearchPanelWidth);
}

TSearchPanel::TSearchPanel(std::unique_ptr<TSearchHost> host, QSplitter *verseColumn, QWidget *menuOwner)
    : TSearchPanel()
{
    m_host = std::move(host);
    placeResultsIn(verseColumn, menuOwner);
    bindControls();
}

TSearchPanel::~TSearchPanel()
{
    for (QWidget *unplaced : {m_resultsOwned.data(), m_splitterOwned.data()})
        if (unplaced && !unplaced->parent())
            delete unplaced;
}

void TSearchPanel::bindControls()
{
    // Only the operator's edits search; a text set by code does not.
    connect(ESearch, &QLineEdit::textEdited, this, [this] { SearchTextChanged(); });
    connect(SBSearchToggle, &QToolButton::clicked, this, [this] { ToggleResults(); });
    connect(Results->SBHideSearchResult, &QToolButton::clicked, this, [this] { HideResults(); });
    if (N12)
        connect(N12, &QAction::triggered, this, [this] { m_host->AddResultToPlan(); });
    SetToggle(false);

    Results->Module = [this] { return m_host->ResultModule(); };
    Results->NothingFound = [this] { return m_host->NothingFoundText(); };
    Results->Look = [this] {
        TSearchRowLook look;
        m_host->ListColors(look.BookColor, look.ChapterColor);
        look.LabelFontName = m_host->ListFontName();
        const TModuleItem *module = m_host->ResultModule();
        if (module && module->Greek)
            look.TextFontName = module->FontName;
        look.Words = m_host->SearchWords();
        return look;
    };

    TVirtualListBox *results = ResultList();
    // Acting on the press, the list takes the second press of a double click as one too.
    results->MouseDownOnDblClick = true;
    results->OnClick = [this] { ResultClick(); };
    results->OnDblClick = [this] { ResultDblClick(); };
    results->OnMouseDown = [this](Qt::MouseButton button, Qt::KeyboardModifiers, const QPoint &pos) {
        ResultMouseDown(button, pos);
    };
    results->OnMouseMove = [this](const QPoint &pos) { ResultMouseMove(pos); };
    results->OnMouseLeave = [this] { m_host->ListLeft(); };
    results->OnKeyDown = [this](int &key, Qt::KeyboardModifiers shift) { m_host->ResultKeyDown(key, shift); };
    results->OnContextPopup = [this, results](const QPoint &pos) { m_host->ListPopup(results, pos); };

    SplitterTransSearch->OnMoved = [this](int width) {
        CanResize(width);
        setFixedWidth(width);
    };
}

void TSearchPanel::placeResultsIn(QSplitter *verseColumn, QWidget *menuOwner)
{
    CreateResultMenu(menuOwner);
    verseColumn->addWidget(Results);
    Results->hide();
    // The shown results keep half the column's free height as it changes.
    verseColumn->installEventFilter(this);
}

void TSearchPanel::PlaceIn(QBoxLayout *moduleBar)
{
    moduleBar->addWidget(SplitterTransSearch);
    moduleBar->addWidget(this);
}

TVirtualListBox *TSearchPanel::ResultList() const
{
    return Results->LBSearchRes;
}

bool TSearchPanel::HoldsResults(const QWidget *widget) const
{
    return widget && widget == ResultList();
}

void TSearchPanel::FocusBox()
{
    if (!ESearch->isVisible() || !ESearch->isEnabled())
        return;
    if (ESearch->hasFocus())
        ESearch->selectAll();
    ESearch->setFocus();
}

// ===========================================================================
// Searching and the delivery

void TSearchPanel::SearchTextChanged()
{
    TModuleItem *module = m_host->SearchModule();
    if (!module)
        return;
    const QString text = NormalizeSearchText(ESearch->text());
    m_host->SearchWords() = IndexQueryWords(text);
    TPluginFrame *frame = m_host->ShownPage();
    if (text.isEmpty()) {
        HideResults();
        if (frame)
            frame->ClearSearchResults();
        else
            Results->ResetList();
        return;
    }
    if (!module->SearchThread)
        return;
    if (frame) {
        frame->SearchStarted();
    } else {
        Results->SetSearching(true);
        LastSearchResIndex = -1;
    }
    module->SearchThread->Search(text);
}

void TSearchPanel::Deliver(const TModuleSearchThread *sender, const TReferenceList &results)
{
    // A result of a module that is no longer the current one (the operator
    // switched translation or page meanwhile) would be shown as hits of this one.
    const TModuleItem *module = m_host->SearchModule();
    if (!module || !sender || module->SearchThread != sender)
        return;
    SearchResultCount = 0;
    const QString text = NormalizeSearchText(ESearch->text());
    if (text.isEmpty()) {
        HideResults();
        return;
    }
    const bool words = !text.trimmed().isEmpty();
    const int count = int(results.size());
    const QString caption = words ? SearchResultCaption(count, m_host->MatchesText()) : QString();
    if (TPluginFrame *frame = m_host->ShownPage()) {
        frame->SetSearchResults(results, m_host->SearchWords(), caption);
        SearchResultCount = count;
        return;
    }
    const QString fontName =
        count > 0 ? (module->Greek ? module->FontName : QString()) : m_host->ListFontName();
    Results->SetResults(results, caption, words, fontName);
    if (words)
        SearchResultCount = count;
    Results->SetSearching(false);
    ShowResults();
}

void TSearchPanel::EnterInBox()
{
    ESearch->selectAll();
    // The search runs again unless the module's thread is still at it.
    if (const TModuleItem *module = m_host->SearchModule();
        module && module->SearchThread && !module->SearchThread->IsBusy())
        SearchTextChanged();
    if (SearchResultCount <= 0)
        return;
    TVirtualListBox *results = ResultList();
    if (TPluginFrame *frame = m_host->ShownPage()) {
        frame->FocusFirstSearchResult();
    } else if (results->isVisible() && results->isEnabled()) {
        results->setFocus();
        results->SelectRow(0);
        ResultClick();
    }
}

void TSearchPanel::SetTextFamily(const QString &family)
{
    for (QWidget *w : std::initializer_list<QWidget *>{ResultList(), ESearch}) {
        QFont font = w->font();
        font.setFamily(family);
        w->setFont(font);
    }
}

void TSearchPanel::SetFontStep(int step)
{
    TVirtualListBox *results = ResultList();
    const TListUpdate update(results);
    ::SetListFontStep(results, step);
    results->doItemsLayout();
}

bool TSearchPanel::TakeEnter(const QWidget *focus)
{
    if (focus != ESearch)
        return false;
    EnterInBox();
    return true;
}

QString TSearchPanel::BoxText() const
{
    return ESearch->text();
}

QStringList TSearchPanel::BoxWords() const
{
    return IndexQueryWords(NormalizeSearchText(ESearch->text()));
}

bool TSearchPanel::FollowVerseInput(const QString &text, bool &backspaceTyped)
{
    if (!ResultsShown())
        return false;
    const QString normalized = NormalizeSearchText(text);
    QStringList &words = m_host->SearchWords();
    words = normalized.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (normalized.trimmed().isEmpty())
        words = BoxWords();
    const int row = ResultRowHolding(QuickInputWords(text.trimmed()));
    m_host->MarkVerseInput(BoxTextResolves(text, row));
    if (backspaceTyped)
        backspaceTyped = false;
    else if (row >= 0)
        PickResult(row);
    // The highlighted words are drawn anew.
    RepaintResults();
    return true;
}

// ===========================================================================
// Showing and hiding the results

void TSearchPanel::ShowResults()
{
    if (TPluginFrame *frame = m_host->ShownPage()) {
        frame->ShowSearchPanel();
        SetToggle(true);
        return;
    }
    if (Results->isHidden()) {
        Results->show();
        placeShownResults();
    }
    SetToggle(true);
    m_host->RepaintVerseList();
    ResultList()->viewport()->update();
}

void TSearchPanel::HideResults()
{
    if (TPluginFrame *frame = m_host->ShownPage()) {
        frame->HideSearchPanel();
        SetToggle(false);
        return;
    }
    if (Results->isHidden())
        return;
    // Handed over before the list goes, so that the verse quick input never
    // takes the focus on the way (nor, were the window inactive, on its
    // return).
    if (const QWidget *focus = Results->window()->focusWidget(); focus && Results->isAncestorOf(focus))
        m_host->TakeFocusFromResults();
    Results->hide();
    SetToggle(false);
    // The verse list highlights the verse quick input's words again.
    m_host->SearchWords() =
        NormalizeSearchText(m_host->VerseInputText()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    m_host->RepaintVerseList();
}

void TSearchPanel::ToggleResults()
{
    m_host->SearchWords() = BoxWords();
    TPluginFrame *frame = m_host->ShownPage();
    const bool shown = frame ? frame->IsSearchPanelVisible() : !Results->isHidden();
    if (shown)
        HideResults();
    else
        ShowResults();
}

bool TSearchPanel::ResultsShown() const
{
    return !Results->isHidden();
}

void TSearchPanel::ClearResults()
{
    Results->Clear();
}

void TSearchPanel::ResetResultList()
{
    Results->ResetList();
}

void TSearchPanel::HighlightOnBiblePage()
{
    const QString verseInput = m_host->VerseInputText();
    const QString text = verseInput.isEmpty() && !Results->isHidden() ? ESearch->text() : verseInput;
    m_host->SearchWords() = NormalizeSearchText(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

void TSearchPanel::FollowModule(const TModuleItem *module)
{
    if (!module)
        return;
    // An index of the older word splitting answers while it is made again.
    const bool waiting = module->NeedsIndex && !module->Searchable;
    if (module->Searchable || waiting) {
        if (waiting) {
            HideResults();
            ShowIndexProgress(module->Progress.load(), module->ProgressTotal.load());
        } else {
            ShowSearchBox();
        }
        ShowWithSplitter(true);
    } else {
        ShowWithSplitter(false);
        HideResults();
    }
}

void TSearchPanel::FollowModule(const TClassesList<TModuleItem> &modules, int index)
{
    if (index >= 0 && index < modules.Count())
        FollowModule(modules[index]);
}

// ===========================================================================
// The result list

QString TSearchPanel::RowText(int row) const
{
    return Results->RowText(row);
}

void TSearchPanel::DrawRow(QPainter &painter, const QStyleOptionViewItem &option, int row)
{
    Results->DrawRow(painter, option, row);
}

void TSearchPanel::ResultMouseMove(const QPoint &pos)
{
    TVirtualListBox *results = ResultList();
    m_host->ListHovered(results);
    const bool overLabel = Results->OverLabel(results->ItemAtPos(pos), pos.x());
    results->viewport()->setCursor(overLabel ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TSearchPanel::ResultMouseDown(Qt::MouseButton button, const QPoint &pos)
{
    // The row saying nothing was found is no source: the preview's quote
    // keeps the list it came from and its place in the verse list, from
    // which a page step goes on.
    if (!Results->SearchHits.isEmpty())
        m_host->ResultTouched();
    if (button != Qt::LeftButton)
        return;
    if (SkipResultMouseDown || Results->SearchHits.isEmpty()) {
        SkipResultMouseDown = false;
        return;
    }
    Results->SearchResHighlight = -1;
    ResultList()->viewport()->update();
    m_host->ClearVerseSelection();
    // A press on the reference label opens the verse in the navigation lists.
    if (Results->OverLabel(ResultList()->ItemAtPos(pos), pos.x()))
        m_host->OpenResult(false);
}

void TSearchPanel::ResultClick()
{
    // Nothing found takes nothing: neither the source nor the verse list's
    // caret nor the history row changes (a step would find no verse to go
    // from, and F5 would put live a row's text the lists never went to).
    if (Results->SearchHits.isEmpty())
        return;
    m_host->ResultTouched();
    const int row = ResultList()->ItemIndex();
    const QList<TReferenceEx> &hits = Results->SearchHits;
    if (row >= 0 && row < hits.size() && row != LastSearchResIndex) {
        Results->SearchResHighlight = -1;
        ResultList()->viewport()->update();
        const TReferenceEx &hit = hits[row];
        THitPosition position;
        const QString text = FindHitPosition(m_host->ResultModule(), hit, position) ? position.VerseText : QString();
        m_host->PreviewHit(hit, text);
        LastSearchResIndex = row;
        Results->SearchResHighlight = row;
    }
    m_host->ResultClicked();
}

bool TSearchPanel::ResultRowShows() const
{
    return !Results->SearchHits.isEmpty();
}

void TSearchPanel::ResultDblClick()
{
    if (!ResultRowShows())
        return;
    SkipResultMouseDown = true;
    Results->SearchResHighlight = ResultList()->ItemIndex();
    m_host->OpenResult(true);
}

int TSearchPanel::ResultRowHolding(const QStringList &words) const
{
    const int rows = Results->HitCount();
    for (int row = 0; !words.isEmpty() && row < rows; ++row)
        if (RowHoldsWords(RowText(row), words))
            return row;
    return -1;
}

void TSearchPanel::PickResult(int row)
{
    ResultList()->SelectRow(row);
    ResultClick();
}

bool TSearchPanel::StepResult(int delta)
{
    if (!ResultsShown())
        return false;
    const int row = ResultList()->ItemIndex() + delta;
    if (row >= 0 && row < ResultList()->Count()) {
        ResultList()->SelectRow(row);
        ResultClick();
    }
    return true;
}

void TSearchPanel::RepaintResults()
{
    ResultList()->viewport()->update();
}

const TReferenceEx *TSearchPanel::SelectedHit() const
{
    const int row = ResultList()->ItemIndex();
    const QList<TReferenceEx> &hits = Results->SearchHits;
    return row >= 0 && row < hits.size() ? &hits[row] : nullptr;
}

bool TSearchPanel::TakeResult(bool commit)
{
    LastSearchResIndex = ResultList()->ItemIndex();
    const TReferenceEx *hit = SelectedHit();
    const bool taken = hit != nullptr;
    if (taken)
        m_host->GoToResult(*hit);
    if (commit)
        m_host->ResultCommitted();
    else
        ResultList()->setFocus();
    return taken;
}

void TSearchPanel::ClearResultSelection()
{
    ResultList()->SelectRow(-1);
}

void TSearchPanel::ForgetShownResult()
{
    ResultList()->clearSelection();
    LastSearchResIndex = -1;
}

int TSearchPanel::HighlightedRow() const
{
    return Results->SearchResHighlight;
}

// ===========================================================================
// Sizes

void TSearchPanel::RestoreWidth(int stored)
{
    SearchPanelStoredWidth = SearchPanelWidth = stored;
    setFixedWidth(MinSearchPanelWidth);
}

int TSearchPanel::WidthToStore(int gain) const
{
    return qMax(AllowedWidth(width()) - gain, MinSearchPanelWidth);
}

void TSearchPanel::FollowBar(int barWidth, int oldBarWidth)
{
    if (!m_host || !m_host->Started()) {
        // Coming up: the stored width, as far as the window allows.
        SearchPanelWidth = StartSearchPanelWidth(SearchPanelStoredWidth, AllowedWidth(SearchPanelStoredWidth),
                                                 MinSearchPanelWidth);
        setFixedWidth(SearchPanelWidth);
        return;
    }
    if (oldBarWidth <= 0 || oldBarWidth == barWidth)
        return;
    SearchPanelWidth = AllowedWidth(SearchPanelWidthAfter(barWidth, oldBarWidth, width(), MinSearchPanelWidth));
    setFixedWidth(SearchPanelWidth);
}

void TSearchPanel::CanResize(int &width) const
{
    if (m_host && m_host->Started())
        width = AllowedWidth(width);
}

void TSearchPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    FitToWidth();
}

bool TSearchPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && watched == Results->parentWidget() && !Results->isHidden()) {
        // The splitter shares its new height out first; then the results take their half.
        const bool handled = watched->event(event);
        placeShownResults();
        return handled;
    }
    return QWidget::eventFilter(watched, event);
}

void TSearchPanel::placeShownResults()
{
    int column = 0, captionRow = 0, quickInputRow = 0;
    m_host->ColumnHeights(column, captionRow, quickInputRow);
    PlaceResults(column, captionRow, quickInputRow);
}

void TSearchPanel::CreateResultMenu(QWidget *owner)
{
    PMSearchResContext = Named(new QMenu(owner), "PMSearchResContext");
    N12 = Named(PMSearchResContext->addAction(QStringLiteral("&Добавить в План")), "N12");
    Results->LBSearchRes->PopupMenu = PMSearchResContext;
}

void TSearchPanel::SetToggle(bool shown)
{
    // The captions of the old toggle's symbol font, kept as the button's text.
    SBSearchToggle->setText(shown ? QStringLiteral("6") : QStringLiteral("5"));
    SBSearchToggle->setIcon(searchToggleGlyph(shown, SBSearchToggle->palette().color(QPalette::ButtonText)));
}

void TSearchPanel::ShowIndexProgress(int progress, int total)
{
    PBCreaIDX->setMaximum(qMax(total, 0));
    PBCreaIDX->setValue(qBound(0, progress, PBCreaIDX->maximum()));
    NotebookSearch->setCurrentIndex(0);
}

void TSearchPanel::ShowSearchBox()
{
    NotebookSearch->setCurrentIndex(1);
}

void TSearchPanel::ShowWithSplitter(bool shown)
{
    ShowInBar(shown, shown);
}

void TSearchPanel::ShowInBar(bool panel, bool splitter)
{
    setVisible(panel);
    SplitterTransSearch->setVisible(splitter);
}

int TSearchPanel::AllowedWidth(int width) const
{
    const QWidget *bar = parentWidget();
    if (!bar || !bar->layout())
        return qMax(width, MinSearchPanelWidth);
    // The bar's room less the gaps between its panels; the panel right of
    // this one (the quick input) keeps its width while it shows.
    const int at = bar->layout()->indexOf(this);
    const QLayoutItem *next = at >= 0 ? bar->layout()->itemAt(at + 1) : nullptr;
    const QWidget *right = next ? next->widget() : nullptr;
    const bool fastInput = right && !right->isHidden();
    const int gaps = bar->layout()->spacing() * (fastInput ? 3 : 2);
    return SearchPanelAllowedWidth(width, bar->contentsRect().width() - gaps, SplitterMinSize,
                                   SplitterTransSearch->width(), fastInput ? right->width() : 0);
}

void TSearchPanel::FitToWidth()
{
    const int notebook = qMax(width() - SearchNotebookMargin, 0);
    NotebookSearch->setFixedWidth(notebook);
    ESearch->setFixedWidth(qMax(notebook - SearchBoxMargin, 0));
}

void TSearchPanel::PlaceResults(int columnHeight, int captionRow, int quickInputRow)
{
    auto *splitter = qobject_cast<QSplitter *>(Results->parentWidget());
    if (!splitter)
        return;
    const int handle = splitter->handleWidth();
    const int height = qMax(SearchResultsHeight(columnHeight, captionRow, quickInputRow, handle), 0);
    splitter->setSizes({qMax(splitter->height() - handle - height, 0), height});
}
