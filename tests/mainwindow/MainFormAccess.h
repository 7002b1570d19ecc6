/*
 * Binds a set of references to one TMainForm's own members, so that a read or an assignment
 * through the set works on the window itself and not on a copy. The two Inside overloads take a
 * window, or something that dereferences to one, and both end in the TMainFormAccess constructor,
 * which binds the whole set at once. The set owns nothing and must not be used once its window is
 * destroyed. A test that ends and restarts its window therefore has to call Inside again, as the
 * helpers of LiveStartedWindow do.
 */
#pragma once
// The window tests' way into the main window's state and controls, which the
// window keeps to itself: Inside(form).LBVerse is the window's own LBVerse,
// to read and to set, as the window's handlers see it.
#include "mainwindow/window/Main.h"

// The member initialisers name TMainForm's members from inside this struct, so access is checked
// here and not in the test that uses the result. Reference members rule out assigning one set to
// another, while a copied set still refers to the same window.
struct TMainFormAccess
{
    // Takes the window as non-const, because the references below allow writing. Being explicit,
    // it keeps a window from turning into a set unasked in a function call.
    explicit TMainFormAccess(TMainForm &form) : Form(form) {}
    // Must stay ahead of the references. Members are initialised in the order they are declared,
    // and the ones below are bound through Form, so a reference placed above it would use Form
    // before it is bound.
    TMainForm &Form;

