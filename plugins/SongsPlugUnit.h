#pragma once
// The songs page: the groups, songs and parts of the current songbook in
// three columns; a part picked in the last column goes to the main window's
// preview, and the main window's page steps walk from part to part.
#include "core/ClassesListUnit.h"
#include "mainwindow/panels/PluginBaseUnit.h"
#include "modules/ReferenceUnit.h"
#include "platform/MessageBoxUnit.h"
#include "plugins/SongLegendUnit.h"
#include "plugins/SongsJournalUnit.h"

#include <QList>
#include <QStringList>

#include <functional>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QSplitter;
class QAbstractItemView;
class QPainter;
class QStyleOptionViewItem;
class QToolButton;
class QWidget;
class TNavListBox;
class TSongEditChunkForm;
class TSongEditNameForm;
class TVirtualListBox;
struct TSongChunk;
struct TSongGroup;
struct TSongName;

// The page's message tables, ended by "ENDOFMESSAGES"; the language engine
// rewrites them in place.
extern QStringList SongsTextMessages;
extern QStringList SongsErrorMessages;

// Entries of SongsTextMessages.
enum TSongsTextMessage : int {
    smDeleteGroupQuery = 0,
    smDeleteGroupCaption = 1,
    smSaveQuery = 2,
    smSaveCaption = 3,
    smAllSongs = 4,
    smNewGroupCaption = 5,
    smGroupNamePrompt = 6,
    smEnterName = 7,
    smInputError = 8,
    smNewSongCaption = 9,
    smDeleteSongQuery = 11,
    smDeleteSongCaption = 12,
    smRemoveSongQuery = 13,
    smRemoveSongCaption = 14,
    smEditGroupCaption = 15,
    smNewPartCaption = 17,
    smEditPartCaption = 18,
    smDeletePartCaption = 19,
    smDeletePartQuery = 20,
    smMoveSongCaption = 29,
    smNewNumberPrompt = 30,
    smEnterSongNumber = 31,
    smRefrainMarkerPrompt = 22,
    smCopyGroupCaption = 32,
    smImportCaption = 33,
    smAttention = 40,
    smOverwriteSongQuery = 41,
    smFormatByLiters = 23,
    smFormatOptimal = 24,
    smUnformat = 34,
    smDoubleByMarkerCaption = 16,
    smUnformatPartQuery = 25,
    smUnformatPartCaption = 26,
    smDoubleRefrainQuery = 27,
    smDoubleRefrainAllQuery = 28,
    smFormatSongCaption = 35,
    smAreYouSure = 36,
    smFormatAllCaption = 37,
    smUnformatAllQuery = 38,
    smMayTakeLong = 39,
    // The import and save choosers: titles and the descriptions of their
    // types (the name patterns are not the translator's).
    smImportDialogTitle = 42,
    smBibleQuoteFiles = 43,
    smIniFiles = 44,
    smSoftProjectorFiles = 45,
    smAllFiles = 46,
    smSaveDialogTitle = 47,
    // An export's song line with too few fields: %1 its number, %2 the fields needed.
    smSpsShortLine = 48,
    // What an import left out as too long to store: the head (%1 the longest
    // text a songbook holds), then a line for the songbook's name or
    // description (%1 the file's line), a song (%1 line, %2 number, %3 title)
    // or one of its parts (%4 its place in the song, %5 its name).
    smSpsTooLong = 49,
    smSpsTooLongHeader = 50,
    smSpsTooLongSong = 51,
    smSpsTooLongPart = 52,
};

// Entries of SongsErrorMessages.
enum TSongsErrorMessage : int {
    seInternalError = 0,
    seSaveFailed = 1,
    seErrorCaption = 2,
    seModuleOpenFailed = 3,
    // A ".sps" file of a later SoftProjector (XML or database): its path.
    seSpsNotText = 4,
    // A ".sps" file that is neither UTF-8 nor cp1251 text: its path.
    seSpsNotDecodable = 5,
    // Below seSaveFailed when a songbook could not be written: its file, then the reason.
    seSaveFailedDetails = 6,
};

class TSongsPluginFrame : public TPluginFrame
{
    Q_OBJECT
public:
    explicit TSongsPluginFrame(QWidget *parent = nullptr);
    // Stores the current songbook as "defmoduletabindex".
    ~TSongsPluginFrame() override;

