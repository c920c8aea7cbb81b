// Opens the real window on the real clock, plays the opening message, runs auto-stop spins and
// prize draws as an operator would, and reports how closely every tick kept its schedule.
// With --sounds every spin and draw also plays its sound.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <vector>

#include "app/app.h"
#include "audience/audience.h"
#include "journal/journal.h"
#include "mainwin/mainwin.h"
#include "platform/files.h"
#include "platform/realservices.h"
#include "platform/sound.h"
#include "platform/statictext.h"
#include "prizepicture.h"
#include "recordingclock.h"
#include "stats.h"
#include "tests/support/extras.h"

namespace {

constexpr int kSpins = 20;
constexpr int kDraws = 3;
constexpr int kStopCount = 12;
constexpr int kDrawSteps = 12;
constexpr int kOpeningTicks = 12;  // "BINGO", the ten characters of "Lets BINGO", "BINGO" again
constexpr int kPressDelayMs = 150;
constexpr int kWatchdogMs = 10000;

// The nominal time from the start of a chain to its k-th tick (k from 1).
qint64 spinDue(int k) {
    return 30 * k + 4 * k * (k - 1);
}
qint64 drawDue(int k) {
    return 100 * k + 15 * k * (k - 1);
}
qint64 openingDue(int k) {
    return 500 * (k - 1);
}

// The ticks of one run of a timer, from the press (or first tick) that began it.
struct Chain {
    double pressed = 0;
    std::vector<RecordingClock::Tick> ticks;
};

struct Row {
    QString what;
    Summary measured;
    QString target;
    bool met;
};

class Probe {
public:
    Probe(RecordingClock& clock, MainWin& window) : m_clock(clock), m_window(window) {
        m_clock.setAfterTick([this](const RecordingClock::Tick& tick) { onTick(tick); });
    }

    int report() const;

private:
    void onTick(const RecordingClock::Tick& tick);
    void onOpening(const RecordingClock::Tick& tick);
    void onChainTick(const RecordingClock::Tick& tick, const Timer& timer, std::vector<Chain>& done,
                     const std::function<void()>& next);
    void pressLater(QPushButton* button);
    void finish(const QString& why = {});

