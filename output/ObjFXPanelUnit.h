#pragma once
// The template designer's animation panel (PObjFX): the selected object's
// entry animation (fade, scale, move-in direction, length and delay). The
// designer shows it for a selected object and hides it when none is.
#include <QGroupBox>

class QCheckBox;
class QComboBox;
class QLabel;
class QVBoxLayout;
class TAdvTrackBar;
class TNumberEdit;
class TNumberLink;
class TOutScrObjCoord;
class TSlideConstructorForm;
class TUpDown;

// The move-in direction in bits 2-5 of FX.
constexpr int FXDirectionMask = 0x3C;
constexpr int FXDirectionShift = 2;

class TObjFXPanel : public QGroupBox
{
    Q_OBJECT
public:
    TObjFXPanel(TSlideConstructorForm &designer, QWidget *parent);

    // The column its controls go into.
    QVBoxLayout *Column = nullptr;

    // Switches the object's entry animation; every other control of the
    // panel follows it.
    QCheckBox *CBAnimEnabl = nullptr;
    // The direction (0..8) and its caption from FXDirectText.
    QComboBox *CBFXDirect = nullptr;
    QLabel *LFXDirect = nullptr;
    // The start point of a move from a point, shown for that direction only,
    // which cannot be chosen.
    QWidget *PFXDirect = nullptr;
    TUpDown *UDFXMoveFromX = nullptr, *UDFXMoveFromY = nullptr;
    TNumberEdit *EFXMoveFromX = nullptr, *EFXMoveFromY = nullptr;
    QCheckBox *CBFXScale = nullptr;
    TUpDown *UDFXStartScale = nullptr;
    TNumberEdit *EFXStartScale = nullptr;
    QCheckBox *CBFXOpacity = nullptr;
    TAdvTrackBar *TBFXFromOpacity = nullptr, *TBFxTimeLength = nullptr, *TBFxDelay = nullptr;
    TNumberEdit *EFXFromOpacity = nullptr, *EFXTimeLength = nullptr, *EFXDelay = nullptr;

    TNumberLink *MoveFromXLink = nullptr, *MoveFromYLink = nullptr, *StartScaleLink = nullptr;
    TNumberLink *FromOpacityLink = nullptr, *TimeLengthLink = nullptr, *DelayLink = nullptr;

    // Shows the object's animation values; as TObjParamPanel::ShowObject. A
    // direction that cannot be chosen (a move from a point) shows none and
    // becomes none, without marking the template modified.
    void ShowObject(TOutScrObjCoord *obj);

private:
    void CreateControls();
    void Connect();
    // Every control but the switch on or off; switched on, the scale and
    // start-opacity fields follow their boxes.
    void EnableAnimationControls(bool on);
    void ShowDirection(int index);
    void SetFXBit(int bit, bool on);

    TSlideConstructorForm &m_designer;
    QList<QWidget *> m_animationControls;
    QList<QWidget *> m_scaleControls, m_opacityControls;
};
