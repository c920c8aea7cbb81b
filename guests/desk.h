#pragma once

#include <QHostAddress>
#include <QObject>
#include <QThread>
#include <functional>
#include <utility>
#include <vector>

#include "guests/answer.h"
#include "guests/claims.h"
#include "guests/dealing.h"
#include "guests/feed.h"
#include "guests/phonefeed.h"
#include "guests/routes.h"

// Where phones get their cards and make their claims, on the guests' server's thread. What the
// requests of one moment changed is written once, on a thread of its own so that a slow disk
// holds up no phone, and only then are they answered: an answer means the card or the claim
// survives a crash.
namespace guests {

class Desk : public QObject {
    Q_OBJECT
public:
    using Reply = std::function<void(const Answer&)>;

    explicit Desk(QObject* parent, DealingLimits dealing = {}, ClaimLimits claims = {});
    ~Desk() override;

    // A POST of a deal or a claim with its body, against the game as guests see it now; a phone
    // that hangs up while its deal waits, as there() tells, is dealt nothing.
    void take(Route::Kind kind, const QByteArray& body, const QHostAddress& from, const View& view,
              qint64 nowMs, Reply reply, std::function<bool()> there);
    Dealing& dealing() { return m_dealing; }
    // What a phone hears first of the phones' cards.
    QByteArray joining();

signals:
    // Messages for every phone on the live channel.
    void tell(const QByteArray& frames);

private:
    struct Kept {
        Route::Kind kind;
        Answer answer;
        Reply reply;
    };

    void keepSoon();
    void answer(const Kept& each, bool kept);
    void follow();

    Dealing m_dealing;
    Claims m_claims;
    PhoneFeed m_feed;
    using Waiting = std::vector<Kept>;
    Waiting m_waiting;
    bool m_writing = false;
    QThread m_keeper;
    QObject* m_keeping;
};

}  // namespace guests
