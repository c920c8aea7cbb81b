#pragma once

#include <QHostAddress>
#include <QList>

// The machine's local networks: the only places guests may come from and the server listens on.
namespace guests {

// Loopback, the private ranges and link-local, in IPv4 and IPv6 (an IPv4 address written as IPv6
// counts as itself).
bool isLocalNetwork(const QHostAddress& address);

// The addresses of the interfaces that are up and lie on a local network, loopback last.
QList<QHostAddress> localAddresses();

// The address to give guests: the first one that is not loopback, else loopback.
QHostAddress guestAddress(const QList<QHostAddress>& listening);

// http://address:port/code/ with an IPv6 address in brackets.
QString pageUrl(const QHostAddress& address, quint16 port, const QString& code);

}  // namespace guests
