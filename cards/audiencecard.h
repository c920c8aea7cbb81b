#pragma once

#include <QString>

#include "cards/card.h"

namespace game {
class Game;
}

namespace cards {

// Shows card number of the series in use large on the audience screen, checked against the draw.
void showCardOnAudience(game::Game& game, int number);

// Shows the checked card large in the open audience window with its verdict (ビンゴ！ in large
// letters), until the next draw or until it is taken off.
void showOnAudience(game::Game* game, int number, const QString& series, const Card& card,
                    const Check& check);
void takeOffAudience(game::Game& game);
// Takes the card off the audience window when the game moves on.
void followOnAudience(game::Game& game);

}  // namespace cards
