// Plays auto-stop spins on the real clock with オンライン配信 on, publishing to a broker on the
// loopback, and reports how late the game's ticks came and what each settle published. Only
// 127.0.0.0/8 is used; the probe stops by itself.
//
//   online_probe --broker mqtt://127.0.0.1:PORT --user NAME [--spins N]
//                [--faults mosquitto.conf [--tls-port PORT]]
//
// The publishing password is the first line of standard input, never an argument. Each settle
// is printed as "settle POSITION NUMBER STEADY-MS", for a harness to match against what its
// subscribers received. With --faults the probe runs that broker itself and takes it through
// each fault in turn (stopped, started again, frozen for 30 s, a wrong address, a refused TLS
// handshake, with --tls-port its TLS listener with a certificate the system trusts, back to the
// right address), then checks that the broker holds the whole game.
#include <mosquitto.h>
#include <signal.h>

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <map>
#include <set>
#include <vector>

#include "app/app.h"
#include "extras/extrasettings.h"
#include "game/game.h"
#include "mainwin/mainwin.h"
#include "online/eventcode.h"
#include "online/online.h"
#include "online/publisher.h"
#include "online/secret.h"
#include "online/service.h"
#include "online/setup.h"
#include "platform/files.h"
#include "platform/realservices.h"
#include "recordingclock.h"
#include "stats.h"
#include "tests/support/extras.h"

namespace {

constexpr int kStopCount = 12;
constexpr int kPressDelayMs = 150;
constexpr int kFrozenMs = 30000;
constexpr int kDrawTargetBytes = 350;
// Upper bound for the whole run, counted from the Probe's construction. It has to leave room for
// the 30 s freeze and the spins of all phases, so raise it when phases or spins are added.
constexpr int kProbeLimitMs = 240000;
// Used twice: stored as the game's setting in main() and turned into the topic that
// retainedNumbers() subscribes to. Both must use the same value, or the check would listen on
// another topic.
const QString kCode = QStringLiteral("3479acdefg");

// The word after the name is its value; a name that is absent, or that stands last with nothing
// after it, gives the fallback.
QString argument(const QStringList& arguments, const QString& name, const QString& fallback = {}) {
    const int at = arguments.indexOf(name);
    return at >= 0 && at + 1 < arguments.size() ? arguments[at + 1] : fallback;
}

// Port 0 makes the system pick a free port. The server closes when it goes out of scope, so the
// returned port has no listener at that moment, but it isn't reserved either.
quint16 closedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// The numbers the broker keeps for the game, as a new subscriber receives them in two seconds.
std::set<int> retainedNumbers(const online::Address& at, const QString& user,
                              const QString& password, const QString& gameId) {
    // Lives on this function's stack and is handed to the client as its user pointer, so it must
    // outlast the client. The callback is a plain C function pointer and can capture nothing,
    // which is why the game id travels in here too.
    struct Heard {
        std::set<int> numbers;
        QString gameId;
    } heard{{}, gameId};
    mosquitto* client = mosquitto_new(nullptr, true, &heard);
    mosquitto_username_pw_set(client, user.toUtf8(), password.toUtf8());
    mosquitto_message_callback_set(client, [](mosquitto*, void* into, const mosquitto_message* m) {
        auto* heard = static_cast<Heard*>(into);
        const QString topic = QString::fromUtf8(m->topic);
        const QJsonObject value =
            QJsonDocument::fromJson(QByteArray(static_cast<const char*>(m->payload), m->payloadlen))
                .object();
        // Retained messages outlive a game, so one left by an earlier game is told apart by its
        // game id. The number is the last level of the topic: one ending in "/n/42" adds 42.
        if (topic.contains("/n/") && value["game"].toString() == heard->gameId)
            heard->numbers.insert(topic.section('/', -1).toInt());
    });
    // A failed connection leaves the set empty, which the caller then sees as a mismatch with the
    // drawn numbers.
    if (mosquitto_connect(client, at.host.toUtf8(), at.port, 10) == MOSQ_ERR_SUCCESS) {
        mosquitto_subscribe(client, nullptr, (online::topicOf(kCode) + "/n/+").toUtf8(), 0);
        // The broker doesn't mark the end of its retained messages, so the loop listens for a
        // fixed time instead of waiting for a count.
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 2000) mosquitto_loop(client, 100, 1);
    }
    mosquitto_destroy(client);
    return heard.numbers;
}

// The broker the faults are done to, run by the probe itself.
class Broker {
public:
    explicit Broker(QString config) : m_config(std::move(config)) {}
    ~Broker() { stop(); }
    bool start() {
        // Each start gets a new process object, since stop() throws the old one away; this is what
        // lets one Broker be stopped and started again.
        m_process = std::make_unique<QProcess>();
        m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process->start(QStringLiteral("mosquitto"), {QStringLiteral("-c"), m_config});
        if (!m_process->waitForStarted(5000)) return false;
        // A broker that cannot listen ends at once.
        return !m_process->waitForFinished(500);
    }
    // A signal to the broker alone, never to a group when it is not running.
    void signal(int number) {
        if (pid() > 0) ::kill(pid_t(pid()), number);
    }
    void stop() {
        if (!m_process) return;
        // A process held by SIGSTOP doesn't act on SIGTERM until it is continued, so a frozen
        // broker would otherwise sit out the whole wait below.
        signal(SIGCONT);
        m_process->terminate();
        m_process->waitForFinished(5000);
        m_process.reset();
    }
    // Gives 0 unless the process is running. signal() relies on this, because kill() with pid 0
    // would reach the probe's own process group.
    qint64 pid() const {
        return m_process && m_process->state() == QProcess::Running ? m_process->processId() : 0;
    }

private:
    QString m_config;
    std::unique_ptr<QProcess> m_process;
};

