#pragma once
// The main function of the benchmark programs that need a Qt application
// object: the application type is the least each program draws with (core,
// gui or widgets), on the offscreen platform unless the caller chose one.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QtGlobal>

template <class App>
int RunBenchmarks(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    App app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
