/*
 * Builds one dialog that serves two kinds of record, each for editing or only for viewing. The
 * constructor makes all the widgets once, and SetMode then chooses the title, labels, stacked page
 * and buttons for the record at hand, taking its texts from a table indexed by
 * TSongEditNameMessage. SetMode has to run before the dialog is shown, because FormShow picks the
 * focus from the read-only state it leaves. The buttons and Esc finish through done with 1 or 2,
 * and from show to hide the dialog is registered with TPluginFrame as the top dialog.
 */
#include "plugins/SongEditNameUnit.h"

#include "core/CaptionUnit.h"
#include "core/ControlsUnit.h"
#include "core/LocalizeUnit.h"
#include "core/TranslateHookUnit.h"
#include "mainwindow/panels/PluginBaseUnit.h"
#include "plugins/SongbookEditUnit.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

// The position of each text is its TSongEditNameMessage value, so entry 1 is what value(enSong)
// returns. A new text goes just before the end mark together with a new enumerator; one inserted
// higher up would shift the texts after it.
QStringList SongEditNameTextMessages = {
    QStringLiteral("Редактирование атрибутов"),
    QStringLiteral("песни"),
    QStringLiteral("сборника"),
    QStringLiteral("&Заголовок:"),
    QStringLiteral("&Название:"),
    QStringLiteral("&Музыка:"),
    QStringLiteral("&Коротк.Назв.:"),
    QStringLiteral("&Слова:"),
    QStringLiteral("&CopyRight:"),
    QStringLiteral("Просмотр атрибутов"),
    QStringLiteral("ENDOFMESSAGES"),
};

QStringList SongEditNameErrorMessages = {
    QStringLiteral("Внутренняя ошибка"),
    QStringLiteral("ENDOFMESSAGES"),
};

namespace {

constexpr int NameEditorWidth = 385;
constexpr int NameEditorHeight = 289;

QPushButton *nameEditButton(QWidget *parent, const char *name, const QString &caption, const QString &hint)
{
    auto *b = Named(new QPushButton(caption, parent), name);
    b->setToolTip(hint);
    return b;
}

} // namespace

// The flag has to change before the text is rebuilt, since textFromDateTime reads it. The line
// edit is written directly because the value itself has not changed and Qt has no reason to redraw
// it. After SetShowDate(false) Text() is empty while dateTime() still returns the old date.
void TDatePicker::SetShowDate(bool show)
{
    if (show == m_show)
        return;
    m_show = show;
    lineEdit()->setText(textFromDateTime(dateTime()));
}

QString TDatePicker::Text() const
{
    return lineEdit()->text();
}

// QDateTimeEdit calls this override whenever it formats its value, so a date set while the picker
// is blank stays hidden until SetShowDate(true).
QString TDatePicker::textFromDateTime(const QDateTime &value) const
{
    return m_show ? QDateTimeEdit::textFromDateTime(value) : QString();
}

