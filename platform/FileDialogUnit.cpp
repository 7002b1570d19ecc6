/*
 * Runs the file and folder choosers, with Qt's dialog or an installed handler supplying the
 * answer. The helpers for opening, saving and choosing a folder set the mode and pass through
 * ShowFileDialog, which picks the source and then normalises the path in the same way for both.
 * One static slot holds the handler, and the scoped answer borrows it for its lifetime. Filter
 * strings are parsed separately into the entries a request carries.
 */
#include "platform/FileDialogUnit.h"

#include "platform/FileUtils.h"
#include "platform/HandlerSlot.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFileDialog>
#include <QFileInfo>

namespace {

THandlerSlot<FileDialogHandler> &fileDialogHandlerSlot()
{
    static THandlerSlot<FileDialogHandler> slot;
    return slot;
}

QString bareSuffix(const QString &suffix)
{
    QString s = suffix.trimmed();
    // Strips stars and dots in any mix from the front, so "*.lplb", ".lplb" and "lplb" all give
    // "lplb"; a bare "*" gives an empty suffix.
    while (s.startsWith(QLatin1Char('*')) || s.startsWith(QLatin1Char('.')))
        s.remove(0, 1);
    return s;
}

// Qt's form of an entry: the patterns in parentheses after the description
// (which the chooser hides, the description often naming them already).
QString qtFilter(const FileDialogFilter &filter)
{
    return filter.description + QStringLiteral(" (") + filter.patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

std::optional<FileDialogAnswer> showReal(const FileDialogRequest &r)
{
    QFileDialog dialog(r.parent, r.title);
    CloseCompletionWithDialog(&dialog);
    QStringList filters;
    switch (r.mode) {
    case FileDialogMode::OpenFile:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        break;
    case FileDialogMode::SaveFile:
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setDefaultSuffix(bareSuffix(r.defaultSuffix));
        // The Qt option is the negative of the request's flag, hence the inversion.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !r.confirmOverwrite);
        break;
    case FileDialogMode::Folder:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        break;
    }
    if (r.mode != FileDialogMode::Folder && !r.filters.isEmpty()) {
        for (const FileDialogFilter &filter : r.filters)
            filters.append(qtFilter(filter));
        dialog.setOption(QFileDialog::HideNameFilterDetails);
        dialog.setNameFilters(filters);
        // The index is clamped to the list: with three entries, 5 selects the last and -1 the
        // first. The list is not empty here, so the upper bound is never below zero.
        dialog.selectNameFilter(filters.value(qBound(0, r.filterIndex, int(filters.size()) - 1)));
    }
    // The proposed file name carries no folder, so the directory is set before the name is
    // selected.
    if (!r.folder.isEmpty())
        dialog.setDirectory(r.folder);
    if (!r.fileName.isEmpty())
        dialog.selectFile(r.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    FileDialogAnswer answer;
    answer.path = dialog.selectedFiles().constFirst();
    // With the details hidden the chooser names the entry by its description alone.
    const QString chosen = dialog.selectedNameFilter();
    // Entries of filters and r.filters share their index, because one was built from the other in
    // order. The first match wins, so of two entries with the same description the earlier is
    // reported. For a folder, or when nothing matches, the index stays 0.
    for (qsizetype i = 0; i < filters.size(); ++i)
        if (filters[i] == chosen || r.filters[i].description.simplified() == chosen.simplified()) {
            answer.filterIndex = int(i);
            break;
        }
    return answer;
}

} // namespace

void CloseCompletionWithDialog(QFileDialog *dialog)
{
    // The completers are looked up when the dialog finishes, not now, so one created after this
    // call is found too. With the dialog as context object, the connection ends when the dialog is
    // destroyed.
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog] {
        for (QCompleter *completer : dialog->findChildren<QCompleter *>())
            if (QAbstractItemView *list = completer->popup(); list && list->isVisible())
                list->hide();
    });
}

QList<FileDialogFilter> ParseFileFilter(const QString &filter)
{
    QList<FileDialogFilter> entries;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // Takes the parts in pairs, and the bound drops a last part without a partner. "Modules|*.lmm;
    // bibleqt.ini|All|*" has four parts and gives two entries, the first with two patterns. An
    // empty string splits into one part and gives none.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        FileDialogFilter entry;
        entry.description = parts[i].trimmed();
        for (const QString &pattern : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (!pattern.trimmed().isEmpty())
                entry.patterns.append(pattern.trimmed());
        entries.append(entry);
    }
    return entries;
}

QString WithDefaultSuffix(const QString &path, const QString &suffix)
{
    const QString bare = bareSuffix(suffix);
    // Whatever follows the last dot of the name counts as its extension, so "notes.v2" is left
    // alone while "notes" becomes "notes.lplb".
    if (path.isEmpty() || bare.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + QLatin1Char('.') + bare;
}

std::optional<FileDialogAnswer> ShowFileDialog(const FileDialogRequest &request)
{
    const FileDialogHandler handler = fileDialogHandlerSlot().Get();
    std::optional<FileDialogAnswer> answer = handler ? handler(request) : showReal(request);
    // An accepted answer with an empty path counts as cancelled, so callers that get an answer can
    // rely on a path being there.
    if (!answer || answer->path.isEmpty())
        return std::nullopt;
    answer->path = FileUtils::toSlashes(answer->path);
    // Applied to a handler's answer as well: "list" with the suffix "*.lplb" comes back as
    // "list.lplb". A name already completed by the real chooser has an extension and is not
    // changed again.
    if (request.mode == FileDialogMode::SaveFile)
        answer->path = WithDefaultSuffix(answer->path, request.defaultSuffix);
    return answer;
}

std::optional<FileDialogAnswer> OpenFileName(FileDialogRequest request)
{
    // The request is a copy, so setting its mode leaves the caller's own untouched.
    request.mode = FileDialogMode::OpenFile;
    return ShowFileDialog(request);
}

std::optional<FileDialogAnswer> SaveFileName(FileDialogRequest request)
{
    request.mode = FileDialogMode::SaveFile;
    return ShowFileDialog(request);
}

QString ChooseFolder(const QString &title, const QString &start, QWidget *parent)
{
    FileDialogRequest request;
    request.mode = FileDialogMode::Folder;
    request.title = title;
    request.folder = start;
    request.parent = parent;
    const std::optional<FileDialogAnswer> answer = ShowFileDialog(request);
    return answer ? answer->path : QString();
}

FileDialogHandler SetFileDialogHandler(FileDialogHandler handler)
{
    return fileDialogHandlerSlot().Exchange(std::move(handler));
}

ScopedFileDialogAnswer::ScopedFileDialogAnswer(std::optional<QString> answer_, int filterIndex_)
    : answer(std::move(answer_)), filterIndex(filterIndex_)
{
    // The handler captures this object and reads its fields at each call, so a test can change the
    // answer between two choosers.
    m_previous = SetFileDialogHandler([this](const FileDialogRequest &request) -> std::optional<FileDialogAnswer> {
        shown.append(request);
        if (!answer)
            return std::nullopt;
        return FileDialogAnswer{*answer, filterIndex < 0 ? request.filterIndex : filterIndex};
    });
}

ScopedFileDialogAnswer::~ScopedFileDialogAnswer()
{
    // Scopes must end in the reverse order of their creation; otherwise a handler pointing to a
    // destroyed object could be put back.
    SetFileDialogHandler(std::move(m_previous));
}
