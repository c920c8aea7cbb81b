#pragma once

#include <QColor>
#include <QString>
#include <optional>
#include <vector>

#include "game/phase.h"
#include "game/views.h"

namespace game {
class Game;
}

// What guests see of the game, as plain values read on the game's thread.
namespace guests {

// "waiting" before the first start, "spinning", "prize" while a prize is drawn, "finished" with
// every number out, else "playing".
QString pageState(game::Phase phase);

// The game as the page shows it, but for the ball.
struct View {
    int max = 0;
    std::vector<game::Drawn> drawn;  // in drawing order
    std::optional<game::Won> prize;  // the last prize won in this game
    QString state;                   // pageState()
    QString cards;                   // the series of the cards; empty when the game has none
    QString pattern;                 // the pattern of play
    // The room's counts of the cards in play, and whether the page shows them.
    int reach = 0;
    int bingo = 0;
    bool roomShown = false;
};

// The ball as it shows now: a number, or after and during a prize draw the prize.
struct BallView {
    QString text;
    QColor colour;
    QString state;
    QString prize;  // its name, then what is left of it, a line each
    std::optional<QString> opening;  // while the opening message plays, instead of the rest
    int openingStepMs = 0;
    bool operator==(const BallView&) const = default;
};

View viewOf(game::Game& game, const QString& series);
BallView ballOf(const game::Game& game);

}  // namespace guests
