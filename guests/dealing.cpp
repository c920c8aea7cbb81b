#include "guests/dealing.h"

#include <QJsonDocument>
#include <algorithm>

#include "cards/dealt.h"
#include "guests/card.h"

namespace guests {

Dealing::Dealing(DealingLimits limits, Dealer deal, Count dealt)
    : m_limits(limits),
      m_deal(std::move(deal)),
      m_dealt(std::move(dealt)),
      m_perAddress(limits.burst, limits.perSecond),
      m_rate(limits.serverBurst, limits.serverPerSecond) {}

void Dealing::setCap(int cap, bool stopped) {
    m_cap = cap;
    m_stopped = stopped;
    if (!stopped) return;
    for (const Waiting& waiting : std::exchange(m_waiting, {}))
        waiting.reply(declined("503 Service Unavailable", "stopped"));
}

int Dealing::asked(const QHostAddress& from) const {
    return m_dealtTo.value(from) +
           int(std::count_if(m_waiting.begin(), m_waiting.end(),
                             [&](const Waiting& waiting) { return waiting.from == from; }));
}

void Dealing::ask(const QByteArray& body, const QHostAddress& from, qint64 nowMs, Reply reply,
                  std::function<bool()> there) {
    const QJsonDocument asked = QJsonDocument::fromJson(body);
    if (!asked.isObject() || !asked.object().isEmpty())
        return reply(declined("400 Bad Request", "unreadable"));
    if (m_stopped) return reply(declined("503 Service Unavailable", "stopped"));
    if (m_dealt() >= m_cap) return reply(declined("409 Conflict", "cap"));
    if (!m_perAddress.admit(from, nowMs)) {
        notice({DealNotice::AsksAgain, from}, nowMs);
        return reply(declined("429 Too Many Requests", "wait"));
    }
    // Phones behind one address (a guest network that hides them) share its few cards.
    if (this->asked(from) >= m_limits.cardsPerAddress) {
        notice({DealNotice::HiddenPhones, from}, nowMs);
        return reply(declined("429 Too Many Requests", "phone-limit"));
    }
    if (waiting() >= m_limits.maxWaiting) {
        notice({DealNotice::RateReached, {}}, nowMs);
        return reply(declined("503 Service Unavailable", "busy"));
    }
    m_waiting.push_back({from, nowMs, std::move(reply), std::move(there)});
    serve(nowMs);
    if (!m_waiting.empty()) notice({DealNotice::RateReached, {}}, nowMs);
}

// The one waiting longest of those whose address holds the fewest cards.
std::size_t Dealing::next() const {
    std::size_t chosen = 0;
    for (std::size_t i = 1; i < m_waiting.size(); ++i)
        if (m_dealtTo.value(m_waiting[i].from) < m_dealtTo.value(m_waiting[chosen].from))
            chosen = i;
    return chosen;
}

void Dealing::serve(qint64 nowMs) {
    std::erase_if(m_waiting, [&](const Waiting& waiting) {
        if (!waiting.there()) return true;
        if (nowMs - waiting.since < m_limits.maxWaitMs) return false;
        waiting.reply(declined("503 Service Unavailable", "busy"));
        return true;
    });
    while (!m_waiting.empty() && m_rate.take(nowMs)) {
        const auto chosen = m_waiting.begin() + std::ptrdiff_t(next());
        const Waiting waiting = std::move(*chosen);
        m_waiting.erase(chosen);
        waiting.reply(dealTo(waiting.from, nowMs));
    }
}

qint64 Dealing::nextServeMs(qint64 nowMs) const {
    if (m_waiting.empty()) return -1;
    const qint64 oldest =
        std::min_element(m_waiting.begin(), m_waiting.end(), [](const auto& a, const auto& b) {
            return a.since < b.since;
        })->since;
    return std::min(oldest + m_limits.maxWaitMs, m_rate.nextMs(nowMs));
}

Answer Dealing::dealTo(const QHostAddress& from, qint64 nowMs) {
    const int dealt = m_dealt();
    if (dealt >= m_cap) return declined("409 Conflict", "cap");
    const cards::Dealt card = m_deal();
    if (card.number == 0) {
        Answer answer = declined("409 Conflict", card.reason);
        answer.json["series"] = card.series;
        return answer;
    }
    ++m_dealtTo[from];
    if (m_cap - dealt - 1 <= m_cap * m_limits.capNearShare / 100)
        notice({DealNotice::CapNear, {}, dealt + 1, m_cap}, nowMs);
    QJsonObject json = QJsonDocument::fromJson(cardJson(card.series, card.number)).object();
    json["token"] = QString::fromLatin1(card.token);
    json["deck"] = card.deck;
    return {"200 OK", json};
}

void Dealing::notice(DealNotice notice, qint64 nowMs) {
    const auto last = m_lastNotice.constFind(notice.kind);
    if (last != m_lastNotice.cend() && nowMs - *last < m_limits.noticeEveryMs) return;
    m_lastNotice[notice.kind] = nowMs;
    m_notices << notice;
}

}  // namespace guests
