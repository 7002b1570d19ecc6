/*
 * Builds the group box that edits the selected object's entry animation and keeps its controls and
 * the object's active TSpriteParam in step. ShowObject carries values from the object to the
 * controls, with the boxes' signals held back. The handlers set up in Connect carry them the other
 * way, and write only while the designer's UserEdit is set and an object is selected. Three
 * controls share the integer FX: bit 0 is the opacity box, bit 1 the scale box and bits 2 to 5 the
 * direction, so each writer has to leave the other bits alone.
 */
#include "output/ObjFXPanelUnit.h"

#include "core/ControlClassesUnit.h"
#include "output/DesignerControlsUnit.h"
#include "output/ObjParamPanelUnit.h"
#include "output/OutScreenUnit.h"
#include "output/SlideConstructUnit.h"
#include "platform/NumberFormat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// The glyphs of the directions that can be chosen: arrows in the direction
// of the motion (0 none, 1 from the left, ... 8 from the bottom left).
const QStringList FXDirectionGlyphs = {
    QStringLiteral("▪"), QStringLiteral("→"), QStringLiteral("↘"), QStringLiteral("↓"), QStringLiteral("↙"),
    QStringLiteral("←"), QStringLiteral("↖"), QStringLiteral("↑"), QStringLiteral("↗"),
};

// A move from a point: its glyph, whose item the box drops when it is made.
constexpr int FXFromPoint = 9;
const QString FromPointGlyph = QStringLiteral("⌖");

} // namespace

// CreateControls has to run before Connect, which dereferences the boxes and links it makes. The
// designer is kept by reference and must outlive the panel.
TObjFXPanel::TObjFXPanel(TSlideConstructorForm &designer, QWidget *parent)
    : QGroupBox(QStringLiteral("&Анимация"), parent), m_designer(designer)
{
    setObjectName(QStringLiteral("PObjFX"));
    // The focus comes back here after a track bar was moved.
    setFocusPolicy(Qt::ClickFocus);
    Column = new QVBoxLayout(this);
    CreateControls();
    Column->addStretch(1);
    Connect();
}

