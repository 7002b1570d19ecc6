// The designed form of the main window: every control by area, with the
// names, captions and hints the language files address them by. The pages
// fill the upper part; below them lie the module bar, then the plan and
// history columns, the style column and the preview with the slide buttons.
#include "mainwindow/Main.h"

#include "core/ControlClassesUnit.h"
#include "core/ControlsUnit.h"
#include "mainwindow/CoolTabSet.h"
#include "mainwindow/HotKeysUnit.h"
#include "mainwindow/JournalPanelUnit.h"
#include "mainwindow/PlanToolbarUnit.h"
#include "mainwindow/SearchPanelUnit.h"
#include "mainwindow/VerseListUnit.h"
#include "mainwindow/cDIBSFlowImages.h"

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

namespace {

// A widget made here without a parent belongs to nobody until a layout, splitter, tab widget or
// stack adopts it. A caller that leaves the parent out must therefore hand the panel over, as
// createBiblePage does by returning its page for addTab.
QWidget *panel(const char *name, QWidget *parent = nullptr)
{
    return Named(new QWidget(parent), name);
}

QListWidget *newList(const char *name, QWidget *parent = nullptr)
{
    return Named(new QListWidget(parent), name);
}

QLineEdit *newEdit(const char *name, QWidget *parent = nullptr)
{
    return Named(new QLineEdit(parent), name);
}

// Auto-raise draws the frame only under the mouse, which suits the small icon buttons. Callers
// that want a constant frame, such as the background pictures and the slide buttons, switch it off
// again afterwards. An empty text is allowed and leaves the button to its icon.
QToolButton *newButton(const char *name, const QString &text, const QString &hint, QWidget *parent = nullptr)
{
    auto *button = Named(new QToolButton(parent), name);
    button->setText(text);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    return button;
}

QCheckBox *newCheck(const char *name, const QString &text, const QString &hint, QWidget *parent = nullptr)
{
    auto *box = Named(new QCheckBox(text, parent), name);
    box->setToolTip(hint);
    return box;
}

// Named, so that a language file can address it: all unnamed controls of a
// window would share one key.
QLabel *buddyLabel(const char *name, const QString &text, QWidget *buddy, QWidget *parent = nullptr)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    // The buddy makes the ampersand in the caption work: Alt with that letter moves the focus to
    // the buddy. Without one, QLabel would print the ampersand itself. The buddy has to exist
    // before its label, so callers create the edit first even where the label stands in front of
    // it.
    label->setBuddy(buddy);
    return label;
}

// Passing the widget to the constructor installs the layout on it, so call this once per widget;
// Qt refuses a second layout. Widgets added later are reparented to that widget, which gives
// parentless ones an owner. Margins and spacing are set explicitly because the style's defaults
// would otherwise apply.
QVBoxLayout *column(QWidget *widget, int margin = 0, int spacing = 2)
{
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(spacing);
    return layout;
}

// The horizontal twin of column, with the same rule of one call per widget.
QHBoxLayout *row(QWidget *widget, int margin = 0, int spacing = 2)
{
    auto *layout = new QHBoxLayout(widget);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(spacing);
    return layout;
}

} // namespace

// Builds the controls from top to bottom and stores them in the form's member pointers, so code
// that uses those members has to run after this. The helpers return finished but unplaced panels,
// and this method decides where they go. The pages have the only stretch in the central column, so
// extra window height goes to them while the lower part keeps its 280 pixels.
void TMainForm::CreateControls()
{
    setWindowTitle(QStringLiteral("Lumiscript"));
    createMenu();

    auto *central = panel("Panel_Main", this);
    auto *layout = column(central, 2, 2);

    MainPageControl = Named(new QTabWidget(central), "MainPageControl");
    TSBible = createBiblePage();
    TSText = createTextPage();
    // The order of the two calls fixes the tab indexes: 0 for the Bible page and 1 for the text
    // page. The tab widget also takes ownership of both pages, which were created without a
    // parent.
    MainPageControl->addTab(TSBible, QStringLiteral("&Библия"));
    MainPageControl->addTab(TSText, QStringLiteral("&Текст"));
    layout->addWidget(MainPageControl, 1);
    layout->addWidget(createModuleBar());

    Panel1 = panel("Panel1", central);
    auto *lower = row(Panel1, 0, 4);
    JournalPanel = new TJournalPanel;
    // The plan panel's share is re-applied as the panel changes size while
    // the window starts.
    JournalPanel->installEventFilter(this);
    // The plan panel alone stretches; the style column is fixed at 210 pixels and the preview at
    // 380 while the undocked viewport is hidden. With two gaps of 4 pixels that makes 598, so a
    // row 1000 pixels wide leaves 402 for the plan.
    lower->addWidget(JournalPanel, 1);
    lower->addWidget(createStylePanel());
    lower->addWidget(createPreviewPanel());
    Panel1->setFixedHeight(280);
    layout->addWidget(Panel1);
    setCentralWidget(central);

    createBackgroundPickers();
}

