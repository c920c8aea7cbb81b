#pragma once

namespace game {
class Game;
}

namespace guests {

class GuestService;

// The page's address and QR code in the audience window, below the ball, from the moment the
// page is on until the game's first number (and again after each reset).
void showOnAudience(game::Game& game, GuestService* service);

}  // namespace guests
