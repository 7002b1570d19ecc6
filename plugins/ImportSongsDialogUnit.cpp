/*
 * Shows a dialog in which the user ticks songs of a source songbook and picks the songbook to
 * receive them. FillSongs turns the songs of m_source into checkable rows, and FormShow refills
 * the list of destinations at each showing. Ticks lead through CLBImportedSongsClickCheck or
 * setAllChecked to m_checkedCount, which decides whether Ok is enabled. The dialog copies no song
 * itself: it ends with a result code, and CheckedSongs gives the chosen rows. Wheel events over
 * the two lists are caught by an event filter and moved by fixed steps.
 */
#include "plugins/ImportSongsDialogUnit.h"

#include "core/ControlsUnit.h"
#include "core/LocalizeUnit.h"
#include "mainwindow/panels/PluginBaseUnit.h"
#include "modules/ModuleItemUnit.h"
#include "plugins/SongsPlugUnit.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

// Points to the dialog built last; the destructor resets it only while it still points to the one
// being destroyed.
TImportSongsDialogForm *ImportSongsDialogForm = nullptr;

namespace {

constexpr int ClientWidth = 314;
constexpr int ClientHeight = 489;
// Rows the wheel moves the song list by.
constexpr int WheelRows = 3;

QToolButton *glyphButton(QWidget *parent, const char *name, const QString &glyph, const QString &hint)
{
    auto *button = Named(new QToolButton(parent), name);
    button->setText(glyph);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    return button;
}

} // namespace

