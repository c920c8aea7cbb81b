#pragma once

#include <QObject>
#include <set>

// Prints "first-paint <monotonic ns>" once the first window shown has been painted in full,
// then quits the event loop once as many windows as asked for have painted (the main window
// alone, or the audience window with it). Installed on the application before any window is made.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(int windows = 1);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void handled();

    int m_windows;
    const QObject* m_first = nullptr;
    std::set<const QObject*> m_painted;
    bool m_inside = false;
    bool m_stamped = false;
    bool m_done = false;
};
