/*
 * Fills and runs the page of the settings dialog that holds the ticked list of text modules, the
 * folders for background pictures and the screenshot folder. The Load methods copy the stored
 * lists from Params into the widgets, the handlers then change the widgets alone, and Store writes
 * the widgets back to Params, so nothing chosen here counts before Store runs. Rows are the
 * working data: paths, ticks and flags are read from the items themselves. The module search walks
 * the disks in a thread of its own while a nested event loop keeps the dialog alive, so the page
 * can be destroyed in the middle of SearchModules; the destructor and that method work together to
 * survive this.
 */
#include "mainwindow/settings/SettingsPathsUnit.h"

#include "core/ControlsUnit.h"
#include "core/FoldersUnit.h"
#include "core/ParamsUnit.h"
#include "mainwindow/settings/SettingsPicturesUnit.h"
#include "mainwindow/install/WindowModuleReaderUnit.h"
#include "modules/BibleQtUnit.h"
#include "modules/CacheModuleUnit.h"
#include "modules/ModuleSearchUnit.h"
#include "platform/FileUtils.h"
#include "platform/MessageBoxUnit.h"
#include "platform/MountTableUnit.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Captions and patterns alternate, parted by a bar, and the patterns of one entry are parted by
// semicolons: three pairs here. ChosenModulePath accepts the same two kinds of file, so a new kind
// has to be added in both places.
const QString ModulesFilter =
    QStringLiteral("All supported modules (bibleqt.ini, *.lmm)|bibleqt.ini; *.lmm|BibleQuote modules "
                   "(bibleqt.ini)|bibleqt.ini|Lumiscript modules (*.lmm)|*.lmm");

QString pathsText(TSettingsText entry)
{
    return SettingsTextMessages.value(entry);
}

// Gives the button the one size and icon size shared by the page's buttons. The size is fixed, so
// a button with a caption must lift that limit again, as SBSearchTexts does.
QToolButton *newPathButton(const char *name, const QString &hint, const QIcon &icon, QWidget *parent)
{
    auto *button = Named(new QToolButton(parent), name);
    button->setToolTip(hint);
    button->setIcon(icon);
    button->setIconSize(QSize(16, 16));
    button->setFixedSize(26, 24);
    return button;
}

// A check box as the style draws it, ticked or not: the pictures of "tick
// all" and "untick all".
QIcon checkBoxIcon(const QWidget *widget, bool checked)
{
    // Transparent at first, since the style paints only the box itself; the 14 x 14 rectangle at
    // (1, 1) leaves a margin of one pixel on each side of the 16 x 16 picture.
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    QStyleOptionButton option;
    option.initFrom(widget);
    option.rect = QRect(1, 1, 14, 14);
    option.state = QStyle::State_Enabled | (checked ? QStyle::State_On : QStyle::State_Off);
    widget->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, widget);
    return QIcon(picture);
}

// A copied list of pointers in display order; the tree still owns the rows. Because it is a copy,
// a caller may delete rows while going through it without its indexes shifting.
QList<QTreeWidgetItem *> rowsOf(const QTreeWidget *view)
{
    QList<QTreeWidgetItem *> rows;
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        rows.append(view->topLevelItem(i));
    return rows;
}

} // namespace

// Turns the picked file into the path a module is listed under: "D:/Texts/BIBLEQT.INI" gives its
// folder "D:/Texts/", "D:/Texts/a.lmm" gives the file itself, and any other file gives an empty
// string, which the caller takes as "no module". Case does not matter in either test.
QString ChosenModulePath(const QString &file)
{
    const QFileInfo info(FileUtils::toSlashes(file));
    if (info.fileName().compare(QLatin1String("bibleqt.ini"), Qt::CaseInsensitive) == 0)
        return FileUtils::withTrailingSlash(info.path());
    if (info.suffix().compare(QLatin1String("lmm"), Qt::CaseInsensitive) == 0)
        return info.filePath();
    return QString();
}

// ===========================================================================
// The controls

