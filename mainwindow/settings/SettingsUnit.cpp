/*
 * Builds the settings dialog, fills it from the settings, and writes them back on OK. The form
 * owns the tabs and the bottom panel, while the part objects Monitors, Basic, Paths, Fonts and
 * HotKeys supply the controls and do the loading and storing. The constructor makes the controls,
 * localises them, prepares the parts and then loads. OK lets the parts store into Params, saves,
 * and has the host rebuild the module catalogue, whose progress arrives as signals from the module
 * reader. The parts point at the form's controls, so they are released before those controls.
 */
#include "mainwindow/settings/SettingsUnit.h"

#include "core/ControlsUnit.h"
#include "core/FoldersUnit.h"
#include "core/LocalizeUnit.h"
#include "core/ParamsUnit.h"
#include "core/TranslateHookUnit.h"
#include "mainwindow/settings/SettingsBasicUnit.h"
#include "mainwindow/settings/SettingsFontsUnit.h"
#include "mainwindow/settings/SettingsHotKeysUnit.h"
#include "mainwindow/settings/SettingsMonitorsUnit.h"
#include "mainwindow/settings/SettingsPathsUnit.h"
#include "mainwindow/window/TopDialogUnit.h"
#include "mainwindow/install/WindowModuleReaderUnit.h"
#include "platform/FileUtils.h"
#include "platform/MessageBoxUnit.h"
#include "platform/MonitorsUnit.h"

#include <QAction>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

// Set in FormCreate() and cleared in FormDestroy(), so it is null while no dialog is open; users
// must check it.
TSettingsForm *SettingsForm = nullptr;

QStringList SettingsTextMessages = {
    QStringLiteral("Виртуальный"),
    QStringLiteral("на"),
    QStringLiteral("Основной"),
    QStringLiteral("Не основной"),
    QStringLiteral("Выберите каталог фоновых рисунков"),
    QStringLiteral("Выберите каталог текстов Библии"),
    QStringLiteral("В выбранном каталоге не найдены тексты формата \"Цитаты из Библии\",\n(не найден файл "
                   "\"BibleQuote.ini\")\nВоспользуйтесь \"Поиском текстов\"."),
    QStringLiteral("Есть"),
    QStringLiteral("Нет"),
    QStringLiteral("Не найдено"),
    QStringLiteral("Произвести поиск текстов формата \"Цитата из Библии\"?"),
    QStringLiteral("Поиск"),
    QStringLiteral("Найдено"),
    QStringLiteral("текстов формата \"Цитата из Библии\".\nЗаменить список?\n(\"Да\") - Заменить список, (\"Нет\") - "
                   "Добавить к существующему"),
    QStringLiteral("Иисус Господь"),
    QStringLiteral("Неизвестный (Не подключен??\?)"),
    QStringLiteral("Выберите папку для сохранения скриншотов"),
    QStringLiteral("Удалить набор:"),
    QStringLiteral("Удаление набора гор. клавиш"),
    QStringLiteral("Сохранить набор:"),
    QStringLiteral("Сохранение набора гор. клавиш"),
    QStringLiteral("Комбинация"),
    QStringLiteral("занята в"),
    QStringLiteral("Использовать для новой функции?"),
    QStringLiteral("Внимание"),
    QStringLiteral("Ручная настройка"),
    QStringLiteral("Не подключен"),
    QStringLiteral("ENDOFMESSAGES"),
};

namespace {

// Used both for the fixed size and for centring, so the two stay in step.
constexpr int ClientWidth = 548;
constexpr int ClientHeight = 361;

QPushButton *newDialogButton(const char *name, const QString &caption, const QString &hint, QWidget *parent)
{
    auto *button = Named(new QPushButton(caption, parent), name);
    button->setToolTip(hint);
    return button;
}

// A caption label, whole, and the label that shows a value after it.
void addFindRow(QHBoxLayout *row, const char *captionName, const QString &caption, QLabel *value, int stretch = 0)
{
    auto *label = Named(new QLabel(caption, value->parentWidget()), captionName);
    // The fixed width keeps the caption whole when the row is short of room; the value label gives
    // way instead.
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    row->addWidget(label);
    row->addWidget(value, stretch);
    row->addSpacing(8);
}

} // namespace

