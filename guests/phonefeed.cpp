#include "guests/phonefeed.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

namespace guests {

namespace {

QString answerWord(cards::Claim::Answer answer) {
    switch (answer) {
        case cards::Claim::Answer::Won:
            return QStringLiteral("won");
        case cards::Claim::Answer::Refused:
            return QStringLiteral("refused");
        case cards::Claim::Answer::Open:
            break;
    }
    return QStringLiteral("open");
}

// The blank line ends an event, and compact JSON holds no line break that could split the data
// field.
QByteArray frame(const char* event, const QJsonObject& data) {
    return QByteArray("event: ") + event +
           "\ndata: " + QJsonDocument(data).toJson(QJsonDocument::Compact) + "\n\n";
}

QByteArray claimFrame(const cards::Claim& claim) {
    return frame("claim", {{"card", claim.number},
                           {"order", claim.order},
                           {"answer", answerWord(claim.answer)},
                           {"draws", claim.draws}});
}

// Whether every claim of before is still there, as the first of now.
bool onlyAdded(const QList<cards::Claim>& before, const QList<cards::Claim>& now) {
    if (before.size() > now.size()) return false;
    // Answers are left out of the comparison: a claim going from open to won still counts as kept,
    // and update() sends it as a changed claim.
    for (qsizetype i = 0; i < before.size(); ++i)
        if (before[i].order != now[i].order || before[i].number != now[i].number) return false;
    return true;
}

}  // namespace

QByteArray PhoneFeed::update(const cards::PhonesNow& now) {
    const bool whole = !m_known || now.deck != m_now.deck || now.series != m_now.series ||
                       !onlyAdded(m_now.claims, now.claims);
    QByteArray frames;
    // From claim 1 open to claim 1 won and claim 2 open, two frames come out: the first claim
    // differs, the second is new.
    if (!whole)
        for (qsizetype i = 0; i < now.claims.size(); ++i)
            if (i >= m_now.claims.size() || !(now.claims[i] == m_now.claims[i]))
                frames += claimFrame(now.claims[i]);
    // Stored before the return, since joining() reads m_now.
    m_now = now;
    m_known = true;
    return whole ? joining() : frames;
}

QByteArray PhoneFeed::joining() const {
    QJsonArray claims;
    for (const cards::Claim& claim : m_now.claims)
        claims.append(QJsonArray{claim.number, claim.order, answerWord(claim.answer), claim.draws});
    return frame("phones", {{"series", m_now.series}, {"deck", m_now.deck}, {"claims", claims}});
}

}  // namespace guests
