/*
 * Splits a typed broker address into its parts, or returns a default Address, whose port 0 makes
 * valid() false, when a check fails.
 */
#include "online/address.h"

#include <QUrl>

namespace online {

Address parseAddress(const QString& text, const QString& scheme, bool allowPath) {
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString given = url.scheme().toLower();
    const bool known = given == scheme || given == scheme + QLatin1Char('s');
    const bool plain = url.userInfo().isEmpty() && !url.hasQuery() && !url.hasFragment();
    const QString path = url.path();
    const bool pathOk = allowPath || path.isEmpty() || path == QLatin1String("/");
    // port() is -1 when the text names none, so this refuses a missing port too.
    if (!url.isValid() || !known || !plain || !pathOk || url.host().isEmpty() || url.port() <= 0)
        return {};
    return {given, url.host(), url.port(), allowPath ? path : QString()};
}

}  // namespace online
