/*
 * Shows one message table on a page of the editor, as a list of number, original and translation
 * with a search strip and edits for the selected row. Selecting a row copies its texts into the
 * edits; typing, clearing, copying and web translation all come back through ETextTranslChange,
 * which updates the row and then the edited language's section held by the editor. A row's
 * position in the list is part of the key its translation is stored under, so rows must stay in
 * table order. Searches and web requests are handed to the editor, which must outlive the frame.
 */
#include "translation/TranslTextsUnit.h"

#include "core/ColorUnit.h"
#include "core/ControlsUnit.h"
#include "translation/LocalizeTranslateUnit.h"
#include "translation/TranslateEditUnit.h"
#include "translation/WebTranslateUnit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TTranslTextsFrame::TTranslTextsFrame(TLocalizeTranslateForm *editor, QStringList *table, const QString &sectionName,
                                     QWidget *parent)
    : TFrame(parent), m_editor(editor), m_table(table), m_sectionName(sectionName)
{
    setObjectName(QStringLiteral("TranslTextsFrame"));
    // The frame is made after the editor was translated, for every window
    // it edits: its texts come from the editor's table, in the program's
    // language.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);

    LVTexts = Named(new QTreeWidget(this), "LVTexts");
    // The column order is relied on below: 0 is the number, 1 the original and 2 the translation.
    SetUpTranslateList(LVTexts, {QStringLiteral("№"), TranslateTextMessages.value(tmTextsOriginalColumn),
                                 TranslateTextMessages.value(tmTextsTranslationColumn)},
                       {30, 285, 285});
    layout->addWidget(LVTexts, 1);

    // The search strip: a blank cell under the number column, then an edit
    // with its next and previous buttons under each text column.
    Panel4 = Named(new TPanel(this), "Panel4");
    auto *strip = new QHBoxLayout(Panel4);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(1);
    strip->addSpacing(32);
    ENavOrigText = Named(new QLineEdit(Panel4), "ENavOrigText");
    ENavNewText = Named(new QLineEdit(Panel4), "ENavNewText");
    for (QLineEdit *edit : {ENavOrigText, ENavNewText})
        SetControlColor(edit, QPalette::Base, TColorToQColor(clInactiveBorder));
    PngSpeedButton2 = NewTranslateButton(Panel4, "PngSpeedButton2", QStyle::SP_ArrowDown);
    PngSpeedButton1 = NewTranslateButton(Panel4, "PngSpeedButton1", QStyle::SP_ArrowUp);
    PngSpeedButton3 = NewTranslateButton(Panel4, "PngSpeedButton3", QStyle::SP_ArrowDown);
    PngSpeedButton4 = NewTranslateButton(Panel4, "PngSpeedButton4", QStyle::SP_ArrowUp);
    // The two edits get stretch 1 and share the spare width; the buttons get 0 and keep their
    // size.
    for (QWidget *w : {static_cast<QWidget *>(ENavOrigText), static_cast<QWidget *>(PngSpeedButton2),
                       static_cast<QWidget *>(PngSpeedButton1), static_cast<QWidget *>(ENavNewText),
                       static_cast<QWidget *>(PngSpeedButton3), static_cast<QWidget *>(PngSpeedButton4)})
        strip->addWidget(w, qobject_cast<QLineEdit *>(w) ? 1 : 0);
    layout->addWidget(Panel4);

    auto *number = new QHBoxLayout;
    LTextName = NewLabel("LTextName", TranslateTextMessages.value(tmNoTextChosen), this);
    Label7 = NewLabel("Label7", TranslateTextMessages.value(tmTextNumberLabel), this, LVTexts);
    PngSBClearText = NewTranslateButton(this, "PngSBClearText", QStyle::SP_DialogResetButton,
                                        TranslateTextMessages.value(tmClearTextHint));
    PngSBCopyText = NewTranslateButton(this, "PngSBCopyText", QStyle::SP_FileDialogDetailedView,
                                       TranslateTextMessages.value(tmCopyTextHint));
    PngSBWebTranslate = NewTranslateButton(this, "PngSBWebTranslate", QStyle::SP_DriveNetIcon,
                                           TranslateTextMessages.value(tmWebTranslateTextHint));
    number->addWidget(Label7);
    number->addSpacing(4);
    number->addWidget(LTextName, 1);
    number->addWidget(PngSBClearText);
    number->addWidget(PngSBCopyText);
    number->addWidget(PngSBWebTranslate);
    layout->addLayout(number);

    auto *texts = new QHBoxLayout;
    GroupBox3 = Named(new QGroupBox(TranslateTextMessages.value(tmOriginalTextGroup), this), "GroupBox3");
    auto *original = new QHBoxLayout(GroupBox3);
    EText = Named(new QLineEdit(GroupBox3), "EText");
    EText->setReadOnly(true);
    SetControlColor(EText, QPalette::Base, TColorToQColor(clInactiveBorder));
    original->addWidget(EText);
    texts->addWidget(GroupBox3, 1);

    GroupBox4 = Named(new QGroupBox(TranslateTextMessages.value(tmTranslatedTextGroup), this), "GroupBox4");
    auto *translation = new QHBoxLayout(GroupBox4);
    PTextTransl = Named(new TPanel(GroupBox4), "PTextTransl");
    auto *frame = new QHBoxLayout(PTextTransl);
    // The margin leaves two pixels of the panel visible around the edit, and that frame is the red
    // mark. Without it the edit would cover the colour.
    frame->setContentsMargins(2, 2, 2, 2);
    PTextTransl->SetColor(TColorToQColor(clTranslationMarked));
    ETextTransl = Named(new QLineEdit(PTextTransl), "ETextTransl");
    // No row is selected yet. ETextChange enables the edit once a row with an original text is
    // shown.
    SetTranslationEditUsable(ETextTransl, false);
    frame->addWidget(ETextTransl);
    Label14 = NewLabel("Label14", TranslateTextMessages.value(tmTranslatedTextLabel), GroupBox4, ETextTransl);
    translation->addWidget(Label14);
    translation->addWidget(PTextTransl, 1);
    texts->addWidget(GroupBox4, 1);
    layout->addLayout(texts);

    connect(LVTexts, &QTreeWidget::itemSelectionChanged, this, [this] { LVTextsChange(); });
    // textEdited comes from the user's typing and not from setText, so filling the edit from a row
    // does not write back. Code that changes the text must call the handler itself.
    connect(ETextTransl, &QLineEdit::textEdited, this, [this] { ETextTranslChange(ETextTransl); });
    // Enter selects the whole translation, ready to be typed over.
    connect(ETextTransl, &QLineEdit::returnPressed, ETextTransl, &QLineEdit::selectAll);
    connect(PngSBClearText, &QToolButton::clicked, this, [this] { PngSBClearTextClick(); });
    connect(PngSBCopyText, &QToolButton::clicked, this, [this] { PngSBCopyTextClick(); });
    connect(PngSBWebTranslate, &QToolButton::clicked, this, [this] { PngSBWebTranslateClick(); });
    connect(ENavOrigText, &QLineEdit::textEdited, this, [this] { ENavOrigTextChange(); });
    connect(ENavNewText, &QLineEdit::textEdited, this, [this] { ENavNewTextChange(); });
    connect(PngSpeedButton1, &QToolButton::clicked, this, [this] { PngSpeedButton1Click(); });
    connect(PngSpeedButton2, &QToolButton::clicked, this, [this] { PngSpeedButton2Click(); });
    connect(PngSpeedButton3, &QToolButton::clicked, this, [this] { PngSpeedButton3Click(); });
    connect(PngSpeedButton4, &QToolButton::clicked, this, [this] { PngSpeedButton4Click(); });
}

