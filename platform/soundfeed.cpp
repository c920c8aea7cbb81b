#include "platform/soundfeed.h"

void feedFollowingDefault(const OpenOutput& open, const SoundOutput::Fill& fill,
                          const std::atomic<bool>& stopped,
                          const std::atomic<quint64>* defaultChanges) {
    const auto changes = [defaultChanges] { return defaultChanges ? defaultChanges->load() : 0; };
    quint64 seen = changes();
    std::unique_ptr<SoundOutput> out = open();
    while (out && !stopped) {
        if (const quint64 now = changes(); now != seen) {
            seen = now;
            // Closed before the next opens, so that no slice is heard from both.
            out.reset();
            out = open();
            continue;
        }
        if (!out->feed(fill)) return;
        out->waitForSlice();
    }
}
