#include "guests/request.h"

namespace guests {

namespace {

// The characters of a token (a method or a header name).
bool isToken(const QByteArray& text) {
    if (text.isEmpty()) return false;
    for (const char c : text) {
        const bool alnum =
            (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!alnum && !QByteArrayView("!#$%&'*+-.^_`|~").contains(c)) return false;
    }
    return true;
}

bool isVisible(const QByteArray& text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    return !text.isEmpty();
}

bool readRequestLine(const QByteArray& line, Request& request) {
    const QList<QByteArray> parts = line.split(' ');
    if (parts.size() != 3) return false;
    request.method = parts[0];
    request.target = parts[1];
    request.version = parts[2];
    return isToken(request.method) && isVisible(request.target) &&
           (request.version == "HTTP/1.1" || request.version == "HTTP/1.0");
}

bool readHeader(const QByteArray& line, Request& request) {
    const int colon = line.indexOf(':');
    if (colon <= 0) return false;
    const QByteArray name = line.left(colon);
    if (!isToken(name)) return false;
    const QByteArray value = line.mid(colon + 1).trimmed();
    for (const char c : value)
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7f) return false;
    request.headers.append({name.toLower(), value});
    return true;
}

// Whether a line of the head ends otherwise than with CR LF: a CR or an LF alone.
bool hasBareLineEnd(const QByteArray& bytes) {
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) return true;
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] != '\n') return true;
    }
    return false;
}

// Whether the start of a head already shows it is no request, before its end arrives.
bool startsWrong(const QByteArray& bytes) {
    if (hasBareLineEnd(bytes)) return true;
    const int lineEnd = bytes.indexOf("\r\n");
    if (lineEnd >= 0) {
        Request ignored;
        return !readRequestLine(bytes.left(lineEnd), ignored);
    }
    const int space = bytes.indexOf(' ');
    const QByteArray method = bytes.left(space < 0 ? bytes.size() : space);
    return !method.isEmpty() && !isToken(method);
}

}  // namespace

Head readHead(const QByteArray& bytes, Request& request) {
    const int end = bytes.indexOf("\r\n\r\n");
    if (end < 0) {
        if (startsWrong(bytes)) return Head::Malformed;
        // A head without its end is refused as soon as it cannot fit any more.
        if (bytes.size() >= kMaxHeadBytes) return Head::TooLarge;
        if (bytes.count('\n') > kMaxHeaderLines + 1) return Head::TooLarge;
        return Head::Incomplete;
    }
    if (end + 4 > kMaxHeadBytes) return Head::TooLarge;
    const QList<QByteArray> lines = bytes.left(end).split('\n');
    if (lines.size() - 1 > kMaxHeaderLines) return Head::TooLarge;
    request = {};
    for (int i = 0; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (i + 1 < lines.size()) {
            if (!line.endsWith('\r')) return Head::Malformed;
            line.chop(1);
        }
        const bool sound = i == 0 ? readRequestLine(line, request) : readHeader(line, request);
        if (!sound) return Head::Malformed;
    }
    return Head::Complete;
}

}  // namespace guests
