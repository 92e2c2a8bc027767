// The trade controls' benchmarks run with the window layer started, off
// screen, as the list tests do.

#include <benchmark/benchmark.h>

#include "platform/qt/QtPlatform.h"

#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    CQtPlatform::Initialize(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
