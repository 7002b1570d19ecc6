/*
 * Ties the module tabs to a module list and to the translations that stored quotes were shown
 * with. The free functions look modules up by short name or stored path and find out whether a
 * quote's translation, book or place is there. TModuleTabs drives the strip: Fill puts up tabs and
 * selections, SetCaptionLength renames the tabs, and SelectQuoteModules moves the selections to a
 * quote's translations. That move and its two previews go through quoteModules, so they agree. Tab
 * numbers serve as module numbers, so the list passed in has to be the one the tabs were filled
 * from.
 */
#include "mainwindow/panels/ModuleTabsUnit.h"

#include "core/ControlsUnit.h"
#include "core/FoldersUnit.h"
#include "mainwindow/lists/CoolTabSet.h"
#include "mainwindow/panels/JournalUnit.h"
#include "mainwindow/window/QuoteTextUnit.h"
#include "modules/BibleQtUnit.h"
#include "modules/CacheModuleUnit.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QScopeGuard>
#include <QScopedValueRollback>

#include <algorithm>

QString ModuleTabCaption(const TModuleItem &module, bool longNames)
{
    return longNames ? module.Name : module.ShortName;
}

// The name is trimmed only for the blank test; surrounding blanks stay in the header. "ABC" as
// mtrFirst with the text "first" gives "ABC -  (first)".
QString ModuleHintHeader(const QString &shortName, TModuleTabRole role, const QString &firstText,
                         const QString &secondText)
{
    QString header = shortName.trimmed().isEmpty() ? QStringLiteral("No Short Name") : shortName;
    if (role != mtrNone)
        header += QStringLiteral(" -  (") + (role == mtrFirst ? firstText : secondText) + QLatin1Char(')');
    return header;
}

int FindModuleByShortName(const TClassesList<TModuleItem> &modules, const QString &shortName)
{
    // Without this an empty name would match the first module that has no short name.
    if (shortName.isEmpty())
        return -1;
    for (qsizetype i = 0; i < modules.Count(); ++i)
        if (modules[i] && modules[i]->ShortName == shortName)
            return int(i);
    return -1;
}

QString ChosenModulePath(const TModuleItem &module)
{
    return CollapseDataPath(module.Path);
}

namespace {

// The module a stored choice names, -1 when none of the list is it.
int findChosenModule(const TClassesList<TModuleItem> &modules, const QString &path, int index)
{
    // The index counts only for a choice stored without a path. A path that matches nothing gives
    // -1 and does not fall back on the index, which may belong to another module by now.
    if (path.isEmpty())
        return index >= 0 && index < modules.Count() && modules[index] ? index : -1;
    for (qsizetype i = 0; i < modules.Count(); ++i)
        if (modules[i] && ChosenModulePath(*modules[i]) == path)
            return int(i);
    return -1;
}

} // namespace

TChosenModules FindChosenModules(const TClassesList<TModuleItem> &modules, const QString &firstPath, int firstIndex,
                                 const QString &secondPath, int secondIndex, const QStringList &configured)
{
    TChosenModules chosen;
    if (modules.isEmpty())
        return chosen;
    // A folder that is gone is configured with or without its closing '/'.
    const auto folderOf = [](const QString &path) {
        QString folder = ModulePathOf(path);
        while (folder.endsWith(QLatin1Char('/')))
            folder.chop(1);
        return folder;
    };
    // Closing slashes are ignored on both sides. A path that is not configured is dropped without
    // being reported as missing.
    const auto gone = [&](const QString &path) {
        if (path.isEmpty())
            return false;
        const QString wanted = folderOf(path);
        return std::any_of(configured.begin(), configured.end(),
                           [&](const QString &stored) { return folderOf(stored) == wanted; });
    };
    chosen.First = findChosenModule(modules, firstPath, firstIndex);
    if (chosen.First < 0) {
        // Module 0 steps in whether or not the lost path is reported. It can then collide with the
        // second choice: a first path not found and a second found at 0 end as First 0, Second -1.
        chosen.First = 0;
        if (gone(firstPath))
            chosen.Missing.append(firstPath);
    }
    chosen.Second = findChosenModule(modules, secondPath, secondIndex);
    if (chosen.Second < 0 && gone(secondPath))
        chosen.Missing.append(secondPath);
    // The strip never selects one tab twice.
    if (chosen.Second == chosen.First)
        chosen.Second = -1;
    return chosen;
}

QString MissingQuoteModule(const TQuote &quote, const TClassesList<TModuleItem> &modules)
{
    if (quote.Class == TextEntryClass || quote.ModuleShortName.isEmpty() ||
        FindModuleByShortName(modules, quote.ModuleShortName) >= 0)
        return QString();
    return quote.ModuleShortName;
}

