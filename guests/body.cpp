#include "guests/body.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <vector>

namespace guests {

namespace {

// A list, not one value, so that a header sent twice can be told from one sent once. Names are
// compared as they are, in lower case.
QList<QByteArray> headerValues(const Request& request, const QByteArray& name) {
    QList<QByteArray> values;
    for (const auto& [key, value] : request.headers)
        if (key == name) values << value;
    return values;
}

// Decimal digits only, no sign and no spaces: anything else is no length.
qint64 lengthOf(const QByteArray& text) {
    if (text.isEmpty() || text.size() > 6) return -1;
    for (const char c : text)
        if (c < '0' || c > '9') return -1;
    return text.toLongLong();
}

bool isJson(const QList<QByteArray>& types) {
    if (types.size() != 1) return false;
    const QByteArray type = types.first().toLower();
    return type == "application/json" || type == "application/json; charset=utf-8";
}

// Where the JSON string that opens at start ends: its closing quote.
qsizetype stringEnd(const QByteArray& json, qsizetype start) {
    qsizetype i = start + 1;
    while (i < json.size() && json[i] != '"') i += json[i] == '\\' ? 2 : 1;
    return i;
}

QString decoded(const QByteArray& quoted) {
    return QJsonDocument::fromJson('[' + quoted + ']').array().first().toString();
}

// Whether an object of the JSON text names a key twice, however it spells it: which of the two
// counts would be a guess, so such a body is refused.
bool repeatsAKey(const QByteArray& json) {
    struct Level {
        bool object;
        bool atKey;
        QSet<QString> keys;
    };
    std::vector<Level> levels;
    for (qsizetype i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (c == '{' || c == '[') {
            levels.push_back({c == '{', c == '{', {}});
        } else if ((c == '}' || c == ']') && !levels.empty()) {
            levels.pop_back();
        } else if (c == ',' && !levels.empty()) {
            levels.back().atKey = levels.back().object;
        } else if (c == '"') {
            const qsizetype end = stringEnd(json, i);
            if (!levels.empty() && levels.back().atKey) {
                Level& level = levels.back();
                level.atKey = false;
                const QString key = decoded(json.mid(i, end - i + 1));
                if (level.keys.contains(key)) return true;
                level.keys.insert(key);
            }
            i = end;
        }
    }
    return false;
}

Body refused(const QByteArray& status) {
    return {Body::Refused, {}, status};
}

}  // namespace

Body readBody(const Request& request, const QByteArray& received) {
    if (!headerValues(request, "transfer-encoding").isEmpty())
        return refused("501 Not Implemented");
    const QList<QByteArray> lengths = headerValues(request, "content-length");
    if (lengths.size() != 1) return refused("411 Length Required");
    const qint64 length = lengthOf(lengths.first());
    if (length < 0) return refused("400 Bad Request");
    if (length > kMaxBodyBytes) return refused("413 Payload Too Large");
    if (!isJson(headerValues(request, "content-type")))
        return refused("415 Unsupported Media Type");
    const qsizetype start = received.indexOf("\r\n\r\n") + 4;
    const qsizetype have = received.size() - start;
    if (have < length) return {};
    // A second request after the first is not taken.
    if (have > length) return refused("400 Bad Request");
    const QByteArray bytes = received.mid(start);
    if (!QJsonDocument::fromJson(bytes).isNull() && repeatsAKey(bytes))
        return refused("400 Bad Request");
    return {Body::Complete, bytes, {}};
}

}  // namespace guests
