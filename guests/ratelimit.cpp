#include "guests/ratelimit.h"

#include <algorithm>

namespace guests {

namespace {

// Enough for every phone of a large hall; beyond it the rested addresses are forgotten.
constexpr int kMaxTracked = 4096;

}  // namespace

bool RateLimit::admit(const QHostAddress& address, qint64 nowMs) {
    if (m_buckets.size() >= kMaxTracked && !m_buckets.contains(address)) forgetRested(nowMs);
    auto bucket = m_buckets.find(address);
    if (bucket == m_buckets.end()) bucket = m_buckets.insert(address, {double(m_burst), nowMs});
    const double refill = double(std::max<qint64>(0, nowMs - bucket->at)) * m_perSecond / 1000.0;
    bucket->tokens = std::min(double(m_burst), bucket->tokens + refill);
    bucket->at = nowMs;
    if (bucket->tokens < 1.0) return false;
    bucket->tokens -= 1.0;
    return true;
}

// An address whose bucket has filled up again is no different from one never seen.
void RateLimit::forgetRested(qint64 nowMs) {
    const qint64 restMs = qint64(m_burst) * 1000 / std::max(1, m_perSecond);
    m_buckets.removeIf([&](const auto& entry) { return nowMs - entry.value().at >= restMs; });
    // A flood from more addresses than a hall holds starts every count afresh; the limit of
    // connections still holds it.
    if (m_buckets.size() >= kMaxTracked) m_buckets.clear();
}

}  // namespace guests
