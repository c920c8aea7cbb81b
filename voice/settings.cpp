/*
 * Reads the calling's settings through extras on each call, keeping no copy, and scales them for
 * the engine: a rate of 5 becomes 0.5, a volume of 80 becomes 0.8.
 */
#include "voice/settings.h"

#include "extras/extrasettings.h"

namespace voice::settings {

bool on() {
    return extras::flag(kOn, false);
}

bool letter() {
    return extras::flag(kLetter, false);
}

bool prizes() {
    return extras::flag(kPrizes, false);
}

int rate() {
    return extras::number(kRate, -kRateSteps, kRateSteps, 0);
}

int volume() {
    return extras::number(kVolume, 0, 100, 100);
}

Delivery delivery() {
    return {extras::text(kVoice), rate() / double(kRateSteps), volume() / 100.0};
}

}  // namespace voice::settings