TSettingsPaths::TSettingsPaths(TSettingsForm &form) : TSettingsPage(form)
{
    QWidget *page = form.TSPath;
    QStyle *style = page->style();

    LVBiblesPath = Named(new QTreeWidget(page), "LVBiblesPath");
    LVBiblesPath->setColumnCount(5);
    LVBiblesPath->setHeaderLabels({QStringLiteral("Название"), QStringLiteral("Сокращ."), QStringLiteral("Индекс"),
                                   QStringLiteral("Путь"), QString()});
    LVBiblesPath->setColumnWidth(mcName, 250);
    LVBiblesPath->setColumnWidth(mcShortName, 60);
    LVBiblesPath->setColumnWidth(mcIndex, 55);
    // The hidden column holds "1" or "0", set by AddModuleRow, and tells whether the module's
    // names could be read; its header is empty because it is not shown.
    LVBiblesPath->setColumnHidden(mcReadable, true);
    LVBiblesPath->headerItem()->setTextAlignment(mcShortName, Qt::AlignCenter);
    LVBiblesPath->headerItem()->setTextAlignment(mcIndex, Qt::AlignCenter);
    LVBiblesPath->setRootIsDecorated(false);
    LVBiblesPath->setUniformRowHeights(true);
    LVBiblesPath->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LVBiblesPath->setSelectionBehavior(QAbstractItemView::SelectRows);
    LVBiblesPath->setIconSize(QSize(16, 16));
    LVBiblesPath->setItemDelegate(new TGridLineDelegate(LVBiblesPath, true));
    LBiblesPath = NewLabel("LBiblesPath", QStringLiteral("&Текстовые модули:"), page, LVBiblesPath);

    SBCheckAll = newPathButton("SBCheckAll", QStringLiteral("Пометить все"), checkBoxIcon(page, true), page);
    SBUnCheckAll =
        newPathButton("SBUnCheckAll", QStringLiteral("Снять пометку со всех"), checkBoxIcon(page, false), page);
    SBAddBiblePath = newPathButton("SBAddBiblePath", QStringLiteral("Добавить путь... (Ins)"),
                               style->standardIcon(QStyle::SP_FileDialogNewFolder), page);
    SBDelBiblePath = newPathButton("SBDelBiblePath", QStringLiteral("Удалить путь... (Del)"),
                               style->standardIcon(QStyle::SP_TrashIcon), page);
    SBUpBiblePath = newPathButton("SBUpBiblePath", QStringLiteral("Переместить выше"),
                              style->standardIcon(QStyle::SP_ArrowUp), page);
    SBDownBiblePath = newPathButton("SBDownBiblePath", QStringLiteral("Переместить ниже"),
                                style->standardIcon(QStyle::SP_ArrowDown), page);
    SBSearchTexts =
        newPathButton("SBSearchTexts", QString(), style->standardIcon(QStyle::SP_FileDialogContentsView), page);
    SBSearchTexts->setText(QStringLiteral("Найти совместимые тексты"));
    SBSearchTexts->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Undoes the fixed 26 x 24 of newPathButton: setFixedSize sets minimum and maximum alike, so
    // the minimum must go back to 0 afterwards, else the button would demand the largest size.
    // Then only the height is fixed, and the width follows the caption.
    SBSearchTexts->setFixedSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    SBSearchTexts->setMinimumSize(0, 0);
    SBSearchTexts->setFixedHeight(24);
    // Nothing is selected yet; LVBiblesPathChange enables these once a selection allows it.
    for (QToolButton *button : {SBDelBiblePath, SBUpBiblePath, SBDownBiblePath})
        button->setEnabled(false);

    LBBackPict = Named(new QListWidget(page), "LBBackPict");
    LBBackPict->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LBBackPict->setIconSize(QSize(16, 16));
    LBBackPict->setUniformItemSizes(true);
    LBBackPict->setSpacing(0);
    LBackPict = NewLabel("LBackPict", QStringLiteral("&Пути для фоновых рисунков:"), page, LBBackPict);
    SBAddPath = newPathButton("SBAddPath", QStringLiteral("Добавить путь..."),
                          style->standardIcon(QStyle::SP_FileDialogNewFolder), page);
    SBDelPath = newPathButton("SBDelPath", QStringLiteral("Удалить путь..."), style->standardIcon(QStyle::SP_TrashIcon),
                          page);
    SBSubFolder = newPathButton("SBSubFolder", QStringLiteral("Искать во вложенных папках"), BulbPicture(4), page);
    SBDelPath->setEnabled(false);
    SBSubFolder->setEnabled(false);

    EScreenShotFolder = Named(new QLineEdit(page), "EScreenShotFolder");
    LScreenShotFolder = NewLabel("LScreenShotFolder", QStringLiteral("&Папка для Скриншотов:"), page, EScreenShotFolder);
    PngSBAddScreenShotPath = newPathButton("PngSBAddScreenShotPath", QStringLiteral("Выбрать путь..."),
                                       style->standardIcon(QStyle::SP_DirOpenIcon), page);

    auto *moduleButtons = new QHBoxLayout;
    moduleButtons->setSpacing(2);
    for (QToolButton *button : {SBCheckAll, SBUnCheckAll})
        moduleButtons->addWidget(button);
    moduleButtons->addSpacing(10);
    for (QToolButton *button : {SBAddBiblePath, SBDelBiblePath})
        moduleButtons->addWidget(button);
    moduleButtons->addSpacing(10);
    for (QToolButton *button : {SBUpBiblePath, SBDownBiblePath})
        moduleButtons->addWidget(button);
    moduleButtons->addStretch(1);
    moduleButtons->addWidget(SBSearchTexts);

    auto *pictureButtons = new QVBoxLayout;
    pictureButtons->setSpacing(2);
    auto *pictureButtonRow = new QHBoxLayout;
    pictureButtonRow->setSpacing(2);
    for (QToolButton *button : {SBAddPath, SBDelPath, SBSubFolder})
        pictureButtonRow->addWidget(button);
    pictureButtons->addLayout(pictureButtonRow);
    pictureButtons->addStretch(1);
    auto *pictures = new QHBoxLayout;
    pictures->addWidget(LBBackPict, 1);
    pictures->addLayout(pictureButtons);

    auto *screenshots = new QHBoxLayout;
    screenshots->addWidget(LScreenShotFolder);
    screenshots->addWidget(EScreenShotFolder, 1);
    screenshots->addWidget(PngSBAddScreenShotPath);

    // The stretch factors 3 and 1 share out spare height: the module list gets three parts of it,
    // the picture folders one.
    auto *column = new QVBoxLayout(page);
    column->setSpacing(3);
    column->addWidget(LBiblesPath);
    column->addWidget(LVBiblesPath, 3);
    column->addLayout(moduleButtons);
    column->addSpacing(2);
    column->addWidget(LBackPict);
    column->addLayout(pictures, 1);
    column->addLayout(screenshots);

    // The part of the request that stays the same; SBAddBiblePathClick copies it and adds the
    // parent and the start folder to its copy.
    OpenDialogModules.mode = FileDialogMode::OpenFile;
    OpenDialogModules.filters = ParseFileFilter(ModulesFilter);

    // The tree has the keyboard focus, so its key presses must be caught before it handles them
    // for Ins and Del to work.
    LVBiblesPath->installEventFilter(this);
    connect(LVBiblesPath, &QTreeWidget::itemSelectionChanged, this, [this] { LVBiblesPathChange(); });
    connect(SBCheckAll, &QToolButton::clicked, this, [this] { SBCheckAllClick(); });
    connect(SBUnCheckAll, &QToolButton::clicked, this, [this] { SBUnCheckAllClick(); });
    connect(SBAddBiblePath, &QToolButton::clicked, this, [this] { SBAddBiblePathClick(); });
    connect(SBDelBiblePath, &QToolButton::clicked, this, [this] { SBDelBiblePathClick(); });
    connect(SBUpBiblePath, &QToolButton::clicked, this, [this] { SBUpBiblePathClick(); });
    connect(SBDownBiblePath, &QToolButton::clicked, this, [this] { SBDownBiblePathClick(); });
    connect(SBSearchTexts, &QToolButton::clicked, this, [this] { SBSearchTextsClick(); });
    // Closing the dialog ends a search under way.
    connect(&form, &QDialog::finished, this, [this] { BCancelSearchClick(); });
    // Both signals are needed: the buttons' enabled state follows the selection, but the lamp on
    // SBSubFolder follows the current row, which can change while the selection stays as it is.
    connect(LBBackPict, &QListWidget::itemSelectionChanged, this, [this] { LBBackPictClick(); });
    connect(LBBackPict, &QListWidget::currentRowChanged, this, [this] { LBBackPictClick(); });
    connect(SBAddPath, &QToolButton::clicked, this, [this] { SBAddPathClick(); });
    connect(SBDelPath, &QToolButton::clicked, this, [this] { SBDelPathClick(); });
    connect(SBSubFolder, &QToolButton::clicked, this, [this] { SBSubFolderClick(); });
    connect(PngSBAddScreenShotPath, &QToolButton::clicked, this, [this] { PngSBAddScreenShotPathClick(); });
}

