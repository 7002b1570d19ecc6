/*
 * Lists the JPEG and PNG pictures of a template folder, copies chosen files into it, and holds
 * imports back until the template is saved. Masks are told from other pictures by name alone, and
 * importing as a mask applies that same naming, so the copy lists as a mask. The pending class
 * runs the ordinary import against a temporary folder; SaveInto then copies the waiting files to
 * the real one, and those that fail stay waiting for another try.
 */
#include "output/TemplatePicturesUnit.h"

#include "output/SlideConstructUnit.h"
#include "platform/FileUtils.h"
#include "platform/MessageBoxUnit.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>

namespace {

// The extension with its dot ("a.b.png" → ".png"); empty when there is none.
QString extensionOf(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot);
}

bool containsName(const QStringList &names, const QString &name)
{
    return names.contains(name, Qt::CaseInsensitive);
}

} // namespace

TTemplatePictures ListTemplatePictures(const QString &folder)
{
    TTemplatePictures list;
    if (folder.isEmpty())
        return list;
    const QDir dir(folder);
    // One pass for each pattern keeps all JPEG names ahead of the PNG ones. Files ending in
    // ".jpeg" match neither.
    for (const char *pattern : {"*.jpg", "*.png"})
        list.All += dir.entryList({QLatin1String(pattern)}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString &name : std::as_const(list.All))
        (IsMaskPictureName(name) ? list.Masks : list.Pictures).append(name);
    return list;
}

bool IsMaskPictureName(const QString &name)
{
    // The 4 is the length of ".jpg" or ".png": "a.mask.png" is cut to "a.mask" and passes. The
    // size test comes first because chopped() must not be asked for more characters than there
    // are.
    return name.size() > 4 && name.chopped(4).endsWith(QLatin1String(".mask"), Qt::CaseInsensitive);
}

QString MaskPictureName(const QString &fileName)
{
    // Cutting at the last dot turns "a.b.png" into "a.b.mask.png", which IsMaskPictureName
    // accepts.
    const QString extension = extensionOf(fileName);
    return fileName.chopped(extension.size()) + QStringLiteral(".mask") + extension;
}

bool IsTemplatePictureName(const QString &name)
{
    const QString extension = extensionOf(name);
    return extension.compare(QLatin1String(".jpg"), Qt::CaseInsensitive) == 0 ||
           extension.compare(QLatin1String(".png"), Qt::CaseInsensitive) == 0;
}

QString TemplatePicturePath(const QString &folder, const QString &name)
{
    const QString path = FileUtils::resolveInside(folder, name);
    // QFileInfo reports an empty path as no file, so a name that could not be resolved also ends
    // as an empty result.
    return QFileInfo(path).isFile() ? path : QString();
}

QStringList ImportTemplatePictures(const QStringList &files, const QString &folder, bool asMasks, QWidget *parent,
                                   const std::function<bool(const QString &name)> &alsoTaken)
{
    QStringList arrived, failed;
    if (folder.isEmpty() || files.isEmpty())
        return arrived;
    QDir().mkpath(folder);
    for (const QString &file : files) {
        const QString chosen = QFileInfo(file).fileName();
        if (!IsTemplatePictureName(chosen)) {
            ShowMessageBox(DesignerText(dmFile) + QLatin1Char(' ') + chosen + QLatin1Char(' ') + DesignerText(dmNotPicture) +
                               QStringLiteral(" JPEG, PNG"),
                           DesignerText(dmAttention), MsgIcon::Warning, MsgButtons::OK, parent);
            continue;
        }
        // The final name is settled here, before the checks, so that they and the stored name all
        // concern the same file.
        const QString name = asMasks ? MaskPictureName(chosen) : chosen;
        // Stored in the template, a name with a separator or a drive mark
        // would lead elsewhere when it is read back.
        if (!FileUtils::isSafeFileName(name)) {
            failed.append(name + QStringLiteral(": ") + DesignerText(dmBadFileName));
            continue;
        }
        // Finds a file already there in another letter case, so "Photo.png" replaces "photo.png"
        // instead of landing beside it.
        const QString target = FileUtils::resolveCaseInsensitive(folder, name);
        // Two chosen files of one name also end up here, the second meeting the first's copy. Any
        // answer but yes skips the file without listing it as failed.
        if ((QFileInfo::exists(target) || (alsoTaken && alsoTaken(name))) &&
            ShowMessageBox(DesignerText(dmFile) + QLatin1Char(' ') + name + QLatin1Char(' ') + DesignerText(dmFileExists),
                           DesignerText(dmFileExistsCaption), MsgIcon::Question, MsgButtons::YesNo, parent) != mrYes)
            continue;
        QString reason;
        if (FileUtils::copyFileAtomic(file, target, &reason))
            arrived.append(name);
        else
            failed.append(name + QStringLiteral(": ") + reason);
    }
    if (!failed.isEmpty())
        ShowMessageBox(DesignerText(dmCopyFailed) + QLatin1Char('\n') + failed.join(QLatin1Char('\n')), DesignerText(dmAttention),
                       MsgIcon::Warning, MsgButtons::OK, parent);
    return arrived;
}