// ===========================================================================
// The selected message

void TTranslTextsFrame::SelectTextRow(int index)
{
    // The silent selection runs no handler, so LVTextsChange is called directly; the edits are
    // then filled once, even when this row was selected already.
    SelectTranslateRowSilently(LVTexts, index);
    LVTextsChange();
}

void TTranslTextsFrame::LVTextsChange()
{
    const QTreeWidgetItem *item = SelectedTranslateRow(LVTexts);
    // Without a selection the edits keep their last texts, but ETextTranslChange finds no row then
    // and stores nothing.
    if (!item)
        return;
    LTextName->setText(item->text(0));
    // The original goes in first: it decides whether the translation edit is usable, and the mark
    // is worked out from both texts, so it is set last. The null sender limits that last call to
    // the colours.
    SetEditTextSilently(EText, item->text(1));
    ETextChange();
    SetEditTextSilently(ETextTransl, item->text(2));
    ETextTranslChange(nullptr);
}

void TTranslTextsFrame::LVTextsCustomDrawItem(QTreeWidgetItem *item)
{
    // The colour depends on the texts in the row, so a changed translation must be in column 2
    // before this is called.
    PaintTranslateRow(item, MessageRowMarked(item->text(1), item->text(2)));
}

void TTranslTextsFrame::ETextChange()
{
    // A message with an empty original takes no translation; the clear, copy and web buttons test
    // the edit's state and do nothing for it.
    SetTranslationEditUsable(ETextTransl, !EText->text().isEmpty());
}

