// The objects page's rows of a window: which controls, menu items and
// dialogs give a row, their keys, types and texts, and that every key is one
// the language engine recorded for the window.
#include "core/ControlClassesUnit.h"
#include "core/ControlsUnit.h"
#include "core/LocalizeUnit.h"
#include "translation/TranslateEditUnit.h"
#include "translation/TranslateRowsUnit.h"

#include "tests/core/DataFolderFixture.h"

#include <QCheckBox>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>

#include <memory>

namespace {

template <class W>
W *make(QWidget *parent, const char *name, const QString &caption = QString(), const QString &hint = QString())
{
    auto *w = Named(new W(parent), name);
    if (!caption.isEmpty())
        SetControlCaption(w, caption);
    if (!hint.isEmpty())
        w->setToolTip(hint);
    return w;
}

QAction *addItem(QMenu *menu, const char *name, const QString &caption, const QString &hint = QString())
{
    auto *action = Named(new QAction(caption, menu), name);
    if (!hint.isEmpty())
        action->setToolTip(hint);
    menu->addAction(action);
    return action;
}

// A window holding the awkward cases of the walk.
std::unique_ptr<QDialog> makeWindow()
{
    auto form = std::make_unique<QDialog>();
    form->setObjectName("RowsForm");
    form->setWindowTitle("Проверка");

    // A frame without a hint: no row of its own, its button under its name.
    auto *frame = make<TFrame>(form.get(), "Frame1");
    make<QPushButton>(frame, "Button1", "Нажми", "Кнопка");
    // A panel captioned with its name: no row, its label listed.
    auto *panel = make<TPanel>(form.get(), "Panel1", "Panel1");
    make<QLabel>(panel, "Label1", "Текст");
    // A border-marker panel: a row the engine never records.
    auto *ctl3d = make<TPanel>(form.get(), "Panel2", "Рамка");
    ctl3d->setProperty("hint", Ctl3DHint);
    make<QCheckBox>(ctl3d, "CheckBox1", "Флажок");
    // A radio group without a caption and with an empty third item.
    auto *group = make<TRadioGroup>(form.get(), "RadioGroup1");
    group->SetItems({"Один", "Два", ""});
    // A list view whose first column has no caption.
    auto *list = make<QTreeWidget>(form.get(), "ListView1");
    list->setHeaderLabels({"", "Имя", "Значение"});
    // An empty edit with a hint that is not shown, and one whose hint is.
    auto *quiet = make<QLineEdit>(form.get(), "Edit1", QString(), "Подсказка");
    SetShowHint(quiet, false);
    make<QLineEdit>(form.get(), "Edit2", QString(), "Видимая подсказка");
    // A combo box on a tool bar: only the bar's buttons are listed.
    auto *bar = make<QToolBar>(form.get(), "ToolBar1");
    auto *button = Named(new QAction(bar), "ToolButton1");
    button->setToolTip("Кнопка панели");
    bar->addAction(button);
    auto *combo = make<QComboBox>(bar, "ComboBox1");
    combo->addItem("Выбор");
    bar->addWidget(combo);
    // A memo: no row.
    make<QPlainTextEdit>(form.get(), "Memo1");
    // A page control: a row per sheet.
    auto *tabs = make<QTabWidget>(form.get(), "PageControl1");
    tabs->addTab(Named(new QWidget, "TabSheet1"), "Страница");
    // Item-list combo box and track bar.
    auto *items = make<TJvComboBox>(form.get(), "JvComboBox1");
    items->addItems({"a b", "c"});
    make<TAdvTrackBar>(form.get(), "TrackBar1", QString(), "Громкость");
    // A menu with a separator that has items below it and an unnamed submenu.
    auto *menuBar = make<QMenuBar>(form.get(), "MainMenu1");
    auto *file = new QMenu("Файл", menuBar);
    file->menuAction()->setObjectName("N1");
    menuBar->addAction(file->menuAction());
    addItem(file, "N2", "Открыть", "Открыть файл");
    QAction *separator = file->addSeparator();
    separator->setObjectName("N3");
    auto *hidden = new QMenu("-", file);
    addItem(hidden, "N4", "Скрытый");
    separator->setMenu(hidden);
    auto *unnamed = new QMenu("Ещё", file);
    file->addAction(unnamed->menuAction());
    addItem(unnamed, "N5", "Сохранить");
    // A file dialog.
    auto *dialog = Named(new QFileDialog(form.get()), "OpenDialog1");
    dialog->setWindowTitle("Открыть модуль");
    return form;
}

class TranslateRows : public LocalizeEngineTest
{
};

TEST_F(TranslateRows, AWindowGivesExactlyItsTranslatableRowsUnderTheEnginesKeys)
{
    auto form = makeWindow();
    engine->LocalizeForm(form.get());
    const TValueList *originals = TLocalize::FindList(engine->Originals(), "RowsForm", false);
    ASSERT_NE(originals, nullptr);

    TObjectRows rows;
    TObjectRowsWalker walker(engine->Parser(), originals, nullptr, nullptr, rows);
    walker.AddFormRow(form.get());
    walker.AddControlRows(form.get(), QString());

    const TObjectRows expected = {
        {"RowsForm", "Dialog", "Проверка", "", "", ""},
        {"Frame1->Button1", "Button", "Нажми", "Кнопка", "", ""},
        {"Label1", "Label", "Текст", "", "", ""},
        {"Panel2", "Panel", "", "", "", ""},
        {"CheckBox1", "CheckBox", "Флажок", "", "", ""},
        {"RadioGroup1->Item0", "RadioGroupItem", "Один", "", "", ""},
        {"RadioGroup1->Item1", "RadioGroupItem", "Два", "", "", ""},
        {"RadioGroup1->Item2", "RadioGroupItem", "", "", "", ""},
        {"ListView1->Column1", "ListColumn", "Имя", "", "", ""},
        {"ListView1->Column2", "ListColumn", "Значение", "", "", ""},
        {"Edit2", "Edit", "", "Видимая подсказка", "", ""},
        {"ToolButton1", "ToolButton", "", "Кнопка панели", "", ""},
        {"TabSheet1", "TabSheet", "Страница", "", "", ""},
        {"JvComboBox1", "JvComboBox", "\"a b\",c", "", "", ""},
        {"TrackBar1", "AdvTrackBar", "", "Громкость", "", ""},
        {"N1", "MenuItem", "Файл", "", "", ""},
        {"N2", "MenuItem", "Открыть", "Открыть файл", "", ""},
        {"N5", "MenuItem", "Сохранить", "", "", ""},
        {"OpenDialog1", "OpenDialog", "Открыть модуль", "", "", ""},
    };
    ASSERT_EQ(rows.size(), expected.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i], expected[i]) << "row " << i << ": " << rows[i].Key.toStdString() << " "
                                        << rows[i].Type.toStdString() << " " << rows[i].Caption.toStdString();
        // The engine applies a language by these keys; the border-marker
        // panel and the empty radio item are listed although it keeps nothing.
        if (rows[i].Key != "Panel2" && rows[i].Key != "RadioGroup1->Item2") {
            EXPECT_GE(originals->IndexOfName(rows[i].Key), 0) << rows[i].Key.toStdString();
        }
    }
}

