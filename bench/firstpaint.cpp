#include "firstpaint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <cstdio>
#include <ctime>

namespace {

bool isWindow(QObject* object) {
    if (object->isWindowType()) return true;
    auto* widget = qobject_cast<QWidget*>(object);
    return widget && widget->isWindow();
}

}  // namespace

FirstPaint::FirstPaint() {
    QCoreApplication::instance()->installEventFilter(this);
}

// A window paints its whole tree inside one expose or update request; the paint event of the
// window itself comes first, so the moment to note is when that request has been handled.
bool FirstPaint::eventFilter(QObject* watched, QEvent* event) {
    if (m_done) return false;
    if (event->type() == QEvent::Paint) {
        if (isWindow(watched)) m_painted = true;
        return false;
    }
    const bool paints = event->type() == QEvent::UpdateRequest || event->type() == QEvent::Expose;
    if (m_inside || !paints || !isWindow(watched)) return false;
    m_inside = true;
    watched->event(event);
    m_inside = false;
    if (m_painted) {
        m_done = true;
        timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::printf("first-paint %lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
        std::fflush(stdout);
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                                  Qt::QueuedConnection);
    }
    return true;
}
