/*
 * Turns a delimited text value into a list of items and back. Splitting walks the text once with a
 * single index; joining quotes the items that splitting would otherwise break up, so both rely on
 * the same test for blanks.
 */
#include "platform/DelimitedText.h"

#include <algorithm>

namespace {

bool isBlank(QChar c)
{
    return c.unicode() <= 0x20;
}

} // namespace

QStringList SplitDelimitedText(const QString &text, QChar delimiter, QChar quote)
{
    QStringList items;
    const qsizetype n = text.size();
    qsizetype p = 0;
    auto skipBlanks = [&] {
        while (p < n && isBlank(text[p]))
            ++p;
    };
    skipBlanks();
    while (p < n) {
        QString item;
        if (text[p] == quote) {
            ++p;
            // An item whose closing quote is absent runs to the end of the text.
            while (p < n) {
                if (text[p] == quote) {
                    if (p + 1 < n && text[p + 1] == quote) {
                        item += quote;
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                item += text[p++];
            }
        } else {
            const qsizetype start = p;
            // Stops at once on a delimiter, so a,,b yields an empty middle item; the delimiter is
            // consumed below, which keeps the outer loop moving.
            while (p < n && !isBlank(text[p]) && text[p] != delimiter)
                ++p;
            item = text.mid(start, p - start);
        }
        items.append(item);
        skipBlanks();
        if (p < n && text[p] == delimiter) {
            // The loop ends with the text, so the empty item after a final delimiter is added
            // here: "a," gives two items.
            if (p + 1 == n)
                items.append(QString());
            ++p;
            skipBlanks();
        }
    }
    return items;
}

QString JoinDelimitedText(const QStringList &items, QChar delimiter, QChar quote)
{
    // Joined plainly, this list would give the same empty text as an empty list.
    if (items.size() == 1 && items.first().isEmpty())
        return QString(2, quote);
    QString text;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QString &item = items[i];
        const bool needsQuotes = std::any_of(item.begin(), item.end(), [&](QChar c) {
            return isBlank(c) || c == quote || c == delimiter;
        });
        if (i > 0)
            text += delimiter;
        if (needsQuotes) {
            QString doubled = item;
            doubled.replace(quote, QString(2, quote));
            text += quote + doubled + quote;
        } else {
            text += item;
        }
    }
    return text;
}