TImportSongsDialogForm::TImportSongsDialogForm(TClassesList<TModuleItem> *modules, TSongsPluginFrame *owner,
                                               QWidget *parent)
    : QDialog(parent), m_modules(modules), m_owner(owner), m_source(std::make_unique<TModuleItem>())
{
    setObjectName(QStringLiteral("ImportSongsDialogForm"));
    setWindowTitle(QStringLiteral("Экспорт песен в сборник"));
    // Replaces the whole set of window flags, leaving a title and a close button on a window that
    // cannot be resized.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(ClientWidth, ClientHeight);
    m_source->Kind = mkSongbook;

    // The style rule below is tied to this object name, so the gradient does not spread to the
    // labels inside the frame.
    JvGradient2 = Named(new QFrame(this), "JvGradient2");
    // From white to light blue (16701632 = RGB 192, 216, 254).
    JvGradient2->setStyleSheet(QStringLiteral(
        "#JvGradient2 { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #ffffff, stop:1 #c0d8fe); }"));
    Label4 = Named(new QLabel(QStringLiteral("&Исходный сборник:"), JvGradient2), "Label4");
    QFont bold = Label4->font();
    bold.setBold(true);
    Label4->setFont(bold);
    LModuleName = Named(new QLabel(JvGradient2), "LModuleName");
    QFont underlined = LModuleName->font();
    underlined.setUnderline(true);
    LModuleName->setFont(underlined);
    LModuleName->setStyleSheet(QStringLiteral("color: #800080;"));
    auto *header = new QVBoxLayout(JvGradient2);
    header->addWidget(Label4);
    header->addWidget(LModuleName);

    // Created ahead of its label because NewLabel is handed the control; the same order holds for
    // the song list and the search field.
    CBDestModule = Named(new QComboBox(this), "CBDestModule");
    Label1 = NewLabel("Label1", QStringLiteral("&Принимающий сборник:"), this, CBDestModule);
    CLBImportedSongs = Named(new QListWidget(this), "CLBImportedSongs");
    // With one scroll step per row the bar's value counts rows, which wheel() depends on.
    CLBImportedSongs->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // The header's access key leads to the source's songs.
    Label4->setBuddy(CLBImportedSongs);
    Label2 = NewLabel("Label2", QStringLiteral("&Экспортируемые песни:"), this, CLBImportedSongs);
    PngSBSelAll = glyphButton(this, "PngSBSelAll", QStringLiteral("☑"), QStringLiteral("Выделить все песни"));
    PngSBSelNone =
        glyphButton(this, "PngSBSelNone", QStringLiteral("☐"), QStringLiteral("Снять выделение со всех песен"));
    ESearchSong = Named(new QLineEdit(this), "ESearchSong");
    Label3 = NewLabel("Label3", QStringLiteral("&Поиск песни:"), this, ESearchSong);
    PngSBSearchNext = glyphButton(this, "PngSBSearchNext", QStringLiteral("▼"), QStringLiteral("Искать следующее"));
    PngSBSearchPrev = glyphButton(this, "PngSBSearchPrev", QStringLiteral("▲"), QStringLiteral("Искать предыдущее"));
    PngBBOk = Named(new QPushButton(QStringLiteral("&Ок"), this), "PngBBOk");
    PngBBOk->setToolTip(QStringLiteral("Экспортировать песни в сборник"));
    PngBBOk->setDefault(true);
    // Nothing is ticked yet. Later the button follows m_checkedCount.
    PngBBOk->setEnabled(false);
    PngBBCancel = Named(new QPushButton(QStringLiteral("&Отменить"), this), "PngBBCancel");
    PngBBCancel->setToolTip(QStringLiteral("Отменить импорт"));

    auto *listHead = new QHBoxLayout;
    listHead->addWidget(Label2, 1);
    listHead->addWidget(PngSBSelAll);
    listHead->addWidget(PngSBSelNone);
    auto *search = new QHBoxLayout;
    search->addWidget(ESearchSong, 1);
    search->addWidget(PngSBSearchNext);
    search->addWidget(PngSBSearchPrev);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(PngBBOk);
    buttons->addWidget(PngBBCancel);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 8);
    column->addWidget(JvGradient2);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(8, 0, 8, 0);
    body->addWidget(Label1);
    body->addWidget(CBDestModule);
    body->addLayout(listHead);
    body->addWidget(CLBImportedSongs, 1);
    body->addWidget(Label3);
    body->addLayout(search);
    body->addLayout(buttons);
    column->addLayout(body, 1);

    connect(PngSBSelAll, &QToolButton::clicked, this, [this] { PngSBSelAllClick(); });
    connect(PngSBSelNone, &QToolButton::clicked, this, [this] { PngSBSelNoneClick(); });
    // Fires on programmatic changes of a row as well, which is why FillSongs and setAllChecked
    // block the list's signals.
    connect(CLBImportedSongs, &QListWidget::itemChanged, this, [this] { CLBImportedSongsClickCheck(); });
    connect(ESearchSong, &QLineEdit::textChanged, this, [this] { ESearchSongChange(); });
    connect(PngSBSearchNext, &QToolButton::clicked, this, [this] { PngSBSearchNextClick(); });
    connect(PngSBSearchPrev, &QToolButton::clicked, this, [this] { PngSBSearchPrevClick(); });
    // 1 equals QDialog::Accepted. Cancel ends with 2, while Escape or the close button gives
    // QDialog::Rejected, 0; a caller should therefore test for 1 and not for "not 0".
    connect(PngBBOk, &QPushButton::clicked, this, [this] { done(1); });
    connect(PngBBCancel, &QPushButton::clicked, this, [this] { done(2); });
    for (QWidget *control : {static_cast<QWidget *>(CBDestModule), static_cast<QWidget *>(CLBImportedSongs)})
        control->installEventFilter(this);
    // Mouse events over a scroll area go to its viewport, so filtering the list alone would miss
    // the wheel over the rows.
    CLBImportedSongs->viewport()->installEventFilter(this);

    // Done last, when the widgets and their texts exist.
    if (Localize)
        Localize->LocalizeForm(this);
    ImportSongsDialogForm = this;
}

TImportSongsDialogForm::~TImportSongsDialogForm()
{
    // A newer dialog may have taken over the global pointer, and it must keep it.
    if (ImportSongsDialogForm == this)
        ImportSongsDialogForm = nullptr;
    TPluginFrame::ClearTopDialog(this);
}

