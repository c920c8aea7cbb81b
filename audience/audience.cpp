#include "audience/audience.h"

#include <QAction>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

#include "audience/audiencewindow.h"
#include "audience/placement.h"
#include "audience/scene.h"
#include "extras/hub.h"
#include "mainwin/mainwin.h"

namespace audience {

namespace {

// One main window's audience: the scene it follows the game with, and the window while open.
class Audience : public QObject {
    Q_OBJECT
public:
    explicit Audience(MainWin* window)
        : QObject(window), m_window(window), m_scene(new Scene(window, this)) {
        window->installEventFilter(this);
    }
    ~Audience() override { delete m_open; }

    Scene* scene() const { return m_scene; }
    AudienceWindow* open() const { return m_open; }

    void toggle() {
        if (m_open)
            m_open->close();
        else
            show();
    }

protected:
    // Quitting closes the main window; this one closes with it, remembering where it was.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_window && event->type() == QEvent::Close && m_open) m_open->close();
        return QObject::eventFilter(watched, event);
    }

private:
    void show() {
        const QList<QScreen*> screens = QGuiApplication::screens();
        std::vector<Screen> spots;
        for (QScreen* screen : screens)
            spots.push_back({screen->name(), screen->availableGeometry()});
        const Placement placement =
            choosePlacement(spots, int(screens.indexOf(m_window->screen())), rememberedPlacement());
        m_open = new AudienceWindow(m_window, m_scene);
        if (!screens.isEmpty()) m_open->setScreen(screens[placement.screen]);
        m_open->open(placement.geometry, placement.fullScreen);
    }

    MainWin* m_window;
    Scene* m_scene;
    QPointer<AudienceWindow> m_open;
};

Audience* audienceOf(MainWin* window) {
    return window->findChild<Audience*>(QString(), Qt::FindDirectChildrenOnly);
}

}  // namespace

void install(MainWin* window) {
    if (audienceOf(window)) return;
    auto* audience = new Audience(window);
    QAction* entry = ExtrasHub::of(window)->addAction(QStringLiteral("観客用画面"), Qt::Key_F5);
    QObject::connect(entry, &QAction::triggered, audience, &Audience::toggle);
}

void toggle(MainWin* window) {
    if (Audience* audience = audienceOf(window)) audience->toggle();
}

QWidget* openWindow(MainWin* window) {
    Audience* audience = audienceOf(window);
    return audience ? audience->open() : nullptr;
}

void showOverlay(MainWin* window, OverlayPainter draw) {
    if (Audience* audience = audienceOf(window)) audience->scene()->showOverlay(std::move(draw));
}

void hideOverlay(MainWin* window) {
    if (Audience* audience = audienceOf(window)) audience->scene()->hideOverlay();
}

}  // namespace audience

#include "audience.moc"
