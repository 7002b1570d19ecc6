#include "modules/ModuleTextUnit.h"

namespace ModuleText {

namespace {
bool isBlankOrControl(QChar c)
{
    return c.unicode() <= 0x20;
}
} // namespace

QString TrimControl(const QString &text)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && isBlankOrControl(text[begin]))
        ++begin;
    while (end > begin && isBlankOrControl(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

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
        lines.append(text.mid(start, pos - start));
        if (pos < n && text[pos] == QLatin1Char('\r'))
            ++pos;
        if (pos < n && text[pos] == QLatin1Char('\n'))
            ++pos;
    }
    return lines;
}

QString JoinLines(const QStringList &lines)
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

QString StripVerseNumber(const QString &text)
{
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    if (blank < 0 || point < 1 || point > blank)
        return text;
    // A non-negative number that fits 32 bits, an optional '+' in front.
    qsizetype i = text[0] == QLatin1Char('+') ? 1 : 0;
    if (i == point)
        return text;
    qint64 value = 0;
    for (; i < point; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return text;
        value = value * 10 + (c - u'0');
        if (value > 0x7FFFFFFF)
            return text;
    }
    return TrimControl(text.mid(point + 1));
}

QString BarsToLineBreaks(const QString &text)
{
    QString result = text;
    result.replace(QLatin1String(" | "), QLatin1String("\r\n"));
    return result;
}

QStringList SplitWords(const QString &text)
{
    QStringList words;
    const qsizetype n = text.size();
    qsizetype pos = 0;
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
            while (pos < n) {
                if (at(pos) == u'"') {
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
