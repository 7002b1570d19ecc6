/*
 * Forwards reports through one global host pointer, silently dropping them while it is null.
 */
#include "core/OperatorReportUnit.h"

TOperatorReportHost *OperatorReportHost = nullptr;

void TellOperator(const QString &text, const QString &caption, MsgIcon kind)
{
    if (OperatorReportHost)
        OperatorReportHost->OperatorReport(text, caption, kind);
}