// Runs also while SearchModules waits in its event loop further up the stack. The order matters:
// the walk is told to stop, the thread is waited for, since a QThread must not be destroyed while
// running, and then the loop is ended so that SearchModules can return. Without the cancel the
// wait would last as long as the whole walk.
TSettingsPaths::~TSettingsPaths()
{
    if (m_search)
        m_search->Cancel();
    if (m_searchThread)
        m_searchThread->wait();
    if (m_searchWait)
        m_searchWait->quit();
}

// True swallows the key, which happens only when LVBiblesPathKeyDown acted on it; the other keys
// go on to the tree, so moving and ticking by keyboard still work.
bool TSettingsPaths::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == LVBiblesPath && event->type() == QEvent::KeyPress)
        return LVBiblesPathKeyDown(static_cast<QKeyEvent *>(event)->key());
    return false;
}

// Prefers the reader of the dialog's host; without a host or its reader, one is made at the first
// call and kept for the later ones. The caller gets a borrowed pointer and must not delete it.
TCacheModule *TSettingsPaths::moduleReader()
{
    if (TWindowModuleReader *reader = Form.Host() ? Form.Host()->ModuleReader() : nullptr)
        return reader->CacheModule.get();
    if (!m_ownReader)
        m_ownReader = std::make_unique<TCacheModule>();
    return m_ownReader.get();
}

