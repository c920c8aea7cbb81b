#pragma once

#include <QByteArray>
#include <QString>

class MainWin;

// What guests see of the game, as the JSON the page reads.
namespace guests {

struct LastPrize {
    QString name;
    int left = 0;
};

// "waiting" before the first start, "spinning", "prize" while a prize is drawn, "finished" with
// every number out, else "playing".
QString gameState(const MainWin& w);

// The ball as it shows now, and the state: {"text", "colour", "state"}.
QByteArray ballJson(const MainWin& w);

// Everything at once: {"max", "drawn": [[number, colour], ...] in drawing order, "prize" (null or
// {"name", "left"}), "state", "cards" (the series of the cards, empty when the game has none),
// "ball"}.
QByteArray stateJson(const MainWin& w, const LastPrize* prize, const QString& series);

}  // namespace guests
