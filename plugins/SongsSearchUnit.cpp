// The songs page's row drawing and its search results: the delegates of the
// four lists, the part display switch, the result panel and the hits of the
// songbook's word search.
#include "plugins/SongsPlugUnit.h"

#include "core/ListBoxUnit.h"
#include "core/ListRowsUnit.h"
#include "core/ParamsUnit.h"
#include "core/TextUnit.h"
#include "modules/ModuleItemUnit.h"
#include "modules/ModuleTextUnit.h"
#include "plugins/SongsDrawUnit.h"
#include "plugins/SongsTextUnit.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QToolButton>
#include <QToolTip>

namespace {

bool selected(const QStyleOptionViewItem &option)
{
    return option.state & QStyle::State_Selected;
}

} // namespace

// Hooks the lists, buttons and panel up to this frame's methods. The lambdas capture this, so the
// frame must live as long as the lists can call them.
void TSongsPluginFrame::bindDrawing()
{
    LBGroup->Delegate()->DrawItem = [this](QPainter &c, const QStyleOptionViewItem &o, int row) {
        LBGroupDrawItem(c, o, row);
    };
    LBName->Delegate()->DrawItem = [this](QPainter &c, const QStyleOptionViewItem &o, int row) {
        LBNameDrawItem(c, o, row);
    };
    LBText->Delegate()->DrawItem = [this](QPainter &c, const QStyleOptionViewItem &o, int row) {
        LBTextDrawItem(c, o, row);
    };
    LBSearchRes->Delegate()->DrawItem = [this](QPainter &c, const QStyleOptionViewItem &o, int row) {
        LBSearchResDrawItem(c, o, row);
    };
    // Supplies a result row's text on request, since the list itself is given just a row count.
    // With no hits, row 0 carries the "nothing found" text; a row that no longer resolves gives an
    // empty string.
    LBSearchRes->OnData = [this](int row) {
        TModuleItem *songbook = nullptr;
        TSongName *song = nullptr;
        TSongChunk *part = nullptr;
        if (FSearchResultCount == 0)
            return row == 0 ? NothingFoundText() : QString();
        if (!ResolveSearchResult(row, songbook, song, part))
            return QString();
        // The stored song index is zero-based and the shown number is one-based: index 11 gives
        // "(12) : ", then the part's name and lines.
        return QStringLiteral("(%1) : ").arg(SongIndexOfReference(FSearchResults[row]) + 1) + part->Name + QStringLiteral(" - ") +
               SongPartBlankLines(*part);
    };
    LBSearchRes->OnMouseMove = [this](const QPoint &pos) { LBSearchResMouseMove(pos); };
    LBSearchRes->OnMouseDown = [this](Qt::MouseButton button, Qt::KeyboardModifiers, const QPoint &pos) {
        LBSearchResMouseDown(button, pos);
    };
    LBSearchRes->OnClick = [this] { LBSearchResClick(); };
    LBSearchRes->OnDblClick = [this] { LBSearchResDblClick(); };
    LBSearchRes->MouseDownOnDblClick = true;
    LBText->OnMouseMove = [this](const QPoint &) { LBTextMouseMove(); };
    LBText->OnWidthChange = [this] { JvStandardPage1Resize(); };
    LBText->setUniformItemSizes(true);
    connect(PngSBOneLine, &QToolButton::clicked, this, [this] { PngSBOneLineClick(); });
    connect(PngSBmanyLines, &QToolButton::clicked, this, [this] { PngSBmanyLinesClick(); });
    connect(SBHideSearchResult, &QToolButton::clicked, this, [this] { HideSearchResults(); });
    PngSBOneLine->setCheckable(true);
    PngSBmanyLines->setCheckable(true);
    // setChecked does not emit clicked, so setting the buttons here or in setLinesStyle does not
    // run the click handlers.
    PngSBOneLine->setChecked(true);
    Panel3->installEventFilter(this);
}

