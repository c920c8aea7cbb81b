#pragma once

#include <QByteArray>
#include <QList>
#include <utility>

// The head of one HTTP/1.x request, read from bytes as they arrive from a guest's phone.
namespace guests {

constexpr int kMaxHeadBytes = 8192;
constexpr int kMaxHeaderLines = 64;

struct Request {
    QByteArray method;
    QByteArray target;
    QByteArray version;
    QList<std::pair<QByteArray, QByteArray>> headers;  // names in lower case
};

enum class Head {
    Incomplete,  // more bytes may finish it
    Complete,
    Malformed,
    TooLarge,  // longer than kMaxHeadBytes, or more than kMaxHeaderLines header lines
};

// Reads the request head at the start of bytes into request.
Head readHead(const QByteArray& bytes, Request& request);

}  // namespace guests
