#pragma once

#include <QString>

#include "online/address.h"

// What 拡張設定 → オンライン配信 keeps in korimbo.ini ([online]). The publishing password is not
// among them: it lives in the keyring.
namespace online {

struct Setup {
    bool on = false;
    QString broker;        // mqtt:// or mqtts:// with a port, for Korimbo
    QString user;          // the publishing user
    QString socket;        // ws:// or wss:// with a port, for the page
    QString pageUser;      // the read-only user, public by design
    QString pagePassword;  // its password, public by design
    QString pageUrl;       // where the host puts the written page
    bool onAudience = false;

    Address brokerAddress() const { return parseAddress(broker, QStringLiteral("mqtt"), false); }
    Address socketAddress() const { return parseAddress(socket, QStringLiteral("ws"), true); }
    // The keyring's name for the publishing password.
    QString account() const;
};

Setup setup();

// The keys of korimbo.ini.
namespace key {
inline const QString on = QStringLiteral("online/on");
inline const QString broker = QStringLiteral("online/broker");
inline const QString user = QStringLiteral("online/user");
inline const QString socket = QStringLiteral("online/socket");
inline const QString pageUser = QStringLiteral("online/pageUser");
inline const QString pagePassword = QStringLiteral("online/pagePassword");
inline const QString pageUrl = QStringLiteral("online/pageUrl");
inline const QString onAudience = QStringLiteral("online/onAudience");
}  // namespace key

}  // namespace online
