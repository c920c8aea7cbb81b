#pragma once

#include <QString>

namespace game {
class Game;
}

namespace online {

struct Setup;

// The guests' page as one HTML file with the MQTT client built in, following topic through the
// broker's WebSockets with the read-only user; empty when the setup has no WebSocket address.
QString onlinePage(const Setup& setup, const QString& topic);

// 「オンライン用ページを書き出す...」: asks where, writes the page there and says how it went.
void writeOnlinePage();

}  // namespace online
