#pragma once
// The boxes in which the window shows what the libraries below it report
// without showing anything themselves: core/'s warnings of a picture, a
// language file and the data folder (OperatorReportUnit), and a live
// background the output controller could not take. The program installs the
// report host for its whole run, from before the start-up steps, when no
// window exists yet.
#include "core/OperatorReportUnit.h"

// Installed while it lives (TScopedReportHost).
class TReportBoxes final : public TScopedReportHost
{
public:
    // The report's text, caption and kind in a box with OK.
    void OperatorReport(const QString &text, const QString &caption, MsgIcon kind) override;
};

// The reason a live background could not be taken (ShowBackGrImage), in a
// box under the window's error caption, in the interface's language.
void ShowLiveBackgroundFailure(const QString &reason);
