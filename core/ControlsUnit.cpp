/*
 * Changes widgets, menu actions, lists and memos in place for windows and dialogs, keeping no
 * state between calls. The border and enabling functions hand a small callback to one recursive
 * walk, which lists the controls inside a container and stops at Qt controls whose children are
 * just their own parts. Menu copying recurses in a similar way, with one table of action groups
 * shared by the whole call. The key helpers belong together: one turns a key press into a
 * character, the other decides whether a number field takes it. Event hooks are objects owned by
 * the widget they watch.
 */
#include "core/ControlsUnit.h"

#include "core/ControlClassesUnit.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QScreen>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolBox>
#include <QTreeWidget>

#include <functional>

namespace {

// Qt's own controls whose children are their inner parts (the edit of a
// combo box, the viewport of a list), not controls of the form.
bool isSingleControl(const QWidget *w)
{
    // This test has to come first: QScrollArea is itself a QAbstractScrollArea, so the next test
    // would stop the walk before the area's content.
    if (qobject_cast<const QScrollArea *>(w))
        return false;
    return qobject_cast<const QAbstractScrollArea *>(w) || qobject_cast<const QComboBox *>(w) ||
           qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QAbstractButton *>(w) ||
           qobject_cast<const QAbstractSlider *>(w) || qobject_cast<const QLineEdit *>(w) ||
           qobject_cast<const QLabel *>(w) || qobject_cast<const QProgressBar *>(w) ||
           qobject_cast<const QTabBar *>(w);
}

// The controls directly inside a container: the pages of tab widgets and
// tool boxes, the content of a scroll area, the child widgets of anything
// else. Separate windows parented to a form are not its controls.
QList<QWidget *> childControls(QWidget *parent)
{
    QList<QWidget *> out;
    // Tab widgets and tool boxes are asked for their pages, so hidden pages are included and Qt's
    // inner tab bar and page stack are not.
    if (auto *tabs = qobject_cast<QTabWidget *>(parent)) {
        for (int i = 0; i < tabs->count(); ++i)
            out.append(tabs->widget(i));
    } else if (auto *box = qobject_cast<QToolBox *>(parent)) {
        for (int i = 0; i < box->count(); ++i)
            out.append(box->widget(i));
    } else if (auto *area = qobject_cast<QScrollArea *>(parent)) {
        if (area->widget())
            out.append(area->widget());
    } else {
        out = ChildControls(parent);
    }
    return out;
}

// Visits a control before the controls inside it. The callback must not delete the control it is
// given, because the walk looks at it again afterwards.
void forEachControl(QWidget *parent, const std::function<void(QWidget *)> &visit)
{
    for (QWidget *w : childControls(parent)) {
        visit(w);
        if (!isSingleControl(w))
            forEachControl(w, visit);
    }
}

void setChildrenEnabled(QWidget *control, bool enabled)
{
    if (control)
        forEachControl(control, [enabled](QWidget *w) { w->setEnabled(enabled); });
}

// Copies the source's state as it is now; later changes to its text, check mark or enabled state
// do not reach the copy. The table maps each source group to its copy and goes through the
// recursion, so members at different menu levels still join the same new group.
void copyMenuItem(QAction *destination, QAction *source, QHash<QActionGroup *, QActionGroup *> &groups)
{
    destination->setText(source->text());
    destination->setIconText(source->iconText());
    destination->setIcon(source->icon());
    destination->setIconVisibleInMenu(source->isIconVisibleInMenu());
    // Checkable comes before checked, because only a checkable action can be checked.
    destination->setCheckable(source->isCheckable());
    destination->setChecked(source->isChecked());
    destination->setEnabled(source->isEnabled());
    destination->setVisible(source->isVisible());
    destination->setSeparator(source->isSeparator());
    destination->setToolTip(source->toolTip());
    destination->setStatusTip(source->statusTip());
    destination->setWhatsThis(source->whatsThis());
    destination->setShortcuts(source->shortcuts());
    destination->setShortcutContext(source->shortcutContext());
    destination->setObjectName(source->objectName());
    destination->setData(source->data());
    destination->setMenuRole(source->menuRole());
    destination->setFont(source->font());

    if (QActionGroup *group = source->actionGroup()) {
        // This is a reference into the hash, so storing the new group through it also records it
        // for later items. A later insertion could invalidate it, so it must not be kept across
        // the recursive calls.
        QActionGroup *&copy = groups[group];
        if (!copy) {
            copy = new QActionGroup(destination->parent() ? destination->parent() : destination);
            copy->setExclusionPolicy(group->exclusionPolicy());
        }
        copy->addAction(destination);
    }

    // The source's handlers hang on its triggered signal.
    QObject::connect(destination, &QAction::triggered, source, [source] { source->trigger(); });

    if (QMenu *sourceMenu = source->menu()) {
        auto *menu = new QMenu(sourceMenu->title());
        menu->setIcon(sourceMenu->icon());
        menu->setObjectName(sourceMenu->objectName());
        // QAction does not own the menu set on it, and this menu has no parent, so the copy
        // deletes it on its own destruction. The QPointer becomes null if the menu has gone
        // earlier, which prevents a double delete.
        QPointer<QMenu> owned(menu);
        QObject::connect(destination, &QObject::destroyed, [owned] { delete owned.data(); });
        for (QAction *sub : sourceMenu->actions()) {
            auto *item = new QAction(menu);
            copyMenuItem(item, sub, groups);
            menu->addAction(item);
        }
        destination->setMenu(menu);
    }
}

} // namespace

