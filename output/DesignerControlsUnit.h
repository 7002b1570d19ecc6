#pragma once
// The small controls of the template designer's panels: number boxes that
// take digits only, picture boxes that refill themselves when they drop
// down, and the link between a number box and its track bar or up-down.
#include "core/ControlsUnit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QObject>

#include <functional>

class QAbstractSlider;
class QCheckBox;
class TAdvTrackBar;
class TNumberEdit;
class TSlideConstructorForm;
class TUpDown;

// The panels' controls, named: a number box of the panels' width, a
// horizontal track bar from 0, an up-down.
TNumberEdit *NewNumberEdit(QWidget *parent, const char *name);
TAdvTrackBar *NewTrackBar(QWidget *parent, const char *name, int max);
TUpDown *NewUpDown(QWidget *parent, const char *name, int min, int max);

// A value shown from code, without running the control's handler.
void SetCheckedQuietly(QCheckBox *box, bool on);
void SetIndexQuietly(QComboBox *box, int index);

// A number box: only digits, Backspace and Enter get through (keys that type
// nothing, such as the arrows and Delete, still work); Enter selects the
// whole text.
class TNumberEdit : public QLineEdit
{
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

// A combo box that tells before its list drops down.
class TPictureBox : public QComboBox
{
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    std::function<void()> OnDropDown;
    void showPopup() override;
};

// A number box and the track bar or up-down it belongs to. The box shows
// the position divided by the scale (tenths for scale 10). What the user
// types is pushed into the slider at once, with the designer's programmatic
// update on, so that the box being typed into is not rewritten; a slider
// moved by the user writes the box. Either way OnChange gets the new
// position while the designer's user edit is on, and the template is marked
// modified.
class TNumberLink : public QObject
{
public:
    // clampTo >= 0: the box's number is held to 0..clampTo and written back
    // when it was outside. focusBack: where the focus goes after the user
    // moved the slider itself (track bars), none for up-downs.
    TNumberLink(TSlideConstructorForm &designer, QAbstractSlider *slider, TNumberEdit *edit, int scale, int clampTo,
                QWidget *focusBack);

    QAbstractSlider *const Slider;
    TNumberEdit *const Edit;
    std::function<void(int position)> OnChange;

    // The position set from code: no handler runs, and the box is left
    // alone while it is the one pushing a value.
    void Show(int position);
    int Position() const;
    void SetEnabled(bool on);

private:
    // The box's text for a position.
    QString Text(int position) const;
    // The slider's position for the box's text: scaled, truncated and held
    // to the slider's range.
    int PositionOf(const QString &text) const;

    void SliderChanged();
    void EditEdited();

    TSlideConstructorForm &m_designer;
    int m_scale;
    int m_clampTo;
    QWidget *m_focusBack;
};
