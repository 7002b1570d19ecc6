/*
 * Checks how the localisation engine walks a window: it records the built-in captions and hints as
 * "key=value" lines, applies a loaded language file to the controls and lists what the language
 * lacks in a report window. Most tests build a window from named controls, write a language file
 * into the fixture's data folder, load it and call LocalizeForm. The names of the controls form
 * the keys, so names, nesting and creation order in the test windows are tied to the expected
 * lists. The remaining tests cover the table of control classes, the names to skip, the life of
 * the report window and the decimal sign.
 */
#include "core/ControlClassesUnit.h"
#include "core/ControlsUnit.h"
#include "core/LocalizeUnit.h"
#include "core/QtTextsUnit.h"
#include "core/TextNotFoundUnit.h"
#include "platform/CodePage.h"
#include "tests/core/DataFolderFixture.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFontComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>


namespace {

// Makes a named control. Empty captions and hints are not set at all, so the control keeps its
// defaults. The parent may be null for a control that a splitter, tab widget, tool bar or stack
// takes over afterwards, as those containers adopt what is added to them.
template <class W>
W *make(QWidget *parent, const char *name, const QString &caption = QString(), const QString &hint = QString())
{
    auto *w = new W(parent);
    w->setObjectName(QString::fromUtf8(name));
    if (!caption.isEmpty())
        SetControlCaption(w, caption);
    if (!hint.isEmpty())
        w->setToolTip(hint);
    return w;
}

// Adds an action to a menu, menu bar or tool bar, which also owns it. The tooltip is set only when
// a hint is given, since an action without one answers with a tooltip derived from its text, and
// the tests need that state too.
QAction *addItem(QWidget *menu, const char *name, const QString &caption, const QString &hint = QString())
{
    auto *action = new QAction(caption, menu);
    action->setObjectName(QString::fromUtf8(name));
    if (!hint.isEmpty())
        action->setToolTip(hint);
    menu->addAction(action);
    return action;
}

// The name goes on the menu's action and not on the QMenu, because the action is what the parent
// menu lists and what keys such as "NFile" are taken from.
QMenu *addSubMenu(QWidget *menu, const char *name, const QString &caption)
{
    auto *sub = new QMenu(caption, menu);
    sub->menuAction()->setObjectName(QString::fromUtf8(name));
    menu->addAction(sub->menuAction());
    return sub;
}

class LocalizeFormTest : public LocalizeEngineTest
{
protected:
    // The stem is the file name without its ending and is what LoadLanguage expects. The text is
    // encoded as the application's own text files are, so Cyrillic goes through the same
    // conversion as in a real language file.
    void writeLanguage(const QString &stem, const QString &text) const
    {
        writeFile("language/" + stem + ".lng", CodePage::encodeTextFile(text));
    }

