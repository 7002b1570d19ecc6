#pragma once
// Lists kept in one text value (settings values, caption lists): items
// separated by a delimiter, an item that holds a blank, the delimiter or the
// quote character written between quotes (a quote inside doubled).
#include <QChar>
#include <QString>
#include <QStringList>

// Splits `text` into items. Outside quotes a blank or control character ends
// an item as the delimiter does, and runs of them between items are skipped; a
// quoted item is taken whole without its quotes (doubled quotes become one),
// and text that follows its closing quote directly starts another item. Two
// delimiters in a row give an empty item between them, a delimiter at the very
// end an empty item after it; an empty or blank text gives no item.
QStringList SplitDelimitedText(const QString &text, QChar delimiter, QChar quote);

// Joins items with the delimiter (no blanks added). An item holding a blank,
// a control character, the quote or the delimiter is quoted; a list of one
// empty item is written as two quotes, so that it reads back as one item.
QString JoinDelimitedText(const QStringList &items, QChar delimiter, QChar quote);
