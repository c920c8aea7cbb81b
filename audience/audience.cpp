#include "audience/audience.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

#include "audience/audiencewindow.h"
#include "audience/placement.h"
#include "audience/scene.h"
#include "extras/extrasettings.h"
#include "extras/hub.h"
#include "game/firstshown.h"
#include "game/game.h"

namespace audience {

namespace {

const QString kBingoColumns = QStringLiteral("audience/bingoColumns");

// One main window's audience: the scene it follows the game with, and the window while open.
class Audience : public QObject {
    Q_OBJECT
public:
    explicit Audience(game::Game& game)
        : QObject(&game), m_game(game), m_scene(new Scene(game, this)) {
        game.window()->installEventFilter(this);
        connect(&game.stage(), &game::Stage::screenRequested, this, &Audience::openAfterQuestions);
        // Open when the game last ended, it opens again once the main window has painted: the
        // hall screen's drawing never holds up the host's first sight of the game.
        game::afterFirstShown(game.window(), [this] { reopen(); });
    }
    ~Audience() override { delete m_open; }

    Scene* scene() const { return m_scene; }
    QWidget* open() const { return m_open; }

    void toggle() {
        if (!m_open) return show();
        rememberOpen(false);
        m_open->close();
    }

protected:
    // Quitting closes every window, this one among them, and it is remembered open; only the
    // host closes it for good: F5, the menu, or the window's own close button.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_open && event->type() == QEvent::Close && event->spontaneous())
            rememberOpen(false);
        if (watched == m_question && event->type() == QEvent::Hide) {
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(this, &Audience::openAfterQuestions, Qt::QueuedConnection);
        }
        if (watched == m_game.window() && event->type() == QEvent::Close && m_open) m_open->close();
        return QObject::eventFilter(watched, event);
    }

private:
    void reopen() {
        if (!m_reopened && wasOpen()) openAfterQuestions();
        m_reopened = true;
    }

    // A question the host must answer stays in front: the window opens once it is answered.
    void openAfterQuestions() {
        if (m_open || !m_game.window()->isVisible()) return;
        if (QWidget* question = QApplication::activeModalWidget()) {
            m_question = question;
            question->installEventFilter(this);
            return;
        }
        show();
    }

    void show() {
        const QList<QScreen*> screens = QGuiApplication::screens();
        std::vector<Screen> spots;
        for (QScreen* screen : screens)
            spots.push_back({screen->name(), screen->availableGeometry()});
        const Placement placement =
            choosePlacement(spots, int(screens.indexOf(m_game.screen())), rememberedPlacement());
        auto* window = new AudienceWindow(m_game.window(), m_scene);
        m_open = window;
        m_reopened = true;
        m_game.stage().setScreenOpen(true);
        rememberOpen(true);
        m_open->installEventFilter(this);
        connect(m_open, &QObject::destroyed, this, [this] { m_game.stage().setScreenOpen(false); });
        if (!screens.isEmpty()) m_open->setScreen(screens[placement.screen]);
        window->open(placement.geometry, placement.fullScreen);
    }

    game::Game& m_game;
    Scene* m_scene;
    // As a widget: its events come here while it is being destroyed, when it is no more an
    // AudienceWindow.
    QPointer<QWidget> m_open;
    QPointer<QWidget> m_question;
    bool m_reopened = false;
};

Audience* audienceOf(game::Game& game) {
    return game.findChild<Audience*>(QString(), Qt::FindDirectChildrenOnly);
}

}  // namespace

void install(game::Game& game, ExtrasHub& hub) {
    if (audienceOf(game)) return;
    auto* audience = new Audience(game);
    QAction* entry = hub.addAction(QStringLiteral("観客用画面"), Qt::Key_F5);
    entry->setCheckable(true);
    entry->setChecked(game.stage().screenOpen());
    QObject::connect(&game.stage(), &game::Stage::screenOpenChanged, entry, &QAction::setChecked);
    QObject::connect(entry, &QAction::triggered, audience, &Audience::toggle);
}

void toggle(game::Game& game) {
    if (Audience* audience = audienceOf(game)) audience->toggle();
}

bool bingoColumns() {
    return extras::flag(kBingoColumns, true);
}

bool setBingoColumns(bool on) {
    return extras::store(kBingoColumns, on);
}

QWidget* openWindow(game::Game& game) {
    Audience* audience = audienceOf(game);
    return audience ? audience->open() : nullptr;
}

}  // namespace audience

#include "audience.moc"
