// The designed form of the main window: every control by area, with the
// names, captions and hints the language files address them by. The pages
// fill the upper part; below them lie the module bar, then the plan and
// history columns, the style column and the preview with the slide buttons.
#include "mainwindow/window/Main.h"

#include "core/ControlClassesUnit.h"
#include "core/ControlsUnit.h"
#include "mainwindow/panels/BackgroundChoicesUnit.h"
#include "mainwindow/lists/CoolTabSet.h"
#include "mainwindow/window/FormControlsUnit.h"
#include "mainwindow/keys/HotKeysUnit.h"
#include "mainwindow/panels/JournalPanelUnit.h"
#include "mainwindow/panels/ModuleTabsUnit.h"
#include "mainwindow/panels/PlanToolbarUnit.h"
#include "mainwindow/panels/PreviewAreaUnit.h"
#include "mainwindow/panels/SearchPanelUnit.h"
#include "mainwindow/panels/StylePanelUnit.h"
#include "mainwindow/panels/TextPageUnit.h"
#include "mainwindow/lists/VerseListUnit.h"
#include "mainwindow/lists/cDIBSFlowImages.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSlider>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>


// The Bible page's class and verse columns, made into the window's controls.
struct TMainForm::TLayoutSteps
{
    static void buildClassColumn(TMainForm &form);
    static void buildVerseColumn(TMainForm &form, std::unique_ptr<TSearchHost> searchHost);
};

void TMainForm::CreateControls()
{
    setWindowTitle(QStringLiteral("Lumiscript"));
    createMenu();

    auto *central = NewPanel("Panel_Main", this);
    auto *layout = ColumnLayout(central, 2, 2);

    MainPageControl = Named(new QTabWidget(central), "MainPageControl");
    TSBible = createBiblePage();
    TSText = new TTextPage;
    MainPageControl->addTab(TSBible, QStringLiteral("&Библия"));
    MainPageControl->addTab(TSText, QStringLiteral("&Текст"));
    layout->addWidget(MainPageControl, 1);
    layout->addWidget(createModuleBar());

    Panel1 = NewPanel("Panel1", central);
    auto *lower = RowLayout(Panel1, 0, 4);
    JournalPanel = new TJournalPanel;
    lower->addWidget(JournalPanel, 1);
    StylePanel = new TStylePanel;
    lower->addWidget(StylePanel);
    PreviewArea = createPreviewArea();
    lower->addWidget(PreviewArea);
    Panel1->setFixedHeight(280);
    layout->addWidget(Panel1);
    setCentralWidget(central);

    // The background pickers' windows are made when the settings are applied.
    BackgroundChoices = std::make_unique<TBackgroundChoices>(StylePanel->BackgroundControls(), this);
}

// The class column: the class list at the top, its height remembered.
void TMainForm::TLayoutSteps::buildClassColumn(TMainForm &form)
{
    form.Panel5 = NewPanel("Panel5");
    auto *classes = ColumnLayout(form.Panel5);
    form.Splitter1 = Named(new QSplitter(Qt::Vertical, form.Panel5), "Splitter1");
    form.Splitter1->setChildrenCollapsible(false);
    form.Panel7 = NewPanel("Panel7");
    form.LBClass = Named(new TNavListBox(form.Panel7), "LBClass");
    ColumnLayout(form.Panel7)->addWidget(form.LBClass);
    form.Splitter1->addWidget(form.Panel7);
    form.Splitter1->addWidget(NewPanel("Panel8"));
    form.Splitter1->setSizes({110, 300});
    classes->addWidget(form.Splitter1);
}

