#include "output/SRegionsUnit.h"

#include <QList>

int TSRegions::Classify(const QRect &e, const QRect &n)
{
    if (n.right() < e.left() || e.right() < n.left() || n.bottom() < e.top() || e.bottom() < n.top())
        return -1;
    int code = 0;
    if (n.left() >= e.left())
        code |= 8;
    if (n.right() <= e.right())
        code |= 2;
    if (n.top() >= e.top())
        code |= 4;
    if (n.bottom() <= e.bottom())
        code |= 1;
    return code;
}

qsizetype TSRegions::AddRect(const QRect &r)
{
    if (r.isEmpty())
        return -1;
    QRect n = r;
    bool keep = true;
    for (qsizetype i = 0; i < Count();) {
        const int code = Classify(*Get(i), n);
        if (code < 0) {
            ++i;
            continue;
        }
        const Outcome outcome = MergeMode ? mergeRule(i, code, n) : splitRule(i, code, n);
        keep = keep && outcome.keepNew;
        // A deleted item moves the next one into this slot: look at it again.
        if (!outcome.deletedItem)
            ++i;
    }
    if (!keep)
        return -1;
    return Add(new QRect(n));
}

// Each case first computes the pieces to add (from the values on entry), then
// changes n and e in the order written, and adds the pieces last; they are
// compared with the whole list like any other rectangle.
TSRegions::Outcome TSRegions::splitRule(qsizetype index, int code, QRect &n)
{
    QRect &e = *Get(index);
    QList<QRect> pieces;
    bool deleteE = false;
    Outcome outcome;

    switch (code) {
    case 0: // n covers e
        deleteE = true;
        break;
    case 1: // n covers e's width, from above into e
        e.setTop(n.bottom() + 1);
        break;
    case 2: // n covers e's height, from the left into e
        pieces = {QRect(QPoint(n.left(), n.top()), QPoint(n.right(), e.top() - 1)),
                  QRect(QPoint(n.left(), e.bottom() + 1), QPoint(n.right(), n.bottom()))};
        n = QRect(QPoint(n.left(), e.top()), QPoint(e.right(), e.bottom()));
        deleteE = true;
        break;
    case 3: // n over e's top-left corner
        if (e.right() == n.right()) {
            e.setTop(n.bottom() + 1);
        } else {
            pieces = {QRect(QPoint(n.left(), n.top()), QPoint(n.right(), e.top() - 1))};
            n = QRect(QPoint(n.left(), e.top()), QPoint(e.right(), n.bottom()));
            e.setTop(n.bottom() + 1);
        }
        break;
    case 4: // n covers e's width, from inside e downward
        e.setBottom(n.top() - 1);
        break;
    case 5: // n is a horizontal band through e
        pieces = {QRect(QPoint(e.left(), n.bottom() + 1), QPoint(e.right(), e.bottom()))};
        e.setBottom(n.top() - 1);
        break;
    case 6: // n over e's bottom-left corner
        if (e.right() == n.right()) {
            e.setBottom(n.top() - 1);
        } else {
            pieces = {QRect(QPoint(n.left(), e.bottom() + 1), QPoint(n.right(), n.bottom()))};
            n = QRect(QPoint(n.left(), n.top()), QPoint(e.right(), e.bottom()));
            e.setBottom(n.top() - 1);
        }
        break;
    case 7: // n sticks out of e on the left only
        pieces = {QRect(QPoint(e.left(), n.bottom() + 1), QPoint(e.right(), e.bottom()))};
        e.setBottom(n.top() - 1);
        n.setRight(e.right());
        break;
    case 8: // n covers e's height, from inside e to the right
        pieces = {QRect(QPoint(n.left(), n.top()), QPoint(n.right(), e.top() - 1)),
                  QRect(QPoint(n.left(), e.bottom() + 1), QPoint(n.right(), n.bottom()))};
        n = QRect(QPoint(e.left(), e.top()), QPoint(n.right(), e.bottom()));
        deleteE = true;
        break;
    case 9: // n over e's top-right corner
        if (e.left() == n.left()) {
            e.setTop(n.bottom() + 1);
        } else {
            pieces = {QRect(QPoint(n.left(), n.top()), QPoint(n.right(), e.top() - 1))};
            n = QRect(QPoint(e.left(), e.top()), QPoint(n.right(), n.bottom()));
            e.setTop(n.bottom() + 1);
        }
        break;
    case 10: // n is a vertical band through e
        pieces = {QRect(QPoint(n.left(), e.bottom() + 1), QPoint(n.right(), n.bottom()))};
        n.setBottom(e.top() - 1);
        break;
    case 11: // n within e's columns, from above into e
        n.setBottom(e.top() - 1);
        break;
    case 12: // n over e's bottom-right corner
        if (e.left() == n.left()) {
            e.setBottom(n.top() - 1);
        } else {
            pieces = {QRect(QPoint(n.left(), e.bottom() + 1), QPoint(n.right(), n.bottom()))};
            n = QRect(QPoint(e.left(), n.top()), QPoint(n.right(), e.bottom()));
            e.setBottom(n.top() - 1);
        }
        break;
    case 13: // n sticks out of e on the right only
        pieces = {QRect(QPoint(e.left(), n.bottom() + 1), QPoint(e.right(), e.bottom()))};
        n.setLeft(e.left());
        e.setBottom(n.top() - 1);
        break;
    case 14: // n within e's columns, from inside e downward
        n.setTop(e.bottom() + 1);
        break;
    case 15: // n inside e
        outcome.keepNew = false;
        break;
    }

    if (deleteE || e.isEmpty()) {
        Delete(index);
        outcome.deletedItem = true;
    }
    for (const QRect &piece : pieces)
        AddRect(piece);
    return outcome;
}

TSRegions::Outcome TSRegions::mergeRule(qsizetype index, int code, const QRect &n)
{
    if (code == 0) {
        Delete(index);
        return {true, true};
    }
    if (code != 15) {
        QRect &e = *Get(index);
        e = e.united(n);
    }
    return {false, false};
}
