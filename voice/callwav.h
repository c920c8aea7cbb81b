#pragma once

#include <QByteArray>

namespace voice {

// A synthesised call made ready to play: a mono 16-bit PCM WAV with the silence before and after
// the voice cut, so it is heard the moment it plays and ends when the voice does, and its loudest
// sample at volume (0 to 1) of full scale times kCallPeak. Empty for anything but such a WAV.
QByteArray evenCall(const QByteArray& wav, double volume);

constexpr double kCallPeak = 0.8;

}  // namespace voice