void TObjFXPanel::CreateControls()
{
    const auto label = [this](const char *name, const QString &caption, QWidget *buddy) {
        return NewLabel(name, caption, this, buddy);
    };
    const auto number = [this](const char *name) { return NewNumberEdit(this, name); };
    const auto track = [this](const char *name, int max) { return NewTrackBar(this, name, max); };

    CBAnimEnabl = Named(new QCheckBox(QStringLiteral("&Включить"), this), "CBAnimEnabl");
    Column->addWidget(CBAnimEnabl);

    CBFXDirect = Named(new QComboBox(this), "CBFXDirect");
    QFont arrows = CBFXDirect->font();
    arrows.setBold(true);
    arrows.setPixelSize(17);
    CBFXDirect->setFont(arrows);
    // The item index is the direction number stored in FX, so reordering the glyphs would change
    // the meaning of saved values.
    CBFXDirect->addItems(FXDirectionGlyphs);
    CBFXDirect->addItem(FromPointGlyph);
    // A move from a point cannot be chosen.
    CBFXDirect->removeItem(CBFXDirect->count() - 1);
    LFXDirect = Named(new QLabel(this), "LFXDirect");
    auto *direction = new QHBoxLayout;
    auto *directionLabel = label("LFXDirectCaption", QStringLiteral("&Направление:"), CBFXDirect);
    direction->addWidget(directionLabel);
    direction->addWidget(CBFXDirect);
    direction->addWidget(LFXDirect, 1);
    Column->addLayout(direction);

    PFXDirect = Named(new QWidget(this), "PFXDirect");
    EFXMoveFromX = NewNumberEdit(PFXDirect, "EFXMoveFromX");
    EFXMoveFromY = NewNumberEdit(PFXDirect, "EFXMoveFromY");
    // The positions count tenths, so the range is -100.0 to 200.0 once the handlers in Connect
    // divide by 10.
    UDFXMoveFromX = NewUpDown(PFXDirect, "UDFXMoveFromX", -1000, 2000);
    UDFXMoveFromY = NewUpDown(PFXDirect, "UDFXMoveFromY", -1000, 2000);
    auto *point = new QHBoxLayout(PFXDirect);
    point->setContentsMargins(0, 0, 0, 0);
    for (auto [edit, upDown, caption] : {std::tuple(EFXMoveFromX, UDFXMoveFromX, "X:"),
                                         std::tuple(EFXMoveFromY, UDFXMoveFromY, "Y:")}) {
        point->addWidget(new QLabel(QString::fromLatin1(caption), PFXDirect));
        point->addWidget(edit);
        point->addWidget(upDown);
    }
    point->addStretch(1);
    PFXDirect->hide();
    Column->addWidget(PFXDirect);

    auto *grid = new QGridLayout;
    grid->setColumnStretch(2, 1);
    CBFXScale = Named(new QCheckBox(QStringLiteral("&Масштаб"), this), "CBFXScale");
    EFXStartScale = number("EFXStartScale");
    // The start scale is held in whole units, unlike the tenths of the start point above.
    UDFXStartScale = NewUpDown(this, "UDFXStartScale", 0, 100);
    auto *startScale = label("LFXStartScale", QStringLiteral("&Начальный:"), EFXStartScale);
    grid->addWidget(CBFXScale, 0, 0, 1, 3);
    grid->addWidget(startScale, 1, 0);
    grid->addWidget(EFXStartScale, 1, 1);
    grid->addWidget(UDFXStartScale, 1, 2, Qt::AlignLeft);

    CBFXOpacity = Named(new QCheckBox(QStringLiteral("&Прозрачность"), this), "CBFXOpacity");
    EFXFromOpacity = number("EFXFromOpacity");
    TBFXFromOpacity = track("TBFXFromOpacity", 255);
    auto *fromOpacity = label("LFXFromOpacity", QStringLiteral("Н&ачальная:"), TBFXFromOpacity);
    grid->addWidget(CBFXOpacity, 2, 0, 1, 3);
    grid->addWidget(fromOpacity, 3, 0);
    grid->addWidget(EFXFromOpacity, 3, 1);
    grid->addWidget(TBFXFromOpacity, 3, 2);

    EFXTimeLength = number("EFXTimeLength");
    TBFxTimeLength = track("TBFxTimeLength", 5000);
    EFXDelay = number("EFXDelay");
    TBFxDelay = track("TBFxDelay", 5000);
    auto *timeLength = label("LFXTimeLength", QStringLiteral("&Длительность:"), TBFxTimeLength);
    auto *delay = label("LFXDelay", QStringLiteral("&Задержка:"), TBFxDelay);
    grid->addWidget(timeLength, 4, 0);
    grid->addWidget(EFXTimeLength, 4, 1);
    grid->addWidget(TBFxTimeLength, 4, 2);
    grid->addWidget(delay, 5, 0);
    grid->addWidget(EFXDelay, 5, 1);
    grid->addWidget(TBFxDelay, 5, 2);
    Column->addLayout(grid);

    MoveFromXLink = new TNumberLink(m_designer, UDFXMoveFromX, EFXMoveFromX, 10, -1, nullptr);
    MoveFromYLink = new TNumberLink(m_designer, UDFXMoveFromY, EFXMoveFromY, 10, -1, nullptr);
    StartScaleLink = new TNumberLink(m_designer, UDFXStartScale, EFXStartScale, 1, 100, nullptr);
    FromOpacityLink = new TNumberLink(m_designer, TBFXFromOpacity, EFXFromOpacity, 1, -1, this);
    TimeLengthLink = new TNumberLink(m_designer, TBFxTimeLength, EFXTimeLength, 1, -1, this);
    DelayLink = new TNumberLink(m_designer, TBFxDelay, EFXDelay, 1, -1, this);

    // The captions are in the lists too, so that they grey out together with their fields.
    m_scaleControls = {startScale, EFXStartScale, UDFXStartScale};
    m_opacityControls = {fromOpacity, EFXFromOpacity, TBFXFromOpacity};
    // CBAnimEnabl is left out on purpose: if it were disabled with the rest, the animation could
    // not be switched on again.
    m_animationControls = {directionLabel, CBFXDirect, LFXDirect, PFXDirect, CBFXScale, CBFXOpacity,
                           timeLength,     EFXTimeLength, TBFxTimeLength, delay, EFXDelay, TBFxDelay};
    m_animationControls += m_scaleControls + m_opacityControls;
}

void TObjFXPanel::Connect()
{
    // Gives the parameter set to write to, or null while the designer fills the controls itself or
    // nothing is selected. It is looked up at each event because the selection changes during the
    // panel's life.
    const auto edited = [this]() -> TSpriteParam * {
        return m_designer.UserEdit && m_designer.SelectedObject ? &m_designer.SelectedObject->Active() : nullptr;
    };
    const auto update = [this] { m_designer.Canvas->UpdateObject(m_designer.SelectedObject); };

    connect(CBAnimEnabl, &QCheckBox::toggled, this, [this, edited](bool on) {
        // This stands before the check so that the controls follow the switch even when the change
        // is not the user's.
        EnableAnimationControls(on);
        if (TSpriteParam *p = edited()) {
            p->Animation = on;
            m_designer.MarkModified();
        }
    });
    connect(CBFXDirect, &QComboBox::currentIndexChanged, this, [this, edited](int index) {
        ShowDirection(index);
        if (TSpriteParam *p = edited()) {
            // Only the direction bits are replaced. With FX 7 (both boxes on, direction 1) and
            // index 3, the mask leaves 3 and 3 << 2 adds 12, giving 15. An index of -1 counts as
            // 0; shifted as it is, it would set all the high bits.
            p->FX = (p->FX & ~FXDirectionMask) | (std::max(0, index) << FXDirectionShift);
            m_designer.MarkModified();
        }
    });
    MoveFromXLink->OnChange = [edited, update](int position) {
        if (TSpriteParam *p = edited()) {
            p->MoveFromX = float(position) / 10;
            update();
        }
    };
    MoveFromYLink->OnChange = [edited, update](int position) {
        if (TSpriteParam *p = edited()) {
            p->MoveFromY = float(position) / 10;
            update();
        }
    };
    connect(CBFXScale, &QCheckBox::toggled, this, [this](bool on) {
        for (QWidget *w : std::as_const(m_scaleControls))
            w->setEnabled(on);
        // SetFXBit makes its own check for a user edit, so none is needed here.
        SetFXBit(1, on);
    });
    StartScaleLink->OnChange = [edited, update](int position) {
        if (TSpriteParam *p = edited()) {
            p->FromScale = float(position);
            update();
        }
    };
    connect(CBFXOpacity, &QCheckBox::toggled, this, [this](bool on) {
        for (QWidget *w : std::as_const(m_opacityControls))
            w->setEnabled(on);
        SetFXBit(0, on);
    });
    FromOpacityLink->OnChange = [edited](int position) {
        if (TSpriteParam *p = edited())
            p->FromOpacity = position;
    };
    TimeLengthLink->OnChange = [edited](int position) {
        if (TSpriteParam *p = edited())
            p->TimeLength = position;
    };
    DelayLink->OnChange = [edited](int position) {
        if (TSpriteParam *p = edited())
            p->Delay = position;
    };
}

