#pragma once

#include <QWidget>

namespace audience {

class Scene;

// The top-level window that shows the scene: no buttons, no menu bar. F11 or a double click
// turns full screen on and off, Esc leaves it; every other key acts as in the main window. It
// is never larger than the largest screen.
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
    void boundToScreens();
    void remember();
    void forward(QKeyEvent* event);

    QWidget* m_game;
    Scene* m_scene;
    QRect m_windowed;
};

}  // namespace audience
