#include "platform/ownsound.h"

std::unique_ptr<Sound> openOwnSound(const QString&) {
    return nullptr;
}
