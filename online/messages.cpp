#include "online/messages.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include "game/game.h"
#include "guests/feed.h"

namespace online {

namespace {

QByteArray compact(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QString numberTopic(int number) {
    return QStringLiteral("n/%1").arg(number);
}

// A value below 2^30 takes at most six characters in base 36.
QString newGameId() {
    return QString::number(QRandomGenerator::global()->bounded(1u << 30), 36);
}

// The MQTT length field carries seven bits per byte: 127 fits in one, 128 needs two.
int lengthBytes(int length) {
    int bytes = 1;
    while (length >= 128) {
        length /= 128;
        ++bytes;
    }
    return bytes;
}

}  // namespace

// The size of a QoS 0 publish packet: a 3-byte topic and a 195-byte payload give rest = 200, two
// length bytes and 203 in all.
int wireSize(const QString& topic, const QByteArray& payload) {
    const int rest = 2 + int(topic.toUtf8().size()) + int(payload.size());
    return 1 + lengthBytes(rest) + rest;
}

Mirror::Mirror(const game::Game& game) : m_game(game), m_gameId(newGameId()) {}

void Mirror::settled(int number, const QColor& colour, int position) {
    put(numberTopic(number), numberPayload(colour, position));
    refresh();
}

void Mirror::takenBack(int number) {
    put(numberTopic(number), {});
    refresh();
}

void Mirror::newGame() {
    // Old numbers are cleared before the id changes, so a number drawn in both games is removed
    // first and then sent again under the new id.
    clearNumbers({});
    m_gameId = newGameId();
    resync();
}

void Mirror::resync() {
    std::map<QString, QByteArray> numbers;
    const std::vector<game::Drawn> drawn = m_game.drawn();
    for (size_t i = 0; i < drawn.size(); ++i)
        numbers[numberTopic(drawn[i].number)] = numberPayload(drawn[i].colour, int(i) + 1);
    // Numbers still drawn are kept, and put() skips those whose payload is the same, so a resync
    // sends only differences.
    clearNumbers(numbers);
    for (const auto& [topic, payload] : numbers) put(topic, payload);
    refresh();
}

void Mirror::refresh() {
    const game::Phase phase = m_game.phase();
    QJsonObject phaseNow{
        {"state", guests::pageState(phase)}, {"count", m_game.drawnCount()}, {"game", m_gameId}};
    if (phaseNow != m_phase) ++m_step;
    m_phase = phaseNow;
    phaseNow["step"] = m_step;
    put(QStringLiteral("phase"), compact(phaseNow));
    // Guests of the broker see a draw's end, not its frames.
    if (!game::moving(phase)) put(QStringLiteral("ball"), ballPayload());
    const std::optional<game::Won> won = m_game.lastPrize();
    put(QStringLiteral("prize"),
        won ? compact({{"name", won->name}, {"left", won->left}}) : QByteArray());
    put(QStringLiteral("board"), compact({{"max", m_game.max()},
                                          {"cards", m_series},
                                          {"printed", m_printed},
                                          {"pattern", m_pattern},
                                          {"shapes", m_shapes},
                                          {"roomShown", m_roomShown}}));
    put(QStringLiteral("room"), compact({{"reach", m_reach}, {"bingo", m_bingo}}));
}

void Mirror::setCards(const QString& series, int printed, const QString& pattern,
                      const QJsonArray& shapes) {
    m_series = series;
    m_printed = printed;
    m_pattern = pattern;
    m_shapes = shapes;
    refresh();
}

void Mirror::setRoom(int reach, int bingo, bool shown) {
    m_reach = reach;
    m_bingo = bingo;
    m_roomShown = shown;
    refresh();
}

std::vector<Message> Mirror::take() {
    // Empties the queue, so each change is handed out once.
    return std::exchange(m_changes, {});
}

std::vector<Message> Mirror::everything() const {
    std::vector<Message> all;
    for (const auto& [topic, payload] : m_shown) all.push_back({topic, payload});
    return all;
}

void Mirror::put(const QString& topic, const QByteArray& payload) {
    const auto shown = m_shown.find(topic);
    // Nothing to do when clearing an absent topic or repeating a payload. This also guarantees
    // that shown is a valid entry when it is erased below.
    if (shown == m_shown.end() ? payload.isEmpty() : shown->second == payload) return;
    if (payload.isEmpty())
        m_shown.erase(shown);
    else
        m_shown[topic] = payload;
    m_changes.push_back({topic, payload});
}

void Mirror::clearNumbers(const std::map<QString, QByteArray>& keep) {
    // The topics are collected first because put() erases from m_shown, which would invalidate the
    // running iteration.
    std::vector<QString> numbers;
    for (const auto& [topic, payload] : m_shown)
        if (topic.startsWith(QLatin1String("n/")) && !keep.count(topic)) numbers.push_back(topic);
    for (const QString& topic : numbers) put(topic, {});
}

// The ball's number, or with no number shown the prize it shows.
QByteArray Mirror::ballPayload() const {
    const game::ShownBall shown = m_game.shownBall();
    if (shown.opening)
        return compact({{"opening", *shown.opening}, {"period", shown.openingStepMs}});
    QJsonObject ball{{"text", shown.text}, {"colour", shown.colour.name()}};
    if (shown.text.isEmpty() && !shown.prize.isEmpty()) ball["prize"] = shown.prize;
    return compact(ball);
}

QByteArray Mirror::numberPayload(const QColor& colour, int position) const {
    // The game id lets a reader tell this number from one of another game.
    return compact({{"at", position}, {"colour", colour.name()}, {"game", m_gameId}});
}

}  // namespace online
