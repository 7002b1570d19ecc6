// The slide and common backgrounds of the main window: the picture scan that
// fills the background list and the two pickers, every mode's and the common
// background found and loaded, the pickers opened from their buttons, a pick
// applied, the aspect and copy buttons, and the thumbnails on the buttons.
#include "mainwindow/Main.h"

#include "core/FoldersUnit.h"
#include "core/ParamsUnit.h"
#include "core/PictureUnit.h"
#include "core/ProgressUnit.h"
#include "core/TitleUnit.h"
#include "mainwindow/BalloonHintUnit.h"
#include "mainwindow/BackgroundChoicesUnit.h"
#include "mainwindow/CommonBackGrUnit.h"
#include "mainwindow/DIBFlowImagesUnit.h"
#include "mainwindow/KeyDispatcherUnit.h"
#include "mainwindow/PluginBaseUnit.h"
#include "mainwindow/PreviewAreaUnit.h"
#include "mainwindow/StylePanelUnit.h"
#include "mainwindow/VerseListUnit.h"
#include "mainwindow/cDIBSFlowImages.h"
#include "output/OutScrControlUnit.h"
#include "output/SlideFormUnit.h"
#include "platform/Exceptions.h"
#include "platform/FileUtils.h"
#include "platform/MessageBoxUnit.h"
#include "platform/ThreadUnit.h"

#include <QAction>
#include <QEnterEvent>
#include <QFileInfo>
#include <QHash>
#include <QListWidget>
#include <QPainter>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>

#include <functional>
#include <mutex>

namespace {

// How long a button's balloon stays.
constexpr int ButtonHintTime = 5000;

// A picker item's file; empty out of range.
QString pickerFile(TDIBFlowImages *picker, int index)
{
    const TDIBFlowImages::TItems &items = picker->Items();
    return index >= 0 && index < items.Count() ? items.GetObject(index)->FileName : QString();
}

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

// StylePanel->PngILButtBackGr: the common background's switch off and on, and the
// picture frame stretched (aspect free) and letterboxed (aspect locked).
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

// The window shows the hints of its slide and background buttons as its
// balloon: on entering the paging buttons right-down, the other slide and
// background buttons left-down, and over the two picture buttons left-up,
// following the mouse; leaving a button takes the balloon away.
class TButtonBalloons : public QObject
{
public:
    explicit TButtonBalloons(TMainForm *form) : QObject(form), m_form(form) {}
    void Watch(QWidget *button, TBalloonHint::TAnchorPosition anchor)
    {
        m_anchors.insert(button, anchor);
        button->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Closing the window sends its buttons a Leave while QWidget's own
        // destructor runs, after the window's members are gone.
        if (!qobject_cast<TMainForm *>(parent()))
            return false;
        auto *button = static_cast<QWidget *>(watched);
        const TStylePanel &style = *m_form->StylePanel;
        const bool pictureButton = button == style.PngSBSelSlideBg || button == style.PngSBSelCommonBg;
        switch (event->type()) {
        case QEvent::Enter:
            if (pictureButton)
                break;
            if (m_anchors.value(button) == TBalloonHint::apRightDown)
                m_form->PSBPrewievPrevMouseEnter(button, static_cast<QEnterEvent *>(event)->position().toPoint());
            else
                m_form->SBShowOutScrMouseEnter(button, static_cast<QEnterEvent *>(event)->position().toPoint());
            break;
        case QEvent::MouseMove:
            if (pictureButton)
                m_form->PngSBSelSlideBgMouseMove(button, static_cast<QMouseEvent *>(event)->position().toPoint());
            break;
        case QEvent::Leave:
            pictureButton ? m_form->PngSBSelSlideBgMouseLeave() : m_form->PSBPrewievPrevMouseLeave();
            break;
        case QEvent::ToolTip:
            // The balloon is the hint.
            return true;
        default:
            break;
        }
        return false;
    }

private:
    TMainForm *m_form;
    QHash<QWidget *, TBalloonHint::TAnchorPosition> m_anchors;
};

} // namespace

// ===========================================================================
// Binding

