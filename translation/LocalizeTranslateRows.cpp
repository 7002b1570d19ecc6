// The translation editor's objects page at work: the selected row shown in
// its edits, typing written back into the edited language, the colours of
// rows and edits, clearing and copying one row or the whole window, and the
// search strips of every list.
#include "translation/LocalizeTranslateUnit.h"

#include "core/ControlClassesUnit.h"
#include "platform/MessageBoxUnit.h"
#include "translation/TranslTextsUnit.h"
#include "translation/TranslateEditUnit.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// The columns of LVObjects.
enum : int { colKey = 0, colType, colCaption, colHint, colNewCaption, colNewHint };

// The values fill TObjectRow by position, so their order must follow the order of its fields.
TObjectRow rowOf(const QTreeWidgetItem *item)
{
    return {item->text(colKey),     item->text(colType),       item->text(colCaption),
            item->text(colHint),    item->text(colNewCaption), item->text(colNewHint)};
}

} // namespace

// Listens to textEdited, which setText does not emit, so filling the edits from code does not
// write back by itself. The handlers get the edit as sender, which marks the change as one to
// store.
void TLocalizeTranslateForm::connectObjectsPage()
{
    connect(LVObjects, &QTreeWidget::itemSelectionChanged, this, [this] { LVObjectsChange(); });
    connect(EObjCaptionTransl, &QLineEdit::textEdited, this, [this] { EObjCaptionTranslChange(EObjCaptionTransl); });
    connect(EObjHintTransl, &QLineEdit::textEdited, this, [this] { EObjHintTranslChange(EObjHintTransl); });
    // Enter selects the whole translation, ready to be typed over.
    for (QLineEdit *edit : {EObjCaptionTransl, EObjHintTransl})
        connect(edit, &QLineEdit::returnPressed, edit, &QLineEdit::selectAll);
    connect(PngSBClearObjText, &QToolButton::clicked, this, [this] { PngSBClearObjTextClick(); });
    connect(PngSBCopyObjText, &QToolButton::clicked, this, [this] { PngSBCopyObjTextClick(); });
    connect(PngSBWebTranslate, &QToolButton::clicked, this, [this] { PngSBWebTranslateClick(); });
    const QList<QLineEdit *> edits = navEdits();
    // The position in navEdits is also the column number of LVObjects, and each connection keeps
    // its own copy of it.
    for (int column = 0; column < edits.size(); ++column)
        connect(edits[column], &QLineEdit::textEdited, this, [this, column] { ENavChange(column); });
    // Buttons are numbered from 1, while their list starts at 0.
    for (int number = 1; number <= PngSpeedButtons.size(); ++number)
        connect(PngSpeedButtons[number - 1], &QToolButton::clicked, this, [this, number] { PngSpeedButtonClick(number); });
}

// The order must match the columns of LVObjects: ENavChange and PngSpeedButtonClick use the index
// as the column to search.
QList<QLineEdit *> TLocalizeTranslateForm::navEdits() const
{
    return {ENavObj, ENavType, ENavOrigCaption, ENavOrigHint, ENavNewCaption, ENavNewHint};
}

// ===========================================================================
// The selected row

void TLocalizeTranslateForm::LVObjectsChange()
{
    // Without a selected row the edits keep what they show.
    const QTreeWidgetItem *item = SelectedTranslateRow(LVObjects);
    if (!item)
        return;
    LObjName->setText(item->text(colKey));
    LObjType->setText(item->text(colType));
    // The originals go in first, since they decide whether the translation edits are usable and
    // whether a missing translation is marked. The handlers called below store nothing here: each
    // edit has just been given its cell's text, so they find no difference.
    SetEditTextSilently(EObjCaption, item->text(colCaption));
    EObjCaptionChange();
    SetEditTextSilently(EObjHint, item->text(colHint));
    EObjHintChange();
    SetEditTextSilently(EObjCaptionTransl, item->text(colNewCaption));
    EObjCaptionTranslChange(EObjCaptionTransl);
    SetEditTextSilently(EObjHintTransl, item->text(colNewHint));
    EObjHintTranslChange(EObjHintTransl);
    // The colours of the new row, now that all four edits show it.
    EObjCaptionTranslChange(nullptr);
    EObjHintTranslChange(nullptr);
}

void TLocalizeTranslateForm::LVObjectsCustomDrawItem(QTreeWidgetItem *item)
{
    // The colour is worked out from the row's cells, not from the edits, so a new text must be in
    // its cell before this is called.
    PaintTranslateRow(item, ObjectRowMarked(rowOf(item)));
}

void TLocalizeTranslateForm::EObjCaptionChange()
{
    const QTreeWidgetItem *item = SelectedTranslateRow(LVObjects);
    // Whether a caption can be translated depends on its key as well as its text, so a selected
    // row is needed; for a hint it is enough that it is not empty.
    if (item)
        SetTranslationEditUsable(EObjCaptionTransl, CaptionTranslatable(EObjCaption->text(), item->text(colKey)));
}