// Rebuilds the rows from m_source and drops earlier ticks. Run it again after the songs of
// m_source change: showing the dialog refreshes only the destinations.
void TImportSongsDialogForm::FillSongs()
{
    // Without this each new row would set off a recount of the entire list.
    const QSignalBlocker block(CLBImportedSongs);
    CLBImportedSongs->clear();
    for (qsizetype i = 0; i < m_source->Songs->Count(); ++i) {
        // Rows count from 1, so song 0 shows as "1 - Title". The title is inserted last, so a "%1"
        // inside it stays plain text. The list given as parent takes ownership of the row.
        auto *row = new QListWidgetItem(QStringLiteral("%1 - %2").arg(i + 1).arg(m_source->Songs->Get(i)->Title),
                                        CLBImportedSongs);
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(Qt::Unchecked);
    }
    // Reset by hand, since the blocked signals cannot do it.
    m_checkedCount = 0;
    PngBBOk->setEnabled(false);
    LModuleName->setText(m_source->Name + QStringLiteral(" (") + m_source->ShortName + QLatin1Char(')'));
}

QList<int> TImportSongsDialogForm::CheckedSongs() const
{
    // FillSongs makes one row per song in the same order, so a row number is also the song's index
    // in m_source. The result is ascending, and empty when nothing is ticked.
    QList<int> rows;
    for (int row = 0; row < CLBImportedSongs->count(); ++row)
        if (CLBImportedSongs->item(row)->checkState() == Qt::Checked)
            rows.append(row);
    return rows;
}

void TImportSongsDialogForm::showEvent(QShowEvent *event)
{
    // Centred at the first showing only, so a dialog that is hidden and shown again stays where
    // the user moved it.
    if (!m_placed) {
        m_placed = true;
        CentreOnScreen(this);
    }
    FormShow();
    QDialog::showEvent(event);
}

void TImportSongsDialogForm::FormShow()
{
    // Keeps the index changes caused by clearing and refilling from being signalled as a choice of
    // the user.
    const QSignalBlocker block(CBDestModule);
    CBDestModule->clear();
    // A null module still gets a row, an empty one, so that a combo box index remains equal to the
    // module's index.
    if (m_modules)
        for (const TModuleItem *module : *m_modules)
            CBDestModule->addItem(module ? module->Name + QStringLiteral(" (") + module->ShortName + QLatin1Char(')')
                                         : QString());
    // Preselects the owner's current module; -1 leaves nothing selected.
    CBDestModule->setCurrentIndex(m_owner ? m_owner->FModuleIndex : -1);
    CLBImportedSongs->setFocus();
    TPluginFrame::SetTopDialog(this);
}

