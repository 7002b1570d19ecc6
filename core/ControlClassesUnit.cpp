/*
 * Defines a few custom-painted widgets and a walk that finds every translatable text of a window
 * under a stable key. The walk lists a container's direct children, classifies each through one
 * ordered table, and turns its texts into key records handed to Text; nested containers are walked
 * in turn, and menus and file dialogs go to Component at the end. A key record also says where its
 * text lives (an action, an indexed part or the widget itself), and the caption and hint functions
 * near the end use that to read or write it. Class tests, key building and these accessors
 * therefore have to agree: a new kind of part needs a change in each.
 */
#include "core/ControlClassesUnit.h"

#include "core/ControlsUnit.h"
#include "core/LocalizeUnit.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFontComboBox>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStyleOption>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidgetAction>

// --- the small control classes ---

TFrame::TFrame(QWidget *parent) : QFrame(parent) {}

TPanel::TPanel(QWidget *parent) : QFrame(parent)
{
    // The caption is the window title, which Qt does not draw for a child widget; paintEvent does,
    // so a changed title has to trigger a repaint.
    connect(this, &QWidget::windowTitleChanged, this, qOverload<>(&QWidget::update));
}

// The gradient is drawn only while both colours are valid, so passing an invalid QColor switches
// it off.
void TPanel::SetGradient(const QColor &top, const QColor &bottom)
{
    m_top = top;
    m_bottom = bottom;
    update();
}

void TPanel::SetColor(const QColor &color)
{
    m_color = color;
    update();
}

void TPanel::SetParentBackground(bool on)
{
    m_parentBackground = on;
    update();
}

// Layers go from back to front: flat colour, gradient, frame, caption. Each painter is gone before
// the next one starts, because a widget can have only one active painter at a time and QFrame
// opens its own.
void TPanel::paintEvent(QPaintEvent *event)
{
    if (!m_parentBackground && m_color.isValid())
        QPainter(this).fillRect(rect(), m_color);
    if (m_top.isValid() && m_bottom.isValid()) {
        QPainter p(this);
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, m_top);
        gradient.setColorAt(1, m_bottom);
        p.fillRect(rect(), gradient);
    }
    QFrame::paintEvent(event);
    if (!windowTitle().isEmpty()) {
        QPainter p(this);
        p.drawText(contentsRect(), Qt::AlignCenter, windowTitle());
    }
}

TRadioGroup::TRadioGroup(QWidget *parent) : QGroupBox(parent)
{
    // Giving the layout this parent installs it, which SetItems relies on when it adds buttons
    // through layout().
    new QVBoxLayout(this);
}

QStringList TRadioGroup::Items() const
{
    QStringList items;
    for (const QRadioButton *button : m_buttons)
        items << button->text();
    return items;
}

// Replaces all buttons, so the checked state is lost and ItemIndex returns -1 until one is checked
// again. Deleting a button also takes it out of the layout.
void TRadioGroup::SetItems(const QStringList &items)
{
    qDeleteAll(m_buttons);
    m_buttons.clear();
    for (const QString &text : items) {
        auto *button = new QRadioButton(text, this);
        const int index = int(m_buttons.size());
        // The position is captured by value and stays right because buttons are only ever replaced
        // as a whole. clicked is not emitted by setChecked, so SetItemIndex does not cause
        // itemClicked.
        connect(button, &QAbstractButton::clicked, this, [this, index] { emit itemClicked(index); });
        layout()->addWidget(button);
        m_buttons.append(button);
    }
}

QString TRadioGroup::ItemText(int index) const
{
    return index >= 0 && index < m_buttons.size() ? m_buttons[index]->text() : QString();
}

void TRadioGroup::SetItemText(int index, const QString &text)
{
    if (index >= 0 && index < m_buttons.size())
        m_buttons[index]->setText(text);
}

int TRadioGroup::ItemIndex() const
{
    for (int i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i]->isChecked())
            return i;
    return -1;
}

// An index past the last button matches none of them and clears the group just as -1 does.
void TRadioGroup::SetItemIndex(int index)
{
    for (int i = 0; i < m_buttons.size(); ++i) {
        // Exclusivity would keep one button checked; -1 clears them all.
        m_buttons[i]->setAutoExclusive(false);
        m_buttons[i]->setChecked(i == index);
        m_buttons[i]->setAutoExclusive(true);
    }
}

