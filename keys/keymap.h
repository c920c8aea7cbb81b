#pragma once

#include <QString>
#include <QVector>

class QKeyEvent;
namespace game {
class Game;
}

namespace keys {

// What a key does in the game.
enum class Command { None, Start, Introduction, NumberCheck, Continuous, FullScreen, KeyList };

Command commandOf(const QKeyEvent& event);

struct KeyLine {
    QString keys;
    QString action;
};
// The list of keys as the host is shown it.
const QVector<KeyLine>& keyLines();

// Acts as a click on the command's control would; false when that control could not be pressed.
bool run(game::Game& game, Command command);

}  // namespace keys