TEST_F(TranslateRows, TranslatedColumnsComeFromTheEditedSectionAndMenuHintsAreKept)
{
    auto form = makeWindow();
    engine->LocalizeForm(form.get());
    const TValueList *originals = TLocalize::FindList(engine->Originals(), "RowsForm", false);
    TValueList translations;
    translations.Add("RowsForm", "Check");
    translations.Add("Frame1->Button1", "Press,~Press it~");
    translations.Add("N2", "Open,~Open a file~");
    translations.Add("Frame1", ",Ignored");
    translations.Add("JvComboBox1", "x,\"y z\"");
    translations.Add("TrackBar1", "Caption,Volume");

    TObjectRows rows;
    TObjectRowsWalker walker(engine->Parser(), originals, &translations, nullptr, rows);
    walker.AddFormRow(form.get());
    walker.AddControlRows(form.get(), QString());
    const auto row = [&](const QString &key) {
        for (const TObjectRow &r : rows)
            if (r.Key == key)
                return r;
        return TObjectRow{};
    };
    // The window's own row has no hint columns.
    EXPECT_EQ(row("RowsForm"), (TObjectRow{"RowsForm", "Dialog", "Проверка", "", "Check", ""}));
    EXPECT_EQ(row("Frame1->Button1"),
              (TObjectRow{"Frame1->Button1", "Button", "Нажми", "Кнопка", "Press", "Press it"}));
    // A menu row shows its hint translation, so writing the row keeps it.
    EXPECT_EQ(row("N2"), (TObjectRow{"N2", "MenuItem", "Открыть", "Открыть файл", "Open", "Open a file"}));
    // The item list stays the engine's whole value.
    EXPECT_EQ(row("JvComboBox1").NewCaption, "x,\"y z\"");
    // A track bar shows its hints alone.
    EXPECT_EQ(row("TrackBar1"), (TObjectRow{"TrackBar1", "AdvTrackBar", "", "Громкость", "", "Volume"}));
}