void TLabel3D::SetAngle(double degrees)
{
    m_angle = degrees;
    update();
}

void TLabel3D::paintEvent(QPaintEvent *event)
{
    // Unrotated text is left to QLabel, with its own alignment and wrapping; rotated text is
    // always centred in the widget.
    if (m_angle == 0) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(palette().color(foregroundRole()));
    // Moving the origin to the middle before turning makes the text rotate about the widget's
    // centre. In a 100 by 20 label the origin is at (50, 10), and a text of 60 by 12 is then drawn
    // from (-30, -6).
    p.translate(width() / 2.0, height() / 2.0);
    p.rotate(-m_angle); // Qt turns clockwise for positive degrees
    const QSize text = fontMetrics().size(0, this->text());
    p.drawText(QRectF(-text.width() / 2.0, -text.height() / 2.0, text.width(), text.height()), Qt::AlignCenter,
               this->text());
}

void TDIBImage::SetPicture(const QImage &picture)
{
    m_picture = picture;
    update();
}

void TDIBImage::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Stretches the picture to the whole widget without keeping its proportions.
    p.drawImage(rect(), m_picture);
}

void TDIBContainer::SetTile(const QImage &tile)
{
    m_tile = tile;
    update();
}

void TDIBContainer::paintEvent(QPaintEvent *)
{
    if (m_tile.isNull())
        return;
    QPainter p(this);
    // A brush made from an image repeats it, so the tile fills the widget at its own size.
    p.fillRect(rect(), QBrush(m_tile));
}

TUpDown::TUpDown(QWidget *parent) : QAbstractSlider(parent)
{
    setOrientation(Qt::Vertical);
    setFocusPolicy(Qt::StrongFocus);
    // A fixed policy keeps layouts at exactly the size that sizeHint returns.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize TUpDown::sizeHint() const
{
    return QSize(17, 22);
}

void TUpDown::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int half = height() / 2;
    // With an odd height the lower half gets the spare pixel: 23 splits into 11 and 12.
    const QRect halves[2] = {QRect(0, 0, width(), half), QRect(0, half, width(), height() - half)};
    for (int i = 0; i < 2; ++i) {
        // The same sign is used in m_pressed: 1 for the upper half, -1 for the lower, 0 when
        // nothing is held.
        const int arrow = i == 0 ? 1 : -1;
        QStyleOptionButton button;
        button.initFrom(this);
        button.rect = halves[i];
        button.state |= m_pressed == arrow ? QStyle::State_Sunken : QStyle::State_Raised;
        // An arrow that cannot move the value any further is drawn disabled, although the control
        // itself stays enabled.
        const bool atEnd = arrow > 0 ? value() >= maximum() : value() <= minimum();
        if (atEnd)
            button.state &= ~QStyle::State_Enabled;
        style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &button, &p, this);
        // The copy carries state and palette over, so the arrow looks sunken or disabled along
        // with its button. At the default 17 by 22 each half is 17 by 11, leaving 11 by 7 for the
        // arrow.
        QStyleOption mark = button;
        mark.rect = halves[i].adjusted(3, 2, -3, -2);
        style()->drawPrimitive(arrow > 0 ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown, &mark, &p,
                               this);
    }
}

void TUpDown::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !isEnabled()) {
        // An ignored press is passed on to the parent widget.
        event->ignore();
        return;
    }
    m_pressed = event->position().y() < height() / 2 ? 1 : -1;
    const SliderAction action = m_pressed > 0 ? SliderSingleStepAdd : SliderSingleStepSub;
    // Steps once at once; the repeat action then keeps stepping, after Qt's initial delay, for as
    // long as the button is held.
    triggerAction(action);
    setRepeatAction(action);
    update();
}

void TUpDown::mouseReleaseEvent(QMouseEvent *)
{
    m_pressed = 0;
    // Without this the repeat timer would go on changing the value after the release.
    setRepeatAction(SliderNoAction);
    update();
}

// --- the table ---

