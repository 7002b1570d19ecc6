/*
 * Holds the rules for marking, storing and searching the editor's rows, as functions that keep no
 * state between calls. The marks all rest on one test, that exactly one of an original and its
 * translation is empty, with an exception for captions that merely repeat the control's name. A
 * search first turns the typed text into lower-cased terms, then tests cells against them.
 */
#include "translation/TranslateEditUnit.h"

namespace {

const QString Arrow = QStringLiteral("->");

} // namespace

QString StripLeadingArrows(const QString &key)
{
    QString stripped = key;
    while (stripped.startsWith(Arrow))
        stripped.remove(0, Arrow.size());
    return stripped;
}

QString KeyNamePart(const QString &key)
{
    // Only the first arrow counts: "A->B->C" gives "B->C", and "->A" gives "A".
    const qsizetype arrow = key.indexOf(Arrow);
    return arrow < 0 ? key : key.mid(arrow + Arrow.size());
}

bool ExactlyOneEmpty(const QString &a, const QString &b)
{
    return a.isEmpty() != b.isEmpty();
}

bool CaptionTranslatable(const QString &caption, const QString &key)
{
    return !caption.isEmpty() && caption != StripLeadingArrows(key);
}

bool CaptionMarked(const QString &caption, const QString &newCaption, const QString &key)
{
    return ExactlyOneEmpty(caption, newCaption) && caption != StripLeadingArrows(key);
}

bool HintMarked(const QString &hint, const QString &newHint)
{
    return ExactlyOneEmpty(hint, newHint);
}

bool ObjectRowMarked(const TObjectRow &row)
{
    const bool caption = ExactlyOneEmpty(row.Caption, row.NewCaption) && KeyNamePart(row.Key) != row.Caption;
    return caption || HintMarked(row.Hint, row.NewHint);
}

bool MessageRowMarked(const QString &original, const QString &translation)
{
    return ExactlyOneEmpty(original, translation);
}

bool IsItemListRow(const QString &type)
{
    return type == ControlClassName(TControlClass::JvComboBox).mid(1);
}

QString ObjectTranslationValue(const TDelimitedText &parser, const QString &type, const QString &caption,
                               const QString &hint)
{
    if (IsItemListRow(type))
        return caption;
    if (caption.isEmpty() && hint.isEmpty())
        return QString();
    // The caption goes in even when empty, so that a lone hint is still the second text, where the
    // row walker looks for it.
    QStringList texts{caption};
    if (!hint.isEmpty())
        texts << hint;
    return parser.Join(texts);
}

QString MessageKey(const QString &section, int n)
{
    return section + QString::number(n);
}

QStringList SearchTerms(const QString &text)
{
    if (text.isEmpty())
        return {};
    // "Foo\r\nBar\n" gives "foo" and "bar". A lone line break leaves one empty term, which every
    // cell contains.
    QStringList terms = text.toLower().split(QLatin1Char('\n'));
    for (QString &term : terms)
        if (term.endsWith(QLatin1Char('\r')))
            term.chop(1);
    // A last line break ends the last line; it starts no empty one.
    if (terms.size() > 1 && terms.last().isEmpty())
        terms.removeLast();
    return terms;
}

bool MatchesTerms(const QString &cell, const QStringList &terms)
{
    const QString lower = cell.toLower();
    for (const QString &term : terms)
        if (!lower.contains(term))
            return false;
    return true;
}

int FindMatchingCell(const QStringList &cells, const QStringList &terms, int from, int step)
{
    // The search doesn't wrap: a start outside the list gives -1 at once. The step must not be 0,
    // or a cell that doesn't match would be tested forever.
    for (int i = from; i >= 0 && i < cells.size(); i += step)
        if (MatchesTerms(cells[i], terms))
            return i;
    return -1;
}