void TTranslTextsFrame::ETextTranslChange(QObject *sender)
{
    const QString text = ETextTransl->text();
    SetTranslationMark(Label14, PTextTransl, MessageRowMarked(EText->text(), text));
    QTreeWidgetItem *item = SelectedTranslateRow(LVTexts);
    // The row is written for a real change alone. Typing "A" over an empty translation updates the
    // row and stores "A"; setting "A" once more finds the same text and does not mark the language
    // as modified.
    if (item && sender && item->text(2) != text) {
        item->setText(2, text);
        LVTextsCustomDrawItem(item);
        // The key uses the row's position counted from 0, not the number shown in the first
        // column.
        StoreTranslation(MessageKey(m_sectionName, LVTexts->indexOfTopLevelItem(item)), text);
    }
}

void TTranslTextsFrame::StoreTranslation(const QString &key, const QString &text)
{
    // There is no section until a language has been loaded. The text then stays in the list, and
    // the language is not marked as modified.
    if (!m_editor->Translations())
        return;
    // An empty text is handed on like any other; clearing a message does not take a separate path
    // here.
    m_editor->Translations()->SetValue(key, text);
    m_editor->SetModified();
}

void TTranslTextsFrame::SetTranslationText(const QString &text)
{
    SetEditTextSilently(ETextTransl, text);
    // The silent set runs no handler, so the row and the language are updated by this call, with
    // the edit as sender as if the user had typed.
    ETextTranslChange(ETextTransl);
}

void TTranslTextsFrame::PngSBClearTextClick()
{
    // Also false while a web request runs, because the page around the edit is disabled then.
    if (ETextTransl->isEnabled())
        SetTranslationText(QString());
}

void TTranslTextsFrame::PngSBCopyTextClick()
{
    if (ETextTransl->isEnabled())
        SetTranslationText(EText->text());
}

void TTranslTextsFrame::PngSBWebTranslateClick()
{
    // Being usable also means the original is not empty, which WebTranslate requires.
    if (!m_editor->TranslationEditUsable(ETextTransl))
        return;
    QString error, result;
    // A failed request leaves the present translation untouched; a successful one replaces it.
    if (m_editor->WebTranslate(EText->text(), WebSourceLanguage, 0, error, result, m_editor->WebTargetCode()))
        SetTranslationText(result);
    m_editor->ShowWebError(error);
}

// ===========================================================================
// Search

void TTranslTextsFrame::ENavOrigTextChange()
{
    // FindRow counts columns after the first, so 0 is the original in list column 1. Each
    // keystroke searches from the top again.
    m_editor->FindRow(LVTexts, 0, ENavOrigText->text());
}

void TTranslTextsFrame::ENavNewTextChange()
{
    // Column 1 of the search is the translation, list column 2.
    m_editor->FindRow(LVTexts, 1, ENavNewText->text());
}

// Continues a search from the selected row, leaving that row out: from row 4, next starts at row 5
// and previous at row 3. Without a selection there is no start and nothing happens; a search
// without a match keeps the selection.
void TTranslTextsFrame::findFromSelected(int column, bool next)
{
    QTreeWidgetItem *item = SelectedTranslateRow(LVTexts);
    if (!item)
        return;
    const int start = LVTexts->indexOfTopLevelItem(item);
    const QString text = column == 0 ? ENavOrigText->text() : ENavNewText->text();
    if (next)
        m_editor->FindNextRow(LVTexts, column, text, start);
    else
        m_editor->FindPreviousRow(LVTexts, column, text, start);
}

void TTranslTextsFrame::PngSpeedButton1Click()
{
    findFromSelected(0, false);
}

void TTranslTextsFrame::PngSpeedButton2Click()
{
    findFromSelected(0, true);
}

void TTranslTextsFrame::PngSpeedButton3Click()
{
    // The numbering is mirrored between the two pairs: buttons 2 and 3 search downwards, 1 and 4
    // upwards. The arrow pictures set in the constructor must agree with these arguments.
    findFromSelected(1, true);
}

void TTranslTextsFrame::PngSpeedButton4Click()
{
    findFromSelected(1, false);
}
