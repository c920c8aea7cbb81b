// The program with every extra on, for an evening on the real clock: the continuous draw runs
// from the first minute to the last, a prize is drawn every few minutes while stock lasts and a
// card is checked now and then. The audience window is open, the numbers are called aloud, the
// guests' page serves the phones of soak_phones, and the game is published to a broker.
// Every minute it prints one "sample" line of its own resources and timings; every settle is
// printed as "settle POSITION STEADY-MS", for the harness (soak.py) to match against what the
// phones and the broker's subscribers received. Stops by itself after --minutes.
//
//   soak_probe --minutes N --guests-port PORT --broker mqtt://127.0.0.1:PORT --user NAME
//
// The application folder is the working directory; the publishing password is the first line
// of standard input.
#include <malloc.h>

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QRandomGenerator>
#include <QTextStream>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <vector>

#include "app/app.h"
#include "cards/checkwindow.h"
#include "cards/series.h"
#include "extras/extrasettings.h"
#include "game/game.h"
#include "installextras.h"
#include "mainwin/mainwin.h"
#include "online/secret.h"
#include "online/setup.h"
#include "platform/files.h"
#include "platform/realservices.h"
#include "recordingclock.h"
#include "stats.h"

namespace {

constexpr int kMinuteMs = 60000;
constexpr int kPrizeEveryMs = 4 * kMinuteMs;
constexpr int kCheckEveryMs = 3 * kMinuteMs;
constexpr int kPrinted = 100;
constexpr int kResumeAfterPrizeMs = 4000;
const QString kSeries = QStringLiteral("K7QF");
const QStringList kFiles = {QStringLiteral("game.txt"), QStringLiteral("cards-dealt.txt"),
                            QStringLiteral("record.csv"), QStringLiteral("korimbo.ini")};

QString argument(const QStringList& arguments, const char* name, const QString& fallback = {}) {
    const int at = int(arguments.indexOf(QString::fromLatin1(name)));
    return at >= 0 && at + 1 < arguments.size() ? arguments[at + 1] : fallback;
}

long statusField(const QByteArray& name) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(name + ':'))
            return line.mid(name.size() + 1).trimmed().split(' ').first().toLong();
    return 0;
}

double loadAverage() {
    QFile load(QStringLiteral("/proc/loadavg"));
    return load.open(QIODevice::ReadOnly) ? load.readAll().split(' ').first().toDouble() : 0;
}

// What the program's allocations hold, and what the allocator keeps free between them: resident
// memory that grows while the first stays level is the allocator's, not the program's.
struct Heap {
    long usedKb;
    long freeKb;
};

Heap heap() {
    const struct mallinfo2 info = mallinfo2();
    return {long((info.uordblks + info.hblkhd) / 1024), long(info.fordblks / 1024)};
}

int openDescriptors() {
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
}

