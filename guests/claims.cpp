#include "guests/claims.h"

#include <QJsonDocument>

#include "cards/card.h"
#include "cards/dealt.h"

namespace guests {

namespace {

constexpr int kTokenLength = 32;

bool isToken(const QString& text) {
    if (text.size() != kTokenLength) return false;
    for (const QChar c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// Gives 0 for what is no card number. JSON numbers are doubles, so 12.5 fails because int makes it
// 12; the range is tested first because converting a double too large for int is undefined.
int cardOf(const QJsonValue& value) {
    if (!value.isDouble()) return 0;
    const double number = value.toDouble();
    if (number < 1 || number > cards::kMaxCards || number != double(int(number))) return 0;
    return int(number);
}

QList<int> numbersOf(const View& view) {
    QList<int> numbers;
    for (const game::Drawn& drawn : view.drawn) numbers << drawn.number;
    return numbers;
}

}  // namespace

ClaimBody readClaim(const QByteArray& body) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return {};
    const QJsonObject json = document.object();
    // With exactly two members and both names asked for, no further member can slip in.
    if (json.size() != 2 || !json.contains("card") || !json["token"].isString()) return {};
    const QString token = json["token"].toString();
    const int card = cardOf(json["card"]);
    if (card == 0 || !isToken(token)) return {};
    return {card, token.toLatin1()};
}

// A card's bucket is made at its first claim that passed the token test, so numbers merely guessed
// add no entries.
bool Claims::admitCard(int number, qint64 nowMs) {
    auto bucket = m_perCard.find(number);
    if (bucket == m_perCard.end())
        bucket = m_perCard.insert(number,
                                  TokenBucket(m_limits.cardBurst, m_limits.cardPerSecond, nowMs));
    return bucket->take(nowMs);
}

Answer Claims::claim(const QByteArray& body, const QHostAddress& from, const View& view,
                     qint64 nowMs) {
    if (!m_perAddress.admit(from, nowMs)) return declined("429 Too Many Requests", "too-many");
    const ClaimBody claimed = readClaim(body);
    if (claimed.card == 0) return declined("400 Bad Request", "unreadable");
    if (view.cards.isEmpty()) return declined("409 Conflict", "no-cards");
    // Only the phone that holds the card gets this far, so none can use up another's claims.
    if (!cards::holdsCard(view.cards, claimed.card, claimed.token))
        return declined("403 Forbidden", "not-yours");
    if (!admitCard(claimed.card, nowMs)) return declined("429 Too Many Requests", "too-many");
    const cards::Check check = cards::check(cards::deal(view.cards, claimed.card), numbersOf(view),
                                            cards::patternOfKey(view.pattern));
    if (!check.bingo()) return declined("409 Conflict", "not-bingo");
    const int order = cards::addClaim(claimed.card, int(view.drawn.size()));
    if (order == 0) return declined("409 Conflict", "already-claimed");
    return {"200 OK", {{"card", claimed.card}, {"order", order}}};
}

}  // namespace guests