namespace {

// Also true for subclasses of T. Its instances are plain functions, so the table can store them
// beside the handwritten tests.
template <class T>
bool is(const QWidget *w)
{
    return qobject_cast<const T *>(w) != nullptr;
}

bool isControlBar(const QWidget *w)
{
    return is<TControlBar>(w) || is<QSplitter>(w);
}

// A plain container: a QWidget or QFrame as such (a subclass that brings no
// meta-object of its own counts as one), or a panel of ours.
bool isPanel(const QWidget *w)
{
    // Compares the exact meta-object, since a cast to QWidget would succeed for every widget and
    // the panel row would swallow all rows below it.
    const QMetaObject *meta = w->metaObject();
    return is<TPanel>(w) || meta == &QWidget::staticMetaObject || meta == &QFrame::staticMetaObject;
}

// The group box row stands before the radio group row, so without this exclusion a radio group
// would be taken for a plain group box and lose its items.
bool isGroupBox(const QWidget *w)
{
    return is<QGroupBox>(w) && !is<TRadioGroup>(w);
}

// A tree with a hidden header shows no column titles, so it does not count as a list view and
// falls through to no class.
bool isListView(const QWidget *w)
{
    const auto *tree = qobject_cast<const QTreeWidget *>(w);
    return tree && !tree->isHeaderHidden();
}

// A font combo box fits no other row either, so it ends up without a class and its text is not
// collected.
bool isComboBox(const QWidget *w)
{
    return is<QComboBox>(w) && !is<QFontComboBox>(w);
}

// Lets a class have a row that no widget matches: tool bar buttons are actions here, yet
// ControlTextKeys looks up their type name and text kind in the table.
bool never(const QWidget *)
{
    return false;
}

} // namespace

// Each row holds the class, its name, the test, the kind of the control's own text and the kind of
// its further parts. ControlClassOf searches by test, classInfo by class. The list is built once
// and must stay unchanged, because classInfo hands out pointers into it.
const QList<TControlClassInfo> &ControlClassTable()
{
    // The order matters: a widget is handled as the first class it fits
    // (a radio group is also a group box, a 3D label also a label).
    static const QList<TControlClassInfo> table = {
        {TControlClass::Frame, "TFrame", is<TFrame>, TTextKind::Hint, TTextParts::None},
        {TControlClass::ControlBar, "TControlBar", isControlBar, TTextKind::None, TTextParts::None},
        {TControlClass::Panel, "TPanel", isPanel, TTextKind::Caption, TTextParts::None},
        {TControlClass::GroupBox, "TGroupBox", isGroupBox, TTextKind::Caption, TTextParts::None},
        {TControlClass::ScrollBox, "TScrollBox", is<QScrollArea>, TTextKind::None, TTextParts::None},
        {TControlClass::DIBContainer, "TDIBContainer", is<TDIBContainer>, TTextKind::None, TTextParts::None},
        {TControlClass::RadioGroup, "TRadioGroup", is<TRadioGroup>, TTextKind::Caption, TTextParts::Items},
        {TControlClass::Button, "TButton", is<QPushButton>, TTextKind::Caption, TTextParts::None},
        {TControlClass::SpeedButton, "TSpeedButton", is<QToolButton>, TTextKind::Caption, TTextParts::None},
        {TControlClass::ToolButton, "TToolButton", never, TTextKind::Caption, TTextParts::None},
        {TControlClass::CheckBox, "TCheckBox", is<QCheckBox>, TTextKind::Caption, TTextParts::None},
        {TControlClass::Label3D, "TLabel3D", is<TLabel3D>, TTextKind::Caption, TTextParts::None},
        {TControlClass::Label, "TLabel", is<QLabel>, TTextKind::Caption, TTextParts::None},
        {TControlClass::PageControl, "TPageControl", is<QTabWidget>, TTextKind::None, TTextParts::Sheets},
        {TControlClass::Notebook, "TNotebook", is<QStackedWidget>, TTextKind::None, TTextParts::Pages},
        {TControlClass::ListView, "TListView", isListView, TTextKind::None, TTextParts::Columns},
        {TControlClass::ToolBar, "TToolBar", is<QToolBar>, TTextKind::None, TTextParts::Buttons},
        {TControlClass::JvComboBox, "TJvComboBox", is<TJvComboBox>, TTextKind::ItemList, TTextParts::None},
        {TControlClass::ComboBox, "TComboBox", isComboBox, TTextKind::Field, TTextParts::None},
        {TControlClass::Edit, "TEdit", is<QLineEdit>, TTextKind::Field, TTextParts::None},
        {TControlClass::AdvTrackBar, "TAdvTrackBar", is<TAdvTrackBar>, TTextKind::Hint, TTextParts::None},
    };
    return table;
}