// Nests three splitters: Splitter2 holds the four columns side by side, Splitter1 divides the
// class column, and Splitter7 divides the verse column between verses and search results. The page
// is returned without a parent, for the tab widget to adopt.
QWidget *TMainForm::createBiblePage()
{
    auto *page = panel("TSBible");
    auto *layout = row(page, 2);
    Splitter2 = Named(new QSplitter(Qt::Horizontal, page), "Splitter2");
    // Without this, dragging a handle far enough would fold a column away to nothing, in spite of
    // the minimum widths set further down.
    Splitter2->setChildrenCollapsible(false);
    layout->addWidget(Splitter2);

    // The class column: the class list at the top, its height remembered.
    Panel5 = panel("Panel5");
    auto *classes = column(Panel5);
    Splitter1 = Named(new QSplitter(Qt::Vertical, Panel5), "Splitter1");
    Splitter1->setChildrenCollapsible(false);
    Panel7 = panel("Panel7");
    LBClass = Named(new TNavListBox(Panel7), "LBClass");
    column(Panel7)->addWidget(LBClass);
    Splitter1->addWidget(Panel7);
    // An empty filler under the class list. A splitter needs a second child to have a handle at
    // all, so this panel is what lets the list be shorter than its column.
    Splitter1->addWidget(panel("Panel8"));
    // The numbers act as weights, not fixed heights, when the splitter's real height differs from
    // their sum. At 110 to 300 the class list gets 110 of 410 parts, about 27 percent.
    Splitter1->setSizes({110, 300});
    classes->addWidget(Splitter1);

    // Both calls fill the list and edit members through reference parameters, so LBBook,
    // EBookFastInput, LBChapter and EChaptFastInput are set once these two lines have run.
    Panel10 = listColumn("Panel10", "LBBook", "EBookFastInput", LBBook, EBookFastInput);
    Panel6 = listColumn("Panel6", "LBChapter", "EChaptFastInput", LBChapter, EChaptFastInput);

    // The verse column: its buttons, the verse list with the search results
    // docked under it, and the verse quick input at the bottom.
    Panel9 = panel("Panel9");
    auto *verseLayout = column(Panel9, 0, 0);
    PanelVerseButtons = createVerseListBar();
    verseLayout->addWidget(PanelVerseButtons);
    Splitter7 = Named(new QSplitter(Qt::Vertical, Panel9), "Splitter7");
    Splitter7->setChildrenCollapsible(false);
    QWidget *verses = panel("Panel11");
    LBVerse = Named(new TNavListBox(verses), "LBVerse");
    column(verses)->addWidget(LBVerse);
    Splitter7->addWidget(verses);
    PanelSearchRes = new TSearchResultsPanel;
    // This and the next three members are second pointers to controls that TSearchResultsPanel
    // made itself. They must not be deleted or replaced on their own, and they are of use only as
    // long as PanelSearchRes lives.
    Panel45 = PanelSearchRes->Panel45;
    LSearchResCount = PanelSearchRes->LSearchResCount;
    SBHideSearchResult = PanelSearchRes->SBHideSearchResult;
    LBSearchRes = PanelSearchRes->LBSearchRes;
    PMSearchResContext = Named(new QMenu(this), "PMSearchResContext");
    N12 = Named(PMSearchResContext->addAction(QStringLiteral("&Добавить в План")), "N12");
    Splitter7->addWidget(PanelSearchRes);
    // A hidden child takes no room in a splitter and its handle disappears too, so the verse list
    // has the whole height until the results are shown.
    PanelSearchRes->hide();
    verseLayout->addWidget(Splitter7, 1);
    EVersFastInput = newEdit("EVersFastInput", Panel9);
    verseLayout->addWidget(EVersFastInput);
    // The shown results keep half the column's free height as it changes.
    Splitter7->installEventFilter(this);

    Panel5->setMinimumWidth(90);
    Panel10->setMinimumWidth(130);
    Panel6->setMinimumWidth(44);
    // The order in the braces is the order of the columns from left to right. Only Panel9 has a
    // stretch factor, so when the window widens the verse column takes the gain and the class,
    // book and chapter columns keep the widths they were given.
    for (QWidget *w : {Panel5, Panel10, Panel6, Panel9}) {
        Splitter2->addWidget(w);
        Splitter2->setStretchFactor(Splitter2->indexOf(w), w == Panel9 ? 1 : 0);
    }

    // Where Tab goes from each quick-input edit and list.
    TabMap = newList("TabMap", page);
    // The list serves as a table of "from=to" rows made of object names, and it is never shown as
    // a control. The names must match those given to the controls above, so renaming an edit or
    // list means changing its rows as well. The verse edit and the verse list end their chains and
    // have no row of their own.
    TabMap->addItems({QStringLiteral("EBookFastInput=EChaptFastInput"), QStringLiteral("EChaptFastInput=EVersFastInput"),
                      QStringLiteral("LBBook=LBChapter"), QStringLiteral("LBChapter=LBVerse")});
    TabMap->hide();
    return page;
}

