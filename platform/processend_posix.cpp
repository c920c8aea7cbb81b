#include <cstdlib>

#include "platform/processend.h"

// Only a thread caught in the sound server trips the sound library's teardown at exit.
void mediaClosed(bool threadFinished) {
    if (!threadFinished) std::atexit([] { std::_Exit(EXIT_SUCCESS); });
}

int leaveProcess(int status) {
    return status;
}
