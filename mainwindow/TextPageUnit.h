#pragma once
// The Text page's texts as the preview takes them: the header as the
// reference line, the body's lines as the quotation.
#include <QString>

// The header with the one blank the reference line ends in.
QString TextPageReference(const QString &header);
// The body's lines ("\n" between them), each trimmed, joined with " | ".
QString TextPageQuote(const QString &body);
// There is something to add to the plan.
bool TextPageHasText(const QString &header, const QString &body);
