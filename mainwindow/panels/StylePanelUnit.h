#pragma once
// The style column of the main window ("Panel19"): the option switches, the
// colour buttons with the outline and shadow switches, the extended font
// settings' buttons, the template list, the background group with its
// picture buttons, and the list font size. The panel builds and owns its
// controls under the names the language files address them by, and does the
// steps of the text style and the template list; the window answers it
// through a host and its handlers hand the operator's steps to it. The
// background group's controls are driven by the background choices. The panel
// edits the active mode's style (CurrentPluginParams) and the copies of it
// that the preview and the live window keep.
#include "mainwindow/panels/TextStyleUnit.h"

#include <QIcon>
#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QListWidget;
class QSlider;
class QToolButton;
class TOutScreenForm;
class TOutScreenSurface;

// The background controls of the style panel, which the panel lays out and
// the background choices (TBackgroundChoices) drive: the slide and the common
// background's pictures, which open their pickers, the common background's
// switch, the aspect and copy buttons, and the background list (never shown)
// with its popup item.
struct TBackgroundControls
{
    QToolButton *PngSBSelSlideBg = nullptr;
    QToolButton *PngSBSelCommonBg = nullptr;
    QToolButton *PngSBShowingBackGr = nullptr;
    QToolButton *PSBCommonBgToSlideBg = nullptr;
    QToolButton *PSBSlideBgToCommonBg = nullptr;
    QToolButton *PSBSelSlideBgAspectRatio = nullptr;
    QToolButton *PSBSelCommonBgAspectRatio = nullptr;
    QListWidget *LBBackGrFiles = nullptr;
    QAction *NShowBGrImgMedium = nullptr;
};

// What the style panel asks of the window it lies in: the preview and the
// window's steps that follow a changed style, the window's parts of showing
// a style and of switching the template, and the operator's steps on the
// panel, which the window's handlers take.
class TStyleHost
{
public:
    virtual ~TStyleHost() = default;

    // The preview (null before the first show).
    virtual TOutScreenForm *Preview() const = 0;
    // The preview's reference lines fitted to its page again.
    virtual void RefitReferences() = 0;
    // The live window's controller takes the font size limits of the style
    // the live window was given.
    virtual void UpdateLiveFontSizeLimits() = 0;
    // The verses action: the page's selection into the preview again.
    virtual void ShowSelectionAgain() = 0;
    // The verse last put into the preview is forgotten (the next verses
    // action puts it again); the verse list drawn again.
    virtual void ForgetPreviewedVerse() = 0;
    virtual void RepaintVerseList() = 0;

    // The controls following the style, in its order: the option switches
    // the shown page allows, whether the module tabs take a second
    // translation, the template's backgrounds at the head of the background
    // choices, and the slide background's aspect button.
    virtual TPageSwitches ShownPageSwitches() const = 0;
    virtual void AllowSecondTranslation(bool allowed) = 0;
    virtual void ShowTemplateBackgrounds(const QString &scheme) = 0;
    virtual void ShowSlideBackgroundAspect() = 0;
    // The active mode switched to the named template: what the preview, the
    // live window, the backgrounds and the settings make of it.
    virtual void SwitchTemplate(const QString &name) = 0;

    // The operator's steps on the panel.
    virtual void ColorClicked(TStyleColor which) = 0;
    // Also a switch set from code that changed (SetSwitch).
    virtual void SwitchClicked(TStyleSwitch which) = 0;
    // The mouse over a colour button or an outline or shadow switch, and off it.
    virtual void HintMoved(QWidget *control, const QPoint &pos) = 0;
    virtual void HintLeft() = 0;
    virtual void FontExtButtonClicked() = 0;
    // The mouse over the extended font settings' open button or off it.
    virtual void FontExtButtonHovered(bool over) = 0;
    virtual void TemplateActivated() = 0;
    // The template list's drop-down closed up.
    virtual void TemplateListClosed() = 0;
    virtual void SaveTemplateClicked() = 0;
    virtual void ListFontStepChanged() = 0;
};

class TStylePanel : public QWidget
{
public:
    explicit TStylePanel(QWidget *parent = nullptr);
    ~TStylePanel() override;

    // The window that answers the panel; the controls are bound to it and
    // the hint controls, the popup's open button and the template list's
    // drop-down watched from here on.
    void SetHost(std::unique_ptr<TStyleHost> host);
    // The host let go while the window goes (the panel outlives the window's
    // members), the extended font settings popup hidden with its handlers
    // let go: nothing reaches the window any more.
    void Unbind();