// ===========================================================================
// Loading and OK

void TSettingsPaths::LoadModulePaths()
{
    // Rows are appended in stored order and nothing is cleared first, so this belongs to a list
    // that is still empty. Painting is held back until all modules have been read.
    FFillingModuleList = true;
    LVBiblesPath->setUpdatesEnabled(false);
    const TPathList &paths = Params->BiblePaths;
    for (qsizetype i = 0; i < paths.Count(); ++i)
        AddModuleRow(paths.Strings(i), paths.Flag(i));
    LVBiblesPath->setUpdatesEnabled(true);
    FFillingModuleList = false;
}

void TSettingsPaths::LoadPictureFolders()
{
    // Appends like LoadModulePaths: a second call would list the folders twice.
    const TPathList &folders = Params->PicturePaths;
    for (qsizetype i = 0; i < folders.Count(); ++i)
        addPictureFolder(folders.Strings(i), folders.Flag(i));
}

void TSettingsPaths::LoadScreenShotFolder()
{
    EScreenShotFolder->setText(Params->screenshotfolder);
}

// Row order becomes stored order, which is what gives the up and down buttons their effect.
// Unreadable modules are written as well, with their tick. Picture folders are taken as they
// stand, because SBAddPathClick has collapsed them already; module paths and the screenshot folder
// are collapsed here.
void TSettingsPaths::Store()
{
    TPathList pictures;
    for (int i = 0; i < LBBackPict->count(); ++i)
        pictures.Add(LBBackPict->item(i)->text(), LBBackPict->item(i)->data(Qt::UserRole).toBool());
    Params->PicturePaths = pictures;

    TPathList modules;
    for (const QTreeWidgetItem *row : rowsOf(LVBiblesPath))
        modules.Add(CollapseDataPath(row->text(mcPath)), row->checkState(mcName) == Qt::Checked);
    Params->BiblePaths = modules;

    Params->screenshotfolder = FileUtils::withTrailingSlash(CollapseDataPath(EScreenShotFolder->text()));
}

// ===========================================================================
// The module list

