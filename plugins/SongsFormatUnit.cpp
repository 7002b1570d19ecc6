// The songs page's refrain doubling and line formatting commands: for the
// selected part, the selected song and every song of the songbook, with their
// questions. The edits themselves are SongbookEditUnit's; the page keeps its
// lists, the preview and the changed mark in step.
#include "plugins/SongsPlugUnit.h"

#include "core/InputQueryUnit.h"
#include "core/ProgressUnit.h"
#include "modules/ModuleItemUnit.h"
#include "platform/MessageBoxUnit.h"
#include "plugins/SongEditChunkUnit.h"
#include "plugins/SongbookEditUnit.h"

#include <QAction>
#include <QMenu>
#include <QProgressBar>
#include <QToolButton>

namespace {

// Any answer but Yes counts as no.
bool askYesNo(QWidget *parent, const QString &text, const QString &caption)
{
    return ShowMessageBox(text, caption, MsgIcon::Question, MsgButtons::YesNo, parent) == mrYes;
}

// Menu texts mark their shortcut letter with an ampersand, which has no place in a window caption.
// The first one is removed: "&Double" becomes "Double".
QString withoutAccelerator(QString caption)
{
    const qsizetype at = caption.indexOf(QLatin1Char('&'));
    if (at >= 0)
        caption.remove(at, 1);
    return caption;
}

} // namespace

// Lets the preview do the wrapping: the text is laid out there, and the lines of its pages are
// read back with a line break after each wrapped line. The text stays as it was when there is no
// frame, when the frame turns it down or when no page has lines.
void FormatPartByOptimalSize(TPluginFrame *frame, QString &text)
{
    if (!frame || !frame->SetPreviewTextWrap(text, true))
        return;
    // Every page's lines, so that a text longer than one page keeps them all.
    QList<QStringList> pages;
    // The number of pages is not asked for; the first page without lines ends the loop.
    for (int page = 0;; ++page) {
        const QStringList lines = frame->GetPreviewPageLines(page);
        if (lines.isEmpty())
            break;
        pages.append(lines);
    }
    // Without this test an empty page list would replace the part's text with nothing.
    if (!pages.isEmpty())
        text = TextOfPageLines(pages);
}

// Searches the three menus in this order by object name; a menu that is null is passed over. The
// answer is null when none holds the item, so callers test it.
QAction *TSongsPluginFrame::formatItem(const char *name) const
{
    for (QMenu *menu : {PMTextFormat, PMSongContext, PMGroupEdit})
        if (QAction *item = menu ? menu->findChild<QAction *>(QString::fromLatin1(name)) : nullptr)
            return item;
    return nullptr;
}

void TSongsPluginFrame::bindFormatCommands()
{
    // The names are the object names formatItem looks for, and an entry without a matching item is
    // left unconnected. A name changed in one place alone would silently lose its command.
    const std::pair<const char *, void (TSongsPluginFrame::*)()> items[] = {
        {"NDoubleRefrain", &TSongsPluginFrame::NDoubleRefrainClick},
        {"NDoubleRefrainAll", &TSongsPluginFrame::NDoubleRefrainAllClick},
        {"NDoubleRefrainByPrizn", &TSongsPluginFrame::MenuItemDubleRefrainForSong},
        {"NDoubleRefrainByPrizAll", &TSongsPluginFrame::NDoubleRefrainByPrizAllClick},
        {"NFormatByLiters", &TSongsPluginFrame::NFormatByLitersClick},
        {"NFormatByOptimalSize", &TSongsPluginFrame::NFormatByOptimalSizeClick},
        {"NFormatSongByLiters", &TSongsPluginFrame::NFormatSongByLitersClick},
        {"NFormatSongByOptimalSize", &TSongsPluginFrame::NFormatSongByOptimalSizeClick},
        {"NSongUnformat", &TSongsPluginFrame::NSongUnformatClick},
        {"NFormatAllSongByLiters", &TSongsPluginFrame::NFormatAllSongByLitersClick},
        {"NFormatAllSongByOptimalSize", &TSongsPluginFrame::NFormatAllSongByOptimalSizeClick},
        {"NAllSongUnformat", &TSongsPluginFrame::NAllSongUnformatClick},
    };
    for (const auto &[name, handler] : items)
        if (QAction *item = formatItem(name))
            connect(item, &QAction::triggered, this, [this, handler = handler] { (this->*handler)(); });
    // The button is a member of its own and not a menu item, so it is connected apart from the
    // table.
    connect(TBUnformat, &QToolButton::clicked, this, [this] { TBUnformatClick(); });
}

// ===========================================================================
// Refrain doubling