// The form is the QObject parent, and it also holds the parts by smart pointer. Resetting that
// pointer removes the part from the form's children, so it is not deleted twice.
TSettingsPage::TSettingsPage(TSettingsForm &form) : QObject(&form), Form(form) {}

// ===========================================================================
// Construction

TSettingsForm::TSettingsForm(TSettingsHost *host, QWidget *parent) : QDialog(parent), m_host(host)
{
    setObjectName(QStringLiteral("SettingsForm"));
    setWindowTitle(QStringLiteral("Установки"));
    setFixedSize(ClientWidth, ClientHeight);
    // Before "::" only types and namespaces are looked up, so this is not the form's member
    // Monitors. value(0) gives an empty rectangle when no monitor is listed, and the dialog is
    // then not moved. On a 1920 x 1080 screen at 0,0 the centre is (959, 539), which puts the
    // corner at (685, 359).
    const QRect screen = Monitors::Rects().value(0);
    if (!screen.isEmpty())
        move(screen.center() - QPoint(ClientWidth / 2, ClientHeight / 2));
    // Comes to the front with the main window while it is open.
    TopDialogForm = this;

    // 1. The form with every page's controls, localised.
    createControls();
    // Has to follow createControls(), since it works on the existing controls. The numbered steps
    // below come later and find the message texts already localised.
    if (Localize) {
        Localize->LocalizeForm(this);
        Localize->LocalizeMessages(this, QStringLiteral("TextMessages"), &SettingsTextMessages);
    }
    // Without settings the dialog still opens, with its controls unfilled; FormCreate(),
    // BBOkClick() and FormDestroy() make the same check.
    if (Params) {
        Monitors->PrepareCustomArea();   // 2.
        Monitors->CreateTestScreen();    // 3.
        Fonts->SetPreviewTexts();        // 4.
        Monitors->BuildMonitorLists();   // 5.
        Monitors->SelectOutputMonitor(); // 6.
        HotKeys->BindKeyCombos();        // 7.
        Basic->PaintActiveFieldColor();  // 8.
        Monitors->ShowLampPictures();    // 9.
    }
    // Connected before FormCreate(), so a signal the reader sends during the loading steps already
    // reaches the bottom panel.
    followLoading();
    FormCreate();
}

TSettingsForm::~TSettingsForm()
{
    // Must come before the resets below, because it still calls Monitors and HotKeys.
    FormDestroy();
    // The parts go before the controls they point at.
    HotKeys.reset();
    Fonts.reset();
    Paths.reset();
    Basic.reset();
    Monitors.reset();
    // Another dialog may have taken the pointer since; only our own entry is cleared.
    if (TopDialogForm == this)
        TopDialogForm = nullptr;
}

void TSettingsForm::createControls()
{
    // The order matters: the sheets come first, then the parts, then the shared layouts that
    // combine controls of two parts, and last the connections, which need both the parts and the
    // bottom panel.
    PCSettings = Named(new QTabWidget(this), "PCSettings");
    TSBasic = addSheet("TSBasic", QStringLiteral("&Основные"));
    TabSheet1 = addSheet("TabSheet1", QStringLiteral("Дополнительные"));
    TSPath = addSheet("TSPath", QStringLiteral("&Пути"));
    TSFonts = addSheet("TSFonts", QStringLiteral("&Шрифты"));
    TSHotKey = addSheet("TSHotKey", QStringLiteral("Гор.Клавиши"));

    Monitors = std::make_unique<TSettingsMonitors>(*this);
    Basic = std::make_unique<TSettingsBasic>(*this);
    Paths = std::make_unique<TSettingsPaths>(*this);
    Fonts = std::make_unique<TSettingsFonts>(*this);
    HotKeys = std::make_unique<TSettingsHotKeys>(*this);
    layOutSharedSheets();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    layout->addWidget(PCSettings, 1);
    layout->addWidget(createBottomPanel());

    ActionCtrlF12 = Named(new QAction(this), "ActionCtrlF12");
    ActionCtrlF12->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F12));
    addAction(ActionCtrlF12);
    connect(ActionCtrlF12, &QAction::triggered, this, [this] { ActionCtrlF12Execute(); });

    // The part is the connection's context: the page control still changes
    // its page while the dialog's controls go, after the parts.
    TSettingsMonitors *monitors = Monitors.get();
    // Connected only after the sheets are added, because adding the first tab already emits
    // currentChanged.
    connect(PCSettings, &QTabWidget::currentChanged, monitors, [monitors] { monitors->PCSettingsChange(); });
    // The bottom panel's "Отмена" ends the paths page's module search.
    TSettingsPaths *paths = Paths.get();
    connect(BCancelSearch, &QPushButton::clicked, paths, [paths] { paths->BCancelSearchClick(); });
    // TSPath is a plain QWidget without a signal for being shown, so eventFilter() watches for its
    // Show event.
    TSPath->installEventFilter(this);
}

