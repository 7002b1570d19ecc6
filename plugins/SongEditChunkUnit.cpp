/*
 * Edits one song part, its name, alignment and text, while the owning panel previews it. User
 * changes arrive in handlers such as CBNameChange and MBodyChange, which update the save button
 * and pass the caption or text to m_owner. Code that fills the widgets itself blocks their signals
 * and calls a handler or the preview only where wanted. Nothing is stored here: the dialog ends
 * with result 1 or 2, and its contents stay readable through Text and Align. While shown, it is
 * registered as the top dialog of TPluginFrame.
 */
#include "plugins/SongEditChunkUnit.h"

#include "core/ControlsUnit.h"
#include "core/LocalizeUnit.h"
#include "core/TextUnit.h"
#include "core/TranslateHookUnit.h"
#include "mainwindow/panels/PluginBaseUnit.h"
#include "platform/MonitorsUnit.h"
#include "plugins/SongsPlugUnit.h"
#include "plugins/SongbookEditUnit.h"

#include <QAbstractItemView>
#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <climits>
#include <tuple>

namespace {

constexpr int ChunkEditorWidth = 385;
constexpr int ChunkEditorHeight = 261;
// The column the editor is centred on: this wide, this far into the panel.
constexpr int PlacementColumn = 320;
constexpr int PlacementIndent = 12;

const QString ChunksNameSection = QStringLiteral("ChunksName");

QLabel *boldLabel(const char *name, const QString &caption, QWidget *parent, QWidget *buddy)
{
    QLabel *label = NewLabel(name, caption, parent, buddy);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

// The bar must already have a layout, because the button is added to it here. Without a focus
// policy the button leaves the keyboard focus in the memo when clicked.
QToolButton *PartBarButton(QWidget *bar, const char *name, const QString &glyph, const QString &hint)
{
    auto *b = Named(new QToolButton(bar), name);
    b->setText(glyph);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    bar->layout()->addWidget(b);
    return b;
}

std::array<QToolButton *, 4> AddAlignButtons(QWidget *bar)
{
    const std::array<QToolButton *, 4> buttons = {
        PartBarButton(bar, "TBAlignDefault", QStringLiteral("▤"), QStringLiteral("Выравнивание по умолчанию")),
        PartBarButton(bar, "TBAlignLeft", QStringLiteral("⇤"), QStringLiteral("Выравнивание по левому краю")),
        PartBarButton(bar, "TBAlignCenter", QStringLiteral("↔"), QStringLiteral("Выравнивание по центру")),
        PartBarButton(bar, "TBAlignRight", QStringLiteral("⇥"), QStringLiteral("Выравнивание по правому краю")),
    };
    // The tags are the alignment values that Align returns and the preview receives. They don't
    // follow the button order: centre, the third button, is 3 and right, the fourth, is 2.
    const int tags[] = {0, 1, 3, 2};
    // A button group is exclusive by default, so checking one button releases the others.
    auto *group = new QButtonGroup(bar);
    for (size_t i = 0; i < buttons.size(); ++i) {
        buttons[i]->setCheckable(true);
        buttons[i]->setProperty("Tag", tags[i]);
        group->addButton(buttons[i]);
    }
    return buttons;
}

// Places the dialog above the origin, centred on the column. With origin (100, 400) and size 385 x
// 261, left is 100 + 12 - 65 / 2 = 80 and top is 400 - 261 = 139.
QPoint PartEditorPosition(const QPoint &origin, const QSize &size, const QRect &workArea)
{
    // C++ division truncates toward zero, as the placement wants for a
    // dialog narrower than the column.
    int left = origin.x() + PlacementIndent - (size.width() - PlacementColumn) / 2;
    // Near the top of the screen the dialog covers the origin rather than starting above 0.
    const int top = qMax(0, origin.y() - size.height());
    const int right = workArea.x() + workArea.width();
    // An empty work area means the screen is not known, so nothing is shifted. With a right edge
    // of 1920, a dialog 385 wide starts at 1535 at the latest.
    if (!workArea.isEmpty() && left + size.width() > right)
        left = right - size.width();
    return QPoint(left, top);
}

// Pasted and dropped text both come through here, so tabs are dealt with on either way in;
// MBodyKeyDown keeps the Tab key out.
void TPartMemo::insertFromMimeData(const QMimeData *source)
{
    if (!source || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    QMimeData plain;
    plain.setText(RemoveTabs(source->text()));
    QPlainTextEdit::insertFromMimeData(&plain);
}

TSongEditChunkForm::TSongEditChunkForm(TPluginFrame *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_owner(owner)
{
    setObjectName(QStringLiteral("SongEditChunkForm"));
    setFixedSize(ChunkEditorWidth, ChunkEditorHeight);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 6, 8, 8);
    column->setSpacing(4);

    CBName = Named(new QComboBox(this), "CBName");
    CBName->setEditable(true);
    CBName->setInsertPolicy(QComboBox::NoInsert);
    auto *songRow = new QHBoxLayout;
    LSongName = Named(new QLabel(this), "LSongName");
    SetControlColor(LSongName, QPalette::WindowText, QColor(128, 0, 128));
    QFont underlined = LSongName->font();
    underlined.setUnderline(true);
    LSongName->setFont(underlined);
    Label1 = boldLabel("Label1", QStringLiteral("&Песня:"), this, CBName);
    songRow->addWidget(Label1);
    songRow->addWidget(LSongName, 1);
    column->addLayout(songRow);

    Label2 = boldLabel("Label2", QStringLiteral("&Название части:"), this, CBName);
    column->addWidget(Label2);
    column->addWidget(CBName);

    TBTextEdit = Named(new QWidget(this), "TBTextEdit");
    auto *bar = new QHBoxLayout(TBTextEdit);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(0);
    // tie assigns by position, so these members must stand in the order of the array in
    // AddAlignButtons. tuple_cat turns that array into a tuple that tie accepts.
    std::tie(TBAlignDefault, TBAlignLeft, TBAlignCenter, TBAlignRight) = std::tuple_cat(AddAlignButtons(TBTextEdit));
    // setChecked does not send clicked, so SetAlign can check a button without changing the
    // preview.
    for (QToolButton *b : {TBAlignDefault, TBAlignLeft, TBAlignCenter, TBAlignRight})
        connect(b, &QToolButton::clicked, this, [this, b] { TBAlignClick(b); });
    TBAlignDefault->setChecked(true);
    auto *line = new QFrame(TBTextEdit);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    bar->addWidget(line);
    TBFormat = PartBarButton(TBTextEdit, "TBFormat", QStringLiteral("¶"));
    TBUnformat = PartBarButton(TBTextEdit, "TBUnformat", QStringLiteral("⌫"));
    PMTextFormat = Named(new QMenu(this), "PMTextFormat");
    NFormatByLiters = Named(PMTextFormat->addAction(SongsTextMessages.value(smFormatByLiters)), "NFormatByLiters");
    NFormatByOptimalSize =
        Named(PMTextFormat->addAction(SongsTextMessages.value(smFormatOptimal)), "NFormatByOptimalSize");
    TBFormat->setMenu(PMTextFormat);
    TBFormat->setPopupMode(QToolButton::MenuButtonPopup);
    bar->addStretch(1);
    column->addWidget(TBTextEdit);

    MBody = Named(new TPartMemo(this), "MBody");
    MBody->setLineWrapMode(QPlainTextEdit::NoWrap);
    SetControlColor(MBody, QPalette::Text, QColor(0, 0, 128));
    Label6 = boldLabel("Label6", QStringLiteral("&Текст:"), this, MBody);
    column->addWidget(Label6);
    column->addWidget(MBody, 1);

    BBSave = Named(new QPushButton(QStringLiteral("&Ок"), this), "BBSave");
    BBSave->setToolTip(QStringLiteral("Сохранить изменения (Ctrl + Enter)"));
    BBSave->setDefault(true);
    BBSave->setEnabled(false);
    BBCancel = Named(new QPushButton(QStringLiteral("&Отменить"), this), "BBCancel");
    BBCancel->setToolTip(QStringLiteral("Отменить изменения (Esc)"));
    // Without this the button would become the default when focused, and Enter would cancel
    // instead of going to Ok.
    BBCancel->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BBSave);
    buttons->addWidget(BBCancel);
    column->addLayout(buttons);

    ActionCtrlF12 = Named(new QAction(this), "ActionCtrlF12");
    ActionCtrlF12->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F12));
    addAction(ActionCtrlF12);

