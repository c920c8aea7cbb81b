#pragma once

#include <QString>

// What the host must allow for phones to reach a page the program serves, in one paragraph; empty
// where the system asks nothing (Linux's desktops start with no firewall in the way).
QString firewallNotice();
