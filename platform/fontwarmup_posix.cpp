#include "platform/fontwarmup.h"

#include <fontconfig/fontconfig.h>

// Qt reads the same configuration through the same library; a second reader that comes too early
// only loads it again, so the wait is an economy, never a condition of being right.
FontWarmUp::FontWarmUp() : m_thread([] { FcInit(); }) {}

FontWarmUp::~FontWarmUp() {
    wait();
}

void FontWarmUp::wait() {
    if (m_thread.joinable()) m_thread.join();
}
