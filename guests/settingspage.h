#pragma once

class QWidget;

namespace guests {

class GuestService;

// The 参加者用ページ page of 拡張設定: the switch, the port, the address as text and as a QR code.
QWidget* makeSettingsPage(GuestService* service);

}  // namespace guests
