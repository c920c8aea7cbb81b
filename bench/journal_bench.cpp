// The journal's save after a settle at the largest game: the whole game written to a new file,
// flushed to the disk and put in place of game.txt.
#include <benchmark/benchmark.h>

#include "benchwindow.h"
#include "journal/journal.h"
#include "mainwin/mainwin.h"
#include "tablereporter.h"
#include "tests/support/extras.h"

namespace {

// 9998 numbers drawn and 50 prizes won, saved by an earlier run of the game.
QByteArray savedGame() {
    QByteArray text = "最大 9999\n";
    for (int i = 0; i < 9998; ++i)
        text +=
            "番号 " + QByteArray::number(i * 7919 % 9999 + 1) + " 14 28 42 2026-12-18T19:00:00\n";
    for (int i = 0; i < 50; ++i)
        text += "当選 2026-12-18T19:00:00 3 " + QByteArray::number(i * 200) + " 景品" +
                QByteArray::number(i % 20) + "\n";
    return text;
}

// The journal hears the last number settle and saves; taking it back again is not timed.
void BM_saveAfterSettle(benchmark::State& state) {
    BenchWindow bench;
    bench.fixture().write("game.txt", savedGame());
    MainWin& w = bench.open();
    journal::install(gameOf(&w), hubOf(&w));
    const int last = 9998 * 7919 % 9999 + 1;
    for (auto _ : state) {
        emit w.numberSettled(last, QColor(14, 28, 42), 9999);
        state.PauseTiming();
        emit w.numberTakenBack(last);
        state.ResumeTiming();
    }
    setTarget(state, 10.0);
}

}  // namespace

BENCHMARK(BM_saveAfterSettle)->ArgName("drawn")->Arg(9999)->Apply([](auto* b) { measured(b); });
