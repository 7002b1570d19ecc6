#include "mainwindow/panels/BackgroundChoicesUnit.h"

#include "core/ControlsUnit.h"
#include "core/FoldersUnit.h"
#include "core/LocalizeUnit.h"
#include "core/ParamsUnit.h"
#include "core/PictureUnit.h"
#include "core/Thumbs.h"
#include "core/TitleUnit.h"
#include "mainwindow/panels/CommonBackGrUnit.h"
#include "mainwindow/lists/DIBFlowImagesUnit.h"
#include "mainwindow/panels/PluginBaseUnit.h"
#include "mainwindow/panels/StylePanelUnit.h"
#include "mainwindow/lists/VerseListUnit.h"
#include "output/DIBContainerUnit.h"
#include "output/SlideFormUnit.h"
#include "platform/FileUtils.h"
#include "platform/ThreadUnit.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QPainter>
#include <QSignalBlocker>
#include <QToolButton>

#include <mutex>

namespace {

// A small picture of the background buttons, drawn.
QIcon smallButtonPicture(const std::function<void(QPainter &)> &paint)
{
    QPixmap pixmap(12, 14);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter);
    return QIcon(pixmap);
}

// The copy buttons' arrow, to the right (slide to common) or to the left.
QIcon copyArrowPicture(bool right)
{
    return smallButtonPicture([right](QPainter &p) {
        p.setPen(QPen(QColor(40, 40, 40), 1.6));
        p.drawLine(QPointF(1.5, 7), QPointF(10.5, 7));
        const qreal tip = right ? 10.5 : 1.5, back = right ? 6.5 : 5.5;
        p.drawLine(QPointF(tip, 7), QPointF(back, 3.5));
        p.drawLine(QPointF(tip, 7), QPointF(back, 10.5));
    });
}

// The background buttons' pictures: the common background's switch off and
// on, and the picture frame stretched (aspect free) and letterboxed (aspect
// locked).
QList<QIcon> backgroundButtonPictures()
{
    return {
        CommonBackGrPicture(0),
        CommonBackGrPicture(1),
        smallButtonPicture([](QPainter &p) {
            p.setPen(QColor(40, 40, 40));
            p.setBrush(QColor(110, 150, 200));
            p.drawRect(QRectF(0.5, 2.5, 11, 9));
        }),
        smallButtonPicture([](QPainter &p) {
            p.setPen(QColor(40, 40, 40));
            p.setBrush(Qt::black);
            p.drawRect(QRectF(0.5, 2.5, 11, 9));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(110, 150, 200));
            p.drawRect(QRectF(3, 3, 6, 8));
        }),
    };
}

} // namespace

// ===========================================================================
// The list and a picker as template-background entries

int TListBackImages::Count() const
{
    return m_list->count();
}

void TListBackImages::Delete(int index)
{
    delete m_list->takeItem(index);
}

