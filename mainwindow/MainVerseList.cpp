// How the navigation lists look: the class, book and verse rows drawn by the
// window, the verse rows one line or word-wrapped (measured and capped), the
// three display buttons above the verse list, and the font size of the
// window's lists.
#include "mainwindow/Main.h"

#include "core/ParamsUnit.h"
#include "mainwindow/JournalPanelUnit.h"
#include "mainwindow/SearchPanelUnit.h"
#include "mainwindow/StylePanelUnit.h"
#include "mainwindow/VerseListUnit.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QSlider>
#include <QStyleOptionViewItem>
#include <QToolButton>

namespace {

// The glyphs of the display buttons: 0/1 one line per verse off/on, 2/3 many
// lines off/on, 4/5 the grid off/on.
QIcon verseBarGlyph(int image)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // An odd number is the lit variant and half the number picks the shape: 3 gives the lit
    // many-lines glyph, 4 the unlit grid.
    const bool on = image % 2 == 1;
    const QColor ink = on ? QColor(0, 90, 190) : QColor(140, 140, 140);
    switch (image / 2) {
    case 0:
        // Four bars, at y 2, 6, 10 and 14; the last fills the bottom two pixel rows of the 16.
        for (int y = 2; y <= 14; y += 4)
            painter.fillRect(1, y, 14, 2, ink);
        break;
    case 1: {
        const int widths[] = {14, 14, 8, 14, 10};
        int y = 1;
        for (int i = 0; i < 5; ++i, y += 3)
            painter.fillRect(1, y, widths[i], 2, ink);
        break;
    }
    default:
        painter.setPen(ink);
        painter.drawRect(1, 1, 13, 13);
        // Bands at y 4, 8 and 12, inset so that they don't paint over the frame.
        for (int y = 2; y < 14; y += 4)
            painter.fillRect(2, y + 2, 12, 2, on ? QColor(200, 215, 235) : QColor(220, 220, 220));
        break;
    }
    // The pixmap must not have an active painter when the icon takes it.
    painter.end();
    return QIcon(pixmap);
}

QToolButton *barButton(const char *name, const QString &hint, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setIconSize(QSize(16, 16));
    return button;
}

} // namespace

QWidget *TMainForm::createVerseListBar()
{
    // Created without a parent, so the caller has to place it in a layout or own it. The buttons
    // belong to the bar.
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("PanelVerseButtons"));
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    PngSBOneLine = barButton("PngSBOneLine", QStringLiteral("Текст в линию"), bar);
    PngSBmanyLines = barButton("PngSBmanyLines", QStringLiteral("Многострочный Текст"), bar);
    PSBWGGrid = barButton("PSBWGGrid", QStringLiteral("Бело-серая сетка"), bar);
    // Starting look: one line on, the other two off. setLinesStyle and UpdateGridButton redraw the
    // glyphs from the style later.
    PngSBOneLine->setIcon(verseBarGlyph(1));
    PngSBmanyLines->setIcon(verseBarGlyph(2));
    PSBWGGrid->setIcon(verseBarGlyph(4));
    layout->addWidget(PngSBOneLine);
    layout->addWidget(PngSBmanyLines);
    layout->addWidget(PSBWGGrid);
    layout->addStretch(1);
    connect(PngSBOneLine, &QToolButton::clicked, this, [this] { PngSBOneLineClick(); });
    connect(PngSBmanyLines, &QToolButton::clicked, this, [this] { PngSBmanyLinesClick(); });
    connect(PSBWGGrid, &QToolButton::clicked, this, [this] { PSBWGGridClick(); });
    return bar;
}

// ===========================================================================
// Rows

void TMainForm::PrepareVerseHeights(int count)
{
    const TPluginParams *bible = bibleStyle();
    const bool manyLines = bible && bible->LinesStyle == 1;
    // With wrapped rows 0 means "not measured yet", and verseRowHeight measures such a row when it
    // is first asked for. One-line rows get the common height at once. A negative count gives an
    // empty list.
    VerseHeights = QList<int>(qMax(count, 0), manyLines ? 0 : ListItemHeight(LBVerse->font(), LBVerse->logicalDpiY()));
}

