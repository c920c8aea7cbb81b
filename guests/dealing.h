#pragma once

#include <QHash>
#include <QHostAddress>
#include <QList>
#include <functional>
#include <vector>

#include "cards/dealt.h"
#include "guests/answer.h"
#include "guests/ratelimit.h"

// Deals a card to a phone that asks for one. Addresses cost an attacker nothing, so no count by
// address keeps the deck: the whole server deals at a rate that serves a hall's first rush and
// then a few cards a second, those who hold fewer cards first, and the host hears of anything
// unusual while there is time to act.
namespace guests {

struct DealingLimits {
    int cardsPerAddress = 3;  // a phone whose page lost its card may ask again
    int burst = 3;            // what one address may ask at once
    int perSecond = 1;
    int serverBurst = 300;      // 500 phones at once are all dealt within a minute
    int serverPerSecond = 4;    // and then an attacker gets no more than this
    int maxWaiting = 1000;      // asks that wait their turn
    int maxWaitMs = 60000;      // and for how long at most
    int capNearShare = 10;      // the host hears when this per cent of the cap is left
    int noticeEveryMs = 60000;  // one notice of a kind at most this often
};

// What the host should hear of.
struct DealNotice {
    enum Kind { RateReached, CapNear, AsksAgain, HiddenPhones };
    Kind kind;
    QHostAddress from;  // of AsksAgain and HiddenPhones
    int dealt = 0;      // cards of the series dealt to phones, of CapNear
    int cap = 0;
};

class Dealing {
public:
    using Reply = std::function<void(const Answer&)>;
    using Dealer = std::function<cards::Dealt()>;
    using Count = std::function<int()>;

    // deal makes the next card; dealt counts the cards of the series in use already dealt.
    explicit Dealing(
        DealingLimits limits = {}, Dealer deal = cards::dealToPhone,
        Count dealt = [] { return cards::phonesNow().dealt; });

    // How many cards phones may have in all, and whether dealing stopped: those waiting are
    // refused, and no card is taken back.
    void setCap(int cap, bool stopped);
    // Takes a phone's ask for a card: answered now when refused, else in its turn at a serve.
    // A phone that hangs up while it waits, as there() tells, is dealt nothing.
    void ask(
        const QByteArray& body, const QHostAddress& from, qint64 nowMs, Reply reply,
        std::function<bool()> there = [] { return true; });
    // Deals to those waiting as far as the rate allows, and refuses those that waited too long.
    void serve(qint64 nowMs);
    // When the next serve may deal or refuse one waiting; -1 when none waits.
    qint64 nextServeMs(qint64 nowMs) const;
    int waiting() const { return int(m_waiting.size()); }
    // What the host should hear of since the last call.
    QList<DealNotice> notices() { return std::exchange(m_notices, {}); }

private:
    struct Waiting {
        QHostAddress from;
        qint64 since;
        Reply reply;
        std::function<bool()> there;
    };
    Answer dealTo(const QHostAddress& from, qint64 nowMs);
    void notice(DealNotice notice, qint64 nowMs);
    std::size_t next() const;
    int asked(const QHostAddress& from) const;

    DealingLimits m_limits;
    Dealer m_deal;
    Count m_dealt;
    int m_cap = 500;
    bool m_stopped = false;
    RateLimit m_perAddress;
    TokenBucket m_rate;
    QHash<QHostAddress, int> m_dealtTo;
    std::vector<Waiting> m_waiting;
    QList<DealNotice> m_notices;
    QHash<int, qint64> m_lastNotice;
};

}  // namespace guests