void TListBackImages::Move(int from, int to)
{
    const QSignalBlocker block(m_list);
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
// The pickers

TBackgroundChoices::TBackgroundChoices(const TBackgroundControls &controls, QObject *owner)
    : m_controls(controls), m_list(controls.LBBackGrFiles), m_slidePicker(new TDIBFlowImages(owner)),
      m_commonPicker(new TDIBFlowImages(owner))
{
    // Their windows are made when the settings are applied and float beside
    // the preview on demand.
    m_slidePicker->setObjectName(QStringLiteral("DIBFISlideBG"));
    m_commonPicker->setObjectName(QStringLiteral("DIBFICommonBG"));
}

void TBackgroundChoices::BindPickers()
{
    for (TDIBFlowImages *picker : {m_slidePicker, m_commonPicker}) {
        // Runs in the picker's repaint thread: the caches' list is held while
        // their picture is looked up (a rebuild frees them only after that).
        picker->SetOnGetImage([](TDIBFlowImages *, const QString &fileName, int, bool,
                                 std::shared_ptr<const TImage32> &dib) {
            if (!Params)
                return;
            const std::lock_guard lock(Params->Lock);
            if (TThumbnail *cache = Params->FindFolderThumbnail(fileName))
                dib = cache->GetDIBImg(QFileInfo(fileName).fileName());
        });
        picker->OnDeactivate = [](TDIBFlowImages *sender) { sender->HideDialog(); };
        // Both hand on the keys they leave and rescan on their refresh.
        if (m_parts.PickerKeyDown)
            picker->OnKeyDown = [this](TDIBFlowImages *, int &key, Qt::KeyboardModifiers shift) {
                m_parts.PickerKeyDown(key, shift);
            };
        if (m_parts.PickerRefresh)
            picker->OnRefresh = [this](TDIBFlowImages *) { m_parts.PickerRefresh(); };
    }
    if (m_parts.SlidePicked)
        m_slidePicker->OnSelectImage = [this](TDIBFlowImages *, const QString &fileName, int index) {
            m_parts.SlidePicked(fileName, index);
        };
    if (m_parts.CommonPicked)
        m_commonPicker->OnSelectImage = [this](TDIBFlowImages *, const QString &fileName, int index) {
            m_parts.CommonPicked(fileName, index);
        };
    if (m_parts.SlidePickerDblClick)
        m_slidePicker->OnDblClick = [this](TDIBFlowImages *) { m_parts.SlidePickerDblClick(); };
}

void TBackgroundChoices::SetHost(std::unique_ptr<TBackgroundHost> host)
{
    m_host = std::move(host);
}

void TBackgroundChoices::Attach(TBackgroundParts parts, std::unique_ptr<TBackgroundHost> host)
{
    Bind(std::move(parts));
    SetHost(std::move(host));
    BindPickers();
    BindControls();
}

// ===========================================================================
// The controls

void TBackgroundChoices::BindControls()
{
    const TBackgroundControls &c = m_controls;
    m_buttonPictures = backgroundButtonPictures();
    c.PSBSlideBgToCommonBg->setIcon(copyArrowPicture(true));
    c.PSBCommonBgToSlideBg->setIcon(copyArrowPicture(false));
    ShowSlideAspect();
    ShowCommonAspect();

    // The handlers are the window's: they go with it.
    QObject *window = m_parts.Window;
    const auto onClick = [window](QAbstractButton *button, const std::function<void()> &handler) {
        if (handler)
            QObject::connect(button, &QAbstractButton::clicked, window ? window : button, handler);
    };
    onClick(c.PngSBSelSlideBg, m_parts.SlidePictureClick);
    onClick(c.PngSBSelCommonBg, m_parts.CommonPictureClick);
    onClick(c.PSBSlideBgToCommonBg, m_parts.SlideToCommonClick);
    onClick(c.PSBCommonBgToSlideBg, m_parts.CommonToSlideClick);
    onClick(c.PSBSelSlideBgAspectRatio, m_parts.SlideAspectClick);
    onClick(c.PSBSelCommonBgAspectRatio, m_parts.CommonAspectClick);
    if (m_parts.MediumThumbnailsClick)
        QObject::connect(c.NShowBGrImgMedium, &QAction::triggered, window ? window : c.NShowBGrImgMedium,
                         m_parts.MediumThumbnailsClick);
    if (m_parts.ListDblClick)
        QObject::connect(c.LBBackGrFiles, &QListWidget::itemDoubleClicked, window ? window : c.LBBackGrFiles,
                         m_parts.ListDblClick);

    // The common background's switch acts on click, or on press when
    // "showversbypressdown" is set (as the slide buttons do).
    SetButtonPicture(m_buttonPictures, 1, c.PngSBShowingBackGr);
    const std::function<void()> toggle = m_parts.CommonSwitchToggle;
    if (!toggle)
        return;
    const auto actOnPress = [] { return Params && Params->showversbypressdown; };
    QObject::connect(c.PngSBShowingBackGr, &QToolButton::clicked, window ? window : c.PngSBShowingBackGr,
                     [toggle, actOnPress] {
                         if (!actOnPress())
                             toggle();
                     });
    for (const QEvent::Type press : {QEvent::MouseButtonPress, QEvent::MouseButtonDblClick})
        OnEvent(c.PngSBShowingBackGr, press, [toggle, actOnPress] {
            if (actOnPress())
                toggle();
        });
}

QList<QWidget *> TBackgroundChoices::HintButtons() const
{
    return {m_controls.PngSBShowingBackGr, m_controls.PSBSelSlideBgAspectRatio, m_controls.PSBSelCommonBgAspectRatio,
            m_controls.PSBSlideBgToCommonBg, m_controls.PSBCommonBgToSlideBg};
}

QList<QWidget *> TBackgroundChoices::PictureButtons() const
{
    return {m_controls.PngSBSelSlideBg, m_controls.PngSBSelCommonBg};
}

void TBackgroundChoices::ShowCommonSwitch(bool on)
{
    SetButtonPicture(m_buttonPictures, on ? 1 : 0, m_controls.PngSBShowingBackGr);
    m_controls.PngSBShowingBackGr->setProperty("ImageIndex", on ? 1 : 0);
}

void TBackgroundChoices::ShowMediumThumbnailsChoice(bool medium)
{
    m_controls.NShowBGrImgMedium->setChecked(medium);
}

void TBackgroundChoices::StoreMediumThumbnailsChoice()
{
    if (!Params)
        return;
    Params->showbgrimgmedium = m_controls.NShowBGrImgMedium->isChecked();
    if (Params->Ini)
        Params->Ini->WriteBool(QStringLiteral("settings"), QStringLiteral("showbgrimgmedium"),
                               Params->showbgrimgmedium);
}

int TBackgroundChoices::SelectedListRow() const
{
    return m_list->currentRow();
}

void TBackgroundChoices::ClearList()
{
    m_list->clear();
}

// ===========================================================================
// The pickers' windows

void TBackgroundChoices::CreatePickerWindows(QWidget *window, const TParams *params,
                                             const std::function<void(QWidget *)> &made)
{
    const struct
    {
        TDIBFlowImages *picker;
        int width, height;
    } pickers[] = {{m_slidePicker, params ? params->FISlideBGWidth : 0, params ? params->FISlideBGHeight : 0},
                   {m_commonPicker, params ? params->FICommonBGWidth : 0, params ? params->FICommonBGHeight : 0}};
    for (const auto &p : pickers) {
        p.picker->CreateDlg(window);
        if (made)
            made(p.picker->Form());
        p.picker->SetInsideBounds(2, 3);
        if (p.width != 0 && p.height != 0)
            p.picker->SetLastBounds(QRect(0, 0, p.width, p.height));
    }
}

void TBackgroundChoices::StorePickerBounds(TParams &params) const
{
    params.FISlideBGWidth = m_slidePicker->GetLastBounds().width();
    params.FISlideBGHeight = m_slidePicker->GetLastBounds().height();
    params.FICommonBGWidth = m_commonPicker->GetLastBounds().width();
    params.FICommonBGHeight = m_commonPicker->GetLastBounds().height();
}

void TBackgroundChoices::LocalizePickers(TLocalize &localize) const
{
    for (TDIBFlowImages *picker : {m_slidePicker, m_commonPicker})
        localize.LocalizeForm(picker->Form(), &TDIBFlowImages::GetSkipTranslateObjList());
}

void TBackgroundChoices::SetPickerTitles(const QString &slide, const QString &common)
{
    m_slidePicker->SetTitle(slide);
    m_commonPicker->SetTitle(common);
}

void TBackgroundChoices::OpenSlidePicker()
{
    openPicker(m_slidePicker);
}

void TBackgroundChoices::OpenCommonPicker()
{
    openPicker(m_commonPicker);
}

void TBackgroundChoices::HideSlidePicker()
{
    m_slidePicker->HideDialog();
}

void TBackgroundChoices::ShowSlideThumbnail(bool aspectLock)
{
    ShowButtonThumbnail(m_controls.PngSBSelSlideBg, *m_slidePicker, -1, aspectLock);
}

void TBackgroundChoices::ShowCommonThumbnail(bool aspectLock)
{
    ShowButtonThumbnail(m_controls.PngSBSelCommonBg, *m_commonPicker, -1, aspectLock);
}

void TBackgroundChoices::openPicker(TDIBFlowImages *picker)
{
    QWidget *anchor = m_parts.PickerAnchor;
    const QPoint origin = anchor->mapToGlobal(QPoint(0, 0));
    if (picker->GetLastBounds().width() == 0)
        picker->SetInsideBounds(2, 3);
    picker->CreateDlg(m_parts.Window);
    picker->ShowDialog(origin.x() + anchor->width() - picker->Width(),
                       origin.y() + anchor->height() - picker->Height());
    ProcessMessages();
}

// ===========================================================================
// The scan

QStringList PictureFilesOf(const QString &folder)
{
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
    return QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                                  QDir::Name | QDir::IgnoreCase);
}