    // The rows of the report window, one "form|owner|control" each.
    static QStringList reportRows()
    {
        QStringList rows;
        // The window exists only while there is something to report and it has not been closed.
        // Without it there are no rows.
        if (!TransNotFoundForm)
            return rows;
        for (int i = 0; i < TransNotFoundForm->LVTrans->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = TransNotFoundForm->LVTrans->topLevelItem(i);
            rows << item->text(0) + "|" + item->text(1) + "|" + item->text(2);
        }
        return rows;
    }
};

// A window of every kind of control the walkers know, and some they do not.
struct ClassesWindow
{
    // Creation order matters here: the recorded keys and the report rows are expected in the order
    // in which these controls are made.
    ClassesWindow()
    {
        form.setObjectName("ClassesForm");
        form.setWindowTitle("Классы");
        auto *marked = make<TPanel>(&form, "PMarked", "Рамка");
        // The hint property marks the panel: its own caption is neither recorded nor translated,
        // yet the label inside it is handled as usual.
        marked->setProperty("hint", QString::fromLatin1(Ctl3DHint));
        make<QLabel>(marked, "LInside", "Внутри");
        auto *plain = make<QWidget>(&form, "PPlain");
        oneBox = make<QCheckBox>(plain, "CBOne", "Один", "Подсказка\nвторая строка");
        auto *status = make<QStatusBar>(&form, "StatusBar1");
        make<QLabel>(status, "LHidden", "Скрыто");
        auto *splitter = make<QSplitter>(&form, "Splitter1");
        // Made without a parent, because addWidget puts it into the splitter and gives it its
        // owner. The tab pages and notebook pages below are handed over in the same way.
        splitter->addWidget(make<QPushButton>(nullptr, "BSplit", "Дальше"));
        auto *group = make<QGroupBox>(&form, "GBox", "Группа");
        nameEdit = make<QLineEdit>(group, "EName");
        kindBox = make<QComboBox>(group, "CBKind");
        kindBox->setEditable(true);
        kindBox->setEditText("Первый");
        itemBox = make<TJvComboBox>(&form, "JvList");
        itemBox->addItems({"один", "два три"});
        // The second item is chosen rather than the first, so that a test can tell a kept choice
        // from one reset when the items are replaced.
        itemBox->setCurrentIndex(1);
        make<TAdvTrackBar>(&form, "TBSpeed", QString(), "Скорость");
        auto *radio = make<TRadioGroup>(&form, "RGMode", "Режим");
        // The empty item in the middle shows that item numbers are positions: the third item is
        // recorded as Item2, not Item1, although the second has no record.
        radio->SetItems({"Первый", "", "Третий"});
        auto *pages = make<QTabWidget>(&form, "PCPages");
        auto *one = make<QWidget>(nullptr, "TSOne");
        make<QLabel>(one, "LOnSheet", "На листе");
        pages->addTab(one, "&Первая");
        // The caption equals the object name, as with Label1 further down. Such a text is not
        // recorded among the originals, but it is still reported when the language has no entry
        // for it.
        pages->addTab(make<QWidget>(nullptr, "TSTwo"), "TSTwo");
        auto *notebook = make<QStackedWidget>(&form, "NBPages");
        // Pages of the notebook have no name, so their keys are empty, and so is that of the
        // unnamed button below.
        notebook->addWidget(make<QWidget>(nullptr, "", "Стр1"));
        notebook->addWidget(make<QWidget>(nullptr, "", "Стр2"));
        make<QLabel>(&form, "Label1", "Label1");
        make<QPushButton>(&form, "", "Без имени");
        auto *bar = make<QToolBar>(&form, "ToolBar1");
        addItem(bar, "TBOpen", "Открыть", "Открыть файл");
        bar->addSeparator();
        // No hint is given, but QAction still offers a tooltip made from the text without the "&"
        // and the dots. The expected record "TBSave=&Сохранить..." has no hint part, so that
        // derived text must not count.
        addItem(bar, "TBSave", "&Сохранить...");
        bar->addWidget(make<QComboBox>(nullptr, "CBOnBar", "На панели"));
        auto *scroll = make<QScrollArea>(&form, "SBox");
        // The content widget has no name of its own, and the button inside must still be reached
        // through the scroll area.
        auto *content = new QWidget;
        make<QPushButton>(content, "BScrolled", "Прокрутка");
        scroll->setWidget(content);
        auto *skipped = make<QWidget>(&form, "PSkipped", "Пропуск");
        make<QLabel>(skipped, "LSkipped", "Пропуск");
        // A combo box by inheritance but outside the class table, so it must leave no trace in the
        // record or the report. The same goes for the tree with a hidden header and the lone radio
        // button.
        make<QFontComboBox>(&form, "FontBox");
        auto *tree = make<QTreeWidget>(&form, "TVTree");
        tree->setHeaderHidden(true);
        make<QRadioButton>(&form, "RBAlone", "Один");
        auto *list = make<QTreeWidget>(&form, "LVFiles");
        list->setHeaderLabels({"Имя", "", "Путь"});
        // The name of a frame becomes a prefix for what it holds, hence the key "Frame2->LFramed".
        // Panels and group boxes add no prefix, as "LInside" and "EName" show.
        auto *frame = make<TFrame>(&form, "Frame2", QString(), "Рамка");
        make<QLabel>(frame, "LFramed", "В рамке");

        // A dialog that belongs to the window is handled with the window's own controls. Its key
        // stands in the window's section, and its title is the text translated.
        auto *dialog = new QFileDialog(&form, "Открыть план");
        dialog->setObjectName("OpenDialog1");
        auto *menuBar = make<QMenuBar>(&form, "MainMenu1");
        QMenu *main = addSubMenu(menuBar, "NMain", "&Главное");
        // An item without text is recorded as "~~", but it is not reported as untranslated.
        addItem(main, "NEmpty", QString());
        main->addSeparator();
        addItem(main, "NOpenPlan", "Открыть");
    }

    // Owns the controls directly or through their parents, so the pointers below must not be
    // deleted and are valid only as long as this object.
    QWidget form;
    QCheckBox *oneBox = nullptr;
    QLineEdit *nameEdit = nullptr;
    QComboBox *kindBox = nullptr;
    TJvComboBox *itemBox = nullptr;
    // "LOnSheet" stands behind the end mark and is therefore not skipped: it is recorded and
    // reported like other labels.
    const QStringList skip = {"PSkipped", "ENDOFMESSAGES", "LOnSheet"};
};

} // namespace

