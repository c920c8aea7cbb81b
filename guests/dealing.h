#pragma once

#include <QHash>
#include <QHostAddress>

#include "guests/answer.h"
#include "guests/ratelimit.h"

// Deals a card to a phone that asks for one, a few at most to each address, so that no phone
// can drain the series.
namespace guests {

struct DealingLimits {
    int cardsPerAddress = 3;  // a phone whose page lost its card may ask again
    int burst = 3;
    int perSecond = 1;
};

class Dealing {
public:
    explicit Dealing(DealingLimits limits = {})
        : m_limits(limits), m_rate(limits.burst, limits.perSecond) {}

    // The card dealt to the phone at from, with its token and what the page needs to show it;
    // the change is kept at the desk's next keep.
    Answer deal(const QByteArray& body, const QHostAddress& from, qint64 nowMs);

private:
    DealingLimits m_limits;
    RateLimit m_rate;
    QHash<QHostAddress, int> m_dealtTo;
};

}  // namespace guests
