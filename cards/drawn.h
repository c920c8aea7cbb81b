#pragma once

#include <QList>
#include <QString>

namespace game {
class Game;
}

// What cards read of the game: the numbers drawn, and whether cards are made for it.
namespace cards {

// The numbers drawn so far, in drawing order.
QList<int> drawnNumbers(const game::Game& game);
// Empty when the game is one cards are made for, else why not, in one line.
QString unfitGame(const game::Game& game);

}  // namespace cards