// Builds a column with a list above its quick-input edit and returns the two controls through the
// reference parameters. Because these are references to pointers, the members passed in must be
// declared exactly as QListWidget* and QLineEdit*; a member of a derived pointer type would not
// bind.
QWidget *TMainForm::listColumn(const char *panelName, const char *listName, const char *editName,
                              QListWidget *&list, QLineEdit *&edit)
{
    QWidget *owner = panel(panelName);
    auto *layout = column(owner);
    list = Named(new TNavListBox(owner), listName);
    edit = newEdit(editName, owner);
    // The stretch gives the spare height to the list, and the edit keeps its natural height at the
    // bottom.
    layout->addWidget(list, 1);
    layout->addWidget(edit);
    return owner;
}

QWidget *TMainForm::createTextPage()
{
    auto *page = panel("TSText");
    auto *layout = column(page, 4, 4);
    ETextHeader = newEdit("ETextHeader", page);
    auto *header = buddyLabel("LTextHeader", QStringLiteral("&Заголовок:"), ETextHeader, page);
    // The palette is copied, changed in one role and set back, so the label's other colours still
    // come from the style. The second label below is coloured the same way.
    QPalette maroon = header->palette();
    maroon.setColor(QPalette::WindowText, QColor(128, 0, 0));
    header->setPalette(maroon);
    auto *headerRow = new QHBoxLayout;
    headerRow->addWidget(header);
    headerRow->addWidget(ETextHeader, 1);
    SBAddTextToPlan = newButton("SBAddTextToPlan", QStringLiteral("+"), QStringLiteral("Добавить в план"), page);
    // Starts disabled, as the header and text edits are still empty at this point. Code that fills
    // them has to enable the button explicitly.
    SBAddTextToPlan->setEnabled(false);
    SBClearText = newButton("SBClearText", QStringLiteral("✕"), QStringLiteral("Очистить текст"), page);
    headerRow->addWidget(SBAddTextToPlan);
    headerRow->addWidget(SBClearText);
    layout->addLayout(headerRow);
    MText = Named(new QPlainTextEdit(page), "MText");
    MText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Without wrapping, each line of the edit is exactly one line of the text, and long ones
    // scroll sideways. The scroll bars are permanently on, so the visible area does not change
    // size as the text grows.
    MText->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto *body = buddyLabel("LText", QStringLiteral("&Текст:"), MText, page);
    QPalette navy = body->palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
    body->setPalette(navy);
    layout->addWidget(body);
    layout->addWidget(MText, 1);
    return page;
}