void TLocalizeTranslateForm::EObjHintChange()
{
    SetTranslationEditUsable(EObjHintTransl, !EObjHint->text().isEmpty());
}

// Does two jobs: it always refreshes the mark beside the edit, and it writes to the row and the
// language only when a sender is given and the text differs from the cell. A null sender thus only
// recolours.
void TLocalizeTranslateForm::EObjCaptionTranslChange(QObject *sender)
{
    QTreeWidgetItem *item = SelectedTranslateRow(LVObjects);
    const QString key = item ? item->text(colKey) : QString();
    const QString text = EObjCaptionTransl->text();
    SetTranslationMark(Label5, PObjCaptionTransl, CaptionMarked(EObjCaption->text(), text, key));
    // The comparison keeps an unchanged text from marking the language as modified. The cell is
    // set before the row is painted, because the painting reads it.
    if (item && sender && item->text(colNewCaption) != text) {
        item->setText(colNewCaption, text);
        LVObjectsCustomDrawItem(item);
        StoreObjectTranslation(key);
    }
}

void TLocalizeTranslateForm::EObjHintTranslChange(QObject *sender)
{
    QTreeWidgetItem *item = SelectedTranslateRow(LVObjects);
    const QString text = EObjHintTransl->text();
    SetTranslationMark(Label6, PObjHintTransl, HintMarked(EObjHint->text(), text));
    if (item && sender && item->text(colNewHint) != text) {
        item->setText(colNewHint, text);
        LVObjectsCustomDrawItem(item);
        StoreObjectTranslation(item->text(colKey));
    }
}

void TLocalizeTranslateForm::StoreObjectTranslation(const QString &key)
{
    // With no translations to write to, nothing is stored and the language does not become
    // modified.
    if (!m_translations)
        return;
    // The type tells an item-list row; the key's row is the selected one
    // whenever an edit writes it back.
    QString type;
    const QTreeWidgetItem *item = SelectedTranslateRow(LVObjects);
    if (item && item->text(colKey) == key)
        type = item->text(colType);
    // Caption and hint share one value under the key, as in TSBible=Bible,~Bible texts~. Changing
    // either rewrites both, so both edits must be showing this row when this runs.
    m_translations->SetValue(key, ObjectTranslationValue(m_editedLanguage->Parser(), type, EObjCaptionTransl->text(),
                                                         EObjHintTransl->text()));
    SetModified();
}

// The silent setter emits no signal, so the handler is called directly, with the edit as sender so
// that the text is written back like typing. Any edit other than the caption's is treated as the
// hint's.
void TLocalizeTranslateForm::SetTranslationText(QLineEdit *edit, const QString &text)
{
    SetEditTextSilently(edit, text);
    if (edit == EObjCaptionTransl)
        EObjCaptionTranslChange(edit);
    else
        EObjHintTranslChange(edit);
}

// ===========================================================================
// Clearing and copying

void TLocalizeTranslateForm::PngSBClearObjTextClick()
{
    for (QLineEdit *edit : {EObjCaptionTransl, EObjHintTransl})
        if (edit->isEnabled())
            SetTranslationText(edit, QString());
}

void TLocalizeTranslateForm::PngSBCopyObjTextClick()
{
    // Each text is copied only if its edit is usable, so a row without a hint gets only its
    // caption.
    if (EObjCaptionTransl->isEnabled())
        SetTranslationText(EObjCaptionTransl, EObjCaption->text());
    if (EObjHintTransl->isEnabled())
        SetTranslationText(EObjHintTransl, EObjHint->text());
}

bool TLocalizeTranslateForm::confirmBulk(const QAction *command)
{
    // The question is the command's own tooltip with a question mark; any answer but Yes leaves
    // everything untouched.
    return ShowMessageBox(command->toolTip() + QLatin1Char('?'), TranslateTextMessages.value(tmCaption),
                          MsgIcon::Question, MsgButtons::YesNo, this) == mrYes;
}

void TLocalizeTranslateForm::forEachRow(QTreeWidget *list, const std::function<void()> &step,
                                        const std::function<bool()> &stopped)
{
    const int rows = list->topLevelItemCount();
    // The stop test comes before each row, so a row once begun is finished. Without a stop
    // function the loop goes through to the end. The row is selected before the step, because the
    // steps work on the edits, which show the selected row.
    for (int i = 0; i < rows && !(stopped && stopped()); ++i) {
        SelectListRow(list, i);
        step();
    }
}