TEST(ControlClassTable, WidgetsAreHandledAsTheFirstClassTheyFit)
{
    // Parent of the widgets in the table, which frees them when the test ends.
    QWidget parent;
    // Derived classes must be recognised before their bases: TJvComboBox is also a combo box, and
    // QSplitter is also a frame but counts as a control bar. Being a QWidget is not enough for
    // Panel, as the slider and the status bar give None.
    const struct
    {
        QWidget *widget;
        TControlClass expected;
    } cases[] = {
        {new TFrame(&parent), TControlClass::Frame},
        {new QSplitter(&parent), TControlClass::ControlBar},
        {new QWidget(&parent), TControlClass::Panel},
        {new QFrame(&parent), TControlClass::Panel},
        {new TPanel(&parent), TControlClass::Panel},
        {new QGroupBox(&parent), TControlClass::GroupBox},
        {new TRadioGroup(&parent), TControlClass::RadioGroup}, // a group box, but not handled as one
        {new QScrollArea(&parent), TControlClass::ScrollBox},
        {new TDIBContainer(&parent), TControlClass::DIBContainer},
        {new QPushButton(&parent), TControlClass::Button},
        {new QToolButton(&parent), TControlClass::SpeedButton},
        {new QCheckBox(&parent), TControlClass::CheckBox},
        {new TLabel3D(&parent), TControlClass::Label3D},
        {new QLabel(&parent), TControlClass::Label},
        {new QTabWidget(&parent), TControlClass::PageControl},
        {new QStackedWidget(&parent), TControlClass::Notebook},
        {new QTreeWidget(&parent), TControlClass::ListView},
        {new QToolBar(&parent), TControlClass::ToolBar},
        {new TJvComboBox(&parent), TControlClass::JvComboBox},
        {new QComboBox(&parent), TControlClass::ComboBox},
        {new QLineEdit(&parent), TControlClass::Edit},
        {new TAdvTrackBar(&parent), TControlClass::AdvTrackBar},
        // Outside the table.
        {new QFontComboBox(&parent), TControlClass::None},
        {new QSlider(&parent), TControlClass::None},
        {new QRadioButton(&parent), TControlClass::None},
        {new QStatusBar(&parent), TControlClass::None},
        {new QTabBar(&parent), TControlClass::None},
        {new TDIBImage(&parent), TControlClass::None},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ControlClassOf(c.widget), c.expected) << c.widget->metaObject()->className();
    // The same class as the ListView case above, with only the header hidden, so the result
    // depends on the state of the widget and not on its type alone.
    auto *tree = new QTreeWidget(&parent);
    tree->setHeaderHidden(true); // a tree, not a list with columns
    EXPECT_EQ(ControlClassOf(tree), TControlClass::None);
    EXPECT_EQ(ControlClassName(TControlClass::RadioGroup), "TRadioGroup");
}

TEST(ControlClassTable, ActionHintIsOnlyATooltipOfItsOwn)
{
    // Qt builds the tooltip of these two from their text, dropping the mnemonic "&" and the dots
    // and turning "&&" into "&". ActionHint has to see through both changes and return an empty
    // hint.
    QAction plain("&Сохранить...");
    QAction doubled("Вот && вот");
    QAction own("Открыть");
    own.setToolTip("Открыть файл");
    EXPECT_EQ(ActionHint(&plain), "");
    EXPECT_EQ(ActionHint(&doubled), "");
    EXPECT_EQ(ActionHint(&own), "Открыть файл");
}

TEST(LocalizeExclusion, NamesCountUpToTheEndMarkExactly)
{
    // Entries are compared with the full key, prefix included, so "Frame1->BOk" names the button
    // of that one frame. A null list excludes nothing.
    const QStringList names = {"PSkipped", "Frame1->BOk", "ENDOFMESSAGES", "Later"};
    EXPECT_TRUE(TLocalize::IsExcludedName("PSkipped", &names));
    EXPECT_TRUE(TLocalize::IsExcludedName("Frame1->BOk", &names));
    EXPECT_FALSE(TLocalize::IsExcludedName("pskipped", &names)); // letter case counts
    EXPECT_FALSE(TLocalize::IsExcludedName("Later", &names));    // behind the end mark
    EXPECT_FALSE(TLocalize::IsExcludedName("PSkipped", nullptr));
}