// Lays out the bar from left to right: module tabs, splitter, search panel and quick input. The
// tabs carry the only stretch, so they absorb changes of the window's width while the other parts
// keep theirs.
QWidget *TMainForm::createModuleBar()
{
    Panel_MudulesSearch = panel("Panel_MudulesSearch");
    auto *layout = row(Panel_MudulesSearch, 0, 4);

    PanelModulesSel = panel("PanelModulesSel", Panel_MudulesSearch);
    CTSBooks = Named(new TCoolTabSet(PanelModulesSel), "CTSBooks");
    CTSBooks->SetTwoSelTab(true);
    CTSBooks->SetBackGradient(true);
    CTSBooks->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    row(PanelModulesSel)->addWidget(CTSBooks);
    PUBooks = Named(new QMenu(this), "PUBooks");
    // An action group is exclusive by default, so checking one name length unchecks the other.
    // Neither is checked here; the initial choice has to be set by other code. The group owns the
    // two actions, the menu merely lists them, and the group goes with the menu.
    auto *lengths = new QActionGroup(PUBooks);
    N_LongName = Named(new QAction(QStringLiteral("Длинное название"), lengths), "N_LongName");
    N_ShortName = Named(new QAction(QStringLiteral("Короткое название"), lengths), "N_ShortName");
    for (QAction *item : {N_LongName, N_ShortName}) {
        item->setCheckable(true);
        PUBooks->addAction(item);
    }
    CTSBooks->SetPopupMenu(PUBooks);
    layout->addWidget(PanelModulesSel, 1);

    // Search: the index progress while the module waits for its index, the
    // search box once it can be searched; the splitter left of it sizes it.
    SplitterTransSearch = Named(new TSplitterBar(Panel_MudulesSearch), "SplitterTransSearch");
    layout->addWidget(SplitterTransSearch);
    PanelSearch = panel("PanelSearch", Panel_MudulesSearch);
    // Set only now because the bar is created first, to stand left of the panel in the row, and
    // the panel does not exist until the line above.
    SplitterTransSearch->Target = PanelSearch;
    auto *search = row(PanelSearch);
    NotebookSearch = Named(new QStackedWidget(PanelSearch), "NotebookSearch");
    auto *create = panel("Create");
    auto *createRow = row(create);
    PBCreaIDX = Named(new QProgressBar(create), "PBCreaIDX");
    PBCreaIDX->setTextVisible(false);
    PBCreaIDX->setMaximumHeight(14);
    auto *building = new QLabel(QStringLiteral("Идет построение поискового  индекса..."), create);
    building->setObjectName(QStringLiteral("Label1"));
    createRow->addWidget(building);
    createRow->addWidget(PBCreaIDX, 1);
    auto *edit = panel("Edit");
    auto *editRow = row(edit);
    ESearch = newEdit("ESearch", edit);
    SBSearchToggle = newButton("SBSearchToggle", QString(), QString(), edit);
    SBSearchToggle->setToolButtonStyle(Qt::ToolButtonIconOnly);
    editRow->addWidget(ESearch);
    editRow->addWidget(SBSearchToggle, 1);
    // The order of these calls gives the page indexes: 0 for the index progress and 1 for the
    // search box, which is shown first. Swapping them would make the setCurrentIndex call below
    // show the progress page.
    NotebookSearch->addWidget(create);
    NotebookSearch->addWidget(edit);
    NotebookSearch->setCurrentIndex(1);
    search->addWidget(NotebookSearch);
    search->addStretch(1);
    // A fixed width keeps the row from stretching or squeezing the panel when the window is
    // resized. A new width must be set as a fixed one too, since a plain resize would be undone by
    // the layout.
    PanelSearch->setFixedWidth(MinSearchPanelWidth);
    PanelSearch->installEventFilter(this);
    layout->addWidget(PanelSearch);

    PFastInput = panel("PFastInput", Panel_MudulesSearch);
    EFastInput = newEdit("EFastInput", PFastInput);
    EFastInput->setToolTip(QStringLiteral("Формат: [номер] Книга глава стих [стих_по] (Книгу можно сокращать) "
                                          "(активация - F4)"));
    EFastInput->setFixedWidth(220);
    row(PFastInput)->addWidget(EFastInput);
    layout->addWidget(PFastInput);
    return Panel_MudulesSearch;
}