void TSongsPluginFrame::NDoubleRefrainClick()
{
    const QAction *item = formatItem("NDoubleRefrain");
    if (!askYesNo(this, SongsTextMessages.value(smDoubleRefrainQuery),
                  withoutAccelerator(item ? item->text() : QString())))
        return;
    // The selection is read after the modal question, so the edit goes to the song selected at
    // that moment. A song that gained no copy leaves the lists and the changed mark alone.
    TSongName *song = SelectedSong();
    if (!song || !DoubleRefrainByLabel(*song, FLegend, FLegendIndex))
        return;
    // Insertions shift the part rows, so the list is filled again before a row is shown.
    FillPartList();
    showPartRow(0);
    SetModified();
}

void TSongsPluginFrame::NDoubleRefrainAllClick()
{
    const QAction *item = formatItem("NDoubleRefrainAll");
    TModuleItem *songbook = CurrentSongbook();
    // The question stands first in the condition, so it is asked before the songbook is tested.
    if (!askYesNo(this, SongsTextMessages.value(smDoubleRefrainAllQuery),
                  withoutAccelerator(item ? item->text() : QString())) ||
        !songbook || !songbook->Songs)
        return;
    // The result of each song is not needed: songs without a refrain pass through unchanged, and
    // the page is refreshed once after the loop.
    for (TSongName *song : *songbook->Songs)
        DoubleRefrainByLabel(*song, FLegend, FLegendIndex);
    FillPartList();
    showPartRow(0);
    SetModified();
}

void TSongsPluginFrame::MenuItemDubleRefrainForSong()
{
    TSongName *song = SelectedSong();
    // The proposed marker comes from the second part, and a refrain in a lone part would have
    // nothing behind it to follow.
    if (!song || song->Parts.Count() < 2)
        return;
    // The variable goes into the query as the proposal and comes back as what the user typed.
    QString marker = ProposedRefrainMarker(*song);
    if (!InputQuery(SongsTextMessages.value(smDoubleByMarkerCaption), SongsTextMessages.value(smRefrainMarkerPrompt),
                    marker))
        return;
    // The query is modal: the song is looked up again.
    song = SelectedSong();
    if (!song)
        return;
    DoubleRefrainByMarker(*song, marker, PartLabel(plRefrain));
    FillPartList();
    showPartRow(0);
    SetModified();
}

void TSongsPluginFrame::NDoubleRefrainByPrizAllClick()
{
    TModuleItem *songbook = CurrentSongbook();
    // The empty songbook is turned away here because the proposal below reads song 0.
    if (!songbook || !songbook->Songs || songbook->Songs->isEmpty())
        return;
    // The first song supplies the proposal for the whole songbook; the marker the user confirms is
    // then used for every song.
    QString marker = ProposedRefrainMarker(*songbook->Songs->Get(0));
    const QAction *all = formatItem("NDoubleRefrainAll");
    const QString prompt =
        (all ? all->text() : QString()) + QLatin1Char('\n') + SongsTextMessages.value(smRefrainMarkerPrompt);
    if (!InputQuery(SongsTextMessages.value(smDoubleByMarkerCaption), prompt, marker))
        return;
    // The query is modal, so the songbook is fetched again rather than kept from before it.
    songbook = CurrentSongbook();
    if (!songbook || !songbook->Songs)
        return;
    const QString label = PartLabel(plRefrain);
    // A song in which no part has the marker stays as it is.
    for (TSongName *song : *songbook->Songs)
        DoubleRefrainByMarker(*song, marker, label);
    FillPartList();
    showPartRow(0);
    SetModified();
}

// ===========================================================================
// Formatting

void TSongsPluginFrame::FormatSongByCapitals(TSongName &song)
{
    FormatSongParts(song, FormatTextByCapitals);
}

void TSongsPluginFrame::FormatSongByOptimalSize(TSongName &song)
{
    // FormatPartByOptimalSize changes its text in place and needs the frame, so it does not fit
    // the text-to-text function FormatSongParts takes. Each part passes through the preview in
    // turn.
    for (TSongChunk *part : song.Parts)
        FormatPartByOptimalSize(this, part->Text);
}

void TSongsPluginFrame::UnformatSong(TSongName &song)
{
    FormatSongParts(song, UnformatText);
}

// Shared by the commands for one part: `format` edits the text in place, the part is shown again,
// and the changed mark is set only if the text differs from the copy kept before.
void TSongsPluginFrame::formatSelectedPart(const std::function<void(QString &)> &format)
{
    TSongChunk *part = SelectedPart();
    if (!part)
        return;
    const QString before = part->Text;
    format(part->Text);
    // Clearing the shown index goes before the click handler, so that the row does not count as
    // already shown. This runs for unchanged text too, because formatting by optimal size has used
    // the preview.
    FShownPartIndex = -1;
    LBTextClick();
    if (part->Text != before)
        SetModified();
}

void TSongsPluginFrame::NFormatByLitersClick()
{
    formatSelectedPart([](QString &text) { text = FormatTextByCapitals(text); });
}