// Recorded, written to a language file, translated by hand in the file and
// applied again: every caption and hint follows, under the keys of the file.
TEST_F(LocalizeFormTest, WindowRoundTripsThroughAHandTranslatedFile)
{
    QDialog form;
    form.setObjectName("TestForm");
    form.setWindowTitle("Проба");
    auto *frame = make<TFrame>(&form, "Frame1", QString(), "Рамка с кнопками");
    auto *show = make<QPushButton>(frame, "BShow", "Показать", "Показать слайд");
    auto *hide = make<QPushButton>(frame, "BHide", "Скрыть");
    auto *mode = make<TRadioGroup>(frame, "RGMode", "Режим");
    mode->SetItems({"Один", "Два"});
    auto *list = make<QTreeWidget>(frame, "LVList");
    list->setHeaderLabels({"Имя", "", "Путь"});
    // A menu that hangs on the frame and not on the menu bar is a pop-up, and its items carry the
    // prefix of the frame: "Frame1->NCopy". Items under the menu bar have none: "NOpen".
    auto *popup = new QMenu(frame);
    addItem(popup, "NCopy", "Копировать", "Копировать в буфер");
    auto *menuBar = make<QMenuBar>(&form, "MainMenu1");
    QMenu *file = addSubMenu(menuBar, "NFile", "&Файл");
    addItem(file, "NOpen", "&Открыть...", "Открыть план");
    file->addSeparator();
    addItem(file, "NExit", "Выход");

    // No language is loaded yet, so this pass only records the built-in texts. It has to come
    // first, as the section saved below is a copy of that record.
    engine->LocalizeForm(&form);
    ASSERT_TRUE(engine->CreateLanguage("English", "en"));
    engine->LoadLanguage("en");
    // The recorded list is copied into a section of the new language, so the saved file holds the
    // keys exactly as the engine forms them, with the Russian texts still as values.
    const TValueList *originals = TLocalize::FindList(engine->Originals(), "TestForm", false);
    ASSERT_NE(originals, nullptr);
    *engine->Sections().GetObject(engine->Sections().AddNew("TestForm")) = *originals;
    ASSERT_TRUE(engine->SaveLanguage());

    // The translator's edit: every value of the window's section replaced.
    const QList<QPair<QString, QString>> translations = {
        {"TestForm", "Trial"},
        {"Frame1", ",~Frame with buttons~"},
        {"Frame1->BShow", "Show,~Show the slide~"},
        {"Frame1->BHide", "Hide"},
        {"Frame1->RGMode", "Mode"},
        {"Frame1->RGMode->Item0", "One"},
        {"Frame1->RGMode->Item1", "Two"},
        {"Frame1->LVList->Column0", "Name"},
        {"Frame1->LVList->Column2", "Path"},
        {"Frame1->NCopy", "Copy,~Copy to clipboard~"},
        {"NFile", "&File"},
        {"NOpen", "&Open...,~Open a plan~"},
        {"NExit", "Exit"},
    };
    // The keys in the order of the table above. Comparing them with those read from the file
    // catches a missing, surplus or misplaced key, so the table must follow the order in which the
    // controls were made.
    QStringList expectedKeys;
    for (const auto &t : translations)
        expectedKeys << t.first;
    QStringList keys, translated;
    bool inForm = false;
    // Only lines with "=" inside [TestForm] get a new value. Section headers, blank lines and
    // other sections, such as the one with the language name, are copied unchanged so that the
    // file can still be loaded.
    for (const QString &line : CodePage::decodeTextFile(readFile("language/en.lng")).split("\r\n")) {
        if (line.startsWith('['))
            inForm = line == "[TestForm]";
        const qsizetype eq = line.indexOf('=');
        if (!inForm || eq < 0) {
            translated << line;
            continue;
        }
        const QString key = line.left(eq);
        keys << key;
        // For an unknown key indexOf gives -1, and value() then returns an empty pair instead of
        // failing, so the key comparison after the loop gets to report it.
        translated << key + "=" + translations.value(expectedKeys.indexOf(key)).second;
    }
    EXPECT_EQ(keys, expectedKeys);
    writeLanguage("en", translated.join("\r\n"));

    // Loaded once more because the file was changed behind the engine's back. The second
    // LocalizeForm call then finds the window already recorded and applies the translations.
    engine->LoadLanguage("en");
    engine->LocalizeForm(&form);
    EXPECT_EQ(form.windowTitle(), "Trial");
    EXPECT_EQ(frame->toolTip(), "Frame with buttons");
    EXPECT_EQ(show->text(), "Show");
    EXPECT_EQ(show->toolTip(), "Show the slide");
    EXPECT_EQ(hide->text(), "Hide");
    EXPECT_EQ(mode->title(), "Mode");
    EXPECT_EQ(mode->Items(), QStringList({"One", "Two"}));
    EXPECT_EQ(list->headerItem()->text(0), "Name");
    // The column without a caption had no key in the file and must stay empty, while "Path" still
    // lands in the third column.
    EXPECT_EQ(list->headerItem()->text(1), "");
    EXPECT_EQ(list->headerItem()->text(2), "Path");
    EXPECT_EQ(popup->actions()[0]->text(), "Copy");
    EXPECT_EQ(popup->actions()[0]->toolTip(), "Copy to clipboard");
    EXPECT_EQ(file->title(), "&File");
    EXPECT_EQ(file->actions()[0]->text(), "&Open...");
    EXPECT_EQ(file->actions()[0]->toolTip(), "Open a plan");
    // Index 2, because the separator is an action as well and takes index 1.
    EXPECT_EQ(file->actions()[2]->text(), "Exit");
}

