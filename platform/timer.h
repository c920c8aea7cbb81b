#pragma once

#include <QtGlobal>
#include <functional>

class Clock;

// A timer with a mode (0 off, 1 single, 2 repeating), a period in ms and an action.
// Setting the mode or the period of a running timer restarts its countdown from now; inside the
// timer's own action "now" is the tick's scheduled time, so chains of ticks never drift.
class Timer {
public:
    enum Mode { Off = 0, Single = 1, Multiple = 2 };

    Timer(int mode, int period, std::function<void()> action = {});
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    int mode() const { return m_mode; }
    void setMode(int mode);
    int period() const { return m_period; }
    void setPeriod(int period);
    void setAction(std::function<void()> action) { m_action = std::move(action); }

    // Called by the clock when the countdown has run out.
    void fire(qint64 scheduled);

private:
    void restart();
    qint64 base() const;

    Clock& m_clock;
    int m_mode;
    int m_period;
    std::function<void()> m_action;
    bool m_inAction = false;
    qint64 m_tickTime = 0;
};
