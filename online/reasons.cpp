#include "online/reasons.h"

#include <mosquitto.h>
#include <mqtt_protocol.h>

#include <system_error>

namespace online::reasons {

namespace {

QString told(const QString& known, const QString& words) {
    if (known.isEmpty()) return words;
    if (words.isEmpty()) return known;
    return known + QStringLiteral("（") + words + QStringLiteral("）");
}

QString ofError(int error) {
    switch (std::errc(error)) {
        case std::errc::connection_refused:
            return QStringLiteral("ブローカーに接続を断られました");
        case std::errc::timed_out:
            return QStringLiteral("ブローカーから応答がありません");
        case std::errc::host_unreachable:
        case std::errc::network_unreachable:
        case std::errc::network_down:
            return QStringLiteral("ブローカーまでネットワークが届きません");
        case std::errc::connection_reset:
            return QStringLiteral("ブローカーとの接続が切れました");
        default:
            return {};
    }
}

}  // namespace

QString ofResult(int result, int error, const QString& words) {
    switch (result) {
        case MOSQ_ERR_ERRNO:
            return told(ofError(error), words);
        case MOSQ_ERR_NOMEM:
            return told(QStringLiteral("メモリーが足りません"), words);
        case MOSQ_ERR_PROTOCOL:
            return told(QStringLiteral("ブローカーとのやり取りが MQTT の決まりに合いません"),
                        words);
        case MOSQ_ERR_NO_CONN:
        case MOSQ_ERR_CONN_LOST:
            return told(QStringLiteral("ブローカーとの接続が切れました"), words);
        case MOSQ_ERR_CONN_REFUSED:
            return told(QStringLiteral("ブローカーに接続を断られました"), words);
        case MOSQ_ERR_TLS:
            return told(QStringLiteral("TLS の接続ができません。証明書を確かめてください"), words);
        case MOSQ_ERR_AUTH:
            return told(QStringLiteral("ユーザー名かパスワードが違います"), words);
        case MOSQ_ERR_ACL_DENIED:
            return told(QStringLiteral("ブローカーに許可されていません"), words);
        case MOSQ_ERR_EAI:
        case MOSQ_ERR_LOOKUP:
            return told(QStringLiteral("ブローカーの名前が見つかりません"), words);
        case MOSQ_ERR_KEEPALIVE:
            return told(QStringLiteral("ブローカーから応答がなくなりました"), words);
        default:
            return words;
    }
}

QString ofRefusal(int code, const QString& words) {
    switch (code) {
        case CONNACK_REFUSED_PROTOCOL_VERSION:
            return told(QStringLiteral("ブローカーが MQTT 3.1.1 に対応していません"), words);
        case CONNACK_REFUSED_IDENTIFIER_REJECTED:
            return told(QStringLiteral("ブローカーにクライアント ID を断られました"), words);
        case CONNACK_REFUSED_SERVER_UNAVAILABLE:
            return told(QStringLiteral("ブローカーが今は使えません"), words);
        case CONNACK_REFUSED_BAD_USERNAME_PASSWORD:
            return told(QStringLiteral("ユーザー名かパスワードが違います"), words);
        case CONNACK_REFUSED_NOT_AUTHORIZED:
            return told(QStringLiteral("ユーザー名かパスワードが認められません"), words);
        default:
            return words;
    }
}

}  // namespace online::reasons