TEST_F(TranslateRows, SkippedNamesHideTheirControlsAndAPrefixLeadsEveryKey)
{
    auto form = makeWindow();
    const QStringList skip = {"Page->Panel2", "Page->Frame1", EndOfMessages};
    TObjectRows rows;
    TObjectRowsWalker walker(engine->Parser(), nullptr, nullptr, &skip, rows);
    walker.AddControlRows(form.get(), "Page->");
    QStringList keys;
    for (const TObjectRow &r : rows)
        keys << r.Key;
    EXPECT_FALSE(keys.contains("Page->Frame1->Button1"));
    EXPECT_FALSE(keys.contains("Page->CheckBox1"));
    EXPECT_TRUE(keys.contains("Page->Label1"));
    EXPECT_TRUE(keys.contains("Page->N5"));
    for (const QString &key : keys)
        EXPECT_TRUE(key.startsWith("Page->")) << key.toStdString();
}

} // namespace

// The editor's rows of a window and of a message table as plain data: the
// window's rows sorted by key (letter case ignored, walk order kept among
// equal keys), a table's rows numbered from 1 up to its end mark.
TEST_F(TranslateRows, TheEditorsRowsComeSortedAndNumberedWithoutTheEditor)
{
    auto form = makeWindow();
    engine->LocalizeForm(form.get());
    QStringList table = {"Ошибка", "Файл: %s", EndOfMessages, "после метки"};
    engine->LocalizeMessages(form.get(), "TextMessages", &table);
    const TValueList *originals = TLocalize::FindList(engine->Originals(), "RowsForm", false);
    ASSERT_NE(originals, nullptr);
    TValueList translations;
    translations.Add("N2", "Open,~Open a file~");
    translations.Add(MessageKey("TextMessages", 0), "Error");

    const TObjectRows rows = WindowObjectRows(engine->Parser(), originals, &translations, form.get());
    TObjectRows walked;
    TObjectRowsWalker(engine->Parser(), originals, &translations, nullptr, walked).AddFormRow(form.get());
    TObjectRowsWalker(engine->Parser(), originals, &translations, nullptr, walked).AddControlRows(form.get(), QString());
    ASSERT_EQ(rows.size(), walked.size());
    for (qsizetype i = 1; i < rows.size(); ++i)
        EXPECT_LE(QString::compare(rows[i - 1].Key, rows[i].Key, Qt::CaseInsensitive), 0) << i;
    for (const TObjectRow &row : walked)
        EXPECT_TRUE(rows.contains(row)) << row.Key.toStdString();
    EXPECT_EQ(rows.first().Key, "CheckBox1");

    const QList<TMessageRow> messages = MessageRows(originals, translations, "TextMessages", table);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0], (TMessageRow{"1", "Ошибка", "Error"}));
    EXPECT_EQ(messages[1], (TMessageRow{"2", "Файл: %s", ""}));
    EXPECT_EQ(MessageRows(nullptr, translations, "TextMessages", table)[1], (TMessageRow{"2", "", ""}));
}