// Returns an empty list when no word list is attached, so the drawing code needs no null test.
QStringList TSongsPluginFrame::searchWords() const
{
    return FSearchWords ? *FSearchWords : QStringList();
}

int TSongsPluginFrame::itemHeight(const QAbstractItemView *list) const
{
    return ListItemHeight(list->font(), list->logicalDpiY());
}

// Without parameters the page counts as showing one line per part, the same as LinesStyle 0.
bool TSongsPluginFrame::ManyLines() const
{
    return FParams && FParams->LinesStyle == 1;
}

// ===========================================================================
// Rows

void TSongsPluginFrame::LBGroupDrawItem(QPainter &canvas, const QStyleOptionViewItem &option, int row)
{
    const QListWidgetItem *item = LBGroup->item(row);
    DrawClassRow(canvas, option.rect, item ? item->text() : QString(), row, LBGroup->count(), selected(option),
                 option.palette);
}

void TSongsPluginFrame::LBNameDrawItem(QPainter &canvas, const QStyleOptionViewItem &option, int row)
{
    const QListWidgetItem *item = LBName->item(row);
    DrawSongRow(canvas, option.rect, item ? item->text() : QString(), selected(option), option.palette);
}

void TSongsPluginFrame::LBTextDrawItem(QPainter &canvas, const QStyleOptionViewItem &option, int row)
{
    const TSongName *song = SelectedSong();
    const TSongChunk *part = song && row >= 0 && row < song->Parts.Count() ? song->Parts.Get(row) : nullptr;
    if (!part) {
        // A row without a part, such as one painted while no song is selected, still needs its
        // background filled.
        canvas.fillRect(option.rect, option.palette.color(QPalette::Base));
        return;
    }
    // While the results are shown only their list highlights the search.
    const QStringList words = IsSearchPanelVisible() ? QStringList() : searchWords();
    if (!ManyLines()) {
        DrawSongPartLine(canvas, option.rect, *part, words, selected(option), option.palette);
        return;
    }
    // The colour is handed to the classifier, which reports a match by a result of 0 or more.
    // Without a match the default is put back, so nothing the call may have left there gets drawn.
    int color = int(DefaultChunkColor);
    const bool classified = ClassifyChunkName(ChunkNameWords(part->Name), color) >= 0;
    if (!classified)
        color = int(DefaultChunkColor);
    DrawSongPartCard(canvas, option.rect, *part, words, selected(option), classified, TColor(color),
                     itemHeight(LBText), option.palette);
}

// Gives the plain row height unless cards are on and the row has a part. A card's height depends
// on the viewport width and the font, so a change of either calls for remeasureParts.
int TSongsPluginFrame::LBTextMeasureItem(int row)
{
    const int h = itemHeight(LBText);
    const TSongName *song = SelectedSong();
    if (!ManyLines() || !song || row < 0 || row >= song->Parts.Count() || !song->Parts.Get(row))
        return h;
    return SongPartCardHeight(*song->Parts.Get(row), LBText->viewport()->width(), h, LBText->fontMetrics());
}

void TSongsPluginFrame::remeasureParts()
{
    // Switches the list between equal rows and measured cards. The old callback goes first, then
    // the uniform flag is set, and the callback returns for cards alone; the new layout comes last
    // so that it uses both settings.
    const TListUpdate update(LBText);
    LBText->Delegate()->MeasureItem = nullptr;
    // With uniform sizes Qt applies one item's size to every row, which would cut or stretch cards
    // of different heights.
    LBText->setUniformItemSizes(!ManyLines());
    if (ManyLines())
        LBText->Delegate()->MeasureItem = [this](int row) { return LBTextMeasureItem(row); };
    LBText->doItemsLayout();
    LBText->viewport()->update();
}

