// A plan file (".lplb", ".lplt", ".lpls" or "PlanDef.ini") as the main
// window's plan toolbar opens it: read into the emptied plan lists of every
// mode, the songs page's included, and saved; the saved file read into
// emptied lists again and saved again gives the same bytes.
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzWindow.h"

#include "mainwindow/JournalPanelUnit.h"
#include "mainwindow/PluginBaseUnit.h"
#include "platform/FileUtils.h"

#include "tests/mainwindow/WindowTestSupport.h"

#include <cstdio>
#include <cstdlib>

namespace {

void emptyPlans(TMainForm &form)
{
    form.JournalPanel->Journals.BiblePlan.Clear();
    form.JournalPanel->Journals.TextPlan.Clear();
    for (TPluginFrame *frame : *PluginFrameList)
        frame->ClearList(lkPlan);
}

QByteArray saved(TMainForm &form, const QString &name)
{
    const QString path = Fuzz::Folder() + QStringLiteral("plans/") + name;
    form.SavePlan(path, QString());
    QByteArray bytes;
    FileUtils::readWholeFile(path, bytes);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::MainWindow();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TMainForm &form = *Fuzz::MainWindow();
    FileUtils::removeTree(Fuzz::Folder() + QStringLiteral("plans"));
    const QString path = Fuzz::WriteFile(QStringLiteral("plans/input.lplb"), Fuzz::Bytes(data, size));
    emptyPlans(form);
    form.LoadPlan(path, QString());
    const QByteArray first = saved(form, QStringLiteral("first.lplb"));
    emptyPlans(form);
    form.LoadPlan(Fuzz::Folder() + QStringLiteral("plans/first.lplb"), QString());
    const QByteArray second = saved(form, QStringLiteral("second.lplb"));
    if (first.isEmpty() || second != first) {
        std::fprintf(stderr, "a plan changed on its way round:\n%s\n---\n%s\n", first.constData(), second.constData());
        std::abort();
    }
    return 0;
}
