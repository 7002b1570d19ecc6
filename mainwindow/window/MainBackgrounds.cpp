// The slide and common backgrounds of the main window: the picture scan that
// fills the background list and the two pickers, every mode's and the common
// background found and loaded, the pickers opened from their buttons, a pick
// applied, the aspect and copy buttons, and the thumbnails on the buttons.
#include "mainwindow/window/Main.h"

#include "core/FoldersUnit.h"
#include "core/ParamsUnit.h"
#include "core/PictureUnit.h"
#include "core/ProgressUnit.h"
#include "core/TitleUnit.h"
#include "mainwindow/lists/BalloonHintUnit.h"
#include "mainwindow/panels/BackgroundChoicesUnit.h"
#include "mainwindow/lists/DIBFlowImagesUnit.h"
#include "mainwindow/keys/KeyDispatcherUnit.h"
#include "mainwindow/window/MainPages.h"
#include "mainwindow/panels/PluginBaseUnit.h"
#include "mainwindow/panels/PreviewAreaUnit.h"
#include "mainwindow/window/ReportBoxesUnit.h"
#include "mainwindow/panels/TextStyleUnit.h"
#include "mainwindow/lists/VerseListUnit.h"
#include "mainwindow/lists/cDIBSFlowImages.h"
#include "output/OutScrControlUnit.h"
#include "output/SlideFormUnit.h"
#include "platform/Exceptions.h"
#include "platform/FileUtils.h"
#include "platform/MessageBoxUnit.h"
#include "platform/ThreadUnit.h"

#include <QEnterEvent>
#include <QFileInfo>
#include <QHash>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>

#include <functional>
#include <mutex>

namespace {

// How long a button's balloon stays.
constexpr int ButtonHintTime = 5000;

// The button's hint in the window's balloon on that side of the point.
void showButtonBalloon(TBalloonHint *balloon, QWidget *button, const QPoint &pos, TBalloonHint::TAnchorPosition anchor)
{
    if (button->toolTip().isEmpty())
        return;
    balloon->ActivateHintPos(button, pos, QString(), button->toolTip(), ButtonHintTime, TBalloonHint::biNone, anchor);
}

// The window shows the hints of its slide and background buttons as its
// balloon: on entering the paging buttons right-down, the other slide and
// background buttons left-down, and over the two picture buttons (the only
// ones watched left-up) left-up, following the mouse; leaving a button takes
// the balloon away.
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
        const bool pictureButton = m_anchors.value(button) == TBalloonHint::apLeftUp;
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

// The balloons of the preview's and the background buttons, each on the
// side the button leaves room on: the page buttons of the preview (tags 2 to
// 5, on its left) to the right, the others to the left.
void watchButtonBalloons(TMainForm *window, const TBackgroundChoices &backgrounds, const TPreviewArea &preview)
{
    auto *balloons = new TButtonBalloons(window);
    for (QToolButton *button : preview.SlideButtons()) {
        const int tag = button->property("Tag").toInt();
        balloons->Watch(button, tag >= 2 && tag <= 5 ? TBalloonHint::apRightDown : TBalloonHint::apLeftDown);
    }
    for (QWidget *button : backgrounds.HintButtons())
        balloons->Watch(button, TBalloonHint::apLeftDown);
    for (QWidget *button : backgrounds.PictureButtons()) {
        button->setMouseTracking(true);
        balloons->Watch(button, TBalloonHint::apLeftUp);
    }
}

} // namespace

// ===========================================================================
// Binding

class TMainForm::TWindowBackgroundHost : public TBackgroundHost
{
public:
    explicit TWindowBackgroundHost(TMainForm &form) : m_form(form) {}

    TPluginFrame *ShownFrame() const override { return m_form.ActivePluginFrame(); }
    TBackgroundPage ShownPage() const override
    {
        const int page = m_form.MainPageControl->currentIndex();
        return page == pgBible ? bpBible : page == pgText ? bpText : bpOther;
    }
    TPluginParams *PageStyle(TBackgroundPage page) const override
    {
        return page == bpBible ? m_form.bibleStyle() : page == bpText ? TextPageStyle() : nullptr;
    }
    QList<TPluginFrame *> Frames() const override
    {
        QList<TPluginFrame *> frames;
        if (PluginFrameList)
            for (qsizetype i = 0; i < PluginFrameList->Count(); ++i)
                frames.append(PluginFrameList->Get(i));
        return frames;
    }
    void ForgetLiveBackground() override
    {
        if (m_form.OutScrControl)
            m_form.OutScrControl->ForgetLastBackground();
    }
    void LinkLiveBackgrounds() override { m_form.LinkLiveBackgrounds(); }
    void ShowLiveBackground(int index, bool aspectLock) override
    {
        if (!m_form.OutScrControl)
            return;
        if (const std::optional<QString> failure = m_form.OutScrControl->ShowBackGrImage(index, aspectLock))
            ShowLiveBackgroundFailure(*failure);
    }

private:
    TMainForm &m_form;
};

