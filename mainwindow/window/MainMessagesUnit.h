#pragma once
// The main window's message tables and the name of each of their entries. The
// language engine rewrites the tables in place; code reads an entry by its
// name, so that a table and its readers cannot drift apart.
#include <QStringList>

// The localisable texts ("TextMessages") and error texts ("ErrorMessages"),
// each ended by "ENDOFMESSAGES".
extern QStringList MainTextMessages;
extern QStringList MainErrorMessages;

// Entries of MainTextMessages.
enum : int {
    // The class list's rows: the whole Bible, the two testaments, the books
    // outside the canon, the other books; tmAll stands for the first row of
    // a module that lists every book.
    tmWholeBible = 0,
    tmOldTestament = 1,
    tmNewTestament = 2,
    tmApocrypha = 3,
    tmOtherBooks = 4,
    // "Загрузка:" before the name of a module being read.
    tmLoading = 5,
    tmYes = 6,
    tmNo = 7,
    // The count caption of search results, and their one row when nothing was found.
    tmMatches = 8,
    tmNothingFound = 9,
    // The live window's caption (the output windows read it as ocSlide).
    tmSlideCaption = 10,
    // The template designer's sample quotation and reference.
    tmSampleQuote = 11,
    tmSampleRefer = 12,
    tmNone = 13,
    tmAll = 14,
    // Switching a slide template: the caption and the question.
    tmTemplateSwitchCaption = 15,
    tmTemplateSwitchQuestion = 16,
    // The input dialogs' buttons (InputQueryOkCaption, InputQueryCancelCaption).
    tmOk = 17,
    tmCancel = 18,
    // Saving the style as a template: the caption, the name's prompt, the
    // question before an existing template is replaced.
    tmSaveTemplateCaption = 19,
    tmSaveTemplatePrompt = 20,
    tmTemplateExists = 21,
    // The screenshot's caption, its success, and the slide asked for first.
    tmScreenShotCaption = 22,
    tmScreenShotSaved = 23,
    tmShowSlideFirst = 24,
    // The mirrors' caption (ocMirror of the output windows).
    tmMirrorCaption = 25,
    // The slide viewport's text while it has no slide.
    tmNoSlide = 26,
    // The question before a plan is emptied, and its caption.
    tmClearPlanCaption = 27,
    tmClearPlanQuestion = 28,
    // The designer's second sample: quotation, reference, short reference.
    tmSampleQuote2 = 29,
    tmSampleRefer2 = 30,
    // The roles of the first and second translation in a module tab's balloon.
    tmFirstTranslation = 31,
    tmSecondTranslation = 32,
    tmSampleShortRefer2 = 33,
    // Installing a dropped module or songbook: captions and questions ("%s"
    // the module's label).
    tmInstallCaption = 34,
    tmCopyModule = 35,
    tmConnectModule = 36,
    tmConnectCaption = 37,
    tmModuleExists = 38,
    tmSongbookCaption = 39,
    tmConnectSongbookCaption = 40,
    tmCopySongbook = 41,
    tmConnectSongbook = 42,
    tmSongbookExists = 43,
    // The titles of the slide and common background pickers.
    tmSlideBgPickerTitle = 44,
    tmCommonBgPickerTitle = 45,
    // A dropped path that is no module ("%s" the path).
    tmNotAModule = 46,
    // The process's memory figures (%1 resident, %2 its peak, %3 virtual, in KB).
    tmMemoryFigures = 47,
    // A plan file chosen to be saved exists ("%s" its path).
    tmPlanFileExists = 48,
};

// Entries of MainErrorMessages.
enum : int {
    emInternalError = 0,
    emNextChapterFailed = 1,
    // A module's description or a file to import that does not open (then its path or the reason).
    emTextFileNotOpened = 2,
    emErrorCaption = 3,
    // A book file of a module that does not open (then its name).
    emBookNotOpened = 4,
    // Applying the settings failed part of the way.
    emOutputSettingsFailed = 5,
    emTextPathEmpty = 6,
    emWarningCaption = 7,
    // Follows emBookNotOpened while indexing: where to check the module's description.
    emCheckModuleIni = 8,
    // A module's word index, or a module, that does not open.
    emIndexNotOpened = 9,
    emModuleNotOpened = 10,
    // The balloon of a quick-input reference that leads nowhere.
    emAddressNotFound = 11,
    // The index builder failed on a module (then its name).
    emIndexBuildFailed = 12,
    // A file could not be written: the text (then the reason and the path), the caption.
    emCannotSave = 13,
    emCannotSaveCaption = 14,
    // The picture loaders' warnings: a picture missing, or one that does not read.
    emImageNotFound = 15,
    emImageNotOpened = 16,
    // A history or plan file that does not read, and where its copy was kept
    // (no copy is made any more: the file is left as it is).
    emJournalDamaged = 17,
    emDamagedCopyKept = 18,
    // The help file is missing, or the desktop could not open it (then its path).
    emHelpNotFound = 19,
    emHelpNotOpened = 20,
    // The screenshot could not be written (then the reason and the path).
    emScreenShotNotSaved = 21,
    // A history or plan entry of a translation that is not installed ("%1" its short name).
    emModuleNotInstalled = 22,
    // The history or a plan could not be written (then the path and the reason).
    emHistoryNotSaved = 23,
    emPlanNotSaved = 24,
    // Follows emJournalDamaged for the history or the default plan at start:
    // the file stays as it is, and this run's history or plan is written to
    // the file "%1" instead.
    emJournalKeptHistoryElsewhere = 25,
    emJournalKeptPlanElsewhere = 26,
    // A translation the operator chose whose module's folder is gone ("%1"
    // its path): the slides go without it until it is back.
    emChosenModuleMissing = 27,
};