// The verse column: its buttons, the verse list with the search results
// docked under it, and the verse quick input at the bottom.
void TMainForm::TLayoutSteps::buildVerseColumn(TMainForm &form, std::unique_ptr<TSearchHost> searchHost)
{
    form.Panel9 = NewPanel("Panel9");
    auto *verseLayout = ColumnLayout(form.Panel9, 0, 0);
    form.VerseDisplay = new TVerseListDisplay;
    verseLayout->addWidget(form.VerseDisplay);
    form.Splitter7 = Named(new QSplitter(Qt::Vertical, form.Panel9), "Splitter7");
    form.Splitter7->setChildrenCollapsible(false);
    QWidget *verses = NewPanel("Panel11");
    auto *verseList = Named(new TNavListBox(verses), "LBVerse");
    form.LBVerse = verseList;
    form.VerseDisplay->Verses = verseList;
    ColumnLayout(verses)->addWidget(verseList);
    form.Splitter7->addWidget(verses);
    // The search's results lie here, its panel in the module bar.
    form.SearchPanel = new TSearchPanel(std::move(searchHost), form.Splitter7, &form);
    verseLayout->addWidget(form.Splitter7, 1);
    form.EVersFastInput = NewEdit("EVersFastInput", form.Panel9);
    verseLayout->addWidget(form.EVersFastInput);
}

QWidget *TMainForm::createBiblePage()
{
    auto *page = NewPanel("TSBible");
    auto *layout = RowLayout(page, 2);
    Splitter2 = Named(new QSplitter(Qt::Horizontal, page), "Splitter2");
    Splitter2->setChildrenCollapsible(false);
    layout->addWidget(Splitter2);

    TLayoutSteps::buildClassColumn(*this);
    Panel10 = listColumn("Panel10", "LBBook", "EBookFastInput", LBBook, EBookFastInput);
    Panel6 = listColumn("Panel6", "LBChapter", "EChaptFastInput", LBChapter, EChaptFastInput);
    TLayoutSteps::buildVerseColumn(*this, newSearchHost());

    Panel5->setMinimumWidth(90);
    Panel10->setMinimumWidth(130);
    Panel6->setMinimumWidth(44);
    for (QWidget *w : {Panel5, Panel10, Panel6, Panel9}) {
        Splitter2->addWidget(w);
        Splitter2->setStretchFactor(Splitter2->indexOf(w), w == Panel9 ? 1 : 0);
    }

    // Where Tab goes from each quick-input edit and list.
    TabMap = NewList("TabMap", page);
    TabMap->addItems({QStringLiteral("EBookFastInput=EChaptFastInput"), QStringLiteral("EChaptFastInput=EVersFastInput"),
                      QStringLiteral("LBBook=LBChapter"), QStringLiteral("LBChapter=LBVerse")});
    TabMap->hide();
    return page;
}

QWidget *TMainForm::listColumn(const char *panelName, const char *listName, const char *editName,
                              QListWidget *&list, QLineEdit *&edit)
{
    QWidget *owner = NewPanel(panelName);
    auto *layout = ColumnLayout(owner);
    list = Named(new TNavListBox(owner), listName);
    edit = NewEdit(editName, owner);
    layout->addWidget(list, 1);
    layout->addWidget(edit);
    return owner;
}

QWidget *TMainForm::createModuleBar()
{
    Panel_MudulesSearch = NewPanel("Panel_MudulesSearch");
    auto *layout = RowLayout(Panel_MudulesSearch, 0, 4);

    PanelModulesSel = NewPanel("PanelModulesSel", Panel_MudulesSearch);
    CTSBooks = Named(new TCoolTabSet(PanelModulesSel), "CTSBooks");
    CTSBooks->SetTwoSelTab(true);
    CTSBooks->SetBackGradient(true);
    CTSBooks->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    RowLayout(PanelModulesSel)->addWidget(CTSBooks);
    ModuleTabs = std::make_unique<TModuleTabs>(CTSBooks, this);
    layout->addWidget(PanelModulesSel, 1);

    // Search: the index progress while the module waits for its index, the
    // search box once it can be searched; the splitter left of it sizes it.
    SearchPanel->PlaceIn(layout);

    PFastInput = NewPanel("PFastInput", Panel_MudulesSearch);
    EFastInput = NewEdit("EFastInput", PFastInput);
    EFastInput->setToolTip(QStringLiteral("Формат: [номер] Книга глава стих [стих_по] (Книгу можно сокращать) "
                                          "(активация - F4)"));
    EFastInput->setFixedWidth(220);
    RowLayout(PFastInput)->addWidget(EFastInput);
    layout->addWidget(PFastInput);
    return Panel_MudulesSearch;
}