TControlClass ControlClassOf(const QWidget *widget)
{
    if (!widget)
        return TControlClass::None;
    for (const TControlClassInfo &info : ControlClassTable())
        if (info.Matches(widget))
            return info.Class;
    return TControlClass::None;
}

namespace {

// Null for a class without a row, such as None, so callers have to check the result.
const TControlClassInfo *classInfo(TControlClass cls)
{
    for (const TControlClassInfo &info : ControlClassTable())
        if (info.Class == cls)
            return &info;
    return nullptr;
}

} // namespace

QString ControlClassName(TControlClass cls)
{
    const TControlClassInfo *info = classInfo(cls);
    return info ? QString::fromLatin1(info->OldName) : QString();
}

// Only menu bars, top-level pop-up menus and file dialogs count as components; anything else, null
// included, gives None.
TComponentClass ComponentClassOf(const QObject *object)
{
    if (qobject_cast<const QMenuBar *>(object))
        return TComponentClass::MainMenu;
    if (const auto *menu = qobject_cast<const QMenu *>(object)) {
        // A sub-menu is reached through the item it hangs on; the drop-down
        // menu of a tool button is a pop-up menu of its own.
        for (const QObject *holder : menu->menuAction()->associatedObjects())
            if (qobject_cast<const QMenu *>(holder) || qobject_cast<const QMenuBar *>(holder))
                return TComponentClass::None;
        return TComponentClass::PopupMenu;
    }
    if (qobject_cast<const QFileDialog *>(object))
        return TComponentClass::OpenDialog;
    return TComponentClass::None;
}

QList<QWidget *> ChildControls(QWidget *container)
{
    QList<QWidget *> out;
    if (!container)
        return out;
    // What a scroll area shows sits in its content widget; its direct children are only the
    // viewport and scroll bars. An area without content has no child controls.
    if (auto *area = qobject_cast<QScrollArea *>(container)) {
        container = area->widget();
        if (!container)
            return out;
    }
    for (QWidget *w : container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (!w->isWindow())
            out.append(w);
    return out;
}

bool IsForm(const QWidget *widget)
{
    // The inherits tests also catch a dialog or main window embedded in another widget, for which
    // isWindow is false.
    return widget && (widget->isWindow() || widget->inherits("QDialog") || widget->inherits("QMainWindow"));
}

namespace {

void collectComponents(QObject *node, QList<QObject *> &out)
{
    for (QObject *child : node->children()) {
        // This has to come before the window test below: menus and file dialogs are windows
        // themselves and would otherwise be skipped. A component found is not searched further. A
        // sub-menu has class None and is then dropped as a window.
        if (ComponentClassOf(child) != TComponentClass::None) {
            out.append(child);
            continue;
        }
        // What lies in a frame or another window belongs to that one.
        if (auto *w = qobject_cast<QWidget *>(child); w && (w->isWindow() || qobject_cast<TFrame *>(w)))
            continue;
        collectComponents(child, out);
    }
}

} // namespace

QList<QObject *> OwnedComponents(QWidget *owner)
{
    QList<QObject *> out;
    if (owner)
        collectComponents(owner, out);
    return out;
}

// The first matching type decides where the caption is kept; other widgets, panels among them, use
// the window title. SetControlCaption follows the same order, so a text written there is read back
// from the same place.
QString ControlCaption(const QWidget *widget)
{
    if (!widget)
        return QString();
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (const auto *box = qobject_cast<const QGroupBox *>(widget))
        return box->title();
    if (const auto *combo = qobject_cast<const QComboBox *>(widget))
        return combo->currentText();
    if (const auto *edit = qobject_cast<const QLineEdit *>(widget))
        return edit->text();
    return widget->windowTitle();
}

void SetControlCaption(QWidget *widget, const QString &text)
{
    if (!widget)
        return;
    if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        button->setText(text);
    } else if (auto *label = qobject_cast<QLabel *>(widget)) {
        label->setText(text);
    } else if (auto *box = qobject_cast<QGroupBox *>(widget)) {
        box->setTitle(text);
    } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
        // Blocked so that setting the text does not run slots waiting for a change. A combo box
        // that is not editable only selects an item with exactly this text and stays as it is when
        // there is none.
        const QSignalBlocker quiet(combo);
        combo->setCurrentText(text);
    } else if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
        const QSignalBlocker quiet(edit);
        edit->setText(text);
    } else {
        // For a TPanel this also triggers the repaint connected in its constructor.
        widget->setWindowTitle(text);
    }
}