void TMainForm::BindBackgrounds()
{
    BackgroundChoices = std::make_unique<TBackgroundChoices>(StylePanel->LBBackGrFiles, DIBFISlideBG, DIBFICommonBG);
    // The preview draws its background from the list: whatever picks a new
    // one (a picker, a button, a copy arrow, a page or template change) is
    // seen at once, not with the next quote.
    DIBImageListMain.OnChange = [this] {
        if (PreviewForm)
            PreviewForm->Container().Invalidate();
    };
    StylePanel->PngILButtBackGr = backgroundButtonPictures();
    StylePanel->PSBSlideBgToCommonBg->setIcon(copyArrowPicture(true));
    StylePanel->PSBCommonBgToSlideBg->setIcon(copyArrowPicture(false));
    UpdateSlideBgAspectButton();
    UpdateCommonBgAspectButton();

    connect(StylePanel->PngSBSelSlideBg, &QToolButton::clicked, this, [this] { PngSBSelSlideBgClick(); });
    connect(StylePanel->PngSBSelCommonBg, &QToolButton::clicked, this, [this] { PngSBSelCommonBgClick(); });
    connect(StylePanel->PSBSlideBgToCommonBg, &QToolButton::clicked, this, [this] { PSBSlideBgToCommonBgClick(); });
    connect(StylePanel->PSBCommonBgToSlideBg, &QToolButton::clicked, this, [this] { PSBCommonBgToSlideBgClick(); });
    connect(StylePanel->PSBSelSlideBgAspectRatio, &QToolButton::clicked, this,
            [this] { PSBSelSlideBgAspectRatioClick(); });
    connect(StylePanel->PSBSelCommonBgAspectRatio, &QToolButton::clicked, this,
            [this] { PSBSelCommonBgAspectRatioClick(); });
    connect(StylePanel->NShowBGrImgMedium, &QAction::triggered, this, [this] { NShowBGrImgMediumClick(); });
    connect(StylePanel->LBBackGrFiles, &QListWidget::itemDoubleClicked, this, [this] { LBBackGrFilesDblClick(); });

    auto *balloons = new TButtonBalloons(this);
    const TStylePanel &style = *StylePanel;
    const TPreviewArea &preview = *PreviewArea;
    for (QWidget *button : {preview.PSBPrewievPrev, preview.PSBAllPrev, preview.PSBPrewievNext, preview.PSBAllNext})
        balloons->Watch(button, TBalloonHint::apRightDown);
    for (QWidget *button : {preview.SBShowOutScr, preview.SBHideOutScr, style.PngSBShowingBackGr,
                            style.PSBSelSlideBgAspectRatio, style.PSBSelCommonBgAspectRatio, style.PSBSlideBgToCommonBg,
                            style.PSBCommonBgToSlideBg, preview.PSBBlackScreen, preview.PSBBlankSlide})
        balloons->Watch(button, TBalloonHint::apLeftDown);
    for (QWidget *button : {style.PngSBSelSlideBg, style.PngSBSelCommonBg}) {
        button->setMouseTracking(true);
        balloons->Watch(button, TBalloonHint::apLeftUp);
    }

    // Both pickers share their handlers of pictures, loss of activation,
    // keys and refresh.
    for (TDIBFlowImages *picker : {DIBFISlideBG, DIBFICommonBG}) {
        // Runs in the picker's repaint thread: the caches' list is held while
        // their picture is looked up (a rebuild frees them only after that).
        picker->SetOnGetImage(
            [](TDIBFlowImages *, const QString &fileName, int, bool, const TImage32 *&dib) {
                if (!Params)
                    return;
                const std::lock_guard lock(Params->Lock);
                if (TThumbnail *cache = Params->FindFolderThumbnail(fileName))
                    dib = cache->GetDIBImg(QFileInfo(fileName).fileName());
            });
        picker->OnDeactivate = [](TDIBFlowImages *sender) { sender->HideDialog(); };
        picker->OnKeyDown = [this](TDIBFlowImages *, int &key, Qt::KeyboardModifiers shift) {
            DIBFICommonBGKeyDown(key, shift);
        };
        picker->OnRefresh = [this](TDIBFlowImages *) { DIBFIRefresh(); };
    }
    DIBFISlideBG->OnSelectImage = [this](TDIBFlowImages *, const QString &fileName, int index) {
        DIBFISlideBGSelectImage(fileName, index);
    };
    DIBFICommonBG->OnSelectImage = [this](TDIBFlowImages *, const QString &fileName, int index) {
        DIBFICommonBGSelectImage(fileName, index);
    };
    DIBFISlideBG->OnDblClick = [this](TDIBFlowImages *) { DIBFISlideBGDblClick(); };
}