void TBackgroundChoices::Begin(TParams *params, const QString &scheme)
{
    {
        const QSignalBlocker block(m_list);
        m_list->clear();
    }
    if (params)
        params->PictureSubfolders.clear();
    m_slidePicker->Items().Clear();
    m_commonPicker->Items().Clear();

    TPickerBackImages common(m_commonPicker), slide(m_slidePicker);
    TListBackImages list(m_list);
    TOutScreenSurface::InsertSchemeBackImages(&common);
    TOutScreenSurface::AddSchemeBackImage(nullptr, &list, scheme);
    TOutScreenSurface::AddSchemeBackImage(nullptr, &slide, scheme);
}

void TBackgroundChoices::ScanPictureFolder(const QString &folder, TParams *params)
{
    const QString path = FileUtils::withTrailingSlash(ExpandDataPath(folder));
    if (path.isEmpty())
        return;
    const QStringList pictures = PictureFilesOf(path);
    for (const QString &name : pictures)
        addPicture(name, path + name);
    // The folder lists hold their folders with or without a closing separator.
    const QString bare = path.chopped(1);
    if (params && !pictures.isEmpty() && !params->IsPicturePath(path) && !params->IsPicturePath(bare) &&
        !params->IsPictureSubfolder(path) && !params->IsPictureSubfolder(bare))
        params->PictureSubfolders.append(path);
    for (const QString &subfolder : SubfoldersOf(path))
        ScanPictureFolder(FileUtils::withTrailingSlash(path + subfolder), params);
}