void TSongsPluginFrame::setLinesStyle(int style)
{
    if (!FParams)
        return;
    // The new style must be stored before remeasureParts, which reads it back through ManyLines.
    // Style 0 checks one button and 1 the other.
    FParams->LinesStyle = style;
    PngSBOneLine->setChecked(style == 0);
    PngSBmanyLines->setChecked(style == 1);
    remeasureParts();
    // While FLocalizing is set the style is applied but not saved.
    if (!FLocalizing)
        FParams->SaveStyle();
}

void TSongsPluginFrame::PngSBOneLineClick()
{
    setLinesStyle(0);
}

void TSongsPluginFrame::PngSBmanyLinesClick()
{
    setLinesStyle(1);
}

void TSongsPluginFrame::JvStandardPage1Resize()
{
    // The height of a one-line row does not depend on the width, so a resize matters for cards
    // alone. It is passed over while pages are being switched.
    if (ManyLines() && !IsPageSwitching())
        remeasureParts();
}

void TSongsPluginFrame::LBTextMouseMove()
{
    SetWheelControl(LBText);
    // Cards can be much taller than single lines, so the wheel moves one row at a time there
    // instead of three.
    SetWheelStep(ManyLines() ? 1 : 3);
}

void TSongsPluginFrame::ApplyListFontSize(int step)
{
    for (QAbstractItemView *list : std::initializer_list<QAbstractItemView *>{LBGroup, LBName, LBText, LBSearchRes})
        SetListFontSize(list, step);
    // Card heights were measured with the old font and have to be worked out again.
    if (ManyLines())
        remeasureParts();
}

// ===========================================================================
// Search results

bool TSongsPluginFrame::ResolveSearchResult(int row, TModuleItem *&songbook, TSongName *&song,
                                            TSongChunk *&part) const
{
    // The outputs are fit for use together only when the result is true. On false, songbook or
    // even song may already be set while part is still null.
    songbook = CurrentSongbook();
    song = nullptr;
    part = nullptr;
    // The "nothing found" row fails here too: the list shows row 0, but the hit count is 0.
    if (!songbook || !songbook->Songs || row < 0 || row >= FSearchResultCount || row >= FSearchResults.size())
        return false;
    const TReferenceEx &hit = FSearchResults[row];
    const int songIndex = SongIndexOfReference(hit);
    if (songIndex >= songbook->Songs->Count())
        return false;
    song = songbook->Songs->Get(songIndex);
    // Verse is the zero-based part index: a song with 4 parts accepts 0 to 3. A hit outside that
    // range, for instance after parts were removed, does not resolve.
    if (!song || hit.Verse < 0 || hit.Verse >= song->Parts.Count())
        return false;
    part = song->Parts.Get(hit.Verse);
    return part != nullptr;
}

void TSongsPluginFrame::LBSearchResDrawItem(QPainter &canvas, const QStyleOptionViewItem &option, int row)
{
    canvas.fillRect(option.rect, option.palette.color(selected(option) ? QPalette::Highlight : QPalette::Base));
    // The placeholder row has no hit behind it and is drawn by hand; FSearchResults must not be
    // indexed for it.
    if (FSearchResultCount == 0) {
        if (row == 0) {
            canvas.setPen(option.palette.color(selected(option) ? QPalette::HighlightedText : QPalette::Text));
            QRect rect = option.rect.adjusted(2, 0, 0, 0);
            canvas.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, NothingFoundText());
        }
        return;
    }
    TModuleItem *songbook = nullptr;
    TSongName *song = nullptr;
    TSongChunk *part = nullptr;
    if (!ResolveSearchResult(row, songbook, song, part))
        return;
    const QString font = songbook->Greek ? songbook->FontName : QString();
    // Painting also records the value DrawSongResultRow returns in the hit's Extra. The mouse
    // handlers take it as the right edge of the clickable zone, so that zone follows what was last
    // painted.
    FSearchResults[row].Extra =
        qint16(DrawSongResultRow(canvas, option.rect, SongIndexOfReference(FSearchResults[row]) + 1, *part, font, searchWords(),
                                 IsSearchPanelVisible(), selected(option), row == FResultIndex, option.palette));
}

