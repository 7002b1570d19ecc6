#pragma once
// Walkers over a window's controls (borders, enabling, double buffering),
// copies of menu items with their sub-menus, and small list, memo and key
// helpers of the dialogs.
#include <QChar>
#include <QColor>
#include <QEvent>
#include <QPalette>
#include <QString>
#include <QStyledItemDelegate>

#include <functional>

class QAction;
class QKeyEvent;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QTreeWidget;
class QWidget;
class QLineEdit;

// The hint that marks a panel whose border is taken away when themed borders
// are fixed. A panel carries it in its dynamic property "hint" (not as a
// tooltip, which would show); the localisation leaves such a panel's own texts alone.
inline constexpr char Ctl3DHint[] = "Ctl3D";
bool HasCtl3DHint(const QWidget *widget);

// True unless the application runs the plain classic style, the one look
// without a visual theme.
bool VisualThemeActive();

// With a visual theme active: lists and memos get the sunken frame, edit
// boxes their frame, and a panel marked with Ctl3DHint loses its border. The
// walk goes into panels, group boxes and the pages of tab and stacked widgets.
void FixThemedBorders(QWidget *window);

// The widget or action with its objectName, the name the language files
// address it by.
template <class T>
T *Named(T *object, const char *name)
{
    object->setObjectName(QString::fromLatin1(name));
    return object;
}

// The window moved to the middle of its screen's work area.
void CentreOnScreen(QWidget *window);

// A named label; its access key gives `buddy` the focus.
QLabel *NewLabel(const char *name, const QString &caption, QWidget *parent, QWidget *buddy = nullptr);

// One colour of the widget's palette set for every state (an edit's
// background, a label's text).
void SetControlColor(QWidget *widget, QPalette::ColorRole role, const QColor &color);

// Enables or disables every control inside `control`, through panels, group
// boxes and pages; the control itself is left as it is.
void EnableChildControls(QWidget *control);
void DisableChildControls(QWidget *control);

// Qt paints every widget through its window's back buffer, so there is
// nothing to switch on; kept so that callers read as they always have.
inline void SetDoubleBufferedTree(QWidget *) {}

// Makes `destination` a copy of `source`: text, icon, checkable and checked,
// enabled, visible, separator, tooltip and status tip, shortcut, object name,
// data, exclusive group membership (within the copy) and menu role; choosing
// the copy triggers the source, so its handlers run. A sub-menu is copied
// item by item into a new menu that `destination` owns.
void CopyMenuItem(QAction *destination, QAction *source);

// Exchanges two top-level rows of a list view; the selection marks and the
// current row stay at their places. Rows out of range: nothing.
void ExchangeListViewItems(QTreeWidget *view, int i, int j);

// Deselects every row and leaves no current row, keeping the scroll position.
void ClearListBoxSelection(QListWidget *list);

// Lines of the memo's font that fit into its viewport.
int CountMemoVisibleLines(const QPlainTextEdit *memo);

// Both scroll bars when the text has more lines than fit, else the
// horizontal one only.
void UpdateMemoScrollBars(QPlainTextEdit *memo);

// Key filter of number fields, for a typed character: a control character
// (Backspace, Enter, Esc, Tab, Ctrl with a letter) passes; a digit passes
// unless the field already holds `maxLength` characters and nothing is
// selected; any other character is swallowed (key becomes 0).
void FilterDigitKey(const QLineEdit *edit, QChar &key, int maxLength);

// The character a key press stands for, as the edits' key handlers take it:
// Backspace 8, Tab 9, Enter 13, else the typed character (none for a key
// that types nothing, Delete included).
QChar TypedChar(const QKeyEvent *event);

// The grid lines of a report-style list: each cell drawn as usual, then a line
// below it and, with `columnLines`, one at its right edge. A delegate keeps a
// selected row's texts, which a style sheet's item borders would not.
class TGridLineDelegate : public QStyledItemDelegate
{
public:
    explicit TGridLineDelegate(QObject *parent, bool columnLines = false)
        : QStyledItemDelegate(parent), m_columnLines(columnLines)
    {
    }
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    bool m_columnLines;
};

// Runs `handler` each time `watched` receives an event of `type`; the event
// then goes on to `watched` as usual. The hook lives as long as `watched`.
void OnEvent(QObject *watched, QEvent::Type type, std::function<void()> handler);
