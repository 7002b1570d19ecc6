// The songs page's quick input, keys and context menus, and the numbering
// and sorting of songs: the song box chooses a song by number or by title
// words, the part box a part by the words of its text (and highlights
// them); the context menus follow the songbook, the selection and edit mode.
// The choices themselves are SongbookOrderUnit's.
#include "plugins/SongsPlugUnit.h"

#include "core/ColorUnit.h"
#include "core/ControlsUnit.h"
#include "core/InputQueryUnit.h"
#include "core/ListBoxUnit.h"
#include "core/ParamsUnit.h"
#include "core/TextUnit.h"
#include "modules/ModuleItemUnit.h"
#include "plugins/SongbookEditUnit.h"
#include "plugins/SongbookOrderUnit.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

namespace {

// Routes the focus changes and keys of the two quick-input boxes and the
// part list's keys to the frame's handlers before the widgets act on them.
class TSongsQuickInputEvents : public QObject
{
public:
    // Made a child of the frame, so it goes with the frame at the latest; unbindQuickInput relies
    // on this parentage to find it and delete it earlier.
    explicit TSongsQuickInputEvents(TSongsPluginFrame *frame) : QObject(frame), m_frame(frame) {}

    // Returning true keeps the event from the widget, false lets it through. The part list is
    // tested first because it is no QLineEdit and would drop out at the cast below.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_frame->LBText)
            return partListKey(event);
        auto *edit = qobject_cast<QLineEdit *>(watched);
        if (!edit)
            return false;
        switch (event->type()) {
        case QEvent::FocusIn:
            m_frame->ENameFastInputEnter(edit);
            return false;
        case QEvent::FocusOut:
            // The edit takes its own leave first (which drops its selection).
            static_cast<QObject *>(edit)->event(event);
            // The exit handler selects the whole text, which must follow the edit's own leave or
            // that would undo it. The event has then been handled once already, so true stops Qt
            // from delivering it again.
            m_frame->ENameFastInputExit(edit);
            return true;
        case QEvent::KeyPress:
            return editKey(edit, static_cast<QKeyEvent *>(event));
        default:
            return false;
        }
    }

private:
    // True when the key is taken from the edit.
    bool editKey(QLineEdit *edit, QKeyEvent *event)
    {
        // The handlers take the key by reference and set it to 0 to claim it; this copy carries
        // that answer back, and the event itself stays unchanged.
        int key = event->key();
        if (edit == m_frame->ENameFastInput) {
            m_frame->ENameFastInputKeyDown(key);
            return key == 0;
        }
        m_frame->ETextFastInputKeyDown(key);
        if (key == 0)
            return true;
        // This runs before the edit has changed its text, so a flag raised in
        // ETextFastInputKeyPress is in place when textEdited follows from the same key.
        QChar typed = TypedChar(event);
        if (!typed.isNull())
            m_frame->ETextFastInputKeyPress(typed);
        return false;
    }

    // Enter and Ctrl+Enter reach the list as the characters 13 and 10; the
    // key-down before them records whether Ctrl is held, as every key-down
    // of the list does.
    bool partListKey(QEvent *event)
    {
        if (event->type() == QEvent::KeyRelease) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // A held key may send repeated releases; skipping them keeps FCtrlDown set until the
            // key is really let go.
            if (!key->isAutoRepeat())
                m_frame->LBTextKeyUp(key->key());
            return false;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        const bool ctrl = key->modifiers() & Qt::ControlModifier;
        // Must be set before LBTextKeyPress runs, which opens the editor on character 10 when this
        // flag is set too.
        m_frame->FCtrlDown = ctrl;
        QChar typed(ctrl ? 10 : 13);
        m_frame->LBTextKeyPress(typed);
        // Taken whatever the handler did with it, so the list does not act on Enter a second time.
        return true;
    }

    TSongsPluginFrame *m_frame;
};

QAction *namedItem(const QObject *owner, const char *name)
{
    return owner->findChild<QAction *>(QString::fromLatin1(name));
}

// The number stored with each row, in row order. Position i stands for list row i, which is why
// the matcher's Row can be used directly as a row of LBName.
QList<int> songRows(const QListWidget *list)
{
    QList<int> rows;
    rows.reserve(list->count());
    for (int row = 0; row < list->count(); ++row)
        rows.append(list->item(row)->data(Qt::UserRole).toInt());
    return rows;
}

QStringList partRows(const QListWidget *list)
{
    QStringList rows;
    rows.reserve(list->count());
    for (int row = 0; row < list->count(); ++row)
        rows.append(list->item(row)->text());
    return rows;
}

} // namespace

