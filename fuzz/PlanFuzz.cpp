// A plan file (".lplb", ".lplt", ".lpls" or "PlanDef.ini") as the plan
// panel opens it, without a main window around it: read into the emptied
// plan lists of every mode, the songs page's included, and saved; the saved
// file read into emptied lists again and saved again gives the same bytes.
#include "fuzz/FuzzSupport.h"

#include "core/LocalizeUnit.h"
#include "mainwindow/panels/JournalPanelUnit.h"
#include "mainwindow/panels/PluginBaseUnit.h"
#include "platform/FileUtils.h"
#include "plugins/SongsPlugUnit.h"

#include <cstdio>
#include <cstdlib>

namespace {

// The panel's window stood in for: the Bible page shown, every registered
// plug-in page's plan going into the files.
class PlanFuzzHost : public TJournalHost
{
public:
    int ShownPage() const override { return 0; }
    TPluginFrame *ShownFrame() const override { return nullptr; }
    const TClassesList<TPluginFrame> *Frames() const override { return PluginFrameList; }
    QString JournalName() const override { return QString(); }
    bool PreviewShowsRow(TJournalListRole) const override { return false; }
    std::optional<QString> PickPlanFile(bool, const QString &) override { return std::nullopt; }
    void GoToBibleRow() override {}
    bool ComingUp() const override { return false; }
    bool Started() const override { return false; }
};

TJournalPanel &planPanel()
{
    static TJournalPanel *panel = [] {
        Fuzz::SetUp();
        Localize = new TLocalize();
        RegisterSongsPlugin();
        auto *made = new TJournalPanel;
        made->SetHost(std::make_unique<PlanFuzzHost>());
        return made;
    }();
    return *panel;
}

void emptyPlans(TJournalPanel &panel)
{
    panel.Journals().BiblePlan.Clear();
    panel.Journals().TextPlan.Clear();
    for (TPluginFrame *frame : *PluginFrameList)
        frame->ClearList(lkPlan);
}

QByteArray saved(TJournalPanel &panel, const QString &name)
{
    const QString path = Fuzz::Folder() + QStringLiteral("plans/") + name;
    panel.SavePlan(path, QString());
    QByteArray bytes;
    FileUtils::readWholeFile(path, bytes);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    planPanel();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TJournalPanel &panel = planPanel();
    FileUtils::removeTree(Fuzz::Folder() + QStringLiteral("plans"));
    const QString path = Fuzz::WriteFile(QStringLiteral("plans/input.lplb"), Fuzz::Bytes(data, size));
    emptyPlans(panel);
    panel.LoadFile(path, QString(), true);
    const QByteArray first = saved(panel, QStringLiteral("first.lplb"));
    emptyPlans(panel);
    panel.LoadFile(Fuzz::Folder() + QStringLiteral("plans/first.lplb"), QString(), true);
    const QByteArray second = saved(panel, QStringLiteral("second.lplb"));
    if (first.isEmpty() || second != first) {
        std::fprintf(stderr, "a plan changed on its way round:\n%s\n---\n%s\n", first.constData(), second.constData());
        std::abort();
    }
    return 0;
}
