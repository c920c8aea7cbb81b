#pragma once

class QWidget;

namespace online {

class Service;

// The オンライン配信 page of 拡張設定: the switch, the broker for Korimbo and for the page, the
// users, the event's topic, the state of the connection and the page to write.
QWidget* makeSettingsPage(Service* service);

}  // namespace online
