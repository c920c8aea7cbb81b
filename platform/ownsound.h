#pragma once

#include <QString>
#include <atomic>
#include <memory>

#include "platform/sound.h"

// WAV, Ogg Vorbis and MP3 decoded by the program and played straight to the system's own output,
// each play on a thread of its own, where the system's media player cannot be relied on to play
// them. Nothing elsewhere, or where the file is none of them. volume, when given, is the share of
// its loudness the sound plays at from moment to moment (lowered while a call speaks);
// defaultChanges, when given, counts the changes of the system's default output, which a playing
// sound follows.
std::unique_ptr<Sound> openOwnSound(const QString& path,
                                    std::shared_ptr<const std::atomic<float>> volume,
                                    std::shared_ptr<const std::atomic<quint64>> defaultChanges);

// Where this player plays, a watch that counts the changes of the system's default output into
// changes for as long as it lives; nothing elsewhere.
std::shared_ptr<void> watchDefaultOutput(std::shared_ptr<std::atomic<quint64>> changes);
