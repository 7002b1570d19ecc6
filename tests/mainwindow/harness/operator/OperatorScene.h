#pragma once
// The data folder the operator check works on, as a church would have it:
// the small Russian module of the sample data, an English and a Spanish
// Bible of all 66 books (written here, small, or the whole King James and
// Reina-Valera 1909 of the sample data when a folder holding them is given),
// a module one of whose book files is missing, the sample songbook, two
// picture folders (one configured, one for the settings dialog to add), two
// slide templates (one with a background picture of its own), plan files of
// each kind (one naming a module that is not installed, one naming the book
// whose file is missing), the language files the program brings, and
// settings that put the main window and the live window side by side on the
// screen.
#include <QRect>
#include <QString>
#include <QStringList>

struct TOperatorScene
{
    // Where the live window lies on the screen (the settings' custom rectangle).
    static constexpr QRect LiveRect{1700, 120, 640, 360};
    // The main window's rectangle.
    static constexpr QRect MainRect{0, 0, 1640, 1000};

    // A folder holding the sample data's "KJV" and "RV1909" module folders;
    // empty: the small English and Spanish modules are written instead.
    QString SampleModules;
    // The sample songbook (".lmm").
    QString Songbook;

    // Fills DataFolder; false (with the reason printed) when it could not.
    bool Write() const;

    // The plan files of the scene (full paths) whose names end with the mask's extension.
    static QStringList PlanFiles(const QString &mask);
    // The picture folder the settings dialog adds and removes.
    static QString ExtraPictureFolder();
    // The short name of the module whose second book's file is missing.
    static QString BrokenModule();
};

// Words the operator searches for.
QStringList SearchPhrases();
