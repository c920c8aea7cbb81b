// Building the prize catalogue from a large item folder, and one step of a prize draw.
#include <benchmark/benchmark.h>

#include "benchwindow.h"
#include "mainwin/mainwin.h"
#include "platform/shapes.h"
#include "tablereporter.h"

namespace {

void BM_loadk(benchmark::State& state) {
    BenchWindow bench;
    bench.makePrizes(int(state.range(0)), 3);
    MainWin& w = bench.open();
    for (auto _ : state) w.loadk();
    setTarget(state, 50.0);
}

// Steps go on through whole draws; starting the next draw is not timed.
void BM_prizeDrawStep(benchmark::State& state) {
    BenchWindow bench;
    bench.makePrizes(int(state.range(0)), 999);
    MainWin& w = bench.open();
    w.kehinselect();
    for (auto _ : state) {
        bench.fixture().advance(w.findtimer.period());
        w.back->repaint();
        if (w.findtimer.mode() == Timer::Off) {
            state.PauseTiming();
            w.kehinselect();
            state.ResumeTiming();
        }
    }
    setTarget(state, 5.0);
}

}  // namespace

BENCHMARK(BM_loadk)->ArgName("files")->Arg(1000)->Apply([](auto* b) { measured(b); });
BENCHMARK(BM_prizeDrawStep)->ArgName("prizes")->Arg(20)->Apply([](auto* b) { measured(b); });
