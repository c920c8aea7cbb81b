#pragma once

#include <QHash>
#include <QHostAddress>

#include "guests/answer.h"
#include "guests/feed.h"
#include "guests/ratelimit.h"

// A phone's claim of bingo: the only request that changes anything, and it changes only the
// claims list. It must name a card dealt to phones with that card's token, the card must have a
// bingo against the numbers out, and a card claims once at a draw and never while its claim is
// open or won.
namespace guests {

struct ClaimLimits {
    int addressBurst = 5;  // claims one address may make at once
    int addressPerSecond = 1;
    int cardBurst = 3;  // claims with one card's token
    int cardPerSecond = 1;
};

class Claims {
public:
    explicit Claims(ClaimLimits limits = {})
        : m_limits(limits), m_perAddress(limits.addressBurst, limits.addressPerSecond) {}

    // The claim in body from the phone at from, against the game as guests see it now.
    Answer claim(const QByteArray& body, const QHostAddress& from, const View& view, qint64 nowMs);

private:
    bool admitCard(int number, qint64 nowMs);

    ClaimLimits m_limits;
    RateLimit m_perAddress;
    QHash<int, TokenBucket> m_perCard;
};

// The card and token of a claim's body: {"card": 1 to 9999, "token": 32 hex digits} and nothing
// else; card 0 when the body is not exactly that.
struct ClaimBody {
    int card = 0;
    QByteArray token;
};
ClaimBody readClaim(const QByteArray& body);

}  // namespace guests
