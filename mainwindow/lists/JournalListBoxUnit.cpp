/*
 * Mirrors a journal as list rows, row n standing for entry n. The constructor copies the captions
 * already there and registers as the journal's view; after that the Journal callbacks repeat each
 * change on the rows. Drawing also leaves the head's width in the entry, which OverHead later uses
 * for hit testing.
 */
#include "mainwindow/lists/JournalListBoxUnit.h"

#include <QPainter>
#include <QSignalBlocker>
#include <QStyleOptionViewItem>

TJournalListBox::TJournalListBox(TQuoteJournal &journal, QWidget *parent) : TNavListBox(parent), m_journal(journal)
{
    for (int row = 0; row < journal.Count(); ++row)
        addItem(journal.Caption(row));
    journal.SetView(this);
    if (journal.IsText())
        viewport()->setCursor(Qt::PointingHandCursor);
    else
        Delegate()->MeasureItem = [this](int) { return qMax(JournalRowHeight, fontMetrics().height()); };
}

TQuoteJournal *TJournalListBox::JournalOf(const QAbstractItemView *list)
{
    const auto *box = dynamic_cast<const TJournalListBox *>(list);
    return box ? &box->m_journal : nullptr;
}

void TJournalListBox::SelectSilently(int row)
{
    if (row >= 0) {
        SelectRowSilently(this, row);
        return;
    }
    // Row -1 needs both calls, one to drop the current row and one to drop the selection. Blocking
    // covers the list box's own signals, so handlers connected to it stay quiet.
    const QSignalBlocker block(this);
    setCurrentRow(-1);
    clearSelection();
}

void TJournalListBox::ShowEnd()
{
    scrollToBottom();
    SelectSilently(-1);
}

void TJournalListBox::DrawRow(QPainter &painter, const QStyleOptionViewItem &option, int row,
                              const TJournalRowLook &look)
{
    TQuote *entry = Entry(row);
    if (!entry)
        return;
    painter.setFont(option.font);
    const int head = DrawJournalRow(painter, option.rect, *entry, option.state & QStyle::State_Selected, hasFocus(),
                                    palette(), look);
    // Extra is 16 bits wide, so the width is bounded first: a head of 40000 pixels is stored as
    // 32767 instead of wrapping to a negative number.
    entry->Extra = qint16(qBound(0, head, 32767));
}

bool TJournalListBox::OverHead(const QPoint &pos) const
{
    const QModelIndex index = indexAt(pos);
    const TQuote *entry = index.isValid() ? Entry(index.row()) : nullptr;
    return entry && pos.x() >= 2 && pos.x() <= entry->Extra;
}

void TJournalListBox::JournalAppended(int row)
{
    insertItem(row, m_journal.Caption(row));
}

void TJournalListBox::JournalRemoved(int row)
{
    // takeItem hands the item over to the caller, so it must be deleted here.
    delete takeItem(row);
}

void TJournalListBox::JournalExchanged(int row1, int row2)
{
    item(row1)->setText(m_journal.Caption(row1));
    item(row2)->setText(m_journal.Caption(row2));
    // Bible rows are drawn from their entries, which the captions may not tell apart.
    viewport()->update();
}

void TJournalListBox::JournalCleared()
{
    clear();
}

TJournalListBox *journalBox(QAbstractItemView *list)
{
    // Unchecked cast: the caller must know that the view is a TJournalListBox.
    // setCurrentRowSilently tests the type instead and leaves other kinds of list alone.
    return static_cast<TJournalListBox *>(list);
}

int currentRowOf(const QAbstractItemView *list)
{
    return list->currentIndex().isValid() ? list->currentIndex().row() : -1;
}

void setCurrentRowSilently(QAbstractItemView *list, int row)
{
    if (auto *rows = dynamic_cast<TJournalListBox *>(list))
        rows->SelectSilently(row);
    else if (auto *virtualRows = dynamic_cast<TVirtualListBox *>(list))
        virtualRows->SelectRow(row);
}