    // --- designed contents ----------------------------------------------------
    QFrame *Panel9 = nullptr, *Panel18 = nullptr;
    // The group, song and part columns.
    QFrame *Panel1 = nullptr, *Panel2 = nullptr, *Panel3 = nullptr;
    // Splitter1 parts the group column from the other two, Splitter2 the
    // song column from the part column.
    QSplitter *Splitter1 = nullptr, *Splitter2 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr;
    // Edit-mode bars (hidden in view mode) and the mode bar.
    QWidget *CBGroupEdit = nullptr, *CBNameEdit = nullptr, *CBTextEdit = nullptr, *CBMode = nullptr;
    QToolButton *TBAddGroup = nullptr, *TBDelGroup = nullptr, *TBCopyGroup = nullptr, *TBChangeGroup = nullptr,
                *TBDownGroup = nullptr, *TBUpGroup = nullptr;
    QToolButton *TBEditMode = nullptr, *TBViewMode = nullptr, *TBParamShow = nullptr, *TBParamEdit = nullptr,
                *TBSave = nullptr, *TBNewModule = nullptr;
    QToolButton *PngSBNoSort = nullptr, *PngSBSortAtNum = nullptr, *PngSBSortAtLiter = nullptr;
    QToolButton *TBNewSong = nullptr, *TBDelSong = nullptr, *TBCopySong = nullptr, *TBChangeSong = nullptr,
                *TBDownSong = nullptr, *TBUpSong = nullptr, *TBSetNumSong = nullptr, *TBSongsSort = nullptr;
    QToolButton *PngSBOneLine = nullptr, *PngSBmanyLines = nullptr;
    QToolButton *TBNewBody = nullptr, *TBDelBody = nullptr, *TBCopyBody = nullptr, *TBChangeBody = nullptr,
                *TBDownBody = nullptr, *TBUpBody = nullptr;
    // Tags 0, 1, 3, 2: the part's Align each stands for.
    QToolButton *TBAlignDefault = nullptr, *TBAlignLeft = nullptr, *TBAlignCenter = nullptr,
                *TBAlignRight = nullptr;
    QToolButton *TBFormat = nullptr, *TBUnformat = nullptr;
    TNavListBox *LBGroup = nullptr, *LBName = nullptr, *LBText = nullptr;
    QLineEdit *ENameFastInput = nullptr, *ETextFastInput = nullptr;
    // The search results under the parts (hidden until a search).
    QFrame *Splitter7 = nullptr, *PanelSearchRes = nullptr;
    QLabel *Label4 = nullptr, *LSearchResCount = nullptr;
    QToolButton *SBHideSearchResult = nullptr;
    TVirtualListBox *LBSearchRes = nullptr;
    QMenu *PMTextContext = nullptr, *PMSongContext = nullptr, *PMGroupEdit = nullptr, *PMNewModule = nullptr,
          *PMTextFormat = nullptr, *PMSort = nullptr;

    // --- fields -----------------------------------------------------------------
    bool FSkipFastInputChange = false;
    bool FResultOpened = false;
    bool FResultDblClicked = false;
    // Rows the group and song clicks handled last (-2 makes the next click refill).
    int FShownGroupIndex = -1;
    int FShownSongIndex = -1;
    // The part row last sent to the preview; a click sends only another row
    // (-1 and -2 force it).
    int FShownPartIndex = -1;
    int FPlanIndex = -1;
    int FJournalIndex = -1;
    // The part editor, made with the frame and reused for every part.
    TSongEditChunkForm *FPartEditor = nullptr;
    TSongsJournal FJournal;
    TSongsJournal FPlan;
    int FShownResultIndex = -1;
    int FResultIndex = -1;
    QStringList FResultLines;
    // The part editor's label table (SongPartLabels: plVerse, plRefrain, ...);
    // read it through PartLabel, which loads the current language first.
    QStringList *FPartLabels = nullptr;
    // The part colour legend and its name index.
    TChunkLegend FLegend;
    TChunkNameIndex FLegendIndex;
    bool FCtrlDown = false;
    bool FLocalizing = false;
    bool FNavigating = false;