// Expects the boxes, the part list, the menus and their items to exist already, since it hooks
// filters and signals onto them.
void TSongsPluginFrame::bindQuickInput()
{
    auto *events = new TSongsQuickInputEvents(this);
    // unbindQuickInput finds the object by this name, so the two strings must stay equal.
    events->setObjectName(QStringLiteral("SongsQuickInputEvents"));
    for (QObject *watched : std::initializer_list<QObject *>{ENameFastInput, ETextFastInput, LBText})
        watched->installEventFilter(events);
    // Only the operator's edits choose; a text set by code does not.
    connect(ENameFastInput, &QLineEdit::textEdited, this, [this] { ENameFastInputChange(); });
    connect(ETextFastInput, &QLineEdit::textEdited, this, [this] { ETextFastInputChange(); });
    connect(PMSongContext, &QMenu::aboutToShow, this, [this] { PMSongContextPopup(); });
    connect(PMGroupEdit, &QMenu::aboutToShow, this, [this] { PMGroupEditPopup(); });
    connect(PMTextContext, &QMenu::aboutToShow, this, [this] { PMTextContextPopup(); });
    connect(TBSetNumSong, &QToolButton::clicked, this, [this] { TBSetNumSongClick(); });
    connect(namedItem(PMSort, "NSortByNum"), &QAction::triggered, this, [this] { NSortByNumClick(); });
    connect(namedItem(PMSort, "NSortByLiter"), &QAction::triggered, this, [this] { NSortByLiterClick(); });
}

// Deleting the filter object also removes it from the widgets it watches. Without one the lookup
// gives null and the delete does nothing, so a second call does no harm.
void TSongsPluginFrame::unbindQuickInput()
{
    delete findChild<QObject *>(QStringLiteral("SongsQuickInputEvents"), Qt::FindDirectChildrenOnly);
}

// ===========================================================================
// The host's quick-input keys

void TSongsPluginFrame::OnFastInputBook()
{
    ENameFastInput->setFocus();
}

void TSongsPluginFrame::OnFastInputChapter()
{
    ETextFastInput->setFocus();
}

void TSongsPluginFrame::OnFastInputVers()
{
    ETextFastInput->setFocus();
}

void TSongsPluginFrame::ENameFastInputEnter(QLineEdit *edit)
{
    if (Params)
        SetControlColor(edit, QPalette::Base, TColorToQColor(Params->ActiveInputFieldColor));
}

void TSongsPluginFrame::ENameFastInputExit(QLineEdit *edit)
{
    // The colour comes from the application's palette rather than from a value saved on entry, so
    // leaving works even when entering changed nothing for want of Params.
    SetControlColor(edit, QPalette::Base, QApplication::palette(edit).color(QPalette::Base));
    // With the whole text selected, the next entry typed after coming back replaces the old one.
    edit->selectAll();
}

// ===========================================================================
// The song box

void TSongsPluginFrame::ENameFastInputChange()
{
    const TModuleItem *songbook = CurrentSongbook();
    if (!songbook)
        return;
    const TSongQuickMatch match = MatchSongQuickInput(*songbook, songRows(LBName), ENameFastInput->text());
    // Without a match the current song stays selected, so a half-typed title does not clear the
    // columns.
    if (match.Row < 0)
        return;
    // A number selects the song and stops there. A title match goes on to choose the song's first
    // part as well, which sends it to the preview.
    if (match.ByNumber) {
        SelectRowSilently(LBName, match.Row);
        LBNameClick();
        return;
    }
    ClearListBoxSelection(LBName);
    SelectRowSilently(LBName, match.Row);
    LBNameClick();
    // LBNameClick has listed the new song's parts by now; read earlier, the count would be that of
    // the previous song.
    if (LBText->count() > 0) {
        SelectRowSilently(LBText, 0);
        LBTextClick();
    }
}

void TSongsPluginFrame::ENameFastInputKeyDown(int &key)
{
    if (key != Qt::Key_Up && key != Qt::Key_Down)
        return;
    // With no current row (-1) Down gives 0, the first song. Up from row 0 gives -1, which the
    // range check drops.
    const int row = LBName->currentRow() + (key == Qt::Key_Up ? -1 : 1);
    // Cleared before the range check, so an arrow at either end of the list is still taken from
    // the edit.
    key = 0;
    if (row < 0 || row >= LBName->count())
        return;
    SelectRowSilently(LBName, row);
    LBNameClick();
}

// ===========================================================================
// The part box

