/*
 * Builds and runs the settings controls for the output monitor and its mirrors: a combo box with a
 * small sketch of the desktop, and a ticked list of mirror rows with coordinates. Monitors are
 * read afresh from the system and merged with the values in Params; the OK steps write the choices
 * back. Combo entry 0 is the custom area and entry n is monitor n, while mirror row i belongs to
 * MirrorRecords[i], so rows and records must be added and removed together. Code that fills
 * controls blocks their signals and then calls the handler itself where the display has to follow.
 * Loading needs the lists built before the output monitor is selected.
 */
#include "mainwindow/settings/SettingsMonitorsUnit.h"

#include "core/ControlClassesUnit.h"
#include "core/ControlsUnit.h"
#include "core/ParamsUnit.h"
#include "mainwindow/settings/SettingsPicturesUnit.h"
#include "output/MirrorFormsUnit.h"
#include "output/SlideFormUnit.h"
#include "output/TestScreenUnit.h"
#include "platform/NumberFormat.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

QString monitorsText(TSettingsText index)
{
    return SettingsTextMessages.value(index);
}

// The monitor's own name, by maker and model; empty when it tells none.
QString ownName(const Monitors::TMonitor &monitor)
{
    // The outer trim removes the blank left over when maker or model is missing: an empty maker
    // and "X24" give "X24", and two empty parts give an empty string.
    return (monitor.Manufacturer.trimmed() + QLatin1Char(' ') + monitor.Model.trimmed()).trimmed();
}

// Falls back to the output's name, so a monitor that reports neither maker nor model still gets a
// readable entry.
QString monitorName(const Monitors::TMonitor &monitor)
{
    const QString own = ownName(monitor);
    return own.isEmpty() ? monitor.Name : own;
}

// `caption` "на" the monitor's output, when the caption names the monitor itself.
QString onOutput(const QString &caption, const Monitors::TMonitor &monitor)
{
    // Without a name of its own the monitor is already captioned with monitor.Name, and adding the
    // output would say the same name twice.
    if (ownName(monitor).isEmpty())
        return caption;
    return caption + QLatin1Char(' ') + monitorsText(stOn) + QLatin1Char(' ') + monitor.Name;
}

QString positionText(const QRect &r)
{
    return QStringLiteral("%1, %2").arg(r.left()).arg(r.top());
}

QString sizeText(const QRect &r)
{
    return QStringLiteral("%1 x %2").arg(r.width()).arg(r.height());
}

// The combo box that tells when it is about to drop down.
class TDropDownComboBox : public QComboBox
{
public:
    using QComboBox::QComboBox;
    // Called just before the list opens; an empty function is skipped.
    std::function<void()> OnDropDown;

    // The callback runs before the base class opens the list, so entries it refills are the ones
    // the operator sees.
    void showPopup() override
    {
        if (OnDropDown)
            OnDropDown();
        QComboBox::showPopup();
    }
};

// A spin edit up to 9999 and its caption, which gives it the focus.
QSpinBox *newSpinEdit(const char *name, int minimum, const char *labelName, const QString &caption, QWidget *parent,
                      QLabel *&label)
{
    // The label comes back through the reference parameter, because both the spin edit and its
    // caption are kept as fields. The edit starts at 0, which lies within both ranges used here,
    // from -9999 for positions and from 0 for sizes.
    auto *spin = Named(new QSpinBox(parent), name);
    spin->setRange(minimum, 9999);
    spin->setFixedWidth(58);
    label = NewLabel(labelName, caption, parent, spin);
    return spin;
}

// Creates the button without a picture; the caller sets the icon, at once for the signs and in
// ShowLampPictures for the lamps.
QToolButton *newPictureButton(const char *name, const QString &hint, QWidget *parent)
{
    auto *button = Named(new QToolButton(parent), name);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setIconSize(QSize(16, 16));
    button->setFixedSize(24, 24);
    return button;
}

TPanel *newSketchPanel(const char *name, const QColor &color, QWidget *parent)
{
    auto *panel = Named(new TPanel(parent), name);
    panel->setFrameShape(QFrame::Box);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, color);
    // The frame is drawn in WindowText, so it is chosen against the fill: the output's blue has
    // lightness (0xB8 + 0x28) / 2 = 112 and gets a white frame, the grey sketch with 192 a black
    // one.
    palette.setColor(QPalette::WindowText, color.lightness() < 128 ? Qt::white : Qt::black);
    panel->setPalette(palette);
    // A child widget does not paint its palette's Window colour by itself; without this the panel
    // would show its parent's background.
    panel->setAutoFillBackground(true);
    return panel;
}

QLabel *newSketchLabel(const char *name, QWidget *panel)
{
    auto *label = Named(new QLabel(panel), name);
    QFont font = label->font();
    font.setPointSizeF(6.5);
    label->setFont(font);
    return label;
}

// A plus or minus sign, for adding or deleting a mirror row.
QIcon signPicture(bool plus)
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setPen(QPen(plus ? QColor(0x20, 0x80, 0x20) : QColor(0xB0, 0x20, 0x20), 3, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(2, 8), QPointF(14, 8));
    if (plus)
        p.drawLine(QPointF(8, 2), QPointF(8, 14));
    // Painting has to end before the pixmap is handed to the icon, since a pixmap should not be
    // copied while a painter is active on it.
    p.end();
    return QIcon(picture);
}

// Sets a value without running the valueChanged handlers, which would otherwise treat it as the
// operator's input. The spin edit still clamps the value to its range, so what it shows can differ
// from what was passed.
void setValueSilently(QSpinBox *spin, int value)
{
    const QSignalBlocker block(spin);
    spin->setValue(value);
}

} // namespace

// ===========================================================================
// What the page shows

QString MonitorEntryText(const Monitors::TMonitor &monitor)
{
    const QString name = monitorName(monitor);
    return monitor.Primary ? monitorsText(stPrimary) + QStringLiteral(" - ") + name : name;
}

QString MonitorInfoText(const Monitors::TMonitor &monitor)
{
    return onOutput(monitorName(monitor), monitor);
}

QString MirrorRowCaption(const Monitors::TMonitor &monitor)
{
    return onOutput(MonitorEntryText(monitor), monitor);
}

// Virtual is tested first, so a virtual monitor that is also the primary one is reported as
// virtual.
QString MonitorStatusText(const Monitors::TMonitor &monitor)
{
    if (monitor.Virtual)
        return monitorsText(stVirtual);
    return monitorsText(monitor.Primary ? stPrimary : stNotPrimary);
}

