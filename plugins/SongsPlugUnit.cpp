/*
 * Drives the songs page: three linked lists (groups, songs, parts) over the current songbook,
 * where handling a row in one list fills the next, down to the part whose text goes to the
 * preview. The FShown indexes remember the rows handled last so that a repeated click does
 * nothing; code that changes what a row stands for resets them before it calls a click handler.
 * Edit commands change the songbook first, then refill the list and select a row. The enabled
 * state of the save button is the mark for unsaved changes, and leaving a changed songbook goes
 * through SaveSongbook, whose outcome decides between going on, reading the file again and
 * staying. Journal and plan entries store a place with its texts; opening one walks the three
 * lists to that place.
 */
#include "plugins/SongsPlugUnit.h"

#include "core/ColorUnit.h"
#include "core/ControlsUnit.h"
#include "core/FoldersUnit.h"
#include "core/InputQueryUnit.h"
#include "core/ListBoxUnit.h"
#include "core/ParamsUnit.h"
#include "core/TextUnit.h"
#include "modules/CacheModuleUnit.h"
#include "modules/ModuleItemUnit.h"
#include "platform/FileDialogUnit.h"
#include "plugins/SongColorSetUnit.h"
#include "plugins/SongEditChunkUnit.h"
#include "plugins/SongEditNameUnit.h"
#include "plugins/SongbookEditUnit.h"
#include "plugins/SongsTextUnit.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QDropEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>
#include <limits>
#include <tuple>

// The texts are found by position through the sm constants, so a text is added, moved or removed
// only together with its constant. Localize may replace them in place by those of the chosen
// language. A "%s" is filled by a text replacement and "%1" by arg, so a translation has to keep
// the form its text uses here.
QStringList SongsTextMessages = {
    QStringLiteral("Внимание! Все связи с этой группой будут разорваны. Удалить группу?"),
    QStringLiteral("Удаление группы"),
    QStringLiteral("Песенник изменён. Сохранить?"),
    QStringLiteral("Сохранение Песенника"),
    QStringLiteral("Все песни"),
    QStringLiteral("Создание группы"),
    QStringLiteral("Введите название группы"),
    QStringLiteral("Введите название"),
    QStringLiteral("Ошибка ввода"),
    QStringLiteral("Создание песни"),
    QStringLiteral("Создание Песенника"),
    QStringLiteral("Внимание! Песня будет удалена из всех групп."),
    QStringLiteral("Удаление песни"),
    QStringLiteral("Удалить песню из группы?"),
    QStringLiteral("Удаление песни из группы"),
    QStringLiteral("Редактирование группы"),
    QStringLiteral("Дублировать припевы по признаку"),
    QStringLiteral("Создание новой части"),
    QStringLiteral("Редактирование части"),
    QStringLiteral("Удаление части из песни"),
    QStringLiteral("Удалить эту часть из песни?"),
    QStringLiteral("Добавить в группу"),
    QStringLiteral("Строка-признак припева:"),
    QStringLiteral("&Разбиение по Заглавным Буквам"),
    QStringLiteral("&Оптимальное размещение на экране"),
    QStringLiteral("Убрать переносы строк для этой части песни?"),
    QStringLiteral("Отмена форматирования"),
    QStringLiteral("Дублировать припев после каждого куплета?"),
    QStringLiteral("Дублировать припев после каждого куплета\nво ВСЕХ ПЕСНЯХ?"),
    QStringLiteral("Перемещение песни"),
    QStringLiteral("Укажите новый номер песни"),
    QStringLiteral("Введите корректный номер песни"),
    QStringLiteral("Дублирование группы"),
    QStringLiteral("Импорт Песенника"),
    QStringLiteral("Отмена форматирования"),
    QStringLiteral("Форматирование Песни"),
    QStringLiteral("Вы уверены?"),
    QStringLiteral("Форматирование ВСЕХ Песен"),
    QStringLiteral("Отмена форматирования ВСЕХ Песен."),
    QStringLiteral("Это может занять длительное время."),
    QStringLiteral("Внимание"),
    QStringLiteral("Песня \"%s\" уже существует в приемном сборнике.\nПерезаписать?"),
    QStringLiteral("Импортировать сборник из..."),
    QStringLiteral("BibleQuote файлы"),
    QStringLiteral("Ini файлы (*.ini)"),
    QStringLiteral("SoftProjector Модули (*.sps)"),
    QStringLiteral("Все файлы (*.*)"),
    QStringLiteral("Сохранить сборник как..."),
    QStringLiteral("строка %1: меньше %2 полей"),
    QStringLiteral("Песенник не вмещает текст длиннее %1 знаков, поэтому не импортировано:"),
    QStringLiteral("строка %1: название или описание сборника"),
    QStringLiteral("строка %1: песня %2 «%3»"),
    QStringLiteral("строка %1: песня %2 «%3», часть %4 «%5»"),
    QStringLiteral("ENDOFMESSAGES"),
};

// Found by position through the se constants, like the list above. The text about a module that
// could not be opened ends in a line break because the cause is joined directly to it.
QStringList SongsErrorMessages = {
    QStringLiteral("Внутренняя ошибка"),
    QStringLiteral("Ошибка при сохранении"),
    QStringLiteral("Ошибка"),
    QStringLiteral("Не удалось открыть файл модуля.\n"),
    QStringLiteral("Файл \"%s\" не импортирован: импортировать можно только текстовые файлы SoftProjector (\".sps\" "
                   "первой версии), а этот файл сохранён более новой версией программы (XML или база данных)."),
    QStringLiteral("Файл \"%s\" не импортирован: это не текст ни в кодировке UTF-8, ни в кодировке Windows-1251."),
    QStringLiteral("Песенник не записан, его изменения остаются несохранёнными.\nФайл: %s\nПричина: %s"),
    QStringLiteral("ENDOFMESSAGES"),
};

namespace {

// Designed widths of the group and song columns.
constexpr int GroupColumnWidth = 122;
constexpr int SongColumnWidth = 220;
// Width of the two empty panels that stand left and right of the columns.
constexpr int MarginWidth = 6;

QFrame *panel(QWidget *parent, const char *name)
{
    auto *frame = Named(new QFrame(parent), name);
    frame->setFrameShape(QFrame::NoFrame);
    return frame;
}

// A button of a tool bar: its glyph or icon, its hint.
QToolButton *button(QWidget *bar, const char *name, const QString &glyph, const QString &hint = QString(),
                    QStyle::StandardPixmap icon = QStyle::SP_CustomBase)
{
    // SP_CustomBase, the default argument, stands for "no icon". A button with a standard icon
    // gets an empty text, so its glyph argument does not count.
    const bool withIcon = icon != QStyle::SP_CustomBase;
    QToolButton *b = PartBarButton(bar, name, withIcon ? QString() : glyph, hint);
    if (withIcon)
        b->setIcon(bar->style()->standardIcon(icon));
    return b;
}

// Makes a plain widget with a tight horizontal layout. columnHead, finishBar and buildLayout cast
// that layout back to QHBoxLayout without a test, so its kind cannot change here alone.
QWidget *toolBar(QWidget *parent, const char *name)
{
    auto *bar = Named(new QWidget(parent), name);
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return bar;
}

// The commands every edit bar begins with: add, delete, copy, change, down, up.
std::array<QToolButton *, 6> editCommands(QWidget *bar, const std::array<const char *, 6> &names)
{
    // The glyph at a position belongs to the name at the same position, and the callers unpack the
    // result with std::tie in that order too. Changing the order means changing all three: with
    // "↓" and "↑" swapped here, the down command would show an up arrow.
    static const QString glyphs[] = {QStringLiteral("+"), QStringLiteral("−"), QStringLiteral("⧉"),
                                     QStringLiteral("✎"), QStringLiteral("↓"), QStringLiteral("↑")};
    std::array<QToolButton *, 6> buttons{};
    for (size_t i = 0; i < names.size(); ++i)
        buttons[i] = button(bar, names[i], glyphs[i]);
    return buttons;
}

// A column's head: its label on the left, then the buttons added later on the right.
QWidget *columnHead(QWidget *column, const char *name, const char *labelName, const QString &caption,
                    QWidget *buddy, QLabel *&label)
{
    QWidget *head = toolBar(column, name);
    label = NewLabel(labelName, caption, head, buddy);
    head->layout()->addWidget(label);
    // The stretch takes the spare width, so the label stays at the left and buttons added
    // afterwards end up at the right edge.
    static_cast<QHBoxLayout *>(head->layout())->addStretch(1);
    return head;
}

// Called after a bar's last button: the stretch at the end takes the spare width and keeps the
// buttons together at the left.
void finishBar(QWidget *bar)
{
    static_cast<QHBoxLayout *>(bar->layout())->addStretch(1);
}

void separator(QWidget *bar)
{
    auto *line = new QFrame(bar);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    bar->layout()->addWidget(line);
}

// The object name is how other methods reach the item: Localize looks captions up by it, and
// LBGroupClick asks PMSort for "NSortByNum". With the menu as its parent the item is found by a
// search below that menu and is deleted with it.
QAction *menuItem(QMenu *menu, const char *name, const QString &caption)
{
    QAction *item = Named(menu->addAction(caption), name);
    item->setParent(menu);
    return item;
}

// A sub-menu of a menu; the menu's item and the sub-menu share the name.
QMenu *subMenu(QMenu *menu, const char *name, const QString &caption)
{
    QMenu *sub = Named(new QMenu(caption, menu), name);
    menu->addMenu(sub)->setObjectName(QString::fromLatin1(name));
    return sub;
}

// Works on a copy of the widget's font, so the size and style stay and the family alone changes.
void setFontFamily(QWidget *widget, const QString &family)
{
    QFont font = widget->font();
    font.setFamily(family);
    widget->setFont(font);
}

int selectedRow(const QListWidget *list)
{
    return list->currentRow();
}

} // namespace

// ===========================================================================
// Registration, construction, destruction

void RegisterSongsPlugin()
{
    // The list of page frames is set up first, then the page is put into it.
    InitPluginFrameList();
    RegisterPluginFrame(new TSongsPluginFrame);
}

// The order matters: buildLayout makes the controls and menus, and the bind methods connect them,
// for instance bindLists hands PMSongContext to the song list. The page starts without a songbook;
// one is selected by the first full Localize.
TSongsPluginFrame::TSongsPluginFrame(QWidget *parent) : TPluginFrame(parent)
{
    setObjectName(QStringLiteral("SongsPluginFrame"));
    setToolTip(QStringLiteral("&Песни"));
    buildLayout();
    bindLists();
    bindDrawing();
    bindPartCommands();
    bindQuickInput();
    bindFormatCommands();
    FPluginName = QStringLiteral("Songs");
    FAllowPageSubDivide = false;
    FAllowVersSubDivide = false;
    FAllowLinkSlides = true;
    FAllowWordWrap = false;
    FPageFlags = ppModuleBar + ppModuleTabs + ppSearch;
    TBParamShow->setVisible(true);
    // No songbook yet: whatever SelectModule is given counts as a change.
    FModuleIndex = -2;
}

// Leaves the current songbook's index in the parameters for the next start. It may be negative
// when no songbook was selected; Localize and SelectModule cope with such a stored value.
TSongsPluginFrame::~TSongsPluginFrame()
{
    unbindQuickInput();
    if (FParams)
        FParams->defmoduletabindex = FModuleIndex;
}