QString ControlHint(const QWidget *widget)
{
    return widget ? widget->toolTip() : QString();
}

void SetControlHint(QWidget *widget, const QString &text)
{
    if (widget)
        widget->setToolTip(text);
}

QString ActionHint(const QAction *action)
{
    if (!action)
        return QString();
    // Without a tooltip of its own an action answers with its text, less
    // "...", '&' and outer blanks; such an answer is no hint.
    QString derived = action->text().isEmpty() ? action->iconText() : action->text();
    derived.remove(QStringLiteral("..."));
    // After a removal the loop still steps on, so the second '&' of a pair is passed over: "Save
    // && &Close" becomes "Save & Close".
    for (qsizetype i = 0; i < derived.size(); ++i) // "&&" leaves one '&'
        if (derived.at(i) == QLatin1Char('&'))
            derived.remove(i, 1);
    derived = derived.trimmed();
    const QString tip = action->toolTip();
    return tip == derived ? QString() : tip;
}

namespace {

const char ShowHintProperty[] = "showHint";

// Swallows the tooltip of the controls whose hint is switched off.
class THintOffFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Returning true stops the event before the widget sees it. The property is read at each
        // event, so the filter itself holds no state.
        return event->type() == QEvent::ToolTip && !ShowsHint(qobject_cast<QWidget *>(watched));
    }
};

THintOffFilter &hintOffFilter()
{
    // One filter serves all widgets and is owned by the application object, which has to exist
    // before the first call.
    static THintOffFilter *filter = new THintOffFilter(QCoreApplication::instance());
    return *filter;
}

} // namespace

bool ShowsHint(const QWidget *widget)
{
    if (!widget)
        return false;
    const QVariant value = widget->property(ShowHintProperty);
    // A widget that was never given the property shows its hint.
    return !value.isValid() || value.toBool();
}

// Keeps property and filter in step. Repeated calls are harmless: Qt moves a filter that is
// already installed instead of adding it twice, and ignores the removal of one that is not.
void SetShowHint(QWidget *widget, bool value)
{
    if (!widget)
        return;
    widget->setProperty(ShowHintProperty, value);
    if (value)
        widget->removeEventFilter(&hintOffFilter());
    else
        widget->installEventFilter(&hintOffFilter());
}

QList<QAction *> ToolBarButtons(QToolBar *bar)
{
    QList<QAction *> out;
    if (!bar)
        return out;
    for (QAction *action : bar->actions())
        if (!action->isSeparator() && !qobject_cast<QWidgetAction *>(action))
            out.append(action);
    return out;
}

// Returns one level only, separators included; sub-menus hang on the returned actions. Other
// objects give an empty list.
QList<QAction *> MenuItems(QObject *component)
{
    if (auto *bar = qobject_cast<QMenuBar *>(component))
        return bar->actions();
    if (auto *menu = qobject_cast<QMenu *>(component))
        return menu->actions();
    return {};
}

// --- the keys ---