void TSongsPluginFrame::NFormatByOptimalSizeClick()
{
    formatSelectedPart([this](QString &text) { FormatPartByOptimalSize(this, text); });
}

void TSongsPluginFrame::TBUnformatClick()
{
    // The part is tested before the question, so nothing is asked without one. formatSelectedPart
    // looks it up again once the question is closed.
    if (!SelectedPart() || !askYesNo(this, SongsTextMessages.value(smUnformatPartQuery),
                                     SongsTextMessages.value(smUnformatPartCaption)))
        return;
    formatSelectedPart([](QString &text) { text = UnformatText(text); });
}

// Shared by the three commands for one song, which differ in caption and in the member function
// passed as `format`. The song is read after the question, and the changed mark is set without
// comparing texts.
void TSongsPluginFrame::formatSelectedSong(const QString &caption, void (TSongsPluginFrame::*format)(TSongName &))
{
    if (!askYesNo(this, SongsTextMessages.value(smAreYouSure), caption))
        return;
    TSongName *song = SelectedSong();
    if (!song)
        return;
    (this->*format)(*song);
    // The reset is at song level here, as the format ran over all the song's parts and not just
    // the shown one.
    FShownSongIndex = -1;
    LBNameClick();
    SetModified();
}

void TSongsPluginFrame::NFormatSongByLitersClick()
{
    formatSelectedSong(SongsTextMessages.value(smFormatSongCaption), &TSongsPluginFrame::FormatSongByCapitals);
}

void TSongsPluginFrame::NFormatSongByOptimalSizeClick()
{
    formatSelectedSong(SongsTextMessages.value(smFormatSongCaption), &TSongsPluginFrame::FormatSongByOptimalSize);
}

void TSongsPluginFrame::NSongUnformatClick()
{
    formatSelectedSong(SongsTextMessages.value(smUnformat), &TSongsPluginFrame::UnformatSong);
}

// Runs `format` over the whole songbook after one question. `progress` is asked for by the optimal
// size command, whose pass lays out each part in the preview; the other two work on strings alone.
void TSongsPluginFrame::formatAllSongs(const QString &question, void (TSongsPluginFrame::*format)(TSongName &),
                                       bool progress)
{
    TModuleItem *songbook = CurrentSongbook();
    if (!askYesNo(this, question, SongsTextMessages.value(smFormatAllCaption)) || !songbook || !songbook->Songs)
        return;
    const qsizetype count = songbook->Songs->Count();
    if (progress) {
        // A window left from before is freed first; deleting a null pointer does nothing.
        delete ProgressForm;
        ProgressForm = new TProgressForm(this);
        ProgressForm->HideBreakButton();
        // For 50 songs the range is 0 to 49. qMax keeps the upper end at 0 for an empty songbook,
        // where count - 1 would be -1.
        ProgressForm->PBIndex->setRange(0, int(qMax<qsizetype>(count - 1, 0)));
        ProgressForm->PBIndex->setValue(0);
        ProgressForm->show();
    }
    for (qsizetype i = 0; i < count; ++i) {
        // The pointer is tested on each pass because it is cleared when the window is freed, which
        // must not stop the formatting itself.
        if (ProgressForm && progress) {
            // Stopping here undoes nothing: songs already formatted stay so, and the refresh and
            // changed mark below still follow.
            if (ProgressForm->Cancelled)
                break;
            // repaint draws at once, whereas update would wait for the event loop, which this loop
            // holds up.
            ProgressForm->repaint();
        }
        (this->*format)(*songbook->Songs->Get(i));
        if (ProgressForm && progress)
            ProgressForm->Step();
    }
    // Freeing the window clears ProgressForm.
    if (progress)
        delete ProgressForm;
    // The refresh starts at the group list, since the songs of any group may have changed.
    FShownGroupIndex = -1;
    LBGroupClick();
    SetModified();
}

void TSongsPluginFrame::NFormatAllSongByLitersClick()
{
    formatAllSongs(SongsTextMessages.value(smAreYouSure), &TSongsPluginFrame::FormatSongByCapitals, false);
}

void TSongsPluginFrame::NFormatAllSongByOptimalSizeClick()
{
    // The note on the time it may take and the question itself are two messages, shown on separate
    // lines.
    formatAllSongs(SongsTextMessages.value(smMayTakeLong) + QLatin1Char('\n') + SongsTextMessages.value(smAreYouSure),
                   &TSongsPluginFrame::FormatSongByOptimalSize, true);
}

void TSongsPluginFrame::NAllSongUnformatClick()
{
    formatAllSongs(SongsTextMessages.value(smUnformatAllQuery) + QLatin1Char('\n') +
                       SongsTextMessages.value(smAreYouSure),
                   &TSongsPluginFrame::UnformatSong, false);
}
