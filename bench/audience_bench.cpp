// The audience window at the projector's and at 4K size: a full repaint and a spin tick with both
// windows updated, each against the copy of a prepared opaque picture of the same pixels, and the
// memory the open window takes.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QPainter>
#include <QPushButton>
#include <QWidget>

#include "audience/audience.h"
#include "audience/scene.h"
#include "benchwindow.h"
#include "mainwin/mainwin.h"
#include "prizepicture.h"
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
    // The offscreen platform's one screen is smaller than the sizes measured.
    window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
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

// The anchor: a prepared opaque picture copied onto one of the same size, as a paint at best does.
class Copy {
public:
    explicit Copy(const QSize& size)
        : m_from(size, QImage::Format_RGB32), m_onto(size, QImage::Format_RGB32) {
        m_from.fill(QColor(120, 130, 140));
        m_onto.fill(Qt::black);
    }
    void operator()() {
        QPainter painter(&m_onto);
        painter.drawImage(0, 0, m_from);
        painter.end();
        benchmark::DoNotOptimize(m_onto.constBits());
    }

private:
    QImage m_from;
    QImage m_onto;
};

// Every pixel of the window painted, as when it is uncovered or first shown.
void BM_audienceRepaint(benchmark::State& state) {
    BenchWindow bench;
    MainWin& w = openGame(bench);
    QWidget& window = openAudience(w, int(state.range(0)));
    Copy copy(window.size());
    // The ratio is the 4K screen's; the projector's size keeps its limit in milliseconds.
    const bool atFourK = state.range(0) >= 3840;
    Anchored anchored(state, atFourK ? 1.5 : 0);
    if (!atFourK) setTarget(state, 8.0);
    for (auto _ : state) {
        anchored.subject([&] { window.repaint(); });
        anchored.anchor(copy);
    }
}

// A start→stop spin never settles by itself, so its ticks go on for as long as needed.
void BM_audienceSpinTick(benchmark::State& state) {
    BenchWindow bench;
    MainWin& w = openGame(bench);
    openAudience(w, int(state.range(0)));
    auto* scene = w.findChild<audience::Scene*>();
    Copy copy(scene->layout().ball.size());
    w.sousa[1] = 1;
    w.startBtn->click();
    // At 4K a tick's work is the ball's pixels; at 1920 × 1080 the main window's own tick is a
    // large share of it, and a limit in milliseconds holds instead.
    const bool atFourK = state.range(0) >= 3840;
    Anchored anchored(state, atFourK ? 3.0 : 0);
    if (!atFourK) setTarget(state, 4.0);
    for (auto _ : state) {
        anchored.subject([&] {
            bench.fixture().advance(w.sTimer.period());
            // Both windows paint what the tick changed, as the event loop would next.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        });
        anchored.anchor(copy);
    }
}

// The prize pictures of a prize-draw step: the size the rule asks for, and a 24-megapixel photo.
const QSize kPrizeSizes[] = {{280, 200}, {6000, 4000}};

// One step of a prize draw with both windows painted, the hall at 4K, and the same step of the
// main window alone: the hall reads each photo off the UI thread, at the size it shows it, so
// its share of a step with 24-megapixel photos is no more than with 280 x 200 pictures. A step
// must end before the next is due, 100 ms after it at the quickest.
void BM_audiencePrizeDrawStep(benchmark::State& state) {
    BenchWindow bench;
    const QSize size = kPrizeSizes[state.range(0)];
    bench.fixture().makeFolder(QStringLiteral("item"));
    for (int i = 0; i < 4; ++i)
        bench.fixture().write(QStringLiteral("item/景品%1_999.jpg").arg(i), prizeJpeg(i, size));
    MainWin& w = openGame(bench);
    w.loadk();
    if (state.range(1) == 1) openAudience(w, 3840);
    w.kehinselect();
    for (auto _ : state) {
        bench.fixture().advance(w.findtimer.period());
        // The windows paint what the step changed, and the hall takes the photos read meanwhile.
        QCoreApplication::sendPostedEvents();
        if (w.findtimer.mode() == Timer::Off) {
            state.PauseTiming();
            w.kehinselect();
            state.ResumeTiming();
        }
    }
    setTarget(state, 100.0);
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
    anchored(b);
});
BENCHMARK(BM_audienceSpinTick)->ArgName("width")->Arg(1920)->Arg(3840)->Apply([](auto* b) {
    anchored(b);
});
BENCHMARK(BM_audiencePrizeDrawStep)
    ->ArgNames({"photo", "hall"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Apply([](auto* b) { measured(b); });
BENCHMARK(BM_audienceMemory)->Iterations(1);
