#pragma once
// The slide- and common-background choices of the main window as data: the
// hidden list that models the slide backgrounds (each row the file's name,
// owning the picture's full path), the items of the two pickers, the scan of
// the picture folders that fills them, the look-ups of a picture among them
// and the pictures the two background buttons show.
#include "mainwindow/cDIBSFlowImages.h"
#include "output/OutScreenSurfaceUnit.h"
#include "platform/Image32.h"

#include <QString>
#include <QStringList>

class QAbstractButton;
class QListWidget;
class TParams;

// Row data of the background list: the picture's full path (empty for the
// head entry of a template without own background file).
inline constexpr int BackgroundPathRole = Qt::UserRole;

// The background list as entries of template backgrounds.
class TListBackImages : public TBackImageEntries
{
public:
    explicit TListBackImages(QListWidget *list) : m_list(list) {}
    int Count() const override;
    void Delete(int index) override;
    void Move(int from, int to) override;
    void Add(const QString &text, const QString &path) override;
    void SetEntry(int index, const QString &text, const QString &path) override;

private:
    QListWidget *m_list;
};

// A picker's items as entries of template backgrounds; the caller holds the
// picker's lock.
class TPickerBackImages : public TBackImageEntries
{
public:
    explicit TPickerBackImages(TDIBFlowImages *picker) : m_picker(picker) {}
    int Count() const override;
    void Delete(int index) override;
    void Move(int from, int to) override;
    void Add(const QString &text, const QString &path) override;
    void SetEntry(int index, const QString &text, const QString &path) override;

private:
    TDIBFlowImages *m_picker;
};

// The choices: the background list and the two pickers, rebuilt together.
// Every change of the pickers' items is made under their locks, which the
// caller holds for the whole rebuild (their repaint threads read the items).
class TBackgroundChoices
{
public:
    TBackgroundChoices(QListWidget *list, TDIBFlowImages *slidePicker, TDIBFlowImages *commonPicker)
        : List(list), SlidePicker(slidePicker), CommonPicker(commonPicker)
    {
    }

    // The list, both pickers and the discovered picture subfolders emptied;
    // every style's template background at the head of the common picker, the
    // template `scheme`'s at the head of the list and of the slide picker
    // (in the list too when the template has no own background file: then
    // without a path, so that one index names one picture in both).
    void Begin(TParams *params, const QString &scheme);
    // The pictures of one folder and, depth first, of its subfolders; a
    // subfolder with pictures that is neither a picture folder nor known yet
    // becomes a discovered picture subfolder of `params` (as spelt on disk).
    void AddFolder(const QString &folder, TParams *params);
    // The pickers lay out their grids again.
    void End();

    // The path of a list row; empty out of range.
    QString RowPath(int row) const;
    // The first list row with a path, or -1.
    int FirstPathRow() const;

    QListWidget *List;
    TDIBFlowImages *SlidePicker;
    TDIBFlowImages *CommonPicker;

    // Template entries at the head of the list.
    int SchemeBgCount = 0;
    // The common picker's index of the common background.
    int CommonBgIndex = -1;
    // A common background waiting for the live window's crossfade to end.
    QString PendingCommonBgFile;
    // The slide background last handed to the live window: the picker's
    // index and the style's aspect switch.
    int SlideBgAppliedIndex = -1;
    bool SlideBgAppliedAspect = false;

private:
    void addPicture(const QString &name, const QString &path);
};

// The ".jpg" files of a folder (any letter case, hidden ones too) in
// case-insensitive name order, and its subfolders in the same order, links to
// folders left out. `folder` ends with '/'; names come without it.
QStringList PictureFilesOf(const QString &folder);
QStringList SubfoldersOf(const QString &folder);

// The index of the first picker item whose file name equals the path without
// regard to letter case, else -1.
int FindPickerImage(const TDIBFlowImages &picker, const QString &path);

// The picture a background button shows of a thumbnail with the aspect lock
// on: width x height of opaque black with the thumbnail stretched into the
// centred box that keeps its aspect.
TImage32 LetterboxedThumbnail(const TImage32 &thumbnail, int width, int height);

// The button's face cleared: a picture of its present face size (1 x 1
// without one) of zeros, which the button shows as black.
void ClearButtonPicture(QAbstractButton *button);
