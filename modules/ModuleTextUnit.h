#pragma once
// Small text routines of the module code: the line convention of stored
// texts (CR LF after every line), trimming of blanks and control characters,
// and what the songbook conversion does to a verse.
#include <QString>
#include <QStringList>

namespace ModuleText {

// Blanks and control characters (every code unit up to U+0020) cut at both ends.
QString TrimControl(const QString &text);

// Lines of a text: a line ends at CR, LF or CR LF; a last line without an
// ending counts, an ending at the very end does not start another line.
QStringList SplitLines(const QString &text);
// Every line followed by CR LF; no lines give the empty text.
QString JoinLines(const QStringList &lines);

// A leading verse number ("12. ") cut off: the part before the first point
// must be a non-negative number and the point must come before the first
// blank. The rest is trimmed. Any other text is returned unchanged.
QString StripVerseNumber(const QString &text);
// Every " | " becomes CR LF; a bar without a blank on both sides stays.
QString BarsToLineBreaks(const QString &text);

// Words separated by blanks and control characters; a double-quoted run is one
// word (quotes removed, a doubled quote inside standing for one quote).
QStringList SplitWords(const QString &text);

} // namespace ModuleText
