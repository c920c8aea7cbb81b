#include "guests/desk.h"

#include <memory>

#include "cards/dealt.h"

namespace guests {

Desk::Desk(QObject* parent, DealingLimits dealing, ClaimLimits claims)
    : QObject(parent), m_dealing(dealing), m_claims(claims), m_keeping(new QObject) {
    connect(&cards::phoneCards(), &cards::PhoneCards::kept, this, &Desk::follow);
    m_keeper.setObjectName(QStringLiteral("guests-keeper"));
    m_keeping->moveToThread(&m_keeper);
    m_keeper.start();
}

Desk::~Desk() {
    m_keeper.quit();
    m_keeper.wait();
    delete m_keeping;
}

void Desk::take(Route::Kind kind, const QByteArray& body, const QHostAddress& from,
                const View& view, qint64 nowMs, Reply reply, std::function<bool()> there) {
    // A refusal changed nothing and is answered at once.
    const auto keep = [this, kind, reply = std::move(reply)](const Answer& answer) {
        if (answer.status != "200 OK") return reply(answer);
        m_waiting.push_back({kind, answer, reply});
        keepSoon();
    };
    if (kind == Route::Deal)
        m_dealing.ask(body, from, nowMs, keep, std::move(there));
    else
        keep(m_claims.claim(body, from, view, nowMs));
}

// The requests that came while a write was made wait for the next one. A write that fails
// leaves the claims in memory, and the host is told: the phones go on. A card is dealt only
// once it is on disk, so that after a crash it is never dealt again to another phone.
void Desk::keepSoon() {
    if (m_writing || m_waiting.empty()) return;
    m_writing = true;
    auto batch = std::make_shared<Waiting>(std::exchange(m_waiting, {}));
    QMetaObject::invokeMethod(m_keeping, [this, batch] {
        const bool kept = cards::keepDealt();
        QMetaObject::invokeMethod(this, [this, batch, kept] {
            for (const Kept& each : *batch) answer(each, kept);
            m_writing = false;
            keepSoon();
        });
    });
}

void Desk::answer(const Kept& each, bool kept) {
    if (kept || each.kind != Route::Deal) return each.reply(each.answer);
    cards::undeal(each.answer.json["series"].toString(), each.answer.json["number"].toInt());
    each.reply(declined("503 Service Unavailable", "unsaved"));
}

void Desk::follow() {
    if (const QByteArray frames = m_feed.update(cards::phonesNow()); !frames.isEmpty())
        emit tell(frames);
}

QByteArray Desk::joining() {
    if (!m_feed.known()) m_feed.update(cards::phonesNow());
    return m_feed.joining();
}

}  // namespace guests
