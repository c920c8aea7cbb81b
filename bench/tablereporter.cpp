#include "tablereporter.h"

#include <algorithm>
#include <cstdio>

void TableReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (run.run_type != Run::RT_Aggregate || run.aggregate_unit != benchmark::kTime) continue;
        const std::string& args = run.run_name.args;
        const std::string name = run.run_name.function_name + (args.empty() ? "" : "/" + args);
        if (!m_rows.contains(name)) m_order.push_back(name);
        Row& row = m_rows[name];
        const double ms =
            run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e3;
        if (run.aggregate_name == "median") row.median = ms;
        if (run.aggregate_name == "min") row.min = ms;
        if (run.aggregate_name == "max") row.max = ms;
        const auto target = run.counters.find("target_ms");
        if (target != run.counters.end()) row.target = target->second.value;
    }
}

void TableReporter::Finalize() {
    ConsoleReporter::Finalize();
    std::printf("\n| benchmark (ms per iteration) | median | min | max | target | met |\n");
    std::printf("|---|---|---|---|---|---|\n");
    for (const std::string& name : m_order) {
        const Row& row = m_rows.at(name);
        std::printf("| %s | %.4f | %.4f | %.4f | ≤ %g | %s |\n", name.c_str(), row.median, row.min,
                    row.max, row.target, row.median <= row.target ? "yes" : "NO");
    }
    std::fflush(stdout);
}

bool TableReporter::allMet() const {
    return std::all_of(m_rows.begin(), m_rows.end(), [](const auto& entry) {
        return entry.second.median <= entry.second.target;
    });
}

benchmark::internal::Benchmark* measured(benchmark::internal::Benchmark* b) {
    return b->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Repetitions(10)
        ->ReportAggregatesOnly(true)
        ->ComputeStatistics(
            "min",
            [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
        ->ComputeStatistics("max", [](const std::vector<double>& v) {
            return *std::max_element(v.begin(), v.end());
        });
}

void setTarget(benchmark::State& state, double milliseconds) {
    state.counters["target_ms"] = milliseconds;
}