QList<TTextKey> ControlTextKeys(TControlClass cls, QWidget *control, const QString &prefix)
{
    QList<TTextKey> keys;
    const TControlClassInfo *info = classInfo(cls);
    if (!info || !control)
        return keys;
    const QString name = control->objectName();
    const QString key = prefix + name;
    // Drops the leading letter of the class name: "TCheckBox" becomes "CheckBox".
    const QString type = QString::fromLatin1(info->OldName).mid(1);
    if (info->Text != TTextKind::None) {
        // The border marker is a panel's only (FixThemedBorders looks for it on panels).
        const bool marked = cls == TControlClass::Panel && HasCtl3DHint(control);
        keys.append({marked ? TTextKind::MarkedPanel : info->Text, key, name, type, control, nullptr, -1});
    }
    switch (info->Parts) {
    case TTextParts::Items: {
        // The unchecked casts in this switch depend on cls being the result of ControlClassOf for
        // this very control; any other pairing would be undefined behaviour.
        const auto *group = static_cast<const TRadioGroup *>(control);
        for (int k = 0; k < group->ItemCount(); ++k) {
            const QString item = ItemKeySuffix + QString::number(k);
            keys.append({TTextKind::Item, key + item, name + item, type + QStringLiteral("Item"), control, nullptr, k});
        }
        break;
    }
    case TTextParts::Columns: {
        const QTreeWidgetItem *header = static_cast<const QTreeWidget *>(control)->headerItem();
        for (int k = 0; k < header->columnCount(); ++k) {
            // Untitled columns get no key, but the numbering still counts them: the titles "Name",
            // "" and "Size" give keys for 0 and 2, which match the real columns.
            if (header->text(k).isEmpty())
                continue;
            const QString column = ColumnKeySuffix + QString::number(k);
            keys.append({TTextKind::Column, key + column, name + column, QStringLiteral("ListColumn"), control,
                         nullptr, k});
        }
        break;
    }
    case TTextParts::Buttons: {
        // Buttons are named after their actions, not after the bar. The record keeps the bar as
        // control and the action as button, and its kind and type come from the ToolButton row.
        const TControlClassInfo *button = classInfo(TControlClass::ToolButton);
        const QString buttonType = QString::fromLatin1(button->OldName).mid(1);
        for (QAction *action : ToolBarButtons(static_cast<QToolBar *>(control)))
            keys.append({button->Text, prefix + action->objectName(), action->objectName(), buttonType, control,
                         action, -1});
        break;
    }
    case TTextParts::Sheets: // through PageTextKey
    case TTextParts::Pages:
    case TTextParts::None:
        break;
    }
    return keys;
}

// The index has to be a valid page, since the page widget is used without a check.
TTextKey PageTextKey(TControlClass cls, QWidget *pages, int index, const QString &prefix)
{
    if (cls == TControlClass::PageControl) {
        auto *tabs = static_cast<QTabWidget *>(pages);
        const QString name = tabs->widget(index)->objectName();
        // A tab's caption belongs to the tab widget, so the record points there with the page's
        // index. A stacked page has no tab; its record points at the page itself with index -1,
        // and its caption is read like that of any widget.
        return {TTextKind::Caption, prefix + name, name, QStringLiteral("TabSheet"), tabs, nullptr, index};
    }
    if (cls == TControlClass::Notebook) {
        QWidget *page = static_cast<QStackedWidget *>(pages)->widget(index);
        return {TTextKind::PageCaption, prefix + page->objectName(), page->objectName(), QString(), page, nullptr, -1};
    }
    return {};
}

QString TextKeyCaption(const TTextKey &key)
{
    // The action has to be tested first: button records also carry index -1 and the tool bar as
    // control, so the last branch would return the bar's title instead.
    if (key.Button)
        return key.Button->text();
    if (key.Index >= 0) {
        if (const auto *group = qobject_cast<const TRadioGroup *>(key.Control))
            return group->ItemText(key.Index);
        if (const auto *list = qobject_cast<const QTreeWidget *>(key.Control))
            return list->headerItem()->text(key.Index);
        if (const auto *tabs = qobject_cast<const QTabWidget *>(key.Control))
            return tabs->tabText(key.Index);
        return QString();
    }
    return ControlCaption(key.Control);
}