TPluginParams *TMainForm::textStyle() const
{
    return Params ? Params->FindPluginParams(TextModeName) : nullptr;
}

bool TMainForm::slideBgAspect() const
{
    return CurrentPluginParams && CurrentPluginParams->SlideBackGroundAspectRatio;
}

// ===========================================================================
// The picture scan

void TMainForm::ScanPictureFolders(bool startup)
{
    {
        // The pickers' repaint threads read the items and the thumbnails the
        // caches lend them; both change only while the threads wait.
        const std::scoped_lock pickers(DIBFISlideBG->Lock(), DIBFICommonBG->Lock());
        BackgroundChoices->Begin(Params, CurrentPluginParams ? CurrentPluginParams->DefaultScheme : QString());
        BackgroundChoices->SchemeBgCount = StylePanel->LBBackGrFiles->count();
        if (Params)
            for (qsizetype i = 0; i < Params->PicturePaths.Count(); ++i)
                ScanPictureFolder(Params->PicturePaths.Strings(i));
        BackgroundChoices->End();
        if (startup) {
            DIBImageListMain.Clear();
            for (int i = 0; i < miCount; ++i)
                DIBImageListMain.Add();
        } else {
            RebuildThumbnails();
            if (OutScrControl)
                OutScrControl->ForgetLastBackground();
        }
    }

    const int current = ModeBackgroundIndex(CurrentPluginParams, startup);
    SelectRowSilently(StylePanel->LBBackGrFiles, current);
    DIBFISlideBG->SetItemIndex(current);
    TPluginParams *bible = bibleStyle();
    TPluginParams *text = textStyle();
    for (TPluginParams *style : {bible, text})
        if (style)
            style->BackgrPictureIndex = ModeBackgroundIndex(style, startup);
    BackgroundChoices->CommonBgIndex = Params ? DIBFICommonBG->GetIndexOfImage(ExpandDataPath(Params->CommonBackgrFileName)) : -1;
    DIBFICommonBG->SetItemIndex(BackgroundChoices->CommonBgIndex);

    // Each plug-in page keeps its picture itself; one that cannot be loaded
    // leaves the frame's as it was.
    if (PluginFrameList)
        for (qsizetype i = 0; i < PluginFrameList->Count(); ++i) {
            TPluginFrame *frame = PluginFrameList->Get(i);
            TPluginParams *own = frame->FParams;
            if (!own)
                continue;
            frame->FBackgroundIndex = ModeBackgroundIndex(own, startup);
            TImage32 picture;
            if (loadLivePicture(own->BackgrFileName, own->SlideBackGroundAspectRatio, picture))
                frame->SetBackground(picture);
        }
    if (bible)
        loadMainPicture(miBibleBackground, bible->BackgrFileName, bible->SlideBackGroundAspectRatio);
    if (text)
        loadMainPicture(miTextBackground, text->BackgrFileName, text->SlideBackGroundAspectRatio);
    if (Params)
        loadMainPicture(miCommonBackground, Params->CommonBackgrFileName, Params->CommonBackGroundAspectRatio);

    // The page's own picture behind the preview.
    showPreviewBackground(pageBackground());
    if (startup) {
        if (const std::shared_ptr<TImage32> preview = DIBImageListMain.Item(miPreviewBackground))
            DIBImageListMain.Assign(miLiveBackground, *preview);
        // The live window may still show another window's pictures (a window
        // made again): it is pointed at this one's before it freezes its picture.
        LinkLiveBackgrounds();
        if (OutScrControl)
            OutScrControl->ShowBackGrImage(StylePanel->LBBackGrFiles->currentRow(), slideBgAspect());
    }
    StepStartupProgress();
}