void CentreOnScreen(QWidget *window)
{
    // The window needs its final size before this. On a work area of 1920 by 1040 at the origin, a
    // 400 by 300 window moves to (959, 519) minus (199, 149), which is (760, 370).
    if (const QScreen *screen = window->screen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}

QLabel *NewLabel(const char *name, const QString &caption, QWidget *parent, QWidget *buddy)
{
    auto *label = Named(new QLabel(caption, parent), name);
    label->setBuddy(buddy);
    return label;
}

void SetControlColor(QWidget *widget, QPalette::ColorRole role, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(role, color);
    widget->setPalette(palette);
}

bool HasCtl3DHint(const QWidget *widget)
{
    return widget && widget->property("hint").toString() == QLatin1String(Ctl3DHint);
}

bool VisualThemeActive()
{
    const QStyle *style = QApplication::style();
    // The whole name is compared, so "windowsvista" counts as a theme and only "windows", in any
    // case, does not.
    return style && style->name().compare(QLatin1String("windows"), Qt::CaseInsensitive) != 0;
}

void FixThemedBorders(QWidget *window)
{
    if (!window || !VisualThemeActive())
        return;
    forEachControl(window, [](QWidget *w) {
        // Lists and text editors are QFrames too, so they are tested before the marker; a marked
        // list gets the sunken frame and does not lose its border. The shared base also makes the
        // cast below valid.
        if (qobject_cast<QAbstractItemView *>(w) || qobject_cast<QPlainTextEdit *>(w) ||
            qobject_cast<QTextEdit *>(w)) {
            static_cast<QFrame *>(w)->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            edit->setFrame(true);
        } else if (auto *panel = qobject_cast<QFrame *>(w); panel && HasCtl3DHint(panel)) {
            panel->setFrameShape(QFrame::NoFrame);
        }
    });
}

void EnableChildControls(QWidget *control)
{
    // Controls that were disabled one by one beforehand are enabled too, as no earlier state is
    // remembered.
    setChildrenEnabled(control, true);
}

void DisableChildControls(QWidget *control)
{
    setChildrenEnabled(control, false);
}

void CopyMenuItem(QAction *destination, QAction *source)
{
    if (!destination || !source)
        return;
    // The group table lasts for one call, so items of one exclusive group copied by separate calls
    // end up in separate groups.
    QHash<QActionGroup *, QActionGroup *> groups;
    copyMenuItem(destination, source, groups);
}

void ExchangeListViewItems(QTreeWidget *view, int i, int j)
{
    if (!view || i == j)
        return;
    const int count = view->topLevelItemCount();
    if (i < 0 || j < 0 || i >= count || j >= count)
        return;
    const int a = qMin(i, j), b = qMax(i, j);
    const bool selectedA = view->topLevelItem(a)->isSelected();
    const bool selectedB = view->topLevelItem(b)->isSelected();
    const QModelIndex current = view->currentIndex();
    // Only a top-level current row is remembered; -1 stands for no current item or one nested
    // under another.
    const int currentRow = current.isValid() && !current.parent().isValid() ? current.row() : -1;
    const int currentColumn = current.column();

    view->setUpdatesEnabled(false);
    // The lower row is taken first so that the upper index stays valid, and put back last. With
    // rows 1 and 4 of five, three remain after both are taken; inserting at 1 makes four, so 4 is
    // again a valid position.
    QTreeWidgetItem *itemB = view->takeTopLevelItem(b);
    QTreeWidgetItem *itemA = view->takeTopLevelItem(a);
    view->insertTopLevelItem(a, itemB);
    view->insertTopLevelItem(b, itemA);
    view->topLevelItem(a)->setSelected(selectedA);
    view->topLevelItem(b)->setSelected(selectedB);
    // NoUpdate moves the current item without touching the selection marks just restored.
    if (currentRow == a || currentRow == b)
        view->setCurrentItem(view->topLevelItem(currentRow), currentColumn, QItemSelectionModel::NoUpdate);
    view->setUpdatesEnabled(true);
}

void ClearListBoxSelection(QListWidget *list)
{
    if (!list)
        return;
    const int top = list->verticalScrollBar()->value();
    list->setUpdatesEnabled(false);
    list->clearSelection();
    list->setCurrentIndex(QModelIndex());
    list->verticalScrollBar()->setValue(top);
    list->setUpdatesEnabled(true);
}

int CountMemoVisibleLines(const QPlainTextEdit *memo)
{
    const int lineHeight = memo->fontMetrics().lineSpacing();
    const int height = memo->viewport()->height() - 2 * int(memo->document()->documentMargin());
    // Integer division drops a partly visible line: a viewport 199 high with margins of 4 and
    // lines of 16 gives 191 / 16 = 11.
    return lineHeight > 0 ? qMax(0, height) / lineHeight : 0;
}

void UpdateMemoScrollBars(QPlainTextEdit *memo)
{
    if (!memo)
        return;
    int lines = 0;
    // Wrapped lines are counted singly, and a block not yet laid out counts as one. If 12 lines
    // fit, 12 lines of text hide the vertical bar and 13 show it.
    for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next())
        lines += qMax(1, block.layout() ? block.layout()->lineCount() : 1);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    memo->setVerticalScrollBarPolicy(lines > CountMemoVisibleLines(memo) ? Qt::ScrollBarAlwaysOn
                                                                         : Qt::ScrollBarAlwaysOff);
}

