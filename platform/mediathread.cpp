#include "platform/mediathread.h"

#include <QMetaObject>
#include <QThread>

#include "platform/processend.h"

namespace {
// Long enough for the media objects to close their streams on a sound server that answers; a
// thread still caught in the sound server after it is left behind, so a quit ends within half a
// second even when the server never answers.
constexpr int kFinishMs = 300;
}  // namespace

MediaThread::MediaThread() : m_thread(new QThread), m_context(new QObject) {
    m_thread->setObjectName(QStringLiteral("media"));
    m_context->moveToThread(m_thread);
    QObject::connect(m_thread, &QThread::finished, m_context, &QObject::deleteLater);
    m_thread->start();
}

MediaThread::~MediaThread() {
    post([thread = m_thread] { thread->quit(); });
    const bool finished = m_thread->wait(kFinishMs);
    if (finished) delete m_thread;
    mediaClosed(finished);
}

void MediaThread::post(std::function<void()> work) {
    QMetaObject::invokeMethod(m_context, std::move(work), Qt::QueuedConnection);
}
