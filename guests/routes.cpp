#include "guests/routes.h"

namespace guests {

namespace {

// A card number as the page writes it: decimal digits without a leading zero.
int cardNumber(const QByteArray& text, int highest) {
    if (text.isEmpty() || text.size() > 5 || text.startsWith('0')) return 0;
    for (const char c : text)
        if (c < '0' || c > '9') return 0;
    const int number = text.toInt();
    return number <= highest ? number : 0;
}

}  // namespace

Route route(const Request& request, const QByteArray& code, int highestCard) {
    if (request.method != "GET") return {Route::Forbidden};
    QByteArray path = request.target;
    if (const int query = path.indexOf('?'); query >= 0) path.truncate(query);
    const QByteArray base = '/' + code + '/';
    if (code.isEmpty() || !path.startsWith(base)) return {Route::NotFound};
    const QByteArray rest = path.mid(base.size());
    if (rest.isEmpty()) return {Route::Page};
    if (rest == "live") return {Route::Live};
    if (rest.startsWith("card/"))
        if (const int number = cardNumber(rest.mid(5), highestCard)) return {Route::Card, number};
    return {Route::NotFound};
}

}  // namespace guests