    connect(CBName, &QComboBox::editTextChanged, this, [this] { CBNameChange(); });
    // activated comes only from the user's own choice in the list, so filling the box by code
    // never moves the focus.
    connect(CBName, &QComboBox::activated, this, [this] { CBNameCloseUp(); });
    connect(MBody, &QPlainTextEdit::textChanged, this, [this] { MBodyChange(); });
    connect(NFormatByLiters, &QAction::triggered, this, [this] { NFormatByLitersClick(); });
    connect(NFormatByOptimalSize, &QAction::triggered, this, [this] { NFormatByOptimalSizeClick(); });
    connect(TBUnformat, &QToolButton::clicked, this, [this] { TBUnformatClick(); });
    connect(BBSave, &QPushButton::clicked, this, [this] { BBSaveClick(); });
    connect(BBCancel, &QPushButton::clicked, this, [this] { BBCancelClick(); });
    connect(ActionCtrlF12, &QAction::triggered, this, [this] { ActionCtrlF12Execute(); });
    // Shows the keys to MBodyKeyDown before the memo handles them.
    MBody->installEventFilter(this);

    // FormCreate
    UpdateMemoScrollBars(MBody);
    // Comes before fillNameBox, which copies SongPartLabels into the box.
    LoadChunkLabels();
    fillNameBox();
}