// Stacks the option boxes, the colour row, the slide template, the backgrounds and the list font
// slider in a column of constant width. Most buttons get neither text nor icon here, so they stay
// blank until other code gives them one.
QWidget *TMainForm::createStylePanel()
{
    Panel19 = panel("Panel19");
    Panel19->setFixedWidth(210);
    auto *layout = column(Panel19, 0, 4);

    auto *options = new QGridLayout;
    options->setSpacing(2);
    CBPageSubDiv = newCheck("CBPageSubDiv", QStringLiteral("&Страницы"), QStringLiteral("Разбивать на страницы"), Panel19);
    CBVersSubDiv = newCheck("CBVersSubDiv", QStringLiteral("&Стихи"), QStringLiteral("Разбивать на стихи"), Panel19);
    CBLinkSlides = newCheck("CBLinkSlides", QStringLiteral("&Связать"),
                            QStringLiteral("Связать навигацию предпросмотра\nи слайда"), Panel19);
    CBWordWrap = newCheck("CBWordWrap", QStringLiteral("&Перенос"), QStringLiteral("Автоперенос слов"), Panel19);
    options->addWidget(CBPageSubDiv, 0, 0);
    options->addWidget(CBVersSubDiv, 0, 1);
    options->addWidget(CBLinkSlides, 1, 0);
    options->addWidget(CBWordWrap, 1, 1);
    layout->addLayout(options);

    // Colours with the outline and shadow switches, and the font buttons; the
    // extended font settings open above this row.
    PColors = panel("PColors", Panel19);
    auto *colours = new QHBoxLayout(PColors);
    colours->setContentsMargins(0, 0, 0, 0);
    colours->setSpacing(1);
    SBTextColor = newButton("SBTextColor", QString(), QStringLiteral("Цвет шрифта Стиха"), Panel19);
    SBReferColor = newButton("SBReferColor", QString(), QStringLiteral("Цвет шрифта Ссылки"), Panel19);
    SBOutLineColor = newButton("SBOutLineColor", QString(), QStringLiteral("Цвет Контура текста"), Panel19);
    CBOutLineActive = newCheck("CBOutLineActive", QString(), QStringLiteral("Контур Вкл./Выкл."), Panel19);
    SBShadowColor = newButton("SBShadowColor", QString(), QStringLiteral("Цвет Тени"), Panel19);
    CBShadowActive = newCheck("CBShadowActive", QString(), QStringLiteral("Тень Вкл./Выкл."), Panel19);
    // A 20-pixel icon in a 26-pixel button leaves a border of 3 pixels on each side. The fixed
    // size also keeps the row in line while the buttons have no icon yet.
    for (QToolButton *button : {SBTextColor, SBReferColor, SBOutLineColor, SBShadowColor}) {
        button->setIconSize(QSize(20, 20));
        button->setFixedSize(26, 26);
    }
    PngSBOpenFontExtSett = newButton("PngSBOpenFontExtSett", QString(), QStringLiteral("Больше настроек..."), Panel19);
    PngSBOpenFontExtSett->setCheckable(true);
    PngSBOpenFontSettSaveAs = newButton("PngSBOpenFontSettSaveAs", QString(),
                                        QStringLiteral("Сохранить текущие настройки\nв новый шаблон слайда"), Panel19);
    PngSBOpenFontSettSaveAs->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    // The element type is spelled out because the list mixes QToolButton and QCheckBox pointers,
    // from which the compiler could not deduce a common type. Each switch follows the colour
    // button it belongs to, and this order is the one on screen.
    for (QWidget *w : std::initializer_list<QWidget *>{SBTextColor, SBReferColor, SBOutLineColor, CBOutLineActive,
                                                       SBShadowColor, CBShadowActive})
        colours->addWidget(w);
    colours->addStretch(1);
    colours->addWidget(PngSBOpenFontExtSett);
    colours->addWidget(PngSBOpenFontSettSaveAs);
    layout->addWidget(PColors);

    // Created before its label, which needs it as a buddy, although the label is placed above it
    // in the column.
    CBAnimScheme = Named(new QComboBox(Panel19), "CBAnimScheme");
    CBAnimScheme->setToolTip(QStringLiteral("Шаблон слайда"));
    layout->addWidget(buddyLabel("LAnimScheme", QStringLiteral("&Шаблон слайда:"), CBAnimScheme, Panel19));
    layout->addWidget(CBAnimScheme);

    // Backgrounds: the slide and the common background as pictures that open
    // their pickers, the common background's switch and the small buttons.
    GBBackGr = Named(new QGroupBox(Panel19), "GBBackGr");
    auto *backgrounds = new QGridLayout(GBBackGr);
    backgrounds->setContentsMargins(4, 4, 4, 4);
    backgrounds->setSpacing(2);
    PngSBSelSlideBg = newButton("PngSBSelSlideBg", QString(), QStringLiteral("Фон Слайда"), GBBackGr);
    PngSBSelCommonBg = newButton("PngSBSelCommonBg", QString(), QStringLiteral("Общий фон"), GBBackGr);
    // Icons of 58 by 42 leave a 3-pixel border in these buttons. Their frame is always drawn, so a
    // picture still looks like something to click.
    for (QToolButton *button : {PngSBSelSlideBg, PngSBSelCommonBg}) {
        button->setFixedSize(64, 48);
        button->setIconSize(QSize(58, 42));
        button->setAutoRaise(false);
    }
    PSBSelSlideBgAspectRatio = newButton("PSBSelSlideBgAspectRatio", QString(),
                                         QStringLiteral("Зафиксировать пропорции\nФона Слайда"), GBBackGr);
    PSBSelCommonBgAspectRatio = newButton("PSBSelCommonBgAspectRatio", QString(),
                                          QStringLiteral("Зафиксировать пропорции\nОбщего Фона"), GBBackGr);
    PSBSlideBgToCommonBg = newButton("PSBSlideBgToCommonBg", QString(),
                                     QStringLiteral("Скопировать Фон слайда\nв Общий фон"), GBBackGr);
    PSBCommonBgToSlideBg = newButton("PSBCommonBgToSlideBg", QString(),
                                     QStringLiteral("Скопировать Общий фон\nв Фон слайда"), GBBackGr);
    for (QToolButton *button :
         {PSBSelSlideBgAspectRatio, PSBSelCommonBgAspectRatio, PSBSlideBgToCommonBg, PSBCommonBgToSlideBg})
        button->setFixedSize(16, 19);
    PngSBShowingBackGr = newButton("PngSBShowingBackGr", QString(), QStringLiteral("Отображение общего фона"),
                                   GBBackGr);
    PngSBShowingBackGr->setFixedSize(26, 48);
    PngSBShowingBackGr->setIconSize(QSize(22, 40));
    // The number 6 is the one the slide buttons in createPreviewPanel leave out; they use 0 to 5,
    // 7 and 8. Keep the values distinct across both places when adding a button.
    PngSBShowingBackGr->setProperty("Tag", 6);
    auto *smallButtons = new QVBoxLayout;
    smallButtons->setSpacing(1);
    // A different order from the loop above, which only sets sizes: here it is the order on
    // screen, with the two copy buttons between the aspect switches. Four buttons of 19 pixels and
    // three gaps of 1 make 79, so this stack sets the height of the grid row and the 48-pixel
    // pictures are centred beside it.
    for (QToolButton *button :
         {PSBSelSlideBgAspectRatio, PSBSlideBgToCommonBg, PSBCommonBgToSlideBg, PSBSelCommonBgAspectRatio})
        smallButtons->addWidget(button);
    LBBackGrFiles = newList("LBBackGrFiles", GBBackGr);
    LBBackGrFiles->hide();
    NShowBGrImgMedium = new QAction(QStringLiteral("Средний размер миниатюр"), LBBackGrFiles);
    NShowBGrImgMedium->setObjectName(QStringLiteral("NShowBGrImgMedium"));
    NShowBGrImgMedium->setCheckable(true);
    // With the ActionsContextMenu policy Qt builds the context menu from the widget's own actions.
    // Having the list as parent is not enough for that; the action must also be added.
    LBBackGrFiles->addAction(NShowBGrImgMedium);
    LBBackGrFiles->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The label spans the four columns of the row below it. Those take 64, 16, 64 and 26 pixels
    // plus three gaps of 2, which is 176, or 184 with the margins, and so fit into the 210 pixels
    // of Panel19.
    backgrounds->addWidget(buddyLabel("LBackGr", QStringLiteral("&Фон:"), PngSBSelSlideBg, GBBackGr), 0, 0, 1, 4);
    backgrounds->addWidget(PngSBSelSlideBg, 1, 0);
    backgrounds->addLayout(smallButtons, 1, 1);
    backgrounds->addWidget(PngSBSelCommonBg, 1, 2);
    backgrounds->addWidget(PngSBShowingBackGr, 1, 3);
    layout->addWidget(GBBackGr);
    // Takes up the free height, so the font size slider stays at the bottom of the column.
    layout->addStretch(1);

    // A track bar of the kind the language files translate the hint of.
    ATB_GUI_FontSize = Named(new TAdvTrackBar(Qt::Horizontal, Panel19), "ATB_GUI_FontSize");
    ATB_GUI_FontSize->setRange(0, 10);
    // The default page step of 10 would jump across the whole range of 0 to 10 at one click beside
    // the handle; this makes it a single step.
    ATB_GUI_FontSize->setPageStep(1);
    ATB_GUI_FontSize->setToolTip(QStringLiteral("Размер шрифта списков"));
    layout->addWidget(ATB_GUI_FontSize);
    return Panel19;
}

