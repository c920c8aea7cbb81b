/*
 * Decides what a request asks for from its method and raw target alone. route() cuts the target
 * into the first path segment, compared with the retired and the current code, and the rest, which
 * names the page, the live channel, a card or a post. The rest is looked at only once the current
 * code has matched.
 */
#include "guests/routes.h"

#include "guests/accesscode.h"

namespace guests {

namespace {

// A card number as the page writes it: decimal digits without a leading zero.
int cardNumber(const QByteArray& text, int highest) {
    // Five digits at most keep toInt() far from overflow. 0 stands for no card, which route()
    // turns into NotFound.
    if (text.isEmpty() || text.size() > 5 || text.startsWith('0')) return 0;
    for (const char c : text)
        if (c < '0' || c > '9') return 0;
    const int number = text.toInt();
    return number <= highest ? number : 0;
}

}  // namespace

bool sameCode(const QByteArray& given, const QByteArray& code) {
    // A wrong length is marked here, yet the loop still runs over the whole code, taking 0 for
    // bytes that given lacks.
    unsigned difference = given.size() == code.size() ? 0 : 1;
    for (qsizetype i = 0; i < code.size(); ++i)
        difference |= unsigned(code[i] ^ (i < given.size() ? given[i] : 0));
    return difference == 0 && !code.isEmpty();
}

Route route(const Request& request, const QByteArray& code, int highestCard,
            const QByteArray& retired) {
    const bool post = request.method == "POST";
    if (request.method != "GET" && !post) return {Route::Forbidden};
    QByteArray path = request.target;
    if (const int query = path.indexOf('?'); query >= 0) path.truncate(query);
    // The search starts past the leading slash: /abc/card/12?x gives the code abc and the rest
    // card/12, while /abc without a second slash is NotFound.
    const qsizetype end = path.indexOf('/', 1);
    if (!path.startsWith('/') || end < 0) return {Route::NotFound};
    const QByteArray given = path.mid(1, end - 1);
    if (sameCode(given, retired)) return {Route::Retired};
    if (!sameCode(given, code))
        return {isAccessCode(QString::fromLatin1(given)) ? Route::WrongCode : Route::NotFound};
    const QByteArray rest = path.mid(end + 1);
    if (post)
        return {rest == "deal" ? Route::Deal : rest == "claim" ? Route::Claim : Route::Forbidden};
    if (rest.isEmpty()) return {Route::Page};
    if (rest == "live") return {Route::Live};
    if (rest.startsWith("card/"))
        if (const int number = cardNumber(rest.mid(5), highestCard)) return {Route::Card, number};
    return {Route::NotFound};
}

}  // namespace guests
