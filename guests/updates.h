#pragma once

#include <QByteArray>

#include "guests/feed.h"

// The live channel's messages (server-sent events). A phone that joins hears the whole state and
// the ball; after that, each change of the game brings only what changed:
//   state   {"max", "drawn": [[number, colour], ...], "prize": null or {"name", "left"}, "state",
//            "cards", "pattern", "room": {"reach", "bingo"}, "roomShown"}: everything; the
//            phone forgets what it had
//   room    {"reach", "bingo"}: the room's counts of the cards in play, after each change
//   undo    {"count"}: the drawn numbers are cut to the first count
//   drawn   {"at", "numbers": [[number, colour], ...]}: numbers drawn after the first at
//   change  {"state"?, "prize"?}: the fields that changed
//   ball    {"text", "colour", "state", "prize"?}: what the ball shows, the prize (its lines
//            broken by \n) after and during a prize draw; or {"opening", "period", "state"}
//            while the opening message plays, which the phone plays itself, a step each period
//   beat    1: the channel still lives
// A phone whose numbers do not match "at" has missed something and joins again.
namespace guests {

class Updates {
public:
    // The messages that tell a phone following along how view differs from the view before;
    // empty when nothing it shows changed.
    QByteArray update(View view);
    QByteArray update(const BallView& ball);
    // What a phone hears first: the whole state and the ball.
    QByteArray joining();
    const View& view() const { return m_view; }

private:
    QByteArray wholeState();

    View m_view;
    bool m_known = false;
    QByteArray m_whole;  // the whole state's message, made when a phone needs it
    BallView m_ball;
    QByteArray m_ballFrame;
};

}  // namespace guests