int TSongsPluginFrame::searchPanelHeight() const
{
    const QWidget *head = Panel3->findChild<QWidget *>(QStringLiteral("Panel3Head"));
    // The panel gets half of what the head, the input field and the splitter leave: 600 high less
    // 30, 24 and 6 leaves 540, so 270. In a very low panel this turns negative, and the callers
    // clamp it to 0.
    const int free = Panel3->height() - (head ? head->height() : 0) - ETextFastInput->height() - Splitter7->height();
    return free / 2;
}

void TSongsPluginFrame::ShowSearchPanel()
{
    // isHidden reports the explicit hidden state, so the answer stays right even while the whole
    // page is not on screen.
    if (!PanelSearchRes->isHidden())
        return;
    PanelSearchRes->setFixedHeight(qMax(searchPanelHeight(), 0));
    PanelSearchRes->show();
    Splitter7->show();
    // The part list stops highlighting the words once the panel is up, so it needs repainting as
    // well as the results.
    LBText->viewport()->update();
    LBSearchRes->viewport()->update();
}

void TSongsPluginFrame::HideSearchPanel()
{
    if (PanelSearchRes->isHidden())
        return;
    PanelSearchRes->hide();
    Splitter7->hide();
    takeHighlightWords();
    // With the panel hidden the part list draws searchWords() again, so its repaint is asked for
    // after both changes.
    LBText->viewport()->update();
}

bool TSongsPluginFrame::IsSearchPanelVisible()
{
    return !PanelSearchRes->isHidden();
}

void TSongsPluginFrame::Panel3Resize()
{
    if (!PanelSearchRes->isHidden()) {
        const int height = qMax(searchPanelHeight(), 0);
        if (height != PanelSearchRes->height())
            PanelSearchRes->setFixedHeight(height);
    }
    // The width is not recorded while FLocalizing is set.
    if (!FLocalizing && FParams)
        FParams->List3Width = Panel3->width();
}

void TSongsPluginFrame::SearchStarted()
{
    for (QWidget *w : std::initializer_list<QWidget *>{PanelSearchRes, LBSearchRes})
        w->setCursor(Qt::WaitCursor);
    // Until ClearSearchResults or SetSearchResults enables the list again, FocusFirstSearchResult
    // refuses it.
    LBSearchRes->setEnabled(false);
    // Forgetting the shown row makes the next click load the preview even when it lands on the
    // same row number.
    FShownResultIndex = -1;
}

void TSongsPluginFrame::ClearSearchResults()
{
    LBSearchRes->SetCount(0);
    LSearchResCount->clear();
    for (QWidget *w : std::initializer_list<QWidget *>{PanelSearchRes, LBSearchRes})
        w->unsetCursor();
    LBSearchRes->setEnabled(true);
}

// Takes over a finished search: copies the hits, sizes the list, drops hits that do not resolve,
// ends the wait state set by SearchStarted and then shows the results.
void TSongsPluginFrame::SetSearchResults(const TReferenceList &results, const QStringList &words,
                                         const QString &caption)
{
    LSearchResCount->setText(caption);
    {
        const TListUpdate update(LBSearchRes);
        FResultIndex = -1;
        LBSearchRes->SetCount(0);
        // Copied at once: the next search reuses the sender's list.
        FSearchResults.clear();
        FSearchResultCount = int(results.size());
        for (const TReference &hit : results) {
            TReferenceEx copy(hit);
            // Zero means not painted yet: no x lies between 2 and 0, so the row has no clickable
            // zone until it is drawn.
            copy.Extra = 0;
            FSearchResults.append(copy);
        }
        if (FSearchResultCount == 0) {
            // One row is kept for the "nothing found" text. The list's count is then 1 while
            // FSearchResultCount is 0, so handlers must test the latter. The previous search words
            // stay as they were.
            LBSearchRes->SetCount(1);
        } else {
            LBSearchRes->SetCount(FSearchResultCount);
            if (FSearchWords)
                *FSearchWords = words;
        }
    }
    DropUnresolvedSearchResults();
    for (QWidget *w : std::initializer_list<QWidget *>{PanelSearchRes, LBSearchRes})
        w->unsetCursor();
    LBSearchRes->setEnabled(true);
    ShowSearchResults();
}

