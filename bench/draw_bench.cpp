// A candidate when one number of the largest game is left, and one whole spin tick.
#include <benchmark/benchmark.h>

#include <QPushButton>

#include "benchwindow.h"
#include "mainwin/mainwin.h"
#include "platform/shapes.h"
#include "tablereporter.h"

namespace {

void BM_plot_lastNumberLeft(benchmark::State& state) {
    BenchWindow bench;
    MainWin& w = bench.open();
    bench.drawAllBut(9999, 1);
    for (auto _ : state) w.plot();
    setTarget(state, 1.0);
}

// A start→stop spin never settles by itself, so its ticks go on at 50 ms for as long as needed.
void BM_spinTick(benchmark::State& state) {
    BenchWindow bench;
    MainWin& w = bench.open();
    const int max = int(state.range(0));
    bench.drawAllBut(max, max < 100 ? max : 1);
    w.sousa[1] = 1;
    w.startBtn->click();
    for (auto _ : state) {
        bench.fixture().advance(w.sTimer.period());
        // The ball and the number on it, painted as the screen shows them.
        w.back->repaint();
    }
    setTarget(state, 2.0);
}

}  // namespace

BENCHMARK(BM_plot_lastNumberLeft)->Apply([](auto* b) { measured(b); });
BENCHMARK(BM_spinTick)->ArgName("max")->Arg(75)->Arg(9999)->Apply([](auto* b) { measured(b); });
