#include "guests/slots.h"

#include <tuple>

namespace guests {

int givingWay(const QList<Held>& held) {
    int chosen = -1;
    for (int i = 0; i < held.size(); ++i) {
        if (held[i].holding == Holding::Answering) continue;
        if (chosen < 0 || std::tie(held[i].holding, held[i].since) <
                              std::tie(held[chosen].holding, held[chosen].since))
            chosen = i;
    }
    return chosen;
}

void Slots::take(const QHostAddress& address) {
    const int count = held(address);
    m_held[address] = count + 1;
    move(address, count, count + 1);
}

void Slots::give(const QHostAddress& address) {
    const int count = held(address);
    if (count == 0) return;
    if (count == 1)
        m_held.remove(address);
    else
        m_held[address] = count - 1;
    move(address, count, count - 1);
}

void Slots::move(const QHostAddress& address, int from, int to) {
    if (const auto was = m_holding.find(from); was != m_holding.end()) {
        was->second.remove(address);
        if (was->second.isEmpty()) m_holding.erase(was);
    }
    if (to > 0) m_holding[to].insert(address);
}

QHostAddress Slots::giver(const QHostAddress& from) const {
    if (m_holding.empty()) return {};
    const auto& [most, addresses] = *m_holding.rbegin();
    return most >= held(from) + 2 ? *addresses.cbegin() : QHostAddress();
}

void Slots::clear() {
    m_held.clear();
    m_holding.clear();
}

}  // namespace guests