void TBackgroundChoices::addPicture(const QString &name, const QString &path)
{
    TListBackImages(m_list).Add(name, path);
    TPickerBackImages(m_slidePicker).Add(name, path);
    TPickerBackImages(m_commonPicker).Add(name, path);
}

void TBackgroundChoices::Rebuild(TParams *params, const QString &scheme, const std::function<void()> &scan)
{
    const std::scoped_lock pickers(m_slidePicker->Lock(), m_commonPicker->Lock());
    Begin(params, scheme);
    if (scan)
        scan();
    End();
}

void TBackgroundChoices::ScanFolders(bool startup)
{
    Rebuild(Params, CurrentPluginParams ? CurrentPluginParams->DefaultScheme : QString(), [this] {
        if (Params)
            for (qsizetype i = 0; i < Params->PicturePaths.Count(); ++i)
                ScanPictureFolder(Params->PicturePaths.Strings(i), Params);
    });
    // Coming up the window's pictures get their entries; later the
    // thumbnails are made again and the live window forgets its last
    // background.
    if (startup) {
        m_parts.Pictures->Clear();
        for (int i = 0; i < m_parts.EntryCount; ++i)
            m_parts.Pictures->Add();
    } else {
        if (Params)
            Params->RebuildThumbnails();
        m_host->ForgetLiveBackground();
    }

    SelectSlideBackground(ModeBackgroundIndex(CurrentPluginParams, startup));
    TPluginParams *bible = m_host->PageStyle(bpBible);
    TPluginParams *text = m_host->PageStyle(bpText);
    // Each page's picture is loaded below with the page's aspect switch, and
    // its mode says so: a pick of the same picture with the switch turned
    // the other way is then taken as new.
    for (TPluginParams *style : {bible, text})
        if (style) {
            style->BackgrPictureIndex = ModeBackgroundIndex(style, startup);
            style->BackgrPictureAspect = style->SlideBackGroundAspectRatio;
        }
    SelectCommonBackground(Params);

    // Each plug-in page keeps its picture itself; one that cannot be loaded
    // leaves the frame's as it was.
    for (TPluginFrame *frame : m_host->Frames()) {
        TPluginParams *own = frame->FParams;
        if (!own)
            continue;
        frame->FBackgroundIndex = ModeBackgroundIndex(own, startup);
        frame->FBackgroundAspect = own->SlideBackGroundAspectRatio;
        TImage32 picture;
        if (StoredPictureFound(own->BackgrFileName) &&
            LoadLivePicture(own->BackgrFileName, own->SlideBackGroundAspectRatio, picture))
            frame->SetBackground(picture);
    }
    // The Bible and Text pages' and the common background's stored
    // pictures, those that are found.
    if (bible && StoredPictureFound(bible->BackgrFileName))
        LoadPicture(m_parts.BibleEntry, bible->BackgrFileName, bible->SlideBackGroundAspectRatio);
    if (text && StoredPictureFound(text->BackgrFileName))
        LoadPicture(m_parts.TextEntry, text->BackgrFileName, text->SlideBackGroundAspectRatio);
    if (Params && StoredPictureFound(Params->CommonBackgrFileName))
        LoadPicture(m_parts.CommonEntry, Params->CommonBackgrFileName, Params->CommonBackGroundAspectRatio);

    // The page's own picture behind the preview. A stored picture the scan
    // no longer offers stays there (a settings OK changes no background),
    // and the buttons name what the pickers name: none for it, or the
    // picture again once its folder is back.
    ShowPreviewBackground(PageBackground());
    if (!startup) {
        ShowSlideThumbnail(SlideAspectLocked());
        ShowCommonThumbnail(CommonAspectLocked());
    } else {
        if (const std::shared_ptr<TImage32> preview = m_parts.Pictures->Item(m_parts.PreviewEntry))
            m_parts.Pictures->Assign(m_parts.LiveEntry, *preview);
        // The live window may still show another window's pictures (a window
        // made again): it is pointed at this one's before it freezes its
        // picture.
        m_host->LinkLiveBackgrounds();
        m_host->ShowLiveBackground(SelectedListRow(), SlideAspectLocked());
    }
    StepStartupProgress();
}

void TBackgroundChoices::SelectSlideBackground(int index)
{
    SelectRowSilently(m_list, index);
    m_slidePicker->SetItemIndex(index);
}

