#include "cards/drawn.h"

#include "cards/columns.h"
#include "game/game.h"

namespace cards {

QList<int> drawnNumbers(const game::Game& game) {
    QList<int> drawn;
    for (const game::Drawn& number : game.drawn()) drawn << number.number;
    return drawn;
}

QString unfitGame(const game::Game& game) {
    if (game.max() == kGameMax) return {};
    return QStringLiteral("カードは出現最大数 %1 のゲーム用です。いまは %2 です")
        .arg(kGameMax)
        .arg(game.max());
}

}  // namespace cards
