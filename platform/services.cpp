/*
 * Keeps the one shared Services, built on the first call with null pointers.
 */
#include "platform/services.h"

Services& services() {
    static Services installed;
    return installed;
}
