#pragma once

#include <QObject>

// Prints "first-paint <monotonic ns>" once the first window has been painted in full, then
// quits the event loop. Installed on the application before any window is made.
class FirstPaint : public QObject {
public:
    FirstPaint();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_painted = false;
    bool m_inside = false;
    bool m_done = false;
};
