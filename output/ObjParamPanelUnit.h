#pragma once
// The template designer's parameter panel (PObjParam): a scroll box in which
// the selected object's name, scenes, size, place, anchoring, opacity and
// shadow are edited, with a page notebook below them whose page follows the
// object's type (text alignment, outline and colours for texts, picture and
// mask for pictures). The designer shows it for a selected object and hides
// it when none is.
#include <QScrollArea>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class TAdvTrackBar;
class TNumberEdit;
class TNumberLink;
class TOutScrObjCoord;
class TPictureBox;
class TSlideConstructorForm;
class TUpDown;

// Pages of NBObjParam.
enum TObjParamPage : int { oppNone = 0, oppLabel = 1, oppImage = 2, oppQuoteRef = 3 };
// The notebook's page for an object type.
int ObjParamPageOf(int type);

// Positions of a control for a stored value: the up-downs round as
// trunc(value x 10 + 0.55555); a track bar takes trunc(value x scale), read
// a hair above the value so that a position set earlier (stored as
// position / scale, a float a little below it) comes back the same.
int UpDownPosition(float value);
int TrackBarPosition(float value, float scale);

class TObjParamPanel : public QScrollArea
{
    Q_OBJECT
public:
    TObjParamPanel(TSlideConstructorForm &designer, QWidget *parent);

    // The panel's title ("&Параметры") and the column its controls go into.
    QLabel *Title = nullptr;
    QVBoxLayout *Column = nullptr;

    QLineEdit *EObjName = nullptr;
    QCheckBox *CBEnableVariant = nullptr;
    TUpDown *UDObjWidth = nullptr, *UDObjHeight = nullptr, *UDObjIndentX = nullptr, *UDObjIndentY = nullptr;
    TNumberEdit *EObjWidth = nullptr, *EObjHeight = nullptr, *EObjIndentX = nullptr, *EObjIndentY = nullptr;
    // Align = horizontal index + 4 x vertical index.
    QComboBox *CBObjAlignX = nullptr, *CBObjAlignY = nullptr;
    TAdvTrackBar *TBObjOpacity = nullptr;
    TNumberEdit *EObjOpacity = nullptr;
    // Texts: the style's shadow; free texts and pictures: their own (the box
    // ticked and disabled).
    QCheckBox *CBObjShadowActive = nullptr;
    TAdvTrackBar *TBObjShadowOffset = nullptr, *TBObjShadowBlur = nullptr, *TBObjShadowOpacity = nullptr;
    TNumberEdit *EObjShadowOffset = nullptr, *EObjShadowBlur = nullptr, *EObjShadowOpacity = nullptr;
    QLabel *LObjShadowOffset = nullptr, *LObjShadowBlur = nullptr, *LObjShadowOpacity = nullptr;
    QToolButton *SBObjShadowColor = nullptr;
    // The quotation's or the references' colour in the style, a free text's
    // own; the page arrows show the quotation's without changing it.
    QToolButton *SBObjTextColor = nullptr;
    QLabel *LObjTextColor = nullptr;

    QStackedWidget *NBObjParam = nullptr;
    // "QuoteRef": text alignment and layout, the style's outline.
    QComboBox *CBTextAlignX = nullptr, *CBTextAlignY = nullptr;
    QCheckBox *CBObjOutLineActive = nullptr;
    TAdvTrackBar *TBObjOutlineWidth = nullptr;
    TNumberEdit *EObjOutlineWidth = nullptr;
    QToolButton *SBObjOutLineColor = nullptr;
    // "Image": the picture and its mask, files of the template's folder.
    TPictureBox *CBImageFile = nullptr, *CBImageMaskFile = nullptr;
    QToolButton *SBImportImageFile = nullptr, *SBImportMaskFile = nullptr;

    // Shows the object's values in the controls; the designer has its user
    // edit off meanwhile. A control the user changes writes into the shown
    // parameter set of the designer's selected object (or the canvas's
    // style), then lets the canvas lay the object out again
    // (TOutScreenSurface::UpdateObject), which reports the change to the
    // designer (the template is then modified).
    void ShowObject(TOutScrObjCoord *obj);
    // The alignment boxes filled from their message tables.
    void FillAlignBoxes();

    TNumberLink *WidthLink = nullptr, *HeightLink = nullptr, *IndentXLink = nullptr, *IndentYLink = nullptr;
    TNumberLink *OpacityLink = nullptr, *OutlineLink = nullptr;
    // By the track bars' Tag: 0 offset, 1 blur, 2 opacity.
    TNumberLink *ShadowLinks[3] = {};

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void CreateControls(QWidget *content);
    void Connect();
    // The three shadow track bars, their boxes and labels.
    void EnableShadowControls(bool on);
    void ShadowTrackChange(int tag, int position);
    void ChooseColor(QToolButton *button);
    // The swatches of the three colour buttons for the shown object.
    void ShowColors(const TOutScrObjCoord *obj);
    // The wheel over the panel: scrolled by 5 unless a combo box or track
    // bar of the panel has the focus, which then takes it.
    bool Wheel(QWheelEvent *event, QObject *target);

    TSlideConstructorForm &m_designer;
    // The colours the buttons show (0x00BBGGRR).
    quint32 m_textColor = 0, m_outlineColor = 0, m_shadowColor = 0;
};