// Turns a combo entry into the monitor number kept in the settings. Entry 0 and -1 (nothing
// chosen) give 0, the custom area; an entry past the monitors stands for the configured number.
// With 2 monitors and 4 configured, entry 2 gives 2 and entry 3 gives 4.
int MonitorNumberOfEntry(int itemIndex, int monitorCount, int configured)
{
    if (itemIndex < 1)
        return 0;
    return itemIndex <= monitorCount ? itemIndex : configured;
}

// The way back from number to entry: with 2 monitors, number 4 gives entry 3, the one after the
// monitors. The result may lie past the end of the combo box, because that extra entry is not
// always there, so callers limit it.
int EntryOfMonitorNumber(int number, int monitorCount)
{
    if (number < 1)
        return 0;
    return number <= monitorCount ? number : monitorCount + 1;
}

// Scales both rectangles by one factor into the sketch and centres them. Two 1920 x 1080 monitors
// side by side in a 112 x 80 sketch span 3840 x 1080; the scale is min(96 / 3840, 64 / 1080) =
// 0.025 and the offsets are 8 and 26.5, which gives panels of 48 x 27 at (8, 26) and (56, 26).
TSketchPanels SketchPanels(const QSize &sketch, const QRect &primary, const QRect &output)
{
    // Desktop coordinates; the right and bottom edges lie outside the rectangles.
    const double minX = std::min(primary.left(), output.left());
    const double minY = std::min(primary.top(), output.top());
    const double maxX = std::max(primary.left() + primary.width(), output.left() + output.width());
    const double maxY = std::max(primary.top() + primary.height(), output.top() + output.height());
    // A span of at least 1 keeps the division below defined when both rectangles are empty, as
    // they are when no monitor is reported.
    const double spanX = std::max(maxX - minX, 1.0);
    const double spanY = std::max(maxY - minY, 1.0);
    // The 16 pixels leave a margin of 8 on both sides along the axis that limits the scale; the
    // smaller factor keeps the proportions and lets the other axis fit too.
    const double scale = std::min((sketch.width() - 16) / spanX, (sketch.height() - 16) / spanY);
    const double offsetX = (sketch.width() - spanX * scale) / 2;
    const double offsetY = (sketch.height() - spanY * scale) / 2;
    const auto place = [&](const QRect &r) {
        return QRect(int((r.left() - minX) * scale + offsetX), int((r.top() - minY) * scale + offsetY),
                     int(r.width() * scale), int(r.height() * scale));
    };
    return {place(primary), place(output)};
}

namespace {

// Pixels between two labels of the sketch.
constexpr int LabelGap = 4;

// A label's places round its panel, the preferred first: inside at the top
// left (its place) or in the middle (its size), then inside at the foot,
// then outside below, above, right and left of the panel.
QList<QRect> labelCandidates(const QRect &panel, const QSize &label, bool centred)
{
    const int w = label.width(), h = label.height();
    // QRect::center() rounds down, which the added 1 makes up for: in a panel 48 wide starting at
    // 56 the centre is 79, and a label 30 wide starts at 65, leaving 9 pixels on either side.
    const int x = centred ? panel.center().x() - w / 2 + 1 : panel.left() + 2;
    const int middle = panel.center().y() - h / 2 + 1;
    // The order is a contract with SketchLabelPlaces, which takes the first free place and treats
    // the entries with index 0 and 1 as the ones inside the panel.
    return {QRect(x, centred ? middle : panel.top() + 1, w, h),
            QRect(x, panel.bottom() - h, w, h),
            QRect(x, panel.bottom() + 2, w, h),
            QRect(x, panel.top() - h - 1, w, h),
            QRect(panel.right() + 2, centred ? middle : panel.top(), w, h),
            QRect(panel.left() - w - 2, centred ? middle : panel.top(), w, h)};
}

} // namespace

// Places the four labels greedily, one after the other, in the sketch's coordinates. A label for
// which no candidate is free gets an empty rectangle, which the caller takes as a sign to hide it.
TSketchLabels SketchLabelPlaces(const QSize &sketch, const TSketchPanels &panels, const QSize &primaryPos,
                                const QSize &primarySize, const QSize &outputPos, const QSize &outputSize)
{
    const QRect area(QPoint(0, 0), sketch);
    QList<QRect> placed;
    const auto place = [&](const QRect &panel, const QSize &label, bool centred, bool primary) {
        if (label.isEmpty())
            return QRect();
        const QList<QRect> candidates = labelCandidates(panel, label, centred);
        for (qsizetype i = 0; i < candidates.size(); ++i) {
            const QRect &r = candidates[i];
            // The first two lie inside the panel: whole, or not there.
            if (!area.contains(r) || (i < 2 && !panel.contains(r)))
                continue;
            // The primary's labels may not touch the output panel even where the two panels
            // overlap; when both cover the same monitor, they have to move outside. The output's
            // labels may lie on the primary panel.
            if (primary && r.intersects(panels.Output))
                continue;
            // Apart by a blank, so that two numbers do not read as one.
            if (std::any_of(placed.cbegin(), placed.cend(),
                            [&](const QRect &o) { return o.adjusted(-LabelGap, -1, LabelGap, 1).intersects(r); }))
                continue;
            // Each placed label limits the ones after it: the gap of 4 means that a label whose
            // last pixel is at x = 40 lets the next one on the same line begin at 45 at the
            // earliest.
            placed.append(r);
            return r;
        }
        return QRect();
    };
    TSketchLabels labels;
    // The order of these four calls is the priority: the output's labels choose first, size before
    // position, and the primary's take what is left.
    labels.OutputSize = place(panels.Output, outputSize, true, false);
    labels.OutputPos = place(panels.Output, outputPos, false, false);
    labels.PrimarySize = place(panels.Primary, primarySize, true, true);
    labels.PrimaryPos = place(panels.Primary, primaryPos, false, true);
    return labels;
}

// Zero is passed as the fallback for text that is no number, and a result of zero or below leaves
// the earlier size in force. So "1024" replaces 800, while an emptied field keeps 800.
int DefaultSizeValue(const QString &field, int before)
{
    const int value = NumberFormat::StrToIntDef(field.trimmed(), 0);
    return value > 0 ? value : before;
}

// ===========================================================================
// The controls

TSettingsMonitors::TSettingsMonitors(TSettingsForm &form) : TSettingsPage(form)
{
    // The index is the lamp's state: the handlers ask for picture 0 when the test window is hidden
    // and 1 when it is shown.
    PngILLBulb = {QIcon(BulbPicture(0)), QIcon(BulbPicture(1))};
    createOutputGroup();
    createMirrorGroup();
}

// Defined here, where TTestScreenForm is a complete type, since the smart pointer FTestScreen has
// to delete one.
TSettingsMonitors::~TSettingsMonitors() = default;

