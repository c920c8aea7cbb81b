/*
 * Checks the body of a POST against its headers before any of it is used. readBody gathers the
 * values of each header it needs, settles the announced length, then the type, and only then
 * compares that length with the bytes received. The result tells the caller to wait, to answer
 * with a status or to read the bytes.
 */
#include "guests/body.h"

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
    // The head must be complete in received: start is the first byte after its blank line.
    const qsizetype start = received.indexOf("\r\n\r\n") + 4;
    const qsizetype have = received.size() - start;
    if (have < length) return {};
    // A second request after the first is not taken.
    if (have > length) return refused("400 Bad Request");
    return {Body::Complete, received.mid(start), {}};
}

}  // namespace guests
