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
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
        QWidget* window = static_cast<QWidget*>(watched)->window();
        if (!window->property(kTakesKeys).toBool() || !extras::flag(kOn, true)) return false;
        return handle(window, static_cast<QKeyEvent*>(event));
    }

private:
    bool handle(QWidget* window, QKeyEvent* event) {
        KeyList* list = keyListOf(window);
        if (list->isVisible()) {
            list->hide();
            return true;
        }
        const Command command = commandOf(*event);
        if (command == Command::None) return false;
        // A held key acts once: the repeats are swallowed.
        if (event->isAutoRepeat()) return true;
        if (command == Command::KeyList) {
            list->showOver();
            return true;
        }
        run(m_game, command);
        return true;
    }

    game::Game& m_game;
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
