// Redrawing the board and the number check with every number of the largest game drawn.
#include <benchmark/benchmark.h>

#include "benchwindow.h"
#include "mainwin/mainwin.h"
#include "platform/canvas.h"
#include "tablereporter.h"

namespace {

constexpr int kLargestGame = 9999;

template <void (MainWin::*draw)()>
void boardWithEveryNumber(benchmark::State& state) {
    BenchWindow bench;
    MainWin& w = bench.open();
    bench.drawAllBut(kLargestGame, 0);
    w.yoko = int(state.range(0));
    for (auto _ : state) {
        (w.*draw)();
        // Ends the painter, so every disc is on the surface.
        benchmark::DoNotOptimize(w.result->surface().constBits());
    }
    setTarget(state, 5.0);
}

void BM_disp(benchmark::State& state) {
    boardWithEveryNumber<&MainWin::disp>(state);
}
void BM_kakuBtn_Action(benchmark::State& state) {
    boardWithEveryNumber<&MainWin::kakuBtn_Action>(state);
}

}  // namespace

BENCHMARK(BM_disp)->ArgName("yoko")->DenseRange(3, 8)->Apply([](auto* b) { measured(b); });
BENCHMARK(BM_kakuBtn_Action)->ArgName("yoko")->DenseRange(3, 8)->Apply([](auto* b) {
    measured(b);
});
