/*
 * Runs the control helpers on real widgets: tree walks that fix borders or switch controls on and
 * off, menu copying, item swapping, list and memo scrolling, and digit filtering. The two
 * tree-walk tests share one sample form, whose nesting shows both what a walk must reach and what
 * it must leave alone. Some results depend on state outside the helper: the application style,
 * which is swapped and put back, and layout, which is ready only after a widget is shown and
 * events are served.
 */
#include "core/ControlsUnit.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A form as the dialogs build them: a marked panel holding an edit and a
// list, a group box with a memo, a tab page with another marked panel, an
// editable combo box and a separate window owned by the form.
struct SampleForm
{
    // Borders start out opposite to what the themed fix gives: edit, list and memo have none, the
    // panels have one. Any control the walk misses therefore shows up in the checks.
    SampleForm()
    {
        panel = new QFrame(&form);
        panel->setFrameShape(QFrame::Box);
        panel->setProperty("hint", QString::fromLatin1(Ctl3DHint));
        edit = new QLineEdit(panel);
        edit->setFrame(false);
        list = new QListWidget(panel);
        list->setFrameShape(QFrame::NoFrame);
        auto *group = new QGroupBox(&form);
        memo = new QPlainTextEdit(group);
        memo->setFrameShape(QFrame::NoFrame);
        auto *tabs = new QTabWidget(&form);
        // The page is made without a parent; addTab hands it to the tab widget, which keeps pages
        // inside a container of its own, so a walk over direct children alone would not find it.
        page = new QWidget;
        tabs->addTab(page, "page");
        pagePanel = new QFrame(page);
        pagePanel->setFrameShape(QFrame::Panel);
        pagePanel->setProperty("hint", QString::fromLatin1(Ctl3DHint));
        // The same frame as pagePanel but without the hint property, to show that the mark decides
        // and not the shape.
        plainPanel = new QFrame(page);
        plainPanel->setFrameShape(QFrame::Panel);
        combo = new QComboBox(&form);
        // The inner line edit exists only once the combo box is editable; before that lineEdit()
        // returns null.
        combo->setEditable(true);
        combo->lineEdit()->setFrame(false);
        owned = new QDialog(&form);
    }

    // Owns the widgets below through their chain of parents, so the raw pointers are valid as long
    // as the form lives and are not deleted by hand.
    QWidget form;
    QFrame *panel, *pagePanel, *plainPanel;
    QLineEdit *edit;
    QListWidget *list;
    QPlainTextEdit *memo;
    QWidget *page;
    QComboBox *combo;
    QDialog *owned;
};

// Runs the body with another application style and puts the old one back.
template <class Body>
void withStyle(const QString &name, Body body)
{
    // The name is kept rather than the pointer, because setStyle deletes the style it replaces. A
    // fatal assertion in the body returns only from the body, so the old style still comes back.
    const QString previous = QApplication::style()->name();
    QApplication::setStyle(QStyleFactory::create(name));
    body();
    QApplication::setStyle(QStyleFactory::create(previous));
}

} // namespace

