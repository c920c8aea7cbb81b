#pragma once

#include <QString>

#include "cards/cards.h"

class MainWin;

namespace cards {

// Shows the checked card large in the open audience window, until the next draw.
void showOnAudience(MainWin* window, int number, const QString& series, const Card& card,
                    const Check& check);

}  // namespace cards
