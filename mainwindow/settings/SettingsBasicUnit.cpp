/*
 * Builds the controls of two settings tabs, moves their values from and to Params, and guards the
 * number fields while they are edited. The controls are children of the form's tabs, while the
 * columns made here only arrange them. Loading and storing are split into steps called separately,
 * and a load step must run before the step that stores the same control, or the control's initial
 * state is written. Typed keys pass through the event filter first, which notes the old number;
 * the change handlers put that number back when the new one exceeds 100.
 */
#include "mainwindow/settings/SettingsBasicUnit.h"

#include "core/ControlClassesUnit.h"
#include "core/ControlsUnit.h"
#include "core/ParamsUnit.h"
#include "platform/ColorDialogUnit.h"
#include "platform/NumberFormat.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A number in a field: NumberFormat's reading, as the settings file's.
int fieldNumber(const QString &text, int def)
{
    return NumberFormat::StrToIntDef(text, def);
}

QLineEdit *newNumberEdit(const char *name, QWidget *parent)
{
    auto *edit = Named(new QLineEdit(parent), name);
    edit->setFixedWidth(48);
    return edit;
}

TRadioGroup *newRadioGroup(const char *name, const QString &caption, const QStringList &items, QWidget *parent)
{
    auto *group = Named(new TRadioGroup(parent), name);
    group->setTitle(caption);
    group->SetItems(items);
    return group;
}

// A number field with its unit after it, under its label.
void addNumberRow(QVBoxLayout *column, QLabel *label, QLineEdit *edit, QLabel *unit)
{
    column->addWidget(label);
    auto *row = new QHBoxLayout;
    row->addWidget(edit);
    row->addWidget(unit);
    // The stretch takes the spare width, so the unit stays right beside its field.
    row->addStretch(1);
    column->addLayout(row);
}

void setTextSilently(QLineEdit *edit, const QString &text)
{
    // With textChanged blocked, a change handler can put text back into its own field without
    // being called again.
    const QSignalBlocker block(edit);
    edit->setText(text);
}

void setCheckedSilently(QCheckBox *box, bool checked)
{
    const QSignalBlocker block(box);
    box->setChecked(checked);
}

} // namespace

int PercentFillingValue(const QString &text)
{
    // An empty or unreadable field counts as 0. No upper limit is applied here; EPercFillChange
    // keeps numbers above 100 out during editing.
    return fieldNumber(text, 0);
}

int AnimTimerFreqValue(const QString &text)
{
    // The default for an unreadable field passes through HeldAnimTimerFreq just as a typed number
    // does.
    return HeldAnimTimerFreq(fieldNumber(text, DefaultAnimTimerFreq));
}

int CrossfadeTimeValue(const QString &text)
{
    const int value = fieldNumber(text, 100);
    // A typed 0 becomes 1, while an empty field has already become 100. HideSlideTimeValue uses
    // the same default but lets 0 stand.
    return value == 0 ? 1 : value;
}

int HideSlideTimeValue(const QString &text)
{
    return fieldNumber(text, 100);
}

bool ExceedsHundred(const QString &text)
{
    // The default of -1 makes an empty or unreadable field count as not exceeding, so the operator
    // can clear it and type anew. 100 itself is accepted, 101 is not.
    return fieldNumber(text, -1) > 100;
}

// ===========================================================================
// The controls