void TBackgroundChoices::SelectCommonBackground(const TParams *params)
{
    m_commonBgIndex = params ? m_commonPicker->GetIndexOfImage(ExpandDataPath(params->CommonBackgrFileName)) : -1;
    m_commonPicker->SetItemIndex(m_commonBgIndex);
}

void TBackgroundChoices::End()
{
    m_slidePicker->Refresh();
    m_commonPicker->Refresh();
}

QString TBackgroundChoices::RowPath(int row) const
{
    const QListWidgetItem *item = m_list->item(row);
    return item ? item->data(BackgroundPathRole).toString() : QString();
}

int TBackgroundChoices::FirstPathRow() const
{
    for (int row = 0; row < m_list->count(); ++row)
        if (!RowPath(row).isEmpty())
            return row;
    return -1;
}

int TBackgroundChoices::ModeBackgroundIndex(TPluginParams *style, bool startup) const
{
    if (!style)
        return -1;
    // The template's own background, as a style stores a picture.
    const QString back = TOutScreenSurface::ReadSchemeBackImg(style->DefaultScheme);
    if (!back.isEmpty()) {
        const QString own = CollapseDataPath(TOutScreenSurface::GetSchemeFolder(style->DefaultScheme)) +
                            QLatin1Char('/') + FileUtils::toSlashes(back);
        if (own.compare(FileUtils::toSlashes(style->BackgrFileName), Qt::CaseInsensitive) == 0)
            return 0;
    }
    const int index = FindPickerImage(*m_slidePicker, ExpandDataPath(style->BackgrFileName));
    // Only a first start chooses for the operator, for a style that has
    // never stored a background. A stored choice is the operator's: black
    // stays black when a picture folder comes, and a picture whose folder is
    // missing at this start is shown by none other and stays the choice.
    if (startup && !StoredBackgroundChoice(*style)) {
        // The first picture offered: the list's head is no picture when the
        // template has no background file of its own.
        const int first = FirstPathRow();
        if (first >= 0) {
            style->BackgrFileName = CollapseDataPath(RowPath(first));
            style->SaveBackground();
            return first;
        }
    }
    // Black on a template without own background is the head entry, whatever
    // template headed the picker at this scan (the page in front may have
    // one with its own picture): the page's own template heads it whenever
    // the page is in front, and the picker names black there, not none.
    if (index < 0 && back.isEmpty() && style->BackgrFileName.isEmpty())
        return 0;
    return index;
}

void TBackgroundChoices::ShowSchemeBackImages(const QString &scheme, const TParams *common)
{
    const bool withCommon = common != nullptr;
    {
        const std::scoped_lock pickers(m_slidePicker->Lock(), m_commonPicker->Lock());
        TListBackImages list(m_list);
        TPickerBackImages slide(m_slidePicker);
        TOutScreenSurface::SetSchemeBackImage(&list, &slide, scheme);
        if (withCommon) {
            TPickerBackImages common(m_commonPicker);
            TOutScreenSurface::InsertSchemeBackImages(&common);
        }
    }
    m_slidePicker->Refresh();
    if (withCommon) {
        // The renewed head entries moved the items under the picker's
        // selection: the same place may now hold another template's entry.
        SelectCommonBackground(common);
        ShowCommonThumbnail(CommonAspectLocked());
        m_commonPicker->Refresh();
    }
}

void TBackgroundChoices::ApplySchemeBackground(const QString &scheme)
{
    // The template's own picture when the choices hold it, its head (black)
    // when it has none; a picture elsewhere keeps the selection.
    const QString back = TOutScreenSurface::ReadSchemeBackImg(scheme);
    const QString own = TOutScreenSurface::GetSchemeFolder(scheme) + QLatin1Char('/') + back;
    const int index = back.isEmpty() ? 0 : FindPickerImage(*m_slidePicker, own);
    if (index >= 0) {
        SelectRowSilently(m_list, index);
        m_slidePicker->SetItemIndex(index);
    }
    // The page takes the selection over whatever it had.
    ForgetPageBackground();
    ApplyListSelection();
    ShowButtonThumbnail(m_controls.PngSBSelSlideBg, *m_slidePicker, -1, SlideAspectLocked());
}

void TBackgroundChoices::ShowPageBackground()
{
    const TPageBackgroundOwner owner = PageOwner();
    const int backgroundIndex = owner.Frame   ? owner.Frame->FBackgroundIndex
                                : owner.Style ? owner.Style->BackgrPictureIndex
                                              : -1;
    const int index = backgroundIndex < m_list->count() ? qMax(backgroundIndex, -1) : -1;
    SelectRowSilently(m_list, index);
    m_slidePicker->SetItemIndex(index);
    m_list->viewport()->update();
    ShowPreviewBackground(PageBackground());
    ShowButtonThumbnail(m_controls.PngSBSelSlideBg, *m_slidePicker, -1, SlideAspectLocked());
}

