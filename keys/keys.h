#pragma once

class ExtrasHub;
class QWidget;
namespace game {
class Game;
}

// Every operator action from the keyboard and from presenter remotes (Page Down, Page Up, B, ...).
namespace keys {

void install(game::Game& game, ExtrasHub& hub);
// Lets a window of the game besides the main one (the audience's) take the keys as well. Windows
// where the host types (the settings) never do.
void acceptIn(QWidget* window);

}  // namespace keys