void TImportSongsDialogForm::setAllChecked(bool checked)
{
    {
        // Blocked for the loop alone: otherwise each of n rows would trigger a recount over n
        // rows. The count and the button are then set once below.
        const QSignalBlocker block(CLBImportedSongs);
        for (int row = 0; row < CLBImportedSongs->count(); ++row)
            CLBImportedSongs->item(row)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
    m_checkedCount = checked ? CLBImportedSongs->count() : 0;
    PngBBOk->setEnabled(m_checkedCount > 0);
}

void TImportSongsDialogForm::PngSBSelAllClick()
{
    setAllChecked(true);
}

void TImportSongsDialogForm::PngSBSelNoneClick()
{
    setAllChecked(false);
}

void TImportSongsDialogForm::CLBImportedSongsClickCheck()
{
    // Recounts from the rows because itemChanged does not tell what changed; adding or subtracting
    // one could drift from the real ticks.
    m_checkedCount = int(CheckedSongs().size());
    PngBBOk->setEnabled(m_checkedCount > 0);
    CLBImportedSongs->viewport()->update();
}

// Looks for the search text from row `from` on, ignoring case, in steps of 1 or -1, and returns
// the row or -1. It does not wrap around, and a start outside the list ends the loop at once. The
// row text includes its number, so "12" finds "12 - ..." as well as "112 - ...".
int TImportSongsDialogForm::findRow(int from, int step) const
{
    const QString text = ESearchSong->text().toLower();
    // Each row contains the empty text, so without this test an empty field would jump to the
    // starting row.
    if (text.isEmpty())
        return -1;
    for (int row = from; row >= 0 && row < CLBImportedSongs->count(); row += step)
        if (CLBImportedSongs->item(row)->text().toLower().contains(text))
            return row;
    return -1;
}

void TImportSongsDialogForm::selectRow(int row)
{
    // Without a match the current row stays as it is.
    if (row >= 0)
        CLBImportedSongs->setCurrentRow(row);
}

void TImportSongsDialogForm::ESearchSongChange()
{
    // Starts at the top after each edit, so a changed text can also lead to a row above the
    // current one.
    selectRow(findRow(0, 1));
}

void TImportSongsDialogForm::PngSBSearchNextClick()
{
    // Starting one further on keeps the current match from being found again. With no current row,
    // -1 + 1 starts at row 0; on the last row the start lies past the end and nothing moves.
    selectRow(findRow(CLBImportedSongs->currentRow() + 1, 1));
}

void TImportSongsDialogForm::PngSBSearchPrevClick()
{
    // From row 5 the search runs 4, 3 and so on to 0. The lower bound makes row 0, or no current
    // row, start at 0.
    selectRow(findRow(qMax(CLBImportedSongs->currentRow() - 1, 0), -1));
}

void TImportSongsDialogForm::MouseEnter(QWidget *control)
{
    m_wheelControl = control;
}

void TImportSongsDialogForm::MouseLeave(QWidget *control)
{
    // Cleared only by the control that still holds it, so a late leave event cannot undo the entry
    // into the other list.
    if (m_wheelControl == control)
        m_wheelControl = nullptr;
}

void TImportSongsDialogForm::wheel(int step)
{
    if (m_wheelControl == CLBImportedSongs) {
        // The list scrolls per row, so the bar's value is the top row (kept
        // in range by the bar).
        QScrollBar *bar = CLBImportedSongs->verticalScrollBar();
        // One step moves three rows: from top row 10, a step of -1 gives 7.
        bar->setValue(bar->value() + step * WheelRows);
    } else if (m_wheelControl == CBDestModule) {
        // The combo box moves by one entry and stops at both ends. With nothing selected (-1), a
        // step down selects entry 0, while a step up gives -2 and is ignored.
        const int row = CBDestModule->currentIndex() + step;
        if (row >= 0 && row < CBDestModule->count())
            CBDestModule->setCurrentIndex(row);
    }
}

void TImportSongsDialogForm::FormMouseWheelUp()
{
    wheel(-1);
}

void TImportSongsDialogForm::FormMouseWheelDown()
{
    wheel(1);
}

bool TImportSongsDialogForm::eventFilter(QObject *watched, QEvent *event)
{
    // The viewport stands for its list, so the methods below deal with just the two controls.
    QWidget *control = watched == CLBImportedSongs->viewport() ? CLBImportedSongs : qobject_cast<QWidget *>(watched);
    switch (event->type()) {
    case QEvent::Enter:
        MouseEnter(control);
        break;
    case QEvent::Leave:
        MouseLeave(control);
        break;
    case QEvent::Wheel:
        if (control == CLBImportedSongs || control == CBDestModule) {
            // Makes the control under the wheel the target even if no enter event came before.
            MouseEnter(control);
            const auto *wheelEvent = static_cast<QWheelEvent *>(event);
            // Only the sign counts: one event is one step, whatever its size. A purely horizontal
            // movement has y = 0 and scrolls nothing.
            if (wheelEvent->angleDelta().y() > 0)
                FormMouseWheelUp();
            else if (wheelEvent->angleDelta().y() < 0)
                FormMouseWheelDown();
            // Consumes the event; otherwise the control's own wheel handling would move it a
            // second time.
            return true;
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}
