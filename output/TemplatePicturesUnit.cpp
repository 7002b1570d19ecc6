#include "output/TemplatePicturesUnit.h"

#include "output/SlideConstructUnit.h"
#include "platform/FileUtils.h"
#include "platform/MessageBoxUnit.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The extension with its dot ("a.b.png" → ".png"); empty when there is none.
QString extensionOf(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot);
}

} // namespace

TTemplatePictures ListTemplatePictures(const QString &folder)
{
    TTemplatePictures list;
    if (folder.isEmpty())
        return list;
    const QDir dir(folder);
    for (const char *pattern : {"*.jpg", "*.png"})
        list.All += dir.entryList({QLatin1String(pattern)}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString &name : std::as_const(list.All))
        (IsMaskPictureName(name) ? list.Masks : list.Pictures).append(name);
    return list;
}

bool IsMaskPictureName(const QString &name)
{
    return name.size() > 4 && name.chopped(4).endsWith(QLatin1String(".mask"), Qt::CaseInsensitive);
}

QString MaskPictureName(const QString &fileName)
{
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
    return QFileInfo(path).isFile() ? path : QString();
}

QStringList ImportTemplatePictures(const QStringList &files, const QString &folder, bool asMasks, QWidget *parent)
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
        const QString name = asMasks ? MaskPictureName(chosen) : chosen;
        // Stored in the template, a name with a separator or a drive mark
        // would lead elsewhere when it is read back.
        if (!FileUtils::isSafeFileName(name)) {
            failed.append(name + QStringLiteral(": ") + DesignerText(dmBadFileName));
            continue;
        }
        const QString target = FileUtils::resolveCaseInsensitive(folder, name);
        if (QFileInfo::exists(target) &&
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
