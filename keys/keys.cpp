#include "keys/keys.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "extras/extrasettings.h"
#include "extras/hub.h"
#include "game/game.h"
#include "keys/keylist.h"
#include "keys/keymap.h"

namespace keys {

namespace {

const QString kOn = QStringLiteral("keys/on");
const char* const kTakesKeys = "korimboTakesKeys";

KeyList* keyListOf(QWidget* window) {
    if (auto* list = window->findChild<KeyList*>(QString(), Qt::FindDirectChildrenOnly))
        return list;
    return new KeyList(window);
}

// Watches every key press of the application and acts on those meant for a game window.
class KeyFilter : public QObject {
public:
    explicit KeyFilter(game::Game& game) : QObject(&game), m_game(game) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!watched->isWidgetType()) return false;
        if (event->type() == QEvent::KeyRelease) {
            noteRelease(*static_cast<QKeyEvent*>(event));
            return false;
        }
        if (event->type() != QEvent::KeyPress) return false;
        QWidget* window = static_cast<QWidget*>(watched)->window();
        if (!window->property(kTakesKeys).toBool()) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // The space bar draws a prize without the key map; held past the end of that draw, it
        // must not start the next.
        if (key->key() == Qt::Key_Space && isRepeat(*key)) return true;
        if (!extras::flag(kOn, true)) return false;
        return handle(window, key);
    }

private:
    void noteRelease(const QKeyEvent& event) {
        m_releasedKey = event.key();
        m_releasedAt = event.timestamp();
    }

    // The X server sends a held key as releases and presses of one timestamp each; under load
    // the toolkit may not see the pair in time and leave the press unmarked.
    bool isRepeat(const QKeyEvent& event) const {
        return event.isAutoRepeat() || (event.timestamp() != 0 && event.key() == m_releasedKey &&
                                        event.timestamp() == m_releasedAt);
    }

    bool handle(QWidget* window, QKeyEvent* event) {
        KeyList* list = keyListOf(window);
        // A held key acts once: the repeats are swallowed, and the key that showed the list
        // does not take it away again.
        if (list->isVisible()) {
            if (!isRepeat(*event)) list->hide();
            return true;
        }
        const Command command = commandOf(*event);
        if (command == Command::None) return false;
        // F11 in a window of its own, such as the audience's, is that window's full screen.
        if (command == Command::FullScreen && window != m_game.window()) return false;
        if (isRepeat(*event)) return true;
        if (command == Command::KeyList) {
            list->showOver();
            return true;
        }
        run(m_game, command);
        return true;
    }

    game::Game& m_game;
    int m_releasedKey = 0;
    quint64 m_releasedAt = 0;
};

QWidget* settingsPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* on = new QCheckBox(QStringLiteral("キー操作"), page);
    on->setChecked(extras::flag(kOn, true));
    QObject::connect(on, &QCheckBox::toggled, page,
                     [](bool checked) { extras::store(kOn, checked); });
    layout->addWidget(on);
    QString table;
    for (const KeyLine& line : keyLines())
        table += line.keys + QStringLiteral("：") + line.action + '\n';
    auto* list = new QLabel(table.trimmed(), page);
    layout->addWidget(list);
    layout->addStretch();
    return page;
}

}  // namespace

void install(game::Game& game, ExtrasHub& hub) {
    acceptIn(game.window());
    qApp->installEventFilter(new KeyFilter(game));
    hub.addSettingsPage(QStringLiteral("キー操作"), settingsPage);
}

void acceptIn(QWidget* window) {
    window->setProperty(kTakesKeys, true);
}

}  // namespace keys
