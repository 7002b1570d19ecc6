/*
 * Copies a plug-in's entry and turns entry attributes into journal text and back: the text reader
 * undoes the writer's encoding, and the number reader accepts only what parses and fits the
 * caller's range.
 */
#include "modules/JournalListUnit.h"

#include "platform/CodePage.h"

#include <QXmlStreamWriter>

void TJournalItem::Assign(const TJournalItem &src)
{
    static_cast<TReferenceEx &>(*this) = src;
    m_song = src.m_song;
    QuoteFont = src.QuoteFont;
    QuoteCharSet = src.QuoteCharSet;
}

void WriteJournalText(QXmlStreamWriter &xml, const char *name, const QString &value)
{
    xml.writeAttribute(QString::fromLatin1(name), CodePage::encodeAttributeText(value));
}

void WriteJournalNumber(QXmlStreamWriter &xml, const char *name, int value)
{
    xml.writeAttribute(QString::fromLatin1(name), QString::number(value));
}

bool ReadJournalNumber(const TJournalElement &element, const char *name, int low, int high, int &value,
                       QString *error)
{
    const QString attribute = QString::fromLatin1(name);
    if (!element.hasAttribute(attribute)) {
        // A missing attribute gives 0 without the range check, even when `low` is above 0.
        value = 0;
        return true;
    }
    const QStringView text = element.Attributes.value(attribute);
    bool ok = false;
    // Parsed in 64 bits, so that 3000000000 reaches the range check instead of wrapping; on
    // failure `value` is left as it was.
    const qlonglong number = text.trimmed().toLongLong(&ok, 10);
    if (!ok || number < low || number > high) {
        if (error)
            *error = QStringLiteral("%1=\"%2\" (line %3)").arg(attribute, text).arg(element.lineNumber());
        return false;
    }
    value = int(number);
    return true;
}

QString ReadJournalText(const TJournalElement &element, const char *name)
{
    return CodePage::decodeAttributeText(element.attribute(QString::fromLatin1(name)));
}