QTreeWidgetItem *TSettingsPaths::AddModuleRow(const QString &path, bool enabled)
{
    // Constructing the item with the tree as parent appends it as the last row and hands it to the
    // tree.
    auto *row = new QTreeWidgetItem(LVBiblesPath);
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
    row->setTextAlignment(mcShortName, Qt::AlignCenter);
    row->setTextAlignment(mcIndex, Qt::AlignCenter);
    QString name, shortName;
    qint32 kind = mkBibleText;
    // Reading decides between two kinds of row. A readable one shows name, kind and index state;
    // an unreadable one shows the "not found" text in grey. Both carry the path in mcPath, which
    // Store, ModulePath and the add dialog rely on.
    if (ReadModuleNames(path, name, shortName, kind, moduleReader())) {
        QString indexFile;
        row->setText(mcName, name);
        row->setIcon(mcName, ModuleKindPicture(kind));
        row->setText(mcShortName, shortName);
        row->setText(mcIndex, pathsText(moduleReader()->CheckIndex(path, indexFile) ? stIndexPresent : stIndexMissing));
        row->setText(mcPath, path);
        row->setText(mcReadable, QStringLiteral("1"));
        row->setCheckState(mcName, enabled ? Qt::Checked : Qt::Unchecked);
    } else {
        row->setText(mcName, pathsText(stModuleNotFound));
        row->setText(mcPath, path);
        row->setText(mcReadable, QStringLiteral("0"));
        // A module away for this start (a stick not plugged in) keeps the
        // state it was stored with: OK stores it unchanged, and it is back
        // when its folder is.
        row->setCheckState(mcName, enabled ? Qt::Checked : Qt::Unchecked);
        for (int column = mcName; column <= mcPath; ++column)
            row->setForeground(column, QColor(Qt::gray));
    }
    return row;
}

// An index outside the list gives no item and so an empty string.
QString TSettingsPaths::ModulePath(int row) const
{
    const QTreeWidgetItem *item = LVBiblesPath->topLevelItem(row);
    return item ? item->text(mcPath) : QString();
}

// Finds the first and last selected rows and lets a move happen only if that end has room. Of five
// rows with 1 and 3 selected, first = 1 and last = 3, so both directions are open; with 0 and 2
// selected, up is closed and down open.
void TSettingsPaths::LVBiblesPathChange()
{
    SBUpBiblePath->setEnabled(false);
    SBDownBiblePath->setEnabled(false);
    const QList<QTreeWidgetItem *> rows = rowsOf(LVBiblesPath);
    int first = -1, last = -1;
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i]->isSelected()) {
            if (first < 0)
                first = i;
            last = i;
        }
    SBDelBiblePath->setEnabled(first >= 0);
    if (first < 0)
        return;
    SBUpBiblePath->setEnabled(first != 0);
    SBDownBiblePath->setEnabled(last != rows.size() - 1);
}

// A key counts only while its button is enabled, so Del does nothing without a selection. The
// return value tells eventFilter whether the key is used up.
bool TSettingsPaths::LVBiblesPathKeyDown(int key)
{
    if (key == Qt::Key_Insert && SBAddBiblePath->isEnabled()) {
        SBAddBiblePathClick();
        return true;
    }
    if (key == Qt::Key_Delete && SBDelBiblePath->isEnabled()) {
        SBDelBiblePathClick();
        return true;
    }
    return false;
}

// Selects the first row only if nothing is selected, so a selection made earlier survives. The
// focus goes to the list so that Ins and Del reach the event filter.
void TSettingsPaths::TSPathShow()
{
    if (LVBiblesPath->selectedItems().isEmpty() && LVBiblesPath->topLevelItemCount() > 0)
        LVBiblesPath->topLevelItem(0)->setSelected(true);
    LVBiblesPath->setFocus();
}

