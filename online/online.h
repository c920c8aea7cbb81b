#pragma once

class ExtrasHub;
namespace game {
class Game;
}

// Guests anywhere follow the game through an MQTT broker: Korimbo publishes each change once and
// the broker fans it out; the page written for them subscribes read-only.
namespace online {

void install(game::Game& game, ExtrasHub& hub);

}  // namespace online