void TBackgroundChoices::ApplyListSelection()
{
    const int row = m_list->currentRow();
    const QString path = RowPath(row);
    // Only the head entry of a template without own background has no path:
    // it stands for black, as its pick in the picker does.
    if (row < 0 || (path.isEmpty() && row != 0))
        return;
    TakePageBackground(path, row);
}

// ===========================================================================
// The pictures of a pick

bool TBackgroundChoices::SlideAspectLocked()
{
    return CurrentPluginParams && CurrentPluginParams->SlideBackGroundAspectRatio;
}

bool TBackgroundChoices::CommonAspectLocked()
{
    return Params && Params->CommonBackGroundAspectRatio;
}

bool TBackgroundChoices::LoadLivePicture(const QString &fileName, bool aspectLock, TImage32 &picture) const
{
    const QSize live = m_parts.LiveSize();
    return LoadImageScaled(ExpandDataPath(fileName), &picture, live.width(), live.height(), aspectLock);
}

bool TBackgroundChoices::LoadPicture(int entry, const QString &fileName, bool aspectLock)
{
    TImage32 picture;
    if (!LoadLivePicture(fileName, aspectLock, picture))
        return false;
    m_parts.Pictures->Assign(entry, picture);
    return true;
}

void TBackgroundChoices::ShowPreviewBackground(const TImage32 *picture)
{
    if (picture) {
        m_parts.Pictures->Assign(m_parts.PreviewEntry, *picture);
        return;
    }
    const QSize live = m_parts.LiveSize();
    TImage32 black(live.width(), live.height());
    black.Fill(0xFF000000);
    m_parts.Pictures->Assign(m_parts.PreviewEntry, black);
}

TPageBackgroundOwner TBackgroundChoices::PageOwner() const
{
    if (!m_host)
        return {};
    // A plug-in page's frame keeps the picture, its style the file.
    if (TPluginFrame *frame = m_host->ShownFrame())
        return {CurrentPluginParams, frame, -1};
    switch (m_host->ShownPage()) {
    case bpBible:
        return {m_host->PageStyle(bpBible), nullptr, m_parts.BibleEntry};
    case bpText:
        return {m_host->PageStyle(bpText), nullptr, m_parts.TextEntry};
    case bpOther:
        break;
    }
    return {};
}

const TImage32 *TBackgroundChoices::PageBackground() const
{
    const TPageBackgroundOwner owner = PageOwner();
    // The one empty picture a frame or an entry starts with (1 x 1) counts
    // as none: nothing was loaded into it (black chosen, a picture missing).
    const std::shared_ptr<TImage32> picture = owner.Frame ? owner.Frame->GetBackground()
                                              : owner.Entry >= 0 ? m_parts.Pictures->Item(owner.Entry)
                                                                 : nullptr;
    return picture && (picture->Width() > 1 || picture->Height() > 1) ? picture.get() : nullptr;
}

void TBackgroundChoices::TakePageBackground(const QString &fileName, int index)
{
    const bool aspect = SlideAspectLocked();
    if (index == 0 && fileName.isEmpty()) {
        // The template without own background: black at the live window's size.
        ShowPreviewBackground(nullptr);
    } else {
        LoadPicture(m_parts.PreviewEntry, fileName, aspect);
    }

    // The page's mode keeps the picture unless it has it already: a plug-in
    // page in its frame, the Bible and Text pages in their entries.
    const TPageBackgroundOwner owner = PageOwner();
    TPluginParams *mode = owner.Style;
    if (!mode)
        return;
    TPluginFrame *frame = owner.Frame;
    const bool kept = frame ? index == frame->FBackgroundIndex && bool(frame->FBackgroundAspect) == aspect
                            : index == mode->BackgrPictureIndex && mode->BackgrPictureAspect == aspect;
    if (kept)
        return;
    mode->BackgrFileName = CollapseDataPath(fileName);
    mode->SaveBackground();
    const std::shared_ptr<TImage32> preview = m_parts.Pictures->Item(m_parts.PreviewEntry);
    if (frame) {
        frame->FBackgroundIndex = index;
        frame->FBackgroundAspect = aspect;
        if (preview)
            frame->SetBackground(*preview);
    } else {
        mode->BackgrPictureIndex = index;
        mode->BackgrPictureAspect = aspect;
        if (preview)
            m_parts.Pictures->Assign(owner.Entry, *preview);
    }
}

void TBackgroundChoices::ForgetPageBackground()
{
    const TPageBackgroundOwner owner = PageOwner();
    if (owner.Frame)
        owner.Frame->FBackgroundIndex = -1;
    else if (owner.Style)
        owner.Style->BackgrPictureIndex = -1;
}

