#pragma once
// The style column of the main window ("Panel19"): the option switches, the
// colour buttons with the outline and shadow switches, the extended font
// settings' buttons, the template list, the background group with its
// picture buttons, and the list font size. The panel builds and owns its
// controls under the names the language files address them by; the window
// binds the operator's handlers to them and fills them from the mode's style.
// The panel edits the active mode's style (CurrentPluginParams) and the
// copies of it that the preview and the live window keep.
#include "mainwindow/TextStyleUnit.h"

#include <QIcon>
#include <QList>
#include <QWidget>

#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QListWidget;
class QSlider;
class QToolButton;
class TOutScreenForm;
class TOutScreenSurface;

class TStylePanel : public QWidget
{
public:
    explicit TStylePanel(QWidget *parent = nullptr);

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
    // The backgrounds: the slide and the common background's pictures, which
    // open their pickers, the common background's switch, the aspect and copy
    // buttons, and the background list (never shown) with its popup item.
    QGroupBox *GBBackGr = nullptr;
    QToolButton *PngSBSelSlideBg = nullptr;
    QToolButton *PngSBSelCommonBg = nullptr;
    QToolButton *PngSBShowingBackGr = nullptr;
    QToolButton *PSBCommonBgToSlideBg = nullptr;
    QToolButton *PSBSlideBgToCommonBg = nullptr;
    QToolButton *PSBSelSlideBgAspectRatio = nullptr;
    QToolButton *PSBSelCommonBgAspectRatio = nullptr;
    QListWidget *LBBackGrFiles = nullptr;
    QAction *NShowBGrImgMedium = nullptr;
    QSlider *ATB_GUI_FontSize = nullptr;
    // Pictures of the background buttons: the common background's switch 0
    // off and 1 on, the aspect buttons 2 unlocked and 3 locked.
    QList<QIcon> PngILButtBackGr;

    // The colour buttons and the outline and shadow switches: their hints
    // come as balloons at the mouse.
    QList<QWidget *> HintControls() const;
    // The colour button of a colour, the box of a switch.
    QToolButton *ColorButton(TStyleColor which) const;
    QCheckBox *SwitchBox(TStyleSwitch which) const;

    // The extended font settings' open button shows the popup open (its
    // picture 1) or closed (0).
    void ShowFontExtSettOpen(bool open);
    // The open button's pictures: 0 while it is up, 1 while it is down.
    QList<QIcon> PngILFontExtSett;
    // The mouse is over the open button: the popup losing the focus to it
    // leaves the closing to the button's own click.
    bool MouseOverFontExtButton = false;

    // Set while the controls are set from the style: the switches' effects
    // run, the verses action and the preview's new layout wait.
    bool SynchronizingStyle = false;
    // The template list's item of the last switch; -1 before the first.
    int LastTemplateIndex = -1;

    // What the window hands the panel: the preview (null before the first
    // show), the refit of the preview's reference lines, its click handler of
    // each switch, the hover hints of the colour buttons and switches, the
    // mouse over the popup's open button, and the template list closing up.
    // Unbind empties them while the window goes (the panel outlives the
    // window's members), and hides the extended font settings popup with its
    // handlers let go.
    std::function<TOutScreenForm *()> Preview;
    std::function<void()> RefitReferences;
    std::function<void(TStyleSwitch)> OnSwitchClick;
    std::function<void(QWidget *control, const QPoint &pos)> OnHintMove;
    std::function<void()> OnHintLeave;
    std::function<void(bool over)> OnFontExtButtonHover;
    std::function<void()> OnTemplateCloseUp;
    // The template name asked when saving as a template (caption, prompt,
    // the name, the template names offered); true on OK. Tests answer it.
    std::function<bool(const QString &caption, const QString &prompt, QString &name, const QStringList &names)>
        AskTemplateName;
    // The hint controls, the popup's open button and the template list's
    // drop-down watched by the panel for the handlers above.
    void WatchControls();
    void Unbind();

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
    // A switch set from code; when it changes, or when `force` and the style
    // differs, the window's click handler runs.
    void SetSwitch(TStyleSwitch which, bool on, bool force);
    // The option switches enabled and forced as the page allows.
    void ApplyPageSwitches(const TPageSwitches &switches);
    // The named template, or the active mode's, selected in the template list
    // (letter case ignored) without running its handler.
    void SelectTemplate(const QString &name);
    void SelectModeTemplate();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