QWidget *TSettingsForm::addSheet(const char *name, const QString &caption)
{
    // Made without a parent; addTab() hands it to the tab widget, which then owns it.
    QWidget *sheet = Named(new QWidget, name);
    PCSettings->addTab(sheet, caption);
    return sheet;
}

void TSettingsForm::layOutSharedSheets()
{
    // Both sheets hold controls from Basic and Monitors, so neither part can lay them out alone,
    // and both must exist by now.
    auto *basic = new QHBoxLayout(TSBasic);
    basic->addLayout(Basic->MainColumn);
    basic->addWidget(Monitors->GBSlideMonitor, 1);

    auto *extra = new QHBoxLayout(TabSheet1);
    extra->addLayout(Basic->ExtraColumn);
    auto *side = new QVBoxLayout;
    side->addWidget(Monitors->GBDoubleSlide, 1);
    side->addLayout(Basic->ExtraSideColumn);
    extra->addLayout(side, 1);
}

QWidget *TSettingsForm::createBottomPanel()
{
    // Two pages share this space: the default one with loading progress and buttons, and the one
    // shown during a module search.
    Notebook = Named(new QStackedWidget(this), "Notebook");

    NotebookDefault = Named(new QWidget, "Default");
    FLLoad = Named(new QLabel(NotebookDefault), "FLLoad");
    QFont loadFont = FLLoad->font();
    loadFont.setBold(true);
    loadFont.setUnderline(true);
    FLLoad->setFont(loadFont);
    FLLoad->setAlignment(Qt::AlignCenter);
    PBSubTitle = Named(new QProgressBar(NotebookDefault), "PBSubTitle");
    PBSubTitle->setTextVisible(false);
    PBSubTitle->setFixedHeight(13);
    // Hidden until the reader reports a loading; ShowSubProgress() brings it up and EndLoading()
    // hides it again.
    PBSubTitle->hide();
    BBOk = newDialogButton("BBOk", QStringLiteral("&Ок"), QStringLiteral("Применить настройки"), NotebookDefault);
    BBOk->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    BBOk->setDefault(true);
    BBCancel =
        newDialogButton("BBCancel", QStringLiteral("&Отмена"), QStringLiteral("Отменить настройки"), NotebookDefault);
    BBCancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    connect(BBOk, &QPushButton::clicked, this, [this] { BBOkClick(); });
    connect(BBCancel, &QPushButton::clicked, this, [this] { BBCancelClick(); });
    auto *loading = new QVBoxLayout;
    loading->addWidget(FLLoad);
    loading->addWidget(PBSubTitle);
    auto *defaultRow = new QHBoxLayout(NotebookDefault);
    defaultRow->setContentsMargins(4, 2, 4, 2);
    defaultRow->addLayout(loading, 1);
    defaultRow->addWidget(BBOk);
    defaultRow->addWidget(BBCancel);
    // Added first, so it is index 0, the page FormCreate() selects.
    Notebook->addWidget(NotebookDefault);

    NotebookFind = Named(new QWidget, "Find");
    LFolder = Named(new QLabel(NotebookFind), "LFolder");
    LShowFold = Named(new QLabel(NotebookFind), "LShowFold");
    LFindText = Named(new QLabel(NotebookFind), "LFindText");
    BCancelSearch = newDialogButton("BCancelSearch", QStringLiteral("&Отмена"), QString(), NotebookFind);
    auto *findRow = new QHBoxLayout(NotebookFind);
    findRow->setContentsMargins(4, 2, 4, 2);
    // The folder takes what the counters leave; the page shows it shortened.
    LFolder->setMinimumWidth(40);
    // Ignored drops the label's own size hint, so a long path cannot widen the row.
    LFolder->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    addFindRow(findRow, "LFolderCaption", QStringLiteral("Папка:"), LFolder, 1);
    addFindRow(findRow, "LShowFoldCaption", QStringLiteral("Просмотрено папок:"), LShowFold);
    addFindRow(findRow, "LFindTextCaption", QStringLiteral("Найдено текстов:"), LFindText);
    findRow->addWidget(BCancelSearch);
    Notebook->addWidget(NotebookFind);

    // The fixed height keeps the panel from jumping when the bar appears or the buttons are
    // hidden. With a button 26 high and a label 16 high it is max(26, 32) + 8 = 40.
    Notebook->setFixedHeight(std::max(BBOk->sizeHint().height(), 2 * FLLoad->sizeHint().height()) + 8);
    return Notebook;
}

