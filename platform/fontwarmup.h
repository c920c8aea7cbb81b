#pragma once

#include <thread>

// Reads the system's font configuration on a thread of its own while the application connects to
// the display, which is mostly waiting; the window's first text would otherwise read it on the
// main thread. wait() before the first text is measured or drawn.
class FontWarmUp {
public:
    FontWarmUp();
    ~FontWarmUp();
    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;

    void wait();

private:
    std::thread m_thread;
};
