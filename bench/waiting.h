#pragma once

#include <QEventLoop>
#include <QHostAddress>
#include <QTcpServer>
#include <QTimer>

// Waits on the event loop until done() holds or limitMs pass; whether it held.
template <typename F>
bool waitFor(F done, int limitMs) {
    QEventLoop loop;
    QTimer poll, limit;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    poll.start(5);
    limit.start(limitMs);
    if (!done()) loop.exec();
    return done();
}

// A port of the loopback that nothing listens on, for now.
inline quint16 freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}
