#pragma once
// A test program runs with a report host installed, as the program runs from
// its first start-up step: what core/ tells the operator comes in a box (a
// ScopedMessageBoxRecorder answers it), so that a test that sees no box saw
// no report either. Host is a TScopedReportHost.
#include <gtest/gtest.h>

#include <memory>

template <class Host>
class TReportHostEnvironment final : public ::testing::Environment
{
public:
    void SetUp() override { m_host = std::make_unique<Host>(); }
    void TearDown() override { m_host.reset(); }

private:
    std::unique_ptr<Host> m_host;
};
