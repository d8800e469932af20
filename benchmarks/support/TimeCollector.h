// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <vector>

// Collects the mean real and CPU time of each benchmark beside the usual console output, so
// that a benchmark program can state the ratios of its variants at the end of the run.
class TimeCollector final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.error_occurred)
                errors = true;
            // With repetitions, the median stands for the benchmark.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median")
                continue;
            if (run.run_type == Run::RT_Iteration && run.repetitions > 1)
                continue;
            real[run.run_name.function_name] = run.GetAdjustedRealTime();
            cpu[run.run_name.function_name] = run.GetAdjustedCPUTime();
            // With its arguments, for benchmarks run over several ("AnyOrder/game:0/words:4").
            realByArgs[run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args)]
                = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    bool has(const std::string &name) const { return real.count(name) != 0; }

    std::map<std::string, double> real, cpu, realByArgs;
    bool errors = false;
};
