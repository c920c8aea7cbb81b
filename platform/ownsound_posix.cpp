#include "platform/ownsound.h"

std::unique_ptr<Sound> openOwnSound(const QString&, std::shared_ptr<const std::atomic<float>>,
                                    std::shared_ptr<const std::atomic<quint64>>) {
    return nullptr;
}

std::shared_ptr<void> watchDefaultOutput(std::shared_ptr<std::atomic<quint64>>) {
    return nullptr;
}