void TSettingsMonitors::createOutputGroup()
{
    GBSlideMonitor = Named(new QGroupBox(QStringLiteral("&Дисплей для слайда:"), Form.TSBasic), "GBSlideMonitor");
    QWidget *group = GBSlideMonitor;

    auto *combo = new TDropDownComboBox(group);
    // Refilling on every opening picks up monitors that were plugged in or removed while the
    // dialog is open.
    combo->OnDropDown = [this] { CBMonitorsDropDown(); };
    CBMonitors = Named<QComboBox>(combo, "CBMonitors");
    // The width follows a minimum of 12 characters instead of the longest entry, so a long monitor
    // name does not widen the group.
    CBMonitors->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    CBMonitors->setMinimumContentsLength(12);
    LMonitors = NewLabel("LMonitors", QStringLiteral("&Дисплей:"), group, CBMonitors);
    PSBMainSlideWin = newPictureButton("PSBMainSlideWin", QStringLiteral("Показать позицию дисплея"), group);
    STStatus = Named(new QLabel(group), "STStatus");
    STMonInfo = Named(new QLabel(group), "STMonInfo");
    // The text contains names reported by the monitor; a label left on automatic detection could
    // read them as rich text.
    STMonInfo->setTextFormat(Qt::PlainText);

    // The pages are picked by index in CBMonitorsChange, so the order in which they are added
    // counts: 0 is Info, 1 is Custom. The stack takes ownership of both pages, which is why they
    // are created without a parent.
    NBScreenParam = Named(new QStackedWidget(group), "NBScreenParam");
    auto *info = Named(new QWidget, "Info");
    STMonPos = Named(new QLabel(info), "STMonPos");
    LMonPos = NewLabel("LMonPos", QStringLiteral("&Расположение:"), info, STMonPos);
    STMonSize = Named(new QLabel(info), "STMonSize");
    LMonSize = NewLabel("LMonSize", QStringLiteral("&Размер:"), info, STMonSize);
    auto *infoColumn = new QVBoxLayout(info);
    infoColumn->setContentsMargins(0, 0, 0, 0);
    infoColumn->setSpacing(2);
    for (QLabel *label : {LMonPos, STMonPos, LMonSize, STMonSize})
        infoColumn->addWidget(label);
    infoColumn->addStretch(1);
    NBScreenParam->addWidget(info);

    auto *custom = Named(new QWidget, "Custom");
    // Positions may be negative because a monitor can lie to the left of or above the desktop's
    // origin.
    JvSECustomLeft =
        newSpinEdit("JvSECustomLeft", -9999, "LCustomLeft", QStringLiteral("&Левый:"), custom, LCustomLeft);
    JvSECustomTop = newSpinEdit("JvSECustomTop", -9999, "LCustomTop", QStringLiteral("&Верх:"), custom, LCustomTop);
    JvSECustomWidth =
        newSpinEdit("JvSECustomWidth", 0, "LCustomWidth", QStringLiteral("&Ширина:"), custom, LCustomWidth);
    JvSECustomHeight =
        newSpinEdit("JvSECustomHeight", 0, "LCustomHeight", QStringLiteral("&Высота:"), custom, LCustomHeight);
    auto *customGrid = new QGridLayout(custom);
    customGrid->setContentsMargins(0, 0, 0, 0);
    customGrid->setVerticalSpacing(2);
    const QList<std::pair<QLabel *, QSpinBox *>> customRows = {{LCustomLeft, JvSECustomLeft},
                                                               {LCustomTop, JvSECustomTop},
                                                               {LCustomWidth, JvSECustomWidth},
                                                               {LCustomHeight, JvSECustomHeight}};
    for (int i = 0; i < customRows.size(); ++i) {
        customGrid->addWidget(customRows[i].first, i, 0);
        customGrid->addWidget(customRows[i].second, i, 1);
    }
    customGrid->setColumnStretch(2, 1);
    NBScreenParam->addWidget(custom);

    GBMonDefSize = Named(new QGroupBox(QStringLiteral("Размеры по умолчанию"), group), "GBMonDefSize");
    EMonDefWidth = Named(new QLineEdit(GBMonDefSize), "EMonDefWidth");
    LMonDefWidth = NewLabel("LMonDefWidth", QStringLiteral("&Ширина:"), GBMonDefSize, EMonDefWidth);
    EMonDefHeight = Named(new QLineEdit(GBMonDefSize), "EMonDefHeight");
    LMonDefHeight = NewLabel("LMonDefHeight", QStringLiteral("&Высота:"), GBMonDefSize, EMonDefHeight);
    auto *defRow = new QHBoxLayout(GBMonDefSize);
    defRow->setContentsMargins(6, 2, 6, 4);
    for (QLineEdit *edit : {EMonDefWidth, EMonDefHeight}) {
        edit->setFixedWidth(48);
        // Key presses go through eventFilter first, which can drop a character before the edit
        // sees it.
        edit->installEventFilter(this);
    }
    defRow->addWidget(LMonDefWidth);
    defRow->addWidget(EMonDefWidth);
    defRow->addSpacing(8);
    defRow->addWidget(LMonDefHeight);
    defRow->addWidget(EMonDefHeight);
    defRow->addStretch(1);

    PanelDemo = newSketchPanel("PanelDemo", QColor(0xC0, 0xC0, 0xC0), group);
    // The fixed size makes PanelDemo->size() right even before the layout has run; the sketch is
    // computed from it while the dialog is still loading.
    PanelDemo->setFixedSize(112, 80);
    PanelMonPrim = newSketchPanel("PanelMonPrim", QColor(0xF4, 0xF4, 0xF4), PanelDemo);
    PanelMonPrim->setToolTip(QStringLiteral("Основной монитор"));
    PanelMonSec = newSketchPanel("PanelMonSec", QColor(0x28, 0x50, 0xB8), PanelDemo);
    PanelMonSec->setToolTip(QStringLiteral("Монитор для Слайда"));
    // The labels lie on the sketch itself, above both panels: a label wider
    // than its panel goes beside it instead of being cut by it.
    LMonPrimPos = newSketchLabel("LMonPrimPos", PanelDemo);
    LMonPrimSize = newSketchLabel("LMonPrimSize", PanelDemo);
    LMonSecPos = newSketchLabel("LMonSecPos", PanelDemo);
    LMonSecSize = newSketchLabel("LMonSecSize", PanelDemo);

    auto *layout = new QGridLayout(GBSlideMonitor);
    layout->setContentsMargins(6, 4, 6, 6);
    layout->setVerticalSpacing(4);
    auto *comboRow = new QHBoxLayout;
    comboRow->addWidget(LMonitors);
    comboRow->addWidget(CBMonitors, 1);
    comboRow->addWidget(PSBMainSlideWin);
    layout->addLayout(comboRow, 0, 0, 1, 2);
    layout->addWidget(STStatus, 1, 0, 1, 2);
    layout->addWidget(STMonInfo, 2, 0, 1, 2);
    layout->addWidget(NBScreenParam, 3, 0);
    layout->addWidget(PanelDemo, 3, 1, Qt::AlignTop | Qt::AlignRight);
    layout->addWidget(GBMonDefSize, 4, 0, 1, 2);
    // An empty row below the controls takes up the spare height, so the rows above stay together
    // at the top.
    layout->setRowStretch(5, 1);

    // Connected last, when every control that CBMonitorsChange touches exists. All four spin edits
    // share one handler, which reads the whole area again.
    connect(CBMonitors, &QComboBox::currentIndexChanged, this, [this] { CBMonitorsChange(); });
    for (QSpinBox *spin : {JvSECustomLeft, JvSECustomTop, JvSECustomWidth, JvSECustomHeight})
        connect(spin, &QSpinBox::valueChanged, this, [this] { JvSECustomTopChange(); });
    connect(PSBMainSlideWin, &QToolButton::clicked, this, [this] { PSBMainSlideWinClick(); });
}

