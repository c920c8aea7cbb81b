#include <windows.h>

#include <atomic>
#include <cstdio>

#include "platform/processend.h"

namespace {
std::atomic<bool> mediaUsed = false;
}  // namespace

// Media Foundation's workers outlive the players, and ExitProcess stops them wherever they are,
// holding the locks that the DLLs' teardown (the C++ runtime's thread-local destructors for
// Qt Core) then waits on. Only TerminateProcess ends a process without that teardown.
void mediaClosed(bool) {
    mediaUsed = true;
}

int leaveProcess(int status) {
    if (!mediaUsed) return status;
    std::fflush(nullptr);
    TerminateProcess(GetCurrentProcess(), UINT(status));
    return status;
}