    // --- the plug-in interface ----------------------------------------------------
    bool SelectModule(int index) override;
    bool SelectSecondModule(int index) override;
    void ApplyModuleFont(int index) override;
    void GoToItem(TJournalItem *item) override;
    void GetCurrentReference(TJournalItem *item) override;
    void Localize(bool languageOnly) override;
    void PageActivated() override;
    bool CanClose() override;
    bool SaveOrRevert() override;
    bool HandleEnterKey() override;
    bool FocusFirstSearchResult() override;
    bool HandleSaveKey() override;
    QString &PrevItemText(QString &text) override;
    QString &NextItemText(QString &text) override;
    void GetCurrentItem(QString &caption, QString &text, int &align) override;
    QString &GetCurrentCaption(QString &caption) override;
    void FocusItemList() override;
    int GetModuleKind() override;
    void AddCurrentToList(int list) override;
    void ClearList(int list) override;
    int DeleteListItem(int list, int index) override;
    int GetListCount(int list) override;
    int GetListIndex(int list) override;
    int GetItemHeadWidth(int list, int index) override;
    void DrawItemHead(QPainter &canvas, QRect &rect, int list, int index, bool ownColours) override;
    void DrawItemTail(QPainter &canvas, QRect &rect, int list, int index) override;
    void PreviewListItem(int list, int index) override;
    bool OpenListItem(int list, int index) override;
    bool ListItemShown(int list, int index) override;
    QString &GetItemHint(int list, int index, QString &hint) override;
    void CommitSelection(bool commit) override;
    QString &GetPlanFileMask(QString &mask) override;
    QString &GetPluginName(QString &name) override;
    void OpenSearchResult(bool focusItems) override;
    void WriteListItem(QXmlStreamWriter &item, int list, int index) override;
    bool ReadListItem(const TJournalElement &item, int list, QString &error) override;
    void ExchangeListItems(int list, int index1, int index2) override;
    void ShowSearchPanel() override;
    void HideSearchPanel() override;
    bool IsSearchPanelVisible() override;
    void SearchStarted() override;
    void ClearSearchResults() override;
    void SetSearchResults(const TReferenceList &results, const QStringList &words, const QString &caption) override;
    bool ImportFromFile(const QString &path) override;
    void ApplyListFontSize(int step) override;

    // --- the frame's own operations -------------------------------------------------
    // The song above (below) the selected one selected, its parts listed and
    // the preview marked changed; false at the end of the list.
    virtual bool PrevSong();
    virtual bool NextSong();
    virtual void SetListIndex(int list, int index);
    // Open or merely select the current plan (journal) entry.
    virtual void OpenPlanItem(bool load);
    virtual void OpenJournalItem(bool load);

    // The two "&Добавить в План" commands: the selected part, the selected
    // song as a whole.
    void MIAddToPlanClick();
    void MenuItem1Click();

    // The part colour legend: read from the settings file (after a language
    // change too), written back, its name index rebuilt; a part name's kind.
    void LoadChunkColors();
    void SaveChunkColors();
    void BuildChunkNameIndex();
    int FindChunkColor(const QString &name, int &color) const;
    // words: the part name's words (ChunkNameWords).
    int ClassifyChunkName(const QStringList &words, int &color) const;
    // The legend dialog, from NSongColorSet.
    void NSongColorSetClick();

    // Unsaved changes of the current songbook: TBSave enabled.
    void SetModified();
    void ClearModified();
    bool IsModified() const;
    // Saves the current songbook (asking first with `ask`); saved tells
    // whether it was written. With ask: true without changes, for No and for
    // a successful save; false for Cancel, a cancelled file chooser and a
    // failed write (then the changes stay marked and a box says so).
    bool SaveSongbook(bool ask, bool &saved);
    bool SaveSongbook(bool ask);

    // Edit mode on and off (off runs the save question and refuses to leave
    // while the changes stay unsaved; No reverts to the file).
    void TBEditModeClick();
    bool TBViewModeClick();
    // Group commands of the selected group row.
    void TBAddGroupClick();
    void TBDelGroupClick();
    void TBCopyGroupClick();
    void TBChangeGroupClick();
    void TBDownGroupClick();
    void TBUpGroupClick();
    // Song commands of the selected song row.
    void TBNewSongClick();
    void TBDelSongClick();
    void TBCopySongClick();
    void TBChangeSongClick();
    void TBDownSongClick();
    void TBUpSongClick();
    // A double click on a song in view mode: its attributes read-only.
    void ShowSongAttributes();
    // A song dragged from LBName over LBGroup at pos (viewport coordinates):
    // whether the row under it takes the song; the drop adds it.
    bool LBGroupDragOver(QObject *source, const QPoint &pos);
    void LBGroupDragDrop(QObject *source, const QPoint &pos);
    void TBSaveClick();
    // The songbook's attributes shown (view mode) and edited (edit mode).
    void TBParamShowClick();
    void TBParamEditClick();

