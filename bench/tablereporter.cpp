/*
 * Gathers the median, min and max of each benchmark into a row and judges the median against a
 * target. Benchmarks hand over their targets as counters, written by setTarget() or by the
 * Anchored destructor, which ReportRuns() reads back by name. Finalize() prints the rows, and
 * allMet() gives one verdict over them.
 */
#include "tablereporter.h"

#include <algorithm>
#include <cstdio>

void TableReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        // Keeps only aggregates measured in time, which drops single repetitions and percentages
        // such as cv.
        if (run.run_type != Run::RT_Aggregate || run.aggregate_unit != benchmark::kTime) continue;
        const std::string& args = run.run_name.args;
        const std::string name = run.run_name.function_name + (args.empty() ? "" : "/" + args);
        // The map sorts by name, so m_order keeps the order in which benchmarks were first
        // reported.
        if (!m_rows.contains(name)) m_order.push_back(name);
        Row& row = m_rows[name];
        // Dividing by the unit's multiplier gives seconds, so 2000 in microseconds becomes 0.002 s
        // and then 2 ms.
        const double ms =
            run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e3;
        if (run.aggregate_name == "median") row.median = ms;
        if (run.aggregate_name == "min") row.min = ms;
        if (run.aggregate_name == "max") row.max = ms;
        const auto target = run.counters.find("target_ms");
        // Counters pass through the same statistic as the times, so a constant target of 5 reads 0
        // in the stddev run; the min and max runs, registered later, put 5 back.
        if (target != run.counters.end()) row.target = target->second.value;
        const auto anchor = run.counters.find("anchor_ms");
        const auto ratio = run.counters.find("ratio");
        if (run.aggregate_name == "median" && anchor != run.counters.end() &&
            ratio != run.counters.end()) {
            row.anchor = anchor->second.value;
            row.ratio = ratio->second.value;
        }
        // A ratio overrides target_ms: an anchor of 0.2 ms with ratio 3 gives a target of 0.6 ms.
        if (row.ratio > 0) row.target = row.anchor * row.ratio;
    }
}

void TableReporter::Finalize() {
    ConsoleReporter::Finalize();
    std::printf("\n| benchmark (ms per iteration) | median | min | max | target | met |\n");
    std::printf("|---|---|---|---|---|---|\n");
    for (const std::string& name : m_order) {
        const Row& row = m_rows.at(name);
        char target[96];
        if (row.ratio > 0)
            std::snprintf(target, sizeof target, "≤ %g × anchor %.4f = %.4f", row.ratio, row.anchor,
                          row.target);
        else
            std::snprintf(target, sizeof target, "≤ %g", row.target);
        std::printf("| %s | %.4f | %.4f | %.4f | %s | %s |\n", name.c_str(), row.median, row.min,
                    row.max, target, row.median <= row.target ? "yes" : "NO");
    }
    std::fflush(stdout);
}

bool TableReporter::allMet() const {
    return std::all_of(m_rows.begin(), m_rows.end(), [](const auto& entry) {
        return entry.second.median <= entry.second.target;
    });
}

namespace {

benchmark::internal::Benchmark* withStatistics(benchmark::internal::Benchmark* b) {
    return b->Unit(benchmark::kMillisecond)
        ->Repetitions(10)
        ->ReportAggregatesOnly(true)
        ->ComputeStatistics(
            "min",
            [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
        ->ComputeStatistics("max", [](const std::vector<double>& v) {
            return *std::max_element(v.begin(), v.end());
        });
}

}  // namespace

benchmark::internal::Benchmark* measured(benchmark::internal::Benchmark* b) {
    return withStatistics(b->UseRealTime());
}

benchmark::internal::Benchmark* anchored(benchmark::internal::Benchmark* b) {
    // Manual time is what Anchored::subject() passes to SetIterationTime(), so the anchor's own
    // time stays out of the result.
    return withStatistics(b->UseManualTime());
}

Anchored::~Anchored() {
    // With no counters written, a target from setTarget() stands.
    if (m_anchors.empty() || m_ratio <= 0) return;
    std::vector<double> sorted = m_anchors;
    std::sort(sorted.begin(), sorted.end());
    // For an even count this takes the upper of the middle pair, then turns seconds into
    // milliseconds.
    m_state.counters["anchor_ms"] = sorted[sorted.size() / 2] * 1e3;
    m_state.counters["ratio"] = m_ratio;
}

void setTarget(benchmark::State& state, double milliseconds) {
    state.counters["target_ms"] = milliseconds;
}
