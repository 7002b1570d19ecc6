#pragma once
// The control classes of the program's windows and the one table that says
// which Qt widget stands for which of them and which language keys each has.
// The language walkers (recording and applying a window's texts) and the
// translation editor's lists go by this table: a widget of a class outside it
// is not translated, and neither are the controls inside it.
//
// A few controls have no Qt widget of their own: they are the small classes
// below (a frame, a panel that shows its caption, a radio group, a label that
// can be tilted, a picture control and a tiling picture container, and marker
// subclasses for the special combo box and track bar). Later windows build on
// the same classes, so that their texts follow the same rules.
#include <QAbstractSlider>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QList>
#include <QSlider>
#include <QString>
#include <QStringList>

class QAction;
class QRadioButton;
class QToolBar;

// A reusable group of controls inside a window (a plug-in page is one). Inside
// it, language keys carry its name and "->".
class TFrame : public QFrame
{
    Q_OBJECT
public:
    explicit TFrame(QWidget *parent = nullptr);
};

// A container for controls. Its caption (the widget's window title, which Qt
// keeps for every widget) is drawn centred when it is not empty; with two
// gradient colours set the panel is filled with a vertical gradient.
class TPanel : public QFrame
{
    Q_OBJECT
public:
    explicit TPanel(QWidget *parent = nullptr);

    void SetGradient(const QColor &top, const QColor &bottom);
    // The panel's own colour, painted while it does not show its parent's
    // background (which it does at first).
    void SetColor(const QColor &color);
    const QColor &Color() const { return m_color; }
    void SetParentBackground(bool on);
    bool ParentBackground() const { return m_parentBackground; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_top, m_bottom;
    QColor m_color;
    bool m_parentBackground = true;
};

// A band of tool bars: it holds controls but has no text of its own.
class TControlBar : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
};

// A group box of radio buttons, one per item; the buttons belong to the group
// and are reached through the items only.
class TRadioGroup : public QGroupBox
{
    Q_OBJECT
public:
    explicit TRadioGroup(QWidget *parent = nullptr);

    QStringList Items() const;
    void SetItems(const QStringList &items);
    int ItemCount() const { return int(m_buttons.size()); }
    QString ItemText(int index) const;
    void SetItemText(int index, const QString &text);
    // The checked item, -1 for none.
    int ItemIndex() const;
    void SetItemIndex(int index);

signals:
    void itemClicked(int index);

private:
    QList<QRadioButton *> m_buttons;
};

// A label; with an angle (degrees, counter-clockwise) its text is drawn tilted
// about its centre.
class TLabel3D : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;

    double Angle() const { return m_angle; }
    void SetAngle(double degrees);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_angle = 0;
};

// A picture control: the picture stretched over the control (smoothly), with
// its transparency; no text.
class TDIBImage : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

    const QImage &Picture() const { return m_picture; }
    void SetPicture(const QImage &picture);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_picture;
};

// A container that tiles a picture over its background and holds controls.
class TDIBContainer : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

    const QImage &Tile() const { return m_tile; }
    void SetTile(const QImage &tile);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_tile;
};

// A combo box whose whole item list is translated (rather than its text).
class TJvComboBox : public QComboBox
{
    Q_OBJECT
public:
    using QComboBox::QComboBox;
};

// A track bar whose hint is translated.
class TAdvTrackBar : public QSlider
{
    Q_OBJECT
public:
    using QSlider::QSlider;
};

