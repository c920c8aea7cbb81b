// The audience window at the projector's and at 4K size: a full repaint, a spin tick with both
// windows updated, and the memory the open window takes.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QPushButton>
#include <QWidget>

#include "audience/audience.h"
#include "benchwindow.h"
#include "mainwin/mainwin.h"
#include "tablereporter.h"
#include "tests/support/extras.h"

namespace {

// A game of 75 numbers with 40 drawn, on six columns, as a hall sees it mid-game.
MainWin& openGame(BenchWindow& bench) {
    MainWin& w = bench.open();
    bench.drawAllBut(75, 35);
    w.redraw();
    return w;
}

QWidget& openAudience(MainWin& w, int width) {
    audience::install(gameOf(&w), hubOf(&w));
    audience::toggle(gameOf(&w));
    QWidget& window = *audience::openWindow(gameOf(&w));
    window.setWindowState(Qt::WindowNoState);
    window.resize(width, width * 9 / 16);
    // The window paints only once the platform has shown it.
    QCoreApplication::processEvents();
    window.repaint();
    return window;
}

double residentMiB() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * 4096.0 / (1024.0 * 1024.0) : 0;
}

void BM_audienceRepaint(benchmark::State& state) {
    BenchWindow bench;
    MainWin& w = openGame(bench);
    QWidget& window = openAudience(w, int(state.range(0)));
    for (auto _ : state) {
        // The board is drawn anew too, as after a draw.
        emit w.boardChanged();
        window.repaint();
    }
    setTarget(state, 8.0);
}

// A start→stop spin never settles by itself, so its ticks go on for as long as needed.
void BM_audienceSpinTick(benchmark::State& state) {
    BenchWindow bench;
    MainWin& w = openGame(bench);
    openAudience(w, int(state.range(0)));
    w.sousa[1] = 1;
    w.startBtn->click();
    for (auto _ : state) {
        bench.fixture().advance(w.sTimer.period());
        // Both windows paint what the tick changed, as the event loop would next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    }
    setTarget(state, 4.0);
}

void BM_audienceMemory(benchmark::State& state) {
    for (auto _ : state) {
        BenchWindow bench;
        MainWin& w = openGame(bench);
        QCoreApplication::processEvents();
        const double before = residentMiB();
        openAudience(w, 3840);
        state.counters["grown_MiB"] = residentMiB() - before;
    }
}

}  // namespace

BENCHMARK(BM_audienceRepaint)->ArgName("width")->Arg(1920)->Arg(3840)->Apply([](auto* b) {
    measured(b);
});
BENCHMARK(BM_audienceSpinTick)->ArgName("width")->Arg(1920)->Arg(3840)->Apply([](auto* b) {
    measured(b);
});
BENCHMARK(BM_audienceMemory)->Iterations(1);
