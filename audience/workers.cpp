#include "audience/workers.h"

#include <QSemaphore>
#include <QThread>
#include <algorithm>

namespace audience {

int Workers::forPixels(qint64 pixels) {
    return pixels < kPixelsForThreads ? 1 : std::clamp(QThread::idealThreadCount(), 1, kMost);
}

void Workers::run(int count, const std::function<void(int)>& work) {
    if (count > 1 && !m_pool) {
        m_pool = std::make_unique<QThreadPool>();
        m_pool->setMaxThreadCount(kMost - 1);
    }
    QSemaphore done;
    for (int part = 1; part < count; ++part)
        m_pool->start([&work, &done, part] {
            work(part);
            done.release();
        });
    work(0);
    done.acquire(count - 1);
}

}  // namespace audience
