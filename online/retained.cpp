#include "online/retained.h"

#include <algorithm>

namespace online {

namespace {

const QString phaseTopic = QStringLiteral("phase");

void phaseLast(std::vector<Message>& messages) {
    std::stable_partition(messages.begin(), messages.end(),
                          [](const Message& m) { return m.topic != phaseTopic; });
}

}  // namespace

std::vector<Message> Retained::put(std::vector<Message> changes) {
    for (const Message& change : changes) {
        if (change.payload.isEmpty())
            m_topics.erase(change.topic);
        else
            m_topics[change.topic] = change.payload;
        m_since.insert(change.topic);
    }
    phaseLast(changes);
    return changes;
}

void Retained::published(const std::vector<Message>& sent) {
    for (const Message& message : sent) {
        if (message.topic != phaseTopic || message.payload.isEmpty()) continue;
        m_lastPhase = message.payload;
        m_since.clear();
    }
}

bool Retained::kept(const QByteArray& heldPhase) const {
    return !m_lastPhase.isEmpty() && heldPhase == m_lastPhase;
}

std::vector<Message> Retained::catchUp(const QByteArray& heldPhase) const {
    if (!kept(heldPhase)) return everything();
    std::vector<Message> since;
    for (const QString& topic : m_since) {
        const auto now = m_topics.find(topic);
        since.push_back({topic, now == m_topics.end() ? QByteArray() : now->second});
    }
    phaseLast(since);
    return since;
}

// The fixed sub-topics the game has not are cleared, in case a game before this one left them.
std::vector<Message> Retained::everything() const {
    std::vector<Message> all;
    for (const char* fixed : {"ball", "prize", "board"})
        if (!has(QLatin1String(fixed))) all.push_back({QLatin1String(fixed), {}});
    for (const auto& [topic, payload] : m_topics)
        if (topic != phaseTopic) all.push_back({topic, payload});
    const auto phase = m_topics.find(phaseTopic);
    all.push_back({phaseTopic, phase == m_topics.end() ? QByteArray() : phase->second});
    return all;
}

}  // namespace online