// One row of the report: what to do at its start, how many settles it needs, and what was measured
// meanwhile.
struct Phase {
    QString name;
    int spins;
    QString expected;  // the tab's words at the phase's end, when they are sure
    std::function<void()> begin;
    std::vector<double> lateness;
    int settles = 0;
    std::vector<int> bytes;
    QString status;
};

// Drives the game in a loop: a press starts a spin, its settle is recorded against the current
// phase, and the settle either presses again or moves to the next phase. Add all phases first,
// then call run(), then the event loop, and report() after it returns.
class Probe : public QObject {
public:
    Probe(RecordingClock& clock, MainWin& window, online::Publisher& publisher)
        : m_clock(clock), m_window(window), m_publisher(publisher) {
        m_clock.setAfterTick([this](const RecordingClock::Tick& tick) {
            // Ticks of other timers are left out. The index check matters after the last phase,
            // when m_phase equals the number of phases while the event loop still runs for a few
            // seconds.
            if (tick.timer == &m_window.sTimer && m_phase < m_phases.size())
                m_phases[m_phase].lateness.push_back(tick.came - tick.due);
        });
        connect(&gameOf(&window), &game::Game::numberSettled, this,
                [this](int number, QColor, int position) { settled(number, position); });
        QTimer::singleShot(kProbeLimitMs, this, [this] { finish("the probe ran out of time"); });
    }

    // Not to be called once run() has started: settled() keeps a reference to a phase for a later
    // turn of the event loop, and growing the vector could move it.
    void addPhase(const QString& name, int spins, std::function<void()> begin = {},
                  const QString& expected = {}) {
        m_phases.push_back({name, spins, expected, std::move(begin), {}, 0, {}, {}});
    }
    // Called from a phase's begin step. It keeps that phase going until the freeze time is over,
    // however few spins it asks for; settled() then wakes the broker.
    void holdFrozen(Broker* broker) { m_frozen = broker; }
    void run() {
        if (m_phases.front().begin) m_phases.front().begin();
        press();
    }
    int report(bool checkRetained, const online::Address& broker, const QString& user,
               const QString& password);
    QString failure;

private:
    void press() {
        QTimer::singleShot(kPressDelayMs, this, [this] {
            // A draw's bytes count from its press; the first press leaves out the start's own.
            if (m_handed < 0) m_handed = m_publisher.bytesHandedOver();
            if (!m_finished) m_window.startBtn->click();
        });
    }
    void settled(int number, int position) {
        std::printf("settle %d %d %.3f\n", position, number, steadyMs());
        std::fflush(stdout);
        Phase& phase = m_phases[m_phase];
        ++phase.settles;
        // The publisher hands the settle on once the game's signals of it are all in.
        QTimer::singleShot(0, this, [this, &phase] {
            const qint64 handed = m_publisher.bytesHandedOver();
            phase.bytes.push_back(int(handed - std::exchange(m_handed, handed)));
            phase.status = m_publisher.statusText();
        });
        // The frozen phase asks for 1 spin but keeps spinning until 30 s have passed, so a phase
        // can end with more settles than it asked for.
        if (phase.settles < phase.spins || (m_frozen && m_frozenSince.elapsed() < kFrozenMs))
            return press();
        if (m_frozen) {
            m_frozen->signal(SIGCONT);
            m_frozen = nullptr;
        }
        if (++m_phase == m_phases.size()) return finish();
        if (m_phases[m_phase].begin) m_phases[m_phase].begin();
        // The begin step just above may have frozen the broker, so the clock can start only after
        // it.
        if (m_frozen) m_frozenSince.start();
        press();
    }
    // Reached from the last settle or from the time limit; whichever comes first counts. The drawn
    // numbers and the game id are noted at once, then the event loop runs 3 s more so that pending
    // messages can go out before it quits.
    void finish(const QString& why = {}) {
        if (m_finished) return;
        m_finished = true;
        failure = why;
        for (const game::Drawn& d : gameOf(&m_window).drawn()) m_drawn.insert(d.number);
        m_gameId = m_publisher.mirror().gameId();
        QTimer::singleShot(3000, qApp, &QCoreApplication::quit);
    }

    RecordingClock& m_clock;
    MainWin& m_window;
    online::Publisher& m_publisher;
    std::vector<Phase> m_phases;
    size_t m_phase = 0;
    Broker* m_frozen = nullptr;
    QElapsedTimer m_frozenSince;
    bool m_finished = false;
    std::set<int> m_drawn;
    qint64 m_handed = -1;
    QString m_gameId;
};