void TSettingsPaths::SBAddBiblePathClick()
{
    // Works on a copy, so the start folder of this call does not stay in OpenDialogModules for the
    // next one.
    FileDialogRequest request = OpenDialogModules;
    request.parent = &Form;
    const QList<QTreeWidgetItem *> selected = LVBiblesPath->selectedItems();
    if (!selected.isEmpty()) {
        // A module folder is stored with its separator; a module file starts in its folder.
        const QString start = FileUtils::toSlashes(ExpandDataPath(selected.first()->text(mcPath)));
        // Starts where the first selected module lies: "D:/Texts/" is taken as it is, while
        // "D:/Texts/a.lmm" gives "D:/Texts". Without a selection the folder of the request is left
        // untouched.
        request.folder = start.endsWith(QLatin1Char('/')) || QFileInfo(start).isDir() ? start : QFileInfo(start).path();
    }
    const std::optional<FileDialogAnswer> chosen = OpenFileName(request);
    if (!chosen)
        return;
    const QString path = ChosenModulePath(chosen->path);
    if (path.isEmpty()) {
        ShowMessageBox(pathsText(stNoBibleQuoteModule), pathsText(stAttention), MsgIcon::Warning, MsgButtons::OK,
                       &Form);
        return;
    }
    QTreeWidgetItem *row = AddModuleRow(CollapseDataPath(path), true);
    // A file chosen now that cannot be read is no module to use.
    if (row->text(mcReadable) != QLatin1String("1"))
        row->setCheckState(mcName, Qt::Unchecked);
    LVBiblesPath->clearSelection();
    // NoUpdate makes the new row current without selecting it, so after this no row is selected
    // and LVBiblesPathChange disables the delete and move buttons.
    LVBiblesPath->setCurrentItem(row, mcName, QItemSelectionModel::NoUpdate);
    LVBiblesPathChange();
}

void TSettingsPaths::SBDelBiblePathClick()
{
    const QList<QTreeWidgetItem *> rows = rowsOf(LVBiblesPath);
    // Deleting an item takes it out of the tree; the pointers come from the copy made above, so
    // those of the remaining rows stay valid.
    for (qsizetype i = rows.size() - 1; i >= 0; --i)
        if (rows[i]->isSelected())
            delete rows[i];
    // Removing selected rows tells no selection change.
    LVBiblesPathChange();
}

// Goes from top to bottom so that a selected block moves by one and keeps its order: with B and C
// selected in A B C, the first swap gives B A C and the second B C A. The selection is carried
// along by hand after each swap. It counts on the button being disabled when row 0 is selected, as
// LVBiblesPathChange ensures.
void TSettingsPaths::SBUpBiblePathClick()
{
    LVBiblesPath->setUpdatesEnabled(false);
    for (int i = 1; i < LVBiblesPath->topLevelItemCount(); ++i) {
        if (!LVBiblesPath->topLevelItem(i)->isSelected())
            continue;
        const bool aboveSelected = LVBiblesPath->topLevelItem(i - 1)->isSelected();
        ExchangeListViewItems(LVBiblesPath, i - 1, i);
        // The marks stay where they were: they go with the rows.
        LVBiblesPath->topLevelItem(i - 1)->setSelected(true);
        LVBiblesPath->topLevelItem(i)->setSelected(aboveSelected);
    }
    LVBiblesPath->setUpdatesEnabled(true);
    LVBiblesPathChange();
}

// The mirror image of the move up, from bottom to top for the same reason: with A and B selected
// in A B C, B goes first, giving A C B, then A, giving C A B. Going downwards instead would push
// the same row on at each step.
void TSettingsPaths::SBDownBiblePathClick()
{
    LVBiblesPath->setUpdatesEnabled(false);
    // Starts at the last row but one, since the last has nothing below it to change places with;
    // with fewer than two rows the loop does not run.
    for (int i = LVBiblesPath->topLevelItemCount() - 2; i >= 0; --i) {
        if (!LVBiblesPath->topLevelItem(i)->isSelected())
            continue;
        const bool belowSelected = LVBiblesPath->topLevelItem(i + 1)->isSelected();
        ExchangeListViewItems(LVBiblesPath, i, i + 1);
        LVBiblesPath->topLevelItem(i + 1)->setSelected(true);
        LVBiblesPath->topLevelItem(i)->setSelected(belowSelected);
    }
    LVBiblesPath->setUpdatesEnabled(true);
    LVBiblesPathChange();
}

void TSettingsPaths::setAllChecked(bool checked)
{
    LVBiblesPath->setUpdatesEnabled(false);
    // Takes in the rows whose module could not be read too.
    for (QTreeWidgetItem *row : rowsOf(LVBiblesPath))
        row->setCheckState(mcName, checked ? Qt::Checked : Qt::Unchecked);
    LVBiblesPath->setUpdatesEnabled(true);
}

void TSettingsPaths::SBCheckAllClick()
{
    setAllChecked(true);
}

void TSettingsPaths::SBUnCheckAllClick()
{
    setAllChecked(false);
}

