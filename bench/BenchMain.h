#pragma once

// The body of a benchmark program's main once its own set-up is done: Google Benchmark's flags,
// the runs and the report.

#include <benchmark/benchmark.h>

namespace VaskBench
{

inline int RunBenchmarks(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace VaskBench
