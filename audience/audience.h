#pragma once

class ExtrasHub;
class QWidget;
namespace game {
class Game;
}

// The audience window: the ball and the whole board, drawn at the scale that fills a projector
// or a second screen. ゲーム → 観客用画面 (F5) opens and closes it. What other extras show over
// the game there, they put on the game's stage.
namespace audience {

void install(game::Game& game, ExtrasHub& hub);

// Opens the window, or closes it when it is open.
void toggle(game::Game& game);
// The open audience window of the game, or null.
QWidget* openWindow(game::Game& game);

// 「観客用画面の番号を B I N G O の列に並べる」 (korimbo.ini "audience/bingoColumns"): in a game of
// 75 the hall's board stands in the columns of a card, unless the host switches it off.
bool bingoColumns();
bool setBingoColumns(bool on);

}  // namespace audience