void TSongsPluginFrame::DropUnresolvedSearchResults()
{
    if (FSearchResultCount == 0)
        return;
    TModuleItem *songbook = nullptr;
    TSongName *song = nullptr;
    TSongChunk *part = nullptr;
    QList<TReferenceEx> kept;
    // Maps old rows to new ones, -1 for dropped. If row 1 of four hits fails, the map is 0, -1, 1,
    // 2: a selection on row 3 moves to 2, and one on row 1 is lost.
    QList<int> keptRow(FSearchResultCount, -1);
    for (int row = 0; row < FSearchResultCount; ++row) {
        if (!ResolveSearchResult(row, songbook, song, part))
            continue;
        keptRow[row] = int(kept.size());
        kept.append(FSearchResults[row]);
    }
    if (kept.size() == FSearchResultCount)
        return;
    const auto moved = [&keptRow](int row) { return row >= 0 && row < keptRow.size() ? keptRow[row] : -1; };
    // The selection has to be read before SetCount below rebuilds the rows.
    const int selected = moved(LBSearchRes->ItemIndex());
    FResultIndex = moved(FResultIndex);
    FShownResultIndex = moved(FShownResultIndex);
    {
        const TListUpdate update(LBSearchRes);
        FSearchResults = kept;
        FSearchResultCount = int(kept.size());
        LBSearchRes->SetCount(FSearchResultCount == 0 ? 1 : FSearchResultCount);
        if (selected >= 0)
            LBSearchRes->SelectRow(selected);
    }
    // The count says what the list holds.
    if (!LSearchResCount->text().isEmpty())
        LSearchResCount->setText(SearchCountCaption(FSearchResultCount));
}

bool TSongsPluginFrame::FocusFirstSearchResult()
{
    // An empty search still passes, since its placeholder makes the count 1; the list takes the
    // focus, but the click then loads no preview.
    if (!LBSearchRes->isVisible() || !LBSearchRes->isEnabled() || LBSearchRes->Count() == 0)
        return false;
    LBSearchRes->SelectRow(0);
    LBSearchRes->setFocus();
    LBSearchResClick();
    return true;
}

void TSongsPluginFrame::LBSearchResClick()
{
    FFocusSource = pfsSearch;
    const int row = LBSearchRes->ItemIndex();
    // The release after a double click finds the row given up by the opening.
    if (FSearchResultCount > 0 && row >= 0) {
        // The preview is loaded again only for a row not already shown. If the hit fails to
        // resolve, FShownResultIndex keeps its value, so a later click tries again.
        if (row != FShownResultIndex) {
            FResultIndex = -1;
            LBSearchRes->viewport()->update();
            TModuleItem *songbook = nullptr;
            TSongName *song = nullptr;
            TSongChunk *part = nullptr;
            if (ResolveSearchResult(row, songbook, song, part)) {
                SetPreviewFont(songbook->FontName);
                SetPreviewCharset(songbook->Charset);
                FResultLines = ModuleText::SplitLines(part->Text);
                SetPreviewText(JoinLinesWithBars(FResultLines));
                SetPreviewPage(0);
                SetPreviewCaption(part->Name);
                SetPreviewDirty(true);
                FShownResultIndex = row;
            }
        }
        FResultIndex = row;
        // OpenSearchResult has just selected the part in the part list. This one click uses up the
        // flag and leaves that selection alone.
        if (FResultOpened) {
            FResultOpened = false;
        } else {
            // A plain click takes the selection off the part list without notice. FShownPartIndex
            // is 0 just for the LBTextClick call and goes to -1 after it.
            SelectRowSilently(LBText, -1);
            FShownPartIndex = 0;
            LBTextClick();
            FShownPartIndex = -1;
            // The part click took the focus source; the result list is still the one in use.
            FFocusSource = pfsSearch;
        }
    }
    ClearHostListSelection(lkJournal);
}

