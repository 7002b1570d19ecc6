// The songs page's part commands in edit mode: new, delete, duplicate, edit
// in the part editor, move, and a part's alignment. The edits themselves are
// SongbookEditUnit's; the page keeps its list, the preview and the changed
// mark in step.
#include "plugins/SongsPlugUnit.h"

#include "core/ListBoxUnit.h"
#include "modules/ModuleItemUnit.h"
#include "plugins/SongEditChunkUnit.h"
#include "plugins/SongbookEditUnit.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QToolButton>

// Called by the constructor after buildLayout, which makes the buttons connected here. FPartLabels
// points at the shared label list from now on, so the legend index and the part names read the
// same labels.
void TSongsPluginFrame::bindPartCommands()
{
    FPartEditor = new TSongEditChunkForm(this);
    FPartLabels = &SongPartLabels;
    const std::pair<QToolButton *, void (TSongsPluginFrame::*)()> commands[] = {
        {TBNewBody, &TSongsPluginFrame::TBNewBodyClick},       {TBDelBody, &TSongsPluginFrame::TBDelBodyClick},
        {TBCopyBody, &TSongsPluginFrame::TBCopyBodyClick},     {TBChangeBody, &TSongsPluginFrame::TBChangeBodyClick},
        {TBDownBody, &TSongsPluginFrame::TBDownBodyClick},     {TBUpBody, &TSongsPluginFrame::TBUpBodyClick},
    };
    for (const auto &[b, handler] : commands)
        connect(b, &QToolButton::clicked, this, [this, handler = handler] { (this->*handler)(); });
    // The alignment button hands itself to TBAlignClick, which reads the alignment from its "Tag"
    // property; one handler thus serves the four.
    for (QToolButton *b : {TBAlignDefault, TBAlignLeft, TBAlignCenter, TBAlignRight})
        connect(b, &QToolButton::clicked, this, [this, b] { TBAlignClick(b); });
    TBNewBody->setToolTip(QStringLiteral("Создать новую часть песни (Ins)"));
    TBDelBody->setToolTip(QStringLiteral("Удалить часть песни (Del)"));
    TBCopyBody->setToolTip(QStringLiteral("Дублировать часть песни (Shift+Ins)"));
    TBChangeBody->setToolTip(QStringLiteral("Изменить содержимое части песни (Ctrl+Enter)"));
    TBDownBody->setToolTip(QStringLiteral("Переместить ниже"));
    TBUpBody->setToolTip(QStringLiteral("Переместить выше"));
}

QString TSongsPluginFrame::PartLabel(int label)
{
    return CurrentPartLabels().value(label);
}

// The editor loads its labels before the list is read, so the caller gets them as they stand now.
// SongPartLabels answers directly while FPartLabels is null. PartLabel looks a single label up
// here, and an index outside the list gives an empty string.
QStringList TSongsPluginFrame::CurrentPartLabels()
{
    if (FPartEditor)
        FPartEditor->LoadChunkLabels();
    return FPartLabels ? *FPartLabels : SongPartLabels;
}

// Selects a part row and forces it into the preview. LBTextClick skips a row equal to
// FShownPartIndex, yet after an edit the same row may hold another part: delete part 2 and the
// next one moves to row 2. The reset to -1 defeats that test. A row outside the list leaves the
// selection as it is.
void TSongsPluginFrame::showPartRow(int row)
{
    if (row >= 0 && row < LBText->count())
        SelectRowSilently(LBText, row);
    FShownPartIndex = -1;
    LBTextClick();
    if (LBText->isVisible() && LBText->isEnabled())
        LBText->setFocus();
}

void TSongsPluginFrame::TBNewBodyClick()
{
    TSongName *song = SelectedSong();
    if (!song || !FPartEditor)
        return;
    TSongEditChunkForm &editor = *FPartEditor;
    editor.Reset();
    editor.LoadChunkLabels();
    editor.setWindowTitle(SongsTextMessages.value(smNewPartCaption));
    editor.LSongName->setText(song->Title);
    editor.TBAlignClick(editor.TBAlignDefault);
    // Kept for a cancelled dialog, which returns to this part.
    const int row = LBText->currentRow();
    // The dialog is modal; the song is looked up again in case the page's
    // songbook changed under it all the same.
    if (editor.exec() == 1 && SelectedSong() == song) {
        SetModified();
        AddSongPart(*song, editor.CBName->currentText(), PartTextFromEditor(editor.Text()), editor.Align());
        FillPartList();
        showPartRow(LBText->count() - 1);
        return;
    }
    // The editor moved the preview's alignment: the part's own comes back.
    if (const TSongChunk *part = SelectedPart())
        SetPreviewAlign(part->Align);
    showPartRow(row);
}

