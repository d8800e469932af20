// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <optional>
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

// The ratios of times that a benchmark program states at the end of its run, each with the goal
// it holds itself to. Nothing is stated or judged in a filtered run, which left out a time.
class RatioGoals {
public:
    explicit RatioGoals(const TimeCollector &times) : m_times(times) { }

    // `what`: the time of `name` over that of `against` (names with their arguments where they
    // have any: "AnyOrder/game:0/words:4"), held to at most `most` where that is given.
    void ratio(std::string what, const std::string &name, const std::string &against,
        std::optional<double> most = std::nullopt)
    {
        const std::optional<double> a = time(name), b = time(against);
        if (!a || !b) {
            m_complete = false;
            return;
        }
        m_lines.push_back({ std::move(what), *a / *b, most, "" });
    }
    // `what`: the time of `name` alone, in the benchmark's own unit, with `unit` told.
    void time(std::string what, const std::string &name, const char *unit)
    {
        const std::optional<double> a = time(name);
        if (!a) {
            m_complete = false;
            return;
        }
        m_lines.push_back({ std::move(what), *a, std::nullopt, unit });
    }

    // States every line and gives the program's exit status: 1 where a goal is missed.
    int report() const
    {
        if (!m_complete)
            return 0;
        std::size_t width = 0;
        for (const Line &line : m_lines)
            width = std::max(width, line.what.size());
        bool held = true;
        std::printf("\n");
        for (const Line &line : m_lines) {
            std::printf(
                "%-*s  %.2f%s", static_cast<int>(width + 1), (line.what + ":").c_str(), line.value, line.unit.c_str());
            if (line.most) {
                std::printf(" (goal <= %g)%s", *line.most, line.value <= *line.most ? "" : "  MISSED");
                held = held && line.value <= *line.most;
            }
            std::printf("\n");
        }
        return held ? 0 : 1;
    }

private:
    std::optional<double> time(const std::string &name) const
    {
        const auto found = m_times.realByArgs.find(name);
        return found == m_times.realByArgs.end() ? std::nullopt : std::optional<double>(found->second);
    }

    struct Line {
        std::string what;
        double value;
        std::optional<double> most;
        std::string unit;
    };
    const TimeCollector &m_times;
    std::vector<Line> m_lines;
    bool m_complete = true;
};

// Runs the benchmarks the command line asks for and gives the exit status: 1 where one failed,
// else what `judge` makes of their times (a RatioGoals report).
template <typename Judge> int runBenchmarks(int argc, char **argv, Judge &&judge)
{
    benchmark::Initialize(&argc, argv);
    TimeCollector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();
    if (collector.errors)
        return 1;
    return judge(collector);
}