void TSongsPluginFrame::buildLayout()
{
    auto *row = new QHBoxLayout(PluginPanel);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    Panel9 = panel(PluginPanel, "Panel9");
    Panel9->setFixedWidth(MarginWidth);
    Panel18 = panel(PluginPanel, "Panel18");
    Panel18->setFixedWidth(MarginWidth);
    Splitter1 = Named(new QSplitter(Qt::Horizontal, PluginPanel), "Splitter1");
    Splitter1->setChildrenCollapsible(false);
    Panel1 = panel(Splitter1, "Panel1");
    Splitter2 = Named(new QSplitter(Qt::Horizontal, Splitter1), "Splitter2");
    Splitter2->setChildrenCollapsible(false);
    Panel2 = panel(Splitter2, "Panel2");
    Panel3 = panel(Splitter2, "Panel3");
    Splitter1->addWidget(Panel1);
    Splitter1->addWidget(Splitter2);
    // Factor 0 keeps the group column at its width and 1 gives the spare width to the rest.
    // Splitter2 repeats this for songs and parts, so a wider window widens the part column.
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    Splitter2->addWidget(Panel2);
    Splitter2->addWidget(Panel3);
    Splitter2->setStretchFactor(0, 0);
    Splitter2->setStretchFactor(1, 1);
    row->addWidget(Panel9);
    row->addWidget(Splitter1, 1);
    row->addWidget(Panel18);

    // The group column.
    auto *groups = new QVBoxLayout(Panel1);
    groups->setContentsMargins(0, 2, 2, 2);
    LBGroup = Named(new TNavListBox(Panel1), "LBGroup");
    Label1 = NewLabel("Label1", QStringLiteral("&Группа:"), Panel1, LBGroup);
    groups->addWidget(Label1);
    CBGroupEdit = toolBar(Panel1, "CBGroupEdit");
    // editCommands returns the buttons in the order of the names given, and std::tie assigns them
    // by position. The members on the left and the names on the right therefore stand in the same
    // order.
    std::tie(TBAddGroup, TBDelGroup, TBCopyGroup, TBChangeGroup, TBDownGroup, TBUpGroup) = std::tuple_cat(
        editCommands(CBGroupEdit, {"TBAddGroup", "TBDelGroup", "TBCopyGroup", "TBChangeGroup", "TBDownGroup", "TBUpGroup"}));
    finishBar(CBGroupEdit);
    CBGroupEdit->hide();
    groups->addWidget(CBGroupEdit);
    groups->addWidget(LBGroup, 1);
    CBMode = toolBar(Panel1, "CBMode");
    TBEditMode = button(CBMode, "TBEditMode", QString(), QStringLiteral("Режим редактирования"),
                        QStyle::SP_FileDialogDetailedView);
    TBViewMode = button(CBMode, "TBViewMode", QString(), QStringLiteral("Режим просмотра"),
                        QStyle::SP_FileDialogContentsView);
    // Being hidden is the page's view mode itself, since EditMode asks this button. Without the
    // call the button would appear with the page, which would then count as being in edit mode.
    TBViewMode->hide();
    TBParamShow = button(CBMode, "TBParamShow", QString(), QStringLiteral("Атрибуты  сборника"),
                         QStyle::SP_FileDialogInfoView);
    TBParamEdit = button(CBMode, "TBParamEdit", QString(), QStringLiteral("Редактировать атрибуты сборника"),
                         QStyle::SP_FileDialogInfoView);
    TBParamEdit->hide();
    TBSave = button(CBMode, "TBSave", QString(), QStringLiteral("Сохранить сборник (Ctrl+S)"),
                    QStyle::SP_DialogSaveButton);
    TBSave->hide();
    // A disabled save button means "no unsaved changes", the state the page starts in.
    TBSave->setEnabled(false);
    TBNewModule = button(CBMode, "TBNewModule", QString(), QStringLiteral("Создать новый Песенник"),
                         QStyle::SP_FileIcon);
    TBNewModule->hide();
    finishBar(CBMode);
    groups->addWidget(CBMode);

    // The song column.
    auto *songs = new QVBoxLayout(Panel2);
    songs->setContentsMargins(2, 2, 2, 2);
    LBName = Named(new TNavListBox(Panel2), "LBName");
    QWidget *songHead = columnHead(Panel2, "Panel2Head", "Label2", QStringLiteral("&Песня:"), LBName, Label2);
    PngSBNoSort = button(songHead, "PngSBNoSort", QStringLiteral("≡"));
    PngSBSortAtNum = button(songHead, "PngSBSortAtNum", QStringLiteral("1…9"));
    PngSBSortAtLiter = button(songHead, "PngSBSortAtLiter", QStringLiteral("А…Я"));
    for (QToolButton *b : {PngSBNoSort, PngSBSortAtNum, PngSBSortAtLiter})
        b->hide();
    songs->addWidget(songHead);
    CBNameEdit = toolBar(Panel2, "CBNameEdit");
    std::tie(TBNewSong, TBDelSong, TBCopySong, TBChangeSong, TBDownSong, TBUpSong) = std::tuple_cat(
        editCommands(CBNameEdit, {"TBNewSong", "TBDelSong", "TBCopySong", "TBChangeSong", "TBDownSong", "TBUpSong"}));
    TBSetNumSong = button(CBNameEdit, "TBSetNumSong", QStringLiteral("№"),
                          QStringLiteral("Установить новый номер песни"));
    TBSongsSort = button(CBNameEdit, "TBSongsSort", QStringLiteral("⇅"), QStringLiteral("Сортировка"));
    finishBar(CBNameEdit);
    CBNameEdit->hide();
    songs->addWidget(CBNameEdit);
    songs->addWidget(LBName, 1);
    ENameFastInput = Named(new QLineEdit(Panel2), "ENameFastInput");
    ENameFastInput->setToolTip(QStringLiteral("Быстрый выбор Песни (номер или название)"));
    songs->addWidget(ENameFastInput);

    // The part column.
    auto *parts = new QVBoxLayout(Panel3);
    parts->setContentsMargins(2, 2, 0, 2);
    LBText = Named(new TNavListBox(Panel3), "LBText");
    QWidget *partHead = columnHead(Panel3, "Panel3Head", "Label3", QStringLiteral("&Текст:"), LBText, Label3);
    PngSBOneLine = button(partHead, "PngSBOneLine", QStringLiteral("—"));
    PngSBmanyLines = button(partHead, "PngSBmanyLines", QStringLiteral("☰"));
    parts->addWidget(partHead);
    CBTextEdit = toolBar(Panel3, "CBTextEdit");
    std::tie(TBNewBody, TBDelBody, TBCopyBody, TBChangeBody, TBDownBody, TBUpBody) = std::tuple_cat(
        editCommands(CBTextEdit, {"TBNewBody", "TBDelBody", "TBCopyBody", "TBChangeBody", "TBDownBody", "TBUpBody"}));
    separator(CBTextEdit);
    std::tie(TBAlignDefault, TBAlignLeft, TBAlignCenter, TBAlignRight) = std::tuple_cat(AddAlignButtons(CBTextEdit));
    separator(CBTextEdit);
    TBFormat = button(CBTextEdit, "TBFormat", QStringLiteral("¶"));
    TBUnformat = button(CBTextEdit, "TBUnformat", QStringLiteral("⌫"));
    finishBar(CBTextEdit);
    CBTextEdit->hide();
    parts->addWidget(CBTextEdit);
    parts->addWidget(LBText, 1);
    // A plain bar of fixed height and no QSplitter, in spite of its name. It starts hidden, as
    // does the result panel below it.
    Splitter7 = panel(Panel3, "Splitter7");
    Splitter7->setFixedHeight(4);
    Splitter7->hide();
    parts->addWidget(Splitter7);
    PanelSearchRes = panel(Panel3, "PanelSearchRes");
    auto *results = new QVBoxLayout(PanelSearchRes);
    results->setContentsMargins(0, 0, 0, 0);
    auto *resultHead = toolBar(PanelSearchRes, "PanelSearchResHead");
    LBSearchRes = Named(new TVirtualListBox(PanelSearchRes), "LBSearchRes");
    Label4 = NewLabel("Label4", QStringLiteral("&Найдено:"), resultHead, LBSearchRes);
    LSearchResCount = NewLabel("LSearchResCount", QStringLiteral("(0 совпадений)"), resultHead);
    auto *resultRow = static_cast<QHBoxLayout *>(resultHead->layout());
    resultRow->addWidget(Label4);
    // The bar packs its controls tight; the count stands a blank apart.
    resultRow->addSpacing(4);
    resultRow->addWidget(LSearchResCount);
    resultRow->addStretch(1);
    SBHideSearchResult = button(resultHead, "SBHideSearchResult", QStringLiteral("X"));
    results->addWidget(resultHead);
    results->addWidget(LBSearchRes, 1);
    PanelSearchRes->hide();
    parts->addWidget(PanelSearchRes);
    ETextFastInput = Named(new QLineEdit(Panel3), "ETextFastInput");
    ETextFastInput->setToolTip(QStringLiteral("Быстрый выбор части песни"));
    parts->addWidget(ETextFastInput);

    // Designed widths for a first start. Localize replaces them by stored ones, and placeColumns
    // applies them once the page is shown.
    m_columnWidths[0] = GroupColumnWidth;
    m_columnWidths[1] = SongColumnWidth;

    // Menus; their commands come with the editing, formatting and journal work.
    QAction *newSongbook = menuItem(PMModulesTabs, "N1", QStringLiteral("&Создать новый сборник"));
    // Hidden until edit mode; TBEditModeClick and TBViewModeClick find the item by its object name
    // and switch its visibility.
    newSongbook->setVisible(false);
    connect(newSongbook, &QAction::triggered, this, [this] { NNewModuleClick(); });
    connect(menuItem(PMMainMenuSett, "NSongColorSet", QStringLiteral("Цветовая легенда частей песен")),
            &QAction::triggered, this, [this] { NSongColorSetClick(); });
    PMTextContext = Named(new QMenu(this), "PMTextContext");
    connect(menuItem(PMTextContext, "MIAddToPlan", QStringLiteral("&Добавить в План")), &QAction::triggered, this,
            [this] { MIAddToPlanClick(); });
    PMSongContext = Named(new QMenu(this), "PMSongContext");
    connect(menuItem(PMSongContext, "MenuItem1", QStringLiteral("&Добавить в План")), &QAction::triggered, this,
            [this] { MenuItem1Click(); });
    // Edit-mode commands (the menu's opening shows them); the refrain and
    // formatting items get their work with those commands.
    PMSongContext->addSeparator()->setObjectName(QStringLiteral("N3"));
    subMenu(PMSongContext, "NAddToGroup", QStringLiteral("&Добавить в Группу"));
    PMSongContext->addSeparator()->setObjectName(QStringLiteral("N2"));
    menuItem(PMSongContext, "NDoubleRefrain", QStringLiteral("&Дублировать припев"));
    menuItem(PMSongContext, "NDoubleRefrainByPrizn", QStringLiteral("&Дублировать припев по признаку"));
    PMSongContext->addSeparator()->setObjectName(QStringLiteral("N5"));
    QMenu *songFormat = subMenu(PMSongContext, "NSongFormat", QStringLiteral("Форматировать песню"));
    // These items are made without captions: Localize gives them their texts, found by these
    // names. The same holds for the formatting items made further down.
    for (const char *name : {"NFormatSongByLiters", "NFormatSongByOptimalSize", "NSongUnformat"})
        menuItem(songFormat, name, QString());
    // At first the plan command alone is visible. The loop runs over the menu's own actions, so
    // the separators and the two sub-menu entries are hidden as well.
    for (QAction *item : PMSongContext->actions())
        item->setVisible(item->objectName() == QLatin1String("MenuItem1"));
    PMGroupEdit = Named(new QMenu(this), "PMGroupEdit");
    menuItem(PMGroupEdit, "NDoubleRefrainAll", QStringLiteral("&Дублировать припевы во ВСЕХ песнях!"));
    menuItem(PMGroupEdit, "NDoubleRefrainByPrizAll",
             QStringLiteral("&Дублировать припевы по признаку во ВСЕХ песнях!"));
    QMenu *allFormat = subMenu(PMGroupEdit, "N8", QStringLiteral("Форматирование ВСЕХ песен"));
    for (const char *name : {"NFormatAllSongByLiters", "NFormatAllSongByOptimalSize", "NAllSongUnformat"})
        menuItem(allFormat, name, QString());
    PMNewModule = Named(new QMenu(this), "PMNewModule");
    TBNewModule->setMenu(PMNewModule);
    // InstantPopup opens the menu as soon as the button is pressed, so the button needs no click
    // handler of its own.
    TBNewModule->setPopupMode(QToolButton::InstantPopup);
    NNewModule = menuItem(PMNewModule, "NNewModule", QStringLiteral("Создать новый Песенник"));
    NImportModuleBQ = menuItem(PMNewModule, "NImportModuleBQ", QStringLiteral("Импортировать из BibleQuote модуля"));
    NImportModuleSoftProject =
        menuItem(PMNewModule, "NImportModuleSoftProject", QStringLiteral("Импортировать из SoftProjector модуля"));
    N11 = menuItem(PMNewModule, "N11", QStringLiteral("Скопировать песни в другой Песенник"));
    connect(NNewModule, &QAction::triggered, this, [this] { NNewModuleClick(); });
    connect(NImportModuleBQ, &QAction::triggered, this, [this] { NImportModuleBQClick(); });
    connect(NImportModuleSoftProject, &QAction::triggered, this, [this] { NImportModuleSoftProjectClick(); });
    connect(N11, &QAction::triggered, this, [this] { N11Click(); });
    PMTextFormat = Named(new QMenu(this), "PMTextFormat");
    menuItem(PMTextFormat, "NFormatByLiters", QString());
    menuItem(PMTextFormat, "NFormatByOptimalSize", QString());
    TBFormat->setMenu(PMTextFormat);
    PMSort = Named(new QMenu(this), "PMSort");
    menuItem(PMSort, "NSortByNum", QStringLiteral("По Номеру"));
    menuItem(PMSort, "NSortByLiter", QStringLiteral("По Названию"));
    TBSongsSort->setMenu(PMSort);
    TBSongsSort->setPopupMode(QToolButton::InstantPopup);
}