void FilterDigitKey(const QLineEdit *edit, QChar &key, int maxLength)
{
    // A key that types nothing into the field (Backspace, Enter, Esc, Tab,
    // Ctrl with a letter) does what it does in any field.
    if (key.unicode() < 0x20 || key.unicode() == 0x7F)
        return;
    if (key >= QLatin1Char('0') && key <= QLatin1Char('9')) {
        // With a limit of 3 and "123" in the field, another digit is dropped unless text is
        // selected, since typing would replace it. Without an edit there is no length limit.
        if (edit && edit->text().size() >= maxLength && !edit->hasSelectedText())
            key = QChar();
        return;
    }
    key = QChar();
}

QChar TypedChar(const QKeyEvent *event)
{
    // These keys are told by key code, so both Enter keys give 13 whatever text the event carries.
    // The codes lie below 0x20, which FilterDigitKey lets through.
    switch (event->key()) {
    case Qt::Key_Backspace:
        return QChar(8);
    case Qt::Key_Tab:
        return QChar(9);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QChar(13);
    default:
        break;
    }
    // Delete types nothing, though some keyboards send it as a character.
    const QChar typed = event->text().isEmpty() ? QChar() : event->text().at(0);
    return typed == QChar(0x7F) ? QChar() : typed;
}

void TGridLineDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The cell is painted first so that its background cannot cover the lines. They lie inside the
    // cell: one 100 wide and 20 high at the origin gets them at y = 19 and x = 99.
    QStyledItemDelegate::paint(painter, option, index);
    painter->save();
    painter->setPen(option.palette.color(QPalette::Midlight));
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    if (m_columnLines)
        painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
    painter->restore();
}

namespace {

class TEventHook : public QObject
{
public:
    TEventHook(QObject *watched, QEvent::Type type, std::function<void()> handler)
        : QObject(watched), m_type(type), m_handler(std::move(handler))
    {
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The handler runs before the watched object handles the event. It must not be empty and
        // must not delete that object, to which the event is still delivered.
        if (event->type() == m_type)
            m_handler();
        return false;
    }

private:
    QEvent::Type m_type;
    std::function<void()> m_handler;
};

} // namespace

void OnEvent(QObject *watched, QEvent::Type type, std::function<void()> handler)
{
    // The hook's parent is the watched object, so whatever the handler captures must stay valid as
    // long as that object. Qt calls the filter installed last first, so later hooks run before
    // earlier ones.
    watched->installEventFilter(new TEventHook(watched, type, std::move(handler)));
}
