#pragma once

#include <QUrl>
#include <functional>

class ExtrasHub;
namespace game {
class Game;
}

// The game's journal: game.txt to resume after a crash or a quit, undo of the last number, the
// game a reset ended, the draw history window and the winners' record.csv.
namespace journal {

void install(game::Game& game, ExtrasHub& hub);

// How record.csv is opened: with the desktop's default program, unless a test puts its own in
// (an empty one puts the desktop back).
using Opener = std::function<bool(const QUrl&)>;
void setOpener(Opener opener);

}  // namespace journal
