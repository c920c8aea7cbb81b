#pragma once

#include <QRectF>
#include <QString>

class QPainter;
namespace game {
class Game;
}

namespace guests {

class GuestService;

// The page's address and QR code in the audience window, in room that covers no disc, from the
// moment the page is on until the game's first number (and again after each reset); with
// 「QRコードをゲーム中も観客用画面に出す」 a smaller one stays for the whole game.
void showOnAudience(game::Game& game, GuestService* service);
// A white card filling room: the code on its left, the heading and the address beside it, each
// on one line, its letters as large as the room allows.
void paintInvitation(QPainter& painter, const QRectF& room, const QString& url);

}  // namespace guests
