// The named key sets ("hotkeys.ini") as the settings dialog's key page reads
// them: every set chosen shows its keys; the last set deleted writes the file
// again, and a new dialog then shows every other set with the same keys.
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzWindow.h"

#include "core/FoldersUnit.h"
#include "mainwindow/HotKeysUnit.h"
#include "mainwindow/SettingsHotKeysUnit.h"
#include "mainwindow/SettingsUnit.h"
#include "platform/MessageBoxUnit.h"

#include <QComboBox>

#include <cstdio>
#include <cstdlib>

namespace {

// The name of each set the page lists, with the keys its boxes show.
QList<QStringList> shownSets(TSettingsHotKeys &page)
{
    QList<QStringList> sets;
    for (int i = 1; i < page.CBHotKeys->count(); ++i) {
        page.CBHotKeys->setCurrentIndex(i);
        page.CBHotKeysChange();
        QStringList shown = {page.CBHotKeys->currentText()};
        for (const QComboBox *combo : page.KeyCombos)
            shown.append(combo->currentText());
        sets.append(shown);
    }
    return sets;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::MainWindow();
    // The question before a set is deleted is answered Yes.
    SetMessageBoxHandler([](const MessageBoxRequest &) { return int(mrYes); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::MainWindow();
    Fuzz::WriteFile(HotKeySetsFileName, Fuzz::Bytes(data, size));
    QList<QStringList> before;
    {
        TSettingsForm dialog;
        TSettingsHotKeys &page = *dialog.HotKeys;
        before = shownSets(page);
        if (!before.isEmpty()) {
            page.CBHotKeys->setCurrentIndex(page.CBHotKeys->count() - 1);
            page.CBHotKeysChange();
            page.PSBDelHotKeysClick();
        }
        dialog.BBCancelClick();
    }
    if (before.isEmpty())
        return 0;
    QList<QStringList> after;
    {
        TSettingsForm dialog;
        after = shownSets(*dialog.HotKeys);
        dialog.BBCancelClick();
    }
    // A file that could not be read is not written; its sets stay.
    const QList<QStringList> expected = before.mid(0, before.size() - 1);
    if (after != expected && after != before) {
        std::fprintf(stderr, "the key sets changed when one was deleted\n");
        for (const QStringList &set : before)
            std::fprintf(stderr, "before: %s\n", qPrintable(set.join(QLatin1Char('|'))));
        for (const QStringList &set : after)
            std::fprintf(stderr, "after:  %s\n", qPrintable(set.join(QLatin1Char('|'))));
        std::abort();
    }
    return 0;
}
