#include "platform/soundfeed.h"

#include <algorithm>

void feedFollowingDefault(const OpenOutput& open, const SoundOutput::Fill& fill,
                          const std::atomic<bool>& stopped,
                          const std::atomic<quint64>* defaultChanges) {
    const auto changes = [defaultChanges] { return defaultChanges ? defaultChanges->load() : 0; };
    QByteArray carried;
    const auto fillCarried = [&](char* into, qsizetype size) {
        if (carried.isEmpty()) return fill(into, size);
        const qsizetype length = std::min(size, carried.size());
        std::copy_n(carried.constData(), length, into);
        carried.remove(0, length);
        return length;
    };
    quint64 seen = changes();
    std::unique_ptr<SoundOutput> out = open();
    while (out && !stopped) {
        if (const quint64 now = changes(); now != seen) {
            seen = now;
            carried.prepend(out->unplayed());
            // Closed before the next opens, so that no sample is heard from both.
            out.reset();
            out = open();
            continue;
        }
        if (!out->feed(fillCarried)) return;
        out->waitForSlice();
    }
}