void TSettingsMonitors::createMirrorGroup()
{
    GBDoubleSlide = Named(new QGroupBox(QStringLiteral("&Дублирование слайда на мониторы:"), Form.TabSheet1),
                          "GBDoubleSlide");
    QWidget *group = GBDoubleSlide;

    LVDoubleSlide = Named(new QTreeWidget(group), "LVDoubleSlide");
    LVDoubleSlide->setColumnCount(1);
    LVDoubleSlide->setHeaderHidden(true);
    LVDoubleSlide->header()->setStretchLastSection(true);
    LVDoubleSlide->setRootIsDecorated(false);
    LVDoubleSlide->setSelectionMode(QAbstractItemView::SingleSelection);
    LVDoubleSlide->setItemDelegate(new TGridLineDelegate(LVDoubleSlide));
    PSBAddCustomMonitor =
        newPictureButton("PSBAddCustomMonitor", QStringLiteral("Добавить монитор с ручной настройкой"), group);
    PSBAddCustomMonitor->setIcon(signPicture(true));
    PSBDelCustomMonitor =
        newPictureButton("PSBDelCustomMonitor", QStringLiteral("Удалить монитор с ручной настройкой"), group);
    PSBDelCustomMonitor->setIcon(signPicture(false));
    // Stays disabled until a row with the custom area is selected; rows of real monitors cannot be
    // deleted.
    PSBDelCustomMonitor->setEnabled(false);

    GBDoubleMonCoords = Named(new QGroupBox(QStringLiteral("&Координаты монитора:"), group), "GBDoubleMonCoords");
    QWidget *coords = GBDoubleMonCoords;
    JvSEDoubleMonX = newSpinEdit("JvSEDoubleMonX", -9999, "LDoubleMonX", QStringLiteral("&X ="), coords, LDoubleMonX);
    JvSEDoubleMonY = newSpinEdit("JvSEDoubleMonY", -9999, "LDoubleMonY", QStringLiteral("&Y ="), coords, LDoubleMonY);
    JvSEDoubleMonWidth =
        newSpinEdit("JvSEDoubleMonWidth", 0, "LDoubleMonWidth", QStringLiteral("&Ширина:"), coords, LDoubleMonWidth);
    JvSEDoubleMonHeight = newSpinEdit("JvSEDoubleMonHeight", 0, "LDoubleMonHeight", QStringLiteral("&Высота:"),
                                      coords, LDoubleMonHeight);
    PSBShowDoubleSlideWin = newPictureButton("PSBShowDoubleSlideWin", QStringLiteral("Показать позицию монитора"),
                                             coords);
    // With no row selected there is nothing to show or edit, so the lamp and the spin edits start
    // disabled; LVDoubleSlideClick enables them according to the selected row.
    PSBShowDoubleSlideWin->setEnabled(false);
    for (QSpinBox *spin : {JvSEDoubleMonX, JvSEDoubleMonY, JvSEDoubleMonWidth, JvSEDoubleMonHeight})
        spin->setEnabled(false);
    auto *coordGrid = new QGridLayout(coords);
    coordGrid->setContentsMargins(6, 2, 6, 4);
    coordGrid->setVerticalSpacing(2);
    coordGrid->setHorizontalSpacing(4);
    coordGrid->addWidget(LDoubleMonX, 0, 0);
    coordGrid->addWidget(JvSEDoubleMonX, 0, 1);
    coordGrid->addWidget(LDoubleMonY, 0, 2);
    coordGrid->addWidget(JvSEDoubleMonY, 0, 3);
    coordGrid->addWidget(LDoubleMonWidth, 1, 0);
    coordGrid->addWidget(JvSEDoubleMonWidth, 1, 1);
    coordGrid->addWidget(LDoubleMonHeight, 1, 2);
    coordGrid->addWidget(JvSEDoubleMonHeight, 1, 3);
    coordGrid->setColumnStretch(4, 1);
    coordGrid->addWidget(PSBShowDoubleSlideWin, 0, 5, 2, 1, Qt::AlignVCenter);

    auto *layout = new QGridLayout(GBDoubleSlide);
    layout->setContentsMargins(6, 4, 6, 6);
    layout->setVerticalSpacing(4);
    layout->addWidget(LVDoubleSlide, 0, 0, 3, 1);
    layout->addWidget(PSBAddCustomMonitor, 0, 1);
    layout->addWidget(PSBDelCustomMonitor, 1, 1);
    layout->setRowStretch(2, 1);
    layout->addWidget(GBDoubleMonCoords, 3, 0, 1, 2);

    // The selection signal covers the keyboard and changes by code as well as the mouse. Ticks
    // arrive separately through itemChanged, also for a row that is not selected.
    connect(LVDoubleSlide, &QTreeWidget::itemSelectionChanged, this, [this] { LVDoubleSlideClick(); });
    connect(LVDoubleSlide, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem *item) { LVDoubleSlideChange(item); });
    connect(JvSEDoubleMonX, &QSpinBox::valueChanged, this, [this] { JvSEDoubleMonXChange(); });
    connect(JvSEDoubleMonY, &QSpinBox::valueChanged, this, [this] { JvSEDoubleMonYChange(); });
    connect(JvSEDoubleMonWidth, &QSpinBox::valueChanged, this, [this] { JvSEDoubleMonWidthChange(); });
    connect(JvSEDoubleMonHeight, &QSpinBox::valueChanged, this, [this] { JvSEDoubleMonHeightChange(); });
    connect(PSBShowDoubleSlideWin, &QToolButton::clicked, this, [this] { PSBShowDoubleSlideWinClick(); });
    connect(PSBAddCustomMonitor, &QToolButton::clicked, this, [this] { PSBAddCustomMonitorClick(); });
    connect(PSBDelCustomMonitor, &QToolButton::clicked, this, [this] { PSBDelCustomMonitorClick(); });
}

