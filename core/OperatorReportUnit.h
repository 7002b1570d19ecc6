#pragma once
// What core/ has to tell the operator outside a dialog of its own (a picture
// that is missing or cannot be read, a language file that cannot be loaded,
// a data folder that takes no file) goes to the host the program installs,
// which shows it: core/ shows no box itself.
#include "platform/MessageKinds.h"

#include <QString>

class TOperatorReportHost
{
public:
    virtual ~TOperatorReportHost() = default;
    // A report to show now; the caller goes on when it has been shown.
    virtual void OperatorReport(const QString &text, const QString &caption, MsgIcon kind) = 0;
};

// Installed for the whole run, from before the start-up steps (the main
// window's unit provides it); null until then, and nothing is told.
extern TOperatorReportHost *OperatorReportHost;

// A host installed while it lives; the host it replaced is back afterwards.
class TScopedReportHost : public TOperatorReportHost
{
public:
    TScopedReportHost() : m_previous(OperatorReportHost) { OperatorReportHost = this; }
    ~TScopedReportHost() override
    {
        if (OperatorReportHost == this)
            OperatorReportHost = m_previous;
    }
    TScopedReportHost(const TScopedReportHost &) = delete;
    TScopedReportHost &operator=(const TScopedReportHost &) = delete;

private:
    TOperatorReportHost *m_previous;
};

// Hands the report to the installed host, if any.
void TellOperator(const QString &text, const QString &caption, MsgIcon kind);
