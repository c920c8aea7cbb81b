#include "audience/audiencewindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>

#include "audience/placement.h"
#include "audience/scene.h"

namespace audience {

AudienceWindow::AudienceWindow(QWidget* game, Scene* scene)
    : QWidget(nullptr, Qt::Window), m_game(game), m_scene(scene) {
    setWindowTitle(QStringLiteral("Korimbo 観客用"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_QuitOnClose, false);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The host goes on typing in the main window when this one opens on the other screen.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(160, 90);
    // The game's menu keys (this window's own F5 among them) work here as well.
    addActions(game->actions());
    connect(scene, &Scene::changed, this, &AudienceWindow::sceneChanged);
}

AudienceWindow::~AudienceWindow() {
    m_scene->releaseDrawings();
}

void AudienceWindow::sceneChanged(const QRectF& area) {
    if (area.isNull()) {
        update();
        return;
    }
    // Edges drawn with smoothing reach a pixel beyond the area's own.
    update(m_scene->toTarget(size()).mapRect(area).toAlignedRect().adjusted(-1, -1, 1, 1));
}

void AudienceWindow::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    m_scene->paint(painter, size(), event->rect());
}

void AudienceWindow::setFullScreen(bool on) {
    if (on == isFullScreen()) return;
    // Without a window manager no one but the window itself takes it to the screen's size and
    // back; with one, the geometry asked for is the one the manager gives anyway.
    // A change of geometry ends full screen, so it comes before full screen and after the window.
    if (on) {
        m_windowed = geometry();
        setGeometry(screen()->geometry());
        setWindowState(windowState() | Qt::WindowFullScreen);
    } else {
        setWindowState(windowState() & ~Qt::WindowFullScreen);
        setGeometry(m_windowed);
    }
}

void AudienceWindow::open(const QRect& windowed, bool fullScreen) {
    m_windowed = windowed;
    if (fullScreen) {
        setGeometry(screen()->geometry());
        showFullScreen();
    } else {
        setGeometry(windowed);
        show();
    }
}

void AudienceWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F11 && !event->isAutoRepeat()) {
        setFullScreen(!isFullScreen());
    } else if (event->key() == Qt::Key_Escape) {
        setFullScreen(false);
    } else {
        forward(event);
    }
}

void AudienceWindow::keyReleaseEvent(QKeyEvent* event) {
    forward(event);
}

void AudienceWindow::forward(QKeyEvent* event) {
    QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text(),
                   event->isAutoRepeat(), ushort(event->count()));
    QApplication::sendEvent(m_game, &copy);
}

void AudienceWindow::mouseDoubleClickEvent(QMouseEvent*) {
    setFullScreen(!isFullScreen());
}

void AudienceWindow::closeEvent(QCloseEvent* event) {
    remember();
    QWidget::closeEvent(event);
}

void AudienceWindow::remember() {
    const QSize windowSize = isFullScreen() ? normalGeometry().size() : size();
    rememberPlacement(
        {screen()->name(), windowSize.isValid() ? windowSize : size(), isFullScreen()});
}

}  // namespace audience
