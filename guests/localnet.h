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

// Whether a phone on the same network can use address in a page's address: not loopback, and
// not an IPv6 link-local address, which browsers cannot take.
bool reachesPhones(const QHostAddress& address);

// Of the addresses listened on, those that reach phones, IPv4 first.
QList<QHostAddress> phoneAddresses(const QList<QHostAddress>& listening);

// http://address:port/code/ with an IPv6 address in brackets.
QString pageUrl(const QHostAddress& address, quint16 port, const QString& code);

}  // namespace guests
