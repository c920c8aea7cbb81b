#pragma once

namespace game {
class Game;
}

namespace online {

// While online, with 「観客用画面にオンライン用のQRコードを出す」 on, the audience window shows the
// online page's address and QR code below the ball, over the local page's, until the game's first
// number.
void showOnAudience(game::Game& game);

}  // namespace online
