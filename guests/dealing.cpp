#include "guests/dealing.h"

#include <QJsonDocument>

#include "cards/dealt.h"
#include "guests/card.h"

namespace guests {

Answer Dealing::deal(const QByteArray& body, const QHostAddress& from, qint64 nowMs) {
    const QJsonDocument asked = QJsonDocument::fromJson(body);
    if (!asked.isObject() || !asked.object().isEmpty())
        return refusal("400 Bad Request", QStringLiteral("リクエストが正しくありません。"));
    if (m_dealtTo.value(from) >= m_limits.cardsPerAddress)
        return refusal("429 Too Many Requests",
                       QStringLiteral("このスマートフォンにはもうカードを配れません。"
                                      "係の人に声をかけてください。"));
    if (!m_rate.admit(from, nowMs))
        return refusal("429 Too Many Requests", QStringLiteral("少し待ってからもう一度どうぞ。"));
    const cards::Dealt dealt = cards::dealToPhone();
    if (dealt.number == 0) return refusal("409 Conflict", dealt.refused);
    ++m_dealtTo[from];
    QJsonObject card = QJsonDocument::fromJson(cardJson(dealt.series, dealt.number)).object();
    card["token"] = QString::fromLatin1(dealt.token);
    card["deck"] = dealt.deck;
    return {"200 OK", card};
}

}  // namespace guests