// A dialog destroyed while visible is hidden by the base destructor, when hideEvent no longer
// reaches this class, so the top dialog is cleared here as well.
TSongEditChunkForm::~TSongEditChunkForm()
{
    TPluginFrame::ClearTopDialog(this);
}

// Prepares the dialog for a new part: first label, default alignment, empty text. The signals are
// blocked, so the preview is not touched until FormShow or the next edit.
void TSongEditChunkForm::Reset()
{
    {
        const QSignalBlocker block(CBName);
        CBName->setCurrentIndex(-1);
        CBName->setCurrentIndex(0);
    }
    SetAlign(0);
    {
        const QSignalBlocker block(MBody);
        MBody->clear();
    }
    UpdateMemoScrollBars(MBody);
    // Set by hand, since updateSaveButton would enable the button as soon as the box shows a
    // label.
    BBSave->setEnabled(false);
}

// Without Localize the labels stay as they are. SongPartLabels is shared, so loading it here also
// changes what other code reads from it.
void TSongEditChunkForm::LoadChunkLabels()
{
    if (!Localize)
        return;
    Localize->LocalizeForm(this);
    Localize->LocalizeMessages(this, ChunksNameSection, &SongPartLabels);
}

void TSongEditChunkForm::fillNameBox()
{
    const QSignalBlocker block(CBName);
    // Saved first because clearing and refilling the box overwrites the edit text; refreshing the
    // labels must not lose a typed name.
    const QString typed = CBName->currentText();
    CBName->clear();
    for (const QString &label : SongPartLabels) {
        if (label == EndOfMessages)
            break;
        CBName->addItem(label);
    }
    // The first item added to an empty box becomes current; this undoes that before the typed text
    // is put back.
    CBName->setCurrentIndex(-1);
    CBName->setEditText(typed);
}

void TSongEditChunkForm::RefreshPreview()
{
    if (!m_owner)
        return;
    // The memo's lines are passed on as one string joined by JoinLinesWithBars, and the preview
    // goes back to its first page after each change.
    m_owner->SetPreviewText(JoinLinesWithBars(Text().split(QLatin1Char('\n'))));
    m_owner->SetPreviewPage(0);
}

int TSongEditChunkForm::Align() const
{
    // The format buttons share the bar but are not checkable, so only the alignment buttons can
    // match. With none checked the result is 0, the default alignment.
    for (const QToolButton *b : TBTextEdit->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly))
        if (b->isCheckable() && b->isChecked())
            return b->property("Tag").toInt();
    return 0;
}

// A value that matches no tag leaves the present choice as it is.
void TSongEditChunkForm::SetAlign(int align)
{
    for (QToolButton *b : {TBAlignDefault, TBAlignLeft, TBAlignCenter, TBAlignRight})
        if (b->property("Tag").toInt() == align)
            b->setChecked(true);
}

QString TSongEditChunkForm::Text() const
{
    return MBody->toPlainText();
}

void TSongEditChunkForm::updateSaveButton()
{
    // A name alone or a text alone is enough to save.
    BBSave->setEnabled(!MBody->document()->isEmpty() || !CBName->currentText().isEmpty());
}

void TSongEditChunkForm::CBNameChange()
{
    updateSaveButton();
    if (m_owner)
        m_owner->SetPreviewCaption(CBName->currentText());
}

void TSongEditChunkForm::CBNameCloseUp()
{
    MBody->setFocus();
}

void TSongEditChunkForm::CBNameDropDown() {}

void TSongEditChunkForm::MBodyChange()
{
    updateSaveButton();
    UpdateMemoScrollBars(MBody);
    RefreshPreview();
}

void TSongEditChunkForm::TBAlignClick(QToolButton *button)
{
    if (!button)
        return;
    // Needed because a click on an already checked button must leave it checked, also when this is
    // called without a click.
    button->setChecked(true);
    if (m_owner)
        m_owner->SetPreviewAlign(button->property("Tag").toInt());
    RefreshPreview();
}

// With the signals blocked the handler runs exactly once, by the call at the end. setPlainText
// also resets the undo history, so Ctrl+Z does not bring the former text back.
void TSongEditChunkForm::setMemoText(const QString &stored)
{
    {
        const QSignalBlocker block(MBody);
        MBody->setPlainText(PartTextForEditor(stored));
    }
    MBodyChange();
}