bool TSettingsForm::eventFilter(QObject *watched, QEvent *event)
{
    // The paths page is shown: by a tab click, or with the dialog opened on it.
    if (watched == TSPath && event->type() == QEvent::Show && Paths)
        Paths->TSPathShow();
    // The event is passed on, not swallowed, so the sheet is still shown normally. The check of
    // Paths above matters during destruction, when the part is already gone but the sheet still
    // exists.
    return QDialog::eventFilter(watched, event);
}

// ===========================================================================
// Loading

void TSettingsForm::FormCreate()
{
    // 1.
    SettingsForm = this;
    FixThemedBorders(this);
    Notebook->setCurrentIndex(0);
    {
        // Keeps the tab selection from calling PCSettingsChange() before the settings are loaded.
        // The inner braces end the blocking right after it.
        const QSignalBlocker block(PCSettings);
        PCSettings->setCurrentWidget(TSBasic);
    }
    if (!Params)
        return;
    Basic->LoadButtonAction();      // 2.
    Paths->LoadModulePaths();       // 3.
    HotKeys->OpenHotKeySets();      // 4.
    Paths->LoadPictureFolders();    // 5.
    Monitors->LoadSizes();          // 6.
    Basic->LoadOutputSettings();    // 7.
    Fonts->Load();                  // 8.
    Basic->LoadSeparatorTenVerses();
    Basic->LoadAllBooksSwitch();    // 9.
    Paths->LoadScreenShotFolder();
    Basic->LoadSongEndAndThumbs();
    HotKeys->Load();                // 10.
}

// ===========================================================================
// OK and Cancel

void TSettingsForm::BBOkClick()
{
    // 1.
    BBOk->setCursor(Qt::WaitCursor);
    BBCancel->setCursor(Qt::WaitCursor);
    // The parts only hand their values over here; Params->Save() comes after the last of them, so
    // a new storing step belongs before that call.
    if (Params) {
        Basic->StoreButtonAction();     // 2.
        Monitors->StoreOutputMonitor(); // 3.
        Monitors->StoreCustomRect();    // 4.
        Basic->StoreForeground();       // 5.
        Monitors->StoreDefaultSize();   // 6.
        Basic->StoreOutputSettings();   // 7. to 10.
        Fonts->Store();                 // 11.
        Paths->Store();                 // 12.
        Basic->StoreThumbsMode();       // 13.
        HotKeys->StoreHotKeys();        // 14.
        Monitors->StoreMirrors();       // 15.
        Basic->StoreColorAndSeparator(); // 16. and 17.
        // 18. A failed write has shown its box; the catalogue is rebuilt all the same.
        Params->Save();
        // 19.
        if (TWindowModuleReader *reader = m_host ? m_host->ModuleReader() : nullptr) {
            // Read after Paths->Store(), so this is the new list in its new order. Its first path
            // becomes the reader's current folder, and an empty list clears it.
            const TPathList &paths = Params->BiblePaths;
            reader->CurrentModuleFolder =
                paths.isEmpty() ? QString() : FileUtils::toSlashes(ExpandDataPath(paths.Strings(0)));
        }
    }
    // 20. The bottom panel shows the loader's progress from here on.
    BBOk->hide();
    BBCancel->hide();
    // 21.
    if (m_host)
        m_host->RebuildModuleCatalogue();
    // 22.
    done(mrOK);
}

