// A candidate when one number of the largest game is left, and one whole spin tick.
#include <benchmark/benchmark.h>

#include <QPushButton>
#include <array>

#include "benchwindow.h"
#include "mainwin/mainwin.h"
#include "platform/shapes.h"
#include "platform/statictext.h"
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
// The anchor is the same tick with the number drawn without its edge.
void BM_spinTick(benchmark::State& state) {
    BenchWindow bench;
    MainWin& w = bench.open();
    const int max = int(state.range(0));
    bench.drawAllBut(max, max < 100 ? max : 1);
    w.sousa[1] = 1;
    w.startBtn->click();
    const QColor edge = w.no->edgeColor();
    // The ball and the number on it, painted as the screen shows them.
    auto tick = [&] {
        bench.fixture().advance(w.sTimer.period());
        w.back->repaint();
    };
    Anchored anchored(state, 1.5);
    for (auto _ : state) {
        anchored.subject(tick);
        w.no->setEdgeColor(QColor());
        anchored.anchor(tick);
        w.no->setEdgeColor(edge);
    }
}

// The ball's number is a new text at every tick of a large game. The anchor is a tick of a game
// of 75 in the same window, its number's picture made before, as every number of a game of 75
// has after its first few spins.
void BM_spinTickAtAnyMax(benchmark::State& state) {
    BenchWindow bench;
    MainWin& w = bench.open();
    bench.drawAllBut(75, 1);
    const std::array<int, 10001> seventyFive = w.p;
    const int max = int(state.range(0));
    bench.drawAllBut(max, max);
    const std::array<int, 10001> large = w.p;
    w.sousa[1] = 1;
    w.startBtn->click();
    const auto play = [&w](int gameMax, const std::array<int, 10001>& drawn) {
        w.max = gameMax;
        w.p = drawn;
        w.textsizeSet();
        w.back->repaint();
    };
    auto tick = [&] {
        bench.fixture().advance(w.sTimer.period());
        w.back->repaint();
    };
    Anchored anchored(state, 1.5);
    for (auto _ : state) {
        play(max, large);
        anchored.subject(tick);
        play(75, seventyFive);
        anchored.anchor(tick);
    }
}

}  // namespace

BENCHMARK(BM_plot_lastNumberLeft)->Apply([](auto* b) { measured(b); });
BENCHMARK(BM_spinTick)->ArgName("max")->Arg(75)->Arg(9999)->Apply([](auto* b) { anchored(b); });
BENCHMARK(BM_spinTickAtAnyMax)->ArgName("max")->Arg(75)->Arg(999)->Arg(9999)->Apply([](auto* b) {
    anchored(b);
});
