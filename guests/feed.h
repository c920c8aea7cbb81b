#pragma once

#include <QByteArray>
#include <QString>

#include "game/phase.h"

namespace game {
class Game;
}

// What guests see of the game, as the JSON the page reads.
namespace guests {

// "waiting" before the first start, "spinning", "prize" while a prize is drawn, "finished" with
// every number out, else "playing".
QString pageState(game::Phase phase);

// The ball as it shows now, and the state: {"text", "colour", "state"}.
QByteArray ballJson(const game::Game& game);

// Everything at once: {"max", "drawn": [[number, colour], ...] in drawing order, "prize" (null or
// {"name", "left"}), "state", "cards" (the series of the cards, empty when the game has none),
// "ball"}.
QByteArray stateJson(const game::Game& game, const QString& series);

}  // namespace guests