void TMainForm::ScanPictureFolder(const QString &folder)
{
    BackgroundChoices->AddFolder(folder, Params);
}

int TMainForm::ModeBackgroundIndex(TPluginParams *style, bool startup)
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
    const int index = FindBackgroundIndex(DIBFISlideBG, ExpandDataPath(style->BackgrFileName));
    // Only the start chooses for the operator: a folder added or taken away
    // later never puts another picture behind the slides than the one the
    // background button shows.
    if (startup && (style->BackgrFileName.isEmpty() || index < 0)) {
        // The first picture offered: the list's head is no picture when the
        // template has no background file of its own.
        const int first = BackgroundChoices->FirstPathRow();
        if (first >= 0) {
            style->BackgrFileName = CollapseDataPath(BackgroundChoices->RowPath(first));
            style->SaveBackground();
            return first;
        }
    }
    return index;
}

int TMainForm::FindBackgroundIndex(const TDIBFlowImages *picker, const QString &path) const
{
    return picker ? FindPickerImage(*picker, path) : -1;
}

// ===========================================================================
// Applying a slide background

bool TMainForm::loadLivePicture(const QString &fileName, bool aspectLock, TImage32 &picture) const
{
    const QSize live = LiveWindowSize();
    return LoadImageScaled(ExpandDataPath(fileName), &picture, live.width(), live.height(), aspectLock);
}

bool TMainForm::loadMainPicture(int entry, const QString &fileName, bool aspectLock)
{
    TImage32 picture;
    if (!loadLivePicture(fileName, aspectLock, picture))
        return false;
    DIBImageListMain.Assign(entry, picture);
    return true;
}

void TMainForm::takePageBackground(const QString &fileName, int index)
{
    TPluginParams *style = CurrentPluginParams;
    const bool aspect = slideBgAspect();
    if (index == 0 && fileName.isEmpty()) {
        // The template without own background: black at the live window's size.
        showPreviewBackground(nullptr);
    } else {
        loadMainPicture(miPreviewBackground, fileName, aspect);
    }

    // The page's mode keeps the picture unless it has it already: a plug-in
    // page in its frame, the Bible and Text pages in their entries.
    const int page = MainPageControl->currentIndex();
    TPluginFrame *frame = ActivePluginFrame();
    TPluginParams *mode = frame ? style : page == 0 ? bibleStyle() : page == 1 ? textStyle() : nullptr;
    if (!mode)
        return;
    const bool kept = frame ? index == frame->FBackgroundIndex && bool(frame->FBackgroundAspect) == aspect
                            : index == mode->BackgrPictureIndex && mode->BackgrPictureAspect == aspect;
    if (kept)
        return;
    mode->BackgrFileName = CollapseDataPath(fileName);
    mode->SaveBackground();
    const std::shared_ptr<TImage32> preview = DIBImageListMain.Item(miPreviewBackground);
    if (frame) {
        frame->FBackgroundIndex = index;
        frame->FBackgroundAspect = aspect;
        if (preview)
            frame->SetBackground(*preview);
    } else {
        mode->BackgrPictureIndex = index;
        mode->BackgrPictureAspect = aspect;
        if (preview)
            DIBImageListMain.Assign(page == 0 ? miBibleBackground : miTextBackground, *preview);
    }
}

void TMainForm::forgetPageBackground()
{
    const int page = MainPageControl->currentIndex();
    if (TPluginFrame *frame = ActivePluginFrame())
        frame->FBackgroundIndex = -1;
    else if (TPluginParams *mode = page == 0 ? bibleStyle() : page == 1 ? textStyle() : nullptr)
        mode->BackgrPictureIndex = -1;
}

void TMainForm::ApplySlideBackground(const QString &fileName, int index)
{
    if (index < 0) {
        SelectRowSilently(StylePanel->LBBackGrFiles, -1);
        return;
    }
    SetBgButtonThumbnail(StylePanel->PngSBSelSlideBg, DIBFISlideBG, index, slideBgAspect());
    DIBFISlideBG->HideDialog();
    takePageBackground(fileName, index);
    SelectRowSilently(StylePanel->LBBackGrFiles, index);
}