QString EmptyQuoteBookFile(const TQuote &quote, const TClassesList<TModuleItem> &modules, int current)
{
    if (quote.Class == TextEntryClass || !quote.BookRecord)
        return QString();
    // A named translation that is not installed gives -1 and so an empty result; `current` stands
    // in only for a quote that names none.
    const int index = quote.ModuleShortName.isEmpty() ? current : FindModuleByShortName(modules, quote.ModuleShortName);
    const TModuleItem *module = index >= 0 && index < modules.Count() ? modules[index] : nullptr;
    if (!module || !module->Branches)
        return QString();
    const TBook &stored = *quote.BookRecord;
    const TBook *found = nullptr;
    // The first pass searches every branch by book file before the second tries abbreviations, so
    // a book with the same file in a later branch wins over an earlier one that only shares an
    // abbreviation. A stored record without a file name can match only in the second pass.
    for (int pass = 0; pass < 2 && !found; ++pass)
        for (const TBranch *branch : *module->Branches) {
            for (qsizetype b = 0; b < branch->Books.Count() && !found; ++b) {
                const TBook *book = branch->Books.GetObject(b);
                const bool same = pass == 0 ? !stored.PathName.isEmpty() &&
                                                  book->PathName.compare(stored.PathName, Qt::CaseInsensitive) == 0
                                            : BooksShareAbbreviation(book, &stored);
                if (same)
                    found = book;
            }
            if (found)
                break;
        }
    // A book with chapters gives the same empty text as no book found, so a caller cannot tell the
    // two apart.
    return found && found->ChapterQty <= 0 ? BookFileName(*module, *found) : QString();
}

bool StoredQuotePlaceMissing(const TQuote &quote, const TClassesList<TModuleItem> &modules, int current)
{
    if (quote.Class == TextEntryClass || !quote.BookRecord)
        return false;
    const int index = quote.ModuleShortName.isEmpty() ? current : FindModuleByShortName(modules, quote.ModuleShortName);
    const TModuleItem *module = index >= 0 && index < modules.Count() ? modules[index] : nullptr;
    // A book without chapters is left to EmptyQuoteBookFile, so that one quote is not reported for
    // two reasons.
    if (!module || !module->Branches || !EmptyQuoteBookFile(quote, modules, current).isEmpty())
        return false;
    // Only the lack of a value means a missing place; an empty text would still count as found.
    return !StoredQuotePlaceText(module, quote, false).has_value();
}

void RebuildModuleMenu(QMenu *popup, QMenu *pluginMenu)
{
    // actions() returns a list of its own, so removing items does not shift the indices. Starting
    // at 2 spares the caption lengths, which the constructor adds first.
    const QList<QAction *> items = popup->actions();
    for (qsizetype i = 2; i < items.size(); ++i) {
        popup->removeAction(items[i]);
        // The separator and copies made below are children of the popup and are deleted here. An
        // action with another parent is only taken out, as it is not the popup's to free.
        if (items[i]->parent() == popup)
            delete items[i];
    }
    if (!pluginMenu)
        return;
    const QList<QAction *> commands = pluginMenu->actions();
    // Tested before the separator is made, so that the popup does not end in a separator with
    // nothing visible after it.
    if (std::none_of(commands.begin(), commands.end(), [](const QAction *a) { return a->isVisible(); }))
        return;
    auto *separator = new QAction(QStringLiteral("-"), popup);
    separator->setSeparator(true);
    popup->addAction(separator);
    // The popup gets copies, not the commands themselves, so the next rebuild can delete them
    // without touching the plug-in's menu.
    for (QAction *command : commands) {
        auto *copy = new QAction(popup);
        CopyMenuItem(copy, command);
        popup->addAction(copy);
    }
}

// ===========================================================================
// TModuleTabs

TModuleTabs::TModuleTabs(TCoolTabSet *strip, QWidget *owner) : Strip(strip)
{
    PUBooks = Named(new QMenu(owner), "PUBooks");
    // An action group is exclusive by default: checking one length unchecks the other.
    auto *lengths = new QActionGroup(PUBooks);
    N_LongName = Named(new QAction(QStringLiteral("Длинное название"), lengths), "N_LongName");
    N_ShortName = Named(new QAction(QStringLiteral("Короткое название"), lengths), "N_ShortName");
    for (QAction *item : {N_LongName, N_ShortName}) {
        item->setCheckable(true);
        PUBooks->addAction(item);
    }
    Strip->SetPopupMenu(PUBooks);
}