void TSongsPluginFrame::takeHighlightWords()
{
    // The words live behind a pointer shared with the host; without it there is nothing to fill.
    if (!FSearchWords)
        return;
    const QString text = NormalizeSearchText(ETextFastInput->text());
    *FSearchWords = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // An emptied part box gives the highlighting back to the host's search words while results are
    // shown; otherwise an empty box means no highlighting.
    if (text.isEmpty() && IsSearchPanelVisible()) {
        QString search;
        *FSearchWords = GetHostSearchText(search).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
}

void TSongsPluginFrame::ETextFastInputChange()
{
    takeHighlightWords();
    // Good for one change: after Backspace turns "abc" into "ab" the words are highlighted anew
    // but the selected part stays, and the next typed letter matches again.
    if (FSkipFastInputChange) {
        FSkipFastInputChange = false;
    } else if (!IsSearchPanelVisible()) {
        // Result rows have no text of their own to match: with the results
        // shown only the highlight words change.
        const int row = MatchPartQuickInput(partRows(LBText), ETextFastInput->text());
        if (row >= 0) {
            ClearListBoxSelection(LBText);
            SelectRowSilently(LBText, row);
            LBTextClick();
        }
    }
    if (IsSearchPanelVisible())
        LBSearchRes->viewport()->update();
    else
        LBText->viewport()->update();
}

void TSongsPluginFrame::ETextFastInputKeyPress(QChar &key)
{
    // Backspace in an empty box changes no text, so no textEdited would use up the flag and the
    // next letter typed would fail to choose a part.
    if (key == QChar(8) && !ETextFastInput->text().isEmpty())
        FSkipFastInputChange = true;
}

void TSongsPluginFrame::ETextFastInputKeyDown(int &key)
{
    if (key != Qt::Key_Up && key != Qt::Key_Down)
        return;
    const int step = key == Qt::Key_Up ? -1 : 1;
    key = 0;
    // The arrows walk whichever list is in view: the results while their panel is open, else the
    // parts. Both stop at the ends without wrapping.
    if (IsSearchPanelVisible()) {
        const int row = LBSearchRes->ItemIndex() + step;
        if (row < 0 || row >= LBSearchRes->Count())
            return;
        LBSearchRes->SelectRow(row);
        if (LBSearchRes->OnClick)
            LBSearchRes->OnClick();
        return;
    }
    const int row = LBText->currentRow() + step;
    if (row < 0 || row >= LBText->count())
        return;
    SelectRowSilently(LBText, row);
    LBTextClick();
}

// ===========================================================================
// The part list's keys

void TSongsPluginFrame::LBTextKeyPress(QChar &key)
{
    // Ctrl+Enter opens the part editor in edit mode; with no parts listed the key is still used
    // up. In view mode it falls through and acts like plain Enter.
    if (key == QChar(10) && FCtrlDown && EditMode()) {
        key = QChar();
        if (LBText->count() > 0)
            LBTextDblClick();
        return;
    }
    if (key == QChar(10) || key == QChar(13))
        HandleEnterKey();
}

void TSongsPluginFrame::LBTextKeyUp(int key)
{
    if (key == Qt::Key_Control)
        FCtrlDown = false;
}

// ===========================================================================
// Context menus

void TSongsPluginFrame::PMSongContextPopup()
{
    const TModuleItem *songbook = CurrentSongbook();
    const TSongName *song = SelectedSong();
    const bool edit = EditMode();
    QMenu *groups = PMSongContext->findChild<QMenu *>(QStringLiteral("NAddToGroup"));
    // The group items are built anew at each opening, so renamed, added or deleted groups show
    // correctly. Clearing also frees the old items and their connections.
    groups->clear();
    QAction *first = PMSongContext->actions().value(0);
    for (QAction *item : PMSongContext->actions()) {
        item->setEnabled(songbook);
        const QString name = item->objectName();
        const bool editItem = name == QLatin1String("N2") || name == QLatin1String("NDoubleRefrain") ||
                              name == QLatin1String("NDoubleRefrainByPrizn") || name == QLatin1String("N5") ||
                              name == QLatin1String("NSongFormat") || name == QLatin1String("NAddToGroup");
        // The menu's first item stays visible in both modes; the ones named above join it in edit
        // mode, and the rest are hidden.
        item->setVisible(item == first || (edit && editItem));
    }
    QAction *addToGroup = groups->menuAction();
    if (edit && songbook && song && songbook->Groups && songbook->Groups->Count() > 0) {
        for (qsizetype i = 0; i < songbook->Groups->Count(); ++i) {
            const TSongGroup *group = songbook->Groups->Get(i);
            QAction *item = Named(groups->addAction(group->Name), qPrintable(QStringLiteral("MI_%1").arg(i)));
            // The Tag is the group's index in the songbook, counted from 0; AddSongToGroupClick
            // turns it back into a row of the group column.
            item->setProperty("Tag", int(i));
            // A group that already holds the song is greyed out, which keeps the same song from
            // being added twice.
            item->setEnabled(!group->SongList.contains(song));
            connect(item, &QAction::triggered, this, [this, item] { AddSongToGroupClick(item); });
        }
    } else {
        addToGroup->setEnabled(false);
    }
    // Comes last because the loop above enabled the items for the songbook alone; without a
    // selected song they must all be disabled again.
    if (!songbook || !song)
        for (QAction *item : PMSongContext->actions())
            item->setEnabled(false);
}

void TSongsPluginFrame::AddSongToGroupClick(QAction *item)
{
    TModuleItem *songbook = CurrentSongbook();
    TSongName *song = SelectedSong();
    const int tag = item ? item->property("Tag").toInt() : -1;
    // Row 0 of the group column stands for no group, so Tag 2 means row 3. A null item gives -1
    // and thus row 0, and the check below ends the call.
    TSongGroup *group = songbook ? GroupOfRow(*songbook, tag + 1) : nullptr;
    if (!group || !song)
        return;
    group->SongList.append(song);
    SetModified();
}

void TSongsPluginFrame::PMGroupEditPopup()
{
    // Every item wants a songbook; the refrain doubling of every song wants a
    // selected song too, and without one nothing is enabled.
    const bool enabled = CurrentSongbook() && SelectedSong();
    for (QAction *item : PMGroupEdit->actions())
        item->setEnabled(enabled);
}

void TSongsPluginFrame::PMTextContextPopup()
{
    // A selected part is required, since these commands work on one; a song alone leaves them
    // disabled.
    const bool enabled = CurrentSongbook() && SelectedPart();
    for (QAction *item : PMTextContext->actions())
        item->setEnabled(enabled);
}

// ===========================================================================
// Numbering and sorting

void TSongsPluginFrame::TBSetNumSongClick()
{
    TModuleItem *songbook = CurrentSongbook();
    TSongName *song = SelectedSong();
    if (!songbook || !song)
        return;
    const QString caption = SongsTextMessages.value(smMoveSongCaption);
    // Numbers shown to the user start at 1: the song at index 4 is offered as 5. The position is
    // that in the whole songbook, even when a group is shown.
    QString value = QString::number(songbook->Songs->IndexOf(song) + 1);
    int number = -1;
    // Asks until the number is at least 1; the rejected text stays in value, so the next prompt
    // shows it for correction. Cancel leaves before anything has moved.
    for (;;) {
        if (!InputQuery(caption, SongsTextMessages.value(smNewNumberPrompt), value))
            return;
        number = SongNumberFromText(value);
        if (number >= 1)
            break;
        ShowMessageBox(SongsTextMessages.value(smEnterSongNumber), caption, MsgIcon::Warning, MsgButtons::OK, this);
    }
    MoveSongToNumber(*songbook, song, number);
    // The song's row in the shown group can differ from its new number, so it is looked up again
    // after the move and before the list is refilled.
    const int row = int(SongsOfRow(*songbook, LBGroup->currentRow()).indexOf(song));
    const TListUpdate update(LBName);
    FillSongList();
    selectSongRow(row);
    SetModified();
}

void TSongsPluginFrame::NSortByNumClick()
{
    sortSongs(false);
}

void TSongsPluginFrame::NSortByLiterClick()
{
    sortSongs(true);
}

// Sorts the songs of the selected group row, by title or by number, and keeps the same song
// selected and the list scrolled as before.
void TSongsPluginFrame::sortSongs(bool byTitle)
{
    TModuleItem *songbook = CurrentSongbook();
    if (!songbook)
        return;
    const int groupRow = LBGroup->currentRow();
    const TSongName *song = SelectedSong();
    SortSongsOfRow(*songbook, groupRow, byTitle);
    // The song is found again by its pointer, since sorting changes its row; with none selected
    // this gives -1.
    const int row = int(SongsOfRow(*songbook, groupRow).indexOf(song));
    // Read before the refill, which rebuilds the rows and would lose the scroll position.
    const int top = LBName->TopIndex();
    {
        // The inner block ends this guard once the rows, the scroll position and the selection are
        // all restored, before the songbook is marked changed.
        const TListUpdate update(LBName);
        FillSongList();
        LBName->SetTopIndex(top);
        selectSongRow(row);
    }
    SetModified();
}
