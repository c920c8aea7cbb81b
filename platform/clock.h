#pragma once

#include <QDateTime>
#include <QtGlobal>
#include <map>
#include <memory>

class Timer;

// Where timers get their notion of time. The application runs on RealClock; tests on
// VirtualClock, which only moves when told to.
class Clock {
public:
    virtual ~Clock() = default;
    virtual qint64 now() const = 0;
    virtual void arm(Timer& timer, qint64 due) = 0;
    virtual void disarm(Timer& timer) = 0;
    // The time of day, only for what is written down with it; every length runs on now(), which a
    // wall clock set forward or back never moves.
    virtual QDateTime wallTime() const;
};

// Time in which the program did not run (a closed lid, a stopped process) does not count: the
// clock leaves out a gap between two runs of the event loop far longer than its heartbeat, so
// that a timer goes on where it was instead of bringing every tick it missed at once.
class Gaps {
public:
    // While a timer is armed the loop runs at least this often; a gap is far longer, longer
    // than a busy machine holds the loop up, whose late ticks are caught up as ever.
    static constexpr qint64 kBeatMs = 100;
    static constexpr qint64 kGapMs = 3000;

    // The loop runs at raw ms of a monotonic clock; true when it had not run for a gap, which
    // is now left out.
    bool ran(qint64 raw);
    // The loop rests with nothing to wait for: its next run tells of no gap.
    void rest() { m_lastRan = -1; }
    qint64 now(qint64 raw) const { return raw - m_leftOut; }
    qint64 leftOut() const { return m_leftOut; }

private:
    qint64 m_lastRan = -1;
    qint64 m_leftOut = 0;
};

class RealClock final : public Clock {
public:
    RealClock();
    ~RealClock() override;
    qint64 now() const override;
    void arm(Timer& timer, qint64 due) override;
    void disarm(Timer& timer) override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

class VirtualClock final : public Clock {
public:
    qint64 now() const override { return m_now; }
    void arm(Timer& timer, qint64 due) override;
    void disarm(Timer& timer) override;

    // Fires every tick due within the next ms milliseconds, in time order.
    void advance(qint64 ms);
    // The program does not run for ms (a lid closed and opened); a gap does not count.
    void jump(qint64 ms);
    // Moves to the next due tick (if any within limitMs) and fires it; returns false if none.
    bool step(qint64 limitMs);
    bool idle() const { return m_queue.empty(); }
    QDateTime wallTime() const override { return m_wallAtZero.addMSecs(m_now + m_wallSet); }
    // The wall clock set forward (or back, ms < 0), as a time server sets it.
    void setWall(qint64 ms) { m_wallSet += ms; }

private:
    using Key = std::pair<qint64, quint64>;  // due time, arming order
    std::map<Key, Timer*> m_queue;
    std::map<Timer*, Key> m_armed;
    qint64 m_now = 0;
    quint64 m_sequence = 0;
    QDateTime m_wallAtZero = QDateTime::currentDateTime();
    qint64 m_wallSet = 0;
};