void TSongEditChunkForm::NFormatByLitersClick()
{
    setMemoText(FormatTextByCapitals(Text()));
}

void TSongEditChunkForm::NFormatByOptimalSizeClick()
{
    // Goes from the editor form to the stored form, formats that in place, and lets setMemoText
    // convert it back.
    QString text = PartTextFromEditor(Text());
    FormatPartByOptimalSize(m_owner, text);
    setMemoText(text);
}

void TSongEditChunkForm::TBUnformatClick()
{
    // Asks first, because the replaced text can't be undone in the memo.
    if (ShowMessageBox(SongsTextMessages.value(smUnformatPartQuery), SongsTextMessages.value(smUnformatPartCaption),
                       MsgIcon::Question, MsgButtons::YesNo, this) != mrYes)
        return;
    setMemoText(UnformatText(Text()));
}

void TSongEditChunkForm::BBSaveClick()
{
    const QString text = Text();
    // The stripped text goes back into the memo, so Text gives the same after closing. The signals
    // are blocked to spare the preview a refresh just before the dialog ends.
    const QString stripped = StripTrailingLineBreak(text);
    if (stripped != text) {
        const QSignalBlocker block(MBody);
        MBody->setPlainText(stripped);
    }
    done(1);
}

void TSongEditChunkForm::BBCancelClick()
{
    done(2);
}

// QDialog sends Esc and the close button here; its own version would end with 0 instead of the 2
// used for cancelling.
void TSongEditChunkForm::reject()
{
    done(2);
}

void TSongEditChunkForm::ActionCtrlF12Execute()
{
    bool current = false;
    // The texts are read again only if the call succeeds and also sets the flag.
    if (!ShowTranslateEditor(this, current) || !current)
        return;
    LocalizeTexts();
}

// The labels have to be loaded before the box is refilled from them.
void TSongEditChunkForm::LocalizeTexts()
{
    LoadChunkLabels();
    NFormatByLiters->setText(SongsTextMessages.value(smFormatByLiters));
    NFormatByOptimalSize->setText(SongsTextMessages.value(smFormatOptimal));
    fillNameBox();
}

// Returns false for a key the memo must not get; eventFilter then swallows it.
bool TSongEditChunkForm::MBodyKeyDown(QKeyEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier)
        m_ctrlDown = true;
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return false;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Ctrl+Enter saves only while the button is enabled; otherwise Enter goes on to the memo
        // as usual.
        if (m_ctrlDown && (event->modifiers() & Qt::ControlModifier) && BBSave->isEnabled()) {
            BBSaveClick();
            return false;
        }
        return true;
    case Qt::Key_Escape:
        BBCancelClick();
        return false;
    default:
        return true;
    }
}

void TSongEditChunkForm::MBodyKeyUp(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Control)
        m_ctrlDown = false;
}

// Returning true stops the event. Key releases are only noted and still reach the memo.
bool TSongEditChunkForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == MBody) {
        if (event->type() == QEvent::KeyPress && !MBodyKeyDown(static_cast<QKeyEvent *>(event)))
            return true;
        if (event->type() == QEvent::KeyRelease)
            MBodyKeyUp(static_cast<QKeyEvent *>(event));
    }
    return QDialog::eventFilter(watched, event);
}

// Runs on every show, so labels, position and preview are renewed each time the dialog is reused.
void TSongEditChunkForm::showEvent(QShowEvent *event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TSongEditChunkForm::hideEvent(QHideEvent *event)
{
    FormHide();
    QDialog::hideEvent(event);
}

void TSongEditChunkForm::FormShow()
{
    // The memo and the name box show Unicode whatever the songbook's charset,
    // so they keep the dialog's font.
    NFormatByLiters->setText(SongsTextMessages.value(smFormatByLiters));
    NFormatByOptimalSize->setText(SongsTextMessages.value(smFormatOptimal));
    fillNameBox();
    MBody->setFocus();
    if (m_owner) {
        // Stands for "no origin": if the panel returns this point, the dialog stays where it is.
        const QPoint none(INT_MIN, INT_MIN);
        QPoint origin = none;
        if (m_owner->GetDialogOrigin(origin) != none)
            move(PartEditorPosition(origin, frameGeometry().size(), Monitors::PrimaryWorkArea()));
        // Text set while signals were blocked has not reached the preview yet, so text and caption
        // are sent here.
        RefreshPreview();
        m_owner->SetPreviewCaption(CBName->currentText());
    }
    TPluginFrame::SetTopDialog(this);
}

// Undoes the SetTopDialog call of FormShow.
void TSongEditChunkForm::FormHide()
{
    TPluginFrame::ClearTopDialog(this);
}
