#include "guests/feed.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "game/game.h"

namespace guests {

namespace {

QJsonObject ball(const game::Game& game) {
    return {{"text", game.numberShown() ? game.ballText() : QString()},
            {"colour", game.ballColour().name()},
            {"state", pageState(game.phase())}};
}

QJsonArray drawn(const game::Game& game) {
    QJsonArray numbers;
    for (const game::Drawn& number : game.drawn())
        numbers.append(QJsonArray{number.number, number.colour.name()});
    return numbers;
}

QJsonValue lastPrize(const game::Game& game) {
    const std::optional<game::Won> won = game.lastPrize();
    if (!won) return QJsonValue();
    return QJsonObject{{"name", won->name}, {"left", won->left}};
}

}  // namespace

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

QByteArray ballJson(const game::Game& game) {
    return QJsonDocument(ball(game)).toJson(QJsonDocument::Compact);
}

QByteArray stateJson(const game::Game& game, const QString& series) {
    const QJsonObject state{{"max", game.max()},        {"drawn", drawn(game)},
                            {"prize", lastPrize(game)}, {"state", pageState(game.phase())},
                            {"cards", series},          {"ball", ball(game)}};
    return QJsonDocument(state).toJson(QJsonDocument::Compact);
}

}  // namespace guests