TSongEditNameForm::TSongEditNameForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SongEditNameForm"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    resize(NameEditorWidth, NameEditorHeight);

    auto *grid = new QGridLayout;
    ETitle = Named(new QLineEdit(this), "ETitle");
    EAltTitle = Named(new QLineEdit(this), "EAltTitle");
    EComposer = Named(new QLineEdit(this), "EComposer");
    EPoet = Named(new QLineEdit(this), "EPoet");
    Label2 = NewLabel("Label2", SongEditNameTextMessages.value(enTitle), this, ETitle);
    Label1 = NewLabel("Label1", QStringLiteral("&Альтернат. название:"), this, EAltTitle);
    Label3 = NewLabel("Label3", SongEditNameTextMessages.value(enMusic), this, EComposer);
    Label4 = NewLabel("Label4", SongEditNameTextMessages.value(enWords), this, EPoet);
    // The rows follow this list and not the label numbers: Label2 with the title stands above
    // Label1.
    const std::pair<QLabel *, QWidget *> rows[] = {
        {Label2, ETitle}, {Label1, EAltTitle}, {Label3, EComposer}, {Label4, EPoet}};
    int row = 0;
    for (const auto &[label, edit] : rows) {
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row++, 1);
    }

    CBDate = Named(new QCheckBox(this), "CBDate");
    DTPDate = Named(new TDatePicker(this), "DTPDate");
    DTPDate->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    DTPDate->setCalendarPopup(true);
    // Starts disabled to match the unticked CBDate; CBDateClick and SetMode change it later.
    DTPDate->setEnabled(false);
    Label5 = NewLabel("Label5", QStringLiteral("&Дата:"), this, CBDate);
    auto *dateRow = new QHBoxLayout;
    dateRow->addWidget(CBDate);
    dateRow->addWidget(DTPDate, 1);
    grid->addWidget(Label5, row, 0);
    grid->addLayout(dateRow, row++, 1);

    MNote = Named(new QPlainTextEdit(this), "MNote");
    MNote->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Label6 = NewLabel("Label6", QStringLiteral("&Заметки:"), this, MNote);
    grid->addWidget(Label6, row, 0, Qt::AlignTop);
    grid->addWidget(MNote, row++, 1);
    // The row counter has already moved on: the four edits took rows 0 to 3, the date 4 and the
    // note 5, so row is 6 here and row - 1 gives the spare height to the note.
    grid->setRowStretch(row - 1, 1);

    NExt = Named(new QStackedWidget(this), "NExt");
    auto *songPage = Named(new QWidget(NExt), "Song");
    auto *songRow = new QHBoxLayout(songPage);
    songRow->setContentsMargins(0, 0, 0, 0);
    ETune = Named(new QLineEdit(songPage), "ETune");
    Label7 = NewLabel("Label7", QStringLiteral("&Тональность:"), songPage, ETune);
    songRow->addWidget(Label7);
    songRow->addWidget(ETune, 1);
    auto *modulePage = Named(new QWidget(NExt), "Module");
    auto *moduleRow = new QHBoxLayout(modulePage);
    moduleRow->setContentsMargins(0, 0, 0, 0);
    CBCharSet = Named(new QComboBox(modulePage), "CBCharSet");
    for (const TSongbookCharset &charset : SongbookCharsets)
        CBCharSet->addItem(QString::fromLatin1(charset.Name));
    // No charset until the owner gives the songbook's: a charset is no
    // text of a language file, which would choose it again whenever the
    // dialog is translated.
    CBCharSet->setCurrentIndex(-1);
    Label8 = NewLabel("Label8", QStringLiteral("Кодировка:"), modulePage, CBCharSet);
    moduleRow->addWidget(Label8);
    moduleRow->addWidget(CBCharSet, 1);
    // SetMode selects these pages by index, 0 for a song and 1 for a songbook, so the order of the
    // two calls matters.
    NExt->addWidget(songPage);
    NExt->addWidget(modulePage);
    grid->addWidget(NExt, row++, 0, 1, 2);

    BBSave = nameEditButton(this, "BBSave", QStringLiteral("&Ок"), QStringLiteral("Сохранить"));
    BBSave->setDefault(true);
    BBSave->setEnabled(false);
    BBCancel = nameEditButton(this, "BBCancel", QStringLiteral("&Отменить"), QStringLiteral("Не сохранять"));
    BBClose = nameEditButton(this, "BBClose", QStringLiteral("&Ок"), QStringLiteral("Закрыть"));
    BBClose->hide();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BBSave);
    buttons->addWidget(BBCancel);
    buttons->addWidget(BBClose);

    auto *column = new QVBoxLayout(this);
    column->addLayout(grid, 1);
    column->addLayout(buttons);

    ActionCtrlF12 = Named(new QAction(this), "ActionCtrlF12");
    ActionCtrlF12->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F12));
    addAction(ActionCtrlF12);

    // textChanged fires for setText as well as for typing, so filling in the title from code also
    // enables BBSave.
    connect(ETitle, &QLineEdit::textChanged, this, [this] { ETitleChange(); });
    connect(EAltTitle, &QLineEdit::textChanged, this, [this] { ETitleChange(); });
    // clicked is not emitted by setChecked, so code that sets the box itself must call CBDateClick
    // to bring the picker into line.
    connect(CBDate, &QCheckBox::clicked, this, [this] { CBDateClick(); });
    connect(BBSave, &QPushButton::clicked, this, [this] { BBSaveClick(); });
    connect(BBClose, &QPushButton::clicked, this, [this] { BBSaveClick(); });
    connect(BBCancel, &QPushButton::clicked, this, [this] { BBCancelClick(); });
    connect(ActionCtrlF12, &QAction::triggered, this, [this] { ActionCtrlF12Execute(); });

    if (Localize)
        Localize->LocalizeForm(this);
    localizeMessages();
    DTPDate->setDateTime(QDateTime(QDate::currentDate(), QTime(0, 0)));
    DTPDate->SetShowDate(false);
}