void TModuleTabs::Fill(const TClassesList<TModuleItem> &modules, bool longNames, int tabIndex, int tabIndexSecond)
{
    Strip->BeginUpdate();
    // Locals are undone in reverse order, so FillingModuleTabs has its old value back before
    // EndUpdate runs.
    const auto endUpdate = qScopeGuard([this] { Strip->EndUpdate(); });
    Strip->Clear();
    for (const TModuleItem *item : modules)
        if (item)
            Strip->Tabs()->Add(ModuleTabCaption(*item, longNames));
    // Covers just the two selections, letting a handler of their change events tell filling from a
    // choice made on the strip.
    const QScopedValueRollback<bool> filling(FillingModuleTabs, true);
    Strip->SetTabIndex(tabIndex);
    Strip->SetTabIndexSecond(tabIndexSecond);
}

void TModuleTabs::SetCaptionLength(bool longNames)
{
    // With Modules unset no tab is renamed and only the popup follows the new length.
    const TClassesList<TModuleItem> *modules = Modules ? &Modules() : nullptr;
    TCoolTabList *tabs = Strip->Tabs();
    Strip->BeginUpdate();
    for (int i = 0; modules && i < tabs->Count() && i < modules->Count(); ++i)
        if ((*modules)[i])
            tabs->Put(i, ModuleTabCaption(*(*modules)[i], longNames));
    Strip->EndUpdate();
    ShowCaptionLength(longNames);
}

void TModuleTabs::ShowCaptionLength(bool longNames)
{
    QAction *item = longNames ? N_LongName : N_ShortName;
    item->setChecked(true);
    PUBooks->setDefaultAction(item);
}

void TModuleTabs::SelectQuoteModules(const TQuote &quote, const TClassesList<TModuleItem> &modules)
{
    // Both targets are worked out before a tab changes, because they depend on the current
    // selections.
    const auto [first, second] = QuoteModules(quote, modules);
    // The second selection is cleared before the first moves onto its tab. With tabs 0 and 2
    // selected and a quote naming module 2, the targets are 2 and -1: tab 2 is released here, then
    // selected as the first.
    if (second != Strip->TabIndexSecond() && second < 0)
        Strip->SetTabIndexSecond(-1);
    if (first != Strip->TabIndex())
        Strip->SetTabIndex(first);
    // Comes after the first has moved, which may have freed the tab wanted here: from tabs 0 and 1
    // to targets 2 and 0, the first leaves tab 0 before the second takes it.
    if (second != Strip->TabIndexSecond() && second >= 0)
        Strip->SetTabIndexSecond(second);
}

std::pair<int, int> TModuleTabs::QuoteModules(const TQuote &quote, const TClassesList<TModuleItem> &modules) const
{
    return quoteModules(quote, modules, Strip->TabIndex(), Strip->TabIndexSecond());
}

// Runs the rule as if `second` were already selected. A tab that is the first one now is ruled out
// beforehand, since an unchanged first would otherwise look like one taken over.
bool TModuleTabs::QuoteTakesFirst(const TQuote &quote, const TClassesList<TModuleItem> &modules, int second) const
{
    return second >= 0 && second != Strip->TabIndex() &&
           quoteModules(quote, modules, Strip->TabIndex(), second).first == second;
}

// Works on the given indices alone and never on the strip, which lets QuoteTakesFirst try a second
// tab that is not selected.
std::pair<int, int> TModuleTabs::quoteModules(const TQuote &quote, const TClassesList<TModuleItem> &modules,
                                              int first, int second)
{
    const auto shortNameOf = [&modules](int index) {
        return index >= 0 && index < modules.Count() && modules[index] ? modules[index]->ShortName : QString();
    };
    // A selected tab that already has the right short name is kept. If modules 1 and 3 share a
    // name and tab 3 is selected, a fresh search would jump to 1.
    if (!quote.ModuleShortName.isEmpty() && quote.ModuleShortName != shortNameOf(first)) {
        const int found = FindModuleByShortName(modules, quote.ModuleShortName);
        if (found >= 0) {
            // The first translation takes the tab over. With second at -1 the quote's second name
            // is then ignored below.
            if (found == second)
                second = -1;
            first = found;
        }
    }
    // A quote does not open a second translation by itself; it only redirects one that is
    // selected.
    if (!quote.ModuleShortNameSecond.isEmpty() && second >= 0 && quote.ModuleShortNameSecond != shortNameOf(second)) {
        const int found = FindModuleByShortName(modules, quote.ModuleShortNameSecond);
        if (found >= 0)
            second = found;
    }
    return {first, second};
}