TSettingsBasic::TSettingsBasic(TSettingsForm &form) : TSettingsPage(form)
{
    // The form must have made both tabs before this page is constructed, because they become the
    // parents of the controls.
    QWidget *basic = form.TSBasic;
    RGButAction = newRadioGroup("RGButAction", QStringLiteral("&Реакция на кнопки:"),
                                {QStringLiteral("По нажатию"), QStringLiteral("По отпусканию")}, basic);
    RGForeground = newRadioGroup("RGForeground", QStringLiteral("на передний план"),
                                 {QStringLiteral("Главное окно"), QStringLiteral("Окно слайда")}, basic);
    // The group is made before its label because the label is handed it; the column below still
    // places the label above the group.
    LForeground = NewLabel("LForeground", QStringLiteral("&При показе слайда"), basic, RGForeground);
    EPercFill = newNumberEdit("EPercFill", basic);
    LPercFill = NewLabel("LPercFill", QStringLiteral("&Минимальный процент заполнения для созда- ния новой страницы:"),
                         basic, EPercFill);
    LPercFill->setWordWrap(true);
    LPercFillUnit = NewLabel("LPercFillUnit", QStringLiteral("%"), basic);
    EAnimFreq = newNumberEdit("EAnimFreq", basic);
    LAnimFreq = NewLabel("LAnimFreq", QStringLiteral("&Частота обновления анимации:"), basic, EAnimFreq);
    LAnimFreqUnit = NewLabel("LAnimFreqUnit", QStringLiteral("Герц"), basic);

    // This column and the two further down get no parent here, so they arrange nothing until they
    // are set on a widget or added to another layout.
    MainColumn = new QVBoxLayout;
    MainColumn->addWidget(RGButAction);
    MainColumn->addWidget(LForeground);
    MainColumn->addWidget(RGForeground);
    addNumberRow(MainColumn, LPercFill, EPercFill, LPercFillUnit);
    addNumberRow(MainColumn, LAnimFreq, EAnimFreq, LAnimFreqUnit);
    MainColumn->addStretch(1);

    QWidget *extra = form.TabSheet1;
    ECrossfadeTime = newNumberEdit("ECrossfadeTime", extra);
    LCrossfadeTime = NewLabel("LCrossfadeTime", QStringLiteral("&Время плавной смены экранов:"), extra, ECrossfadeTime);
    LCrossfadeTimeUnit = NewLabel("LCrossfadeTimeUnit", QStringLiteral("мс"), extra);
    EHideSlideTime = newNumberEdit("EHideSlideTime", extra);
    LHideSlideTime = NewLabel("LHideSlideTime", QStringLiteral("&Время скрывания слайда:"), extra, EHideSlideTime);
    LHideSlideTimeUnit = NewLabel("LHideSlideTimeUnit", QStringLiteral("мс"), extra);
    GBVersNum = Named(new QGroupBox(QStringLiteral("&Номера стихов в цитате"), extra), "GBVersNum");
    CBShowVersNum = Named(new QCheckBox(QStringLiteral("Основной перевод"), GBVersNum), "CBShowVersNum");
    CBShowExtQuoteVersNum =
        Named(new QCheckBox(QStringLiteral("Дополнительный перевод"), GBVersNum), "CBShowExtQuoteVersNum");
    auto *versNum = new QVBoxLayout(GBVersNum);
    versNum->addWidget(CBShowVersNum);
    versNum->addWidget(CBShowExtQuoteVersNum);
    CBSeparatorTenVerses =
        Named(new QCheckBox(QStringLiteral("Разделитель 10-ов стихов"), extra), "CBSeparatorTenVerses");
    RGThumbsMode = newRadioGroup("RGThumbsMode", QStringLiteral("&Режим миникартинок"),
                                 {QStringLiteral("Win Thumbs"), QStringLiteral("Встроенный")}, extra);
    SBActiveFieldColor = Named(new QToolButton(extra), "SBActiveFieldColor");
    SBActiveFieldColor->setFixedSize(42, 22);
    LActiveFieldColor =
        NewLabel("LActiveFieldColor", QStringLiteral("&Цвет активного поля ввода:"), extra, SBActiveFieldColor);
    ESongsEndChunkPostText = Named(new QLineEdit(extra), "ESongsEndChunkPostText");
    LSongsEndChunkPostText = NewLabel("LSongsEndChunkPostText",
                                      QStringLiteral("&Выводить в конце последней части Песни:"), extra,
                                      ESongsEndChunkPostText);
    LSongsEndChunkPostText->setWordWrap(true);
    CBLoadAllBooks = Named(new QCheckBox(QStringLiteral("&Загружать Тексты в пямять"), extra), "CBLoadAllBooks");
    // The box is hidden and put in no column, yet it still carries the setting: LoadAllBooksSwitch
    // fills it and StoreButtonAction writes it back. Without that load the stored value would be
    // false.
    CBLoadAllBooks->hide();

    ExtraColumn = new QVBoxLayout;
    addNumberRow(ExtraColumn, LCrossfadeTime, ECrossfadeTime, LCrossfadeTimeUnit);
    addNumberRow(ExtraColumn, LHideSlideTime, EHideSlideTime, LHideSlideTimeUnit);
    ExtraColumn->addWidget(GBVersNum);
    ExtraColumn->addWidget(CBSeparatorTenVerses);
    ExtraColumn->addWidget(RGThumbsMode);
    ExtraColumn->addStretch(1);

    ExtraSideColumn = new QVBoxLayout;
    auto *colorRow = new QHBoxLayout;
    colorRow->addWidget(LActiveFieldColor);
    colorRow->addWidget(SBActiveFieldColor);
    colorRow->addStretch(1);
    ExtraSideColumn->addLayout(colorRow);
    ExtraSideColumn->addWidget(LSongsEndChunkPostText);
    ExtraSideColumn->addWidget(ESongsEndChunkPostText);

    // The page filters the keys of these four fields, so it sees each key before the field's text
    // changes. Only the first two also have change handlers.
    for (QLineEdit *edit : {EPercFill, EAnimFreq, ECrossfadeTime, EHideSlideTime})
        edit->installEventFilter(this);
    connect(EPercFill, &QLineEdit::textChanged, this, [this] { EPercFillChange(); });
    connect(EAnimFreq, &QLineEdit::textChanged, this, [this] { EAnimFreqChange(); });
    connect(SBActiveFieldColor, &QToolButton::clicked, this, [this] { SBActiveFieldColorClick(); });
}

