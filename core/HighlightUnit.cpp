#include "core/HighlightUnit.h"
#include "core/ColorUnit.h"
#include "core/FileUnit.h"
#include "core/TextUnit.h"

#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QRect>

#include <algorithm>

namespace {

// Lower case one unit at a time, so that positions found in the result hold
// in the text (full case mapping could change the length).
QString foldForSearch(const QString &text)
{
    QString out = ReplaceYo(text);
    for (QChar &c : out)
        c = c.toLower();
    return out;
}

// Appends the pieces of `text`: plain between the ranges, highlighted inside them.
void appendPieces(QList<THighlightRun> &runs, const QString &text, const QList<THighlightRange> &ranges, int &x,
                  int left, int top, const std::function<int(const QString &)> &textWidth)
{
    const auto piece = [&](qsizetype from, qsizetype length, bool highlighted) {
        if (length <= 0)
            return;
        const QString part = text.mid(from, length);
        runs.append({part, QPoint(left + x, top), highlighted});
        x += textWidth(part);
    };
    qsizetype pos = 0;
    for (const THighlightRange &r : ranges) {
        piece(pos, r.Start - pos, false);
        piece(r.Start, r.Length, true);
        pos = r.Start + r.Length;
    }
    piece(pos, text.size() - pos, false);
}

} // namespace

bool FindHighlightRanges(const QString &text, const QStringList &words, QList<THighlightRange> &ranges, bool allWords)
{
    ranges.clear();
    const QString hay = foldForSearch(text);
    bool anyFound = false;
    for (const QString &word : words) {
        const QString needle = foldForSearch(word);
        bool found = false;
        if (!needle.isEmpty()) {
            for (qsizetype at = hay.indexOf(needle); at >= 0; at = hay.indexOf(needle, at + needle.size())) {
                ranges.append({int(at), int(needle.size())});
                found = true;
            }
        }
        if (found) {
            anyFound = true;
        } else if (allWords) {
            ranges.clear();
            return false;
        }
    }
    std::sort(ranges.begin(), ranges.end(),
              [](const THighlightRange &a, const THighlightRange &b) { return a.Start < b.Start; });
    QList<THighlightRange> merged;
    for (const THighlightRange &r : std::as_const(ranges)) {
        if (!merged.isEmpty() && r.Start < merged.last().Start + merged.last().Length) {
            THighlightRange &last = merged.last();
            last.Length = std::max(last.Start + last.Length, r.Start + r.Length) - last.Start;
        } else {
            merged.append(r);
        }
    }
    ranges = merged;
    return allWords || anyFound;
}

QList<THighlightRun> LayoutHighlightedText(QRect &rect, const QString &text, const QStringList &words, int lineHeight,
                                           const std::function<int(const QString &)> &textWidth)
{
    QList<THighlightRun> runs;
    int x = 0;
    QString rest = text;

    // A leading number ("12." or "12") stands out whatever the words are.
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    const QString token = blank < 0 ? text : text.left(blank);
    const QString number = token.endsWith(QLatin1Char('.')) ? token.chopped(1) : token;
    if (!number.isEmpty() && StrToIntDef(number.toLatin1(), -1) != -1) {
        runs.append({token, rect.topLeft(), true});
        x = textWidth(token);
        rest = text.mid(token.size());
    }

    QList<THighlightRange> ranges;
    const bool allOccur = FindHighlightRanges(rest, words, ranges, true);
    if (lineHeight == 0) {
        appendPieces(runs, rest, ranges, x, rect.left(), rect.top(), textWidth);
        return runs;
    }

    // Word by word; a word that does not fit behind what stands on the line
    // starts the next one (a word too long for a whole line is not pushed
    // down, it would only leave an empty line above it).
    const QStringList effective = allOccur ? words : QStringList();
    const int right = rect.left() + rect.width();
    const auto wrapFor = [&](int width) {
        if (x > 0 && rect.left() + x + width > right) {
            x = 0;
            rect.setTop(rect.top() + lineHeight);
        }
    };
    const QStringList tokens = rest.split(QLatin1Char(' '));
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const QString &word = tokens[i];
        if (!word.isEmpty()) {
            wrapFor(textWidth(word));
            QList<THighlightRange> wordRanges;
            FindHighlightRanges(word, effective, wordRanges, false);
            appendPieces(runs, word, wordRanges, x, rect.left(), rect.top(), textWidth);
        }
        if (i + 1 < tokens.size()) {
            const QString space(QLatin1Char(' '));
            wrapFor(textWidth(space));
            runs.append({space, QPoint(rect.left() + x, rect.top()), false});
            x += textWidth(space);
        }
    }
    return runs;
}

void DrawHighlightedText(QPainter &painter, QRect &rect, const QString &text, const QStringList &words, bool selected,
                         int lineHeight)
{
    const QFontMetrics metrics = painter.fontMetrics();
    const QRect clip = rect;
    // A wrapped row measures every word twice and the blank between words
    // over and over: each is measured once.
    QHash<QString, int> widths;
    const QList<THighlightRun> runs =
        LayoutHighlightedText(rect, text, words, lineHeight, [&metrics, &widths](const QString &s) {
            auto known = widths.constFind(s);
            if (known == widths.constEnd())
                known = widths.insert(s, metrics.horizontalAdvance(s));
            return known.value();
        });

    const QColor highlight = selected ? TColorToQColor(clHotLight) : QColor(255, 0, 0);
    const QPen normal = painter.pen();
    painter.save();
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setClipRect(clip, painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    // The pieces of one line in one colour follow each other without a gap:
    // they are drawn as one text.
    for (qsizetype i = 0; i < runs.size();) {
        const THighlightRun &run = runs[i];
        QString piece = run.Text;
        qsizetype next = i + 1;
        while (next < runs.size() && runs[next].Pos.y() == run.Pos.y() && runs[next].Highlighted == run.Highlighted)
            piece += runs[next++].Text;
        QPen pen = normal;
        if (run.Highlighted)
            pen.setColor(highlight);
        painter.setPen(pen);
        painter.drawText(QPoint(run.Pos.x(), run.Pos.y() + metrics.ascent()), piece);
        i = next;
    }
    painter.restore();
}

int CalcTextHeight(const QString &text, int width, const QFontMetrics &metrics)
{
    return metrics.boundingRect(QRect(0, 0, width, 0), Qt::AlignLeft | Qt::TextWordWrap | Qt::TextExpandTabs, text)
        .height();
}
