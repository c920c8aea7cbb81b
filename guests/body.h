#pragma once

#include <QByteArray>

#include "guests/request.h"

// The body of a phone's POST: announced by its length, JSON, at most kMaxBodyBytes.
namespace guests {

constexpr int kMaxBodyBytes = 1024;

struct Body {
    enum State { Incomplete, Complete, Refused };
    State state = Incomplete;
    QByteArray bytes;   // once complete
    QByteArray status;  // why it was refused
};

// The body after the head of request at the start of received (the head and what followed it).
Body readBody(const Request& request, const QByteArray& received);

}  // namespace guests