// Connects the lists' callbacks and the buttons to the page's methods. It needs the controls and
// context menus that buildLayout has made.
void TSongsPluginFrame::bindLists()
{
    LBGroup->OnClick = [this] { LBGroupClick(); };
    LBName->OnClick = [this] { LBNameClick(); };
    LBText->OnClick = [this] { LBTextClick(); };
    // One handler serves the three lists; the list is captured so that listMouseDown can tell
    // which one was pressed.
    for (TNavListBox *list : {LBGroup, LBName, LBText})
        list->OnMouseDown = [this, list](Qt::MouseButton button, Qt::KeyboardModifiers, const QPoint &pos) {
            listMouseDown(list, button, pos);
        };
    for (TNavListBox *list : {LBGroup, LBName})
        list->OnMouseMove = [this, list](const QPoint &) {
            SetWheelControl(list);
            SetWheelStep(3);
        };
    LBGroup->OnMouseLeave = LBName->OnMouseLeave = LBText->OnMouseLeave = LBSearchRes->OnMouseLeave = [this] {
        SetWheelControl(nullptr);
    };
    LBText->OnKeyDown = [this](int &key, Qt::KeyboardModifiers shift) { LBTextKeyDown(key, shift); };
    LBName->PopupMenu = PMSongContext;
    LBText->PopupMenu = PMTextContext;
    LBText->OnDblClick = [this] { LBTextDblClick(); };
    LBGroup->OnKeyDown = [this](int &key, Qt::KeyboardModifiers shift) { LBGroupKeyDown(key, shift); };
    LBName->OnKeyDown = [this](int &key, Qt::KeyboardModifiers shift) { LBNameKeyDown(key, shift); };
    LBGroup->OnDblClick = [this] { LBGroupDblClick(); };
    LBName->OnDblClick = [this] { LBNameDblClick(); };
    LBGroup->setAcceptDrops(true);
    LBGroup->viewport()->setAcceptDrops(true);
    // In a Qt item view drag events arrive at the viewport and not at the list itself, so the
    // filter sits there. eventFilter then decides which rows take a song.
    LBGroup->viewport()->installEventFilter(this);
    LBName->setDragDropMode(QAbstractItemView::DragOnly);
    // Must follow setDragDropMode, because DragOnly switches dragging on. Songs can be dragged in
    // edit mode only, where TBEditModeClick enables it.
    LBName->setDragEnabled(false);
    const std::pair<QToolButton *, void (TSongsPluginFrame::*)()> commands[] = {
        {TBEditMode, &TSongsPluginFrame::TBEditModeClick},   {TBAddGroup, &TSongsPluginFrame::TBAddGroupClick},
        {TBDelGroup, &TSongsPluginFrame::TBDelGroupClick},   {TBCopyGroup, &TSongsPluginFrame::TBCopyGroupClick},
        {TBChangeGroup, &TSongsPluginFrame::TBChangeGroupClick}, {TBDownGroup, &TSongsPluginFrame::TBDownGroupClick},
        {TBUpGroup, &TSongsPluginFrame::TBUpGroupClick},     {TBNewSong, &TSongsPluginFrame::TBNewSongClick},
        {TBDelSong, &TSongsPluginFrame::TBDelSongClick},     {TBCopySong, &TSongsPluginFrame::TBCopySongClick},
        {TBChangeSong, &TSongsPluginFrame::TBChangeSongClick}, {TBDownSong, &TSongsPluginFrame::TBDownSongClick},
        {TBUpSong, &TSongsPluginFrame::TBUpSongClick},       {TBSave, &TSongsPluginFrame::TBSaveClick},
        {TBParamShow, &TSongsPluginFrame::TBParamShowClick}, {TBParamEdit, &TSongsPluginFrame::TBParamEditClick},
    };
    // The handler is copied into the lambda by an initialiser, since a structured binding could
    // not be captured by its plain name before C++20.
    for (const auto &[b, handler] : commands)
        connect(b, &QToolButton::clicked, this, [this, handler = handler] { (this->*handler)(); });
    // Connected apart from the table because TBViewModeClick returns a bool and so does not fit
    // the table's type of void methods.
    connect(TBViewMode, &QToolButton::clicked, this, [this] { TBViewModeClick(); });
    for (QSplitter *splitter : {Splitter1, Splitter2})
        connect(splitter, &QSplitter::splitterMoved, this, [this] { columnResized(); });
}

// ===========================================================================
// Language and page

void TSongsPluginFrame::Localize(bool languageOnly)
{
    // While the flag is set, columnResized does nothing, so the stored column widths are not
    // overwritten before they have been read below.
    FLocalizing = true;
    LocalizeMessages(&SongsTextMessages, QStringLiteral("TextMessages"));
    LocalizeMessages(&SongsErrorMessages, QStringLiteral("ErrorMessages"));
    // Several menu items share one text: formatting a part, a song and all songs. They are looked
    // up by object name, and a name that is not found is passed over.
    const std::pair<const char *, int> captions[] = {
        {"NFormatByLiters", smFormatByLiters},       {"NFormatSongByLiters", smFormatByLiters},
        {"NFormatAllSongByLiters", smFormatByLiters}, {"NFormatByOptimalSize", smFormatOptimal},
        {"NFormatSongByOptimalSize", smFormatOptimal}, {"NFormatAllSongByOptimalSize", smFormatOptimal},
        {"NSongUnformat", smUnformat},                {"NAllSongUnformat", smUnformat},
    };
    for (const auto &[name, entry] : captions)
        if (auto *item = findChild<QAction *>(QString::fromLatin1(name)))
            item->setText(SongsTextMessages.value(entry));
    // The all-songs row is the table's, the other rows the songbook's.
    if (LBGroup->count() > 0)
        LBGroup->item(0)->setText(SongsTextMessages.value(smAllSongs));
    // The part editor lives as long as the page: it takes the language now.
    if (languageOnly && FPartEditor)
        FPartEditor->LocalizeTexts();
    FShownResultIndex = FResultIndex = -1;
    // Comes after the editor's LocalizeTexts, because the legend's name index is built from the
    // part labels as they stand at this moment.
    LoadChunkColors();
    // The rest belongs to a full load and is skipped when only the language changes, so that the
    // operator's songbook and place stay.
    if (!languageOnly && FParams) {
        const int count = int(FModules.Count());
        const int stored = FParams->defmoduletabindex;
        // A stored index past the end falls back to the first songbook: 7 stored with 5 songbooks
        // gives 0. A negative one passes through and is left to SelectModule.
        const int index = stored < count ? stored : 0;
        FParams->WordWrap = false;
        // SelectModule returns at once for the index it already has. With -1 here a songbook that
        // is already current is taken up again and its lists are filled.
        FModuleIndex = -1;
        SelectModule(index);
        if (FParams->LinesStyle == 1)
            PngSBmanyLinesClick();
        else
            PngSBOneLineClick();
        // The part column fills the rest, so "List3Width" is only written.
        if (FParams->List1Width != 0)
            m_columnWidths[0] = FParams->List1Width;
        // A width of 0 means that none was stored, and the designed one stays.
        if (FParams->List2Width != 0)
            m_columnWidths[1] = FParams->List2Width;
        // The splitters have their real width only while the page is visible. If it is not, the
        // cleared flag makes showEvent place the columns.
        m_columnsPlaced = false;
        if (isVisible())
            placeColumns();
    }
    FLocalizing = false;
}

// Places the columns once, at the first showing after Localize asked for it. Later showings keep
// what the operator has dragged.
void TSongsPluginFrame::showEvent(QShowEvent *event)
{
    TPluginFrame::showEvent(event);
    if (!m_columnsPlaced)
        placeColumns();
}

// Turns the two stored widths into splitter sizes, leaving the remainder to the parts. With a
// width of 1000, a handle of 5 and columns of 122 and 220, the rest is 1000 - 122 - 5 = 873 and
// the part column gets 873 - 220 - 5 = 648. The lower bound of 1 keeps the sizes positive in a
// window too narrow for the columns.
void TSongsPluginFrame::placeColumns()
{
    const int handle = Splitter1->handleWidth();
    const int rest = qMax(Splitter1->width() - m_columnWidths[0] - handle, 1);
    Splitter1->setSizes({m_columnWidths[0], rest});
    Splitter2->setSizes({m_columnWidths[1], qMax(rest - m_columnWidths[1] - handle, 1)});
    m_columnsPlaced = true;
}

// Called when a splitter handle is moved. The widths are read from the panels themselves, so one
// handler serves both splitters.
void TSongsPluginFrame::columnResized()
{
    if (FLocalizing || !FParams)
        return;
    FParams->List1Width = Panel1->width();
    FParams->List2Width = Panel2->width();
    FParams->List3Width = Panel3->width();
}

// Brings the selected part to the preview again when the page comes to the front. Setting
// FShownPartIndex to -1 makes LBTextClick handle a row it has handled before; the first part is
// taken when none is selected.
void TSongsPluginFrame::PageActivated()
{
    FShownPartIndex = -1;
    if (selectedRow(LBText) < 0 && LBText->count() > 0)
        SelectRowSilently(LBText, 0);
    if (LBText->isVisible() && LBText->isEnabled())
        LBText->setFocus();
    LBTextClick();
    takeHighlightWords();
}

int TSongsPluginFrame::GetModuleKind()
{
    return mkSongbook;
}

QString &TSongsPluginFrame::GetPluginName(QString &name)
{
    name = FPluginName;
    return name;
}

QString &TSongsPluginFrame::GetPlanFileMask(QString &mask)
{
    mask = QStringLiteral("*.lpls");
    return mask;
}

// The page works with one songbook at a time, so the index is ignored and the answer is true.
bool TSongsPluginFrame::SelectSecondModule(int)
{
    return true;
}

// ===========================================================================
// State held by the controls

void TSongsPluginFrame::SetModified()
{
    // The button's enabled state is the record of unsaved changes, and IsModified reads it back.
    // Enabling or disabling TBSave for another reason would therefore change whether SaveSongbook
    // asks and writes.
    TBSave->setEnabled(true);
}

// Takes the mark away and nothing else: the songbook's data stays as it is. A caller has to have
// written the songbook, or to read it again or drop it itself.
void TSongsPluginFrame::ClearModified()
{
    TBSave->setEnabled(false);
}

bool TSongsPluginFrame::IsModified() const
{
    return TBSave->isEnabled();
}

// Asks for the button's own hidden state and not for isVisible, which would also be false while
// the whole page is out of sight.
bool TSongsPluginFrame::EditMode() const
{
    return !TBViewMode->isHidden();
}

// ===========================================================================
// The current selection

TModuleItem *TSongsPluginFrame::CurrentSongbook() const
{
    // Null for -2 (nothing selected since the start), for -1 (no songbook) and for an index past
    // the end. Callers test the result and not the index.
    return FModuleIndex >= 0 && FModuleIndex < FModules.Count() ? FModules.Get(FModuleIndex) : nullptr;
}

// Row 0 is "all songs" and no group, so the groups begin at row 1: row 3 is group 2 of the
// songbook. Null for row 0 as well as for no row.
TSongGroup *TSongsPluginFrame::SelectedGroup() const
{
    const TModuleItem *songbook = CurrentSongbook();
    const int row = selectedRow(LBGroup);
    if (!songbook || !songbook->Groups || row < 1 || row > songbook->Groups->Count())
        return nullptr;
    return songbook->Groups->Get(row - 1);
}

// A row is not a song's index: in a group the first row may be the 57th song of the songbook.
// FillSongList stored the index (56 there) in the item, and this is what is looked up. The range
// test covers an index that no longer fits the songbook.
TSongName *TSongsPluginFrame::SelectedSong() const
{
    const TModuleItem *songbook = CurrentSongbook();
    const int row = selectedRow(LBName);
    if (!songbook || !songbook->Songs || row < 0)
        return nullptr;
    const int index = LBName->item(row)->data(Qt::UserRole).toInt();
    return index >= 0 && index < songbook->Songs->Count() ? songbook->Songs->Get(index) : nullptr;
}

