#pragma once

#include <memory>

class ExtrasHub;
namespace game {
class Game;
}

namespace voice {

class Speaker;

// Calls the settled numbers (and, when asked, the prizes won) aloud, with Open JTalk or the
// system's speech engine.
void install(game::Game& game, ExtrasHub& hub);
// The same with another speech engine.
void install(game::Game& game, ExtrasHub& hub, std::unique_ptr<Speaker> speaker);

}  // namespace voice
