#pragma once

#include <QString>
#include <memory>

#include "platform/sound.h"

// A short 16-bit PCM WAV played straight to the system's sound server, each play on a thread of
// its own: it starts as quickly as the server's own player, meets a server that came back with a
// new connection, and a server that never answers holds only that thread, which is left behind.
// Nothing where the system has no such way or the file is no such WAV.
std::unique_ptr<Sound> openShortWav(const QString& path);
