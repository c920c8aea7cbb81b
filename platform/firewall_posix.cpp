/*
 * Gives an empty notice, as there is nothing to allow here.
 */
#include "platform/firewall.h"

QString firewallNotice() {
    return {};
}
