#pragma once

#include <QThreadPool>
#include <functional>
#include <memory>

// The hall screen's largest paints split into parts done side by side: one thread alone cannot
// write millions of pixels within a spin tick's share of time.
namespace audience {

class Workers {
public:
    // How many take part in writing that many pixels: one for a small part.
    static int forPixels(qint64 pixels);
    // Runs work(0) here and work(1) to work(count - 1) on the pool at the same time, and returns
    // when every part is done.
    void run(int count, const std::function<void(int)>& work);

private:
    static constexpr qint64 kPixelsForThreads = 1 << 19;
    static constexpr int kMost = 4;
    // A pool of its own: the shared one may be busy with long work, and a tick cannot wait.
    std::unique_ptr<QThreadPool> m_pool;
};

}  // namespace audience
