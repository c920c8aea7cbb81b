#pragma once

#include <QHash>
#include <QHostAddress>

// How often something may happen: a burst, then a steady rate.
namespace guests {

class TokenBucket {
public:
    TokenBucket(int burst, int perSecond, qint64 nowMs = 0)
        : m_burst(burst), m_perSecond(perSecond), m_tokens(burst), m_at(nowMs) {}

    // Whether it may happen once more at nowMs (a steady clock's milliseconds).
    bool take(qint64 nowMs);
    // Whether the bucket has filled up again by nowMs, as if it had never been taken from.
    bool rested(qint64 nowMs) const;
    // When it may happen once more: nowMs or later.
    qint64 nextMs(qint64 nowMs) const;

private:
    int m_burst;
    int m_perSecond;
    double m_tokens;
    qint64 m_at;
};

// How many new connections one address may open.
class RateLimit {
public:
    RateLimit(int burst, int perSecond) : m_burst(burst), m_perSecond(perSecond) {}

    // Whether address may open one more connection at nowMs.
    bool admit(const QHostAddress& address, qint64 nowMs);
    int tracked() const { return int(m_buckets.size()); }

private:
    void forgetRested(qint64 nowMs);

    int m_burst;
    int m_perSecond;
    QHash<QHostAddress, TokenBucket> m_buckets;
};

}  // namespace guests