// ===========================================================================
// The module search

void TSettingsPaths::SBSearchTextsClick()
{
    if (ShowMessageBox(pathsText(stSearchModulesQuestion), pathsText(stSearchCaption), MsgIcon::Question,
                       MsgButtons::YesNo, &Form) != mrYes)
        return;
    QStringList finds;
    // Nothing is left of the page when the dialog went during the search.
    const QPointer<QObject> alive(this);
    if (!SearchModules(finds) || !alive)
        return;
    const int answer = ShowMessageBox(pathsText(stFound) + QLatin1Char(' ') + QString::number(finds.size()) +
                                          QLatin1Char(' ') + pathsText(stReplaceFoundModules),
                                      pathsText(stFound), MsgIcon::Question, MsgButtons::YesNoCancel, &Form);
    // Yes empties the list before the finds are added, No adds them behind the rows already there,
    // and any other answer leaves the list as it is. The finds come in unticked, so the user picks
    // which to use.
    if (answer != mrYes && answer != mrNo)
        return;
    if (answer == mrYes)
        LVBiblesPath->clear();
    LVBiblesPath->setUpdatesEnabled(false);
    for (const QString &path : std::as_const(finds))
        AddModuleRow(path, false);
    LVBiblesPath->setUpdatesEnabled(true);
    LVBiblesPathChange();
}

// Runs one search from start to end and returns only when it is over. True means that it ran
// through and found something; false covers a cancelled search, an empty result and the page's
// destruction, and leaves finds empty.
bool TSettingsPaths::SearchModules(QStringList &finds)
{
    finds.clear();
    FSearchedFolders = 0;
    FSearchCancelled = false;
    Form.Notebook->setCurrentWidget(Form.NotebookFind);
    // The nested loop below still delivers clicks and keys, so the pages are disabled until the
    // search is over.
    Form.PCSettings->setEnabled(false);
    const std::shared_ptr<TModuleSearch> search = std::make_shared<TModuleSearch>(MountPoints(ReadMountTable()));
    // While m_search is set a search is under way: the progress display and the cancel handler
    // test it. The local pointer keeps the walk alive for reading its results after the member is
    // reset.
    m_search = search;
    showSearchProgress();
    const QStringList roots = ModuleSearchRoots();

    // The walk runs beside the dialog, which stays responsive meanwhile; the
    // thread holds the walk, so nothing it uses goes while it runs.
    const QPointer<QObject> alive(this);
    QEventLoop wait;
    // Points to a local object so that the destructor can end the loop; it must be cleared before
    // this method returns normally.
    m_searchWait = &wait;
    m_searchThread.reset(QThread::create([search, roots] { search->Run(roots); }));
    // Connected before the start, so even a walk that ends at once is noticed: the signal comes
    // from the other thread and is queued for this one, and so reaches the loop only when it runs.
    connect(m_searchThread.get(), &QThread::finished, &wait, &QEventLoop::quit);
    QTimer progress;
    connect(&progress, &QTimer::timeout, this, [this] { showSearchProgress(); });
    progress.start(100);
    m_searchThread->start();
    wait.exec();
    // The destructor ended the loop, so the members are gone: only locals may be used from here
    // on, and the thread has already been waited for.
    if (!alive)
        return false;
    progress.stop();
    // The finished signal is sent shortly before the thread really ends, so it is waited for once
    // more before reset deletes the QThread object.
    m_searchThread->wait();
    m_searchThread.reset();
    m_searchWait = nullptr;
    // Shows the final counts, which the timer may have missed; it has to come before m_search is
    // reset, since without it nothing would be shown.
    showSearchProgress();
    m_search.reset();

    Form.Notebook->setCurrentWidget(Form.NotebookDefault);
    Form.PCSettings->setEnabled(true);
    FSearchCancelled = FSearchCancelled || search->Cancelled();
    if (FSearchCancelled)
        return false;
    finds = search->Finds();
    return !finds.isEmpty();
}