// Here the row is the index, because FillPartList adds one row for each part, an empty one for a
// null part too.
TSongChunk *TSongsPluginFrame::SelectedPart() const
{
    const TSongName *song = SelectedSong();
    const int row = selectedRow(LBText);
    return song && row >= 0 && row < song->Parts.Count() ? song->Parts.Get(row) : nullptr;
}

// ===========================================================================
// The three lists

void TSongsPluginFrame::FillGroupList()
{
    // The rows are about to stand for other groups, so the remembered rows of the three lists are
    // forgotten. No row is selected here; callers choose one and run LBGroupClick, which fills
    // songs and parts.
    FShownGroupIndex = FShownSongIndex = FShownPartIndex = -1;
    const QSignalBlocker block(LBGroup);
    LBGroup->clear();
    const TModuleItem *songbook = CurrentSongbook();
    if (!songbook)
        return;
    LBGroup->addItem(SongsTextMessages.value(smAllSongs));
    // A null group still gets a row, an empty one, so that group i stays at row i + 1.
    if (songbook->Groups)
        for (const TSongGroup *group : *songbook->Groups)
            LBGroup->addItem(group ? group->Name : QString());
}

// Lists the selected group's songs, or the whole songbook for row 0, and leaves the list empty
// when no group row is selected. The caller selects a song afterwards, usually through
// selectSongRow.
void TSongsPluginFrame::FillSongList()
{
    // The songs are listed again after they changed: hits of songs gone go too.
    DropUnresolvedSearchResults();
    const TListUpdate update(LBName);
    const QSignalBlocker block(LBName);
    LBName->clear();
    const TModuleItem *songbook = CurrentSongbook();
    const int groupRow = selectedRow(LBGroup);
    if (!songbook || !songbook->Songs || groupRow < 0)
        return;
    QList<TSongName *> songs;
    if (const TSongGroup *group = SelectedGroup())
        songs = group->SongList;
    else if (groupRow == 0)
        for (TSongName *song : *songbook->Songs)
            songs.append(song);
    for (const TSongName *song : songs) {
        // The number shown is the song's place in the songbook, also inside a group: index 56 is
        // listed as 57. A group's song that the songbook does not hold is left out, which is one
        // more reason why rows and indexes differ.
        const qsizetype index = songbook->Songs->IndexOf(song);
        if (index < 0)
            continue;
        auto *item = new QListWidgetItem(SongRowText(int(index) + 1, song->Title), LBName);
        item->setData(Qt::UserRole, int(index));
    }
}

// Fills the part list from the selected song, or leaves it empty without one. The selection is
// gone afterwards; callers set a row and reset FShownPartIndex before LBTextClick, otherwise an
// equal row number would be taken for the part already shown.
void TSongsPluginFrame::FillPartList()
{
    DropUnresolvedSearchResults();
    const TListUpdate update(LBText);
    const QSignalBlocker block(LBText);
    LBText->clear();
    if (const TSongName *song = SelectedSong())
        for (const TSongChunk *part : song->Parts)
            LBText->addItem(part ? SongPartRowText(*part) : QString());
}

// Handles the selected group row: sets the group commands, fills the song list, and passes on to
// LBNameClick, which does the same for the parts. A row equal to FShownGroupIndex has been handled
// and is skipped; callers that need a full run change that index first.
void TSongsPluginFrame::LBGroupClick()
{
    const int row = selectedRow(LBGroup);
    if (row == FShownGroupIndex) {
        if (row == -1)
            LBGroup->clear();
        return;
    }
    const int last = LBGroup->count() - 1;
    // Row 0, all songs, cannot be deleted, copied, renamed or moved. Among the groups the first
    // cannot go up and the last cannot go down, which the lines below settle.
    for (QToolButton *b : {TBDelGroup, TBCopyGroup, TBChangeGroup, TBDownGroup, TBUpGroup})
        b->setEnabled(row >= 1);
    if (row >= 1) {
        TBUpGroup->setEnabled(row != 1);
        TBDownGroup->setEnabled(row != last);
    }
    TBAddGroup->setEnabled(row >= 0);
    TBNewSong->setEnabled(row >= 0);
    // Sorting by number makes sense inside a group alone: the all-songs row lists the songs in
    // songbook order, which is their number order already.
    if (auto *sortByNum = PMSort->findChild<QAction *>(QStringLiteral("NSortByNum")))
        sortByNum->setEnabled(row >= 1);
    FillSongList();
    SelectRowSilently(LBName, LBName->count() > 0 ? 0 : -1);
    // Row 0 of the new group is another song than row 0 of the old one. Without the reset
    // LBNameClick would take it for the song already handled and leave the old parts standing.
    FShownSongIndex = -1;
    LBNameClick();
    FShownGroupIndex = row;
}

// Handles the selected song row: sets the song commands, fills the part list and selects the first
// part. The test for a repeated row lets -1 through, so a group without songs still empties the
// part list and the preview.
void TSongsPluginFrame::LBNameClick()
{
    const int row = selectedRow(LBName);
    if (row == FShownSongIndex && row >= 0)
        return;
    const bool song = row >= 0;
    for (QToolButton *b :
         {TBDelSong, TBCopySong, TBChangeSong, TBSetNumSong, TBDownSong, TBUpSong, TBNewBody, TBSongsSort})
        b->setEnabled(song);
    if (song) {
        TBUpSong->setEnabled(row != 0);
        TBDownSong->setEnabled(row != LBName->count() - 1);
    }
    {
        const TListUpdate update(LBText);
        FillPartList();
        // A value no row can have: the LBTextClick that follows handles the new song's first part
        // even if row 0 was the last one shown.
        FShownPartIndex = -2;
        if (LBText->count() > 0)
            SelectRowSilently(LBText, 0);
    }
    FShownSongIndex = row;
    // While GoToItem walks to a place, the first part is not shown on the way; GoToItem handles
    // the wanted part itself.
    if (!FNavigating)
        LBTextClick();
}

void TSongsPluginFrame::listMouseDown(TNavListBox *list, Qt::MouseButton button, const QPoint &pos)
{
    // The list has taken the row already; its click compares it with the
    // row it handled last, so the selected row is not handled twice.
    if (button != Qt::LeftButton || list->ItemAtPos(pos) < 0)
        return;
    if (list == LBGroup)
        LBGroupClick();
    else if (list == LBName)
        LBNameClick();
    else
        LBTextClick();
}

// ===========================================================================
// Songbooks

bool TSongsPluginFrame::SelectModule(int index)
{
    // Without songbooks the lists are emptied one by one and their handlers run on "no selection".
    // The shown index is set to 0 before each call because it differs from the emptied list's row
    // -1; otherwise a handler could return early and leave commands enabled or text in the
    // preview.
    if (FModules.isEmpty()) {
        FModuleIndex = -1;
        for (TNavListBox *list : {LBGroup, LBName, LBText}) {
            {
                const QSignalBlocker block(list);
                list->clear();
                list->setCurrentRow(-1);
            }
            if (list == LBGroup) {
                FShownGroupIndex = 0;
                LBGroupClick();
            } else if (list == LBName) {
                FShownSongIndex = 0;
                LBNameClick();
            } else {
                FShownPartIndex = 0;
                LBTextClick();
            }
        }
        return false;
    }
    // The current songbook is not loaded or listed again. Callers that want this, such as
    // revertSongbook, set FModuleIndex to -1 first.
    if (index == FModuleIndex)
        return true;
    bool dropped = false;
    if (IsModified()) {
        // The answer may take songbooks out of the list: the one asked for
        // is found again afterwards.
        const TModuleItem *wanted = index >= 0 && index < FModules.Count() ? FModules.Get(index) : nullptr;
        bool saved = false;
        // Two answers are combined here. True with saved unset means that the operator said No;
        // false means a cancel or a failed write, which leaves the modified mark set and is caught
        // by the test further down.
        if (SaveSongbook(true, saved) && !saved) {
            // No: the changes are dropped and the songbook read again, or,
            // never written, dropped whole.
            if (neverWritten(CurrentSongbook())) {
                dropNeverWritten();
                dropped = true;
            } else {
                ClearModified();
                if (TModuleItem *songbook = CurrentSongbook(); songbook && FModuleStore)
                    FModuleStore->LoadModule(songbook);
            }
        }
        // Dropping a songbook shifts those behind it: with number 2 dropped, the wanted one found
        // at 5 before is now at 4. If it is gone itself, IndexOf gives -1 and no songbook is
        // selected.
        if (wanted)
            index = int(FModules.IndexOf(wanted));
    }
    bool result = false;
    // An index below -1 names no songbook either (the stored index or a
    // journal entry may hold one).
    if (IsModified() || index >= FModules.Count() || index < -1) {
        // Reached after a cancelled or failed save, too, as the mark is then still set. The
        // current songbook stays and its lists are filled again from the all-songs row.
        refillCurrentSongbook();
    } else {
        FModuleIndex = index;
        // Stored at each change, so the songbook is remembered for the next start.
        if (FParams)
            FParams->defmoduletabindex = index;
        if (index >= 0) {
            ApplyModuleFont(index);
            refillCurrentSongbook();
            if (LBText->count() > 0 && selectedRow(LBText) < 0)
                SelectRowSilently(LBText, 0);
            LBTextClick();
        }
        result = true;
    }
    TBParamShow->setEnabled(true);
    TBParamEdit->setEnabled(true);
    TBAddGroup->setEnabled(true);
    // The tabs still show the songbook that was dropped above, so they are built again in that
    // case.
    if (dropped)
        RefreshModuleTabs();
    return result;
}

void TSongsPluginFrame::refillCurrentSongbook()
{
    FillGroupList();
    SelectRowSilently(LBGroup, LBGroup->count() > 0 ? 0 : -1);
    // FillGroupList has set the index to -1, which is also the row of an empty list. With -2
    // LBGroupClick runs even when there is no songbook and empties the song and part lists as
    // well.
    FShownGroupIndex = -2;
    LBGroupClick();
}

void TSongsPluginFrame::ApplyModuleFont(int index)
{
    if (index < 0 || index >= FModules.Count() || !FModules.Get(index))
        return;
    const TModuleItem *songbook = FModules.Get(index);
    const QString interfaceFont = Params ? Params->ListFontName : QStringLiteral("Arial");
    // A songbook's own font is used for the lists only if it is marked Greek and names one;
    // otherwise they take the list font of the parameters, or Arial without parameters. The
    // charset goes to the preview in both cases.
    const bool ownFont = songbook->Greek && !songbook->FontName.isEmpty();
    const QString family = ownFont ? songbook->FontName : interfaceFont;
    for (QWidget *w : std::initializer_list<QWidget *>{LBGroup, LBText, LBSearchRes, ETextFastInput, LBName,
                                                       ENameFastInput})
        setFontFamily(w, family);
    if (ownFont) {
        SetPreviewFont(songbook->FontName);
        SetPreviewCharset(songbook->Charset);
        // Group names stay in the interface font, so the group list, set with the others in the
        // loop, is set back.
        setFontFamily(LBGroup, interfaceFont);
    } else {
        SetPreviewFont(QString());
        SetPreviewCharset(songbook->Charset);
    }
}

// Gives the preview the current songbook's font and charset again, after a journal or plan entry
// of another songbook may have put in its own. LBTextClick calls it before it sends a part.
void TSongsPluginFrame::previewSongbookFont()
{
    if (const TModuleItem *songbook = CurrentSongbook()) {
        SetPreviewFont(songbook->FontName);
        SetPreviewCharset(songbook->Charset);
    }
}

// ===========================================================================
// Going to a stored place and reading it out

