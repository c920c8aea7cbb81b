#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "platform/processend.h"

namespace {
std::atomic<bool> threadLeftBehind = false;
}  // namespace

// Only a thread caught in the sound server trips the sound library's teardown at exit; a program
// that ends without leaveProcess still ends without it.
void mediaClosed(bool threadFinished) {
    if (threadFinished) return;
    threadLeftBehind = true;
    std::atexit([] { std::_Exit(EXIT_SUCCESS); });
}

// The thread left behind may still be closing a player when its sound server answers: the
// toolkit's teardown would pull the media library from under it.
int leaveProcess(int status) {
    if (!threadLeftBehind) return status;
    std::fflush(nullptr);
    std::_Exit(status);
}
