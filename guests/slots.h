#pragma once

#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QSet>
#include <map>

// Who gives way when every connection the server admits is taken: the address that holds the
// most gives one up, so a newcomer always gets in unless every address holds just one.
namespace guests {

// What a connection is doing, in the order connections give way.
enum class Holding { Closing, Silent, Live, Answering };

struct Held {
    Holding holding;
    qint64 since;  // when it began doing so
};

// Of the connections of one address, the one that gives way: one closing, else the oldest
// silent one, else the oldest live channel; never one whose deal or claim is being answered.
// -1 when none may.
int givingWay(const QList<Held>& held);

// How many connections each address holds.
class Slots {
public:
    void take(const QHostAddress& address);
    void give(const QHostAddress& address);
    int held(const QHostAddress& address) const { return m_held.value(address); }
    // The address that gives up a connection to a newcomer from `from`: one that holds the most,
    // when that is at least two more than `from` holds; a null address when none does.
    QHostAddress giver(const QHostAddress& from) const;
    void clear();

private:
    void move(const QHostAddress& address, int from, int to);

    QHash<QHostAddress, int> m_held;
    std::map<int, QSet<QHostAddress>> m_holding;  // by how many they hold
};

}  // namespace guests