void TSongsPluginFrame::GoToItem(TJournalItem *item)
{
    if (!item)
        return;
    // Keeps LBNameClick from showing a song's first part while the walk is still under way; it is
    // cleared at the end, after the wanted part has been handled.
    FNavigating = true;
    {
        const TListUpdate groups(LBGroup), songs(LBName), parts(LBText);
        SelectModule(item->Module());
        // The stored index can be out of date once songbooks were added or removed, so the name
        // decides. An entry for index 3 named "A", where 3 now bears another name and "A" is at 5,
        // goes to 5. An item of another type has no such name and goes by its index.
        const auto *songsItem = dynamic_cast<const TJournalSongsItem *>(item);
        if (const TModuleItem *songbook = CurrentSongbook();
            songbook && songsItem && songbook->ShortName != songsItem->TextModuleName) {
            for (qsizetype i = 0; i < FModules.Count(); ++i) {
                const TModuleItem *other = FModules.Get(i);
                if (other && other->ShortName == songsItem->TextModuleName) {
                    SelectModule(int(i));
                    // Corrects the caller's item, so a caller that must keep its stored entry
                    // unchanged passes a copy, as openListEntry does.
                    item->Module() = qint16(i);
                    break;
                }
            }
        }
        SelectModuleTab(item->Module());
        const TModuleItem *songbook = CurrentSongbook();
        const int groupRow = item->Group();
        // Each level is entered only if its row exists, and each handler must run before the next
        // level is looked up because it fills that list. When the song is not in the group any
        // more, the walk ends with the group's first song selected.
        if (songbook && groupRow >= 0 && groupRow < LBGroup->count()) {
            SelectRowSilently(LBGroup, groupRow);
            LBGroupClick();
            // The item holds the song's number in the songbook, while the list needs its row
            // within the group.
            const int songRow = SongRowOfNumber(*songbook, groupRow, item->Song());
            if (songRow >= 0 && songRow < LBName->count()) {
                SelectRowSilently(LBName, songRow);
                LBNameClick();
                const int partRow = item->Chunk();
                if (partRow >= 0 && partRow < LBText->count()) {
                    SelectRowSilently(LBText, partRow);
                    LBTextClick();
                }
            }
        }
    }
    FNavigating = false;
}

// Writes the current place into an item: songbook index, group row, song number and part row. The
// song is stored by its number in the songbook, counted from 1, so index 56 becomes 57; without a
// song it is -1. GoToItem reads the same form back.
void TSongsPluginFrame::GetCurrentReference(TJournalItem *item)
{
    if (!item)
        return;
    item->Module() = qint16(FModuleIndex);
    item->Group() = qint16(selectedRow(LBGroup));
    const TModuleItem *songbook = CurrentSongbook();
    const TSongName *song = SelectedSong();
    item->Song() = songbook && song ? int(songbook->Songs->IndexOf(song)) + 1 : -1;
    item->Chunk() = qint16(selectedRow(LBText));
}

// Acts on the place the last choice came from, kept in FFocusSource. With commit set, a journal,
// search or plan choice is opened in the lists; without it the entry stays a preview.
void TSongsPluginFrame::CommitSelection(bool commit)
{
    switch (FFocusSource) {
    case pfsJournal:
        OpenJournalItem(commit);
        break;
    case pfsSearch:
        OpenSearchResult(commit);
        break;
    case pfsPlan:
        OpenPlanItem(commit);
        break;
    case pfsItems:
        if (LBText->isVisible())
            LBText->setFocus();
        break;
    }
    // Once opened, the place is selected in the lists. Making these the source keeps a second
    // commit from opening the same entry again.
    if (commit)
        FFocusSource = pfsItems;
    previewSongbookFont();
}

// False at the first song or without a selection, with nothing changed, so the caller can tell
// that there was no step. Otherwise LBNameClick fills the parts and shows the first one. NextSong
// mirrors this at the end of the list.
bool TSongsPluginFrame::PrevSong()
{
    const int row = selectedRow(LBName);
    if (row <= 0)
        return false;
    SelectRowSilently(LBName, row - 1);
    LBNameClick();
    SetPreviewDirty(true);
    return true;
}

bool TSongsPluginFrame::NextSong()
{
    const int row = selectedRow(LBName);
    if (row < 0 || row + 1 >= LBName->count())
        return false;
    SelectRowSilently(LBName, row + 1);
    LBNameClick();
    SetPreviewDirty(true);
    return true;
}

// The part list and the search results show the slide and report the key as used. From the quick
// input of parts the slide is shown too, with the first part taken if none is selected, but the
// focus moves to the part list and the answer is false.
bool TSongsPluginFrame::HandleEnterKey()
{
    if (LBText->hasFocus() || LBSearchRes->hasFocus()) {
        ShowSlide();
        return true;
    }
    if (ETextFastInput->hasFocus()) {
        if (selectedRow(LBText) < 0 && LBText->count() > 0) {
            SelectRowSilently(LBText, 0);
            LBTextClick();
        }
        ShowSlide();
        LBText->setFocus();
    }
    return false;
}

// Selects the first part if none is selected, and resets the shown index so that the part is sent
// to the preview even if it was the last one handled.
void TSongsPluginFrame::FocusItemList()
{
    LBText->setFocus();
    if (selectedRow(LBText) < 0 && LBText->count() > 0)
        SelectRowSilently(LBText, 0);
    FShownPartIndex = -1;
    LBTextClick();
}

// The key comes by reference, and setting it to 0 marks it as used. Down steps through the pages,
// Insert and Delete belong to the edit commands, and the other keys go on to NavigationKeyDown.
void TSongsPluginFrame::LBTextKeyDown(int &key, Qt::KeyboardModifiers shift)
{
    const bool ctrl = shift & Qt::ControlModifier;
    FCtrlDown = ctrl;
    if (key == Qt::Key_Down) {
        key = 0;
        const bool linked = FParams && FParams->LinkPreviewAndSlide;
        // Ctrl reverses what LinkPreviewAndSlide chooses. Linked, a plain Down passes 2 and
        // Ctrl+Down 0; not linked, a plain Down passes 0 and Ctrl+Down 2. Missing parameters count
        // as not linked.
        StepPage(1, ctrl == linked ? 0 : 2);
        return;
    }
    if (key == Qt::Key_Insert || key == Qt::Key_Delete) {
        // Tested before editKey, which does not look at Shift and would make a new part. Outside
        // edit mode editKey leaves the key as it is, but the return below keeps it from
        // NavigationKeyDown.
        if (key == Qt::Key_Insert && (shift & Qt::ShiftModifier) && EditMode()) {
            TBCopyBodyClick();
            key = 0;
        } else {
            editKey(key, &TSongsPluginFrame::TBNewBodyClick, &TSongsPluginFrame::TBDelBodyClick);
        }
        return;
    }
    NavigationKeyDown(key, shift);
}

void TSongsPluginFrame::LBTextDblClick()
{
    if (EditMode())
        TBChangeBodyClick();
    else
        ShowSlide();
}

// ===========================================================================
// A part in the preview

void TSongsPluginFrame::SyncAlignButtons(int align)
{
    // setChecked does not emit clicked, so bringing the buttons in step with a part does not run
    // TBAlignClick and leaves the songbook unmodified.
    for (QToolButton *b : {TBAlignDefault, TBAlignLeft, TBAlignCenter, TBAlignRight})
        b->setChecked(b->property("Tag").toInt() == align);
}

// Handles the selected part row: sets the part commands and sends the part's text, name and
// alignment to the preview, starting at page 0. It is the end of the chain that begins with
// LBGroupClick.
void TSongsPluginFrame::LBTextClick()
{
    const std::initializer_list<QToolButton *> commands = {TBDelBody,      TBCopyBody,    TBChangeBody, TBDownBody,
                                                           TBUpBody,       TBAlignDefault, TBAlignLeft, TBAlignCenter,
                                                           TBAlignRight,   TBFormat,      TBUnformat};
    // Tested before the comparison of rows, so that a song without parts clears the preview
    // whatever FShownPartIndex holds.
    if (LBText->count() == 0) {
        for (QToolButton *b : commands)
            b->setEnabled(false);
        SetPreviewText(QString());
        SetPreviewPage(0);
        SetPreviewCaption(QString());
        SetPreviewDirty(true);
        return;
    }
    const int row = selectedRow(LBText);
    // The part is already in the preview; sending it again would throw the preview back to its
    // first page. Callers that want exactly this reset FShownPartIndex.
    if (row == FShownPartIndex)
        return;
    for (QToolButton *b : commands)
        b->setEnabled(row >= 0);
    if (row >= 0) {
        TBUpBody->setEnabled(row != 0);
        TBDownBody->setEnabled(row != LBText->count() - 1);
        if (const TSongChunk *part = SelectedPart())
            SyncAlignButtons(part->Align);
    }
    // The choice was made in the page's own lists, so the next commit takes the part from them and
    // not from a journal, plan or search entry.
    FFocusSource = pfsItems;
    if (HostReady() && SelectedSong() && SelectedPart()) {
        previewSongbookFont();
        QString caption, text;
        int align = 0;
        GetCurrentItem(caption, text, align);
        SetPreviewAlign(align);
        SetPreviewText(text);
        SetPreviewPage(0);
        SetPreviewCaption(caption);
        SetPreviewDirty(true);
        // The preview now holds a part of the lists, so a search hit or journal row chosen earlier
        // must not look like its source any longer.
        LBSearchRes->SelectRow(-1);
        FShownResultIndex = -1;
        ClearHostListSelection(lkJournal);
    }
    FShownPartIndex = row;
}

void TSongsPluginFrame::GetCurrentItem(QString &caption, QString &text, int &align)
{
    // Without a part the caption and text are emptied, but align keeps the caller's value; the
    // callers here set it to 0 beforehand.
    const TSongChunk *part = SelectedPart();
    if (!part) {
        caption.clear();
        text.clear();
        return;
    }
    // After the song's last part the preview text gets the end mark from the parameters, or "***"
    // without them. The flag tells SongPartPreviewText whether this is that part.
    const bool last = selectedRow(LBText) == LBText->count() - 1;
    text = SongPartPreviewText(*part, last, Params ? Params->SongsEndChunkPostText : QStringLiteral("***"));
    caption = part->Name;
    align = part->Align;
}

QString &TSongsPluginFrame::GetCurrentCaption(QString &caption)
{
    const TSongChunk *part = SelectedPart();
    caption = part ? part->Name : QString();
    return caption;
}

QString &TSongsPluginFrame::NextItemText(QString &text)
{
    return stepPartText(1, text);
}

QString &TSongsPluginFrame::PrevItemText(QString &text)
{
    return stepPartText(-1, text);
}

QString &TSongsPluginFrame::stepPartText(int step, QString &text)
{
    // At either end the part stays and its text comes again.
    const int row = selectedRow(LBText);
    // The step is made only inside the list: from row 4 of 5 a step of 1 would give 5, so the row
    // stays at 4. Without a selected part the text comes back empty.
    const int next = row + step;
    if (row >= 0 && next >= 0 && next < LBText->count()) {
        SelectRowSilently(LBText, next);
        // Set by hand because LBTextClick is not called here: the text goes back to the caller. A
        // later click on this row then counts as already handled.
        FShownPartIndex = next;
    }
    text.clear();
    if (row >= 0) {
        QString caption;
        int align = 0;
        GetCurrentItem(caption, text, align);
        SetPreviewAlign(align);
        // The step bypasses LBTextClick, which would otherwise bring the alignment buttons in
        // step.
        SyncAlignButtons(align);
    }
    SetPreviewDirty(true);
    return text;
}

// ===========================================================================
// Journal and plan

