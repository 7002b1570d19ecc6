// The named key sets ("hotkeys.ini") as the settings dialog's key page reads
// them: every set shows its keys as the key boxes would; the last set deleted
// writes the file again, and the file read anew shows every other set with
// the same keys.
#include "fuzz/FuzzSupport.h"

#include "mainwindow/keys/HotKeySetsUnit.h"
#include "mainwindow/keys/HotKeysUnit.h"
#include "platform/Exceptions.h"

#include <cstdio>
#include <cstdlib>

namespace {

// The name of each set with the text each key box shows for it (nothing for
// a text that names no key).
QList<QStringList> shownSets(const THotKeySets &sets)
{
    QList<QStringList> shown;
    for (const QString &name : sets.Names()) {
        QStringList set = {name};
        for (const QString &key : sets.Keys(name)) {
            const int index = HotKeyIndex(key);
            set.append(index >= 0 ? HotKeyNames()[index] : QString());
        }
        shown.append(set);
    }
    return shown;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::SetUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString file = Fuzz::WriteFile(HotKeySetsFileName, Fuzz::Bytes(data, size));
    QList<QStringList> before;
    {
        THotKeySets sets(file);
        before = shownSets(sets);
        if (before.isEmpty())
            return 0;
        sets.Delete(before.last().first());
        try {
            sets.Write();
        } catch (const EFileError &) {
            // A file that could not be read is not written; its sets stay.
        }
    }
    const QList<QStringList> after = shownSets(THotKeySets(file));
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