void TSongsPluginFrame::LBSearchResDblClick()
{
    if (FSearchResultCount == 0)
        return;
    // The next left press in LBSearchResMouseDown clears this flag and stops there, so it does not
    // commit a second time.
    FResultDblClicked = true;
    FResultIndex = LBSearchRes->ItemIndex();
    CommitSelection(true);
    ShowSlide();
}

void TSongsPluginFrame::OpenSearchResult(bool focusItems)
{
    FResultIndex = LBSearchRes->ItemIndex();
    // This also turns away the "nothing found" row, where the index is 0 and the count is 0.
    if (FResultIndex < 0 || FResultIndex >= FSearchResultCount)
        return;
    TJournalSongsItem item;
    // Copies just the TReference part of the hit into the journal item; the fields set below then
    // replace the module, group and song.
    static_cast<TReference &>(item) = FSearchResults[FResultIndex];
    item.Module() = qint16(FModuleIndex);
    item.Group() = 0;
    // Journal items number songs from 1, so the zero-based index 11 becomes song 12.
    item.Song() = SongIndexOfReference(FSearchResults[FResultIndex]) + 1;
    if (const TModuleItem *songbook = CurrentSongbook())
        item.TextModuleName = songbook->ShortName;
    GoToItem(&item);
    if (focusItems) {
        FResultOpened = true;
        LBText->setFocus();
    } else {
        LBSearchRes->setFocus();
    }
}

void TSongsPluginFrame::LBSearchResMouseMove(const QPoint &pos)
{
    SetWheelControl(LBSearchRes);
    SetWheelStep(3);
    const int row = LBSearchRes->ItemAtPos(pos);
    TModuleItem *songbook = nullptr;
    TSongName *song = nullptr;
    TSongChunk *part = nullptr;
    if (row < 0 || FSearchResultCount == 0 || !ResolveSearchResult(row, songbook, song, part)) {
        // Forgetting the row lets the hint come up again when the mouse returns to the same one.
        m_hintRow = -1;
        LBSearchRes->unsetCursor();
        QToolTip::hideText();
        return;
    }
    // The hint is set on entering a row, not on each move within it.
    if (row != m_hintRow) {
        const QString hint = songHint(song->Title);
        LBSearchRes->setToolTip(hint);
        if (song->Title.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(LBSearchRes->viewport()->mapToGlobal(pos), hint, LBSearchRes);
        m_hintRow = row;
    }
    const int head = FSearchResults[row].Extra;
    // The hand marks the same zone that LBSearchResMouseDown commits on: with Extra at 40, x from
    // 2 to 40.
    if (pos.x() >= 2 && pos.x() <= head)
        LBSearchRes->setCursor(Qt::PointingHandCursor);
    else
        LBSearchRes->unsetCursor();
}

void TSongsPluginFrame::LBSearchResMouseDown(Qt::MouseButton button, const QPoint &pos)
{
    FFocusSource = pfsSearch;
    if (button != Qt::LeftButton)
        return;
    if (FResultDblClicked) {
        FResultDblClicked = false;
        return;
    }
    if (FSearchResultCount == 0)
        return;
    FResultIndex = -1;
    LBSearchRes->viewport()->update();
    // The row comes from the list's current selection, not from pos; pos serves just for the test
    // across the row.
    const int row = LBSearchRes->ItemIndex();
    if (row < 0 || row >= FSearchResultCount)
        return;
    const TListUpdate update(LBText);
    if (pos.x() > 1 && pos.x() <= FSearchResults[row].Extra) {
        FShownPartIndex = -1;
        CommitSelection(true);
    }
}
