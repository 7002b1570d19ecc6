#pragma once
// The history and plan list boxes of the Bible and Text pages: each shows
// its journal, a row per entry with the entry's caption, and follows every
// change of it; the current row, the selection and the operator's handlers
// stay the list box's. Bible rows are drawn from their entries.
#include "mainwindow/panels/JournalUnit.h"
#include "mainwindow/lists/VerseListUnit.h"

class QStyleOptionViewItem;

// The height of a Bible row (at least the font's).
inline constexpr int JournalRowHeight = 13;

class TJournalListBox : public TNavListBox, private TJournalView
{
    Q_OBJECT
public:
    // The journal must stay while the list box is used, and keep no view
    // when the list box goes first. The list box does not touch it while
    // destroyed: the main window's journals go before its widgets.
    TJournalListBox(TQuoteJournal &journal, QWidget *parent = nullptr);

    TQuoteJournal &Journal() const { return m_journal; }
    // The journal a list box shows; null for another list.
    static TQuoteJournal *JournalOf(const QAbstractItemView *list);
    // The entry of the row; null outside the rows.
    TQuote *Entry(int row) const { return m_journal.Get(row); }
    // The row made current without a handler running; -1: none, nothing selected.
    void SelectSilently(int row);
    // Scrolled to the last row, none current (after an entry was added).
    void ShowEnd();
    // A Bible row, its head's width kept in the entry for OverHead.
    void DrawRow(QPainter &painter, const QStyleOptionViewItem &option, int row, const TJournalRowLook &look);
    // The point of the viewport lies on the head of a Bible row as last drawn.
    bool OverHead(const QPoint &pos) const;

private:
    void JournalAppended(int row) override;
    void JournalRemoved(int row) override;
    void JournalExchanged(int row1, int row2) override;
    void JournalCleared() override;

    TQuoteJournal &m_journal;
};

// The journal lists of the window and of its journal panel, reached as the
// views they are handed as (a plug-in's lists are virtual list boxes).
TJournalListBox *journalBox(QAbstractItemView *list);
int currentRowOf(const QAbstractItemView *list);
// The row made current without a handler running; -1 none.
void setCurrentRowSilently(QAbstractItemView *list, int row);