// Sets or clears one flag of FX and keeps the direction and the other flag. Bit 1 switched on
// turns 12 into 14, and switched off turns 14 back into 12.
void TObjFXPanel::SetFXBit(int bit, bool on)
{
    if (!m_designer.UserEdit || !m_designer.SelectedObject)
        return;
    int &fx = m_designer.SelectedObject->Active().FX;
    fx = on ? fx | (1 << bit) : fx & ~(1 << bit);
    m_designer.MarkModified();
}

// Switched off, everything in the list is disabled and the two boxes do not matter. Switched on,
// the whole list is enabled first and the scale and opacity groups are then set again from their
// boxes. The order counts, because the list contains both groups.
void TObjFXPanel::EnableAnimationControls(bool on)
{
    for (QWidget *w : std::as_const(m_animationControls))
        w->setEnabled(on);
    if (!on)
        return;
    for (QWidget *w : std::as_const(m_scaleControls))
        w->setEnabled(CBFXScale->isChecked());
    for (QWidget *w : std::as_const(m_opacityControls))
        w->setEnabled(CBFXOpacity->isChecked());
}

void TObjFXPanel::ShowDirection(int index)
{
    // An index of -1 means that no direction is selected and clears the caption.
    LFXDirect->setText(index >= 0 ? FXDirectText.value(index) : QString());
    // Only a move from a point has a start point; it cannot be chosen.
    PFXDirect->setVisible(index == FXFromPoint);
}

// Fills the controls from the object's active set; null leaves the panel as it was. The boxes are
// set without signals, so what their handlers would have done to other controls is done here by
// direct calls.
void TObjFXPanel::ShowObject(TOutScrObjCoord *obj)
{
    if (!obj)
        return;
    TSpriteParam &p = obj->Active();
    // For example, FX 0x15 masked with 0x3C is 0x14, and shifted right by 2 it gives direction 5,
    // with the opacity bit still set beside it.
    int direction = (p.FX & FXDirectionMask) >> FXDirectionShift;
    // Four bits can hold 0 to 15 but the box ends at 8, so 9 to 15 are turned away here.
    if (direction >= CBFXDirect->count()) {
        // The box has no such direction: the object has none from now on.
        direction = -1;
        p.FX &= ~FXDirectionMask;
    }
    {
        // Without the blocker the handler would run and, during a user edit, write FX and mark the
        // template modified. It ends with this block, before ShowDirection does the visible part
        // of the handler's work.
        const QSignalBlocker quiet(CBFXDirect);
        CBFXDirect->setCurrentIndex(direction);
    }
    ShowDirection(direction);
    TimeLengthLink->Show(p.TimeLength);
    DelayLink->Show(p.Delay);
    FromOpacityLink->Show(p.FromOpacity);
    // The masks 1 and 2 are the bits 0 and 1 that the two boxes pass to SetFXBit.
    SetCheckedQuietly(CBFXOpacity, p.FX & 1);
    SetCheckedQuietly(CBFXScale, p.FX & 2);
    // The up-down has no place for a fraction, so 37.9 is shown as 37. The object keeps its own
    // value until the user changes the field.
    StartScaleLink->Show(NumberFormat::TruncToInt(p.FromScale));
    MoveFromXLink->Show(UpDownPosition(p.MoveFromX));
    MoveFromYLink->Show(UpDownPosition(p.MoveFromY));
    SetCheckedQuietly(CBAnimEnabl, p.Animation);
    // This comes last because it reads the scale and opacity boxes, which must already show this
    // object.
    EnableAnimationControls(p.Animation);
}
