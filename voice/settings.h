#pragma once

#include <QString>

#include "voice/speaker.h"

// The calling's switches in korimbo.ini.
namespace voice::settings {

inline const QString kOn = QStringLiteral("voice/on");
inline const QString kLetter = QStringLiteral("voice/letter");
inline const QString kPrizes = QStringLiteral("voice/prizes");
inline const QString kVoice = QStringLiteral("voice/voice");
inline const QString kRate = QStringLiteral("voice/rate");
inline const QString kVolume = QStringLiteral("voice/volume");

// The rate is kept in tenths from -10 to 10, the volume in percent.
constexpr int kRateSteps = 10;

bool on();
bool letter();
bool prizes();
int rate();
int volume();
Delivery delivery();

}  // namespace voice::settings
