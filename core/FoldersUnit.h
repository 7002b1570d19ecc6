#pragma once
// The program's two folders and the routines that belong to them: the folder of
// the executable, the data folder (portable beside the executable, or a
// versioned folder under the user's data location), and the conversion of paths
// stored relative to the data folder.
#include <QString>

// Both end with '/', and are empty until ResolveFolders has run.
extern QString ProgramFolder;
extern QString DataFolder;

// Where ResolveFolders looks; tests fill it themselves.
struct FolderEnvironment
{
    QString executablePath;  // full file name of the executable
    QString commonDataPath;  // the per-user data location, "" when unknown
    int major = 0, minor = 0, release = 0;
};

struct ResolvedFolders
{
    QString programFolder;
    QString dataFolder;
    bool portable = false;
};

// Pure computation of both folders (no files created).
ResolvedFolders ComputeFolders(const FolderEnvironment &env);

// The environment of the running program.
FolderEnvironment CurrentFolderEnvironment();

// Sets ProgramFolder and DataFolder for the running program and creates the
// data folder, with every missing folder above it, and its "plans" folder
// (new folders readable by their owner only), when they are missing. A data
// folder that cannot be made, or that takes no new file, is kept in
// DataFolderError for ReportDataFolderError. Calling it again gives the same
// values.
void ResolveFolders();
// The same for a given environment (tests).
void ResolveFolders(const FolderEnvironment &env);
// Sets ProgramFolder and DataFolder as ResolveFolders does, without making or
// trying anything: for a start that only reads there (a second start on a
// folder the program already runs on).
void NameFolders();

// The folder of saved plans, "plans" in the data folder (no trailing '/');
// "" while the data folder is unknown.
QString PlansFolder();

// Why the last ResolveFolders found no data folder to write to (the folder
// that could not be made or written and the system's reason), or "" when the
// data folder exists and takes new files.
QString DataFolderError();
// Whether the last ResolveFolders found or made the data folder (which may
// still take no file, see DataFolderError).
bool DataFolderExists();
// Tells the operator, through the host of OperatorReportUnit, that the data
// folder could not be made, or cannot be written: where, why, and that
// nothing will be kept; the start-up calls it once.
// Nothing when the folder takes files.
void ReportDataFolderError();
// The start-up's steps from the folders to the language chosen, each report in
// the language it can be told in: Qt's texts in the built-in Russian; a
// settings file that could not be read, in the built-in language (the
// language chosen is named in that very file); "log.txt" and what killed
// saves left behind removed; the language chosen loaded; then a data folder
// that cannot be made or written, told in that language.
void RunStartupSteps();
// Whether a failed save of the file at `path` was told at start already: the
// data folder could not be made or written, and the file would be written
// there (a link that leads elsewhere does not count).
bool SaveFailureToldAtStart(const QString &path);

// The user's data location with a trailing '/', or "" when the system gives none.
QString GetSpecialFolderPath();

// The version of the program (from the build): 2.3.0.1195 for this release.
void GetFileVersion(int &major, int &minor, int &release, int &build);

// "" stays ""; an absolute path ("/...", or a drive-letter or UNC path kept as
// text) is unchanged; any other path, with or without a leading '\' or '/', is
// joined to DataFolder, '\' becoming '/'.
QString ExpandDataPath(const QString &path);
// Strips DataFolder (letter case ignored) when it is the leading part of the
// path and stores '/'; any other path is returned unchanged.
QString CollapseDataPath(const QString &path);

// Deletes "log.txt" of the data folder; its absence is no error.
void DeleteStartupLog();

// "Lumiscript V2.3" (with ".<release>" when the release is not 0).
QString ApplicationTitle();
