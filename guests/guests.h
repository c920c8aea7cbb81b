#pragma once

class ExtrasHub;
namespace game {
class Game;
}

// Guests follow the game on their phones: a small web server on the local network.
namespace guests {

void install(game::Game& game, ExtrasHub& hub);

}  // namespace guests
