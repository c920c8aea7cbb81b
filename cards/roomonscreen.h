#pragma once

namespace game {
class Game;
}

namespace cards {

class Room;

// While 「リーチとビンゴの数を会場に出す」 is on, the hall screen shows 「リーチ 23 枚」 over
// 「ビンゴ 2 枚」 in the board's top right corner, where they hide no disc; a bingo more stands
// out for a moment.
void showRoomOnAudience(game::Game& game, Room& room);

}  // namespace cards