void TSettingsPaths::showSearchProgress()
{
    if (!m_search)
        return;
    const TModuleSearch::Progress now = m_search->CurrentProgress();
    FSearchedFolders = now.folders;
    Form.LFolder->setToolTip(now.folder);
    // Long paths are shortened in the middle, so the start and the last folder stay readable, and
    // the tool tip has the full path. The width is taken as at least 40 pixels, which leaves some
    // text even for a very narrow label.
    Form.LFolder->setText(
        Form.LFolder->fontMetrics().elidedText(now.folder, Qt::ElideMiddle, qMax(Form.LFolder->width(), 40)));
    Form.LShowFold->setText(QString::number(now.folders));
    Form.LFindText->setText(QString::number(now.finds));
}

// Only asks for the stop and returns at once; SearchModules restores the pages when the thread has
// ended. As it also answers the dialog's finished signal, it must do nothing when no search is
// running.
void TSettingsPaths::BCancelSearchClick()
{
    if (!m_search)
        return;
    FSearchCancelled = true;
    m_search->Cancel();
}

// ===========================================================================
// Picture folders and the screenshot folder

QString TSettingsPaths::BrowseForFolder(const QString &title, const QString &start)
{
    return ChooseFolder(title, start, &Form);
}

void TSettingsPaths::addPictureFolder(const QString &folder, bool subfolders)
{
    // The flag under Qt::UserRole is what counts and what Store reads; the picture only shows it,
    // 3 for searching subfolders and 2 for not, so both must change together.
    auto *item = new QListWidgetItem(BulbPicture(subfolders ? 3 : 2), folder, LBBackPict);
    item->setData(Qt::UserRole, subfolders);
}

void TSettingsPaths::LBBackPictClick()
{
    const bool any = !LBBackPict->selectedItems().isEmpty();
    SBDelPath->setEnabled(any);
    SBSubFolder->setEnabled(any);
    if (!any)
        return;
    // The button's lamp shows the current row's flag, with picture 4 instead of the row's 2 for
    // "off"; no current row counts as "off".
    const QListWidgetItem *item = LBBackPict->currentItem();
    SBSubFolder->setIcon(BulbPicture(item && item->data(Qt::UserRole).toBool() ? 3 : 4));
}

void TSettingsPaths::SBAddPathClick()
{
    QString start;
    if (LBBackPict->count() > 0) {
        // Rows can exist without a current one, and currentItem would then be null two lines on.
        // NoUpdate leaves the selection alone.
        if (LBBackPict->currentRow() < 0)
            LBBackPict->setCurrentRow(0, QItemSelectionModel::NoUpdate);
        start = FileUtils::toSlashes(ExpandDataPath(LBBackPict->currentItem()->text()));
    }
    const QString folder = BrowseForFolder(pathsText(stChoosePictureFolder), start);
    if (folder.isEmpty())
        return;
    // Stored with a trailing slash and in collapsed form, as Store expects, and without subfolders
    // until SBSubFolder is pressed.
    addPictureFolder(CollapseDataPath(FileUtils::withTrailingSlash(folder)), false);
}

void TSettingsPaths::SBDelPathClick()
{
    // From the end, because takeItem moves the later rows up: going forwards, the row after a
    // removed one would be skipped. takeItem also hands the item over to the caller, hence the
    // delete.
    for (int i = LBBackPict->count() - 1; i >= 0; --i)
        if (LBBackPict->item(i)->isSelected())
            delete LBBackPict->takeItem(i);
    LBBackPictClick();
}

// Flips the flag of the current row alone, even when several are selected, and brings the row's
// picture and the button's lamp in line with it.
void TSettingsPaths::SBSubFolderClick()
{
    QListWidgetItem *item = LBBackPict->currentItem();
    if (!item)
        return;
    const bool subfolders = !item->data(Qt::UserRole).toBool();
    item->setData(Qt::UserRole, subfolders);
    item->setIcon(BulbPicture(subfolders ? 3 : 2));
    SBSubFolder->setIcon(BulbPicture(subfolders ? 3 : 4));
}

void TSettingsPaths::PngSBAddScreenShotPathClick()
{
    const QString folder = BrowseForFolder(pathsText(stChooseScreenShotFolder),
                                           FileUtils::toSlashes(ExpandDataPath(EScreenShotFolder->text())));
    if (folder.isEmpty())
        return;
    // Changes only the field; an empty answer above leaves it as it was, and Params gets the
    // folder from Store.
    EScreenShotFolder->setText(CollapseDataPath(FileUtils::withTrailingSlash(folder)));
}
