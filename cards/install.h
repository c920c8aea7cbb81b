#pragma once

class ExtrasHub;
namespace game {
class Game;
}

// Bingo cards for the game of 75 numbers: printed, checked against the draw, shown to the hall.
namespace cards {

void install(game::Game& game, ExtrasHub& hub);

}  // namespace cards