void TBackgroundChoices::ApplySlideBackground(const QString &fileName, int index)
{
    if (index < 0) {
        SelectRowSilently(m_list, -1);
        return;
    }
    ShowButtonThumbnail(m_controls.PngSBSelSlideBg, *m_slidePicker, index, SlideAspectLocked());
    m_slidePicker->HideDialog();
    TakePageBackground(fileName, index);
    SelectRowSilently(m_list, index);
}

void TBackgroundChoices::LoadCommonBackground(const QString &fileName)
{
    const bool aspect = CommonAspectLocked();
    if (!SlideForm) {
        LoadPicture(m_parts.CommonEntry, fileName, aspect);
        return;
    }
    TImage32 picture;
    if (!LoadLivePicture(fileName, aspect, picture))
        return;
    SlideForm->DIBILCF().Assign(1, picture);
    SlideForm->ChangeCommonBackGr();
}

void TBackgroundChoices::LoadPendingCommonBackground()
{
    LoadCommonBackground(m_pendingCommonBgFile);
}

void TBackgroundChoices::ShowOnLiveWindow()
{
    m_slideBgApplied = {m_slidePicker->ItemIndex(), SlideAspectLocked()};
    m_host->ShowLiveBackground(m_slideBgApplied.Index, m_slideBgApplied.AspectLock);
}

void TBackgroundChoices::ForgetAppliedSlideBackground()
{
    m_slideBgApplied.Index = -1;
}

bool TBackgroundChoices::changesOnlyAspect(int index) const
{
    return index == m_slideBgApplied.Index && SlideAspectLocked() != m_slideBgApplied.AspectLock;
}

bool TBackgroundChoices::PickerChangesOnlyAspect() const
{
    return changesOnlyAspect(m_slidePicker->ItemIndex());
}

bool TBackgroundChoices::ListChangesOnlyAspect() const
{
    return changesOnlyAspect(m_list->currentRow());
}

bool TBackgroundChoices::CloseSlidePickerForShow()
{
    m_slidePicker->HideDialog();
    ProcessMessages();
    return !PickerChangesOnlyAspect();
}

void TBackgroundChoices::ApplyCommonBackground(const QString &fileName, int index)
{
    if (index < 0)
        return;
    ShowButtonThumbnail(m_controls.PngSBSelCommonBg, *m_commonPicker, index, CommonAspectLocked());
    if (Params) {
        Params->CommonBackgrFileName = CollapseDataPath(fileName);
        Params->SaveCommonBackground();
    }
    m_commonBgIndex = index;
    m_commonPicker->HideDialog();
    if (SlideForm && SlideForm->CrossfadeState == cfIncoming) {
        m_pendingCommonBgFile = fileName;
        SlideForm->PendingAfterCrossfade = true;
        return;
    }
    LoadCommonBackground(fileName);
}

// ===========================================================================
// The aspect and copy buttons

void TBackgroundChoices::ShowSlideAspect()
{
    SetButtonPicture(m_buttonPictures, SlideAspectLocked() ? 3 : 2,
                     m_controls.PSBSelSlideBgAspectRatio);
}

void TBackgroundChoices::ShowCommonAspect()
{
    SetButtonPicture(m_buttonPictures, CommonAspectLocked() ? 3 : 2,
                     m_controls.PSBSelCommonBgAspectRatio);
}

void TBackgroundChoices::ToggleSlideAspect()
{
    if (!CurrentPluginParams)
        return;
    CurrentPluginParams->SlideBackGroundAspectRatio = !CurrentPluginParams->SlideBackGroundAspectRatio;
    ShowSlideAspect();
    const int index = m_slidePicker->ItemIndex();
    if (index >= 0)
        ApplySlideBackground(PickerItemFile(*m_slidePicker, index), index);
}

void TBackgroundChoices::ToggleCommonAspect()
{
    if (!Params)
        return;
    Params->CommonBackGroundAspectRatio = !Params->CommonBackGroundAspectRatio;
    ShowCommonAspect();
    const int index = m_commonPicker->ItemIndex();
    ApplyCommonBackground(PickerItemFile(*m_commonPicker, index), index);
}

// The one picker's selected picture selected in the other: its index there,
// or -1 (nothing selected) without a selection or without the picture.
static int takeOverPickerChoice(const TDIBFlowImages &from, TDIBFlowImages &to)
{
    if (from.ItemIndex() < 0)
        return -1;
    const int index = FindPickerImage(to, PickerItemFile(from, from.ItemIndex()));
    if (index >= 0)
        to.SetItemIndex(index);
    return index;
}

void TBackgroundChoices::CopySlideToCommon()
{
    const int index = takeOverPickerChoice(*m_slidePicker, *m_commonPicker);
    if (index >= 0)
        ApplyCommonBackground(PickerItemFile(*m_commonPicker, index), index);
}