bool TSettingsBasic::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    // A key without a character is passed on untouched, so it reaches the field as usual.
    QChar key = TypedChar(static_cast<QKeyEvent *>(event));
    if (key.isNull())
        return false;
    if (watched == EPercFill)
        EPercFillKeyPress(key);
    else if (watched == EAnimFreq)
        EAnimFreqKeyPress(key);
    else if (watched == ECrossfadeTime)
        ECrossfadeTimeKeyPress(key);
    else if (watched == EHideSlideTime)
        EHideSlideTimeKeyPress(key);
    // The handlers take the key by reference and may null it. A nulled key is reported as handled
    // and never reaches the field; any other goes on to be typed.
    return key.isNull();
}

// ===========================================================================
// Construction and loading

void TSettingsBasic::PaintActiveFieldColor()
{
    // Leaves one pixel on each side of the picture: the button's fixed 42 by 22 gives an icon of
    // 40 by 20.
    SBActiveFieldColor->setIconSize(SBActiveFieldColor->size() - QSize(2, 2));
    setActiveFieldColor(Params->ActiveInputFieldColor);
}

void TSettingsBasic::LoadButtonAction()
{
    // Item 0 is acting on the press and item 1 on the release; StoreButtonAction relies on the
    // same order.
    RGButAction->SetItemIndex(Params->showversbypressdown ? 0 : 1);
}

void TSettingsBasic::LoadOutputSettings()
{
    RGForeground->SetItemIndex(Params->SetMainformForeground ? 0 : 1);
    setTextSilently(EPercFill, NumberFormat::FloatToStr(Params->percentfillingpage));
    setTextSilently(EAnimFreq, QString::number(Params->AnimTimerFreq));
    // The field was filled silently, so EAnimFreqChange has not run and the number must be set
    // here.
    FAnimFreq = Params->AnimTimerFreq;
    // Before any key the value before the last key is the loaded one.
    FPercentBeforeKey = fieldNumber(EPercFill->text(), 0);
    FAnimFreqBeforeKey = FAnimFreq;
    setTextSilently(ECrossfadeTime, QString::number(Params->CrossfadeTime));
    setTextSilently(EHideSlideTime, QString::number(Params->HideSlideTime));
    setCheckedSilently(CBShowVersNum, Params->ShowVersNum);
    setCheckedSilently(CBShowExtQuoteVersNum, Params->ShowExtraQuoteVersNum);
}

void TSettingsBasic::LoadSeparatorTenVerses()
{
    // Without a Bible style the box keeps its state, and StoreColorAndSeparator likewise writes
    // nothing.
    if (const TPluginParams *bible = Params->FindPluginParams(BibleModeName))
        setCheckedSilently(CBSeparatorTenVerses, bible->SeparatorTenLine);
}

void TSettingsBasic::LoadAllBooksSwitch()
{
    setCheckedSilently(CBLoadAllBooks, Params->loadallbooks);
}

void TSettingsBasic::LoadSongEndAndThumbs()
{
    setTextSilently(ESongsEndChunkPostText, Params->SongsEndChunkPostText);
    RGThumbsMode->SetItemIndex(Params->ThumbsMode);
}

// ===========================================================================
// OK

void TSettingsBasic::StoreButtonAction()
{
    Params->showversbypressdown = RGButAction->ItemIndex() == 0;
    Params->loadallbooks = CBLoadAllBooks->isChecked();
}

void TSettingsBasic::StoreForeground()
{
    Params->SetMainformForeground = RGForeground->ItemIndex() == 0;
}