// Puts two viewport panels side by side: Panel2 with the preview, its tab strip and the slide
// buttons, and Panel42 for the undocked slide viewport, hidden at first. The second half reuses
// the dark palette and measures the button row of the first, so the order of the two halves
// matters.
QWidget *TMainForm::createPreviewPanel()
{
    auto *area = panel("Panel_Preview");
    auto *areaLayout = row(area, 0, 4);

    Panel2 = panel("Panel2", area);
    Panel2->setFixedWidth(380);
    auto *layout = column(Panel2, 0, 2);
    Label3D2 = Named(new QLabel(QStringLiteral("Предварительный просмотр"), Panel2), "Label3D2");
    Label3D21 = Named(new QLabel(QStringLiteral("Окно Слайда"), Panel2), "Label3D21");
    // The two labels are never laid out and only carry translatable captions for the tabs.
    Label3D2->hide();
    Label3D21->hide();
    // The captions come from the two labels (LocalizeMainTexts).
    CTSSelectViewport = Named(new TCoolTabSet(Panel2), "CTSSelectViewport");
    CTSSelectViewport->SetPosition(ctspBottom);
    // Two empty entries create the tabs at once, so that index 0 can be selected on the next line
    // and the captions can be filled in by index later.
    CTSSelectViewport->Tabs()->AddStrings({QString(), QString()});
    CTSSelectViewport->SetTabIndex(0);

    // The preview (and the docked slide viewport) lie on a dark panel that
    // frames them.
    PreviewPanel = panel("PreviewPanel", Panel2);
    // A plain child widget does not paint its own background, so without this the dark window
    // colour set below would have no effect.
    PreviewPanel->setAutoFillBackground(true);
    QPalette dark = PreviewPanel->palette();
    dark.setColor(QPalette::Window, QColor(64, 64, 64));
    PreviewPanel->setPalette(dark);
    // The panel gets no layout here, so whatever lies on it has to be positioned by code. The
    // filter lets the form see the panel's events, its resizing among them.
    PreviewPanel->installEventFilter(this);
    layout->addWidget(PreviewPanel, 1);
    auto *tabs = new QHBoxLayout;
    tabs->addWidget(CTSSelectViewport, 1);
    Label3D13 = Named(new QLabel(Panel2), "Label3D13");
    Label3D13->hide();
    tabs->addWidget(Label3D13);
    layout->addLayout(tabs);

    // The slide buttons; their Tag picks the command they post.
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(2);
    // One row per button, from left to right. The first field points at the form's member, so the
    // loop can store the new button there. The tag is independent of the position: the blank slide
    // button with 8 stands before the black screen button with 7, so rows can be moved without
    // changing what a button does.
    const struct
    {
        QToolButton **button;
        const char *name;
        const char *text;
        const char *hint;
        int tag;
    } slideButtons[] = {
        {&PSBPrewievPrev, "PSBPrewievPrev", "◀", "Предыдущая страница предпросмотра", 2},
        {&PSBPrewievNext, "PSBPrewievNext", "▶", "Следующая страница предпросмотра", 3},
        {&SBShowOutScr, "SBShowOutScr", "Показать", "Показать слайд", 0},
        {&SBHideOutScr, "SBHideOutScr", "Скрыть", "Скрыть слайд", 1},
        {&PSBAllPrev, "PSBAllPrev", "◀◀", "Предыдущая страница предпросмотра и слайда", 4},
        {&PSBAllNext, "PSBAllNext", "▶▶", "Следующая страница предпросмотра и слайда", 5},
        {&PSBBlankSlide, "PSBBlankSlide", "□", "Показать пустой слайд", 8},
        {&PSBBlackScreen, "PSBBlackScreen", "■", "Затемнение экрана", 7},
    };
    for (const auto &b : slideButtons) {
        *b.button = newButton(b.name, QString::fromUtf8(b.text), QString::fromUtf8(b.hint), Panel2);
        (*b.button)->setAutoRaise(false);
        (*b.button)->setProperty("Tag", b.tag);
        (*b.button)->setMinimumHeight(28);
        // Show and hide, with tags 0 and 1, weigh 2 and the other six buttons 1, which makes 10
        // shares in the row. A new button with a tag of 1 or less would get the double weight too.
        buttons->addWidget(*b.button, b.tag <= 1 ? 2 : 1);
    }
    for (QToolButton *button : {SBShowOutScr, SBHideOutScr}) {
        QFont font = button->font();
        font.setBold(true);
        button->setFont(font);
    }
    layout->addLayout(buttons);
    areaLayout->addWidget(Panel2);

    // The slide viewport's own panel beside the preview, while it is undocked.
    Panel42 = panel("Panel42", area);
    Panel42->setFixedWidth(328);
    auto *real = column(Panel42, 0, 2);
    PreviewRealPanel = panel("PreviewRealPanel", Panel42);
    PreviewRealPanel->setAutoFillBackground(true);
    PreviewRealPanel->setPalette(dark);
    PreviewRealPanel->installEventFilter(this);
    CTSRealViewport = Named(new TCoolTabSet(Panel42), "CTSRealViewport");
    CTSRealViewport->SetPosition(ctspBottom);
    CTSRealViewport->Tabs()->Add(QString());
    CTSRealViewport->SetTabIndex(0);
    real->addWidget(PreviewRealPanel, 1);
    real->addWidget(CTSRealViewport);
    // Level with the preview: the space of the slide buttons under the strip.
    real->addSpacing(buttons->sizeHint().height() + layout->spacing());
    Panel42->hide();
    // While hidden, the panel takes neither width nor gap, and the area needs 380 pixels. Once
    // shown, it needs 380 plus 4 plus 328, which is 712, and the plan panel gives up the
    // difference.
    areaLayout->addWidget(Panel42);

    // Over tab 1 and on the undocked strip: undock, dock. The menu's two
    // items that were never shown have no counterpart.
    PMSelViewport = Named(new QMenu(this), "PMSelViewport");
    NUnDocSlideViewport = Named(PMSelViewport->addAction(QStringLiteral("&Отсоединить окно слайда")),
                                "NUnDocSlideViewport");
    NDocSlideViewport = Named(PMSelViewport->addAction(QStringLiteral("&Совместить окно слайда с предпросмотром")),
                              "NDocSlideViewport");
    CTSRealViewport->SetPopupMenu(PMSelViewport);
    return area;
}