void TBackgroundChoices::CopyCommonToSlide()
{
    const int index = takeOverPickerChoice(*m_commonPicker, *m_slidePicker);
    if (index >= 0)
        ApplySlideBackground(PickerItemFile(*m_slidePicker, index), index);
}

void TBackgroundChoices::ThumbnailArrived(TThumbnail *cache, int index)
{
    m_list->viewport()->update();
    m_slidePicker->Refresh();
    m_commonPicker->Refresh();
    const TThumbsList &thumbs = cache->Thumbs();
    if (index < 0 || index >= thumbs.Count())
        return;
    const QString name = thumbs.Strings(index).toLower();
    const auto shows = [&](const TDIBFlowImages &picker) {
        const int selected = picker.ItemIndex();
        return selected >= 0 && QFileInfo(PickerItemFile(picker, selected)).fileName().toLower() == name;
    };
    if (shows(*m_slidePicker))
        ShowButtonThumbnail(m_controls.PngSBSelSlideBg, *m_slidePicker, -1, SlideAspectLocked());
    if (shows(*m_commonPicker))
        ShowButtonThumbnail(m_controls.PngSBSelCommonBg, *m_commonPicker, -1, CommonAspectLocked());
}

// ===========================================================================
// Look-ups and button pictures

bool StoredPictureFound(const QString &fileName)
{
    if (fileName.isEmpty())
        return false;
    const QString path = FileUtils::toSlashes(ExpandDataPath(fileName));
    return QFileInfo(path).isFile() || QFileInfo(FileUtils::resolveCaseInsensitive(QString(), path)).isFile();
}

bool StoredBackgroundChoice(const TPluginParams &style)
{
    return style.Ini && !style.Section.isEmpty() &&
           style.Ini->ValueExists(style.Section, QStringLiteral("BackgrFileName"));
}

int FindPickerImage(const TDIBFlowImages &picker, const QString &path)
{
    const TDIBFlowImages::TItems &items = picker.Items();
    for (qsizetype i = 0; i < items.Count(); ++i)
        if (items.GetObject(i)->FileName.compare(path, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

QString PickerItemFile(const TDIBFlowImages &picker, int index)
{
    const TDIBFlowImages::TItems &items = picker.Items();
    return index >= 0 && index < items.Count() ? items.GetObject(index)->FileName : QString();
}

void ShowButtonThumbnail(QAbstractButton *button, const TDIBFlowImages &picker, int index, bool aspectLock)
{
    // Choices bound without their buttons (a scan made before the window's
    // controls are there) have nothing to show the picture on.
    if (!button)
        return;
    if (index == -1)
        index = picker.ItemIndex();
    if (index < 0) {
        // The picker names none: the page's or the common background's
        // stored picture is not among its items (its folder taken from the
        // picture folders, or missing at this start) while it may still
        // stand behind the slides. The button then shows no picture at all,
        // not the black one that is a choice of its own.
        button->setIcon(QIcon());
        button->update();
        return;
    }
    const QString file = PickerItemFile(picker, index);
    TThumbnail *cache = file.isEmpty() ? nullptr : FindFolderThumbnail(file);
    if (!cache) {
        ClearButtonPicture(button);
        return;
    }
    const std::shared_ptr<const TImage32> thumbnail = cache->GetDIBImg(QFileInfo(file).fileName());
    if (thumbnail && aspectLock) {
        const TImage32 letterboxed = LetterboxedThumbnail(*thumbnail, button->width() - 6, button->height() - 6);
        AssignDIBToPngButton(&letterboxed, button);
    } else {
        // Nothing yet while the thumbnail is being made; its arrival puts it here.
        AssignDIBToPngButton(thumbnail.get(), button);
    }
}

void SetButtonPicture(const QList<QIcon> &list, int index, QAbstractButton *button)
{
    if (!button || index < 0 || index >= list.size())
        return;
    button->setIcon(list[index]);
    button->update();
}

TImage32 LetterboxedThumbnail(const TImage32 &thumbnail, int width, int height)
{
    TImage32 picture(width, height);
    picture.Fill(0xFF000000);
    int x = 0, y = 0, w = 0, h = 0;
    CalcAspectFit(thumbnail.Width(), thumbnail.Height(), picture.Width(), picture.Height(), x, y, w, h);
    StretchDraw(picture, QRect(x, y, w, h), thumbnail);
    return picture;
}

void ClearButtonPicture(QAbstractButton *button)
{
    const QSize face = button->icon().isNull() ? QSize(1, 1) : button->iconSize();
    TImage32 blank(face.width(), face.height());
    blank.Fill(0);
    AssignDIBToPngButton(&blank, button);
}
