#pragma once
// The module tabs of the main window apart from the window: the captions of
// the tabs, the header of a tab's balloon, finding a module by its short name,
// and the tab strip's popup menu with the plug-in page's module commands.
#include "core/ClassesListUnit.h"
#include "mainwindow/window/QuoteUnit.h"
#include "modules/ModuleItemUnit.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

class QAction;
class QMenu;
class QWidget;
class TCoolTabSet;

// What a tab stands for on the Bible and Text pages.
enum TModuleTabRole { mtrNone, mtrFirst, mtrSecond };

// A tab's caption: the module's name with long captions, else its short name.
QString ModuleTabCaption(const TModuleItem &module, bool longNames);

// The balloon header of a tab: the module's short name ("No Short Name" when
// it is blank), followed for the first and second translation by " -  (",
// the role's text and ")".
QString ModuleHintHeader(const QString &shortName, TModuleTabRole role, const QString &firstText,
                         const QString &secondText);

// The first module whose short name equals `shortName` (exactly); -1 none or
// for an empty name.
int FindModuleByShortName(const TClassesList<TModuleItem> &modules, const QString &shortName);

// The short name of the translation a stored Bible quote was shown with when
// no module of the list has it (the quote came from another installation);
// empty when the module is there, when the quote names none (files of older
// versions) and for a Text entry.
QString MissingQuoteModule(const TQuote &quote, const TClassesList<TModuleItem> &modules);

// The book file of a stored Bible quote whose book holds no verse in its
// installed translation (the file is missing or holds no text, so the book
// has no chapters): the book read from the quote's book file, else the first
// sharing an abbreviation with it, in the quote's translation or, for a quote
// that names none, in module `current`. Empty when that book has chapters or
// is not found, for a translation that is not installed, and for a Text entry.
QString EmptyQuoteBookFile(const TQuote &quote, const TClassesList<TModuleItem> &modules, int current);

// Whether a stored Bible quote's place is not in its installed translation
// (in module `current` for a quote that names none) whose books are read: no
// book of it is the quote's, by its stored position or its abbreviations, or
// the book lacks the chapter or verse. False for a translation not installed
// or not read, for a book without chapters (both told as such instead) and
// for a Text entry.
bool StoredQuotePlaceMissing(const TQuote &quote, const TClassesList<TModuleItem> &modules, int current);

// The path a chosen translation is stored by: its module's configured path,
// relative to the data folder when it lies inside it.
QString ChosenModulePath(const TModuleItem &module);

// Where the first and second translation the operator chose lie in a module
// list as it is built: each found by the path it is stored by, or, stored
// before paths were (no path), by its place in the list.
struct TChosenModules
{
    // The first translation; the first module in its stead when it is not
    // in the list; -1 for an empty list.
    int First = -1;
    // The second translation; -1 for none, and when it is not in the list
    // or is the first.
    int Second = -1;
    // The stored paths of the chosen ones that `configured` (the enabled
    // module paths of the settings) names but the list lacks: their folder
    // is gone, and the slide goes without them until it is back.
    QStringList Missing;
};
TChosenModules FindChosenModules(const TClassesList<TModuleItem> &modules, const QString &firstPath, int firstIndex,
                                 const QString &secondPath, int secondIndex, const QStringList &configured);

// The popup keeps its first two items (the caption lengths); every item after
// them goes. A plug-in menu with a visible item follows them, after a
// separator, as copies of all its items.
void RebuildModuleMenu(QMenu *popup, QMenu *pluginMenu);

// The module tabs of the window's module bar: the strip (CTSBooks, the
// window's) filled with the modules of the mode shown, the captions long or
// short, and the strip's popup PUBooks with the two caption lengths
// followed by the plug-in page's module commands.
class TModuleTabs
{
public:
    // The popup is made a child of owner, where the language files look for it.
    TModuleTabs(TCoolTabSet *strip, QWidget *owner);

    TCoolTabSet *Strip;
    QMenu *PUBooks = nullptr;
    QAction *N_LongName = nullptr;
    QAction *N_ShortName = nullptr;
    // The module list the tabs show (the shown plug-in page's, else the Bible modules).
    std::function<const TClassesList<TModuleItem> &()> Modules;
    // Set while Fill selects the tabs.
    bool FillingModuleTabs = false;

    // One tab per module, long or short captions; both selections made
    // with their change events, FillingModuleTabs set.
    void Fill(const TClassesList<TModuleItem> &modules, bool longNames, int tabIndex, int tabIndexSecond);
    // Every tab's caption long or short, the popup following.
    void SetCaptionLength(bool longNames);
    // The popup's item of that caption length checked and made its default.
    void ShowCaptionLength(bool longNames);
    // The tabs of the translations a stored quote was shown with, found by
    // their short names among `modules` (the tabs' list): the first selected
    // unless it is already (taking it from the second selection), the second
    // only while one is selected. A name not found changes nothing.
    void SelectQuoteModules(const TQuote &quote, const TClassesList<TModuleItem> &modules);
    // The first and second tab indices SelectQuoteModules would leave
    // selected, the tabs left as they are: a preview of the quote shows it in
    // the translations its show will go to.
    std::pair<int, int> QuoteModules(const TQuote &quote, const TClassesList<TModuleItem> &modules) const;
    // Whether the tab `second`, chosen as the second translation, is the one
    // the quote's show selects as its first (and so drops as the second).
    bool QuoteTakesFirst(const TQuote &quote, const TClassesList<TModuleItem> &modules, int second) const;

private:
    static std::pair<int, int> quoteModules(const TQuote &quote, const TClassesList<TModuleItem> &modules,
                                            int first, int second);
};
