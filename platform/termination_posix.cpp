/*
 * Turns SIGTERM and SIGINT into an ordinary closing of all windows: the signal handler writes one
 * byte into a socket pair, and a notifier on the other end wakes the event loop, which does the Qt
 * work.
 */
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <csignal>

#include "platform/termination.h"

namespace {

int signalPipe[2];

// Calls nothing but write, which is async-signal-safe; Qt functions must not run inside a signal
// handler.
void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] auto written = ::write(signalPipe[1], &byte, 1);
}

}  // namespace

void closeWindowsOnTermination(QApplication& app) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [] {
        char byte;
        [[maybe_unused]] auto got = ::read(signalPipe[0], &byte, 1);
        QApplication::closeAllWindows();
    });
    // The handlers go in last, so a signal finds the pair and its notifier ready.
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}
