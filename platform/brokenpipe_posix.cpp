/*
 * Blocks SIGPIPE in the calling thread's mask, so the write returns EPIPE.
 */
#include "platform/brokenpipe.h"

#include <pthread.h>
#include <signal.h>

void quietBrokenPipesOnThisThread() {
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
}
