#pragma once
// The program's file and folder choosers go through here, so that tests can
// answer them as they answer message boxes: a file to open, a file to save
// to, a folder. GUI thread only.
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QFileDialog;
class QWidget;

enum class FileDialogMode { OpenFile, SaveFile, Folder };

// One entry of a chooser's type list: what the operator reads, and the name
// patterns it shows ("*.lmm", "bibleqt.ini"); letter case does not count.
struct FileDialogFilter
{
    QString description;
    QStringList patterns;
    bool operator==(const FileDialogFilter &) const = default;
};

// The program's filter strings: description and patterns alternate,
// separated by '|'; the patterns of one entry by ';' ("Modules|*.lmm; bibleqt.ini|All|*").
// A description without its patterns is dropped.
QList<FileDialogFilter> ParseFileFilter(const QString &filter);

// `path` with ".suffix" appended when its name has no extension; a suffix
// given as a mask ("*.lplb") or with its dot counts as "lplb". An empty path
// or suffix: the path unchanged.
QString WithDefaultSuffix(const QString &path, const QString &suffix);

struct FileDialogRequest
{
    FileDialogMode mode = FileDialogMode::OpenFile;
    QString title;
    // The folder the chooser opens in; for a folder chooser the folder shown
    // selected. Empty: the chooser's own choice.
    QString folder;
    // The file name proposed (without folder).
    QString fileName;
    // File choosers only.
    QList<FileDialogFilter> filters;
    int filterIndex = 0; // the entry selected at first, from 0
    // Given to a saved file's name typed without an extension (see WithDefaultSuffix).
    QString defaultSuffix;
    // Saving: the chooser asks before an existing file is chosen. Off where
    // the program asks its own question.
    bool confirmOverwrite = true;
    QWidget *parent = nullptr;
};

struct FileDialogAnswer
{
    // The chosen file or folder, '/' separators; a saved file's name carries
    // the default suffix when it was typed without one.
    QString path;
    // The type-list entry selected when the chooser closed, from 0.
    int filterIndex = 0;
};

// The answer; nothing when the chooser was cancelled.
using FileDialogHandler = std::function<std::optional<FileDialogAnswer>(const FileDialogRequest &)>;

// Shows the chooser the request's mode names (or asks the installed handler).
std::optional<FileDialogAnswer> ShowFileDialog(const FileDialogRequest &request);

// The name-completion list that a file dialog's name box opens as a window
// of its own closes when the dialog does: a dialog kept for its next use
// left it on screen until the next click.
void CloseCompletionWithDialog(QFileDialog *dialog);
// The same with the mode set: an existing file to open; a file to save to.
std::optional<FileDialogAnswer> OpenFileName(FileDialogRequest request);
std::optional<FileDialogAnswer> SaveFileName(FileDialogRequest request);
// An existing folder, starting at `start`; "" when cancelled.
QString ChooseFolder(const QString &title, const QString &start, QWidget *parent = nullptr);

// Replaces the real choosers (tests); an empty handler restores them. Returns the previous one.
FileDialogHandler SetFileDialogHandler(FileDialogHandler handler);

// Records every request and answers each with `answer` (the chosen path, or
// cancelled when it holds nothing) while it lives (tests). A negative
// `filterIndex` answers with the entry the request selected.
class ScopedFileDialogAnswer
{
public:
    explicit ScopedFileDialogAnswer(std::optional<QString> answer, int filterIndex = -1);
    ~ScopedFileDialogAnswer();
    ScopedFileDialogAnswer(const ScopedFileDialogAnswer &) = delete;
    ScopedFileDialogAnswer &operator=(const ScopedFileDialogAnswer &) = delete;

    std::optional<QString> answer;
    int filterIndex;
    QList<FileDialogRequest> shown;

private:
    FileDialogHandler m_previous;
};
