#pragma once
// The pictures of a slide template's folder as the designer offers them: the
// JPEG and PNG files listed for its picture, mask and background boxes, a
// picture of the folder found by its stored name, and pictures brought into
// the folder from elsewhere (masks renamed so that they list as masks).
#include <QString>
#include <QStringList>

class QWidget;

// The picture files of a template folder, "*.jpg" first and "*.png" after
// them (extensions in any letter case), each group by name.
struct TTemplatePictures
{
    QStringList Pictures; // for the picture box: every file that is not a mask
    QStringList Masks;    // for the mask box
    QStringList All;      // for the background box
};
TTemplatePictures ListTemplatePictures(const QString &folder);

// A mask's file name: less its extension, it ends in ".mask".
bool IsMaskPictureName(const QString &name);
// The name a file is imported under as a mask: stem + ".mask" + extension.
QString MaskPictureName(const QString &fileName);
// A name the designer takes as a picture: ".jpg" or ".png" in any letter case.
bool IsTemplatePictureName(const QString &name);

// The picture `name` of the template folder, found without regard to letter
// case; empty when it is missing, is no regular file, or lies outside the
// folder (FileUtils::resolveInside).
QString TemplatePicturePath(const QString &folder, const QString &name);

// Copies the chosen files into the template folder (created when missing),
// masks under their mask names. A file that is not a JPEG or PNG picture by
// its extension is named in a message and skipped; an existing file is
// replaced only when the user says so; each copy is written atomically and
// the copies that failed are named, with their reasons, in one message at
// the end. Returns the names the files arrived under, in the order chosen.
QStringList ImportTemplatePictures(const QStringList &files, const QString &folder, bool asMasks,
                                   QWidget *parent = nullptr);