// A pair of arrow buttons that steps a position up and down (held down, it
// repeats); the arrow keys and the wheel step it too. It has no text: the
// number it stands for is shown by a box beside it.
class TUpDown : public QAbstractSlider
{
    Q_OBJECT
public:
    explicit TUpDown(QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // The arrow under the mouse button: 1 up, -1 down, 0 none.
    int m_pressed = 0;
};

// The translatable control classes, in the order in which a widget is matched
// against them: the first that fits decides.
enum class TControlClass {
    None,         // anything else: not translated, the controls inside it neither
    Frame,        // TFrame
    ControlBar,   // TControlBar, QSplitter: holds controls, no text
    Panel,        // TPanel, a plain QWidget or QFrame
    GroupBox,     // QGroupBox (not a radio group)
    ScrollBox,    // QScrollArea: the controls of its content widget
    DIBContainer, // TDIBContainer
    RadioGroup,   // TRadioGroup
    Button,       // QPushButton (with or without a picture)
    SpeedButton,  // QToolButton
    ToolButton,   // an action of a QToolBar (never a widget of its own)
    CheckBox,     // QCheckBox
    Label3D,      // TLabel3D
    Label,        // QLabel
    PageControl,  // QTabWidget: its pages are the sheets
    Notebook,     // QStackedWidget: its pages
    ListView,     // QTreeWidget with its header shown: the column captions
    ToolBar,      // QToolBar: its actions are the buttons
    JvComboBox,   // TJvComboBox: the item list
    ComboBox,     // QComboBox (not a font combo box)
    Edit,         // QLineEdit
    AdvTrackBar,  // TAdvTrackBar: the hint only
};

// The components a window or frame owns besides its controls.
enum class TComponentClass { None, MainMenu, PopupMenu, OpenDialog };

// What the value under one language key of a control holds. Recording,
// applying and the translation editor each go by this kind, so that the
// three meet the same keys; what each does with a kind is its own.
enum class TTextKind {
    None,        // no key
    Caption,     // caption and hint, recorded when the caption says something other than the name or there is a hint
    PageCaption, // a notebook page's caption and hint: as Caption, but the editor lists no row for it
    MarkedPanel, // a panel with the border marker: its texts are left as they are, the editor lists it
    Hint,        // the hint alone
    Field,       // an edit's or combo box's text and hint: always recorded, as two texts
    ItemList,    // the whole item list of a combo box
    Item,        // a radio group's item: its text alone
    Column,      // a list column's caption (a column without one has no key)
};

// The keys a control has for the parts it holds, after its own key.
enum class TTextParts {
    None,
    Items,   // a radio group's items, kind Item: the group's key + "->Item" + k
    Columns, // a list view's column captions, kind Column: the list's key + "->Column" + k
    Buttons, // a tool bar's buttons, each as a ToolButton: prefix + the button's name
    Sheets,  // a page control's sheets, kind Caption: prefix + the sheet's name
    Pages,   // a notebook's pages, kind PageCaption: prefix + the page's name
};

struct TControlClassInfo
{
    TControlClass Class;
    const char *OldName;                  // the class name the editor shows ("TButton")
    bool (*Matches)(const QWidget *widget); // whether a widget is of this class
    TTextKind Text;                       // what its own key (prefix + name) holds
    TTextParts Parts;                     // the keys of its parts
};

// The table itself, in matching order (None excluded).
const QList<TControlClassInfo> &ControlClassTable();

// The class a widget is handled as.
TControlClass ControlClassOf(const QWidget *widget);
// The old class name ("TButton"); "" for None.
QString ControlClassName(TControlClass cls);

// What a window or frame owns: menu bars, pop-up menus (menus not attached
// to another menu or bar) and file dialogs.
TComponentClass ComponentClassOf(const QObject *object);

// The controls directly inside a container, in child order: child widgets that
// are not windows; for a scroll area, those of its content widget. Pages of
// tab and stacked widgets are not included (the walkers take them page by page).
QList<QWidget *> ChildControls(QWidget *container);

// True for a top-level window or a dialog or main window class: a form owns
// components, as a frame does.
bool IsForm(const QWidget *widget);

// The components the form or frame owns, in creation order: those among its
// descendants that belong to no frame or window inside it.
QList<QObject *> OwnedComponents(QWidget *owner);

// The caption and hint of a control as the language files know them: the text
// of a button, label or edit, the title of a group box, the current text of a
// combo box, the window title of a window, panel or notebook page; the hint
// is the tooltip. Setting an edit's or combo box's text does not fire its
// change handlers.
QString ControlCaption(const QWidget *widget);
void SetControlCaption(QWidget *widget, const QString &text);
QString ControlHint(const QWidget *widget);
void SetControlHint(QWidget *widget, const QString &text);

// An action's own tooltip: "" when none was set (Qt then derives one from the text).
QString ActionHint(const QAction *action);

// Whether the control shows its hint when the mouse rests on it; on unless
// switched off. A control whose hint is off keeps the hint text, but no
// tooltip pops up for it.
bool ShowsHint(const QWidget *widget);
void SetShowHint(QWidget *widget, bool value);

// The buttons of a tool bar: its actions that are neither separators nor
// other controls standing on the bar.
QList<QAction *> ToolBarButtons(QToolBar *bar);
// The items that hang directly on a menu bar or pop-up menu.
QList<QAction *> MenuItems(QObject *component);

// One language key of a control, a part of it (radio item, list column, tool
// bar button) or a sheet or page, and what it stands for.
struct TTextKey
{
    TTextKind Kind = TTextKind::None;
    QString Key;
    // The name the caption is compared with, and reports give: the control's,
    // the sheet's, page's or button's; for an item the group's with its suffix.
    QString Name;
    // The type the translation editor shows: the class name without its "T".
    QString Type;
    // The control; a page control for its sheet, a radio group or list view
    // for its item or column, a tool bar for its button.
    QWidget *Control = nullptr;
    QAction *Button = nullptr;
    // The item, column or sheet; -1 for a control's or page's own texts.
    int Index = -1;
};

// The keys of a control of the class, in the order the table gives them: its
// own key, then its parts' (sheets and pages come one by one through
// PageTextKey, since the walk enters each before the next).
QList<TTextKey> ControlTextKeys(TControlClass cls, QWidget *control, const QString &prefix);
// The key of sheet or page `index` of a page control or notebook.
TTextKey PageTextKey(TControlClass cls, QWidget *pages, int index, const QString &prefix);

// The caption and hint a key stands for, as they are now (an item and a
// column have no hint); setting them, the hint as it is to be shown.
QString TextKeyCaption(const TTextKey &key);
QString TextKeyHint(const TTextKey &key);
void SetTextKeyCaption(const TTextKey &key, const QString &text);
void SetTextKeyHint(const TTextKey &key, const QString &text);

// The walk over a window's controls that every list of its texts follows, so
// that recording, applying and the translation editor meet the same controls
// in the same order under the same keys. For each child control of a
// container, in child order, the key is the prefix and its name; a skipped key
// hides the control with everything inside it. Sheets of page controls and
// pages of notebooks are visited one by one, each followed by its controls.
// A frame's controls get the prefix of the frame's key and "->"; the other
// containers of the table pass their prefix on; any other control is not
// entered. After the controls, a form or frame's components are visited
// (menus and file dialogs) with the container's prefix.
class TControlWalker
{
public:
    virtual ~TControlWalker() = default;

    // Walks the container; it owns components when it is a form or a frame.
    void Walk(QWidget *container, const QString &prefix);
    void Walk(QWidget *container, const QString &prefix, bool ownsComponents);

protected:
    // Whether the control under this key is left out with its contents.
    virtual bool Skip(const QString &key) { return false; }
    // Each key of the controls, sheets and pages, in walk order, with the
    // container being walked as its owner.
    virtual void Text(const TTextKey &key, QWidget *owner) = 0;
    // A menu bar, pop-up menu or file dialog of the form or frame `owner`.
    virtual void Component(TComponentClass cls, QObject *component, const QString &prefix, QWidget *owner) = 0;
};