int TMainForm::verseRowHeight(int row)
{
    const TPluginParams *bible = bibleStyle();
    if (!bible || bible->LinesStyle != 1)
        return ListItemHeight(LBVerse->font(), LBVerse->logicalDpiY());
    // A changed row count drops the stored heights. A refill with the same number of rows is not
    // noticed here, so new texts, a new width or a new font need PrepareVerseHeights first.
    if (VerseHeights.size() != LBVerse->count())
        PrepareVerseHeights(LBVerse->count());
    if (row < 0 || row >= VerseHeights.size())
        return ListItemHeight(LBVerse->font(), LBVerse->logicalDpiY());
    if (VerseHeights[row] == 0)
        return LBVerseMeasureItem(row);
    return VerseHeights[row];
}

// Measures one wrapped row from its text, the list's width and its font, and stores the result so
// that later calls skip the work. An index outside the list gets the one-line height.
int TMainForm::LBVerseMeasureItem(int index)
{
    if (index < 0 || index >= LBVerse->count())
        return ListItemHeight(LBVerse->font(), LBVerse->logicalDpiY());
    const int height = VerseRowHeight(LBVerse->item(index)->text(), LBVerse->width(), LBVerse->fontMetrics());
    if (index < VerseHeights.size())
        VerseHeights[index] = height;
    return height;
}

void TMainForm::LBVerseDrawItem(QPainter &painter, const QStyleOptionViewItem &option, int index)
{
    const TPluginParams *bible = bibleStyle();
    const bool manyLines = bible && bible->LinesStyle == 1;
    TVerseRowState state;
    state.Index = index;
    state.Selected = option.state & QStyle::State_Selected;
    state.Caret = index == LBVerse->currentRow();
    state.SelCount = navList(LBVerse)->SelCount();
    state.VersSubDivide = VersesOneByOne();
    state.Grid = bible && bible->WhiteGrayGrid;
    state.TenLines = CurrentPluginParams && CurrentPluginParams->SeparatorTenLine;
    // 0 tells the drawing that the rows are not wrapped.
    state.LineHeight = manyLines ? ListItemHeight(LBVerse->font(), LBVerse->logicalDpiY()) : 0;
    // The search results show their own words; the verse number stands out anyway.
    if (SearchPanel->Results->isHidden())
        state.Words = SearchWords;
    DrawVerseRow(painter, option.rect, LBVerse->item(index)->text(), state, option.palette);
}

// A row is first or last of its group when the neighbour's group differs. With groups 1, 1, 2 row
// 1 is last and row 2 is first. The ends of the list have no neighbour and are not marked; a row
// without a book counts as group 0.
void TMainForm::LBBookDrawItem(QPainter &painter, const QStyleOptionViewItem &option, int index)
{
    const TBook *book = RowBook(LBBook, index);
    const auto groupOf = [this](int row) {
        const TBook *b = RowBook(LBBook, row);
        return b ? b->Group : 0;
    };
    const int group = book ? book->Group : 0;
    const bool first = index > 0 && groupOf(index - 1) != group;
    const bool last = index + 1 < LBBook->count() && groupOf(index + 1) != group;
    DrawBookRow(painter, option.rect, LBBook->item(index)->text(), book != nullptr,
                option.state & QStyle::State_Selected, first, last, option.palette);
}

void TMainForm::LBClassDrawItem(QPainter &painter, const QStyleOptionViewItem &option, int index)
{
    DrawClassRow(painter, option.rect, LBClass->item(index)->text(), index, LBClass->count(),
                 option.state & QStyle::State_Selected, option.palette);
}

// ===========================================================================
// Display modes

void TMainForm::relayoutVerseList()
{
    // The old heights go before the layout runs, or it could place rows by stale values.
    PrepareVerseHeights(LBVerse->count());
    LBVerse->doItemsLayout();
    LBVerse->viewport()->update();
}

void TMainForm::PngSBOneLineClick()
{
    setLinesStyle(0);
}

void TMainForm::PngSBmanyLinesClick()
{
    setLinesStyle(1);
}

void TMainForm::setLinesStyle(int style)
{
    // Stored before the relayout below, because PrepareVerseHeights reads the style to choose
    // between common and measured heights.
    if (TPluginParams *bible = bibleStyle())
        bible->LinesStyle = style;
    PngSBOneLine->setIcon(verseBarGlyph(style == 0 ? 1 : 0));
    PngSBmanyLines->setIcon(verseBarGlyph(style == 1 ? 3 : 2));
    TNavListBox *verses = navList(LBVerse);
    {
        // The rows get their new heights; the selection stays as it was.
        const TListUpdate update(verses);
        // With uniform sizes QListView applies one row's size to the whole list, so wrapped rows
        // need this off.
        verses->setUniformItemSizes(style == 0);
        relayoutVerseList();
        // The caret row is remembered before the ranges are selected again and put back after
        // them; a negative index means there is none to restore.
        const int focus = verses->ItemIndex();
        RangesToSelection(&VerseRanges);
        if (focus >= 0) {
            verses->SetItemIndex(focus);
            verses->SetSelected(focus, true);
        }
    }
    // Settings being applied come through here too, and must not be written back.
    if (!ApplyingSettings && CurrentPluginParams)
        CurrentPluginParams->SaveStyle();
}