    // Part commands on the selected song (new) or part (the others), in edit
    // mode: each marks the songbook changed and sends the selected part to
    // the preview again.
    void TBNewBodyClick();
    void TBDelBodyClick();
    // A copy of the part at the end of the song.
    void TBCopyBodyClick();
    // The part editor on the selected part; also the part list's double click
    // in edit mode and Ctrl+Enter there.
    void TBChangeBodyClick();
    void TBDownBodyClick();
    void TBUpBodyClick();
    // An alignment button of CBTextEdit: the part's Align = the button's Tag.
    void TBAlignClick(QToolButton *button);
    // A part label (plVerse, plRefrain, ... of SongPartLabels) in the current
    // language: the editor reloads the table first.
    QString PartLabel(int label);
    // The whole table of part labels so, as the part editor and the legend
    // offer them.
    QStringList CurrentPartLabels();
    // --- songbook creation, import and copying (SongsPlugImport.cpp) ------------------
    // Items of PMNewModule.
    QAction *NNewModule = nullptr, *NImportModuleBQ = nullptr, *NImportModuleSoftProject = nullptr, *N11 = nullptr;
    // A new empty songbook (also N1 of the module tabs' menu).
    void NNewModuleClick();
    // The current songbook's changes settled, a BibleQuote folder's
    // "bibleqt.ini" (a ".sps" file) chosen and imported.
    void NImportModuleBQClick();
    void NImportModuleSoftProjectClick();
    // Songs of the current songbook's file copied into a songbook.
    void N11Click();
    // The import the chosen file's extension names (".ini", ".sps").
    void ImportChosenFile(const QString &path);
    void ImportBibleQuoteModule(const QString &path);
    void ImportSoftProjectorFile(const QString &path);
    // A new songbook's saved file joins the module paths of the settings; an
    // older record of the same file leaves the page's songbooks.
    void RegisterSongbookPath(const QString &path);

    // Refrain doubling (edit mode): by the part names' kinds in the colour
    // legend, or by a marker the user confirms; the selected song or every
    // song of the songbook.
    void NDoubleRefrainClick();
    void NDoubleRefrainAllClick();
    void MenuItemDubleRefrainForSong();
    void NDoubleRefrainByPrizAllClick();
    // Line formatting by capitals, by the preview's optimal size, or undone:
    // the selected part, the selected song, every song of the songbook.
    void NFormatByLitersClick();
    void NFormatByOptimalSizeClick();
    void TBUnformatClick();
    void NFormatSongByLitersClick();
    void NFormatSongByOptimalSizeClick();
    void NSongUnformatClick();
    void NFormatAllSongByLitersClick();
    void NFormatAllSongByOptimalSizeClick();
    void NAllSongUnformatClick();
    // Every part of the song formatted.
    void FormatSongByCapitals(TSongName &song);
    void FormatSongByOptimalSize(TSongName &song);
    void UnformatSong(TSongName &song);

    void FillGroupList();
    void FillSongList();
    void FillPartList();
    void LBGroupClick();
    void LBNameClick();
    void LBTextClick();
    // The alignment buttons show the part's alignment.
    void SyncAlignButtons(int align);

    // The current songbook and the selected group (null for row 0), song and part.
    TModuleItem *CurrentSongbook() const;
    TSongGroup *SelectedGroup() const;
    TSongName *SelectedSong() const;
    TSongChunk *SelectedPart() const;
    // Edit mode: the view-mode button shown.
    bool EditMode() const;

