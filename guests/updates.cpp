#include "guests/updates.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

namespace guests {

namespace {

// The empty line ends the event. Compact JSON escapes line breaks inside strings, so the data fits
// on one line.
QByteArray frame(const char* event, const QJsonObject& data) {
    return QByteArray("event: ") + event +
           "\ndata: " + QJsonDocument(data).toJson(QJsonDocument::Compact) + "\n\n";
}

QJsonArray numbers(const std::vector<game::Drawn>& drawn, size_t from) {
    QJsonArray list;
    for (size_t i = from; i < drawn.size(); ++i)
        list.append(QJsonArray{drawn[i].number, drawn[i].colour.name()});
    return list;
}

QJsonValue prizeJson(const std::optional<game::Won>& prize) {
    if (!prize) return QJsonValue();
    return QJsonObject{{"name", prize->name}, {"left", prize->left}};
}

// Once both are known to be set or unset alike, testing a alone makes it right to read both.
bool samePrize(const std::optional<game::Won>& a, const std::optional<game::Won>& b) {
    return a.has_value() == b.has_value() && (!a || (a->name == b->name && a->left == b->left));
}

QJsonObject roomJson(const View& view) {
    return {{"reach", view.reach}, {"bingo", view.bingo}};
}

// How many of the first drawn numbers the two views share.
size_t sharedDraws(const View& before, const View& after) {
    // mismatch() is given no end for the second list, so the shorter length must bound the first.
    const size_t most = std::min(before.drawn.size(), after.drawn.size());
    return size_t(std::mismatch(before.drawn.begin(), before.drawn.begin() + ptrdiff_t(most),
                                after.drawn.begin())
                      .first -
                  before.drawn.begin());
}

QByteArray changes(const View& before, const View& after) {
    QByteArray frames;
    const size_t shared = sharedDraws(before, after);
    if (shared < before.drawn.size()) frames += frame("undo", {{"count", qint64(shared)}});
    if (shared < after.drawn.size())
        frames +=
            frame("drawn", {{"at", qint64(shared)}, {"numbers", numbers(after.drawn, shared)}});
    QJsonObject changed;
    if (after.state != before.state) changed["state"] = after.state;
    if (!samePrize(after.prize, before.prize)) changed["prize"] = prizeJson(after.prize);
    if (!changed.isEmpty()) frames += frame("change", changed);
    if (after.reach != before.reach || after.bingo != before.bingo)
        frames += frame("room", roomJson(after));
    return frames;
}

}  // namespace

QByteArray Updates::update(View view) {
    const bool whole = !m_known || view.max != m_view.max || view.cards != m_view.cards ||
                       view.pattern != m_view.pattern || view.roomShown != m_view.roomShown;
    const QByteArray frames = whole ? QByteArray() : changes(m_view, view);
    if (!whole && frames.isEmpty()) return {};
    m_view = std::move(view);
    m_known = true;
    m_whole.clear();
    return whole ? wholeState() : frames;
}

QByteArray Updates::update(const BallView& ball) {
    if (!m_ballFrame.isEmpty() && ball == m_ball) return {};
    m_ball = ball;
    QJsonObject data{{"state", ball.state}};
    if (ball.opening) {
        data["opening"] = *ball.opening;
        data["period"] = ball.openingStepMs;
    } else {
        data["text"] = ball.text;
        data["colour"] = ball.colour.name();
    }
    if (!ball.prize.isEmpty()) data["prize"] = ball.prize;
    m_ballFrame = frame("ball", data);
    return m_ballFrame;
}

QByteArray Updates::joining() {
    return (m_known ? wholeState() : QByteArray()) + m_ballFrame;
}

QByteArray Updates::wholeState() {
    if (m_whole.isEmpty())
        m_whole = frame("state", {{"max", m_view.max},
                                  {"drawn", numbers(m_view.drawn, 0)},
                                  {"prize", prizeJson(m_view.prize)},
                                  {"state", m_view.state},
                                  {"cards", m_view.cards},
                                  {"pattern", m_view.pattern},
                                  {"room", roomJson(m_view)},
                                  {"roomShown", m_view.roomShown}});
    return m_whole;
}

}  // namespace guests
