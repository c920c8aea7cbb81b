#pragma once

#include <QWidget>

#include "audience/placement.h"

namespace audience {

class Scene;

// The top-level window that shows the scene: no buttons, no menu bar. F11 or a double click
// turns full screen on and off, Esc leaves it; every other key acts as in the main window. It
// is never larger than the largest screen. A screen that goes away takes it to another at once;
// the screen it was placed on takes it back when it comes again.
class AudienceWindow : public QWidget {
    Q_OBJECT
public:
    AudienceWindow(QWidget* game, Scene* scene);
    ~AudienceWindow() override;

    // Shows the window with the given geometry, or full screen on its screen, returning to that
    // geometry when it leaves full screen.
    void open(const QRect& windowed, bool fullScreen);
    void setFullScreen(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void boundToScreens(const QList<QScreen*>& screens);
    void screensChanged(QScreen* going);
    void followTo(const QList<QScreen*>& screens, QScreen* going);
    void moveTo(QScreen* screen, const Placement& placement);
    void notePlaced();
    void remember();
    void forward(QKeyEvent* event);

    QWidget* m_game;
    Scene* m_scene;
    QRect m_windowed;
    Screen m_placedOn;
    bool m_placedFullScreen = false;
    bool m_moving = false;
};

}  // namespace audience
