#pragma once

class QWidget;
namespace game {
class Game;
}

namespace cards {

// The カード page's part for the hall: the cards handed out there, the count on the hall
// screen, and, in a game of 75, the hall's board in the card's columns.
QWidget* makeHallBox(const game::Game& game, QWidget* parent);

}  // namespace cards