TEST(Controls, FixThemedBorders)
{
    SampleForm f;
    ASSERT_TRUE(VisualThemeActive());
    FixThemedBorders(&f.form);
    EXPECT_TRUE(f.edit->hasFrame());
    EXPECT_EQ(f.list->frameStyle(), QFrame::StyledPanel | QFrame::Sunken);
    EXPECT_EQ(f.memo->frameStyle(), QFrame::StyledPanel | QFrame::Sunken);
    EXPECT_EQ(f.panel->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(f.pagePanel->frameShape(), QFrame::NoFrame) << "tab pages are walked";
    EXPECT_EQ(f.plainPanel->frameShape(), QFrame::Panel) << "only marked panels lose their border";
    EXPECT_FALSE(f.combo->lineEdit()->hasFrame()) << "inner parts of a control are not its form's controls";

    // A fresh form is needed, since the first one has already been changed. Frame settings are
    // stored in the widgets, so they can be checked after the old style is back.
    SampleForm plain;
    withStyle("windows", [&] {
        EXPECT_FALSE(VisualThemeActive());
        FixThemedBorders(&plain.form);
    });
    EXPECT_FALSE(plain.edit->hasFrame());
    EXPECT_EQ(plain.panel->frameShape(), QFrame::Box);
    EXPECT_EQ(plain.list->frameShape(), QFrame::NoFrame);
}

TEST(Controls, EnableAndDisableChildControls)
{
    SampleForm f;
    DisableChildControls(&f.form);
    EXPECT_TRUE(f.form.isEnabled()) << "the control itself stays";
    // The attribute marks a widget that was disabled itself. isEnabled() would also be false for a
    // child of a disabled parent, and so could not show that the walk reached each one.
    for (QWidget *w : {static_cast<QWidget *>(f.panel), static_cast<QWidget *>(f.edit),
                       static_cast<QWidget *>(f.memo), f.page, static_cast<QWidget *>(f.pagePanel),
                       static_cast<QWidget *>(f.combo)})
        EXPECT_TRUE(w->testAttribute(Qt::WA_ForceDisabled)) << w->metaObject()->className();
    EXPECT_FALSE(f.combo->lineEdit()->testAttribute(Qt::WA_ForceDisabled));
    EXPECT_FALSE(f.owned->testAttribute(Qt::WA_ForceDisabled)) << "another window is not a child control";

    EnableChildControls(&f.form);
    EXPECT_TRUE(f.edit->isEnabled());
    EXPECT_TRUE(f.pagePanel->isEnabled());
    EXPECT_TRUE(f.combo->isEnabled());

    // With the form itself disabled its children read as disabled whatever their own setting, so
    // the last check looks at the attribute instead of isEnabled().
    f.form.setEnabled(false);
    EnableChildControls(&f.form);
    EXPECT_FALSE(f.form.isEnabled());
    EXPECT_FALSE(f.edit->testAttribute(Qt::WA_ForceDisabled));
}

TEST(Controls, CopyMenuItemCopiesTheTree)
{
    QMenu sourceMenu;
    QAction source("&Модули", &sourceMenu);
    auto *sub = new QMenu("&Модули", &sourceMenu);
    source.setMenu(sub);
    QAction *open = sub->addAction("&Открыть");
    // Each property gets a value other than its default, so a copy that leaves one out fails
    // below.
    open->setObjectName("N5");
    open->setCheckable(true);
    open->setChecked(true);
    open->setShortcut(QKeySequence("Ctrl+O"));
    open->setData(7);
    open->setStatusTip("Открыть модуль");
    open->setEnabled(false);
    sub->addSeparator();
    auto *group = new QActionGroup(sub);
    QAction *one = sub->addAction("один");
    QAction *two = sub->addAction("два");
    for (QAction *a : {one, two}) {
        a->setCheckable(true);
        group->addAction(a);
    }
    one->setChecked(true);
    QMenu *nested = sub->addMenu("Ещё");
    QAction *deep = nested->addAction("глубоко");
    int deepClicks = 0;
    QObject::connect(deep, &QAction::triggered, [&] { ++deepClicks; });

    QMenu destMenu;
    // CopyMenuItem fills an action that already exists and sits in a menu; it does not create the
    // top one.
    auto *copy = new QAction(&destMenu);
    destMenu.addAction(copy);
    CopyMenuItem(copy, &source);

    EXPECT_EQ(copy->text(), "&Модули");
    QMenu *copiedSub = copy->menu();
    ASSERT_NE(copiedSub, nullptr);
    ASSERT_NE(copiedSub, sub);
    const QList<QAction *> items = copiedSub->actions();
    // The five are the open item, the separator, the radio pair and the nested menu.
    ASSERT_EQ(items.size(), 5);
    QAction *copiedOpen = items[0];
    EXPECT_NE(copiedOpen, open);
    EXPECT_EQ(copiedOpen->text(), "&Открыть");
    EXPECT_EQ(copiedOpen->objectName(), "N5");
    EXPECT_TRUE(copiedOpen->isCheckable());
    EXPECT_TRUE(copiedOpen->isChecked());
    EXPECT_FALSE(copiedOpen->isEnabled());
    EXPECT_EQ(copiedOpen->shortcut(), QKeySequence("Ctrl+O"));
    EXPECT_EQ(copiedOpen->data(), QVariant(7));
    EXPECT_EQ(copiedOpen->statusTip(), "Открыть модуль");
    EXPECT_TRUE(items[1]->isSeparator());

    // The radio pair is exclusive among the copies, in a group of its own.
    ASSERT_NE(items[2]->actionGroup(), nullptr);
    // In a shared group, checking a copy would uncheck an item of the source menu.
    EXPECT_NE(items[2]->actionGroup(), group);
    EXPECT_EQ(items[2]->actionGroup(), items[3]->actionGroup());
    EXPECT_TRUE(items[2]->isChecked());
    items[3]->setChecked(true);
    EXPECT_FALSE(items[2]->isChecked());

    // Nested menus are copied too, and a copy runs the source's handlers.
    ASSERT_NE(items[4]->menu(), nullptr);
    ASSERT_EQ(items[4]->menu()->actions().size(), 1);
    QAction *copiedDeep = items[4]->menu()->actions()[0];
    EXPECT_EQ(copiedDeep->text(), "глубоко");
    // The handler is connected to the source action alone, so the count rises only if the copy
    // passes its trigger on, and exactly once.
    copiedDeep->trigger();
    EXPECT_EQ(deepClicks, 1);

    // The copied sub-menus go with the copy.
    QPointer<QMenu> watch(copiedSub);
    // The QPointer turns null when the menu is destroyed. The pointers in items and copiedDeep
    // dangle from here on.
    delete copy;
    EXPECT_TRUE(watch.isNull());
    EXPECT_EQ(sub->actions().size(), 5) << "the source is untouched";
}

TEST(Controls, ExchangeListViewItems)
{
    QTreeWidget view;
    view.setColumnCount(2);
    view.setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (int i = 0; i < 3; ++i) {
        auto *item = new QTreeWidgetItem(&view, {QString("path%1").arg(i), QString("name%1").arg(i)});
        // Only row 2 is checked, and the user data equals the row number, so texts, check state
        // and data can each be traced through the swap.
        item->setCheckState(0, i == 2 ? Qt::Checked : Qt::Unchecked);
        item->setData(0, Qt::UserRole, i);
    }
    view.setCurrentItem(view.topLevelItem(0));
    view.topLevelItem(0)->setSelected(true);

    ExchangeListViewItems(&view, 0, 2);
    EXPECT_EQ(view.topLevelItem(0)->text(0), "path2");
    EXPECT_EQ(view.topLevelItem(0)->text(1), "name2");
    EXPECT_EQ(view.topLevelItem(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(view.topLevelItem(0)->data(0, Qt::UserRole), QVariant(2));
    EXPECT_EQ(view.topLevelItem(2)->text(0), "path0");
    EXPECT_EQ(view.topLevelItem(1)->text(0), "path1");
    // The contents move but selection and current item do not: row 0 was selected as path0 and is
    // still selected as path2.
    EXPECT_TRUE(view.topLevelItem(0)->isSelected()) << "selection marks stay at their rows";
    EXPECT_FALSE(view.topLevelItem(2)->isSelected());
    EXPECT_EQ(view.currentItem(), view.topLevelItem(0));

    // Rows run from 0 to 2, so each call has one bad index, just past an end. Neither may change
    // anything, even though the other index is valid.
    ExchangeListViewItems(&view, 0, 3);
    ExchangeListViewItems(&view, -1, 1);
    EXPECT_EQ(view.topLevelItem(0)->text(0), "path2");
    EXPECT_EQ(view.topLevelItemCount(), 3);
}

TEST(Controls, ClearListBoxSelectionKeepsTheScrollPosition)
{
    QListWidget list;
    list.setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (int i = 0; i < 100; ++i)
        list.addItem(QString::number(i));
    list.resize(120, 100);
    // The scroll range is worked out during layout, so the list must be shown and its events
    // served before scrolling.
    list.show();
    QCoreApplication::processEvents();
    list.item(40)->setSelected(true);
    list.item(42)->setSelected(true);
    // NoUpdate moves the current row without touching the two selected rows.
    list.setCurrentRow(42, QItemSelectionModel::NoUpdate);
    // Putting row 50 at the top leaves rows 40 and 42 above the visible part, so a jump back to
    // either would change the scroll value.
    list.scrollToItem(list.item(50), QAbstractItemView::PositionAtTop);
    const int top = list.verticalScrollBar()->value();
    // At 0 an unchanged position would not tell keeping it from resetting it.
    ASSERT_GT(top, 0);

    ClearListBoxSelection(&list);
    EXPECT_TRUE(list.selectedItems().isEmpty());
    EXPECT_EQ(list.currentRow(), -1);
    EXPECT_EQ(list.verticalScrollBar()->value(), top);
}

TEST(Controls, MemoScrollBarsFollowTheLineCount)
{
    QPlainTextEdit memo;
    memo.resize(200, 120);
    memo.show();
    QCoreApplication::processEvents();
    const int visible = CountMemoVisibleLines(&memo);
    // The document margin counts above and below the text, and a line that fits only in part is
    // dropped: a height of 116 with margin 4 and spacing 17 gives 108 / 17 = 6.
    EXPECT_EQ(visible, (memo.viewport()->height() - 2 * int(memo.document()->documentMargin())) /
                           memo.fontMetrics().lineSpacing());
    ASSERT_GT(visible, 1);

    memo.setPlainText("one line");
    UpdateMemoScrollBars(&memo);
    EXPECT_EQ(memo.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(memo.horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);

    QStringList lines;
    // The bound is inclusive, which makes visible + 1 lines, the smallest number that does not
    // fit.
    for (int i = 0; i <= visible; ++i)
        lines << QString::number(i);
    memo.setPlainText(lines.join('\n'));
    UpdateMemoScrollBars(&memo);
    EXPECT_EQ(memo.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    // One long paragraph wrapped over more lines than fit counts the same.
    memo.setPlainText(QString("слово ").repeated(40 * visible));
    QCoreApplication::processEvents();
    // The step before left the bar on, so without this reset the check would pass even if the call
    // did nothing.
    memo.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    UpdateMemoScrollBars(&memo);
    EXPECT_EQ(memo.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

TEST(Controls, FilterDigitKey)
{
    const struct
    {
        QString text;
        bool selectAll;
        QChar key;
        bool passes;
    } cases[] = {
        {"12", false, '5', true},
        {"123", false, '5', false},  // at the maximum length
        {"123", true, '5', true},    // replaces the selection
        {"123", false, '\b', true},
        {"123", false, '\r', true},
        // Keys that type nothing do in the field what they do in any other.
        {"123", false, QChar(0x1B), true},  // Esc
        {"123", false, '\t', true},
        {"123", false, QChar(0x01), true},  // Ctrl+A
        {"", false, 'a', false},
        {"", false, '-', false},
        {"", false, QChar(0x0661), false},  // digits of other scripts are not numbers here
    };
    QLineEdit edit;
    for (const auto &c : cases) {
        edit.setText(c.text);
        if (c.selectAll)
            edit.selectAll();
        else
            edit.deselect();
        // The filter takes the key by reference and replaces a refused one with a null character,
        // so it works on a copy and the case keeps the original to compare with.
        QChar key = c.key;
        FilterDigitKey(&edit, key, 3);
        EXPECT_EQ(key, c.passes ? c.key : QChar()) << c.text.toStdString() << " + " << int(c.key.unicode());
    }
}
