#pragma once

#include <QHash>
#include <QHostAddress>

// How many new connections one address may open: a burst, then a steady rate.
namespace guests {

class RateLimit {
public:
    RateLimit(int burst, int perSecond) : m_burst(burst), m_perSecond(perSecond) {}

    // Whether address may open one more connection at nowMs (a steady clock's milliseconds).
    bool admit(const QHostAddress& address, qint64 nowMs);
    int tracked() const { return int(m_buckets.size()); }

private:
    struct Bucket {
        double tokens;
        qint64 at;
    };
    void forgetRested(qint64 nowMs);

    int m_burst;
    int m_perSecond;
    QHash<QHostAddress, Bucket> m_buckets;
};

}  // namespace guests