// The row is read before the question and the deletion, since FillPartList clears the list and its
// selection. PartRowAfterDelete then picks the row from the old place and the new count.
void TSongsPluginFrame::TBDelBodyClick()
{
    TSongName *song = SelectedSong();
    const int row = LBText->currentRow();
    if (!song || !SelectedPart())
        return;
    if (ShowMessageBox(SongsTextMessages.value(smDeletePartQuery), SongsTextMessages.value(smDeletePartCaption),
                       MsgIcon::Question, MsgButtons::YesNo, this) == mrYes) {
        SetModified();
        DeleteSongPart(*song, row);
        const TListUpdate update(LBText);
        FillPartList();
        showPartRow(PartRowAfterDelete(row, LBText->count()));
    }
    if (LBText->isVisible() && LBText->isEnabled())
        LBText->setFocus();
}

// A refused duplication ends here, before the mark is set. Otherwise the list is filled again and
// its last row selected.
void TSongsPluginFrame::TBCopyBodyClick()
{
    TSongName *song = SelectedSong();
    if (!song || !DuplicateSongPart(*song, LBText->currentRow()))
        return;
    SetModified();
    const TListUpdate update(LBText);
    FillPartList();
    showPartRow(LBText->count() - 1);
}

void TSongsPluginFrame::TBChangeBodyClick()
{
    TSongName *song = SelectedSong();
    TSongChunk *part = SelectedPart();
    const int row = LBText->currentRow();
    if (!song || !part || !FPartEditor)
        return;
    TSongEditChunkForm &editor = *FPartEditor;
    editor.Reset();
    editor.LoadChunkLabels();
    editor.setWindowTitle(SongsTextMessages.value(smEditPartCaption));
    editor.LSongName->setText(song->Title);
    {
        // Signals stay blocked while the name and the text go in, so the form's handlers do not
        // run on a half-filled form; MBodyChange is called once by hand when everything is in
        // place.
        const QSignalBlocker block(editor.CBName);
        editor.CBName->setEditText(part->Name);
    }
    {
        const QSignalBlocker block(editor.MBody);
        editor.MBody->setPlainText(PartTextForEditor(part->Text));
    }
    editor.SetAlign(part->Align);
    // The OK rule and the scroll bars for the text just put in.
    editor.MBodyChange();
    // Both pointers must still be the current selection after the modal dialog. If the song or the
    // part was replaced meanwhile, the answer is dropped instead of being written through an old
    // pointer.
    if (editor.exec() == 1 && SelectedSong() == song && SelectedPart() == part) {
        SetModified();
        part->Name = editor.CBName->currentText();
        part->Text = PartTextFromEditor(editor.Text());
        part->Align = editor.Align();
        FillPartList();
    }
    // Runs after a cancel too: it sends the part's stored alignment back to the preview.
    showPartRow(row);
}

// The selection follows the part: part 3 moved by -1 is shown at row 2. When MoveSongPart refuses,
// the list and the modified mark stay untouched.
void TSongsPluginFrame::movePart(int step)
{
    TSongName *song = SelectedSong();
    const int row = LBText->currentRow();
    if (!song || !MoveSongPart(*song, row, step))
        return;
    FillPartList();
    showPartRow(row + step);
    SetModified();
}

void TSongsPluginFrame::TBDownBodyClick()
{
    movePart(1);
}

void TSongsPluginFrame::TBUpBodyClick()
{
    movePart(-1);
}

void TSongsPluginFrame::TBAlignClick(QToolButton *button)
{
    TSongName *song = SelectedSong();
    if (!button || !song || !SetSongPartAlign(*song, LBText->currentRow(), button->property("Tag").toInt()))
        return;
    SetModified();
    // Showing the same row again brings the new alignment into the preview and checks the matching
    // button through SyncAlignButtons.
    showPartRow(LBText->currentRow());
}
