#include "platform/clock.h"

#include <QElapsedTimer>
#include <QTimer>
#include <unordered_map>

#include "platform/timer.h"

struct RealClock::Impl {
    QElapsedTimer elapsed;
    std::unordered_map<Timer*, std::unique_ptr<QTimer>> timers;
    std::unordered_map<Timer*, qint64> due;
};

RealClock::RealClock() : d(std::make_unique<Impl>()) {
    d->elapsed.start();
}

RealClock::~RealClock() = default;

qint64 RealClock::now() const {
    return d->elapsed.elapsed();
}

void RealClock::arm(Timer& timer, qint64 due) {
    auto& qtimer = d->timers[&timer];
    if (!qtimer) {
        qtimer = std::make_unique<QTimer>();
        qtimer->setSingleShot(true);
        qtimer->setTimerType(Qt::PreciseTimer);
        QObject::connect(qtimer.get(), &QTimer::timeout,
                         [this, t = &timer] { t->fire(d->due[t]); });
    }
    d->due[&timer] = due;
    // The event loop wakes on whole milliseconds rounded up, so the countdown is the time left
    // rounded down, from the precise time: each tick then comes within a millisecond of its time.
    const qint64 leftNs = due * 1000000 - d->elapsed.nsecsElapsed();
    qtimer->start(int(std::max<qint64>(0, leftNs / 1000000)));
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

void VirtualClock::advance(qint64 ms) {
    const qint64 target = m_now + ms;
    while (step(target - m_now)) {
    }
    m_now = target;
}
