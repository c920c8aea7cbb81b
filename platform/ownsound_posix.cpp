#include "platform/ownsound.h"

std::unique_ptr<Sound> openOwnSound(const QString&, std::shared_ptr<const std::atomic<float>>) {
    return nullptr;
}
