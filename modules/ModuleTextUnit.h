#pragma once
// The line convention of the module body's stored texts (CR LF after every
// line) and the word split that names a song after its first part.
#include <QString>
#include <QStringList>

namespace ModuleText {

// Lines of a text: a line ends at CR, LF or CR LF; a last line without an
// ending counts, an ending at the very end does not start another line.
QStringList SplitLines(const QString &text);
// Every line followed by CR LF; no lines give the empty text.
QString JoinLinesCrLf(const QStringList &lines);

// Words separated by blanks and control characters; a double-quoted run is one
// word (quotes removed, a doubled quote inside standing for one quote).
QStringList SplitWords(const QString &text);

} // namespace ModuleText