namespace {

// The colours of a journal row's head: the song number dark red, the part
// name dark green.
constexpr TColor SongNumberColor = 0x00007F;
constexpr TColor PartNameColor = 0x004F00;

// A piece of a row drawn at the rectangle's left edge, one pixel above its
// top; the edge moves past it. Returns its width.
int drawPiece(QPainter &canvas, QRect &rect, const QString &text)
{
    const int width = canvas.fontMetrics().horizontalAdvance(text);
    // The rectangle is widened to the text where needed, so a piece longer than the space left is
    // not cut to it. Raising the top by one pixel and adding one to the height leaves the bottom
    // edge where it was.
    canvas.drawText(QRect(rect.left(), rect.top() - 1, qMax(rect.width(), width), rect.height() + 1),
                    Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    // The next piece starts where this one ends: a left edge of 10 and a text 40 wide give 50.
    rect.setLeft(rect.left() + width);
    return width;
}

} // namespace

// Null for a kind other than journal and plan; the list methods below test for it and then do
// nothing or give a neutral answer.
TSongsJournal *TSongsPluginFrame::ListOf(int list)
{
    return list == lkJournal ? &FJournal : list == lkPlan ? &FPlan : nullptr;
}

// The common check for a list kind and an index. Null covers an unknown list as well as an index
// outside it, so the callers need a single test.
TJournalSongsItem *TSongsPluginFrame::ListEntry(int list, int index)
{
    TSongsJournal *entries = ListOf(list);
    return entries && index >= 0 && index < entries->Count() ? entries->Get(index) : nullptr;
}

void TSongsPluginFrame::AddCurrentToList(int list)
{
    TSongsJournal *entries = ListOf(list);
    if (!entries)
        return;
    // The place is taken from the lists, then the texts are copied next to it, so the entry can
    // still be drawn after the songbook has changed. Without a songbook or a song the entry is
    // dropped unused; without a part its name and text stay empty.
    auto entry = std::make_unique<TJournalSongsItem>();
    GetCurrentReference(entry.get());
    const TModuleItem *songbook = CurrentSongbook();
    const TSongName *song = SelectedSong();
    if (!songbook || !song)
        return;
    entry->TextModuleName = songbook->ShortName;
    entry->SongName = song->Title;
    if (const TSongChunk *part = SelectedPart()) {
        entry->SongChunkName = part->Name;
        entry->SongChunkText = part->Text;
    }
    entry->QuoteFont = songbook->FontName;
    entry->QuoteCharSet = songbook->Charset;
    // The last argument makes the journal rules apply: a repeat of the journal's last entry is
    // dropped without a word, while the plan takes it.
    AddSongsEntry(*entries, std::move(entry), list == lkJournal);
}

void TSongsPluginFrame::MIAddToPlanClick()
{
    AddCurrentToList(lkPlan);
    RefreshHostPlan();
}

void TSongsPluginFrame::MenuItem1Click()
{
    {
        // The song as a whole: its entry names the first part, which the
        // plan row does not show; the part list keeps its selection.
        const TListUpdate update(LBText);
        const int kept = selectedRow(LBText);
        if (LBText->count() > 0)
            SelectRowSilently(LBText, 0);
        AddCurrentToList(lkPlan);
        // LBTextClick is not called for the detour to the first part, so the preview and
        // FShownPartIndex stay as they were. The kept row may be -1 when no part was selected.
        SelectRowSilently(LBText, kept);
    }
    RefreshHostPlan();
}

void TSongsPluginFrame::ClearList(int list)
{
    if (auto *entries = ListOf(list))
        entries->Clear();
}

// Returns the row to select afterwards. Of five entries, deleting 2 gives 2, the one that moved
// up; deleting 4 gives 3, the new last one; deleting the only entry of a list gives -1. An index
// outside the list deletes nothing but is limited at the upper end in the same way.
int TSongsPluginFrame::DeleteListItem(int list, int index)
{
    auto *entries = ListOf(list);
    if (!entries)
        return index;
    if (index >= 0 && index < entries->Count())
        entries->Delete(index);
    return index < entries->Count() ? index : int(entries->Count()) - 1;
}

int TSongsPluginFrame::GetListCount(int list)
{
    const auto *entries = ListOf(list);
    return entries ? int(entries->Count()) : 0;
}

int TSongsPluginFrame::GetListIndex(int list)
{
    return list == lkJournal ? FJournalIndex : list == lkPlan ? FPlanIndex : -1;
}

void TSongsPluginFrame::SetListIndex(int list, int index)
{
    if (list == lkJournal)
        FJournalIndex = index;
    else if (list == lkPlan)
        FPlanIndex = index;
}

void TSongsPluginFrame::ExchangeListItems(int list, int index1, int index2)
{
    // Both entries must exist, otherwise nothing is moved.
    if (ListEntry(list, index1) && ListEntry(list, index2))
        ListOf(list)->Exchange(index1, index2);
}

// The width is not computed here: it is what DrawItemHead measured when it last drew the entry. An
// index without an entry gives 0.
int TSongsPluginFrame::GetItemHeadWidth(int list, int index)
{
    const TJournalSongsItem *entry = ListEntry(list, index);
    return entry ? entry->HeadWidth() : 0;
}

// Draws songbook, song number and part name one after another, as in "Psalms (57) : Verse". The
// rectangle's left edge moves past each piece, so the tail can be drawn in the same rectangle
// behind the head. With ownColours unset the pieces keep the pen's colour.
void TSongsPluginFrame::DrawItemHead(QPainter &canvas, QRect &rect, int list, int index, bool ownColours)
{
    TJournalSongsItem *entry = ListEntry(list, index);
    if (!entry)
        return;
    const QColor fontColor = canvas.pen().color();
    const auto colored = [&](TColor color) { canvas.setPen(ownColours ? TColorToQColor(color) : fontColor); };
    int width = 0;
    colored(clBlue);
    width += drawPiece(canvas, rect, entry->TextModuleName);
    colored(SongNumberColor);
    width += drawPiece(canvas, rect, QStringLiteral(" (") + QString::number(entry->Song()) + QStringLiteral(") "));
    // A plan entry of a whole song names no part.
    if (list == lkJournal || entry->Chunk() > 0) {
        canvas.setPen(fontColor);
        width += drawPiece(canvas, rect, QStringLiteral(": "));
        colored(PartNameColor);
        width += drawPiece(canvas, rect, entry->SongChunkName);
    }
    canvas.setPen(fontColor);
    // The width is stored in 16 bits, so a longer head is limited to 32767 instead of wrapping to
    // a negative number.
    entry->HeadWidth() = qint16(qMin(width, int(std::numeric_limits<qint16>::max())));
}

void TSongsPluginFrame::DrawItemTail(QPainter &canvas, QRect &rect, int list, int index)
{
    const TJournalSongsItem *entry = ListEntry(list, index);
    if (!entry)
        return;
    // A plan entry at part row 0 or below stands for a whole song and shows its title; a journal
    // entry shows the part's text even at row 0.
    const bool wholeSong = list == lkPlan && entry->Chunk() <= 0;
    drawPiece(canvas, rect, QStringLiteral(" - ") + (wholeSong ? entry->SongName : entry->SongChunkText));
}

QString TSongsPluginFrame::songHint(const QString &title) const
{
    // Drops the first character, the "&" that marks the label's access key: "&Песня:" and a title
    // give "Песня: "title"". A translated label has to begin with that mark too, or its first
    // letter is lost.
    return Label2->text().mid(1) + QStringLiteral(" \"") + title + QLatin1Char('"');
}

// Without an entry the hint is handed back as it came.
QString &TSongsPluginFrame::GetItemHint(int list, int index, QString &hint)
{
    if (const TJournalSongsItem *entry = ListEntry(list, index))
        hint = songHint(entry->SongName);
    return hint;
}

void TSongsPluginFrame::PreviewListItem(int list, int index)
{
    FShownPartIndex = -1;
    SetListIndex(list, index);
    // Comes before the preview is filled. It deselects the part in the lists, which can empty the
    // preview, and it ends by setting the current songbook's font, which may not be the entry's.
    CommitSelection(false);
    const TJournalSongsItem *entry = ListEntry(list, index);
    if (!entry)
        return;
    // What a show of the entry puts live: the part at its place in its
    // songbook as the part list gives it (the end marker after a song's last
    // part), the entry's own copy only where the place is gone.
    bool last = false;
    const TModuleItem *songbook = entrySongbook(*entry);
    const TSongChunk *part =
        songbook ? SongPartAt(*songbook, entry->Group(), entry->Song(), entry->Chunk(), &last) : nullptr;
    if (part) {
        SetPreviewFont(songbook->FontName);
        SetPreviewCharset(songbook->Charset);
        SetPreviewAlign(part->Align);
        SetPreviewText(SongPartPreviewText(*part, last, Params ? Params->SongsEndChunkPostText : QStringLiteral("***")));
        SetPreviewCaption(part->Name);
    } else {
        SetPreviewFont(entry->QuoteFont);
        SetPreviewCharset(entry->QuoteCharSet);
        SetPreviewText(SongTextLines(entry->SongChunkText));
        SetPreviewCaption(entry->SongChunkName);
    }
    SetPreviewPage(0);
    SetPreviewDirty(true);
}

const TModuleItem *TSongsPluginFrame::entrySongbook(const TJournalSongsItem &entry) const
{
    // As going to the entry finds it: the songbook of its index, unless
    // another one bears the entry's songbook name.
    const int index = entry.Module();
    const TModuleItem *byIndex = index >= 0 && index < FModules.Count() ? FModules.Get(index) : nullptr;
    // The entry's own index goes first, so of two songbooks with the same name the one at that
    // index is chosen. After that the first one bearing the name counts.
    if (byIndex && byIndex->ShortName == entry.TextModuleName)
        return byIndex;
    for (qsizetype i = 0; i < FModules.Count(); ++i)
        if (const TModuleItem *other = FModules.Get(i); other && other->ShortName == entry.TextModuleName)
            return other;
    // No songbook bears the name, for instance after a renaming: the one at the stored index is
    // taken, or null if the index is outside the list.
    return byIndex;
}

bool TSongsPluginFrame::OpenListItem(int list, int index)
{
    // The index is stored first because the commit reads it back through GetListIndex. Which list
    // is opened depends on FFocusSource, not on the list given here.
    SetListIndex(list, index);
    CommitSelection(true);
    return true;
}

bool TSongsPluginFrame::ListItemShown(int list, int index)
{
    SetListIndex(list, index);
    CommitSelection(true);
    return true;
}

void TSongsPluginFrame::OpenJournalItem(bool load)
{
    openListEntry(lkJournal, load);
}

void TSongsPluginFrame::OpenPlanItem(bool load)
{
    openListEntry(lkPlan, load);
}

// With load set, the entry's place is selected in the lists and the part list gets the focus.
// Without it the lists only give up their part selection, the entry becomes the source of the next
// show, and the focus goes to the host's list. An index below 0 does nothing.
void TSongsPluginFrame::openListEntry(int list, bool load)
{
    const int index = GetListIndex(list);
    if (index < 0)
        return;
    if (load) {
        if (const TJournalSongsItem *entry = ListEntry(list, index)) {
            // A copy: finding the songbook by its name corrects the copy's
            // songbook index, not the stored entry.
            TJournalSongsItem place;
            place.Assign(*entry);
            // The texts are set one by one next to Assign. The songbook name is the one GoToItem
            // needs, as it finds a songbook whose index has changed by it.
            place.TextModuleName = entry->TextModuleName;
            place.SongName = entry->SongName;
            place.SongChunkName = entry->SongChunkName;
            place.SongChunkText = entry->SongChunkText;
            GoToItem(&place);
        }
        LBText->setFocus();
        if (list == lkJournal)
            SetHostJournalIndex(-1);
        return;
    }
    SelectRowSilently(LBText, -1);
    // Row 0 cannot be the selection after the line above, so LBTextClick does not return early and
    // disables the part commands.
    FShownPartIndex = 0;
    LBTextClick();
    // The part click takes the lists as the source; the entry in the preview
    // stays it, so that the next show or page step opens the entry (and the
    // journal records it) instead of taking the song the lists hold.
    FFocusSource = list == lkJournal ? pfsJournal : pfsPlan;
    LBSearchRes->SelectRow(-1);
    if (list == lkJournal)
        FocusHostJournal();
    else
        FocusHostPlan();
}

void TSongsPluginFrame::WriteListItem(QXmlStreamWriter &item, int list, int index)
{
    if (const TJournalSongsItem *entry = ListEntry(list, index))
        WriteSongsItem(item, *entry);
}

// An element for an unknown list is passed over and counts as read. False, with the error from
// ReadSongsItem, means the element could not be read. Entries join by the same rule as new ones,
// so a journal being read also drops repeats in a row and keeps its length limit.
bool TSongsPluginFrame::ReadListItem(const TJournalElement &item, int list, QString &error)
{
    TSongsJournal *entries = ListOf(list);
    if (!entries)
        return true;
    std::unique_ptr<TJournalSongsItem> entry = ReadSongsItem(item, error);
    if (!entry)
        return false;
    AddSongsEntry(*entries, std::move(entry), list == lkJournal);
    return true;
}

// ===========================================================================
// The part colour legend

void TSongsPluginFrame::LoadChunkColors()
{
    // Cleared first so that no entry of an earlier load remains. Without an ini file the legend
    // stays empty, and the index is built in either case, so it matches the legend.
    FLegend.Clear();
    if (Params && Params->Ini)
        ReadChunkLegend(*Params->Ini, FLegend);
    BuildChunkNameIndex();
}

void TSongsPluginFrame::SaveChunkColors()
{
    if (!Params || !Params->Ini)
        return;
    WriteChunkLegend(*Params->Ini, FLegend);
    Params->UpdateIniFile();
}

// FLegendIndex is derived from the legend and the labels, so it has to be built again after either
// changes; until then the two searches below would answer from the old state.
void TSongsPluginFrame::BuildChunkNameIndex()
{
    // A kind is also found by the name it shows, the part editor's label.
    FLegendIndex = ChunkNameIndex(FLegend, FPartLabels ? *FPartLabels : SongPartLabels);
}

int TSongsPluginFrame::FindChunkColor(const QString &name, int &color) const
{
    // The leading "::" picks the free function; the plain name would find this method itself.
    return ::FindChunkColor(FLegend, FLegendIndex, name, color);
}

int TSongsPluginFrame::ClassifyChunkName(const QStringList &words, int &color) const
{
    return ::ClassifyChunkName(FLegend, FLegendIndex, words, color);
}

void TSongsPluginFrame::NSongColorSetClick()
{
    SongColorsetForm = new TSongColorsetForm(this);
    // The form is given its page before it runs. It is modal and deleted right afterwards, and the
    // pointer is set to null so that it does not outlive the form.
    SongColorsetForm->FFrame = this;
    SongColorsetForm->exec();
    // The part rows are painted again, as their colours may have changed in the form.
    LBText->viewport()->update();
    delete SongColorsetForm;
    SongColorsetForm = nullptr;
}

// ===========================================================================
// Import: with the songbook import.

// ===========================================================================
// Edit mode

void TSongsPluginFrame::TBEditModeClick()
{
    // Switches the controls and leaves the songbook alone. Showing TBViewMode is what makes
    // EditMode true. Calling it in edit mode does no harm to the state, which ImportFromFile
    // relies on.
    TBEditMode->hide();
    TBParamShow->hide();
    for (QWidget *w : std::initializer_list<QWidget *>{TBViewMode, TBSave, TBParamEdit, TBNewModule, CBGroupEdit,
                                                       CBNameEdit, CBTextEdit})
        w->show();
    LBName->setDragEnabled(true);
    if (auto *newSongbook = PMModulesTabs->findChild<QAction *>(QStringLiteral("N1")))
        newSongbook->setVisible(true);
    LBGroup->PopupMenu = PMGroupEdit;
    for (QToolButton *b : {PngSBNoSort, PngSBSortAtNum, PngSBSortAtLiter})
        b->hide();
    // The edit bars take their rows from the top of the lists, which keep
    // their first row: the chosen group, song and part are brought back
    // into view.
    for (QWidget *column : {Panel1, Panel2, Panel3})
        if (column->layout())
            column->layout()->activate();
    // Runs after the layouts were activated: the lists have their new, smaller heights by then,
    // and scrolling earlier would measure against the old ones.
    for (QListWidget *list : std::initializer_list<QListWidget *>{LBGroup, LBName, LBText})
        if (QListWidgetItem *current = list->currentItem())
            list->scrollToItem(current, QAbstractItemView::EnsureVisible);
}

// Settles unsaved changes before the edit controls go. A cancel or a failed write gives false, and
// the page stays in edit mode with its changes.
bool TSongsPluginFrame::TBViewModeClick()
{
    // Read before saving, because a successful save clears the mark. SaveSongbook also returns
    // true with saved unset when there was nothing to save; both flags together single out the
    // answer No, which alone reads the songbook again.
    const bool changed = IsModified();
    bool saved = false;
    if (!SaveSongbook(true, saved))
        return false;
    if (changed && !saved)
        revertSongbook(true);
    TBEditMode->show();
    TBParamShow->show();
    for (QWidget *w : std::initializer_list<QWidget *>{TBViewMode, TBSave, TBParamEdit, TBNewModule, CBGroupEdit,
                                                       CBNameEdit, CBTextEdit})
        w->hide();
    LBName->setDragEnabled(false);
    if (auto *newSongbook = PMModulesTabs->findChild<QAction *>(QStringLiteral("N1")))
        newSongbook->setVisible(false);
    LBGroup->PopupMenu = nullptr;
    return true;
}

// Throws away unsaved changes by reading the songbook from its file. With keepPlace the group,
// song and part are looked up again afterwards.
void TSongsPluginFrame::revertSongbook(bool keepPlace)
{
    if (neverWritten(CurrentSongbook())) {
        // A songbook without a file cannot be read again and is dropped whole. Its left neighbour
        // takes over: 4 gives 3, and 0 gives the one that moves to 0. When none is left,
        // SelectModule gets -1 and empties the lists.
        const int before = qMax(FModuleIndex - 1, 0);
        dropNeverWritten();
        SelectModule(before < FModules.Count() ? before : -1);
        RefreshModuleTabs();
        if (FOnPageRefresh)
            FOnPageRefresh();
        return;
    }
    TJournalSongsItem place;
    // Taken before the reload, which replaces the songs the lists point to. The place consists of
    // numbers and not pointers, so it can be looked up in the songbook read again.
    GetCurrentReference(&place);
    // Cleared before SelectModule, which would otherwise ask about the very changes being dropped.
    ClearModified();
    if (TModuleItem *songbook = CurrentSongbook(); songbook && FModuleStore)
        FModuleStore->LoadModule(songbook);
    const int index = FModuleIndex;
    // Makes SelectModule treat the same index as a new choice and fill the lists from what was
    // just read.
    FModuleIndex = -1;
    SelectModule(index);
    if (FOnPageRefresh)
        FOnPageRefresh();
    if (keepPlace)
        GoToItem(&place);
}

// ===========================================================================
// Groups

void TSongsPluginFrame::selectGroupRow(int row)
{
    // Needs no reset of its own: the edit commands call this after FillGroupList, which has set
    // FShownGroupIndex to -1.
    SelectRowSilently(LBGroup, row);
    LBGroupClick();
}

void TSongsPluginFrame::selectSongRow(int row)
{
    SelectRowSilently(LBName, row);
    // FillSongList does not reset this index, and after an edit the same row can hold another
    // song. -2 makes LBNameClick handle the row in any case, and with it fill the parts.
    FShownSongIndex = -2;
    LBNameClick();
}

// Asks until a name is given or the dialog is cancelled. The name goes in as the proposal and
// comes back as the answer; after an empty answer the question starts over with the original
// proposal.
bool TSongsPluginFrame::askGroupName(int captionEntry, QString &name, MsgIcon icon)
{
    const QString start = name;
    for (;;) {
        name = start;
        if (!InputQuery(SongsTextMessages.value(captionEntry), SongsTextMessages.value(smGroupNamePrompt), name))
            return false;
        if (!name.isEmpty())
            return true;
        ShowMessageBox(SongsTextMessages.value(smEnterName), SongsTextMessages.value(smInputError), icon, MsgButtons::OK, this);
    }
}

void TSongsPluginFrame::TBAddGroupClick()
{
    TModuleItem *songbook = CurrentSongbook();
    QString name;
    if (!songbook || !askGroupName(smNewGroupCaption, name, MsgIcon::Error))
        return;
    SetModified();
    // AddSongGroup gives the new group's row, which is selected after the list has been filled.
    const int row = AddSongGroup(*songbook, name);
    FillGroupList();
    selectGroupRow(row);
}

void TSongsPluginFrame::TBDelGroupClick()
{
    TModuleItem *songbook = CurrentSongbook();
    const int row = selectedRow(LBGroup);
    // Tested here although the button is disabled where it does not apply, because the Delete key
    // comes through LBGroupKeyDown and does not look at the button.
    if (!songbook || !GroupOfRow(*songbook, row))
        return;
    if (ShowMessageBox(SongsTextMessages.value(smDeleteGroupQuery), SongsTextMessages.value(smDeleteGroupCaption), MsgIcon::Warning, MsgButtons::YesNo,
                       this) != mrYes)
        return;
    SetModified();
    DeleteSongGroup(*songbook, row);
    FillGroupList();
    // The group that moved up takes the selection, or the last row if the deleted one stood at the
    // end: with rows 0 to 4, deleting 4 leaves four rows and selects 3.
    selectGroupRow(row < LBGroup->count() ? row : LBGroup->count() - 1);
}

void TSongsPluginFrame::TBCopyGroupClick()
{
    TModuleItem *songbook = CurrentSongbook();
    const int row = selectedRow(LBGroup);
    const TSongGroup *group = songbook ? GroupOfRow(*songbook, row) : nullptr;
    if (!group)
        return;
    QString name = group->Name;
    if (!askGroupName(smCopyGroupCaption, name, MsgIcon::Warning))
        return;
    SetModified();
    const int copy = DuplicateSongGroup(*songbook, row, name);
    FillGroupList();
    selectGroupRow(copy);
}

void TSongsPluginFrame::TBChangeGroupClick()
{
    TModuleItem *songbook = CurrentSongbook();
    const int row = selectedRow(LBGroup);
    if (!songbook || !GroupOfRow(*songbook, row))
        return;
    QString name = LBGroup->item(row)->text();
    if (!askGroupName(smEditGroupCaption, name, MsgIcon::Warning))
        return;
    SetModified();
    RenameSongGroup(*songbook, row, name);
    FillGroupList();
    selectGroupRow(row);
}

// The selection goes along with the group: row 2 moved by 1 is selected at row 3. A move that
// MoveSongGroup refuses leaves the list and the mark alone.
void TSongsPluginFrame::moveGroup(int step)
{
    TModuleItem *songbook = CurrentSongbook();
    const int row = selectedRow(LBGroup);
    if (!songbook || !MoveSongGroup(*songbook, row, step))
        return;
    FillGroupList();
    selectGroupRow(row + step);
    SetModified();
}

void TSongsPluginFrame::TBDownGroupClick()
{
    moveGroup(1);
}

void TSongsPluginFrame::TBUpGroupClick()
{
    moveGroup(-1);
}

// Shared by the three lists, each giving its own commands. Outside edit mode, and for other keys,
// nothing runs and the key stays for further handling; a used key is set to 0.
void TSongsPluginFrame::editKey(int &key, void (TSongsPluginFrame::*insert)(), void (TSongsPluginFrame::*remove)())
{
    if (!EditMode() || (key != Qt::Key_Insert && key != Qt::Key_Delete))
        return;
    (this->*(key == Qt::Key_Insert ? insert : remove))();
    key = 0;
}

void TSongsPluginFrame::LBGroupKeyDown(int &key, Qt::KeyboardModifiers)
{
    editKey(key, &TSongsPluginFrame::TBAddGroupClick, &TSongsPluginFrame::TBDelGroupClick);
}

void TSongsPluginFrame::LBGroupDblClick()
{
    if (EditMode())
        TBChangeGroupClick();
}

// ===========================================================================
// Songs

void TSongsPluginFrame::showSongInDialog(TSongEditNameForm &form, const TSongName &song)
{
    form.ETitle->setText(song.Title);
    form.EAltTitle->setText(song.AltTitle);
    form.EComposer->setText(song.Composer);
    form.EPoet->setText(song.Poet);
    // Text that is no valid date leaves the box unchecked and the date field at its own value.
    // CBDateClick is then called by hand, since setChecked does not emit clicked, and the form has
    // to follow the box.
    const QDate date = SongDateFromText(song.Date);
    form.CBDate->setChecked(date.isValid());
    if (date.isValid())
        form.DTPDate->setDateTime(QDateTime(date, QTime(0, 0)));
    form.CBDateClick();
    form.MNote->setPlainText(song.Note);
    form.ETune->setText(song.Tune);
    form.ETitleChange();
}

void TSongsPluginFrame::takeSongFromDialog(const TSongEditNameForm &form, TSongName &song)
{
    song.Title = form.ETitle->text();
    song.AltTitle = form.EAltTitle->text();
    song.Composer = form.EComposer->text();
    song.Poet = form.EPoet->text();
    // The old text is passed along with the box and the field, because the dialog could not show a
    // text that was no valid date.
    song.Date = SongDateAfterEdit(song.Date, form.CBDate->isChecked(), form.DTPDate->date());
    // The editor separates lines with LF alone, while notes are stored with CR LF.
    song.Note = form.MNote->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    song.Tune = form.ETune->text();
}

void TSongsPluginFrame::TBNewSongClick()
{
    TModuleItem *songbook = CurrentSongbook();
    const int groupRow = selectedRow(LBGroup);
    // A group row is required, since AddSong is told which group the song is made in; row 0 stands
    // for all songs.
    if (!songbook || groupRow < 0)
        return;
    TSongEditNameForm form(this);
    form.SetMode(enkSong, true);
    form.setWindowTitle(SongsTextMessages.value(smNewSongCaption));
    form.CBDateClick();
    if (form.exec() != 1)
        return;
    SetModified();
    auto song = std::make_unique<TSongName>();
    takeSongFromDialog(form, *song);
    // The songbook's side takes over the song here. The pointer is empty afterwards, so the
    // dialog's values are put in before.
    AddSong(*songbook, groupRow, std::move(song));
    FillSongList();
    selectSongRow(LBName->count() - 1);
}

void TSongsPluginFrame::TBDelSongClick()
{
    TModuleItem *songbook = CurrentSongbook();
    const int groupRow = selectedRow(LBGroup);
    const int row = selectedRow(LBName);
    if (!songbook || !SongAtRow(*songbook, groupRow, row))
        return;
    // Inside a group the question is about taking the song out of this group; on the all-songs row
    // it warns that the song goes from all groups. DeleteSong gets the same group row.
    const bool inGroup = groupRow >= 1;
    if (ShowMessageBox(SongsTextMessages.value(inGroup ? smRemoveSongQuery : smDeleteSongQuery),
                       SongsTextMessages.value(inGroup ? smRemoveSongCaption : smDeleteSongCaption),
                       MsgIcon::Warning, MsgButtons::YesNo, this) != mrYes)
        return;
    SetModified();
    DeleteSong(*songbook, groupRow, row);
    FillSongList();
    // The next song takes the row, or the last one when the end was deleted. In a list that is now
    // empty the row is -1, which LBNameClick handles by emptying the parts.
    selectSongRow(row < LBName->count() ? row : LBName->count() - 1);
}

void TSongsPluginFrame::TBCopySongClick()
{
    TModuleItem *songbook = CurrentSongbook();
    const int groupRow = selectedRow(LBGroup);
    // The check and the work are one call: if DuplicateSong refuses, for instance without a usable
    // row, the list stays and no change is marked.
    if (!songbook || !DuplicateSong(*songbook, groupRow, selectedRow(LBName)))
        return;
    FillSongList();
    selectSongRow(LBName->count() - 1);
    SetModified();
}

void TSongsPluginFrame::TBChangeSongClick()
{
    TSongName *song = SelectedSong();
    if (!song || selectedRow(LBGroup) < 0)
        return;
    const int row = selectedRow(LBName);
    TSongEditNameForm form(this);
    form.SetMode(enkSong, true);
    showSongInDialog(form, *song);
    if (form.exec() != 1)
        return;
    SetModified();
    // The song is changed in place and keeps its object, so groups that list it show the new
    // values as well. The list is filled again because the title stands in the row.
    takeSongFromDialog(form, *song);
    FillSongList();
    selectSongRow(row);
}

// The same dialog as for editing, opened read-only. Its answer is not looked at and nothing is
// taken back.
void TSongsPluginFrame::ShowSongAttributes()
{
    const TSongName *song = SelectedSong();
    if (!song)
        return;
    TSongEditNameForm form(this);
    form.SetMode(enkSong, false);
    showSongInDialog(form, *song);
    form.exec();
}

void TSongsPluginFrame::moveSong(int step)
{
    TModuleItem *songbook = CurrentSongbook();
    const int row = selectedRow(LBName);
    if (!songbook || !MoveSong(*songbook, selectedRow(LBGroup), row, step))
        return;
    {
        // The list keeps its top row while it is filled again.
        const TListUpdate update(LBName);
        // Filling clears the list and with it the scroll position, so the value is taken before
        // and set again once the rows are back.
        const int top = LBName->verticalScrollBar()->value();
        FillSongList();
        LBName->verticalScrollBar()->setValue(top);
    }
    selectSongRow(row + step);
    SetModified();
}

void TSongsPluginFrame::TBDownSongClick()
{
    moveSong(1);
}

void TSongsPluginFrame::TBUpSongClick()
{
    moveSong(-1);
}

void TSongsPluginFrame::LBNameKeyDown(int &key, Qt::KeyboardModifiers)
{
    editKey(key, &TSongsPluginFrame::TBNewSongClick, &TSongsPluginFrame::TBDelSongClick);
}

void TSongsPluginFrame::LBNameDblClick()
{
    if (EditMode())
        TBChangeSongClick();
    else
        ShowSongAttributes();
}

// True for a song dragged from the page's own song list, in edit mode, over a row that CanDropSong
// accepts. Drags from elsewhere are refused by the test of the source.
bool TSongsPluginFrame::LBGroupDragOver(QObject *source, const QPoint &pos)
{
    const TModuleItem *songbook = CurrentSongbook();
    return EditMode() && songbook && source == LBName &&
           CanDropSong(*songbook, LBGroup->ItemAtPos(pos), SelectedSong());
}

void TSongsPluginFrame::LBGroupDragDrop(QObject *source, const QPoint &pos)
{
    TModuleItem *songbook = CurrentSongbook();
    // The drop repeats the test made for the moves, as the row under the pointer decides. It also
    // covers a missing songbook, so the use of the pointer below needs no further test.
    if (!LBGroupDragOver(source, pos))
        return;
    DropSong(*songbook, LBGroup->ItemAtPos(pos), SelectedSong());
    SetModified();
}

bool TSongsPluginFrame::eventFilter(QObject *watched, QEvent *event)
{
    // The resize is noted here but not used up: the event goes on to the base class at the end.
    if (watched == Panel3 && event->type() == QEvent::Resize)
        Panel3Resize();
    if (watched == LBGroup->viewport()) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // A song from the list is taken in at once, so that the moves
            // over the rows follow; each move decides for its row.
            auto *drag = static_cast<QDropEvent *>(event);
            const bool takes = event->type() == QEvent::DragEnter
                                   ? EditMode() && drag->source() == LBName
                                   : LBGroupDragOver(drag->source(), drag->position().toPoint());
            if (takes)
                drag->acceptProposedAction();
            else
                drag->ignore();
            return true;
        }
        case QEvent::Drop: {
            auto *drop = static_cast<QDropEvent *>(event);
            LBGroupDragDrop(drop->source(), drop->position().toPoint());
            // The list itself takes nothing from the drop.
            drop->setDropAction(Qt::IgnoreAction);
            // Qt's item views remove a dragged row when a drag ends as a move. With the action set
            // to ignore, the song list keeps the song after it was dropped on a group.
            drop->accept();
            return true;
        }
        default:
            break;
        }
    }
    return TPluginFrame::eventFilter(watched, event);
}