void TMainForm::PSBWGGridClick()
{
    // Without a Bible style nothing is toggled, and the button shows the grid as off.
    if (TPluginParams *bible = bibleStyle())
        bible->WhiteGrayGrid = !bible->WhiteGrayGrid;
    UpdateGridButton();
    if (!ApplyingSettings && CurrentPluginParams)
        CurrentPluginParams->SaveStyle();
}

void TMainForm::UpdateGridButton()
{
    const TPluginParams *bible = bibleStyle();
    PSBWGGrid->setIcon(verseBarGlyph(bible && bible->WhiteGrayGrid ? 5 : 4));
    PSBWGGrid->update();
    LBVerse->viewport()->update();
}

void TMainForm::Panel15Resize()
{
    const TPluginParams *bible = bibleStyle();
    // One-line heights don't depend on the width, so a resize matters only for wrapped rows, and
    // not in the middle of a page switch.
    if (!bible || bible->LinesStyle != 1 || LBVerse->uniformItemSizes() || PageSwitching)
        return;
    // Every row is measured again for the new width.
    {
        const TListUpdate update(LBVerse);
        relayoutVerseList();
    }
    RestoreVerseSelection();
}

void TMainForm::ApplyVerseListSettings()
{
    if (const TPluginParams *bible = bibleStyle()) {
        // Goes through the click handlers so that the glyphs, row heights and selection follow the
        // stored style. Any value other than 0 or 1 leaves the layout as it is.
        if (bible->LinesStyle == 0)
            PngSBOneLineClick();
        else if (bible->LinesStyle == 1)
            PngSBmanyLinesClick();
    }
    UpdateGridButton();
    ATB_GUI_FontSizeChange();
}

// ===========================================================================
// List font size

void TMainForm::ATB_GUI_FontSizeChange()
{
    const int step = StylePanel->ATB_GUI_FontSize->value();
    // Stored first, because SetListFontSizes takes the step from Params and falls back to the
    // slider only when there is none.
    if (Params)
        Params->GUI_FontSize = step;
    SetListFontSizes();
    // While settings are applied, the layout done by SetListFontSize is enough and the selection
    // is left alone.
    if (!ApplyingSettings) {
        relayoutVerseList();
        RestoreVerseSelection();
    }
    for (TPluginFrame *frame : std::as_const(m_pluginPages))
        frame->ApplyListFontSize(step);
}

void TMainForm::SetListFontSizes()
{
    const int step = Params ? Params->GUI_FontSize : StylePanel->ATB_GUI_FontSize->value();
    for (QAbstractItemView *list : std::initializer_list<QAbstractItemView *>{
             LBClass, LBBook, LBChapter, LBVerse, SearchPanel->ResultList(), JournalPanel->LBPlanBible,
             JournalPanel->LBPlanPlug, JournalPanel->LBPlanText, JournalPanel->LBHistoryBible,
             JournalPanel->LBHistoryPlug, JournalPanel->LBHistoryText})
        SetListFontSize(list, step);
}

void TMainForm::SetListFontSize(QAbstractItemView *list, int step)
{
    const TListUpdate update(list);
    QFont font = list->font();
    // The step is an offset from 8 points: step 2 gives 10. It must stay above -8, since a point
    // size has to be positive.
    font.setPointSize(step + 8);
    list->setFont(font);
    // Rows two pixels higher than the font: a list drawn the usual way gets
    // the delegate that measures them so.
    QAbstractItemDelegate *delegate = list->itemDelegate();
    // Only the plain Qt delegate is replaced; a list with its own delegate class keeps it. The
    // cast stops a later font change from installing a second one. The list is made the parent
    // because setItemDelegate takes no ownership.
    if (!dynamic_cast<TOwnerDrawDelegate *>(delegate) && delegate->metaObject() == &QStyledItemDelegate::staticMetaObject)
        list->setItemDelegate(new TOwnerDrawDelegate(list));
    // Heights measured with the old font are dropped before the layout below.
    if (list == static_cast<QAbstractItemView *>(LBVerse))
        PrepareVerseHeights(LBVerse->count());
    list->doItemsLayout();
}
