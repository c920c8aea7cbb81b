#pragma once

#include <QString>

namespace game {

// What the game is doing, one answer at a time; the earlier in this list wins where two hold.
enum class Phase {
    Introduction,  // the prizes are being presented: the ball's number is hidden
    PrizeDraw,     // a prize draw flashes the prizes
    Stopping,      // the stop was pressed and the spin slows to its settle
    Spinning,      // a number draw spins
    Opening,       // before the first ゲーム開始: the opening message may play
    Finished,      // every number is out
    BetweenDraws,  // a game under way, waiting for the next draw
};

// The ball belongs to a draw or a presentation: a call in progress gives way to it.
bool busy(Phase phase);
// The ball flashes through a number or prize draw: a screen that follows from afar sees samples.
bool moving(Phase phase);
// Nothing moves and nothing will by itself: the moment to save, undo or restore.
bool idle(Phase phase, bool continuous);
// For logs and tests.
QString nameOf(Phase phase);

}  // namespace game