// ===========================================================================
// Saving

bool TSongsPluginFrame::SaveSongbook(bool ask)
{
    bool saved = false;
    return SaveSongbook(ask, saved);
}

// True lets the caller go on: nothing was unsaved, the file was written, or the operator said No.
// False stops it: a cancel, no file chosen, or a failed write. The saved flag is set for a written
// file alone, so after true a caller tells No by it.
bool TSongsPluginFrame::SaveSongbook(bool ask, bool &saved)
{
    saved = false;
    if (!IsModified())
        return true;
    const QString caption = SongsTextMessages.value(smSaveCaption);
    if (ask) {
        const int answer =
            ShowMessageBox(SongsTextMessages.value(smSaveQuery), caption, MsgIcon::Question, MsgButtons::YesNoCancel, this);
        // No does not clear the mark or undo anything. Dropping the changes is left to the caller,
        // as SelectModule, TBViewModeClick and SaveOrRevert do.
        if (answer != mrYes)
            return answer == mrNo;
    }
    TModuleItem *songbook = CurrentSongbook();
    if (!songbook || !chooseSongbookPath(songbook))
        return false;
    // Asked before the write and kept, since both the failure and the success below depend on it
    // and the success takes the songbook out of that list.
    const bool firstWrite = neverWritten(songbook);
    saved = FModuleStore && FModuleStore->SaveModule(songbook);
    if (!saved) {
        // Which file and why, as every other save says it; the first "%s"
        // takes the file, the next the reason.
        const QString file = QDir::toNativeSeparators(FModuleStore ? FModuleStore->ContainerPath : songbook->Path);
        const QString reason = FModuleStore ? FModuleStore->LastError() : QString();
        const QString details = FillPlaceholders(SongsErrorMessages.value(seSaveFailedDetails), {file, reason});
        ShowMessageBox(SongsErrorMessages.value(seSaveFailed) + QLatin1Char('\n') + details, caption, MsgIcon::Error,
                       MsgButtons::OK, this);
        // Nothing is lost: the songbook stays with its changes, marked
        // unsaved; one never written forgets the file it could not be
        // written to, so that the next save asks for another.
        if (firstWrite)
            songbook->Path.clear();
        return false;
    }
    if (firstWrite) {
        m_neverWritten.removeAll(songbook);
        // The path is registered once the file exists. This may delete an older record of the same
        // file and shift FModuleIndex, but it spares the current songbook, so the pointer remains
        // usable below.
        RegisterSongbookPath(songbook->Path);
    }
    StartModuleSearch(songbook);
    // The mark goes last, after the write succeeded; the returns above leave it set.
    ClearModified();
    return true;
}