bool TSettingsMonitors::eventFilter(QObject *watched, QEvent *event)
{
    // Anything but a key press in one of the two default size edits is passed on by returning
    // false.
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (event->type() != QEvent::KeyPress || (edit != EMonDefWidth && edit != EMonDefHeight))
        return false;
    QChar key = TypedChar(static_cast<QKeyEvent *>(event));
    if (key.isNull())
        return false;
    EMonDefKeyPress(edit, key);
    // A character that EMonDefKeyPress has cleared is swallowed by returning true; one left in
    // place goes on to the edit.
    return key.isNull();
}

// ===========================================================================
// Construction and loading

void TSettingsMonitors::PrepareCustomArea()
{
    // Starting values for the custom area, in force until SelectOutputMonitor puts the stored ones
    // in.
    setValueSilently(JvSECustomWidth, 800);
    setValueSilently(JvSECustomHeight, 600);
}

void TSettingsMonitors::CreateTestScreen()
{
    // The window is created hidden; CBMonitorsChange gives it its place and PSBMainSlideWinClick
    // shows it.
    FTestScreen = std::make_unique<TTestScreenForm>();
}

void TSettingsMonitors::BuildMonitorLists()
{
    {
        // Emptying the combo box first drops its selection, so RefreshMonitorList has no earlier
        // choice to restore and ends on the custom area. The mirror list is expected to be empty
        // too: existing custom rows would be carried over and those from Params added after them.
        const QSignalBlocker block(CBMonitors);
        CBMonitors->clear();
    }
    RefreshMonitorList();
    LoadMirrorRows(Params->DoubleMonitors);
}

void TSettingsMonitors::SelectOutputMonitor()
{
    // A configured monitor that is not connected has the entry after the
    // monitors, which the list was built with.
    const int entry = EntryOfMonitorNumber(Params->monitor, m_listedMonitors);
    {
        const QSignalBlocker block(CBMonitors);
        // Limited to the last entry, because the entry for a monitor that is not connected exists
        // only if the list was built with one.
        CBMonitors->setCurrentIndex(std::min(entry, CBMonitors->count() - 1));
    }
    setValueSilently(JvSECustomLeft, Params->CustomLeft);
    setValueSilently(JvSECustomTop, Params->CustomTop);
    setValueSilently(JvSECustomWidth, Params->CustomWidth);
    setValueSilently(JvSECustomHeight, Params->CustomHeight);
    // Called by hand since the signals were blocked, and after the spin edits are filled, because
    // it reads the custom area from them.
    CBMonitorsChange();
}

void TSettingsMonitors::ShowLampPictures()
{
    PSBMainSlideWin->setIcon(PngILLBulb.value(0));
    PSBShowDoubleSlideWin->setIcon(PngILLBulb.value(0));
}

void TSettingsMonitors::LoadSizes()
{
    // The first rectangle is taken as the primary monitor; with no monitor at all an empty one is
    // shown. The new text changes the label's size, so all labels are placed again round the
    // panels as placeSketch last left them.
    LMonPrimSize->setText(sizeText(Monitors::Rects().value(0)));
    placeSketchLabels();
    EMonDefWidth->setText(QString::number(Params->OutScreenWidth));
    EMonDefHeight->setText(QString::number(Params->OutScreenHeight));
}

// ===========================================================================
// OK

void TSettingsMonitors::StoreOutputMonitor()
{
    // For the entry of a monitor that is not connected this returns the number already in Params,
    // so OK does not lose a configured monitor that happens to be unplugged.
    const int number = SelectedMonitorNumber();
    // The default size as it was stored before this OK.
    if (TSettingsHost *host = Form.Host())
        host->SetOutputGeometry(Params->OutScreenWidth, Params->OutScreenHeight, number);
    Params->monitor = number;
}

void TSettingsMonitors::StoreCustomRect()
{
    // The minimum of 320 x 240 is applied here and not as the spin edits' range, so small values
    // can pass while typing. An area of 100 x 600 is stored as 320 x 600, and the edit shows the
    // corrected width.
    if (JvSECustomWidth->value() < 320)
        setValueSilently(JvSECustomWidth, 320);
    if (JvSECustomHeight->value() < 240)
        setValueSilently(JvSECustomHeight, 240);
    Params->CustomLeft = JvSECustomLeft->value();
    Params->CustomTop = JvSECustomTop->value();
    Params->CustomWidth = JvSECustomWidth->value();
    Params->CustomHeight = JvSECustomHeight->value();
}

void TSettingsMonitors::StoreDefaultSize()
{
    // Width and height are judged separately: a bad width keeps the old width but does not stop a
    // new height from being stored.
    Params->OutScreenWidth = DefaultSizeValue(EMonDefWidth->text(), Params->OutScreenWidth);
    Params->OutScreenHeight = DefaultSizeValue(EMonDefHeight->text(), Params->OutScreenHeight);
}

void TSettingsMonitors::StoreMirrors()
{
    // The show flags are dropped, so a test window open at OK is not stored as visible. The list
    // has to be complete before the mirror forms are made from it.
    StoreMirrorRows(Params->DoubleMonitors, false);
    CreateMirrorForms(Params->DoubleMonitors);
    if (SlideForm && SlideForm->isVisible()) {
        SlideForm->ShowMirrors();
        // Handles the pending events at once, so that the mirrors can appear before this returns;
        // other handlers may therefore run during the call.
        QCoreApplication::processEvents();
    }
}

// ===========================================================================
// Destruction

void TSettingsMonitors::FreeTestScreen()
{
    // After this FTestScreen is null, which CBMonitorsChange and PSBMainSlideWinClick check for.
    FTestScreen.reset();
}

void TSettingsMonitors::ClearMirrorRows()
{
    {
        // Clearing the list also clears its selection; unblocked, that would run
        // LVDoubleSlideClick while the rows are gone but the records are still there.
        const QSignalBlocker block(LVDoubleSlide);
        LVDoubleSlide->clear();
    }
    MirrorRecords.clear();
}

// ===========================================================================
// The lists

