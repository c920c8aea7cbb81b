#include "recordingclock.h"

#include <limits>

#include "platform/services.h"

namespace {
// A relay repeats only until its next arming, which always comes first.
constexpr int kNever = std::numeric_limits<int>::max() / 2;
}  // namespace

RecordingClock::RecordingClock() {
    m_elapsed.start();
}

RecordingClock::~RecordingClock() = default;

Timer& RecordingClock::relay(Timer& timer) {
    auto& relay = m_relays[&timer];
    if (!relay) {
        // A timer takes the installed clock; the relay must run on the real one.
        Clock* installed = services().clock;
        services().clock = &m_real;
        relay =
            std::make_unique<Timer>(Timer::Multiple, kNever, [this, &timer] { relayFired(timer); });
        services().clock = installed;
    }
    return *relay;
}

void RecordingClock::arm(Timer& timer, qint64 due) {
    m_due[&timer] = due;
    m_armed.insert(&timer);
    m_real.arm(relay(timer), due);
}

void RecordingClock::disarm(Timer& timer) {
    m_armed.erase(&timer);
    auto found = m_relays.find(&timer);
    if (found != m_relays.end()) m_real.disarm(*found->second);
}

void RecordingClock::relayFired(Timer& timer) {
    const Tick tick{&timer, m_due[&timer], preciseNow()};
    m_armed.erase(&timer);
    timer.fire(tick.due);
    if (!m_armed.contains(&timer)) m_real.disarm(relay(timer));
    if (m_afterTick) m_afterTick(tick);
}
