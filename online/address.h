#pragma once

#include <QString>
#include <QStringList>

namespace online {

// A broker's address as typed: scheme://host:port, and for WebSockets an optional path.
struct Address {
    QString scheme;
    QString host;
    int port = 0;
    QString path;
    bool secure() const {
        return scheme == QLatin1String("mqtts") || scheme == QLatin1String("wss");
    }
    bool valid() const { return port > 0; }
};

// text read as an address of one of schemes (each plain and with "s" for TLS, such as "mqtt"
// giving mqtt:// and mqtts://); invalid without a host, a port, or with a user or a query in it.
// A path is kept only when allowPath.
Address parseAddress(const QString& text, const QString& scheme, bool allowPath);

}  // namespace online