// Builds the menu bar and then the list of keyboard actions, which are separate objects from the
// menu items. Apart from exit and the slide constructor, the items are not connected here; other
// code can reach them by their object names.
void TMainForm::createMenu()
{
    MainMenu = Named(new QMenuBar(this), "MainMenu");
    setMenuBar(MainMenu);

    const auto menu = [this](const char *name, const QString &caption) {
        QMenu *m = MainMenu->addMenu(caption);
        m->setObjectName(QString::fromLatin1(name));
        // A menu's caption is the text of its menu action, so both carry the name and a search
        // among menus or among actions finds it.
        m->menuAction()->setObjectName(QString::fromLatin1(name));
        return m;
    };
    const auto item = [](QMenu *m, const char *name, const QString &caption) {
        QAction *a = m->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };

    QMenu *file = menu("N1", QStringLiteral("&Файл"));
    // Going through close sends the window a close event, so leaving by the menu takes the same
    // path as the title bar's button, including a refusal to close.
    connect(item(file, "N2", QStringLiteral("&Выход")), &QAction::triggered, this, &QWidget::close);

    QMenu *actions = menu("N18", QStringLiteral("&Действия"));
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

    QMenu *setup = menu("N13", QStringLiteral("&Настройка"));
    item(setup, "NSettings", QStringLiteral("&Установки"));
    // The separator is an action too, and a name makes it possible to find it, for instance to
    // insert or hide items around it.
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
        // The order of appending is the order of MainCommands, and it decides which command wins
        // if two match the same key, so the list must not be sorted. The actions are not added to
        // a widget here, and Qt does not trigger a shortcut of an action that no widget carries.
        ActionList.append(action);
    }
}

// Makes one picker for the slide background and one for the common background, so each keeps its
// own state. The form is their parent and deletes them with itself.
void TMainForm::createBackgroundPickers()
{
    // Their windows are made when the settings are applied and float beside
    // Panel2 on demand.
    DIBFISlideBG = new TDIBFlowImages(this);
    DIBFISlideBG->setObjectName(QStringLiteral("DIBFISlideBG"));
    DIBFICommonBG = new TDIBFlowImages(this);
    DIBFICommonBG->setObjectName(QStringLiteral("DIBFICommonBG"));
}
