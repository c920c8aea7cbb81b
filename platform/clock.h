#pragma once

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
    // Moves to the next due tick (if any within limitMs) and fires it; returns false if none.
    bool step(qint64 limitMs);
    bool idle() const { return m_queue.empty(); }

private:
    using Key = std::pair<qint64, quint64>;  // due time, arming order
    std::map<Key, Timer*> m_queue;
    std::map<Timer*, Key> m_armed;
    qint64 m_now = 0;
    quint64 m_sequence = 0;
};
