/*
 * Builds captions and hint headings for module tabs, looks modules up by short name, and refills
 * the tail of a popup menu. It keeps no state of its own and works on the list or menu passed in;
 * the missing-module check rests on the same lookup.
 */
#include "mainwindow/ModuleTabsUnit.h"

#include "core/ControlsUnit.h"
#include "mainwindow/JournalUnit.h"

#include <QAction>
#include <QMenu>

#include <algorithm>

QString ModuleTabCaption(const TModuleItem &module, bool longNames)
{
    return longNames ? module.Name : module.ShortName;
}

QString ModuleHintHeader(const QString &shortName, TModuleTabRole role, const QString &firstText,
                         const QString &secondText)
{
    // Blanks are trimmed for the test alone. "ABC" as mtrFirst with firstText "first" gives "ABC -
    // (first)".
    QString header = shortName.trimmed().isEmpty() ? QStringLiteral("No Short Name") : shortName;
    if (role != mtrNone)
        header += QStringLiteral(" -  (") + (role == mtrFirst ? firstText : secondText) + QLatin1Char(')');
    return header;
}

// Exact, case-sensitive match; null entries are skipped and the first of several duplicates wins.
int FindModuleByShortName(const TClassesList<TModuleItem> &modules, const QString &shortName)
{
    if (shortName.isEmpty())
        return -1;
    for (qsizetype i = 0; i < modules.Count(); ++i)
        if (modules[i] && modules[i]->ShortName == shortName)
            return int(i);
    return -1;
}

// An empty result means nothing is missing: a text entry, a quote without a module name, or a
// module that was found.
QString MissingQuoteModule(const TQuote &quote, const TClassesList<TModuleItem> &modules)
{
    if (quote.Class == TextEntryClass || quote.ModuleShortName.isEmpty() ||
        FindModuleByShortName(modules, quote.ModuleShortName) >= 0)
        return QString();
    return quote.ModuleShortName;
}

void RebuildModuleMenu(QMenu *popup, QMenu *pluginMenu)
{
    const QList<QAction *> items = popup->actions();
    // The first two actions stay. The loop walks a copy of the list, so removals do not shift its
    // indexes.
    for (qsizetype i = 2; i < items.size(); ++i) {
        popup->removeAction(items[i]);
        // An action with another parent is just taken out, since its parent still owns it.
        if (items[i]->parent() == popup)
            delete items[i];
    }
    if (!pluginMenu)
        return;
    const QList<QAction *> commands = pluginMenu->actions();
    // Also true for an empty menu, so no separator is left at the end.
    if (std::none_of(commands.begin(), commands.end(), [](const QAction *a) { return a->isVisible(); }))
        return;
    auto *separator = new QAction(QStringLiteral("-"), popup);
    separator->setSeparator(true);
    popup->addAction(separator);
    for (QAction *command : commands) {
        auto *copy = new QAction(popup);
        CopyMenuItem(copy, command);
        popup->addAction(copy);
    }
}