    // --- row drawing and search results ----------------------------------------------
    // The delivered hits (extra word: the head width as last drawn).
    QList<TReferenceEx> FSearchResults;
    int FSearchResultCount = 0;
    // The songbook, song and part hit `row` names; false when one of them is gone.
    bool ResolveSearchResult(int row, TModuleItem *&songbook, TSongName *&song, TSongChunk *&part) const;
    // Hits that name no song and part of the songbook (an index older than
    // the songbook's last change, songs or parts deleted since) leave the
    // list and its count instead of showing as empty rows.
    void DropUnresolvedSearchResults();
    void LBGroupDrawItem(QPainter &canvas, const QStyleOptionViewItem &option, int row);
    void LBNameDrawItem(QPainter &canvas, const QStyleOptionViewItem &option, int row);
    void LBTextDrawItem(QPainter &canvas, const QStyleOptionViewItem &option, int row);
    int LBTextMeasureItem(int row);
    void LBSearchResDrawItem(QPainter &canvas, const QStyleOptionViewItem &option, int row);
    void LBSearchResMouseMove(const QPoint &pos);
    void LBSearchResMouseDown(Qt::MouseButton button, const QPoint &pos);
    void LBSearchResClick();
    void LBSearchResDblClick();
    void LBTextMouseMove();
    void PngSBOneLineClick();
    void PngSBmanyLinesClick();
    // The part list's width changed: cards measured anew.
    void JvStandardPage1Resize();
    // The part column's height changed: the result panel follows it.
    void Panel3Resize();
    // "LinesStyle" 1: the part rows are cards.
    bool ManyLines() const;

