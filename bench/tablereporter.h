#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// The console report, followed by one table row per benchmark: median, min and max of its
// repetitions in milliseconds against the target the benchmark set as its "target_ms" counter.
class TableReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;
    bool allMet() const;

private:
    struct Row {
        double median = 0;
        double min = 0;
        double max = 0;
        double target = 0;
    };
    std::vector<std::string> m_order;
    std::map<std::string, Row> m_rows;
};

// Every benchmark's repetitions and statistics.
benchmark::internal::Benchmark* measured(benchmark::internal::Benchmark* b);
// Declares the benchmark's target time per iteration.
void setTarget(benchmark::State& state, double milliseconds);
