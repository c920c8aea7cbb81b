#pragma once

#include <QByteArray>

#include "guests/request.h"

// What a request asks for. The target is compared as it stands, never decoded or resolved, so
// nothing a guest sends can name a file.
namespace guests {

struct Route {
    enum Kind { Page, Live, Card, NotFound, Forbidden, WrongCode, Retired, Deal, Claim };
    Kind kind = NotFound;
    int card = 0;  // the card number of a Card route
};

// A GET of /code/, /code/live or /code/card/N (N from 1 to highestCard), a POST of /code/deal or
// /code/claim; any other method, or a POST of another target behind the code, is Forbidden; a
// target that starts with the code it replaced Retired, with another code WrongCode, any other
// target NotFound.
Route route(const Request& request, const QByteArray& code, int highestCard,
            const QByteArray& retired = {});

// Whether given is code, in a time that depends on their lengths alone.
bool sameCode(const QByteArray& given, const QByteArray& code);

}  // namespace guests