void TLocalizeTranslateForm::forEveryRow(const std::function<void()> &objectRow,
                                         const std::function<void(TTranslTextsFrame *)> &messageRow)
{
    // Row by row through the selection and the edits, so that every row is
    // written back as if the user had changed it.
    forEachRow(LVObjects, objectRow);
    // The loop leaves the last row selected, so each list is put back to its first row; an empty
    // list has none to select.
    if (LVObjects->topLevelItemCount() > 0)
        SelectObjectRow(0);
    for (TTranslTextsFrame *page : m_pages) {
        forEachRow(page->LVTexts, [&] { messageRow(page); });
        if (page->LVTexts->topLevelItemCount() > 0)
            page->SelectTextRow(0);
    }
}

void TLocalizeTranslateForm::TBClearAllClick()
{
    if (!confirmBulk(TBClearAll))
        return;
    // Both edits, usable or not.
    forEveryRow(
        [this] {
            SetTranslationText(EObjCaptionTransl, QString());
            SetTranslationText(EObjHintTransl, QString());
        },
        [](TTranslTextsFrame *page) { page->SetTranslationText(QString()); });
}

void TLocalizeTranslateForm::TBCopyAllClick()
{
    if (!confirmBulk(TBCopyAll))
        return;
    forEveryRow([this] { PngSBCopyObjTextClick(); }, [](TTranslTextsFrame *page) { page->PngSBCopyTextClick(); });
    QCoreApplication::processEvents();
}

// ===========================================================================
// Search

bool TLocalizeTranslateForm::findRow(QTreeWidget *list, int column, const QString &text, int from, int step)
{
    // Copies one column into a plain list, where FindMatchingCell looks from row from in the
    // direction of step. A negative result means no match, and the selection then stays where it
    // was.
    QStringList cells;
    cells.reserve(list->topLevelItemCount());
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        cells << list->topLevelItem(i)->text(column);
    const int row = FindMatchingCell(cells, SearchTerms(text), from, step);
    if (row < 0)
        return false;
    // Repainting is held back while the selection moves, so the list is drawn once, in its final
    // state.
    list->setUpdatesEnabled(false);
    SelectListRow(list, row);
    list->setUpdatesEnabled(true);
    return true;
}

bool TLocalizeTranslateForm::FindRowByKey(QTreeWidget *list, const QString &text)
{
    return findRow(list, 0, text, 0, 1);
}

bool TLocalizeTranslateForm::FindNextByKey(QTreeWidget *list, int start, const QString &text)
{
    // Starts one row past the current one; otherwise a current row that matches would be found
    // again and the search would not move on.
    return findRow(list, 0, text, start + 1, 1);
}

bool TLocalizeTranslateForm::FindPreviousByKey(QTreeWidget *list, int start, const QString &text)
{
    return findRow(list, 0, text, start - 1, -1);
}

bool TLocalizeTranslateForm::FindRow(QTreeWidget *list, int column, const QString &text)
{
    // Here column counts from the one after the key, so 0 is the type and 3 the new caption, list
    // columns 1 and 4.
    return findRow(list, column + 1, text, 0, 1);
}

bool TLocalizeTranslateForm::FindNextRow(QTreeWidget *list, int column, const QString &text, int start)
{
    return findRow(list, column + 1, text, start + 1, 1);
}

bool TLocalizeTranslateForm::FindPreviousRow(QTreeWidget *list, int column, const QString &text, int start)
{
    return findRow(list, column + 1, text, start - 1, -1);
}

void TLocalizeTranslateForm::ENavChange(int column)
{
    // Each change of the search text looks again from the first row. For the new caption's edit,
    // column 4 becomes 3 here and FindRow adds the one back.
    const QString text = navEdits().value(column)->text();
    if (column == 0)
        FindRowByKey(LVObjects, text);
    else
        FindRow(LVObjects, column - 1, text);
}

void TLocalizeTranslateForm::PngSpeedButtonClick(int number)
{
    // Two buttons per edit; the key's next button is 2, every other edit's
    // next button the odd one of its pair.
    const int column = (number - 1) / 2;
    // Button 3 gives column 1 and next, button 4 column 1 and previous; for the key, button 1 goes
    // back and button 2 forward.
    const bool next = column == 0 ? number == 2 : number % 2 == 1;
    QTreeWidgetItem *item = SelectedTranslateRow(LVObjects);
    // A search to the next or previous row needs a selected row to start from, and a button number
    // beyond the last pair has no edit to read.
    if (!item || column >= navEdits().size())
        return;
    const int start = LVObjects->indexOfTopLevelItem(item);
    const QString text = navEdits()[column]->text();
    if (column == 0)
        next ? FindNextByKey(LVObjects, start, text) : FindPreviousByKey(LVObjects, start, text);
    else
        next ? FindNextRow(LVObjects, column - 1, text, start) : FindPreviousRow(LVObjects, column - 1, text, start);
}
