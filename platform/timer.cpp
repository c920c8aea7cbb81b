/*
 * Runs a countdown on the shared clock: restart arms it for a due time or disarms it, and fire
 * settles the next state before it runs the action, so a mode or period set by the action has the
 * last word.
 */
#include "platform/timer.h"

#include <algorithm>

#include "platform/clock.h"
#include "platform/services.h"

Timer::Timer(int mode, int period, std::function<void()> action)
    : m_clock(*services().clock), m_mode(mode), m_period(period), m_action(std::move(action)) {
    restart();
}

Timer::~Timer() {
    m_clock.disarm(*this);
}

void Timer::setMode(int mode) {
    m_mode = mode;
    restart();
}

void Timer::setPeriod(int period) {
    m_period = period;
    restart();
}

qint64 Timer::base() const {
    return m_inAction ? m_tickTime : m_clock.now();
}

void Timer::restart() {
    if (m_mode == Off) {
        m_clock.disarm(*this);
        return;
    }
    m_clock.arm(*this, base() + std::max(m_period, 0));
}

void Timer::fire(qint64 scheduled) {
    if (m_mode == Off) return;
    if (m_mode == Single) {
        m_mode = Off;
    } else {
        // Counted from the scheduled time: with period 100, a tick due at 1000 leads to 1100 even
        // if it ran at 1020. At least 1 is added, so a period of 0 still moves the due time
        // forward.
        m_clock.arm(*this, scheduled + std::max(m_period, 1));
    }
    m_inAction = true;
    m_tickTime = scheduled;
    if (m_action) m_action();
    m_inAction = false;
}
