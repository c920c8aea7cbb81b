#include "guests/ratelimit.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace guests {

namespace {

// Enough for every phone of a large hall; beyond it the rested addresses are forgotten.
constexpr int kMaxTracked = 4096;

}  // namespace

bool TokenBucket::take(qint64 nowMs) {
    const double refill = double(std::max<qint64>(0, nowMs - m_at)) * m_perSecond / 1000.0;
    m_tokens = std::min(double(m_burst), m_tokens + refill);
    m_at = std::max(m_at, nowMs);
    if (m_tokens < 1.0) return false;
    m_tokens -= 1.0;
    return true;
}

bool TokenBucket::rested(qint64 nowMs) const {
    return m_tokens + double(nowMs - m_at) * m_perSecond / 1000.0 >= m_burst;
}

qint64 TokenBucket::nextMs(qint64 nowMs) const {
    const double have =
        std::min(double(m_burst),
                 m_tokens + double(std::max<qint64>(0, nowMs - m_at)) * m_perSecond / 1000.0);
    if (have >= 1.0) return nowMs;
    if (m_perSecond <= 0) return std::numeric_limits<qint64>::max();
    return nowMs + qint64(std::ceil((1.0 - have) * 1000.0 / m_perSecond));
}

bool RateLimit::admit(const QHostAddress& address, qint64 nowMs) {
    if (m_buckets.size() >= kMaxTracked && !m_buckets.contains(address)) forgetRested(nowMs);
    auto bucket = m_buckets.find(address);
    if (bucket == m_buckets.end())
        bucket = m_buckets.insert(address, TokenBucket(m_burst, m_perSecond, nowMs));
    return bucket->take(nowMs);
}

// An address whose bucket has filled up again is no different from one never seen.
void RateLimit::forgetRested(qint64 nowMs) {
    m_buckets.removeIf([&](const auto& entry) { return entry.value().rested(nowMs); });
    // A flood from more addresses than a hall holds starts every count afresh; the limit of
    // connections still holds it.
    if (m_buckets.size() >= kMaxTracked) m_buckets.clear();
}

}  // namespace guests
