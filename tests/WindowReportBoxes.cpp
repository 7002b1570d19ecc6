// The test programs of the window and above it run under the window's own
// report host.
#include "mainwindow/window/ReportBoxesUnit.h"
#include "tests/ReportHostEnvironment.h"

namespace {

[[maybe_unused]] ::testing::Environment *const windowReportBoxes =
    ::testing::AddGlobalTestEnvironment(new TReportHostEnvironment<TReportBoxes>);

} // namespace
