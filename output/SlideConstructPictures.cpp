// The template designer's pictures: the picture, mask and background boxes
// filled from the template's folder, the choices made in them, and the
// imports of pictures, masks and backgrounds, which join the folder when the
// template is saved.
#include "output/SlideConstructUnit.h"

#include "core/PictureUnit.h"
#include "output/DesignerControlsUnit.h"
#include "output/ObjParamPanelUnit.h"
#include "output/OutScreenUnit.h"
#include "output/TemplatePicturesUnit.h"
#include "output/cDIBSImage.h"
#include "platform/MessageBoxUnit.h"
#include "platform/ThreadUnit.h"

#include <QSignalBlocker>
#include <QToolButton>

// Rebuilds the three boxes from the template's folder plus the imports still waiting for a save.
// Entry 0 is always the "none" entry, which the change handlers rely on when they test the index.
void TSlideConstructorForm::RefillPictureBoxes()
{
    const TTemplatePictures pictures =
        ListTemplatePictures(TOutScreenSurface::GetSchemeFolder(TemplateName()), m_pendingPictures.Names());
    const auto refill = [this](QComboBox *box, const QStringList &names) {
        // Read before clear() drops it. A shown name that is no longer listed falls back to entry
        // 0; signals are blocked, so the object or background keeps its own stored name.
        const QString shown = box->currentIndex() > 0 ? box->currentText() : QString();
        const QSignalBlocker quiet(box);
        box->clear();
        box->addItem(DesignerText(dmNone));
        box->addItems(names);
        const int index = shown.isEmpty() ? 0 : box->findText(shown);
        box->setCurrentIndex(index >= 0 ? index : 0);
    };
    refill(PObjParam->CBImageFile, pictures.Pictures);
    refill(PObjParam->CBImageMaskFile, pictures.Masks);
    refill(CBBackFile, pictures.All);
}

// Shows a stored name without setting off the box's change handler. The match ignores case, and an
// empty or unlisted name shows entry 0.
void TSlideConstructorForm::SelectBoxName(QComboBox *box, const QString &name)
{
    const QSignalBlocker quiet(box);
    const int index = name.isEmpty() ? 0 : box->findText(name, Qt::MatchFixedString);
    box->setCurrentIndex(index >= 0 ? index : 0);
}

void TSlideConstructorForm::ShowFileNotFound(const QString &folder, const QString &name)
{
    ShowMessageBox(DesignerText(dmFileNotFound) + QLatin1Char(' ') + folder + QLatin1Char('/') + name, DesignerText(dmAttention),
                   MsgIcon::Warning, MsgButtons::OK, this);
}

// A waiting import wins over a file in the folder, so a new picture can be used before the
// template is saved. Callers take an empty result as "not found".
QString TSlideConstructorForm::PicturePath(const QString &name) const
{
    const QString waiting = m_pendingPictures.PathOf(name);
    return waiting.isEmpty() ? TemplatePicturePath(TOutScreenSurface::GetSchemeFolder(TemplateName()), name) : waiting;
}

// Takes the name to save under, which need not be the current TemplateName(). Having nothing to
// copy, or no folder, counts as success; false means that some copies failed and were reported.
bool TSlideConstructorForm::StorePendingPictures(const QString &name)
{
    const QString folder = TOutScreenSurface::GetSchemeFolder(name);
    if (m_pendingPictures.IsEmpty() || folder.isEmpty())
        return true;
    const QStringList failed = m_pendingPictures.SaveInto(folder);
    ReportTemplateCopyFailures(failed, this);
    return failed.isEmpty();
}

// Only a missing file brings up the message; a file that is found but cannot be loaded just
// returns false.
bool TSlideConstructorForm::LoadFolderPicture(const QString &name, TImage32 &loaded)
{
    const QString folder = TOutScreenSurface::GetSchemeFolder(TemplateName());
    const QString path = PicturePath(name);
    if (path.isEmpty()) {
        ShowFileNotFound(folder, name);
        return false;
    }
    return LoadImageToDIB(path, &loaded);
}

// Brings back the picture as it is in its file, without a mask. An object with no picture name
// gets a single pixel filled with 0.
bool TSlideConstructorForm::ReloadObjectPicture(TOutScrObjCoord *obj)
{
    const std::shared_ptr<TImage32> picture = ObjectPicture(obj);
    if (!picture)
        return false;
    if (obj->Active().Image.isEmpty()) {
        picture->SetSize(1, 1);
        picture->Fill(0);
        return true;
    }
    TImage32 loaded;
    if (!LoadFolderPicture(obj->Active().Image, loaded))
        return false;
    // Loading goes into a local image first, so a failure leaves the old pixels alone. Swapping
    // the contents keeps the same TImage32 object, which others may share through the pointer.
    picture->Swap(loaded);
    return true;
}

// The mask is worked into the picture's own pixels, so taking it away means loading the picture
// again. On failure the box returns to the stored mask name and the caller must not redraw.
bool TSlideConstructorForm::ApplyMaskChoice(TOutScrObjCoord *obj)
{
    TSpriteParam &p = obj->Active();
    QComboBox *box = PObjParam->CBImageMaskFile;
    if (box->currentIndex() <= 0) {
        p.ImageMask.clear();
        ReloadObjectPicture(obj);
        return true;
    }
    TImage32 mask;
    const std::shared_ptr<TImage32> picture = ObjectPicture(obj);
    if (!picture || !LoadFolderPicture(box->currentText(), mask)) {
        SelectBoxName(box, p.ImageMask);
        return false;
    }
    ApplyMaskToDIB(*picture, mask);
    p.ImageMask = box->currentText();
    return true;
}

