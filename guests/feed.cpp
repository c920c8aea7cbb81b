#include "guests/feed.h"

#include "cards/card.h"
#include "cards/room.h"
#include "game/game.h"

namespace guests {

// There is no default case, so the compiler can warn when a new phase has no word here.
QString pageState(game::Phase phase) {
    switch (phase) {
        case game::Phase::Spinning:
        case game::Phase::Stopping:
            return QStringLiteral("spinning");
        case game::Phase::PrizeDraw:
            return QStringLiteral("prize");
        case game::Phase::Opening:
            return QStringLiteral("waiting");
        case game::Phase::Finished:
            return QStringLiteral("finished");
        case game::Phase::Introduction:
        case game::Phase::BetweenDraws:
            return QStringLiteral("playing");
    }
    return {};
}

View viewOf(game::Game& game, const QString& series) {
    const cards::Room& room = cards::roomOf(game);
    return {game.max(),
            game.drawn(),
            game.lastPrize(),
            pageState(game.phase()),
            series,
            cards::patternKey(cards::pattern()),
            room.reach(),
            room.bingo(),
            cards::roomShown()};
}

BallView ballOf(const game::Game& game) {
    const game::ShownBall shown = game.shownBall();
    return {shown.text,  shown.colour,  pageState(game.phase()),
            shown.prize, shown.opening, shown.openingStepMs};
}

}  // namespace guests