// The songs page's sort and format buttons open menus of their own: those
// are translated as the window's pop-up menus, not left as somebody's
// sub-menus.
TEST_F(LocalizeFormTest, TheDropDownMenuOfAToolButtonIsTranslatedAsAPopUpMenu)
{
    QDialog form;
    form.setObjectName("TestForm");
    auto *frame = make<TFrame>(&form, "Frame1");
    auto *button = make<QToolButton>(frame, "TBSort", "⇅");
    // The menu belongs to the frame, and setMenu does not change that. Its item is therefore keyed
    // with the frame's prefix, and the button's name plays no part in the key.
    auto *menu = new QMenu(frame);
    addItem(menu, "NSortByNum", "По Номеру");
    button->setMenu(menu);
    writeLanguage("en", "[_info_]\r\nlang=English\r\n[TestForm]\r\nFrame1->NSortByNum=~By number~\r\n");
    // The language is loaded before the window is seen for the first time, so one pass must record
    // the Russian text before it replaces it, which the last check confirms.
    engine->LoadLanguage("en");
    engine->LocalizeForm(&form);
    EXPECT_EQ(menu->actions()[0]->text(), "By number");
    const TValueList *originals = TLocalize::FindList(engine->Originals(), "TestForm", false);
    ASSERT_NE(originals, nullptr);
    EXPECT_EQ(originals->Value("Frame1->NSortByNum"), "~По Номеру~");
}

TEST_F(LocalizeFormTest, EachControlClassIsRecordedByItsRule)
{
    ClassesWindow window;
    // With no language loaded the controls keep their texts, and the call only fills the list of
    // originals.
    engine->LocalizeForm(&window.form, &window.skip);
    const TValueList *originals = TLocalize::FindList(engine->Originals(), "ClassesForm", false);
    ASSERT_NE(originals, nullptr);
    // The list is complete, so what is absent counts too: the skipped panel with its label, the
    // combo box on the tool bar and the texts equal to their control's name. A text containing a
    // space stands between tildes, a single word stands bare, and a hint follows after a comma.
    // Combo box items use double quotes instead.
    EXPECT_EQ(originals->Lines, QStringList({
                                    "ClassesForm=Классы",
                                    // the marked panel is left out, its label is not
                                    "LInside=Внутри",
                                    // the hint keeps its line break as "\n"
                                    "CBOne=Один,~Подсказка\\nвторая строка~",
                                    // the status bar hides its label; the splitter shows its button
                                    "BSplit=Дальше",
                                    "GBox=Группа",
                                    // edits and combo boxes always, as text and hint
                                    "EName=,",
                                    "CBKind=Первый,",
                                    "JvList=один,\"два три\"",
                                    "TBSpeed=,Скорость",
                                    "RGMode=Режим",
                                    "RGMode->Item0=Первый",
                                    "RGMode->Item2=Третий",
                                    "TSOne=&Первая",
                                    // names to skip count up to the end mark only
                                    "LOnSheet=~На листе~",
                                    // unnamed notebook pages share the key of the prefix alone
                                    "=Стр1",
                                    "=Стр2",
                                    "=~Без имени~",
                                    "TBOpen=Открыть,~Открыть файл~",
                                    "TBSave=&Сохранить...",
                                    "BScrolled=Прокрутка",
                                    "LVFiles->Column0=Имя",
                                    "LVFiles->Column2=Путь",
                                    "Frame2=,Рамка",
                                    "Frame2->LFramed=~В рамке~",
                                    "OpenDialog1=~Открыть план~",
                                    "NMain=&Главное",
                                    "NEmpty=~~",
                                    "NOpenPlan=Открыть",
                                }));

    // A window of the same name is not recorded again.
    ClassesWindow second;
    engine->LocalizeForm(&second.form, &second.skip);
    EXPECT_EQ(TLocalize::FindList(engine->Originals(), "ClassesForm", false)->Count(), originals->Count());
}

