#pragma once
// Qt's own texts (the buttons of message boxes and dialogs, the file
// dialogs, the context menus of edits) in the language of the interface:
// Qt ships them as qtbase_<language>.qm in its translations folder
// (Debian's qt6-translations-l10n).
#include <QLocale>
#include <QString>

// The language of an interface language: its file's stem or, failing that,
// its display name, read as a language ("en", "es_MX", "ukr", "English",
// "Deutsch"); the built-in interface (no stem) is Russian. QLocale::C when
// neither names a language.
QLocale::Language QtTextsLanguage(const QString &stem, const QString &displayName);

// The decimal sign numbers are shown with in the interface: that of the
// language loaded by Localize (',' in the built-in Russian, '.' in English
// and in a language not known). What the files store keeps its ','.
QChar InterfaceDecimalPoint();

// Qt's texts in that language from now on, replacing those installed
// before. Without a file for it (or for QLocale::C) Qt's built-in English
// texts are used, and the answer is false. GUI thread only.
bool InstallQtTexts(QLocale::Language language);