namespace {

// An entry of a menu, by the name the language files know it by.
QAction *addNamedMenuItem(QMenu *menu, const char *name, const QString &caption)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

// The entries of the "Actions" menu.
void fillActionsMenu(QMenu *actions)
{
    const auto item = addNamedMenuItem;
    item(actions, "N24", QStringLiteral("&Показать слайд"));
    item(actions, "N25", QStringLiteral("&Скрыть слайд"));
    actions->addSeparator();
    item(actions, "N35", QStringLiteral("&Показать пустой слайд"));
    item(actions, "N34", QStringLiteral("&Показать/скрыть затемнение экрана"));
    item(actions, "N30", QStringLiteral("Отображение общего фона "));
    actions->addSeparator();
    item(actions, "N19", QStringLiteral("&План"));
    item(actions, "N20", QStringLiteral("&Поиск"));
    item(actions, "N29", QStringLiteral("&Результаты Поиска"));
    item(actions, "N21", QStringLiteral("&Быстрый Набор"));
    item(actions, "N22", QStringLiteral("&Стихи"));
    actions->addSeparator();
    item(actions, "N31", QStringLiteral("Быстрый Набор Книги"));
    item(actions, "N32", QStringLiteral("Быстрый Набор Главы"));
    item(actions, "N33", QStringLiteral("Быстрый Набор Стиха"));
    actions->addSeparator();
    item(actions, "N28", QStringLiteral("Создать скриншот"));
}

} // namespace

void TMainForm::createMenu()
{
    MainMenu = Named(new QMenuBar(this), "MainMenu");
    setMenuBar(MainMenu);

    const auto menu = [this](const char *name, const QString &caption) {
        QMenu *m = MainMenu->addMenu(caption);
        m->setObjectName(QString::fromLatin1(name));
        m->menuAction()->setObjectName(QString::fromLatin1(name));
        return m;
    };
    const auto item = addNamedMenuItem;

    QMenu *file = menu("N1", QStringLiteral("&Файл"));
    connect(item(file, "N2", QStringLiteral("&Выход")), &QAction::triggered, this, &QWidget::close);

    fillActionsMenu(menu("N18", QStringLiteral("&Действия")));

    QMenu *setup = menu("N13", QStringLiteral("&Настройка"));
    item(setup, "NSettings", QStringLiteral("&Установки"));
    setup->addSeparator()->setObjectName(QStringLiteral("N7"));
    connect(item(setup, "NSlideConstr", QStringLiteral("&Конструктор Слайда")), &QAction::triggered, this,
            [this] { NSlideConstrClick(); });
    // The memory manager's window of the old program has no counterpart.
    item(setup, "N17", QStringLiteral("Память"))->setVisible(false);

    QMenu *language = menu("N14", QStringLiteral("&Язык"));
    item(language, "NTranslate", QStringLiteral("&Перевод интерфейса"));
    language->addSeparator()->setObjectName(QStringLiteral("N26"));

    QMenu *help = menu("N4", QStringLiteral("&Справка"));
    item(help, "N6", QStringLiteral("&Помощь"));
    item(help, "N5", QStringLiteral("&О программе..."));

    // The keyboard actions in the order the key dispatcher tries them; the
    // changeable keys come from the settings.
    for (const TWindowCommand &command : MainCommands()) {
        auto *action = new QAction(this);
        action->setObjectName(QString::fromLatin1(command.Action));
        action->setShortcuts(command.FixedKeys);
        ActionList.append(action);
    }
}

