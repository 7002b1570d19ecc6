#pragma once
// The template designer's animation panel (PObjFX): the selected object's
// entry animation (fade, scale, move-in direction, length and delay). The
// designer shows it for a selected object and hides it when none is.
#include <QGroupBox>

class QVBoxLayout;
class TOutScrObjCoord;
class TSlideConstructorForm;

class TObjFXPanel : public QGroupBox
{
    Q_OBJECT
public:
    TObjFXPanel(TSlideConstructorForm &designer, QWidget *parent);

    // The column its controls go into.
    QVBoxLayout *Column = nullptr;

    // Shows the object's animation values; as TObjParamPanel::ShowObject.
    void ShowObject(TOutScrObjCoord *obj);

protected:
    TSlideConstructorForm &m_designer;
};
