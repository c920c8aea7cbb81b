/*
 * Puts the real back ends into the shared services on construction and the saved ones back on
 * destruction.
 */
#include "platform/realservices.h"

RealServices::RealServices(Clock* clock) : m_saved(services()) {
    if (!clock) {
        m_ownClock = std::make_unique<RealClock>();
        clock = m_ownClock.get();
    }
    services().clock = clock;
    services().random = &m_random;
    services().sound = &m_sound;
    services().dialogs = &m_dialogs;
}

RealServices::~RealServices() {
    // A folder set in the meantime survives the restore.
    const QString folder = services().appFolder;
    services() = m_saved;
    services().appFolder = folder;
}
