#include "audience/audiencewindow.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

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
    boundToScreens(QGuiApplication::screens());
    connect(qApp, &QGuiApplication::screenAdded, this, [this] { screensChanged(nullptr); });
    connect(qApp, &QGuiApplication::screenRemoved, this, &AudienceWindow::screensChanged);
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
void AudienceWindow::boundToScreens(const QList<QScreen*>& screens) {
    QSize largest;
    for (const QScreen* screen : screens) largest = largest.expandedTo(screen->size());
    if (largest.isValid()) setMaximumSize(largest.expandedTo(minimumSize()));
}

// Called while a screen that goes away is still this window's, so that it never shows where it
// should not: full screen over the host's window, or nowhere. A smaller bound would end full
// screen before the move, so it comes after.
void AudienceWindow::screensChanged(QScreen* going) {
    QList<QScreen*> screens = QGuiApplication::screens();
    screens.removeOne(going);
    if (isVisible()) followTo(screens, going);
    boundToScreens(screens);
}

void AudienceWindow::followTo(const QList<QScreen*>& screens, QScreen* going) {
    std::vector<Screen> spots;
    for (QScreen* each : screens) spots.push_back({each->name(), each->availableGeometry()});
    QScreen* host = m_game->screen() == going ? QGuiApplication::primaryScreen() : m_game->screen();
    const int on = screen() == going ? -1 : int(screens.indexOf(screen()));
    const QSize windowSize = isFullScreen() ? m_windowed.size() : size();
    // Windowed, this window has a frame like the host's: kept off the host's frame as well.
    const QRect frame = m_game->frameGeometry(), inside = m_game->geometry();
    const QMargins margins(inside.left() - frame.left(), inside.top() - frame.top(),
                           frame.right() - inside.right(), frame.bottom() - inside.bottom());
    if (const auto placement =
            followScreens(spots, int(screens.indexOf(host)), on, m_placedOn, m_placedFullScreen,
                          frame.marginsAdded(margins), windowSize))
        moveTo(screens[placement->screen], *placement);
}

// Hidden while it moves: a screen of another window system's kind has the window made anew.
// The host goes on typing in the main window, which keeps the focus even where the window
// system gives it to a window shown; on the host's screen this one is below the host's.
void AudienceWindow::moveTo(QScreen* to, const Placement& placement) {
    m_moving = true;
    const bool hostActive = m_game->isActiveWindow();
    hide();
    // A window made anew for the screen takes the state it has then.
    setWindowState(windowState() & ~Qt::WindowFullScreen);
    setScreen(to);
    m_windowed = placement.geometry;
    if (placement.fullScreen) {
        setGeometry(to->geometry());
        showFullScreen();
    } else {
        setGeometry(placement.geometry);
        showNormal();
        lower();
    }
    if (hostActive) m_game->activateWindow();
    m_moving = false;
}

// The screen the window is placed on: where it opened, or where the host took it since.
void AudienceWindow::notePlaced() {
    if (m_moving) return;
    m_placedOn = {screen()->name(), screen()->availableGeometry()};
    m_placedFullScreen = isFullScreen();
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
    m_placedFullScreen = on;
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
    notePlaced();
    connect(windowHandle(), &QWindow::screenChanged, this, &AudienceWindow::notePlaced);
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