    // decltype of a plain member name gives its declared type, so the reference follows when the
    // window changes that type, while a renamed or removed member stops the build on its line. For
    // a member that is a pointer this is a reference to the pointer: assigning to it changes what
    // the window points at, not the object pointed to.
    decltype(TMainForm::ApplyingSettings) &ApplyingSettings = Form.ApplyingSettings;
    decltype(TMainForm::StartupDone) &StartupDone = Form.StartupDone;
    decltype(TMainForm::Closing) &Closing = Form.Closing;
    decltype(TMainForm::PreviewDirty) &PreviewDirty = Form.PreviewDirty;
    decltype(TMainForm::SlideUpdatePending) &SlideUpdatePending = Form.SlideUpdatePending;
    decltype(TMainForm::JournalShowing) &JournalShowing = Form.JournalShowing;
    decltype(TMainForm::TransparencySupported) &TransparencySupported = Form.TransparencySupported;
    decltype(TMainForm::StartFonts) &StartFonts = Form.StartFonts;
    decltype(TMainForm::QuoteSource) &QuoteSource = Form.QuoteSource;
    decltype(TMainForm::Wheel) &Wheel = Form.Wheel;
    decltype(TMainForm::IndexHost) &IndexHost = Form.IndexHost;
    decltype(TMainForm::OutputHost) &OutputHost = Form.OutputHost;
    decltype(TMainForm::SettingsHost) &SettingsHost = Form.SettingsHost;
    decltype(TMainForm::BibleModules) &BibleModules = Form.BibleModules;
    decltype(TMainForm::ModuleIndex) &ModuleIndex = Form.ModuleIndex;
    decltype(TMainForm::SecondModuleIndex) &SecondModuleIndex = Form.SecondModuleIndex;
    decltype(TMainForm::SecondModuleFolder) &SecondModuleFolder = Form.SecondModuleFolder;
    decltype(TMainForm::LastClassIndex) &LastClassIndex = Form.LastClassIndex;
    decltype(TMainForm::LastBookIndex) &LastBookIndex = Form.LastBookIndex;
    decltype(TMainForm::LastChapterIndex) &LastChapterIndex = Form.LastChapterIndex;
    decltype(TMainForm::LastVerseIndex) &LastVerseIndex = Form.LastVerseIndex;
    decltype(TMainForm::LastVerseSelCount) &LastVerseSelCount = Form.LastVerseSelCount;
    decltype(TMainForm::LastHistoryIndex) &LastHistoryIndex = Form.LastHistoryIndex;
    decltype(TMainForm::ListFontName) &ListFontName = Form.ListFontName;
    decltype(TMainForm::SearchWords) &SearchWords = Form.SearchWords;
    decltype(TMainForm::CurrentQuote) &CurrentQuote = Form.CurrentQuote;
    decltype(TMainForm::VerseRanges) &VerseRanges = Form.VerseRanges;
    decltype(TMainForm::SecondBook) &SecondBook = Form.SecondBook;
    decltype(TMainForm::PreviewForm) &PreviewForm = Form.PreviewForm;
    decltype(TMainForm::OutScrControl) &OutScrControl = Form.OutScrControl;
    decltype(TMainForm::SlideViewport) &SlideViewport = Form.SlideViewport;
    decltype(TMainForm::KeyDispatcher) &KeyDispatcher = Form.KeyDispatcher;
    decltype(TMainForm::SlideCommands) &SlideCommands = Form.SlideCommands;
    decltype(TMainForm::DIBImageListMain) &DIBImageListMain = Form.DIBImageListMain;
    decltype(TMainForm::DIBImageListExt) &DIBImageListExt = Form.DIBImageListExt;
    decltype(TMainForm::MainMenu) &MainMenu = Form.MainMenu;
    decltype(TMainForm::MainPageControl) &MainPageControl = Form.MainPageControl;
    decltype(TMainForm::TSBible) &TSBible = Form.TSBible;
    decltype(TMainForm::TSText) &TSText = Form.TSText;
    decltype(TMainForm::Panel5) &Panel5 = Form.Panel5;
    decltype(TMainForm::Panel7) &Panel7 = Form.Panel7;
    decltype(TMainForm::Panel10) &Panel10 = Form.Panel10;
    decltype(TMainForm::Panel6) &Panel6 = Form.Panel6;
    decltype(TMainForm::Panel9) &Panel9 = Form.Panel9;
    decltype(TMainForm::Splitter1) &Splitter1 = Form.Splitter1;
    decltype(TMainForm::Splitter2) &Splitter2 = Form.Splitter2;
    decltype(TMainForm::Splitter7) &Splitter7 = Form.Splitter7;
    // LiveStartedWindow::openPlace clicks this list, then LBBook, LBChapter and LBVerse, from the
    // widest choice to the narrowest. Its arguments are rows and not printed numbers: with the
    // last row at count() - 1, openPlace(1, 0, 2) picks the second book, its first chapter and the
    // third verse.
    decltype(TMainForm::LBClass) &LBClass = Form.LBClass;
    decltype(TMainForm::LBBook) &LBBook = Form.LBBook;
    decltype(TMainForm::LBChapter) &LBChapter = Form.LBChapter;
    decltype(TMainForm::LBVerse) &LBVerse = Form.LBVerse;
    decltype(TMainForm::EBookFastInput) &EBookFastInput = Form.EBookFastInput;
    decltype(TMainForm::EChaptFastInput) &EChaptFastInput = Form.EChaptFastInput;
    decltype(TMainForm::EVersFastInput) &EVersFastInput = Form.EVersFastInput;
    decltype(TMainForm::TabMap) &TabMap = Form.TabMap;
    decltype(TMainForm::Panel_MudulesSearch) &Panel_MudulesSearch = Form.Panel_MudulesSearch;
    decltype(TMainForm::PanelModulesSel) &PanelModulesSel = Form.PanelModulesSel;
    // LiveStartedWindow::moduleTabs returns this as a plain pointer, which outlives the temporary
    // set it was read from but not the window.
    decltype(TMainForm::CTSBooks) &CTSBooks = Form.CTSBooks;
    decltype(TMainForm::ModuleTabs) &ModuleTabs = Form.ModuleTabs;
    decltype(TMainForm::SearchPanel) &SearchPanel = Form.SearchPanel;
    decltype(TMainForm::PFastInput) &PFastInput = Form.PFastInput;
    decltype(TMainForm::EFastInput) &EFastInput = Form.EFastInput;
    decltype(TMainForm::Panel1) &Panel1 = Form.Panel1;
    decltype(TMainForm::JournalPanel) &JournalPanel = Form.JournalPanel;
    decltype(TMainForm::StylePanel) &StylePanel = Form.StylePanel;
    decltype(TMainForm::PreviewArea) &PreviewArea = Form.PreviewArea;
    decltype(TMainForm::ActionList) &ActionList = Form.ActionList;
    decltype(TMainForm::BackgroundChoices) &BackgroundChoices = Form.BackgroundChoices;
    decltype(TMainForm::MICopyToClipboard) &MICopyToClipboard = Form.MICopyToClipboard;
    decltype(TMainForm::LiveSlideStyle) &LiveSlideStyle = Form.LiveSlideStyle;
    decltype(TMainForm::LiveSlideParams) &LiveSlideParams = Form.LiveSlideParams;
    decltype(TMainForm::LiveSlideVariant) &LiveSlideVariant = Form.LiveSlideVariant;
    decltype(TMainForm::LiveSlideWordWrap) &LiveSlideWordWrap = Form.LiveSlideWordWrap;
    decltype(TMainForm::SearchResultOpened) &SearchResultOpened = Form.SearchResultOpened;
    decltype(TMainForm::SecondPickedForEntry) &SecondPickedForEntry = Form.SecondPickedForEntry;
    decltype(TMainForm::SkipVerseReset) &SkipVerseReset = Form.SkipVerseReset;
    decltype(TMainForm::QuickInput) &QuickInput = Form.QuickInput;
    decltype(TMainForm::BalloonHint) &BalloonHint = Form.BalloonHint;
    decltype(TMainForm::QuoteHeadClick) &QuoteHeadClick = Form.QuoteHeadClick;
    decltype(TMainForm::PMVerseContext) &PMVerseContext = Form.PMVerseContext;
    decltype(TMainForm::MIAddToPlan) &MIAddToPlan = Form.MIAddToPlan;
    decltype(TMainForm::MICopyToText) &MICopyToText = Form.MICopyToText;
    decltype(TMainForm::GoToBusy) &GoToBusy = Form.GoToBusy;
    decltype(TMainForm::SuppressBookClick) &SuppressBookClick = Form.SuppressBookClick;
    decltype(TMainForm::SuppressChapterClick) &SuppressChapterClick = Form.SuppressChapterClick;
    decltype(TMainForm::KeepQuotePosition) &KeepQuotePosition = Form.KeepQuotePosition;
    decltype(TMainForm::ModuleSwitching) &ModuleSwitching = Form.ModuleSwitching;
    decltype(TMainForm::VerseDisplay) &VerseDisplay = Form.VerseDisplay;
    decltype(TMainForm::ModuleReader) &ModuleReader = Form.ModuleReader;
    decltype(TMainForm::Pages) &Pages = Form.Pages;
};

// Returned by value and usually used as a temporary. A reference taken from it, such as one to
// LBVerse, stays good after the temporary is gone, because it refers to the window's member. The
// cast drops const, so writing is defined only if the window object itself was not created const.
inline TMainFormAccess Inside(const TMainForm &form)
{
    // A test reads and sets the window's parts whichever way it holds it.
    return TMainFormAccess(const_cast<TMainForm &>(form));
}

// A pointer, a std::unique_ptr or a QPointer to the window.
template <class Pointer>
    requires requires(const Pointer &p) { static_cast<const TMainForm &>(*p); }
// The constraint asks only that *p can be seen as a TMainForm, so a pointer to a derived window
// fits too. A window passed directly has no such dereference and goes to the overload above. The
// pointer is not checked and must not be null.
TMainFormAccess Inside(const Pointer &form)
{
    // The cast gives a plain window reference, which selects the overload above and not this
    // template again.
    return Inside(static_cast<const TMainForm &>(*form));
}
