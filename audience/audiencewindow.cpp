#include "audience/audiencewindow.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>

#include "audience/placement.h"
#include "audience/scene.h"
#include "keys/keys.h"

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
    boundToScreens();
    connect(qApp, &QGuiApplication::screenAdded, this, &AudienceWindow::boundToScreens);
    connect(qApp, &QGuiApplication::screenRemoved, this, &AudienceWindow::boundToScreens);
    // The game's menu keys (this window's own F5 among them) work here as well, and so do the
    // operator's keys with their list (F1).
    addActions(game->actions());
    keys::acceptIn(this);
    connect(scene, &Scene::changed, this, qOverload<const QRegion&>(&QWidget::update));
}

AudienceWindow::~AudienceWindow() {
    m_scene->releaseDrawings();
}

// A window larger than any screen shows nothing more and would only take memory.
void AudienceWindow::boundToScreens() {
    QSize largest;
    for (const QScreen* screen : QGuiApplication::screens())
        largest = largest.expandedTo(screen->size());
    if (largest.isValid()) setMaximumSize(largest.expandedTo(minimumSize()));
}

void AudienceWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Without a window manager nothing holds the window to its largest size but the window.
    if (const QSize bounded = size().boundedTo(maximumSize()); bounded != size()) {
        resize(bounded);
        return;
    }
    m_scene->setTarget(size(), devicePixelRatioF());
}

void AudienceWindow::paintEvent(QPaintEvent* event) {
    // A move to a screen of other pixels a point shows here first.
    m_scene->setTarget(size(), devicePixelRatioF());
    QPainter painter(this);
    m_scene->paint(painter, event->region());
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

// In full screen the window's own size is the one it returns to, never the screen's.
void AudienceWindow::remember() {
    const QSize windowSize = isFullScreen() ? m_windowed.size() : size();
    rememberPlacement({screen()->name(), windowSize.isValid() ? windowSize : size()});
}

}  // namespace audience