// Among the indexed parts only tabs have a hint; radio items and columns give an empty string, and
// SetTextKeyHint ignores them.
QString TextKeyHint(const TTextKey &key)
{
    if (key.Button)
        return ActionHint(key.Button);
    if (key.Index >= 0) {
        if (const auto *tabs = qobject_cast<const QTabWidget *>(key.Control))
            return tabs->tabToolTip(key.Index);
        return QString();
    }
    return ControlHint(key.Control);
}

void SetTextKeyCaption(const TTextKey &key, const QString &text)
{
    if (key.Button) {
        key.Button->setText(text);
    } else if (key.Index >= 0) {
        if (auto *group = qobject_cast<TRadioGroup *>(key.Control))
            group->SetItemText(key.Index, text);
        else if (auto *list = qobject_cast<QTreeWidget *>(key.Control))
            list->headerItem()->setText(key.Index, text);
        else if (auto *tabs = qobject_cast<QTabWidget *>(key.Control))
            tabs->setTabText(key.Index, text);
    } else {
        SetControlCaption(key.Control, text);
    }
}

void SetTextKeyHint(const TTextKey &key, const QString &text)
{
    if (key.Button) {
        // With an empty tooltip the action falls back on its own text, which ActionHint in turn
        // reports as no hint.
        key.Button->setToolTip(text);
    } else if (key.Index >= 0) {
        if (auto *tabs = qobject_cast<QTabWidget *>(key.Control))
            tabs->setTabToolTip(key.Index, text);
    } else {
        SetControlHint(key.Control, text);
    }
}

// --- the walk ---

void TControlWalker::Walk(QWidget *container, const QString &prefix)
{
    // Only a form or a frame reports components. A walk started at an inner panel yields just its
    // controls.
    Walk(container, prefix, IsForm(container) || qobject_cast<TFrame *>(container));
}

void TControlWalker::Walk(QWidget *container, const QString &prefix, bool ownsComponents)
{
    if (!container)
        return;
    const auto texts = [&](TControlClass cls, QWidget *control) {
        for (const TTextKey &text : ControlTextKeys(cls, control, prefix))
            Text(text, container);
    };
    for (QWidget *control : ChildControls(container)) {
        const QString key = prefix + control->objectName();
        // Skipping a control drops everything inside it too, as its children are reached only
        // through it. The key includes the prefix of the surrounding frames.
        if (Skip(key))
            continue;
        const TControlClass cls = ControlClassOf(control);
        switch (cls) {
        case TControlClass::PageControl:
        case TControlClass::Notebook: {
            // The class tests guarantee that exactly one of the two casts succeeds, so the stack
            // can be used whenever tabs is null.
            auto *tabs = qobject_cast<QTabWidget *>(control);
            auto *stack = qobject_cast<QStackedWidget *>(control);
            const int count = tabs ? tabs->count() : stack->count();
            for (int i = 0; i < count; ++i) {
                Text(PageTextKey(cls, control, i, prefix), container);
                // No components are asked for here, because OwnedComponents of the enclosing form
                // or frame already searches through pages and panels; passing true would report
                // them twice.
                Walk(tabs ? tabs->widget(i) : stack->widget(i), prefix, false);
            }
            break;
        }
        case TControlClass::Frame:
            texts(cls, control);
            // A frame opens its own name space: "Button1" inside "Frame1" gets the key
            // "Frame1->Button1". It also reports its own components, since the outer search stops
            // at frames.
            Walk(control, key + QStringLiteral("->"), true);
            break;
        case TControlClass::ControlBar:
        case TControlClass::Panel:
        case TControlClass::GroupBox:
        case TControlClass::ScrollBox:
        case TControlClass::DIBContainer:
            texts(cls, control);
            // These containers add nothing to the prefix, so "Edit1" in "Panel1" is simply
            // "Edit1", and names have to be unique across all panels of one form or frame.
            Walk(control, prefix, false);
            break;
        // A widget of unknown class is not entered, so controls nested in it yield no texts.
        case TControlClass::None:
            break;
        default:
            texts(cls, control);
            break;
        }
    }
    if (!ownsComponents)
        return;
    // Components come after all controls of the container and share its prefix.
    for (QObject *component : OwnedComponents(container))
        Component(ComponentClassOf(component), component, prefix, container);
}
