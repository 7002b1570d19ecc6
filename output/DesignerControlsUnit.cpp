/*
 * Builds the designer's small input controls and keeps a number box and its slider in step. A
 * slider move reaches SliderChanged through valueChanged; typing reaches EditEdited, which moves
 * the slider with its signals blocked and then calls SliderChanged itself. The designer's
 * ProgrammaticUpdate flag, shared by these paths, decides whether the box may be rewritten, and
 * UserEdit whether a change is reported.
 */
#include "output/DesignerControlsUnit.h"

#include "core/ControlClassesUnit.h"
#include "output/SlideConstructUnit.h"
#include "platform/NumberFormat.h"

#include <QAbstractSlider>
#include <QCheckBox>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QSignalBlocker>

#include <algorithm>

TNumberEdit *NewNumberEdit(QWidget *parent, const char *name)
{
    auto *edit = Named(new TNumberEdit(parent), name);
    edit->setFixedWidth(56);
    return edit;
}

TAdvTrackBar *NewTrackBar(QWidget *parent, const char *name, int max)
{
    auto *track = Named(new TAdvTrackBar(Qt::Horizontal, parent), name);
    track->setRange(0, max);
    return track;
}

TUpDown *NewUpDown(QWidget *parent, const char *name, int min, int max)
{
    auto *upDown = Named(new TUpDown(parent), name);
    upDown->setRange(min, max);
    return upDown;
}

void SetCheckedQuietly(QCheckBox *box, bool on)
{
    const QSignalBlocker quiet(box);
    box->setChecked(on);
}

void SetIndexQuietly(QComboBox *box, int index)
{
    const QSignalBlocker quiet(box);
    // An index outside the list, such as 7 among 5 entries, clears the selection.
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
}

void TNumberEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        selectAll();
        event->accept();
        return;
    }
    const QString typed = event->text();
    // Backspace types a control character, which is not printable, so it passes on to QLineEdit. A
    // minus sign or decimal point is swallowed here.
    const bool printable = !typed.isEmpty() && typed.at(0).isPrint();
    if (printable && !std::all_of(typed.begin(), typed.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TPictureBox::showPopup()
{
    // The callback runs before the base class opens the list, so entries it changes are already in
    // place.
    if (OnDropDown)
        OnDropDown();
    QComboBox::showPopup();
}

// The slider is the QObject parent, so the link is deleted with it. The designer is held by
// reference and must outlive the link's use.
TNumberLink::TNumberLink(TSlideConstructorForm &designer, QAbstractSlider *slider, TNumberEdit *edit, int scale,
                         int clampTo, QWidget *focusBack)
    : QObject(slider), Slider(slider), Edit(edit), m_designer(designer), m_scale(scale), m_clampTo(clampTo),
      m_focusBack(focusBack)
{
    connect(slider, &QAbstractSlider::valueChanged, this, [this] { SliderChanged(); });
    // textEdited is not emitted by setText, so the link's own writes to the box do not come back
    // here.
    connect(edit, &QLineEdit::textEdited, this, [this] { EditEdited(); });
}

QString TNumberLink::Text(int position) const
{
    return m_scale == 1 ? QString::number(position) : NumberFormat::FloatToStr(double(position) / m_scale);
}

int TNumberLink::PositionOf(const QString &text) const
{
    // Text that is no number counts as 0. At scale 10, "2.5" becomes position 25.
    const int position = NumberFormat::TruncToInt(NumberFormat::StrToFloatDef(text, 0) * m_scale);
    return std::clamp(position, Slider->minimum(), Slider->maximum());
}

void TNumberLink::Show(int position)
{
    {
        const QSignalBlocker quiet(Slider);
        Slider->setValue(position);
    }
    // The value is read back because the slider may have held the position to its range.
    if (!m_designer.ProgrammaticUpdate)
        Edit->setText(Text(Slider->value()));
}

int TNumberLink::Position() const
{
    return Slider->value();
}

void TNumberLink::SetEnabled(bool on)
{
    Slider->setEnabled(on);
    Edit->setEnabled(on);
}

void TNumberLink::SliderChanged()
{
    if (!m_designer.ProgrammaticUpdate)
        Edit->setText(Text(Slider->value()));
    if (m_designer.UserEdit) {
        if (OnChange)
            OnChange(Slider->value());
        m_designer.MarkModified();
    }
    if (m_focusBack && !m_designer.ProgrammaticUpdate)
        m_focusBack->setFocus();
}

void TNumberLink::EditEdited()
{
    if (Edit->text().isEmpty()) {
        // The 0 is selected so that the next digit replaces it.
        Edit->setText(QStringLiteral("0"));
        Edit->selectAll();
    }
    if (m_clampTo >= 0) {
        const int typed = NumberFormat::TruncToInt(NumberFormat::StrToFloatDef(Edit->text(), 0));
        const int held = std::clamp(typed, 0, m_clampTo);
        // Text is rewritten only when out of range: with a limit of 100, "250" becomes "100".
        if (held != typed)
            Edit->setText(QString::number(held));
    }
    const int position = PositionOf(Edit->text());
    // Typing that leaves the position as it was, such as "05" for "5", reports no change.
    if (position == Slider->value())
        return;
    // Keeps SliderChanged from rewriting the box or moving the focus while the user types; the
    // earlier value returns on leaving the function.
    const QScopedValueRollback pushing(m_designer.ProgrammaticUpdate, true);
    {
        const QSignalBlocker quiet(Slider);
        Slider->setValue(position);
    }
    // The blocked signal could not call this, so it runs exactly once here.
    SliderChanged();
}
