#pragma once

#include <QElapsedTimer>
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "platform/clock.h"
#include "platform/timer.h"

// The real clock, with a note of every tick: when it was due and when it actually came.
// Each timer is fired through a relay timer on the wrapped RealClock, so the ticks come exactly
// as they would in the application.
class RecordingClock final : public Clock {
public:
    struct Tick {
        const Timer* timer;
        qint64 due;   // ms, on the clock's own scale
        double came;  // ms, same scale, to the nanosecond
    };

    RecordingClock();
    ~RecordingClock() override;

    qint64 now() const override { return m_real.now(); }
    void arm(Timer& timer, qint64 due) override;
    void disarm(Timer& timer) override;

    double preciseNow() const { return m_elapsed.nsecsElapsed() / 1e6; }
    // Runs after each tick's action, with the tick's record.
    void setAfterTick(std::function<void(const Tick&)> observer) {
        m_afterTick = std::move(observer);
    }

private:
    Timer& relay(Timer& timer);
    void relayFired(Timer& timer);

    RealClock m_real;
    QElapsedTimer m_elapsed;
    std::unordered_map<Timer*, std::unique_ptr<Timer>> m_relays;
    std::unordered_map<Timer*, qint64> m_due;
    std::unordered_set<Timer*> m_armed;
    std::function<void(const Tick&)> m_afterTick;
};