    RecordingClock& m_clock;
    MainWin& m_window;
    Chain m_current;
    Chain m_opening;
    QStringList m_openingTexts;
    std::vector<Chain> m_spins;
    std::vector<Chain> m_draws;
    std::vector<double> m_lateness;
    int m_presses = 0;
    bool m_finished = false;
    QString m_failure;
};

void Probe::onTick(const RecordingClock::Tick& tick) {
    if (m_finished) return;
    if (tick.timer == &m_window.opent && m_spins.empty() && m_current.ticks.empty()) {
        onOpening(tick);
    } else if (tick.timer == &m_window.sTimer) {
        onChainTick(tick, m_window.sTimer, m_spins, [this] {
            pressLater(m_spins.size() < kSpins ? m_window.startBtn : m_window.sentakuBtn);
        });
    } else if (tick.timer == &m_window.findtimer) {
        onChainTick(tick, m_window.findtimer, m_draws, [this] {
            if (m_draws.size() < kDraws)
                pressLater(m_window.sentakuBtn);
            else
                finish();
        });
    }
}

void Probe::onOpening(const RecordingClock::Tick& tick) {
    if (int(m_opening.ticks.size()) >= kOpeningTicks) return;
    m_lateness.push_back(tick.came - tick.due);
    m_opening.ticks.push_back(tick);
    m_openingTexts << m_window.no->text();
    if (int(m_opening.ticks.size()) == kOpeningTicks) pressLater(m_window.startBtn);
}

void Probe::onChainTick(const RecordingClock::Tick& tick, const Timer& timer,
                        std::vector<Chain>& done, const std::function<void()>& next) {
    m_lateness.push_back(tick.came - tick.due);
    m_current.ticks.push_back(tick);
    if (timer.mode() != Timer::Off) return;
    done.push_back(std::move(m_current));
    m_current = {};
    next();
}

void Probe::pressLater(QPushButton* button) {
    const int press = ++m_presses;
    QTimer::singleShot(kPressDelayMs, [this, button] {
        if (!button->isEnabled()) return finish(button->text() + " is not enabled");
        m_current = {m_clock.preciseNow(), {}};
        button->click();
    });
    // A chain that never ends (or never starts) must not hang the probe.
    QTimer::singleShot(kWatchdogMs, [this, press, button] {
        if (m_presses == press && !m_finished)
            finish("nothing finished after pressing " + button->text());
    });
}

void Probe::finish(const QString& why) {
    if (m_finished) return;
    m_finished = true;
    m_failure = why;
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

// How far each tick's due time lies from its chain's schedule, counted from the chain's first
// tick: anything but 0 is drift.
void addScheduleDeviations(const Chain& chain, qint64 (*ideal)(int), std::vector<double>& into) {
    for (size_t k = 0; k < chain.ticks.size(); ++k) {
        const qint64 fromFirst = chain.ticks[k].due - chain.ticks.front().due;
        into.push_back(double(fromFirst - (ideal(int(k) + 1) - ideal(1))));
    }
}

Row lengthRow(const QString& what, const std::vector<Chain>& chains, double nominal) {
    std::vector<double> lengths, errors;
    for (const Chain& chain : chains) {
        const double length = chain.ticks.back().came - chain.pressed;
        lengths.push_back(length);
        errors.push_back(std::abs(length - nominal) / nominal * 100.0);
    }
    const Summary error = summarize(errors);
    return {what, summarize(lengths),
            QStringLiteral("%1 ms, median error ≤ 0.5 % (is %2 %)")
                .arg(nominal)
                .arg(error.median, 0, 'f', 3),
            !chains.empty() && error.median <= 0.5};
}

int Probe::report() const {
    std::vector<Row> rows;
    rows.push_back(lengthRow(QStringLiteral("spin length, %1 auto-stop spins, stop count %2")
                                 .arg(m_spins.size())
                                 .arg(kStopCount),
                             m_spins, double(spinDue(kStopCount))));
    rows.push_back(lengthRow(QStringLiteral("prize draw length, %1 draws").arg(m_draws.size()),
                             m_draws, double(drawDue(kDrawSteps))));
    Chain cycle = m_opening;
    if (!cycle.ticks.empty()) cycle.pressed = cycle.ticks.front().came;
    rows.push_back(lengthRow(
        QStringLiteral("opening cycle \"Lets BINGO\" (%1 steps)").arg(int(cycle.ticks.size()) - 1),
        cycle.ticks.empty() ? std::vector<Chain>{} : std::vector<Chain>{cycle},
        double(openingDue(kOpeningTicks))));
    const Summary late = summarize(m_lateness);
    rows.push_back({QStringLiteral("tick lateness, %1 ticks").arg(late.count), late,
                    QStringLiteral("median ≤ 1 ms"), late.count > 0 && late.median <= 1.0});
    std::vector<double> deviations;
    for (const Chain& spin : m_spins) addScheduleDeviations(spin, spinDue, deviations);
    for (const Chain& draw : m_draws) addScheduleDeviations(draw, drawDue, deviations);
    addScheduleDeviations(m_opening, openingDue, deviations);
    const Summary drift = summarize(deviations);
    rows.push_back({QStringLiteral("drift: due time − ideal schedule, %1 ticks").arg(drift.count),
                    drift, QStringLiteral("0 ms for every tick"),
                    drift.count > 0 && drift.min == 0 && drift.max == 0});

    bool all = m_failure.isEmpty();
    std::printf("| timing on the real clock | median | min | max | target | met |\n");
    std::printf("|---|---|---|---|---|---|\n");
    for (const Row& row : rows) {
        std::printf("| %s | %.3f ms | %.3f ms | %.3f ms | %s | %s |\n", qPrintable(row.what),
                    row.measured.median, row.measured.min, row.measured.max, qPrintable(row.target),
                    row.met ? "yes" : "NO");
        all = all && row.met;
    }
    std::printf("\nopening display: %s\n", qPrintable(m_openingTexts.join(" | ")));
    if (!m_failure.isEmpty()) std::printf("probe stopped early: %s\n", qPrintable(m_failure));
    return all ? 0 : 1;
}

void makeItemFolder(const QString& appFolder) {
    QDir(appFolder).mkpath(QStringLiteral("item"));
    const QStringList prizes = {QStringLiteral("ケーキ_99.jpg"), QStringLiteral("旅行券_99.jpg"),
                                QStringLiteral("Gift_99.jpg")};
    for (int i = 0; i < prizes.size(); ++i) {
        QFile file(appFolder + "/item/" + prizes[i]);
        if (file.open(QIODevice::WriteOnly)) file.write(prizeJpeg(i + 1));
    }
}

// Every spin and prize draw plays a sound as well, so a sound server that holds up the game
// shows in the ticks.
void playSounds(MainWin& window) {
    for (int i : {0, 1}) window.msound[i] = openSound(QStringLiteral(":/media/jan.wav"));
    window.sousa[8] = 1;
    window.sousa[9] = 1;
}

}  // namespace

int main(int argc, char** argv) {
    App::registerFileTypes();
    App app(argc, argv);
    QTemporaryDir folder;
    makeItemFolder(folder.path());
    files::setAppFolder(folder.path());
    RecordingClock clock;
    RealServices real(&clock);

    MainWin* window = mainWin();
    window->terop = QStringLiteral("Lets BINGO");
    window->sousa[1] = 0;
    window->sousa[2] = kStopCount;
    // The journal saves after every settle and prize, as in the program with autosave on.
    journal::install(gameOf(window), hubOf(window));
    if (app.arguments().contains(QStringLiteral("--sounds"))) playSounds(*window);
    window->show();
    // With --audience the ticks must keep their times while the audience window follows them.
    if (app.arguments().contains(QStringLiteral("--audience"))) {
        audience::install(gameOf(window), hubOf(window));
        audience::toggle(gameOf(window));
        // As large as the screen the probe runs on: 1920 x 1080 or 4K.
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        audience::openWindow(gameOf(window))->setGeometry(screen);
        std::printf("with the audience window open at %d x %d\n", screen.width(), screen.height());
    }
    Probe probe(clock, *window);
    App::exec();
    const int status = probe.report();
    // Quitting closes the window, which deletes itself.
    if (hasMainWin()) delete mainWin();
    releaseMedia();
    return status;
}
