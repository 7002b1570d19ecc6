/*
 * Computes row heights for the verse list and runs the buttons that switch between one line, many
 * lines and a grid. In many-line mode heights are measured on demand and cached in VerseHeights,
 * where 0 means not measured yet; Relayout clears the cache and lays the rows out again. The style
 * lives in the parameters BibleStyle returns, and without them the list counts as one-line. Verses
 * must be set before the heights or the switches are used.
 */
#include "mainwindow/lists/VerseListUnit.h"

#include "core/HighlightUnit.h"
#include "core/ParamsUnit.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>

int VerseRowHeight(const QString &text, int listWidth, const QFontMetrics &metrics)
{
    // The width is kept at 1 or more so that a very narrow list still gives a usable measure, and
    // long verses are cut off at the maximum height.
    return qMin(CalcTextHeight(text, qMax(listWidth - VerseMeasureMargin, 1), metrics), MaxVerseRowHeight);
}

int CenteredTopRow(const QList<int> &rowHeights, int row, int clientHeight)
{
    if (row <= 0 || row >= rowHeights.size())
        return 0;
    // Walks upward from the row until the rows above it fill half of the free space. With rows of
    // 20, a client height of 100 and row 5, half is 40: rows 4 and 3 reach it exactly, so 3 is the
    // top. At height 110 half is 45, row 2 would overshoot, and the top is again 3. A row taller
    // than the client makes half negative and becomes the top itself.
    const int half = (clientHeight - rowHeights[row]) / 2;
    int sum = 0;
    for (int r = row - 1; r >= 0; --r) {
        sum += rowHeights[r];
        if (sum >= half)
            return sum > half ? r + 1 : r;
    }
    // The rows above are too few to fill half, so the list starts at its beginning.
    return 0;
}

// ===========================================================================
// The verse list's display

namespace {

// The glyphs of the display buttons: 0/1 one line per verse off/on, 2/3 many
// lines off/on, 4/5 the grid off/on.
QIcon verseBarGlyph(int image)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    const bool on = image % 2 == 1;
    const QColor ink = on ? QColor(0, 90, 190) : QColor(140, 140, 140);
    switch (image / 2) {
    case 0:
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
        for (int y = 2; y < 14; y += 4)
            painter.fillRect(2, y + 2, 12, 2, on ? QColor(200, 215, 235) : QColor(220, 220, 220));
        break;
    }
    // Drawing has to end before the pixmap is copied into the icon.
    painter.end();
    return QIcon(pixmap);
}

QToolButton *verseBarButton(const char *name, const QString &hint, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setIconSize(QSize(16, 16));
    return button;
}

} // namespace

