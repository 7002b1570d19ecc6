/*
 * Rebuilds the background choices and answers look-ups in them. Two adapters give the list widget
 * and the pickers the same entry interface, so the template code in TOutScreenSurface can fill
 * either kind. A rebuild runs Begin, then AddFolder for the picture folders, then End; Begin
 * empties what the earlier scan left, and the template entries it puts in must come before the
 * scanned pictures. The list and the slide picker receive the same entries in the same order, so a
 * row number found in one is used for the other.
 */
#include "mainwindow/BackgroundChoicesUnit.h"

#include "core/FoldersUnit.h"
#include "core/ParamsUnit.h"
#include "core/PictureUnit.h"
#include "platform/FileUtils.h"

#include <QAbstractButton>
#include <QDir>
#include <QListWidget>
#include <QSignalBlocker>

// ===========================================================================
// The list and a picker as template-background entries

int TListBackImages::Count() const
{
    return m_list->count();
}

void TListBackImages::Delete(int index)
{
    // takeItem hands the item over to the caller, so it has to be deleted here; out of range it
    // gives null, and nothing happens.
    delete m_list->takeItem(index);
}

void TListBackImages::Move(int from, int to)
{
    // Taking the item out can change the current row for a moment; the list's signals are held
    // back so that nobody reacts to that.
    const QSignalBlocker block(m_list);
    // The item is out before it goes in again, so `to` counts in the shortened list: with A, B, C,
    // moving 0 to 2 gives B, C, A.
    m_list->insertItem(to, m_list->takeItem(from));
}

void TListBackImages::Add(const QString &text, const QString &path)
{
    auto *item = new QListWidgetItem(text);
    item->setData(BackgroundPathRole, path);
    m_list->addItem(item);
}

void TListBackImages::SetEntry(int index, const QString &text, const QString &path)
{
    if (QListWidgetItem *item = m_list->item(index)) {
        item->setText(text);
        item->setData(BackgroundPathRole, path);
    }
}

int TPickerBackImages::Count() const
{
    return int(m_picker->Items().Count());
}

void TPickerBackImages::Delete(int index)
{
    TDIBFlowImages::TItems &items = m_picker->Items();
    // The item object is freed first, while the index still names it; once the row is gone the
    // index belongs to the next item.
    delete items.GetObject(index);
    items.Delete(index);
}

void TPickerBackImages::Move(int from, int to)
{
    m_picker->Items().Move(from, to);
}

void TPickerBackImages::Add(const QString &text, const QString &path)
{
    m_picker->Items().AddNew(text)->FileName = path;
}

void TPickerBackImages::SetEntry(int index, const QString &text, const QString &path)
{
    TDIBFlowImages::TItems &items = m_picker->Items();
    items.SetString(index, text);
    // A new picture is measured anew when it is first drawn.
    TDIBFlowImagesItem *item = items.GetObject(index);
    item->FileName = path;
    item->FittedWidth = 0;
    item->FittedHeight = 0;
}

// ===========================================================================
// The scan

QStringList PictureFilesOf(const QString &folder)
{
    // The ending is compared in code, without regard to case: "a.JPG" is taken, "a.jpeg" is not.
    const QStringList files =
        QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    QStringList pictures;
    for (const QString &name : files)
        if (name.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive))
            pictures.append(name);
    return pictures;
}

QStringList SubfoldersOf(const QString &folder)
{
    // Leaving out links also keeps AddFolder's recursion finite, since a link to a parent folder
    // would lead it round in a circle.
    return QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                                  QDir::Name | QDir::IgnoreCase);
}

