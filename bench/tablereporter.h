#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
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
        double anchor = 0;
        double ratio = 0;
    };
    std::vector<std::string> m_order;
    std::map<std::string, Row> m_rows;
};

// Every benchmark's repetitions and statistics.
benchmark::internal::Benchmark* measured(benchmark::internal::Benchmark* b);
// Declares the benchmark's target time per iteration.
void setTarget(benchmark::State& state, double milliseconds);

// A benchmark whose target is a ratio to an anchor timed in the same iterations: each iteration
// times the subject, then the anchor, so both see the same load. Registered with anchored(); a
// ratio of 0 leaves the target to setTarget().
class Anchored {
public:
    Anchored(benchmark::State& state, double ratio) : m_state(state), m_ratio(ratio) {}
    ~Anchored();

    template <typename Work>
    void subject(Work&& work) {
        m_state.SetIterationTime(timed(work));
    }
    template <typename Work>
    void anchor(Work&& work) {
        m_anchors.push_back(timed(work));
    }

private:
    template <typename Work>
    static double timed(Work& work) {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    benchmark::State& m_state;
    double m_ratio;
    std::vector<double> m_anchors;
};

benchmark::internal::Benchmark* anchored(benchmark::internal::Benchmark* b);