TVerseListDisplay::TVerseListDisplay()
{
    setObjectName(QStringLiteral("PanelVerseButtons"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    PngSBOneLine = verseBarButton("PngSBOneLine", QStringLiteral("Текст в линию"), this);
    PngSBmanyLines = verseBarButton("PngSBmanyLines", QStringLiteral("Многострочный Текст"), this);
    PSBWGGrid = verseBarButton("PSBWGGrid", QStringLiteral("Бело-серая сетка"), this);
    // The starting glyphs show one line on, many lines and grid off; SetLinesStyle and ShowGrid
    // replace them once a style is applied.
    PngSBOneLine->setIcon(verseBarGlyph(1));
    PngSBmanyLines->setIcon(verseBarGlyph(2));
    PSBWGGrid->setIcon(verseBarGlyph(4));
    layout->addWidget(PngSBOneLine);
    layout->addWidget(PngSBmanyLines);
    layout->addWidget(PSBWGGrid);
    layout->addStretch(1);
}

bool TVerseListDisplay::ManyLines() const
{
    const TPluginParams *bible = BibleStyle ? BibleStyle() : nullptr;
    return bible && bible->LinesStyle == 1;
}

void TVerseListDisplay::PrepareHeights(int count)
{
    // Many-line rows start at 0 so that RowHeight measures them when first asked, which spares
    // measuring a whole chapter at once. One-line rows share a height known in advance.
    VerseHeights =
        QList<int>(qMax(count, 0), ManyLines() ? 0 : ListItemHeight(Verses->font(), Verses->logicalDpiY()));
}

int TVerseListDisplay::RowHeight(int row)
{
    if (!ManyLines())
        return ListItemHeight(Verses->font(), Verses->logicalDpiY());
    // A cache whose size differs from the row count belongs to an earlier content, so it is
    // dropped as a whole.
    if (VerseHeights.size() != Verses->count())
        PrepareHeights(Verses->count());
    if (row < 0 || row >= VerseHeights.size())
        return ListItemHeight(Verses->font(), Verses->logicalDpiY());
    if (VerseHeights[row] == 0)
        return MeasureRow(row);
    return VerseHeights[row];
}

int TVerseListDisplay::MeasureRow(int row)
{
    if (row < 0 || row >= Verses->count())
        return ListItemHeight(Verses->font(), Verses->logicalDpiY());
    const int height = VerseRowHeight(Verses->item(row)->text(), Verses->width(), Verses->fontMetrics());
    // The height is stored only where the cache has a place for the row; otherwise it is just
    // returned.
    if (row < VerseHeights.size())
        VerseHeights[row] = height;
    return height;
}

void TVerseListDisplay::Relayout()
{
    // The old heights must go first, or the new layout would be built from them.
    PrepareHeights(Verses->count());
    Verses->doItemsLayout();
    Verses->viewport()->update();
}

void TVerseListDisplay::SetLinesStyle(int style)
{
    // Stored before anything else, because Relayout reaches ManyLines, which reads it back.
    if (TPluginParams *bible = BibleStyle ? BibleStyle() : nullptr)
        bible->LinesStyle = style;
    PngSBOneLine->setIcon(verseBarGlyph(style == 0 ? 1 : 0));
    PngSBmanyLines->setIcon(verseBarGlyph(style == 1 ? 3 : 2));
    {
        // The rows get their new heights; the selection stays as it was.
        const TListUpdate update(Verses);
        // Uniform sizes let the view take one row's size for all, which holds only while every
        // verse has one line. It is set before Relayout so that the layout already follows it.
        Verses->setUniformItemSizes(style == 0);
        Relayout();
        // Remembered before RestoreSelection runs, since that callback may move the current row;
        // afterwards the row is made current and selected again.
        const int focus = Verses->ItemIndex();
        if (RestoreSelection)
            RestoreSelection();
        if (focus >= 0) {
            Verses->SetItemIndex(focus);
            Verses->SetSelected(focus, true);
        }
    }
    // Called after the update scope has closed, so the handler meets a list that is no longer in
    // the middle of an update.
    if (StyleChanged)
        StyleChanged();
}

void TVerseListDisplay::ShowGrid()
{
    const TPluginParams *bible = BibleStyle ? BibleStyle() : nullptr;
    PSBWGGrid->setIcon(verseBarGlyph(bible && bible->WhiteGrayGrid ? 5 : 4));
    PSBWGGrid->update();
    Verses->viewport()->update();
}

void TVerseListDisplay::ToggleGrid()
{
    // Flipped before ShowGrid, which picks the button's glyph from the flag.
    if (TPluginParams *bible = BibleStyle ? BibleStyle() : nullptr)
        bible->WhiteGrayGrid = !bible->WhiteGrayGrid;
    ShowGrid();
    if (StyleChanged)
        StyleChanged();
}

Qt::KeyboardModifiers LastShiftState;
bool ClassListMouseDown = false;

// Turns an arrow key into a direction (1 for right and down, 0 for left and up) and a target of 0
// or 2. Ctrl and linked each swap the targets of the two axes, so both together cancel out: with
// neither or both, left and right give 2 and up and down give 0; with just one of them it is the
// reverse. For other keys it returns false and leaves both outputs untouched.
bool ArrowKeyPageStep(int key, bool ctrl, bool linked, int &direction, int &target)
{
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
        direction = key == Qt::Key_Right ? 1 : 0;
        target = ctrl == linked ? 2 : 0;
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        direction = key == Qt::Key_Down ? 1 : 0;
        target = ctrl == linked ? 0 : 2;
        return true;
    default:
        return false;
    }
}
