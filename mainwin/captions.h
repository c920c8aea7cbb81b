#pragma once

#include <QString>

// The captions of the main window's buttons. The start button's caption is the state of the number
// draw, so every feature compares against these same texts.
namespace caption {
inline const QString gameStart = QStringLiteral("ゲーム開始");
inline const QString stop = QStringLiteral("ストップ");
inline const QString selecting = QStringLiteral("選択中！");
inline const QString start = QStringLiteral("スタート");
inline const QString prizeSelect = QStringLiteral("景品選択");
inline const QString continuousOff = QStringLiteral("連続選択開始");
inline const QString continuousOn = QStringLiteral("連続選択停止");
}  // namespace caption