TEST_F(LocalizeFormTest, LanguageIsAppliedAndWhatItLacksIsReported)
{
    // Some entries are there to be ignored: PMarked is a marked panel, LSkipped lies in a skipped
    // panel and the second column of LVFiles has no caption. Others are left out on purpose of the
    // report, such as CBKind, TBSave and NOpenPlan.
    writeLanguage("en", "[_info_]\r\nlang=English\r\n[ClassesForm]\r\n"
                        "ClassesForm=Classes,~Form hint~\r\n"
                        "PMarked=Marked\r\n"
                        "LInside=Inside\r\n"
                        "CBOne=One,~Hint\\nsecond~\r\n"
                        "BSplit=Next\r\n"
                        "GBox=Group\r\n"
                        "EName=Name,~Name hint~\r\n"
                        "JvList=one,\"two three\"\r\n"
                        "TBSpeed=,Speed\r\n"
                        "RGMode=Mode\r\n"
                        "RGMode->Item0=First\r\n"
                        "TSOne=&First\r\n"
                        "TBOpen=Open,~Open a file~\r\n"
                        "BScrolled=Scrolled\r\n"
                        "LSkipped=Skipped\r\n"
                        "LVFiles->Column0=Name\r\n"
                        "LVFiles->Column1=Nothing\r\n"
                        "Frame2->LFramed=Framed\r\n"
                        "OpenDialog1=~Open a plan~\r\n"
                        "NMain=&Main\r\n");
    engine->LoadLanguage("en");
    // Must be on before LocalizeForm, since missing texts are reported during the walk.
    engine->SetReportUntranslated(true);
    ClassesWindow window;
    int edits = 0;
    // Connected after the window is built, so the signals of its own set-up don't count. Both
    // controls get new texts from the language, and the counter must still be 0 afterwards.
    QObject::connect(window.nameEdit, &QLineEdit::textChanged, [&] { ++edits; });
    QObject::connect(window.itemBox, &QComboBox::currentIndexChanged, [&] { ++edits; });
    engine->LocalizeForm(&window.form, &window.skip);

    QWidget &f = window.form;
    EXPECT_EQ(f.windowTitle(), "Classes");
    EXPECT_EQ(f.toolTip(), "Form hint");
    EXPECT_EQ(ControlCaption(f.findChild<QWidget *>("PMarked")), "Рамка"); // the marked panel keeps its text
    EXPECT_EQ(f.findChild<QLabel *>("LInside")->text(), "Inside");       // but not its children
    EXPECT_EQ(window.oneBox->toolTip(), "Hint\nsecond");
    EXPECT_EQ(f.findChild<QPushButton *>("BSplit")->text(), "Next");
    EXPECT_EQ(window.nameEdit->text(), "Name");
    EXPECT_EQ(window.nameEdit->toolTip(), "Name hint");
    EXPECT_EQ(window.itemBox->count(), 2);
    EXPECT_EQ(window.itemBox->itemText(1), "two three");
    EXPECT_EQ(window.itemBox->currentIndex(), 1); // the choice survives the new item texts
    EXPECT_EQ(edits, 0);                           // changes from code fire no handlers
    EXPECT_EQ(f.findChild<TAdvTrackBar *>("TBSpeed")->toolTip(), "Speed");
    auto *radio = f.findChild<TRadioGroup *>("RGMode");
    // The file translates only the first item. The empty one keeps its place, and the third keeps
    // its Russian text instead of being cleared.
    EXPECT_EQ(radio->Items(), QStringList({"First", "", "Третий"}));
    EXPECT_EQ(f.findChild<QTabWidget *>("PCPages")->tabText(0), "&First");
    // The language has an entry for this label, but its panel is on the skip list, and skipping a
    // control also skips what is inside it.
    EXPECT_EQ(f.findChild<QLabel *>("LSkipped")->text(), "Пропуск");
    EXPECT_EQ(f.findChild<QLabel *>("LHidden")->text(), "Скрыто");
    auto *list = f.findChild<QTreeWidget *>("LVFiles");
    EXPECT_EQ(list->headerItem()->text(0), "Name");
    EXPECT_EQ(list->headerItem()->text(1), ""); // an empty column stays empty
    EXPECT_EQ(f.findChild<QLabel *>("LFramed")->text(), "Framed");
    EXPECT_EQ(f.findChild<QFileDialog *>("OpenDialog1")->windowTitle(), "Open a plan");
    EXPECT_EQ(f.findChild<QMenuBar *>("MainMenu1")->actions()[0]->text(), "&Main");

    ASSERT_NE(TransNotFoundForm, nullptr);
    // Reporting creates and fills the window without showing it.
    EXPECT_FALSE(TransNotFoundForm->isVisible());
    EXPECT_EQ(TransNotFoundForm->Page(), TTextNotFoundForm::TranslNotFound);
    // Rows follow the walk through the window. The three with an empty control name are the two
    // notebook pages and, after Label1, the unnamed button. The owner is the page, group box or
    // menu around the control where there is one, and otherwise the form, as for the items of
    // RGMode. The third column of LVFiles lacks a translation too but gives no row.
    EXPECT_EQ(reportRows(), QStringList({
                                // the report window localises itself first
                                "TextNotFoundForm||Form category not found",
                                "ClassesForm|GBox|CBKind",
                                "ClassesForm|ClassesForm|RGMode->Item1", // items always
                                "ClassesForm|ClassesForm|RGMode->Item2",
                                "ClassesForm|TSOne|LOnSheet",
                                "ClassesForm|ClassesForm|TSTwo", // owner: the page control's container
                                "ClassesForm|ClassesForm|",
                                "ClassesForm|ClassesForm|",
                                "ClassesForm|ClassesForm|Label1",
                                "ClassesForm|ClassesForm|",
                                "ClassesForm|ClassesForm|TBSave",
                                "ClassesForm|ClassesForm|Frame2",
                                "ClassesForm|NMain|NOpenPlan",
                            }));
}

