/*
 * Hands tests the preview area's member widgets, menu and actions through a const pointer to the
 * area. The area's constness does not reach what these members point to, so a test can click a
 * button, set a label's text or trigger an action found through a const probe. Each accessor reads
 * the member anew when called and keeps no copy.
 */
#pragma once
// The preview area's own controls as the tests read them. The area keeps
// them to itself; the window reaches it through its interface only.
#include "mainwindow/lists/CoolTabSet.h"
#include "mainwindow/panels/PreviewAreaUnit.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

class PreviewAreaProbe
{
public:
    explicit PreviewAreaProbe(const TPreviewArea *area) : m_area(area) {}
    // Stores the address of the area passed in, so that area has to live as long as the probe is
    // used.
    explicit PreviewAreaProbe(const TPreviewArea &area) : m_area(&area) {}

    QWidget *Panel2() const { return m_area->Panel2; }
    TCoolTabSet *CTSSelectViewport() const { return m_area->CTSSelectViewport; }
    QWidget *PreviewPanel() const { return m_area->PreviewPanel; }
    QToolButton *SBShowOutScr() const { return m_area->SBShowOutScr; }
    QToolButton *SBHideOutScr() const { return m_area->SBHideOutScr; }
    QToolButton *PSBPrewievPrev() const { return m_area->PSBPrewievPrev; }
    QToolButton *PSBPrewievNext() const { return m_area->PSBPrewievNext; }
    QToolButton *PSBAllPrev() const { return m_area->PSBAllPrev; }
    QToolButton *PSBAllNext() const { return m_area->PSBAllNext; }
    QToolButton *PSBBlackScreen() const { return m_area->PSBBlackScreen; }
    QToolButton *PSBBlankSlide() const { return m_area->PSBBlankSlide; }
    QWidget *Panel42() const { return m_area->Panel42; }
    TCoolTabSet *CTSRealViewport() const { return m_area->CTSRealViewport; }
    QWidget *PreviewRealPanel() const { return m_area->PreviewRealPanel; }
    QMenu *PMSelViewport() const { return m_area->PMSelViewport; }
    QAction *NUnDocSlideViewport() const { return m_area->NUnDocSlideViewport; }
    QAction *NDocSlideViewport() const { return m_area->NDocSlideViewport; }
    QLabel *Label3D2() const { return m_area->Label3D2; }
    QLabel *Label3D21() const { return m_area->Label3D21; }
    QLabel *Label3D13() const { return m_area->Label3D13; }

private:
    // Not owned and not checked: the accessors dereference it straight away, so a probe over a
    // null area must not be asked for anything.
    const TPreviewArea *m_area;
};