void TSettingsForm::BBCancelClick()
{
    // No part stores anything on this way out.
    done(mrCancel);
}

void TSettingsForm::reject()
{
    // QDialog calls this for Esc and for the window's close button, so those end with the same
    // result as the Cancel button.
    done(mrCancel);
}

void TSettingsForm::ActionCtrlF12Execute()
{
    // Stays false unless the editor sets it; the open dialog is localised again only when the
    // editor returns true and has set it.
    bool current = false;
    if (!ShowTranslateEditor(this, current) || !current || !Localize)
        return;
    // The same pair of calls as in the constructor. The loading steps are not repeated, so values
    // the user has edited are kept.
    Localize->LocalizeForm(this);
    Localize->LocalizeMessages(this, QStringLiteral("TextMessages"), &SettingsTextMessages);
}

// ===========================================================================
// Destruction

void TSettingsForm::FormDestroy()
{
    // Lets the cleanup run once even if it is called before the destructor, which calls it too.
    if (m_formDestroyed)
        return;
    m_formDestroyed = true;
    // The dialog has no control for it, so it is written after Cancel too.
    if (Params)
        Params->Ini->WriteInteger(QStringLiteral("OutScreen"), QStringLiteral("PreviewLatency"),
                                  Params->PreviewLatency);
    Monitors->FreeTestScreen();
    HotKeys->Release();
    Monitors->ClearMirrorRows();
    // A newer dialog would have put itself here in its FormCreate(); its pointer is left alone.
    if (SettingsForm == this)
        SettingsForm = nullptr;
}

// ===========================================================================
// The loader's progress

void TSettingsForm::followLoading()
{
    // Without a host or a reader the panel simply shows no progress. The connections end with
    // either object, so nothing has to be disconnected.
    const TWindowModuleReader *reader = m_host ? m_host->ModuleReader() : nullptr;
    if (!reader)
        return;
    connect(reader, &TWindowModuleReader::loadingCaptionChanged, this, &TSettingsForm::SetLoadingText);
    connect(reader, &TWindowModuleReader::loadingStarted, this, &TSettingsForm::ShowSubProgress);
    connect(reader, &TWindowModuleReader::loadingProgressStarted, this, &TSettingsForm::StartSubProgress);
    connect(reader, &TWindowModuleReader::loadingProgressStepped, this, &TSettingsForm::StepSubProgress);
    connect(reader, &TWindowModuleReader::loadingFinished, this, &TSettingsForm::EndLoading);
}

void TSettingsForm::SetLoadingText(const QString &text)
{
    FLLoad->setText(text);
    // setText() alone only schedules a repaint for the event loop, which does not get its turn
    // while BBOkClick() is inside the catalogue rebuild; repaint() draws at once. The progress
    // methods below do the same.
    FLLoad->repaint();
}

void TSettingsForm::ShowSubProgress()
{
    PBSubTitle->show();
    PBSubTitle->repaint();
}

void TSettingsForm::StartSubProgress(int total)
{
    // A negative total counts as 0. A range of 0 to 0 makes QProgressBar show a busy indicator
    // instead of a share.
    PBSubTitle->setRange(0, std::max(total, 0));
    PBSubTitle->setValue(0);
    // Shows the bar even if no loadingStarted signal came first.
    ShowSubProgress();
}

void TSettingsForm::StepSubProgress()
{
    // Extra steps stay at the end: with a total of 3 the values run 1, 2, 3, 3. With a total of 0
    // the value stays 0.
    PBSubTitle->setValue(std::min(PBSubTitle->value() + 1, PBSubTitle->maximum()));
    PBSubTitle->repaint();
}

void TSettingsForm::EndLoading()
{
    PBSubTitle->hide();
    // The empty text clears the caption, leaving the panel ready for the next loading.
    SetLoadingText(QString());
}