// A hide during destruction no longer reaches this class's hideEvent, so the registration is
// dropped here too.
TSongEditNameForm::~TSongEditNameForm()
{
    TPluginFrame::ClearTopDialog(this);
}

// Refills the tables only. Title and label texts already taken from them change when SetMode next
// runs.
void TSongEditNameForm::localizeMessages()
{
    if (!Localize)
        return;
    Localize->LocalizeMessages(this, QStringLiteral("TextMessages"), &SongEditNameTextMessages);
    Localize->LocalizeMessages(this, QStringLiteral("ErrorMessages"), &SongEditNameErrorMessages);
}

// The same three labels are reused for both kinds. SetMode(enkSongbook, false) gives the title
// "Просмотр атрибутов сборника", puts enName, enShortName and enCopyright on Label2, Label3 and
// Label4, turns to page 1 and leaves BBClose as the only button.
void TSongEditNameForm::SetMode(int kind, bool editable)
{
    const QStringList &texts = SongEditNameTextMessages;
    if (kind == enkSong || kind == enkSongbook) {
        const bool song = kind == enkSong;
        setWindowTitle(texts.value(editable ? enEditCaption : enViewCaption) + QLatin1Char(' ') +
                       texts.value(song ? enSong : enSongbook));
        // The title bar shows the whole title ("Редактирование атрибутов сборника").
        FitWidthToCaption(this);
        Label2->setText(texts.value(song ? enTitle : enName));
        Label3->setText(texts.value(song ? enMusic : enShortName));
        Label4->setText(texts.value(song ? enWords : enCopyright));
        NExt->setCurrentIndex(song ? 0 : 1);
    }
    // Read-only edits still let their text be selected and copied; the controls below have no such
    // state in use here and are disabled instead.
    for (QLineEdit *edit : {ETitle, EAltTitle, EComposer, EPoet})
        edit->setReadOnly(!editable);
    MNote->setReadOnly(!editable);
    for (QWidget *control : std::initializer_list<QWidget *>{CBDate, DTPDate, ETune, CBCharSet})
        control->setEnabled(editable);
    BBSave->setVisible(editable);
    BBCancel->setVisible(editable);
    BBClose->setVisible(!editable);
    BBClose->setDefault(!editable);
    BBSave->setDefault(editable);
}

void TSongEditNameForm::CBDateClick()
{
    const bool ticked = CBDate->isChecked();
    DTPDate->SetShowDate(ticked);
    // In view mode SetMode has disabled CBDate, so the picker stays disabled even when the box is
    // ticked and the date shows.
    DTPDate->setEnabled(ticked && CBDate->isEnabled());
}

// Only the main title counts, although a change of the alternative title leads here as well.
void TSongEditNameForm::ETitleChange()
{
    BBSave->setEnabled(!ETitle->text().isEmpty());
}

void TSongEditNameForm::BBSaveClick()
{
    done(1);
}

void TSongEditNameForm::BBCancelClick()
{
    done(2);
}

// The visible button tells the mode: BBClose shows only in view mode, where Esc gives the same
// result 1 as the button itself.
void TSongEditNameForm::reject()
{
    done(BBClose->isVisible() ? 1 : 2);
}

void TSongEditNameForm::ActionCtrlF12Execute()
{
    bool current = false;
    if (!ShowTranslateEditor(this, current) || !current || !Localize)
        return;
    Localize->LocalizeForm(this);
    localizeMessages();
}

void TSongEditNameForm::showEvent(QShowEvent *event)
{
    // Centred on the first show only, so a dialog shown again stays where the user moved it.
    if (!m_placed) {
        m_placed = true;
        CentreOnScreen(this);
    }
    FormShow();
    QDialog::showEvent(event);
}

void TSongEditNameForm::hideEvent(QHideEvent *event)
{
    FormHide();
    QDialog::hideEvent(event);
}

void TSongEditNameForm::FormShow()
{
    // The edits show text as Unicode whatever the songbook's charset, so
    // they keep the dialog's font.
    if (ETitle->isReadOnly())
        BBClose->setFocus();
    else
        ETitle->setFocus();
    TPluginFrame::SetTopDialog(this);
}

void TSongEditNameForm::FormHide()
{
    TPluginFrame::ClearTopDialog(this);
}
