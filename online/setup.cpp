/*
 * Turns the kept online settings into a Setup by value, so a change made later shows only in a
 * Setup read afterwards.
 */
#include "online/setup.h"

#include "extras/extrasettings.h"

namespace online {

QString Setup::account() const {
    const Address address = brokerAddress();
    return QStringLiteral("%1@%2").arg(user, address.host);
}

Setup setup() {
    Setup kept;
    kept.on = extras::flag(key::on, false);
    kept.broker = extras::text(key::broker).trimmed();
    kept.user = extras::text(key::user).trimmed();
    kept.socket = extras::text(key::socket).trimmed();
    kept.pageUser = extras::text(key::pageUser).trimmed();
    // Left untrimmed, unlike the other texts: a space at either end may belong to the password.
    kept.pagePassword = extras::text(key::pagePassword);
    kept.pageUrl = extras::text(key::pageUrl).trimmed();
    kept.onAudience = extras::flag(key::onAudience, false);
    return kept;
}

}  // namespace online