void TBackgroundChoices::Begin(TParams *params, const QString &scheme)
{
    {
        // Only the clearing is silent: the block ends with this scope, and rows added later signal
        // as usual.
        const QSignalBlocker block(List);
        List->clear();
    }
    if (params)
        params->PictureSubfolders.clear();
    SlidePicker->Items().Clear();
    CommonPicker->Items().Clear();

    TPickerBackImages common(CommonPicker), slide(SlidePicker);
    TListBackImages list(List);
    TOutScreenSurface::InsertSchemeBackImages(&common);
    TOutScreenSurface::AddSchemeBackImage(nullptr, &list, scheme);
    TOutScreenSurface::AddSchemeBackImage(nullptr, &slide, scheme);
}

void TBackgroundChoices::AddFolder(const QString &folder, TParams *params)
{
    const QString path = FileUtils::withTrailingSlash(ExpandDataPath(folder));
    // QDir takes an empty path for the current directory, which would then be scanned by mistake.
    if (path.isEmpty())
        return;
    const QStringList pictures = PictureFilesOf(path);
    for (const QString &name : pictures)
        addPicture(name, path + name);
    // The folder lists hold their folders with or without a closing separator.
    const QString bare = path.chopped(1);
    // A folder holding only subfolders is not recorded, but the loop below still visits them. Both
    // spellings are checked, so "D:/Pics" in the settings also covers "D:/Pics/" found by the
    // scan. Without `params` the pictures are added and no folder is recorded.
    if (params && !pictures.isEmpty() && !params->IsPicturePath(path) && !params->IsPicturePath(bare) &&
        !params->IsPictureSubfolder(path) && !params->IsPictureSubfolder(bare))
        params->PictureSubfolders.append(path);
    for (const QString &subfolder : SubfoldersOf(path))
        AddFolder(FileUtils::withTrailingSlash(path + subfolder), params);
}

void TBackgroundChoices::addPicture(const QString &name, const QString &path)
{
    // Each picture joins all three at once, which keeps list rows and slide picker indexes in
    // step. The common picker may run at an offset, as its head holds other template entries.
    TListBackImages(List).Add(name, path);
    TPickerBackImages(SlidePicker).Add(name, path);
    TPickerBackImages(CommonPicker).Add(name, path);
}

void TBackgroundChoices::End()
{
    SlidePicker->Refresh();
    CommonPicker->Refresh();
}

QString TBackgroundChoices::RowPath(int row) const
{
    const QListWidgetItem *item = List->item(row);
    return item ? item->data(BackgroundPathRole).toString() : QString();
}

int TBackgroundChoices::FirstPathRow() const
{
    // Row 0 can be a template entry without a path, so the first usable row may be a later one.
    for (int row = 0; row < List->count(); ++row)
        if (!RowPath(row).isEmpty())
            return row;
    return -1;
}

// ===========================================================================
// Look-ups and button pictures

int FindPickerImage(const TDIBFlowImages &picker, const QString &path)
{
    const TDIBFlowImages::TItems &items = picker.Items();
    // Template entries stand at the head, so a picture that is both a template's background and in
    // a scanned folder is found as the template's entry.
    for (qsizetype i = 0; i < items.Count(); ++i)
        if (items.GetObject(i)->FileName.compare(path, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

TImage32 LetterboxedThumbnail(const TImage32 &thumbnail, int width, int height)
{
    TImage32 picture(width, height);
    // The black must be laid down first, as the stretch covers only the fitted box: a 200 x 100
    // thumbnail on a 100 x 100 face fills 100 x 50 and leaves bars of 25 above and below.
    picture.Fill(0xFF000000);
    int x = 0, y = 0, w = 0, h = 0;
    CalcAspectFit(thumbnail.Width(), thumbnail.Height(), picture.Width(), picture.Height(), x, y, w, h);
    StretchDraw(picture, QRect(x, y, w, h), thumbnail);
    return picture;
}

void ClearButtonPicture(QAbstractButton *button)
{
    // A button without an icon still reports an iconSize, the default one, so the icon itself is
    // tested first.
    const QSize face = button->icon().isNull() ? QSize(1, 1) : button->iconSize();
    TImage32 blank(face.width(), face.height());
    blank.Fill(0);
    AssignDIBToPngButton(&blank, button);
}
