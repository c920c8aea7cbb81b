/*
 * Always returns null here, which makes QtSoundBackend::openShort fall back to open().
 */
#include "platform/shortsound.h"

std::unique_ptr<Sound> openShortWav(const QString&) {
    return nullptr;
}
