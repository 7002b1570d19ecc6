#pragma once
// Where the window's handlers went that its panels now take themselves.
//
// The panels bind their own controls, so a handler of the window that only
// forwarded to the panel was a second path beside the one the operator's
// control takes, and could drift from it. Those handlers are gone; the table
// keeps their names, so that the panel step running in their place can be
// found from the name. Handlers the window still has (Main.h) are the path
// their control takes.
//
// handler of the window           the step that runs, in its panel
// ------------------------------  ----------------------------------------------------------
// History and plan (TJournalPanel, JournalPanelUnit.h)
// LBHistoryBibleClick             TJournalPanel::ClickBibleList
// LBHistoryTextClick              TJournalPanel::ClickTextList
// LBHistoryBibleDblClick          TJournalPanel::DoubleClickList
// LBHistoryBibleDrawItem          TJournalPanel::DrawBibleRow
// LBHistoryBibleMouseMove         TJournalPanel::MoveOverBibleList
// LBHistoryBibleMouseDown         TJournalPanel::PressBibleList
// LBPlanBibleMouseUp              TJournalPanel::ReleaseMouse
// LBPlanTextMouseUp               TJournalPanel::ReleaseMouse
// LBContextPopup                  TJournalPanel::PrepareContextMenu
// N15Click                        TJournalPanel::GoToContextRow
// MIDelHisItemClick               TJournalPanel::DeleteCurrentHistoryRow
// MIHistClearClick                TJournalPanel::ClearJournalList (the history list)
// CurrentPlanMask                 TJournalPanel::PlanMask
// TBPlanNewClick                  TJournalPanel::AskClearPlan
// TBPlanOpenClick                 TJournalPanel::OpenPlanFile
// TBPlanSaveClick                 TJournalPanel::SavePlanFile
// TBPlanDelClick                  TJournalPanel::DeleteCurrentPlanRow
// TBPlanUpClick                   TJournalPanel::MoveCurrentPlanRow(-1)
// TBPlanDownClick                 TJournalPanel::MoveCurrentPlanRow(1)
// PPlanResize                     TJournalPanel::PlacePlanToolbar
// SplitterPlanHistCanResize       TJournalPanel::DragPlanShare
// PPlanHistResize                 TJournalPanel::FollowSplitterResize
// LBHistoryPlugDrawItem           TJournalPanel::DrawPluginRow
// LBHistoryPlugMouseMove          TJournalPanel::MoveOverPluginList
// LBHistoryPlugMouseDown          TJournalPanel::PressPluginList
// LBHistoryPlugClick              TJournalPanel::ClickPluginList
// LBHistoryPlugDblClick           TJournalPanel::DoubleClickPluginList
//
// Search (TSearchPanel, SearchPanelUnit.h)
// ESearchChange                   TSearchPanel::SearchTextChanged
// SBHideSearchResultClick         TSearchPanel::HideResults
// LBSearchResData                 TSearchPanel::RowText
// LBSearchResDrawItem             TSearchPanel::DrawRow
// LBSearchResMouseMove            TSearchPanel::ResultMouseMove
// LBSearchResMouseDown            TSearchPanel::ResultMouseDown
// LBSearchResClick                TSearchPanel::ResultClick
// LBSearchResDblClick             TSearchPanel::ResultDblClick
// PanelSearchCanResize            TSearchPanel::CanResize
// PanelSearchResize               TSearchPanel::FitToWidth
//
// Preview and slide viewport (TPreviewArea, PreviewAreaUnit.h)
// CTSSelectViewportChange         TPreviewArea::ShowViewportTab
// CTSSelectViewportMouseOnTab     TPreviewArea::OfferViewportMenu
// CTSSelectViewportMouseTabLive   TPreviewArea::WithdrawViewportMenu
// PMSelViewportPopup              TPreviewArea::PrepareViewportMenu
//
// Style (TStylePanel, StylePanelUnit.h)
// SetOutlineColor                 TStylePanel::SetColor(scOutline, ...)
// SetShadowColor                  TStylePanel::SetColor(scShadow, ...)
//
// Backgrounds (BackgroundChoicesUnit.h)
// FindBackgroundIndex             FindPickerImage
// SetBgButtonThumbnail            ShowButtonThumbnail
// SetPngButtonImage               SetButtonPicture
