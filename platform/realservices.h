#pragma once

#include <memory>

#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/random.h"
#include "platform/services.h"
#include "platform/sound.h"

// The program's real chance, sound and dialogs, with a clock (its own real one unless given),
// installed as the services while this lives.
class RealServices {
public:
    explicit RealServices(Clock* clock = nullptr);
    ~RealServices();
    RealServices(const RealServices&) = delete;
    RealServices& operator=(const RealServices&) = delete;

private:
    std::unique_ptr<RealClock> m_ownClock;
    SeededRandom m_random;
    QtSoundBackend m_sound;
    QtDialogs m_dialogs;
    Services m_saved;
};
