/*
 * Cuts text into lines or words and joins lines with CR LF, each in one forward pass that keeps no
 * state between calls.
 */
#include "modules/ModuleTextUnit.h"

namespace ModuleText {

QStringList SplitLines(const QString &text)
{
    QStringList lines;
    const qsizetype n = text.size();
    qsizetype pos = 0;
    // A zero code unit ends the text, as it ends the stored strings.
    while (pos < n && text[pos] != QChar(0)) {
        const qsizetype start = pos;
        while (pos < n && text[pos] != QChar(0) && text[pos] != QLatin1Char('\r') && text[pos] != QLatin1Char('\n'))
            ++pos;
        // An empty line is kept: "a", CR LF, CR LF, "b" gives three lines, the middle one empty.
        lines.append(text.mid(start, pos - start));
        // Skipping one CR and then one LF makes CR LF a single ending, while LF CR counts as two.
        if (pos < n && text[pos] == QLatin1Char('\r'))
            ++pos;
        if (pos < n && text[pos] == QLatin1Char('\n'))
            ++pos;
    }
    return lines;
}

QString JoinLinesCrLf(const QStringList &lines)
{
    QString text;
    qsizetype size = 0;
    for (const QString &line : lines)
        size += line.size() + 2;
    text.reserve(size);
    for (const QString &line : lines) {
        text += line;
        text += QLatin1String("\r\n");
    }
    return text;
}

QStringList SplitWords(const QString &text)
{
    QStringList words;
    const qsizetype n = text.size();
    qsizetype pos = 0;
    // Reading past the end gives zero, so the loops below need no bounds test of their own.
    auto at = [&](qsizetype i) { return i < n ? text[i].unicode() : char16_t(0); };
    auto skipBlanks = [&] {
        while (at(pos) != 0 && at(pos) <= 0x20)
            ++pos;
    };
    skipBlanks();
    while (at(pos) != 0) {
        QString word;
        if (at(pos) == u'"') {
            ++pos;
            // Bounded by the length alone, so an unclosed quote takes the rest of the text.
            while (pos < n) {
                if (at(pos) == u'"') {
                    // The input "a ""b""" with its outer quotes gives the single word a "b".
                    if (at(pos + 1) == u'"') {
                        word += QLatin1Char('"');
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    break;
                }
                word += text[pos++];
            }
        } else {
            // A quote inside an unquoted word is an ordinary character.
            const qsizetype start = pos;
            while (at(pos) > 0x20)
                ++pos;
            word = text.mid(start, pos - start);
        }
        words.append(word);
        skipBlanks();
    }
    return words;
}

} // namespace ModuleText