TEST_F(LocalizeFormTest, AHintTranslatedAloneLeavesTheCaption)
{
    // An empty part before the comma means that the language has no caption to offer, not that the
    // caption is to be emptied. BBoth has both parts and serves as the contrast.
    writeLanguage("en", "[_info_]\r\nlang=English\r\n[HintForm]\r\n"
                        "HintForm=,~Form hint~\r\n"
                        "BOpen=,~Open hint~\r\n"
                        "TBSave=,~Save hint~\r\n"
                        "TSOne=,~Page hint~\r\n"
                        "NFile=,~Menu hint~\r\n"
                        "ENote=,~Note hint~\r\n"
                        "BBoth=Both,~Both hint~\r\n");
    engine->LoadLanguage("en");
    QWidget form;
    form.setObjectName("HintForm");
    form.setWindowTitle("Подсказки");
    auto *open = make<QPushButton>(&form, "BOpen", "Открыть", "Открыть файл");
    auto *both = make<QPushButton>(&form, "BBoth", "Оба", "Оба текста");
    auto *note = make<QLineEdit>(&form, "ENote", QString(), "Заметка");
    // Stands for something the user has typed: applying the hint must not wipe it.
    note->setText("Набранный текст");
    auto *bar = make<QToolBar>(&form, "ToolBar1");
    QAction *save = addItem(bar, "TBSave", "Сохранить", "Сохранить файл");
    auto *pages = make<QTabWidget>(&form, "PCPages");
    // A page's caption and hint belong to the tab of the tab widget, so the test reads tabText and
    // tabToolTip and not the page itself.
    pages->addTab(make<QWidget>(nullptr, "TSOne"), "Первая");
    auto *menuBar = make<QMenuBar>(&form, "MainMenu1");
    QAction *file = addItem(menuBar, "NFile", "Файл", "Меню");
    engine->LocalizeForm(&form);

    EXPECT_EQ(form.windowTitle(), "Подсказки");
    EXPECT_EQ(form.toolTip(), "Form hint");
    EXPECT_EQ(open->text(), "Открыть");
    EXPECT_EQ(open->toolTip(), "Open hint");
    EXPECT_EQ(note->text(), "Набранный текст");
    EXPECT_EQ(note->toolTip(), "Note hint");
    EXPECT_EQ(save->text(), "Сохранить");
    EXPECT_EQ(save->toolTip(), "Save hint");
    EXPECT_EQ(pages->tabText(0), "Первая");
    EXPECT_EQ(pages->tabToolTip(0), "Page hint");
    EXPECT_EQ(file->text(), "Файл");
    EXPECT_EQ(file->toolTip(), "Menu hint");
    EXPECT_EQ(both->text(), "Both");
    EXPECT_EQ(both->toolTip(), "Both hint");
}

