#include "guests/desk.h"

#include <QTimer>

#include "cards/cards.h"

namespace guests {

Desk::Desk(QObject* parent, DealingLimits dealing, ClaimLimits claims)
    : QObject(parent), m_dealing(dealing), m_claims(claims) {
    connect(&cards::phoneCards(), &cards::PhoneCards::changed, this, &Desk::follow);
}

void Desk::take(Route::Kind kind, const QByteArray& body, const QHostAddress& from,
                const View& view, qint64 nowMs, Reply reply) {
    const Answer answer = kind == Route::Deal ? m_dealing.deal(body, from, nowMs)
                                              : m_claims.claim(body, from, view, nowMs);
    // A refusal changed nothing and is answered at once.
    if (answer.status != "200 OK") return reply(answer);
    if (m_waiting.empty()) QTimer::singleShot(0, this, &Desk::keep);
    m_waiting.emplace_back(answer, std::move(reply));
}

// A write that fails leaves the change in memory, and the host is told: the phones go on.
void Desk::keep() {
    cards::keepDealt();
    for (const auto& [answer, reply] : std::exchange(m_waiting, {})) reply(answer);
}

void Desk::follow() {
    if (const QByteArray frames = m_feed.update(cards::phonesNow()); !frames.isEmpty())
        emit tell(frames);
}

QByteArray Desk::joining() {
    if (!m_feed.known()) m_feed.update(cards::phonesNow());
    return m_feed.joining();
}

}  // namespace guests
