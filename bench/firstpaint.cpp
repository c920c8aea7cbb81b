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

FirstPaint::FirstPaint(int windows) : m_windows(windows) {
    QCoreApplication::instance()->installEventFilter(this);
}

// A window paints its whole tree inside one expose or update request; the paint event of the
// window itself comes first, so the moment to note is when that request has been handled. It
// goes on its way inside, past the window's own filters too.
bool FirstPaint::eventFilter(QObject* watched, QEvent* event) {
    if (m_done) return false;
    if (event->type() == QEvent::Show && !m_first && watched->isWidgetType() && isWindow(watched))
        m_first = watched;
    if (event->type() == QEvent::Paint) {
        if (isWindow(watched) && watched->isWidgetType()) m_painted.insert(watched);
        return false;
    }
    const bool paints = event->type() == QEvent::UpdateRequest || event->type() == QEvent::Expose;
    if (m_inside || !paints || !isWindow(watched)) return false;
    m_inside = true;
    QCoreApplication::sendEvent(watched, event);
    m_inside = false;
    handled();
    return true;
}

void FirstPaint::handled() {
    if (!m_stamped && m_painted.contains(m_first)) {
        m_stamped = true;
        timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::printf("first-paint %lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
        std::fflush(stdout);
    }
    if (m_stamped && int(m_painted.size()) >= m_windows) {
        m_done = true;
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                                  Qt::QueuedConnection);
    }
}
