#pragma once

#include <QByteArray>
#include <atomic>
#include <functional>
#include <memory>

// An output of the system's own that a sound is written into a slice at a time.
class SoundOutput {
public:
    // Writes up to size bytes of the next samples into into; 0 once the sound has ended.
    using Fill = std::function<qsizetype(char* into, qsizetype size)>;

    virtual ~SoundOutput() = default;
    // Fills every slice the device has played; false once the sound has ended and been played
    // out, or the device failed.
    virtual bool feed(const Fill& fill) = 0;
    // Returns once a slice has been played, or a slice's time has passed.
    virtual void waitForSlice() = 0;
    // Stops, and gives the samples handed to the device and not yet heard, in their order.
    virtual QByteArray unplayed() = 0;
};

// An output on the system's default device; nothing when none opens.
using OpenOutput = std::function<std::unique_ptr<SoundOutput>()>;

// Feeds the sound into an output until it has been played out or is stopped. Each time the
// count of the default device's changes moves on, the output is closed and one opened on the new
// default, and the sound goes on there from the first sample the old one had not played.
void feedFollowingDefault(const OpenOutput& open, const SoundOutput::Fill& fill,
                          const std::atomic<bool>& stopped,
                          const std::atomic<quint64>* defaultChanges);
