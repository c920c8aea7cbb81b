#pragma once

#include <QString>
#include <memory>

#include "platform/sound.h"

// WAV, Ogg Vorbis and MP3 decoded by the program and played straight to the system's own output,
// each play on a thread of its own, where the system's media player cannot be relied on to play
// them. Nothing elsewhere, or where the file is none of them.
std::unique_ptr<Sound> openOwnSound(const QString& path);