bool TSettingsMonitors::RefreshMonitorList()
{
    // While this is set, LVDoubleSlideChange ignores ticks, so rebuilding the rows does not alter
    // the records.
    FRefreshingMonitors = true;
    TClassesList<TDoubleMonitor> saved;
    // The rows are saved with their show flags, because LoadMirrorRows below uses them to open
    // again the test windows that were visible.
    StoreMirrorRows(saved, true);

    const int configured = Params ? Params->monitor : 0;
    // The entry is remembered by the monitor it stands for.
    const int remembered = SelectedMonitorNumber();
    const QList<Monitors::TMonitor> monitors = Monitors::List();
    {
        const QSignalBlocker block(CBMonitors);
        CBMonitors->clear();
        CBMonitors->addItem(monitorsText(stCustomArea));
        ClearMirrorRows();
        // Two numberings meet here: the mirror record holds the monitor's index from 0, while the
        // combo entry for the same monitor is one higher, because entry 0 is the custom area.
        for (int i = 0; i < monitors.size(); ++i) {
            CBMonitors->addItem(MonitorEntryText(monitors[i]));
            auto record = std::make_unique<TMirrorTargetScreen>();
            record->Monitor = i;
            addMirrorRow(MirrorRowCaption(monitors[i]), std::move(record));
        }
        // Set before EntryOfMonitorNumber and LoadMirrorRows, which work with the new count. With
        // 2 monitors the combo box holds 3 entries at this point, so a configured number of 3 or
        // more gets the extra one.
        m_listedMonitors = int(monitors.size());
        // One entry for the configured monitor that is not connected: it
        // stands for that number, which OK then keeps.
        if (configured >= CBMonitors->count())
            CBMonitors->addItem(monitorsText(stUnknownMonitor));
        const int entry = EntryOfMonitorNumber(remembered, m_listedMonitors);
        // If the chosen monitor has gone and there is no extra entry, the last entry is taken:
        // with monitor 2 chosen, monitor 1 configured and one monitor left, entry 2 does not exist
        // and entry 1 is selected.
        CBMonitors->setCurrentIndex(entry < CBMonitors->count() ? entry : CBMonitors->count() - 1);
    }
    // Puts the saved ticks and coordinates back on the monitors' rows and appends the custom and
    // unconnected ones again.
    LoadMirrorRows(saved);

    FRefreshingMonitors = false;
    return true;
}

void TSettingsMonitors::StoreMirrorRows(TClassesList<TDoubleMonitor> &list, bool keepShowFlags) const
{
    // The target is emptied first, then receives one copy per record in row order: the monitors,
    // followed by the custom and unconnected rows.
    list.Clear();
    for (const std::unique_ptr<TMirrorTargetScreen> &record : MirrorRecords) {
        TDoubleMonitor *copy = list.AddNew();
        copy->Assign(*record);
        if (!keepShowFlags)
            copy->TestScreenVisible = false;
    }
}

// Expects the monitors' rows to be there already, as RefreshMonitorList leaves them. An entry for
// a listed monitor is written over that monitor's row; the others get a new row at the end. If two
// entries name the same monitor, the later one wins.
void TSettingsMonitors::LoadMirrorRows(const TClassesList<TDoubleMonitor> &list)
{
    const int monitors = m_listedMonitors;
    for (const TDoubleMonitor *entry : list) {
        TMirrorTargetScreen *record = nullptr;
        QTreeWidgetItem *row = nullptr;
        // A negative index (a field that was no number) is as unknown as any
        // monitor that is not connected.
        if (entry->Monitor >= 0 && entry->Monitor < monitors && entry->Monitor < int(MirrorRecords.size())) {
            // The monitors fill the first rows in order, so the monitor's index is also the index
            // of its row and its record.
            row = LVDoubleSlide->topLevelItem(entry->Monitor);
            record = MirrorRecords[size_t(entry->Monitor)].get();
        } else {
            // With two monitors connected, an entry for index 3 gets a row marked as unknown. Its
            // data is kept in the record and stored again on OK, so it survives while the monitor
            // is unplugged.
            const TSettingsText name = entry->Monitor == TDoubleMonitor::CustomRect ? stCustomArea : stUnknownMonitor;
            row = addMirrorRow(monitorsText(name), std::make_unique<TMirrorTargetScreen>());
            record = MirrorRecords.back().get();
        }
        {
            // Needed when BuildMonitorLists calls this directly: FRefreshingMonitors is false
            // then, and the tick would reach LVDoubleSlideChange.
            const QSignalBlocker block(LVDoubleSlide);
            row->setCheckState(0, entry->Enabled ? Qt::Checked : Qt::Unchecked);
        }
        record->Assign(*entry);
        // No button is passed, because the lamp shows the state of the selected row and not of the
        // row being loaded.
        ShowTestScreen(record, nullptr, entry->TestScreenVisible);
    }
}

int TSettingsMonitors::SelectedMonitorNumber() const
{
    return MonitorNumberOfEntry(CBMonitors->currentIndex(), m_listedMonitors, Params ? Params->monitor : 0);
}

QTreeWidgetItem *TSettingsMonitors::addMirrorRow(const QString &caption, std::unique_ptr<TMirrorTargetScreen> record)
{
    auto *row = new QTreeWidgetItem(QStringList{caption});
    row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    // The row is not in the list yet, so ticking it sends no signal. The record is appended before
    // the row, and both at the end, which keeps their indexes equal; the list widget then owns the
    // row.
    row->setCheckState(0, Qt::Unchecked);
    MirrorRecords.push_back(std::move(record));
    const QSignalBlocker block(LVDoubleSlide);
    LVDoubleSlide->addTopLevelItem(row);
    return row;
}

// Returns -1 when nothing is selected or the row has no record, so callers can use any other
// result as an index into both lists.
int TSettingsMonitors::selectedMirrorRow() const
{
    const QList<QTreeWidgetItem *> selected = LVDoubleSlide->selectedItems();
    if (selected.isEmpty())
        return -1;
    const int row = LVDoubleSlide->indexOfTopLevelItem(selected.first());
    return row < int(MirrorRecords.size()) ? row : -1;
}

// A connected monitor is taken at its present bounds and not at the coordinates in the record,
// which may date from another arrangement of the desktop.
QRect TSettingsMonitors::mirrorArea(const TDoubleMonitor &record) const
{
    const QList<QRect> monitors = Monitors::Rects();
    if (record.Monitor >= 0 && record.Monitor < monitors.size())
        return monitors[record.Monitor];
    // The record comes from the settings file as it stands, as for the mirror window itself.
    return Monitors::HeldToDesktop(record.Left, record.Top, record.Width, record.Height);
}

// ===========================================================================
// Test screens

