#pragma once
// Takes the place of the program's report host while it lives (the window's,
// which shows each report in a box) and records what core/ tells the
// operator, in order. A box shown meanwhile fails the test instead of
// waiting for someone to close it: core/ shows none of its own.
#include "core/OperatorReportUnit.h"
#include "platform/MessageBoxUnit.h"

#include <QList>
#include <gtest/gtest.h>

struct TRecordedReport
{
    QString Text, Caption;
    MsgIcon Kind;
};

class ScopedOperatorReports final : public TScopedReportHost
{
public:
    ~ScopedOperatorReports() override
    {
        EXPECT_TRUE(m_boxes.shown.isEmpty()) << "a box instead of a report: " << m_boxes.shown.value(0).text.toStdString();
    }

    void OperatorReport(const QString &text, const QString &caption, MsgIcon kind) override
    {
        shown.append({text, caption, kind});
    }

    QList<TRecordedReport> shown;

private:
    ScopedMessageBoxRecorder m_boxes;
};
