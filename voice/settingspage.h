#pragma once

class QWidget;

namespace voice {

class Speaker;

// The 読み上げ page of 拡張設定: the switches, and the voice, rate and volume the engine offers.
QWidget* settingsPage(Speaker& speaker);

}  // namespace voice
