#pragma once

#include <QByteArray>
#include <QColor>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <map>
#include <vector>

namespace game {
class Game;
}

// The game as the broker keeps it: retained sub-topics of the event's topic, so that a guest who
// joins late receives the whole game and a settle sends only what it changed.
//   phase       {"state", "count", "game", "step"}: the state words of the local page, how many
//               numbers are out, the id of this game and how often these changed; the link
//               publishes it last, so it vouches for everything before it
//   ball        {"text", "colour"} as the ball shows between draws, and "prize" when it shows
//               a prize instead of a number; {"opening", "period"} while the opening message
//               plays, which the page plays itself, a step each period
//   prize       {"name", "left"} of the last prize drawn; cleared while there is none
//   board       {"max", "cards", "printed", "pattern", "shapes", "roomShown"}: the game's highest
//               number, the series code of its cards (empty when it has none), how many of them
//               were printed (cards 1 to that), the pattern that wins and its shapes, each the
//               [row, column] of its cells, and whether the page shows the room's counts
//   room        {"reach", "bingo"}: the room's counts of the cards in play
//   n/<number>  {"at", "colour", "game"}: the number's place in the drawing order
// An empty payload clears a sub-topic.
namespace online {

struct Message {
    QString topic;  // below the event's topic
    QByteArray payload;
    bool operator==(const Message&) const = default;
};

// The bytes of a PUBLISH packet of QoS 0 carrying payload to the full topic.
int wireSize(const QString& topic, const QByteArray& payload);

class Mirror {
public:
    explicit Mirror(const game::Game& game);

    void settled(int number, const QColor& colour, int position);
    void takenBack(int number);
    // A new game: its numbers are gone and it gets a new id.
    void newGame();
    // Every sub-topic from the game anew: after a saved game was put back.
    void resync();
    // The sub-topics besides the numbers.
    void refresh();
    // The cards of the game: their series (empty for none), how many were printed, the pattern
    // and its shapes.
    void setCards(const QString& series, int printed, const QString& pattern,
                  const QJsonArray& shapes);
    // The room's counts, and whether the page shows them.
    void setRoom(int reach, int bingo, bool shown);

    // What changed since the last take, in order; and everything as it stands now.
    std::vector<Message> take();
    std::vector<Message> everything() const;
    QString gameId() const { return m_gameId; }

private:
    void put(const QString& topic, const QByteArray& payload);
    // Clears every number shown but those of keep.
    void clearNumbers(const std::map<QString, QByteArray>& keep);
    QByteArray numberPayload(const QColor& colour, int position) const;
    QByteArray ballPayload() const;

    const game::Game& m_game;
    QString m_gameId;
    QJsonObject m_phase;
    int m_step = 0;
    QString m_series;
    int m_printed = 0;
    QString m_pattern;
    QJsonArray m_shapes;
    int m_reach = 0;
    int m_bingo = 0;
    bool m_roomShown = false;
    std::map<QString, QByteArray> m_shown;
    std::vector<Message> m_changes;
};

}  // namespace online
