#pragma once
// The style column of the main window ("Panel19"): the option switches, the
// colour buttons with the outline and shadow switches, the extended font
// settings' buttons, the template list, the background group with its
// picture buttons, and the list font size. The panel builds and owns its
// controls under the names the language files address them by; the window
// binds the operator's handlers to them and fills them from the mode's style.
#include "mainwindow/TextStyleUnit.h"

#include <QIcon>
#include <QList>
#include <QWidget>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QListWidget;
class QSlider;
class QToolButton;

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
};
