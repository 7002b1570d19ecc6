#pragma once
// The pictures of a slide template's folder as the designer offers them: the
// JPEG and PNG files listed for its picture, mask and background boxes, a
// picture of the folder found by its stored name, and pictures brought into
// the folder from elsewhere (masks renamed so that they list as masks),
// held back until the template is saved.
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QTemporaryDir;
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
// its extension is named in a message and skipped; an existing file (or a
// name `alsoTaken` says is taken) is replaced only when the user says so;
// each copy is written atomically and the copies that failed are named, with
// their reasons, in one message at the end. Returns the names the files
// arrived under, in the order chosen.
QStringList ImportTemplatePictures(const QStringList &files, const QString &folder, bool asMasks,
                                   QWidget *parent = nullptr,
                                   const std::function<bool(const QString &name)> &alsoTaken = {});

// The pictures the designer imported into a template that is not saved yet.
// They wait in a private folder of their own and reach the template's folder
// only when the template is saved, in the folder of the name it is saved
// under; dropped with the template's other unsaved changes, they leave no
// file behind.
class TPendingTemplatePictures
{
public:
    TPendingTemplatePictures();
    ~TPendingTemplatePictures();
    TPendingTemplatePictures(const TPendingTemplatePictures &) = delete;
    TPendingTemplatePictures &operator=(const TPendingTemplatePictures &) = delete;

    // Brings the chosen files in as ImportTemplatePictures does; a name the
    // template's folder holds already, or one waiting here, is asked about.
    // The names the files arrived under.
    QStringList Import(const QStringList &files, const QString &templateFolder, bool asMasks,
                       QWidget *parent = nullptr);
    // The waiting picture of that name (letter case ignored), or "".
    QString PathOf(const QString &name) const;
    // The waiting pictures' names, in the order they first arrived.
    const QStringList &Names() const { return m_names; }
    bool IsEmpty() const { return m_names.isEmpty(); }
    // Copies every waiting picture into `folder` (made when missing) over a
    // file of the same name in any letter case, each written atomically; the
    // ones copied stop waiting. The ones that failed, each with its reason.
    QStringList SaveInto(const QString &folder);
    // Drops every waiting picture.
    void Clear();

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    QStringList m_names;
};

// The pictures of a template folder with the ones waiting for it: a waiting
// name replaces the folder's file of that name in any letter case, which
// keeps its spelling; the order is that of ListTemplatePictures.
TTemplatePictures ListTemplatePictures(const QString &folder, const QStringList &waiting);