int Probe::report(bool checkRetained, const online::Address& broker, const QString& user,
                  const QString& password) {
    bool met = failure.isEmpty();
    std::printf(
        "\n| broker | settles | tick lateness median | p99 | max | bytes per draw (max) | the tab "
        "said | met |\n|---|---|---|---|---|---|---|---|\n");
    for (const Phase& phase : m_phases) {
        const int bytes =
            phase.bytes.empty() ? 0 : *std::max_element(phase.bytes.begin(), phase.bytes.end());
        const bool ok = phase.settles >= phase.spins && percentile(phase.lateness, 0.5) <= 1.0 &&
                        bytes <= kDrawTargetBytes && phase.status.startsWith(phase.expected);
        met = met && ok;
        std::printf("| %s | %d | %.3f ms | %.3f ms | %.3f ms | %d | %s | %s |\n",
                    qPrintable(phase.name), phase.settles, percentile(phase.lateness, 0.5),
                    percentile(phase.lateness, 0.99), percentile(phase.lateness, 1.0), bytes,
                    qPrintable(phase.status), ok ? "yes" : "NO");
    }
    std::printf(
        "\ntargets: tick lateness median ≤ 1 ms, ≤ %d bytes per draw (its spin and its "
        "settle)\n",
        kDrawTargetBytes);
    if (checkRetained) {
        const std::set<int> kept = retainedNumbers(broker, user, password, m_gameId);
        const bool same = kept == m_drawn;
        std::printf("after the faults the broker holds %zu of the %zu numbers drawn: %s\n",
                    kept.size(), m_drawn.size(), same ? "all of them" : "NOT the game");
        met = met && same;
    }
    if (!failure.isEmpty()) std::printf("probe stopped early: %s\n", qPrintable(failure));
    return met ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    App::registerFileTypes();
    App app(argc, argv);
    const QStringList arguments = app.arguments();
    const QString address = argument(arguments, "--broker");
    const QString user = argument(arguments, "--user");
    const QString faults = argument(arguments, "--faults");
    const int spins = argument(arguments, "--spins", "20").toInt();
    const int tlsPort = argument(arguments, "--tls-port", "0").toInt();
    const QString password = QTextStream(stdin).readLine();
    const online::Address broker = online::parseAddress(address, "mqtt", false);
    if (!broker.valid()) {
        std::fprintf(stderr, "online_probe: --broker mqtt://127.0.0.1:PORT is needed\n");
        return 2;
    }

    QTemporaryDir folder;
    files::setAppFolder(folder.path());
    RecordingClock clock;
    RealServices real(&clock);
    extras::store(online::key::broker, address);
    extras::store(online::key::user, user);
    extras::store("online/code", kCode);
    extras::store(online::key::on, true);
    online::Setup setup = online::setup();
    bool kept = false;
    online::keepPassword(setup.account(), password, &app, [&kept](bool) { kept = true; });
    while (!kept) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);

    Broker faulty(faults);
    if (!faults.isEmpty() && !faulty.start()) {
        std::fprintf(stderr, "online_probe: mosquitto did not start\n");
        return 2;
    }
    MainWin* window = mainWin();
    window->sousa[1] = 0;
    window->sousa[2] = kStopCount;
    online::install(gameOf(window), hubOf(window));
    window->show();
    auto* service = gameOf(window).findChild<online::Service*>();
    int status = 1;
    {
        Probe probe(clock, *window, service->publisher());
        if (faults.isEmpty()) {
            probe.addPhase("up", spins);
        } else {
            const auto goTo = [](const QString& to) { extras::store(online::key::broker, to); };
            const QString on = QStringLiteral("配信中"), off = QStringLiteral("接続できません");
            probe.addPhase("up", 4, {}, on);
            probe.addPhase(
                "stopped", 4, [&faulty] { faulty.stop(); }, off);
            probe.addPhase("started again", 4, [&faulty] { faulty.start(); });
            probe.addPhase("frozen (SIGSTOP 30 s)", 1, [&faulty, &probe] {
                faulty.signal(SIGSTOP);
                probe.holdFrozen(&faulty);
            });
            probe.addPhase(
                "wrong address", 4,
                [goTo] { goTo(QStringLiteral("mqtt://127.0.0.1:%1").arg(closedPort())); }, off);
            probe.addPhase(
                "TLS refused", 4,
                [goTo, broker] { goTo(QStringLiteral("mqtts://127.0.0.1:%1").arg(broker.port)); },
                off);
            if (tlsPort > 0)
                probe.addPhase(
                    "TLS, its certificate trusted", 4,
                    [goTo, tlsPort] { goTo(QStringLiteral("mqtts://127.0.0.1:%1").arg(tlsPort)); },
                    on);
            probe.addPhase(
                "right address again", 4, [goTo, address] { goTo(address); }, on);
        }
        probe.run();
        App::exec();
        status = probe.report(!faults.isEmpty(), broker, user, password);
    }
    if (hasMainWin()) delete mainWin();
    releaseMedia();
    return status;
}
