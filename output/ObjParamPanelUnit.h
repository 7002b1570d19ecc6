#pragma once
// The template designer's parameter panel (PObjParam): a scroll box in which
// the selected object's name, scenes, size, place, anchoring, opacity and
// shadow are edited, with a page notebook below them whose page follows the
// object's type. The designer shows it for a selected object and hides it
// when none is.
#include <QScrollArea>

class QLabel;
class QVBoxLayout;
class TOutScrObjCoord;
class TSlideConstructorForm;

class TObjParamPanel : public QScrollArea
{
    Q_OBJECT
public:
    TObjParamPanel(TSlideConstructorForm &designer, QWidget *parent);

    // The panel's title ("&Параметры") and the column its controls go into.
    QLabel *Title = nullptr;
    QVBoxLayout *Column = nullptr;

    // Shows the object's values in the controls; the designer has its user
    // edit off meanwhile. A control the user changes writes into the shown
    // parameter set of the designer's selected object (or the canvas's
    // style), then lets the canvas lay the object out again
    // (TOutScreenSurface::UpdateObject), which reports the change to the
    // designer (the template is then modified).
    void ShowObject(TOutScrObjCoord *obj);

protected:
    TSlideConstructorForm &m_designer;
};