void TSettingsMonitors::ShowTestScreen(TMirrorTargetScreen *record, QToolButton *button, bool show)
{
    // The lamp follows the request even if the record has no test screen. It is repainted at once,
    // without waiting for the event loop, before the window is shown or hidden.
    if (button) {
        button->setIcon(PngILLBulb.value(show ? 1 : 0));
        button->repaint();
    }
    TTestScreenForm *screen = record ? record->TestScreen() : nullptr;
    if (!screen)
        return;
    if (!show) {
        screen->hide();
        return;
    }
    // Worked out anew on every showing, as the monitor may have moved since the last time.
    screen->setGeometry(mirrorArea(*record));
    // Shown before it is placed: the window system puts a window it maps
    // above every other.
    screen->show();
    PlaceBelowDialog(screen, true);
}

void TSettingsMonitors::PlaceBelowDialog(QWidget *window, bool takeFocus)
{
    // The window order is not read back: raising the window and then the
    // dialog leaves the window directly below the dialog, as the live
    // window's restacking does. Neither moves nor takes the activation.
    window->raise();
    Form.raise();
    // Gives the keyboard back to the dialog after a test window has been shown. While the dialog
    // itself is still hidden, as it can be during loading, there is nothing to activate.
    if (takeFocus && Form.isVisible())
        Form.activateWindow();
}

// ===========================================================================
// Handlers

void TSettingsMonitors::CBMonitorsChange()
{
    // Tells three cases apart: the custom area, a connected monitor, and a configured one that is
    // not connected. The monitors are asked for again here, so one unplugged since the list was
    // filled falls into the third case.
    const int entry = CBMonitors->currentIndex();
    const int number = SelectedMonitorNumber();
    const QList<Monitors::TMonitor> monitors = Monitors::List();
    QRect area;
    // Covers entry 0 and also -1, when the combo box has no selection.
    if (entry < 1) {
        NBScreenParam->setCurrentIndex(1);
        // The list above names the custom area already; there is no monitor
        // to describe, so the status lines stay empty.
        STStatus->clear();
        STMonInfo->clear();
        area = QRect(JvSECustomLeft->value(), JvSECustomTop->value(), JvSECustomWidth->value(),
                     JvSECustomHeight->value());
    } else if (number >= 1 && number <= monitors.size()) {
        NBScreenParam->setCurrentIndex(0);
        // The number counts from 1 and the list from 0.
        const Monitors::TMonitor &monitor = monitors[number - 1];
        STMonInfo->setText(MonitorInfoText(monitor));
        STStatus->setText(MonitorStatusText(monitor));
        area = monitor.Bounds;
        STMonPos->setText(QStringLiteral("X = %1, Y = %2").arg(area.left()).arg(area.top()));
        STMonSize->setText(sizeText(area));
    } else {
        NBScreenParam->setCurrentIndex(0);
        for (QLabel *label : {STStatus, STMonPos, STMonSize, STMonInfo})
            label->setText(monitorsText(stNotConnected));
        // The first monitor's bounds stand in, so that the sketch and the test window have some
        // place; the labels below show question marks instead of these numbers.
        area = monitors.value(0).Bounds;
    }
    const bool connected = entry < 1 || (number >= 1 && number <= monitors.size());
    LMonSecPos->setText(connected ? positionText(area) : QStringLiteral("? x ?"));
    LMonSecSize->setText(connected ? sizeText(area) : QStringLiteral("? x ?"));
    placeSketch(area);
    // The window follows even while hidden, so PSBMainSlideWinClick has nothing to do but show it.
    if (FTestScreen)
        FTestScreen->setGeometry(area);
}

void TSettingsMonitors::placeSketch(const QRect &output)
{
    const QRect primary = Monitors::Rects().value(0);
    const TSketchPanels panels = SketchPanels(PanelDemo->size(), primary, output);
    PanelMonPrim->setGeometry(panels.Primary);
    PanelMonSec->setGeometry(panels.Output);
    // On X11 the primary monitor need not lie at the desktop's origin.
    LMonPrimPos->setText(positionText(primary));
    placeSketchLabels();
}

void TSettingsMonitors::placeSketchLabels()
{
    // The labels must have their new sizes before places are sought for them, because the search
    // works with label->size().
    for (QLabel *label : {LMonPrimPos, LMonPrimSize, LMonSecPos, LMonSecSize})
        label->adjustSize();
    const TSketchPanels panels{PanelMonPrim->geometry(), PanelMonSec->geometry()};
    const TSketchLabels places = SketchLabelPlaces(PanelDemo->size(), panels, LMonPrimPos->size(),
                                                   LMonPrimSize->size(), LMonSecPos->size(), LMonSecSize->size());
    const std::pair<QLabel *, QRect> labels[] = {{LMonPrimPos, places.PrimaryPos},
                                                 {LMonPrimSize, places.PrimarySize},
                                                 {LMonSecPos, places.OutputPos},
                                                 {LMonSecSize, places.OutputSize}};
    for (const auto &[label, rect] : labels) {
        // A label without a free place is hidden rather than drawn over another one; it comes back
        // as soon as a later placing finds room.
        label->setVisible(!rect.isEmpty());
        if (rect.isEmpty())
            continue;
        label->setGeometry(rect);
        // Light on the output's dark blue, dark on the primary and the sketch.
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, panels.Output.contains(rect) ? Qt::white : Qt::black);
        label->setPalette(palette);
        // Brings the label above the two panels, which are its siblings in PanelDemo and could
        // cover it.
        label->raise();
    }
}

void TSettingsMonitors::CBMonitorsDropDown()
{
    // Keeps the chosen monitor but sets the entry with signals blocked, which is why the details
    // are updated by the call below.
    RefreshMonitorList();
    // The entry may stand for another monitor now, or the monitor have moved.
    CBMonitorsChange();
}

// Serves all four spin edits of the custom area, so the sketch and the test window move along
// while the operator types.
void TSettingsMonitors::JvSECustomTopChange()
{
    CBMonitorsChange();
}

// The key is passed by reference: a character cleared here is one that eventFilter then keeps from
// the edit.
void TSettingsMonitors::EMonDefKeyPress(QLineEdit *edit, QChar &key)
{
    FilterDigitKey(edit, key, 4);
}

void TSettingsMonitors::PSBMainSlideWinClick()
{
    // The flag is the state the lamp shows; it switches even when there is no test window to show
    // or hide.
    FTestScreenShown = !FTestScreenShown;
    if (FTestScreen) {
        if (FTestScreenShown) {
            FTestScreen->show();
            PlaceBelowDialog(FTestScreen.get(), true);
        } else {
            FTestScreen->hide();
        }
    }
    PSBMainSlideWin->setIcon(PngILLBulb.value(FTestScreenShown ? 1 : 0));
}

