#pragma once
// The fonts the program brings in its "fonts" folder: free fonts that stand
// in for the families the settings name, loaded for this process only when
// the system lacks those families, so that widgets and slide text find them.
#include <QString>

// A family the program names and the free font shipped in its place.
struct TBundledFont
{
    QString fileName;      // the file the program asks for ("corvella_lm.ttf")
    QString family;        // the family the settings name ("Corvella")
    QString standInFile;   // the file shipped in "fonts"
    QString standInFamily; // its family
};

// The stand-in for a file name (letter case ignored); null when none is shipped.
const TBundledFont *FindBundledFont(const QString &fileName);

// The family `fileName` provides: the stand-in's family name the settings
// use, else the file name without its extension.
QString BundledFontFamily(const QString &fileName);

// True when the family is there already (nothing is done). Otherwise the
// font is made known to this process: a bare file name is taken from
// `fontsFolder` (its stand-in when one is shipped), a path as it stands when
// the file exists; the family then resolves to it for widgets and slide
// text. False then, also when no file was found.
bool EnsureBundledFont(const QString &fileName, const QString &fontsFolder);

// The two fonts of the program's "fonts" folder the window asks for when
// its settings are applied, each true when the system had it before start.
// A font added for the run is this process's own and goes with it.
struct TStartFonts
{
    bool CorvellaPresent = true;
    bool Wingdings3Present = true;
};
// Both fonts made present for the run (EnsureBundledFont, the decorative
// reference font first).
TStartFonts EnsureStartFonts(const QString &fontsFolder);