void TSettingsBasic::StoreOutputSettings()
{
    // The field is read as a whole number, so only whole percentages are stored although the
    // setting is a float.
    Params->percentfillingpage = float(PercentFillingValue(EPercFill->text()));
    Params->AnimTimerFreq = AnimTimerFreqValue(EAnimFreq->text());
    // The host is given the value already held in Params, not the raw text, so both work with the
    // same frequency. Without a host only the setting changes.
    if (TSettingsHost *host = Form.Host())
        host->SetAnimTimerFreq(Params->AnimTimerFreq);
    Params->ShowVersNum = CBShowVersNum->isChecked();
    Params->ShowExtraQuoteVersNum = CBShowExtQuoteVersNum->isChecked();
    Params->CrossfadeTime = CrossfadeTimeValue(ECrossfadeTime->text());
    Params->HideSlideTime = HideSlideTimeValue(EHideSlideTime->text());
    // This field is loaded by LoadSongEndAndThumbs, not by LoadOutputSettings, so that step must
    // have run as well before this one stores.
    Params->SongsEndChunkPostText = ESongsEndChunkPostText->text();
}

void TSettingsBasic::StoreThumbsMode()
{
    Params->ThumbsMode = RGThumbsMode->ItemIndex();
}

void TSettingsBasic::StoreColorAndSeparator()
{
    Params->ActiveInputFieldColor = ActiveFieldColor();
    if (TPluginParams *bible = Params->FindPluginParams(BibleModeName))
        bible->SeparatorTenLine = CBSeparatorTenVerses->isChecked();
}

// ===========================================================================
// The fields

void TSettingsBasic::EPercFillKeyPress(QChar &key)
{
    // Must be read before the key reaches the field. With 50 in the field and another 0 typed, 50
    // is noted here, the text becomes 500, and EPercFillChange puts 50 back.
    FPercentBeforeKey = fieldNumber(EPercFill->text(), 0);
    FilterDigitKey(EPercFill, key, 3);
}

void TSettingsBasic::EPercFillChange()
{
    // A change made without a typed key, such as a paste by mouse, also goes back to the number
    // noted at the last key, or to the loaded one.
    if (ExceedsHundred(EPercFill->text()))
        setTextSilently(EPercFill, QString::number(FPercentBeforeKey));
}

void TSettingsBasic::EAnimFreqKeyPress(QChar &key)
{
    FAnimFreqBeforeKey = fieldNumber(EAnimFreq->text(), 0);
    FilterDigitKey(EAnimFreq, key, 3);
}

void TSettingsBasic::EAnimFreqChange()
{
    const QString text = EAnimFreq->text();
    if (ExceedsHundred(text)) {
        setTextSilently(EAnimFreq, QString::number(FAnimFreqBeforeKey));
        // The text was put back silently, so no second call will bring the number into line with
        // it.
        FAnimFreq = FAnimFreqBeforeKey;
        return;
    }
    // Holds -1 while the field is empty or unreadable. Storing does not use this number but reads
    // the field's text again.
    FAnimFreq = fieldNumber(text, -1);
}

void TSettingsBasic::ECrossfadeTimeKeyPress(QChar &key)
{
    // The two time fields are filtered key by key only; no change handler checks their size
    // afterwards.
    FilterDigitKey(ECrossfadeTime, key, 4);
}

void TSettingsBasic::EHideSlideTimeKeyPress(QChar &key)
{
    FilterDigitKey(EHideSlideTime, key, 4);
}

void TSettingsBasic::SBActiveFieldColorClick()
{
    // The dialog starts on the colour the button shows. Cancelling yields no colour and leaves the
    // button alone; a chosen one reaches Params only through StoreColorAndSeparator.
    const std::optional<QColor> chosen = ChooseColor({TColorToQColor(ActiveFieldColor()), &Form});
    if (chosen)
        setActiveFieldColor(QColorToTColor(*chosen));
}

TColor TSettingsBasic::ActiveFieldColor() const
{
    // The button's Tag property is where the colour is kept. Before PaintActiveFieldColor has set
    // it, the missing property reads as 0.
    return TColor(SBActiveFieldColor->property("Tag").toUInt());
}

void TSettingsBasic::setActiveFieldColor(TColor color)
{
    // Tag and picture are changed together here, so the colour that gets stored is the one the
    // operator sees.
    SBActiveFieldColor->setProperty("Tag", uint(color));
    PaintColorGlyph(SBActiveFieldColor, color);
}
