#pragma once

#include <QObject>
#include <functional>

class QThread;

// Qt Multimedia waits on the sound server in several places (listing the devices, opening a
// stream), and a server that is frozen or gone would hold the game with it. Every media object
// lives on this thread instead; the game only posts work to it and never waits for an answer.
class MediaThread {
public:
    MediaThread();
    ~MediaThread();
    MediaThread(const MediaThread&) = delete;
    MediaThread& operator=(const MediaThread&) = delete;

    // Runs work on the media thread, after everything posted before it.
    void post(std::function<void()> work);

private:
    QThread* m_thread;
    QObject* m_context;
};
