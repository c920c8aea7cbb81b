#include "game/firstshown.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace game {

namespace {

// Waits for the window to be shown, then for its first expose: the paint follows in the same
// turn of the event loop, and then comes next.
class FirstShown final : public QObject {
public:
    FirstShown(QWidget* window, std::function<void()> then)
        : QObject(window), m_then(std::move(then)) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched == parent()) {
            watched->removeEventFilter(this);
            if (QWindow* handle = static_cast<QWidget*>(watched)->windowHandle())
                handle->installEventFilter(this);
            else
                done();
        } else if (event->type() == QEvent::Expose) {
            watched->removeEventFilter(this);
            done();
        }
        return false;
    }

private:
    void done() {
        QTimer::singleShot(0, parent(), std::move(m_then));
        deleteLater();
    }

    std::function<void()> m_then;
};

}  // namespace

void afterFirstShown(QWidget* window, std::function<void()> then) {
    if (!window || window->isVisible()) {
        QTimer::singleShot(0, window, std::move(then));
        return;
    }
    new FirstShown(window, std::move(then));
}

}  // namespace game