void TSlideConstructorForm::ObjectPictureChanged(TOutScrObjCoord *obj)
{
    // An object can have a control for either value of the flag, and each may be absent or have no
    // text element, so both are looked up and tested.
    for (bool back : {false, true})
        if (TSlideControl *control = obj->Control(back))
            if (TDIBImagesText *element = control->AggText())
                element->ImageChanged();
    Canvas->Container().Invalidate();
    // Laid out again: the object is reported changed and shown again.
    Canvas->UpdateObject(obj);
}

// The common gate of the two picture handlers: null unless the user is editing, no choice is
// already in progress and the selected object is an image.
TOutScrObjCoord *TSlideConstructorForm::EditedPictureObject() const
{
    TOutScrObjCoord *obj = SelectedObject;
    return UserEdit && !m_choosingPicture && obj && obj->Active().Type == sotImage ? obj : nullptr;
}

void TSlideConstructorForm::CBImageFileChange()
{
    TOutScrObjCoord *obj = EditedPictureObject();
    if (!obj)
        return;
    // While m_choosingPicture is set, EditedPictureObject returns null, so a change signalled
    // during this one, for instance while a message is open, ends at once.
    const TReentryGuard guard(m_choosingPicture);
    TSpriteParam &p = obj->Active();
    QComboBox *box = PObjParam->CBImageFile;
    if (box->currentIndex() <= 0) {
        p.Image.clear();
        ReloadObjectPicture(obj);
    } else {
        const std::shared_ptr<TImage32> picture = ObjectPicture(obj);
        TImage32 loaded;
        if (!picture || !LoadFolderPicture(box->currentText(), loaded)) {
            // The object keeps the picture it had.
            SelectBoxName(box, p.Image);
            return;
        }
        picture->Swap(loaded);
        p.Image = box->currentText();
        // The newly loaded pixels carry no mask yet, so the one still chosen in its box is applied
        // again.
        if (PObjParam->CBImageMaskFile->currentIndex() > 0)
            ApplyMaskChoice(obj);
    }
    ObjectPictureChanged(obj);
}

void TSlideConstructorForm::CBImageMaskFileChange()
{
    TOutScrObjCoord *obj = EditedPictureObject();
    if (!obj)
        return;
    const TReentryGuard guard(m_choosingPicture);
    if (ApplyMaskChoice(obj))
        ObjectPictureChanged(obj);
}

void TSlideConstructorForm::CBBackFileChange()
{
    if (!UserEdit)
        return;
    const QString folder = TOutScreenSurface::GetSchemeFolder(TemplateName());
    const QString name = CBBackFile->currentIndex() > 0 ? CBBackFile->currentText() : QString();
    // Checked before anything changes: if the file is missing, the box goes back to the background
    // still in use and the template is not marked as modified.
    if (!name.isEmpty() && PicturePath(name).isEmpty()) {
        ShowFileNotFound(folder, name);
        SelectBoxName(CBBackFile, Canvas->FBackImg);
        return;
    }
    Canvas->FBackImg = name;
    // A waiting import is not in the template's folder yet, so it has to be loaded from its own
    // path.
    const QString waiting = m_pendingPictures.PathOf(name);
    if (waiting.isEmpty())
        Canvas->LoadSchemeBackground(TemplateName());
    else
        Canvas->LoadBackgroundPicture(waiting);
    Canvas->Container().Invalidate();
    MarkModified();
}

// Without a template folder the user is not even asked for files. Of several imports only the
// first is chosen; the others are just added to the lists.
void TSlideConstructorForm::ImportPictures(QToolButton *button, TPictureBox *box, bool asMasks)
{
    const QString folder = TOutScreenSurface::GetSchemeFolder(TemplateName());
    if (folder.isEmpty())
        return;
    const QStringList files = AskPictureFiles(button->toolTip());
    if (files.isEmpty())
        return;
    // Copied into the folder only when the template is saved: a template
    // saved under another name, or not saved at all, leaves nothing here.
    const QStringList arrived = m_pendingPictures.Import(files, folder, asMasks, this);
    // Must come before SelectBoxName, which can only find names already in the box.
    RefillPictureBoxes();
    if (arrived.isEmpty())
        return;
    MarkModified();
    SelectBoxName(box, arrived.first());
    // SelectBoxName blocks the box's signals, so the matching handler is called by hand to put the
    // choice into effect.
    if (box == CBBackFile)
        CBBackFileChange();
    else if (asMasks)
        CBImageMaskFileChange();
    else
        CBImageFileChange();
}

void TSlideConstructorForm::SBImportImageFileClick()
{
    ImportPictures(PObjParam->SBImportImageFile, PObjParam->CBImageFile, false);
}

void TSlideConstructorForm::SBImportMaskFileClick()
{
    ImportPictures(PObjParam->SBImportMaskFile, PObjParam->CBImageMaskFile, true);
}

void TSlideConstructorForm::SBImportBackFileClick()
{
    ImportPictures(SBImportBackFile, CBBackFile, false);
}