TTemplatePictures ListTemplatePictures(const QString &folder, const QStringList &waiting)
{
    TTemplatePictures list = ListTemplatePictures(folder);
    if (waiting.isEmpty())
        return list;
    QStringList all = list.All;
    // A waiting name that differs from a folder name only in case is not added, so the folder's
    // spelling stays.
    for (const QString &name : waiting)
        if (IsTemplatePictureName(name) && !containsName(all, name))
            all.append(name);
    const auto isJpeg = [](const QString &name) { return name.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive); };
    // Repeats the folder listing's order for the merged names: b.jpg, a.png and A.jpg become
    // A.jpg, b.jpg, a.png. Being stable, the sort leaves names that differ only in case in their
    // earlier order.
    std::stable_sort(all.begin(), all.end(), [&](const QString &a, const QString &b) {
        if (isJpeg(a) != isJpeg(b))
            return isJpeg(a);
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    list = TTemplatePictures();
    list.All = all;
    for (const QString &name : std::as_const(list.All))
        (IsMaskPictureName(name) ? list.Masks : list.Pictures).append(name);
    return list;
}

// ===========================================================================
// Pictures waiting for their template's save

TPendingTemplatePictures::TPendingTemplatePictures() = default;
// Defined here because the header only declares QTemporaryDir, and unique_ptr needs the complete
// type to delete it.
TPendingTemplatePictures::~TPendingTemplatePictures() = default;

QStringList TPendingTemplatePictures::Import(const QStringList &files, const QString &templateFolder, bool asMasks,
                                             QWidget *parent)
{
    if (files.isEmpty())
        return {};
    if (!m_folder)
        m_folder = std::make_unique<QTemporaryDir>();
    if (!m_folder->isValid()) {
        ShowMessageBox(DesignerText(dmCopyFailed) + QLatin1Char('\n') + m_folder->errorString(), DesignerText(dmAttention),
                       MsgIcon::Warning, MsgButtons::OK, parent);
        // Dropped so that the next import tries to make a new folder.
        m_folder.reset();
        return {};
    }
    const QStringList arrived =
        ImportTemplatePictures(files, m_folder->path(), asMasks, parent, [&templateFolder](const QString &name) {
            // The template's own folder is checked now because SaveInto later replaces files there
            // without asking.
            return !templateFolder.isEmpty() && FileUtils::existsCaseInsensitive(templateFolder, name);
        });
    // A picture imported again keeps its first place and spelling in the list.
    for (const QString &name : arrived)
        if (!containsName(m_names, name))
            m_names.append(name);
    return arrived;
}

QString TPendingTemplatePictures::PathOf(const QString &name) const
{
    if (!m_folder || name.isEmpty() || !containsName(m_names, name))
        return QString();
    const QString path = FileUtils::resolveCaseInsensitive(m_folder->path(), name);
    return QFileInfo(path).isFile() ? path : QString();
}

QStringList TPendingTemplatePictures::SaveInto(const QString &folder)
{
    QStringList failed, waiting;
    if (m_names.isEmpty())
        return failed;
    QDir().mkpath(folder);
    for (const QString &name : std::as_const(m_names)) {
        QString reason;
        if (FileUtils::copyFileAtomic(PathOf(name), FileUtils::resolveCaseInsensitive(folder, name), &reason))
            continue;
        failed.append(name + QStringLiteral(": ") + reason);
        waiting.append(name);
    }
    // If one of three copies fails, only that name stays, and the temporary folder with it, so a
    // later call copies just that one. Once no name is left the folder can go.
    m_names = waiting;
    if (m_names.isEmpty())
        m_folder.reset();
    return failed;
}

void TPendingTemplatePictures::Clear()
{
    m_names.clear();
    // Destroying the QTemporaryDir deletes the directory and the files in it; the next Import
    // creates another.
    m_folder.reset();
}