void TMainForm::LBBackGrFilesClick()
{
    const int row = StylePanel->LBBackGrFiles->currentRow();
    const QString path = BackgroundChoices->RowPath(row);
    // Only the head entry of a template without own background has no path:
    // it stands for black, as its pick in the picker does.
    if (row < 0 || (path.isEmpty() && row != 0))
        return;
    takePageBackground(path, row);
}

// ===========================================================================
// A mode's template

void TMainForm::ShowSchemeBackImages(const QString &scheme, bool withCommon)
{
    {
        const std::scoped_lock pickers(DIBFISlideBG->Lock(), DIBFICommonBG->Lock());
        TListBackImages list(StylePanel->LBBackGrFiles);
        TPickerBackImages slide(DIBFISlideBG);
        TOutScreenSurface::SetSchemeBackImage(&list, &slide, scheme);
        if (withCommon) {
            TPickerBackImages common(DIBFICommonBG);
            TOutScreenSurface::InsertSchemeBackImages(&common);
        }
    }
    DIBFISlideBG->Refresh();
    if (withCommon)
        DIBFICommonBG->Refresh();
}

void TMainForm::ApplySchemeBackground(const QString &scheme)
{
    // The template's own picture when the choices hold it, its head (black)
    // when it has none; a picture elsewhere keeps the selection.
    const QString back = TOutScreenSurface::ReadSchemeBackImg(scheme);
    const int index = back.isEmpty() ? 0
                                     : FindBackgroundIndex(DIBFISlideBG, TOutScreenSurface::GetSchemeFolder(scheme) +
                                                                             QLatin1Char('/') + back);
    if (index >= 0) {
        SelectRowSilently(StylePanel->LBBackGrFiles, index);
        DIBFISlideBG->SetItemIndex(index);
    }
    // The page takes the selection over whatever it had.
    forgetPageBackground();
    LBBackGrFilesClick();
    SetBgButtonThumbnail(StylePanel->PngSBSelSlideBg, DIBFISlideBG, -1, slideBgAspect());
}

// ===========================================================================
// Applying a common background

void TMainForm::loadCommonBackground(const QString &fileName)
{
    const bool aspect = Params && Params->CommonBackGroundAspectRatio;
    if (!SlideForm) {
        loadMainPicture(miCommonBackground, fileName, aspect);
        return;
    }
    TImage32 picture;
    if (!loadLivePicture(fileName, aspect, picture))
        return;
    SlideForm->DIBILCF().Assign(1, picture);
    SlideForm->ChangeCommonBackGr();
}

void TMainForm::ApplyCommonBackground(const QString &fileName, int index)
{
    if (index < 0)
        return;
    const bool aspect = Params && Params->CommonBackGroundAspectRatio;
    SetBgButtonThumbnail(StylePanel->PngSBSelCommonBg, DIBFICommonBG, index, aspect);
    if (Params) {
        Params->CommonBackgrFileName = CollapseDataPath(fileName);
        Params->SaveCommonBackground();
    }
    BackgroundChoices->CommonBgIndex = index;
    DIBFICommonBG->HideDialog();
    if (SlideForm && SlideForm->CrossfadeState == cfIncoming) {
        BackgroundChoices->PendingCommonBgFile = fileName;
        SlideForm->PendingAfterCrossfade = true;
        return;
    }
    loadCommonBackground(fileName);
}

// Called by the live window when its common-background crossfade has ended.
void TMainForm::LoadPendingCommonBackground()
{
    loadCommonBackground(BackgroundChoices->PendingCommonBgFile);
}

// ===========================================================================
// Buttons