// Brings the buttons and spin edits in line with the selected row. It also runs by hand after a
// deletion, where the list's signals were blocked.
void TSettingsMonitors::LVDoubleSlideClick()
{
    const QList<QSpinBox *> spins = {JvSEDoubleMonX, JvSEDoubleMonY, JvSEDoubleMonWidth, JvSEDoubleMonHeight};
    const int row = selectedMirrorRow();
    if (row < 0) {
        PSBDelCustomMonitor->setEnabled(false);
        for (QSpinBox *spin : spins) {
            spin->setEnabled(false);
            setValueSilently(spin, 0);
        }
        PSBShowDoubleSlideWin->setIcon(PngILLBulb.value(0));
        PSBShowDoubleSlideWin->setEnabled(false);
        return;
    }
    TMirrorTargetScreen *record = MirrorRecords[size_t(row)].get();
    // Reads the tick again, so the record agrees with the row even if the tick was set while
    // signals were blocked.
    record->Enabled = LVDoubleSlide->topLevelItem(row)->checkState(0) == Qt::Checked;
    PSBShowDoubleSlideWin->setEnabled(true);
    // Sets the lamp to this row's own state and, if its test window is open, places it anew.
    ShowTestScreen(record, PSBShowDoubleSlideWin, record->TestScreenVisible);

    // Only the custom area can be edited or deleted; a monitor's coordinates come from the system.
    const bool custom = record->Monitor == TDoubleMonitor::CustomRect;
    const bool connected = record->Monitor >= 0 && record->Monitor < Monitors::Count();
    PSBDelCustomMonitor->setEnabled(custom);
    for (QSpinBox *spin : spins)
        spin->setEnabled(custom);
    // A monitor that is not connected shows zeros, but its record is left alone, so the stored
    // coordinates are not lost. For a custom area the shown place may have been held to the
    // desktop; looking at it does not write that back either.
    const QRect shown = custom || connected ? mirrorArea(*record) : QRect(0, 0, 0, 0);
    // Setting these aloud would run takeMirrorSpins after the first value and write the previous
    // row's remaining three numbers into this record.
    setValueSilently(JvSEDoubleMonX, shown.left());
    setValueSilently(JvSEDoubleMonY, shown.top());
    setValueSilently(JvSEDoubleMonWidth, shown.width());
    setValueSilently(JvSEDoubleMonHeight, shown.height());
    // A monitor's record takes the bounds its spin edits show.
    if (connected)
        takeMirrorSpins();
}

void TSettingsMonitors::LVDoubleSlideChange(QTreeWidgetItem *item)
{
    if (FRefreshingMonitors)
        return;
    // Goes by the row that was ticked and not by the selection, since a box can be ticked without
    // its row being selected.
    const int row = LVDoubleSlide->indexOfTopLevelItem(item);
    if (row >= 0 && row < int(MirrorRecords.size()))
        MirrorRecords[size_t(row)]->Enabled = item->checkState(0) == Qt::Checked;
}

// Copies all four values whichever edit changed, then moves the test window. The window's place
// comes from mirrorArea, so for a connected monitor it stays at that monitor's bounds.
void TSettingsMonitors::takeMirrorSpins()
{
    const int row = selectedMirrorRow();
    if (row < 0)
        return;
    TMirrorTargetScreen *record = MirrorRecords[size_t(row)].get();
    record->Left = JvSEDoubleMonX->value();
    record->Top = JvSEDoubleMonY->value();
    record->Width = JvSEDoubleMonWidth->value();
    record->Height = JvSEDoubleMonHeight->value();
    if (TTestScreenForm *screen = record->TestScreen())
        screen->setGeometry(mirrorArea(*record));
}

// This and the three handlers below run for the operator's input; values set by code go through
// setValueSilently and do not get here.
void TSettingsMonitors::JvSEDoubleMonXChange()
{
    takeMirrorSpins();
}

void TSettingsMonitors::JvSEDoubleMonYChange()
{
    takeMirrorSpins();
}

void TSettingsMonitors::JvSEDoubleMonWidthChange()
{
    takeMirrorSpins();
}

void TSettingsMonitors::JvSEDoubleMonHeightChange()
{
    takeMirrorSpins();
}

void TSettingsMonitors::PSBShowDoubleSlideWinClick()
{
    const int row = selectedMirrorRow();
    if (row < 0)
        return;
    TMirrorTargetScreen *record = MirrorRecords[size_t(row)].get();
    // The flag lives in the record, so each row remembers its own test window when the selection
    // moves on or the list is refreshed.
    record->TestScreenVisible = !record->TestScreenVisible;
    ShowTestScreen(record, PSBShowDoubleSlideWin, record->TestScreenVisible);
}

void TSettingsMonitors::PSBAddCustomMonitorClick()
{
    // With a test screen of its own, like every other row, so that its
    // place can be shown before OK.
    auto record = std::make_unique<TMirrorTargetScreen>();
    record->Monitor = TDoubleMonitor::CustomRect;
    record->Left = 0;
    record->Top = 0;
    record->Width = 256;
    record->Height = 256;
    // The record has been moved away after this call and must not be used here again; further
    // changes go through the row.
    QTreeWidgetItem *row = addMirrorRow(monitorsText(stCustomArea), std::move(record));
    // Ticking it enables the record.
    row->setCheckState(0, Qt::Checked);
}

void TSettingsMonitors::PSBDelCustomMonitorClick()
{
    const int row = selectedMirrorRow();
    if (row < 0)
        return;
    {
        const QSignalBlocker block(LVDoubleSlide);
        // Taking the item out of the list leaves it to the caller to delete. Row and record go
        // under the same block, so no handler sees the indexes out of step.
        delete LVDoubleSlide->takeTopLevelItem(row);
        MirrorRecords.erase(MirrorRecords.begin() + row);
        const int count = LVDoubleSlide->topLevelItemCount();
        // Selects the row that moved up, or the new last one: after deleting row 3 of rows 0 to 3,
        // three are left and min(3, 2) selects row 2.
        if (count > 0)
            LVDoubleSlide->setCurrentItem(LVDoubleSlide->topLevelItem(std::min(row, count - 1)));
    }
    // Nothing has been told of the new selection because of the block; this call fills the edits
    // for it, or empties and disables them if the list is now empty.
    LVDoubleSlideClick();
}

void TSettingsMonitors::PCSettingsChange()
{
    // Resets just the button: open test windows and the flags in the records stay as they are, and
    // the next LVDoubleSlideClick restores the lamp for the selected row.
    PSBShowDoubleSlideWin->setEnabled(false);
    PSBShowDoubleSlideWin->setIcon(PngILLBulb.value(0));
}
