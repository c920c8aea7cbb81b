/*
 * Draws uniform integers from a seeded engine or the installed generator; low must not exceed
 * high.
 */
#include "platform/random.h"

#include "platform/services.h"

int SeededRandom::inRange(int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(m_engine);
}

int randomIn(int low, int high) {
    return services().random->inRange(low, high);
}