    // --- colours and switches ----------------------------------------------
    // The surfaces that keep a copy of the style: the live window and the
    // preview, those that exist.
    QList<TOutScreenSurface *> Surfaces() const;
    // A colour into the active style, its swatch and both surfaces' copies.
    void SetColor(TStyleColor which, TColor color);
    // The colour dialog on the active style's colour; on OK the colour set,
    // the preview's texts recoloured (the quotation unless it is the
    // reference colour, the references unless it is the text colour) and the
    // style written. The live window shows it with its next show.
    void PickColor(TStyleColor which);
    // The colour swatches and the outline and shadow switches as the style
    // has them, without running anything.
    void ShowColorsAndSwitches(const TSlideParams &style);
    // The outline or shadow switch clicked: the style and both surfaces take
    // it when it differs (written later) and the preview shows its page again
    // unless synchronising; the popup's sliders follow the switch.
    void TextEffectClicked(TStyleSwitch which);
    // An option switch clicked: the style, and the surfaces' copies where
    // they keep it, take the box's state (page and verse subdivision
    // written at once, linking and word wrap with the next written change),
    // then the verses action unless synchronising. Page subdivision does
    // nothing without a preview or when the preview has it already; page and
    // verse subdivision have the previewed verse forgotten, verse
    // subdivision the verse list drawn again (its caret row follows it).
    void OptionSwitchClicked(TStyleSwitch which);
    // A switch set from code; when it changes, or when `force` and the style
    // differs, the window's click handler runs.
    void SetSwitch(TStyleSwitch which, bool on, bool force);
    // The option switches enabled and forced as the page allows.
    void ApplyPageSwitches(const TPageSwitches &switches);
    // The active mode's style into the controls, the switches' effects short
    // of the verses action and of the preview's new layout: the colours, the
    // switches, the popup's size limits, what the shown page allows, the
    // mode's template with its backgrounds, the popup's sliders, the slide
    // background's aspect button. Nothing without an active style or a host.
    void SyncWithStyle();
    // The active style onto the preview (its font size limits, and unless
    // synchronising its quotation laid out and shown again with the
    // references refitted) and the live window (its controller's size
    // limits following).
    void ApplyStyleToSurfaces();
    // The font part of the active style onto both surfaces.
    void ApplyFontParamToSurfaces();

    // --- the extended font settings popup -----------------------------------
    // The open button clicked: its picture follows it, the popup opens above
    // the colour row or closes.
    void FontExtSettToggled();
    // The mouse over the open button (or off it): the popup losing the focus
    // to it leaves the closing to the button's own click.
    void HoverFontExtButton(bool over);
    // The popup lost the activation: the open button let up and its click
    // handler run, unless the mouse is over the button.
    void FontExtSettDeactivated();
    // The open button shows the popup open (its picture 1) or closed (0).
    void ShowFontExtSettOpen(bool open);

    // --- the template list ----------------------------------------------------
    // The list refilled with the template names, the active mode's selected.
    void FillTemplates();
    // The named template, or the active mode's, selected in the template list
    // (letter case ignored) without running its handler.
    void SelectTemplate(const QString &name);
    void SelectModeTemplate();
    // The operator chose a template: the verses action, then, with an active
    // style and an item chosen, the host switches the mode to it and the item
    // is remembered.
    void TemplateChosen();
    // The active style saved as a template under a name the operator gives
    // (the list's names offered, an existing one replaced only when the
    // operator agrees), its pictures copied along, the list refilled and the
    // template chosen. A name that cannot be saved is told and nothing else
    // happens.
    void SaveTemplateAs();

    // --- the list font size ---------------------------------------------------
    int ListFontStep() const;
    // The slider set without its handler.
    void ShowListFontStep(int step);

    // --- the backgrounds ----------------------------------------------------
    // The background controls, which the background choices drive.
    const TBackgroundControls &BackgroundControls() const { return m_backgrounds; }
    // The background group without a caption: the label over its pictures
    // names it, and a language loaded may have given the group one.
    void BlankBackgroundCaption();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class StylePanelProbe;

    // The colour buttons and the outline and shadow switches: their hints
    // come as balloons at the mouse.
    QList<QWidget *> HintControls() const;
    // The colour button of a colour, the box of a switch.
    QToolButton *ColorButton(TStyleColor which) const;
    QCheckBox *SwitchBox(TStyleSwitch which) const;
    TOutScreenForm *preview() const;

    std::unique_ptr<TStyleHost> m_host;

    // The option switches (TPageSwitches' order).
    QCheckBox *CBPageSubDiv = nullptr;
    QCheckBox *CBVersSubDiv = nullptr;
    QCheckBox *CBLinkSlides = nullptr;
    QCheckBox *CBWordWrap = nullptr;
    // The colour buttons and the outline and shadow switches, over which the
    // extended font settings open.
    QWidget *PColors = nullptr;
    QToolButton *SBTextColor = nullptr;
    QToolButton *SBReferColor = nullptr;
    QToolButton *SBOutLineColor = nullptr;
    QToolButton *SBShadowColor = nullptr;
    QCheckBox *CBOutLineActive = nullptr;
    QCheckBox *CBShadowActive = nullptr;
    QToolButton *PngSBOpenFontExtSett = nullptr;
    QToolButton *PngSBOpenFontSettSaveAs = nullptr;
    QComboBox *CBAnimScheme = nullptr;
    // The background group and its controls.
    QGroupBox *GBBackGr = nullptr;
    TBackgroundControls m_backgrounds;
    QSlider *ATB_GUI_FontSize = nullptr;
    // The open button's pictures: 0 while it is up, 1 while it is down.
    QList<QIcon> PngILFontExtSett;
    // The mouse is over the open button.
    bool MouseOverFontExtButton = false;
    // Set while the controls are set from the style: the switches' effects
    // run, the verses action and the preview's new layout wait.
    bool SynchronizingStyle = false;
    // The template list's item of the last switch; -1 before the first.
    int LastTemplateIndex = -1;
    // The template name asked when saving as a template (caption, prompt,
    // the name, the template names offered); true on OK. Tests answer it.
    std::function<bool(const QString &caption, const QString &prompt, QString &name, const QStringList &names)>
        AskTemplateName;
};
