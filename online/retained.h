#pragma once

#include <QByteArray>
#include <QString>
#include <map>
#include <set>
#include <vector>

#include "online/messages.h"

namespace online {

// The retained sub-topics the link was handed, and what a broker it connects to needs of them.
// The phase goes last in every batch and names the game, its count and its step, so a broker whose
// retained phase is the last one published holds everything before it: it needs only the
// sub-topics put since. A broker with another phase, or none, lost the game and needs it all.
class Retained {
public:
    // Keeps the changes; they are returned in the order to publish them, the phase last.
    std::vector<Message> put(std::vector<Message> changes);
    // The messages went out in this order.
    void published(const std::vector<Message>& sent);
    // What a broker holding heldPhase (empty for none) needs, the phase last.
    std::vector<Message> catchUp(const QByteArray& heldPhase) const;
    bool has(const QString& topic) const { return m_topics.count(topic) > 0; }
    // Whether a broker holding heldPhase kept what was published.
    bool kept(const QByteArray& heldPhase) const;

private:
    std::vector<Message> everything() const;

    std::map<QString, QByteArray> m_topics;
    std::set<QString> m_since;  // put since the last phase was published
    QByteArray m_lastPhase;
};

}  // namespace online
