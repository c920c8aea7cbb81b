#pragma once

class QWidget;

namespace cards {

// The 拡張設定 page of the cards: the series code, which can be changed there.
QWidget* makeSeriesPage();

}  // namespace cards