void TMainForm::BindBackgrounds()
{
    TBackgroundParts parts;
    parts.Pictures = &DIBImageListMain;
    parts.PreviewEntry = miPreviewBackground;
    parts.CommonEntry = miCommonBackground;
    parts.Window = this;
    parts.PickerAnchor = PreviewArea->DialogAnchor();
    parts.LiveEntry = miLiveBackground;
    parts.BibleEntry = miBibleBackground;
    parts.TextEntry = miTextBackground;
    parts.EntryCount = miCount;
    parts.LiveSize = [this] { return LiveWindowSize(); };
    // Both pickers hand on the keys they leave and rescan on their refresh; a
    // picked picture goes to the window's handler of its picker.
    parts.PickerKeyDown = [this](int &key, Qt::KeyboardModifiers shift) { DIBFICommonBGKeyDown(key, shift); };
    parts.PickerRefresh = [this] { DIBFIRefresh(); };
    parts.SlidePicked = [this](const QString &fileName, int index) { DIBFISlideBGSelectImage(fileName, index); };
    parts.CommonPicked = [this](const QString &fileName, int index) { DIBFICommonBGSelectImage(fileName, index); };
    parts.SlidePickerDblClick = [this] { DIBFISlideBGDblClick(); };
    parts.SlidePictureClick = [this] { PngSBSelSlideBgClick(); };
    parts.CommonPictureClick = [this] { PngSBSelCommonBgClick(); };
    parts.SlideAspectClick = [this] { PSBSelSlideBgAspectRatioClick(); };
    parts.CommonAspectClick = [this] { PSBSelCommonBgAspectRatioClick(); };
    parts.SlideToCommonClick = [this] { PSBSlideBgToCommonBgClick(); };
    parts.CommonToSlideClick = [this] { PSBCommonBgToSlideBgClick(); };
    parts.CommonSwitchToggle = [this] { ToggleCommonBackGr(); };
    parts.ListDblClick = [this] { LBBackGrFilesDblClick(); };
    parts.MediumThumbnailsClick = [this] { NShowBGrImgMediumClick(); };
    // The preview draws its background from the list: whatever picks a new
    // one (a picker, a button, a copy arrow, a page or template change) is
    // seen at once, not with the next quote.
    DIBImageListMain.OnChange = [this] {
        if (PreviewForm)
            PreviewForm->Container().Invalidate();
    };
    BackgroundChoices->Attach(std::move(parts), std::make_unique<TWindowBackgroundHost>(*this));
    watchButtonBalloons(this, *BackgroundChoices, *PreviewArea);
}

// ===========================================================================
// The picture scan

void TMainForm::ScanPictureFolders(bool startup)
{
    BackgroundChoices->ScanFolders(startup);
}

// ===========================================================================
// Picks

void TMainForm::ApplySlideBackground(const QString &fileName, int index)
{
    BackgroundChoices->ApplySlideBackground(fileName, index);
}

void TMainForm::LBBackGrFilesClick()
{
    BackgroundChoices->ApplyListSelection();
}

void TMainForm::ApplyCommonBackground(const QString &fileName, int index)
{
    BackgroundChoices->ApplyCommonBackground(fileName, index);
}

// Called by the live window when its common-background crossfade has ended.
void TMainForm::LoadPendingCommonBackground()
{
    BackgroundChoices->LoadPendingCommonBackground();
}

// ===========================================================================
// Buttons

void TMainForm::UpdateSlideBgAspectButton()
{
    BackgroundChoices->ShowSlideAspect();
}

void TMainForm::UpdateCommonBgAspectButton()
{
    BackgroundChoices->ShowCommonAspect();
}

void TMainForm::PSBSelSlideBgAspectRatioClick()
{
    BackgroundChoices->ToggleSlideAspect();
}

void TMainForm::PSBSelCommonBgAspectRatioClick()
{
    BackgroundChoices->ToggleCommonAspect();
}

void TMainForm::PSBSlideBgToCommonBgClick()
{
    BackgroundChoices->CopySlideToCommon();
}

void TMainForm::PSBCommonBgToSlideBgClick()
{
    BackgroundChoices->CopyCommonToSlide();
}

void TMainForm::NShowBGrImgMediumClick()
{
    BackgroundChoices->StoreMediumThumbnailsChoice();
}

// ===========================================================================
// The pickers

void TMainForm::PngSBSelSlideBgClick()
{
    BackgroundChoices->OpenSlidePicker();
}

void TMainForm::PngSBSelCommonBgClick()
{
    BackgroundChoices->OpenCommonPicker();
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
    if (BackgroundChoices->CloseSlidePickerForShow())
        ShowSlide();
}

void TMainForm::LBBackGrFilesDblClick()
{
    if (BackgroundChoices->ListChangesOnlyAspect())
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

void TMainForm::PSBPrewievPrevMouseEnter(QWidget *button, const QPoint &pos)
{
    showButtonBalloon(BalloonHint, button, pos, TBalloonHint::apRightDown);
}

void TMainForm::SBShowOutScrMouseEnter(QWidget *button, const QPoint &pos)
{
    showButtonBalloon(BalloonHint, button, pos, TBalloonHint::apLeftDown);
}

void TMainForm::PngSBSelSlideBgMouseMove(QWidget *button, const QPoint &pos)
{
    showButtonBalloon(BalloonHint, button, pos, TBalloonHint::apLeftUp);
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
    try {
        BackgroundChoices->ThumbnailArrived(sender, index);
    } catch (const std::exception &) {
        ShowMessageBox(QStringLiteral("ThumbnailImgLoad - ") + ExceptionText(std::current_exception()),
                       QStringLiteral("Error"), MsgIcon::Error, MsgButtons::OK, this);
    }
}
