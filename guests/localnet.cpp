/*
 * Sorts IP addresses by where they can be used. The subnet test in isLocalNetwork() filters the
 * interface addresses that localAddresses() collects; phoneAddresses() then narrows a listened-on
 * list to those that can stand in the address pageUrl() builds.
 */
#include "guests/localnet.h"

#include <QNetworkInterface>

namespace guests {

namespace {

bool inAny(const QHostAddress& address, std::initializer_list<const char*> subnets) {
    for (const char* subnet : subnets)
        if (address.isInSubnet(QHostAddress::parseSubnet(QLatin1String(subnet)))) return true;
    return false;
}

}  // namespace

bool isLocalNetwork(const QHostAddress& address) {
    bool mapped = false;
    const quint32 ipv4 = address.toIPv4Address(&mapped);
    if (mapped)
        return inAny(QHostAddress(ipv4), {"127.0.0.0/8", "10.0.0.0/8", "172.16.0.0/12",
                                          "192.168.0.0/16", "169.254.0.0/16"});
    // A null address has neither protocol and ends here.
    if (address.protocol() != QAbstractSocket::IPv6Protocol) return false;
    return address.isLoopback() || inAny(address, {"fc00::/7", "fe80::/10"});
}

QList<QHostAddress> localAddresses() {
    QList<QHostAddress> found, loopback;
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        if (!interface.flags().testFlag(QNetworkInterface::IsUp)) continue;
        for (const QNetworkAddressEntry& entry : interface.addressEntries()) {
            const QHostAddress address = entry.ip();
            if (!isLocalNetwork(address)) continue;
            (address.isLoopback() ? loopback : found) << address;
        }
    }
    return found + loopback;
}

bool reachesPhones(const QHostAddress& address) {
    return !address.isLoopback() &&
           !(address.protocol() == QAbstractSocket::IPv6Protocol &&
             address.isInSubnet(QHostAddress(QStringLiteral("fe80::")), 10));
}

QList<QHostAddress> phoneAddresses(const QList<QHostAddress>& listening) {
    // Two lists keep the order of listening within each family.
    QList<QHostAddress> ipv4, ipv6;
    for (const QHostAddress& address : listening)
        if (reachesPhones(address))
            (address.protocol() == QAbstractSocket::IPv4Protocol ? ipv4 : ipv6) << address;
    return ipv4 + ipv6;
}

QString pageUrl(const QHostAddress& address, quint16 port, const QString& code) {
    QString host = address.toString();
    // Without brackets the colons inside fd00::1 would run into the one before the port.
    if (address.protocol() == QAbstractSocket::IPv6Protocol) host = '[' + host + ']';
    return QStringLiteral("http://%1:%2/%3/").arg(host).arg(port).arg(code);
}

}  // namespace guests
