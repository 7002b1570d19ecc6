/*
 * Gives tests direct access to the controls and inner state of a style panel, including the
 * controls it holds in its backgrounds member. A probe wraps a panel pointer and forwards each
 * read to the panel at the moment of the call, so nothing is cached and a probe can be made on the
 * spot inside an expression. It keeps no state beyond that pointer; driving the returned controls
 * is left to the test.
 */
#pragma once
// The style panel's own controls and state as the tests read them. The panel
// keeps them to itself; the window reaches it through its interface only.
#include "mainwindow/panels/StylePanelUnit.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QSlider>
#include <QToolButton>

class StylePanelProbe
{
public:
    // The panel is borrowed, not owned, and not checked for null, so it has to be alive whenever
    // an accessor is called.
    explicit StylePanelProbe(TStylePanel *panel) : m_panel(panel) {}

    QCheckBox *CBPageSubDiv() const { return m_panel->CBPageSubDiv; }
    QCheckBox *CBVersSubDiv() const { return m_panel->CBVersSubDiv; }
    QCheckBox *CBLinkSlides() const { return m_panel->CBLinkSlides; }
    QCheckBox *CBWordWrap() const { return m_panel->CBWordWrap; }
    QWidget *PColors() const { return m_panel->PColors; }
    QToolButton *SBTextColor() const { return m_panel->SBTextColor; }
    QToolButton *SBReferColor() const { return m_panel->SBReferColor; }
    QToolButton *SBOutLineColor() const { return m_panel->SBOutLineColor; }
    QToolButton *SBShadowColor() const { return m_panel->SBShadowColor; }
    QCheckBox *CBOutLineActive() const { return m_panel->CBOutLineActive; }
    QCheckBox *CBShadowActive() const { return m_panel->CBShadowActive; }
    QToolButton *PngSBOpenFontExtSett() const { return m_panel->PngSBOpenFontExtSett; }
    QToolButton *PngSBOpenFontSettSaveAs() const { return m_panel->PngSBOpenFontSettSaveAs; }
    QComboBox *CBAnimScheme() const { return m_panel->CBAnimScheme; }
    QSlider *ATB_GUI_FontSize() const { return m_panel->ATB_GUI_FontSize; }
    // Refers to the panel's own list, so the result must not be kept beyond the panel.
    const QList<QIcon> &PngILFontExtSett() const { return m_panel->PngILFontExtSett; }
    QGroupBox *GBBackGr() const { return m_panel->GBBackGr; }
    QToolButton *PngSBSelSlideBg() const { return m_panel->m_backgrounds.PngSBSelSlideBg; }
    QToolButton *PngSBSelCommonBg() const { return m_panel->m_backgrounds.PngSBSelCommonBg; }
    QToolButton *PngSBShowingBackGr() const { return m_panel->m_backgrounds.PngSBShowingBackGr; }
    QToolButton *PSBCommonBgToSlideBg() const { return m_panel->m_backgrounds.PSBCommonBgToSlideBg; }
    QToolButton *PSBSlideBgToCommonBg() const { return m_panel->m_backgrounds.PSBSlideBgToCommonBg; }
    QToolButton *PSBSelSlideBgAspectRatio() const { return m_panel->m_backgrounds.PSBSelSlideBgAspectRatio; }
    QToolButton *PSBSelCommonBgAspectRatio() const { return m_panel->m_backgrounds.PSBSelCommonBgAspectRatio; }
    QListWidget *LBBackGrFiles() const { return m_panel->m_backgrounds.LBBackGrFiles; }
    QAction *NShowBGrImgMedium() const { return m_panel->m_backgrounds.NShowBGrImgMedium; }
    QToolButton *ColorButton(TStyleColor which) const { return m_panel->ColorButton(which); }
    QCheckBox *SwitchBox(TStyleSwitch which) const { return m_panel->SwitchBox(which); }
    bool MouseOverFontExtButton() const { return m_panel->MouseOverFontExtButton; }
    bool SynchronizingStyle() const { return m_panel->SynchronizingStyle; }
    int LastTemplateIndex() const { return m_panel->LastTemplateIndex; }
    // Refers to the member itself, so a test can assign to it. That works on a const probe because
    // const covers the pointer held here, not the panel it points to.
    auto &AskTemplateName() const { return m_panel->AskTemplateName; }

private:
    TStylePanel *m_panel;
};