    // --- quick input, keys, context menus, numbering and sorting ---------------------
    // The host's quick-input keys: the song box, the part box.
    void OnFastInputBook() override;
    void OnFastInputChapter() override;
    void OnFastInputVers() override;
    // A song chosen by the number or the title words typed.
    void ENameFastInputChange();
    // Up and Down step the song list (key set to 0: taken from the edit).
    void ENameFastInputKeyDown(int &key);
    // Either quick-input box taking and leaving the focus.
    void ENameFastInputEnter(QLineEdit *edit);
    void ENameFastInputExit(QLineEdit *edit);
    // The highlight words, and a part (or result) chosen by them.
    void ETextFastInputChange();
    void ETextFastInputKeyDown(int &key);
    // Backspace: the next change only highlights.
    void ETextFastInputKeyPress(QChar &key);
    // Enter (13) and Ctrl+Enter (10) in the part list; key set to 0 when taken.
    void LBTextKeyPress(QChar &key);
    void LBTextKeyUp(int key);
    void PMSongContextPopup();
    void PMGroupEditPopup();
    void PMTextContextPopup();
    // An item of "&Добавить в Группу": the selected song joins the group the
    // item's "Tag" names.
    void AddSongToGroupClick(QAction *item);
    void TBSetNumSongClick();
    void NSortByNumClick();
    void NSortByLiterClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The songbook going to a stored entry opens, or null.
    const TModuleItem *entrySongbook(const TJournalSongsItem &entry) const;
    // lkJournal FJournal, lkPlan FPlan, else null.
    TSongsJournal *ListOf(int list);
    // The entry `index` of that list; null outside it.
    TJournalSongsItem *ListEntry(int list, int index);
    // OpenJournalItem and OpenPlanItem: the entry's place loaded, or the
    // part list's selection given up for the host list.
    void openListEntry(int list, bool load);
    void buildLayout();
    void bindLists();
    void LBTextKeyDown(int &key, Qt::KeyboardModifiers shift);
    void LBGroupKeyDown(int &key, Qt::KeyboardModifiers shift);
    void LBNameKeyDown(int &key, Qt::KeyboardModifiers shift);
    void LBGroupDblClick();
    // Insert and Delete in edit mode run the list's new and delete commands.
    void editKey(int &key, void (TSongsPluginFrame::*insert)(), void (TSongsPluginFrame::*remove)());
    // The selected group (song) swaps with its neighbour (step -1 above, 1 below).
    void moveGroup(int step);
    void moveSong(int step);
    void LBNameDblClick();
    // The current songbook read again from its file, the changes dropped;
    // with keepPlace its group, song and part selected again where they
    // still exist. One never written goes, and the songbook before it in
    // the tabs becomes current.
    void revertSongbook(bool keepPlace);
    // Asks for a group name starting at `start` until one is given; false on Cancel.
    bool askGroupName(int captionEntry, QString &name, MsgIcon icon);
    // The group row (song row) selected and its click run.
    void selectGroupRow(int row);
    void selectSongRow(int row);
    // The song dialog filled from (written back to) a song.
    void showSongInDialog(TSongEditNameForm &form, const TSongName &song);
    void takeSongFromDialog(const TSongEditNameForm &form, TSongName &song);
    // True when an editable dialog was confirmed.
    bool showSongbookAttributes(bool editable);
    // A songbook without a file gets one chosen; false when cancelled.
    bool chooseSongbookPath(TModuleItem *songbook);
    // The steps every new songbook shares: appended (its index), the file
    // chosen, attributes and the write (false when the chooser or the
    // attributes were cancelled; a write that fails keeps the songbook, its
    // changes unsaved), the undo back to the previous songbook.
    int appendNewSongbook();
    bool saveNewSongbook();
    void undoNewSongbook(int previous);
    // Whether the songbook has never been written to a file: a new one, or
    // one whose first save failed. Its first good save registers its file.
    bool neverWritten(const TModuleItem *songbook) const;
    // The current songbook, never written, dropped with its changes (there
    // is no file to read it back from); none is current afterwards.
    void dropNeverWritten();
    // The songbooks of the list not yet written to a file.
    QList<const TModuleItem *> m_neverWritten;
    // The file chooser of the imports; false when cancelled.
    bool OpenImportDialog(const QString &fileName, const QString &suffix, int filter, QString &path);
    // After an import: module tabs, group row 0 and part row 0 shown.
    void showImportedSongbook();
    void LBTextDblClick();
    // The part editor made and the part commands tied to their buttons.
    void bindPartCommands();
    // The refrain and formatting commands tied to their menu items (those
    // the menus hold) and to TBUnformat.
    void bindFormatCommands();
    QAction *formatItem(const char *name) const;
    void formatSelectedPart(const std::function<void(QString &)> &format);
    void formatSelectedSong(const QString &caption, void (TSongsPluginFrame::*format)(TSongName &));
    void formatAllSongs(const QString &question, void (TSongsPluginFrame::*format)(TSongName &), bool progress);
    // The part row selected (when it exists) and sent to the preview again;
    // the part list takes the focus.
    void showPartRow(int row);
    void movePart(int step);
    // PrevItemText (step -1) and NextItemText (step 1).
    QString &stepPartText(int step, QString &text);
    // A row taken on button-down runs its list's click at once.
    void listMouseDown(TNavListBox *list, Qt::MouseButton button, const QPoint &pos);
    // Refills the lists of the current songbook, its group row 0 chosen.
    void refillCurrentSongbook();
    // The songbook's font on the page's lists and the preview.
    void previewSongbookFont();
    void columnResized();
    // The group and song columns at their widths (the part column takes the
    // rest), once the page has its size.
    void placeColumns();
    // Binds the delegates and mouse handlers of the row drawing and the results.
    void bindDrawing();
    // Half the free height of the part column for the result panel.
    int searchPanelHeight() const;
    // The words the lists highlight (the host's), none without a host.
    QStringList searchWords() const;
    // The item height of a list.
    int itemHeight(const QAbstractItemView *list) const;
    // "LinesStyle" set, shown on the two buttons and written outside the set-up.
    void setLinesStyle(int style);
    // Re-measures the cards (variable rows switched off and on).
    void remeasureParts();
    // A row's hint: the song column's caption without its accelerator, then the title in quotes.
    QString songHint(const QString &title) const;
    // The result row the hint was shown for.
    int m_hintRow = -1;
    // The quick-input boxes, the part list's keys, the menus' opening, the
    // numbering and sorting commands bound to their handlers.
    void bindQuickInput();
    // Takes the quick-input boxes' event routing away before the frame's
    // widgets go (they still get focus and leave events as they are freed).
    void unbindQuickInput();
    // FSearchWords from the part box (or the host's search box while the
    // results are shown).
    void takeHighlightWords();
    void sortSongs(bool byTitle);
    int m_columnWidths[2];
    bool m_columnsPlaced = false;
};

// The unit's registration: the songs page joins the plug-in list (a message
// when there is no list).
void RegisterSongsPlugin();

// A part's text laid out by the frame's preview with word wrap at the largest
// font that fits: the lines of its pages, in order, become the text's lines.
// Unchanged while the frame's page is not the one shown (or no preview).
void FormatPartByOptimalSize(TPluginFrame *frame, QString &text);