void TMainForm::SetBgButtonThumbnail(QAbstractButton *button, TDIBFlowImages *picker, int index, bool aspectLock)
{
    if (index == -1)
        index = picker->ItemIndex();
    const QString file = pickerFile(picker, index);
    TThumbnail *cache = file.isEmpty() ? nullptr : FindFolderThumbnail(file);
    if (!cache) {
        ClearButtonPicture(button);
        return;
    }
    const TImage32 *thumbnail = cache->GetDIBImg(QFileInfo(file).fileName());
    if (thumbnail && aspectLock) {
        const TImage32 letterboxed = LetterboxedThumbnail(*thumbnail, button->width() - 6, button->height() - 6);
        AssignDIBToPngButton(&letterboxed, button);
    } else {
        // Nothing yet while the thumbnail is being made; its arrival puts it here.
        AssignDIBToPngButton(thumbnail, button);
    }
}

void TMainForm::SetPngButtonImage(const QList<QIcon> &list, int index, QAbstractButton *button)
{
    if (!button || index < 0 || index >= list.size())
        return;
    button->setIcon(list[index]);
    button->update();
}

void TMainForm::UpdateSlideBgAspectButton()
{
    SetPngButtonImage(StylePanel->PngILButtBackGr, slideBgAspect() ? 3 : 2, StylePanel->PSBSelSlideBgAspectRatio);
}

void TMainForm::UpdateCommonBgAspectButton()
{
    SetPngButtonImage(StylePanel->PngILButtBackGr, Params && Params->CommonBackGroundAspectRatio ? 3 : 2,
                      StylePanel->PSBSelCommonBgAspectRatio);
}

void TMainForm::PSBSelSlideBgAspectRatioClick()
{
    if (!CurrentPluginParams)
        return;
    CurrentPluginParams->SlideBackGroundAspectRatio = !CurrentPluginParams->SlideBackGroundAspectRatio;
    UpdateSlideBgAspectButton();
    const int index = DIBFISlideBG->ItemIndex();
    if (index >= 0)
        ApplySlideBackground(pickerFile(DIBFISlideBG, index), index);
}

void TMainForm::PSBSelCommonBgAspectRatioClick()
{
    if (!Params)
        return;
    Params->CommonBackGroundAspectRatio = !Params->CommonBackGroundAspectRatio;
    UpdateCommonBgAspectButton();
    const int index = DIBFICommonBG->ItemIndex();
    ApplyCommonBackground(pickerFile(DIBFICommonBG, index), index);
}

void TMainForm::PSBSlideBgToCommonBgClick()
{
    const QString file = pickerFile(DIBFISlideBG, DIBFISlideBG->ItemIndex());
    if (DIBFISlideBG->ItemIndex() < 0)
        return;
    const int index = FindBackgroundIndex(DIBFICommonBG, file);
    if (index < 0)
        return;
    DIBFICommonBG->SetItemIndex(index);
    ApplyCommonBackground(pickerFile(DIBFICommonBG, index), index);
}

void TMainForm::PSBCommonBgToSlideBgClick()
{
    const QString file = pickerFile(DIBFICommonBG, DIBFICommonBG->ItemIndex());
    if (DIBFICommonBG->ItemIndex() < 0)
        return;
    const int index = FindBackgroundIndex(DIBFISlideBG, file);
    if (index < 0)
        return;
    DIBFISlideBG->SetItemIndex(index);
    ApplySlideBackground(pickerFile(DIBFISlideBG, index), index);
}

void TMainForm::NShowBGrImgMediumClick()
{
    if (!Params)
        return;
    Params->showbgrimgmedium = StylePanel->NShowBGrImgMedium->isChecked();
    if (Params->Ini)
        Params->Ini->WriteBool(QStringLiteral("settings"), QStringLiteral("showbgrimgmedium"),
                               Params->showbgrimgmedium);
}

// ===========================================================================
// The pickers

void TMainForm::openPicker(TDIBFlowImages *picker)
{
    const QPoint origin = PreviewArea->Panel2->mapToGlobal(QPoint(0, 0));
    if (picker->GetLastBounds().width() == 0)
        picker->SetInsideBounds(2, 3);
    picker->CreateDlg(this);
    picker->ShowDialog(origin.x() + PreviewArea->Panel2->width() - picker->Width(),
                       origin.y() + PreviewArea->Panel2->height() - picker->Height());
    ProcessMessages();
}

