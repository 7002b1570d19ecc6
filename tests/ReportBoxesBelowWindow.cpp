// The test programs of the libraries below the window run under a host that
// shows a report as the window's does (mainwindow/window/ReportBoxesUnit), which
// they do not link.
#include "core/OperatorReportUnit.h"
#include "platform/MessageBoxUnit.h"
#include "tests/ReportHostEnvironment.h"

namespace {

class TShownReports final : public TScopedReportHost
{
public:
    void OperatorReport(const QString &text, const QString &caption, MsgIcon kind) override
    {
        ShowMessageBox(text, caption, kind, MsgButtons::OK);
    }
};

[[maybe_unused]] ::testing::Environment *const shownReports =
    ::testing::AddGlobalTestEnvironment(new TReportHostEnvironment<TShownReports>);

} // namespace