TEST_F(LocalizeFormTest, ASecondLanguageKeepsWhatItLacksFromTheFirst)
{
    writeLanguage("en", "[_info_]\r\nlang=English\r\n[SmallForm]\r\nSmallForm=Small\r\nLOne=One\r\nLTwo=Two\r\n");
    // Lacks both the window title and LTwo, so these two show what happens to texts the second
    // language does not cover.
    writeLanguage("de", "[_info_]\r\nlang=Deutsch\r\n[SmallForm]\r\nLOne=Eins\r\n");
    QWidget form;
    form.setObjectName("SmallForm");
    form.setWindowTitle("Маленькая");
    auto *one = make<QLabel>(&form, "LOne", "Один");
    auto *two = make<QLabel>(&form, "LTwo", "Два");

    engine->LocalizeForm(&form); // no language: recorded, nothing changes
    EXPECT_EQ(one->text(), "Один");
    engine->LoadLanguage("en");
    engine->LocalizeForm(&form);
    // Loading German does not bring back the Russian texts first: a control without a German entry
    // keeps what it shows, so LTwo remains "Two" instead of returning to "Два".
    engine->LoadLanguage("de");
    engine->LocalizeForm(&form);
    EXPECT_EQ(form.windowTitle(), "Small");
    EXPECT_EQ(one->text(), "Eins");
    EXPECT_EQ(two->text(), "Two");
    // The built-in texts are still the recorded ones.
    EXPECT_EQ(TLocalize::FindList(engine->Originals(), "SmallForm", false)->Lines,
              QStringList({"SmallForm=Маленькая", "LOne=Один", "LTwo=Два"}));
    EXPECT_EQ(TransNotFoundForm, nullptr); // reports are off
}

TEST_F(LocalizeFormTest, ClosedReportWindowGivesWayToANewOne)
{
    // The report window is localised like other windows. With a section of its own here it gets a
    // translated title and adds no row about itself.
    writeLanguage("en", "[_info_]\r\nlang=English\r\n[TextNotFoundForm]\r\nTextNotFoundForm=~Not found~\r\n");
    engine->LoadLanguage("en");
    engine->SetReportUntranslated(true);
    QWidget form;
    // The language has no section of this name, so the whole window gives a single row with an
    // empty owner instead of one row per control.
    form.setObjectName("Unknown");
    engine->LocalizeForm(&form);
    ASSERT_NE(TransNotFoundForm, nullptr);
    EXPECT_EQ(TransNotFoundForm->windowTitle(), "Not found");
    EXPECT_EQ(reportRows(), QStringList({"Unknown||Form category not found"}));

    // A QPointer turns null when its object is deleted, which lets the test tell a window that is
    // merely closed from one that is gone.
    QPointer<TTextNotFoundForm> first = TransNotFoundForm;
    first->show();
    first->close();
    // The global pointer must be cleared by the closing itself, while the object still waits for
    // its deferred deletion. Otherwise a report made in between would go to a dying window.
    EXPECT_EQ(TransNotFoundForm, nullptr);
    // Deferred deletions normally wait for the event loop, and none is running here, so they are
    // carried out by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());

    // With no window left, this call has to create a new one. It starts empty: the row for
    // "Unknown" from the first window must not reappear.
    engine->ReportUntranslated("Other", "Owner", "Control");
    ASSERT_NE(TransNotFoundForm, nullptr);
    EXPECT_EQ(reportRows(), QStringList({"Other|Owner|Control"}));
}

// Numbers the interface shows (not those it stores) take the decimal sign of
// the language loaded: the built-in Russian and German a comma, English and a
// language not known a point.
TEST_F(LocalizeFormTest, NumbersAreShownWithTheDecimalSignOfTheLanguage)
{
    // Before a language is loaded the built-in Russian applies, hence the comma.
    EXPECT_EQ(InterfaceDecimalPoint(), QLatin1Char(','));
    const struct
    {
        const char *stem, *name;
        char point;
    } cases[] = {{"en", "English", '.'}, {"de", "Deutsch", ','}, {"ru", "Русский", ','}, {"xx", "Xx", '.'}};
    // InterfaceDecimalPoint takes no engine as argument, so the languages are loaded through the
    // global Localize. Each file holds nothing but the language name, so the sign cannot come from
    // an entry in it.
    for (const auto &c : cases) {
        writeLanguage(c.stem, QStringLiteral("[_info_]\r\nlang=%1\r\n").arg(QString::fromUtf8(c.name)));
        Localize->LoadLanguage(c.stem);
        // Stops the test if the load did not take effect, since the sign checked next would then
        // belong to the previous language.
        ASSERT_EQ(Localize->LanguageStem(), c.stem);
        EXPECT_EQ(InterfaceDecimalPoint(), QLatin1Char(c.point)) << c.stem;
    }
    // Keeps the global pointer while it is set to null, the state in which the function must fall
    // back to the comma. This local hides the fixture's name engine for the rest of the test. The
    // check in between is an EXPECT, which does not leave the function on failure, so the pointer
    // is put back either way.
    TLocalize *engine = Localize;
    Localize = nullptr;
    EXPECT_EQ(InterfaceDecimalPoint(), QLatin1Char(','));
    Localize = engine;
}
