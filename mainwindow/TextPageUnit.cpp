/*
 * Passes a page's header and body on as a reference line and a quotation, and tells whether either
 * holds text.
 */
#include "mainwindow/TextPageUnit.h"

#include "core/TextUnit.h"

#include <QStringList>

QString TextPageReference(const QString &header)
{
    return header + QLatin1Char(' ');
}

QString TextPageQuote(const QString &body)
{
    return JoinLinesWithBars(body.split(QLatin1Char('\n')));
}

bool TextPageHasText(const QString &header, const QString &body)
{
    return !header.isEmpty() || !body.isEmpty();
}