void TMainForm::PngSBSelSlideBgClick()
{
    openPicker(DIBFISlideBG);
}

void TMainForm::PngSBSelCommonBgClick()
{
    openPicker(DIBFICommonBG);
}

void TMainForm::DIBFISlideBGSelectImage(const QString &fileName, int index)
{
    ApplySlideBackground(fileName, index);
}

void TMainForm::DIBFICommonBGSelectImage(const QString &fileName, int index)
{
    ApplyCommonBackground(fileName, index);
}

void TMainForm::DIBFISlideBGDblClick()
{
    DIBFISlideBG->HideDialog();
    ProcessMessages();
    const bool aspect = slideBgAspect();
    if (DIBFISlideBG->ItemIndex() == BackgroundChoices->SlideBgAppliedIndex && aspect != BackgroundChoices->SlideBgAppliedAspect)
        return;
    ShowSlide();
}

void TMainForm::LBBackGrFilesDblClick()
{
    const bool aspect = slideBgAspect();
    if (StylePanel->LBBackGrFiles->currentRow() == BackgroundChoices->SlideBgAppliedIndex && aspect != BackgroundChoices->SlideBgAppliedAspect)
        return;
    ShowSlide();
}

void TMainForm::DIBFICommonBGKeyDown(int &key, Qt::KeyboardModifiers shift)
{
    if (KeyDispatcher)
        KeyDispatcher->Dispatch(QKeyCombination(shift & ~Qt::KeypadModifier, Qt::Key(key)));
}

void TMainForm::DIBFIRefresh()
{
    ScanPictureFolders(false);
}

// ===========================================================================
// Hints

void TMainForm::showButtonHint(QWidget *button, const QPoint &pos, int anchor)
{
    if (button->toolTip().isEmpty())
        return;
    BalloonHint->ActivateHintPos(button, pos, QString(), button->toolTip(), ButtonHintTime, TBalloonHint::biNone,
                                 TBalloonHint::TAnchorPosition(anchor));
}

void TMainForm::PSBPrewievPrevMouseEnter(QWidget *button, const QPoint &pos)
{
    showButtonHint(button, pos, TBalloonHint::apRightDown);
}

void TMainForm::SBShowOutScrMouseEnter(QWidget *button, const QPoint &pos)
{
    showButtonHint(button, pos, TBalloonHint::apLeftDown);
}

void TMainForm::PngSBSelSlideBgMouseMove(QWidget *button, const QPoint &pos)
{
    showButtonHint(button, pos, TBalloonHint::apLeftUp);
}

void TMainForm::PSBPrewievPrevMouseLeave()
{
    BalloonHint->CancelHint();
}

void TMainForm::PngSBSelSlideBgMouseLeave()
{
    BalloonHint->CancelHint();
}

// ===========================================================================
// Thumbnails

void TMainForm::ThumbnailImgLoad(TThumbnail *sender, int index)
{
    StylePanel->LBBackGrFiles->viewport()->update();
    DIBFISlideBG->Refresh();
    DIBFICommonBG->Refresh();
    try {
        const TThumbsList &thumbs = sender->Thumbs();
        if (index < 0 || index >= thumbs.Count())
            return;
        const QString name = thumbs.Strings(index).toLower();
        const auto shows = [&](TDIBFlowImages *picker) {
            const int selected = picker->ItemIndex();
            return selected >= 0 && QFileInfo(pickerFile(picker, selected)).fileName().toLower() == name;
        };
        if (shows(DIBFISlideBG))
            SetBgButtonThumbnail(StylePanel->PngSBSelSlideBg, DIBFISlideBG, -1, slideBgAspect());
        if (shows(DIBFICommonBG))
            SetBgButtonThumbnail(StylePanel->PngSBSelCommonBg, DIBFICommonBG, -1,
                                 Params && Params->CommonBackGroundAspectRatio);
    } catch (const std::exception &) {
        ShowMessageBox(QStringLiteral("ThumbnailImgLoad - ") + ExceptionText(std::current_exception()),
                       QStringLiteral("Error"), MsgIcon::Error, MsgButtons::OK, this);
    }
}