// Asks for a file only when the songbook has no path yet. A cancel gives false and leaves the path
// empty, so the next save asks again. The path is stored before anything is written, which is why
// a failed first write clears it in SaveSongbook.
bool TSongsPluginFrame::chooseSongbookPath(TModuleItem *songbook)
{
    if (songbook->Path.isEmpty()) {
        FileDialogRequest request;
        request.title = SongsTextMessages.value(smSaveDialogTitle);
        // Joined without a separator, so DataFolder has to end in one.
        request.folder = DataFolder + QStringLiteral("Modules");
        request.fileName = ProposedSongbookFileName(songbook->ShortName);
        request.filters = {{QStringLiteral("Lumiscript module (*.lmm)"), {QStringLiteral("*.lmm")}},
                           {SongsTextMessages.value(smAllFiles), {QStringLiteral("*.*")}}};
        request.defaultSuffix = QStringLiteral("lmm");
        request.confirmOverwrite = true;
        request.parent = this;
        const std::optional<FileDialogAnswer> answer = SaveFileName(request);
        if (!answer)
            return false;
        songbook->Path = answer->path;
    }
    return true;
}

void TSongsPluginFrame::TBSaveClick()
{
    SaveSongbook(false);
}

// In view mode the button is hidden, and without changes it is disabled; the key is then reported
// as not used. True says that the save was tried, not that it succeeded.
bool TSongsPluginFrame::HandleSaveKey()
{
    if (!TBSave->isEnabled() || TBSave->isHidden())
        return false;
    TBSaveClick();
    return true;
}

// Closing is refused after a cancel or a failed write. The answer No allows it and leaves the
// changes unsaved in memory, without reading the file again.
bool TSongsPluginFrame::CanClose()
{
    return SaveSongbook(true);
}

// Brings the songbook to a state without unsaved changes before an import: saved, or read again
// after No. False means a cancel or a failed save, and the caller gives up. The place in the lists
// is not kept after a revert.
bool TSongsPluginFrame::SaveOrRevert()
{
    if (!IsModified())
        return true;
    bool saved = false;
    if (!SaveSongbook(true, saved))
        return false;
    if (!saved)
        revertSongbook(false);
    return true;
}

// ===========================================================================
// Songbook attributes

bool TSongsPluginFrame::showSongbookAttributes(bool editable)
{
    TModuleItem *songbook = CurrentSongbook();
    if (!songbook)
        return false;
    TSongEditNameForm form(this);
    form.SetMode(enkSongbook, editable);
    // The song dialog serves for songbooks too: in this mode the composer field carries the short
    // name and the poet field the author. The fields are read back by the same pairing below, so
    // both places change together.
    form.ETitle->setText(songbook->Name);
    form.EComposer->setText(songbook->ShortName);
    form.EPoet->setText(songbook->Author);
    form.MNote->setPlainText(songbook->Note);
    form.CBCharSet->setCurrentIndex(SongbookCharsetRow(songbook->Charset));
    const QDateTime date = SongbookDateFromText(songbook->Date);
    form.CBDate->setChecked(date.isValid());
    if (date.isValid())
        form.DTPDate->setDateTime(date);
    form.CBDateClick();
    form.ETitleChange();
    // A read-only showing gives false however it was closed, so nothing below runs for it.
    if (form.exec() != 1 || !editable)
        return false;
    // Marked even if no field was altered. saveNewSongbook depends on this: SaveSongbook writes
    // only a modified songbook, and a new one has to reach its file after the attributes are
    // confirmed.
    SetModified();
    songbook->Name = form.ETitle->text();
    songbook->ShortName = form.EComposer->text();
    songbook->Author = form.EPoet->text();
    songbook->Note = form.MNote->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    songbook->Date = SongbookDateAfterEdit(songbook->Date, form.CBDate->isChecked(), form.DTPDate->dateTime());
    // The former charset is passed with the chosen row, so that the conversion can take it into
    // account.
    songbook->Charset = SongbookCharsetOfRow(form.CBCharSet->currentIndex(), songbook->Charset);
    // The charset may have changed, so the lists and the preview get the songbook's font settings
    // again.
    ApplyModuleFont(FModuleIndex);
    if (FOnPageRefresh)
        FOnPageRefresh();
    return true;
}

void TSongsPluginFrame::TBParamShowClick()
{
    showSongbookAttributes(false);
}

void TSongsPluginFrame::TBParamEditClick()
{
    showSongbookAttributes(true);
}
