#include "platform/clock.h"

#include <QElapsedTimer>
#include <QTimer>
#include <unordered_map>

#include "platform/timer.h"

QDateTime Clock::wallTime() const {
    return QDateTime::currentDateTime();
}

bool Gaps::ran(qint64 raw) {
    // The loop last ran at m_lastRan and was to run again a beat later: the gap began then.
    const qint64 gap = m_lastRan < 0 ? 0 : raw - m_lastRan - kBeatMs;
    m_lastRan = raw;
    if (gap < kGapMs) return false;
    m_leftOut += gap;
    return true;
}

struct RealClock::Impl {
    QElapsedTimer elapsed;
    Gaps gaps;
    QTimer heartbeat;
    std::unordered_map<Timer*, std::unique_ptr<QTimer>> timers;
    std::unordered_map<Timer*, qint64> due;

    qint64 now() const { return gaps.now(elapsed.elapsed()); }
    // The event loop wakes on whole milliseconds rounded up, so the countdown is the time left
    // rounded down, from the precise time: each tick then comes within a millisecond of its time.
    void start(QTimer& qtimer, qint64 dueMs) const {
        const qint64 nowNs = elapsed.nsecsElapsed() - gaps.leftOut() * 1000000;
        qtimer.start(int(std::max<qint64>(0, (dueMs * 1000000 - nowNs) / 1000000)));
    }
    // After a gap every countdown but the one firing starts again from the clock's time.
    bool ran(const Timer* firing) {
        if (!gaps.ran(elapsed.elapsed())) return false;
        for (auto& [timer, qtimer] : timers)
            if (timer != firing && qtimer->isActive()) start(*qtimer, due[timer]);
        return true;
    }
    void fire(Timer* timer) {
        // A tick due after a gap left out is not due yet: its countdown goes on.
        if (ran(timer) && due[timer] > now()) return start(*timers[timer], due[timer]);
        timer->fire(due[timer]);
    }
    // The heartbeat runs while a countdown does.
    void beat() {
        ran(nullptr);
        for (const auto& [timer, qtimer] : timers)
            if (qtimer->isActive()) return;
        heartbeat.stop();
        gaps.rest();
    }
};

RealClock::RealClock() : d(std::make_unique<Impl>()) {
    d->elapsed.start();
    d->heartbeat.setInterval(int(Gaps::kBeatMs));
    QObject::connect(&d->heartbeat, &QTimer::timeout, [this] { d->beat(); });
}

RealClock::~RealClock() = default;

qint64 RealClock::now() const {
    return d->now();
}

void RealClock::arm(Timer& timer, qint64 due) {
    auto& qtimer = d->timers[&timer];
    if (!qtimer) {
        qtimer = std::make_unique<QTimer>();
        qtimer->setSingleShot(true);
        qtimer->setTimerType(Qt::PreciseTimer);
        QObject::connect(qtimer.get(), &QTimer::timeout, [this, t = &timer] { d->fire(t); });
    }
    d->due[&timer] = due;
    if (!d->heartbeat.isActive()) {
        d->gaps.ran(d->elapsed.elapsed());
        d->heartbeat.start();
    }
    d->start(*qtimer, due);
}

void RealClock::disarm(Timer& timer) {
    auto found = d->timers.find(&timer);
    if (found == d->timers.end()) return;
    // The QTimer may be the one whose timeout is running right now; stop it, delete it later.
    found->second->stop();
    found->second.release()->deleteLater();
    d->timers.erase(found);
    d->due.erase(&timer);
}

void VirtualClock::arm(Timer& timer, qint64 due) {
    disarm(timer);
    Key key{due, m_sequence++};
    m_queue.emplace(key, &timer);
    m_armed.emplace(&timer, key);
}

void VirtualClock::disarm(Timer& timer) {
    auto found = m_armed.find(&timer);
    if (found == m_armed.end()) return;
    m_queue.erase(found->second);
    m_armed.erase(found);
}

bool VirtualClock::step(qint64 limitMs) {
    if (m_queue.empty()) return false;
    auto first = m_queue.begin();
    qint64 due = first->first.first;
    if (due > m_now + limitMs) return false;
    Timer* timer = first->second;
    m_armed.erase(timer);
    m_queue.erase(first);
    m_now = std::max(m_now, due);
    timer->fire(due);
    return true;
}

// As the real clock counts a gap: the heartbeat's worth of it, in which the program may have run.
void VirtualClock::jump(qint64 ms) {
    m_now += ms - Gaps::kBeatMs >= Gaps::kGapMs ? Gaps::kBeatMs : ms;
}

void VirtualClock::advance(qint64 ms) {
    const qint64 target = m_now + ms;
    while (step(target - m_now)) {
    }
    m_now = target;
}