class Evening : public QObject {
public:
    Evening(RecordingClock& clock, MainWin& window, int minutes)
        : m_clock(clock), m_window(window), m_game(*window.findChild<game::Game*>()) {
        m_clock.setAfterTick([this](const RecordingClock::Tick& tick) { onTick(tick); });
        connect(&m_game, &game::Game::numberSettled, this, [this](int, QColor, int position) {
            std::printf("settle %d %.3f\n", position, steadyMs());
            m_settled = true;
        });
        connect(&m_game, &game::Game::prizeWon, this, [this] {
            ++m_prizes;
            QTimer::singleShot(kResumeAfterPrizeMs, this, [this] { resume(); });
        });
        startEvery(kMinuteMs, [this] { sample(); });
        startEvery(kPrizeEveryMs, [this] { m_prizeDue = true; });
        startEvery(kCheckEveryMs, [this] { checkCard(); });
        // Just after the last minute's sample.
        QTimer::singleShot(minutes * kMinuteMs + 500, this, [this] { finish(); });
        QTimer::singleShot(3000, this, [this] { begin(); });
    }

private:
    void startEvery(int ms, std::function<void()> action) {
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, std::move(action));
        timer->start(ms);
    }
    // The continuous draw is switched on before the game starts, so its first number begins it.
    void begin() {
        m_game.press(game::Control::Continuous);
        m_spinFrom = steadyMs();
        m_game.press(game::Control::Start);
        std::printf("begun %.3f\n", steadyMs());
        std::fflush(stdout);
    }
    // After a prize the host starts the next number; the continuous draw goes on from there.
    void resume() {
        m_spinFrom = steadyMs();
        if (!m_game.press(game::Control::Start)) ++m_refused;
    }
    void onTick(const RecordingClock::Tick& tick) {
        m_lateness.push_back(tick.came - tick.due);
        if (tick.timer == &m_window.autoTimer) m_spinFrom = m_clockOrigin + tick.came;
        if (tick.timer == &m_window.sTimer && m_settled) settled(m_clockOrigin + tick.came);
    }
    void settled(double at) {
        m_settled = false;
        m_spins.push_back(at - m_spinFrom);
        if (!m_prizeDue || stockLeft() == 0) return;
        m_prizeDue = false;
        // In the pause before the next number, as the host would press it.
        QTimer::singleShot(200, this, [this] {
            if (!m_game.press(game::Control::PrizeDraw)) ++m_refused;
        });
    }
    int stockLeft() const {
        int left = 0;
        for (const game::Prize& prize : m_game.prizes()) left += prize.left;
        return left;
    }
    // The host types the number of a printed card into カードを確認 and closes it a little later.
    void checkCard() {
        cards::CheckWindow* check = cards::CheckWindow::open(&m_game);
        check->field()->setText(QString::number(1 + QRandomGenerator::global()->bounded(kPrinted)));
        check->checkTyped();
        ++m_checks;
        QTimer::singleShot(5000, check, [window = QPointer<QWidget>(check->window())] {
            if (window) window->close();
        });
    }
    void sample() {
        ++m_minute;
        QStringList sizes;
        for (const QString& name : kFiles) sizes << QString::number(QFileInfo(name).size());
        const Heap held = heap();
        std::printf(
            "sample %d at %.3f rss_kb %ld heap_kb %ld heap_free_kb %ld fds %d threads %ld spins "
            "%zu spin_median %.3f spin_min "
            "%.3f "
            "spin_max %.3f late_p50 %.3f late_p99 %.3f late_max %.3f drawn %d prizes %d checks %d "
            "refused %d load %.2f sizes %s\n",
            m_minute, steadyMs(), statusField("VmRSS"), held.usedKb, held.freeKb, openDescriptors(),
            statusField("Threads"), m_spins.size(), percentile(m_spins, 0.5),
            percentile(m_spins, 0.0), percentile(m_spins, 1.0), percentile(m_lateness, 0.5),
            percentile(m_lateness, 0.99), percentile(m_lateness, 1.0), m_game.drawnCount(),
            m_prizes, m_checks, m_refused, loadAverage(), qPrintable(sizes.join(' ')));
        std::fflush(stdout);
        m_spins.clear();
        m_lateness.clear();
    }
    void finish() {
        m_window.close();
        QTimer::singleShot(2000, qApp, &QCoreApplication::quit);
    }

    RecordingClock& m_clock;
    MainWin& m_window;
    game::Game& m_game;
    // The recording clock's scale starts at zero; settles are printed on the steady clock.
    const double m_clockOrigin = steadyMs() - m_clock.preciseNow();
    double m_spinFrom = 0;
    bool m_settled = false;
    bool m_prizeDue = false;
    int m_minute = 0;
    int m_prizes = 0;
    int m_checks = 0;
    int m_refused = 0;
    std::vector<double> m_spins;
    std::vector<double> m_lateness;
};

}  // namespace

int main(int argc, char** argv) {
    App::registerFileTypes();
    App app(argc, argv);
    const QStringList arguments = app.arguments();
    const int minutes = argument(arguments, "--minutes", "60").toInt();
    const QString password = QTextStream(stdin).readLine();
    files::setAppFolder(QDir::currentPath());
    RecordingClock clock;
    RealServices real(&clock);

    extras::store(QStringLiteral("audience/open"), true);
    extras::store(QStringLiteral("voice/on"), true);
    extras::store(QStringLiteral("voice/prizes"), true);
    extras::store(QStringLiteral("guests/on"), true);
    extras::store(QStringLiteral("guests/port"), argument(arguments, "--guests-port").toInt());
    extras::store(QStringLiteral("guests/code"), argument(arguments, "--guests-code"));
    cards::setSeries(kSeries);
    extras::store(QStringLiteral("cards/printed/") + kSeries, kPrinted);
    extras::store(online::key::broker, argument(arguments, "--broker"));
    extras::store(online::key::user, argument(arguments, "--user"));
    extras::store(QStringLiteral("online/code"), argument(arguments, "--online-code"));
    extras::store(online::key::on, true);
    bool kept = false;
    online::keepPassword(online::setup().account(), password, &app, [&kept](bool) { kept = true; });
    while (!kept) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);

    MainWin* window = mainWin();
    installExtras(window);
    window->show();
    int status = 0;
    {
        Evening evening(clock, *window, minutes);
        status = App::exec();
    }
    if (hasMainWin()) delete mainWin();
    releaseMedia();
    return status;
}
