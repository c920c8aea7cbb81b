#pragma once

class QWidget;

namespace cards {

// The 拡張設定 page of the cards: the series in use and how many of it were printed, a new series
// or one printed elsewhere (each asked first), and the pattern of play.
QWidget* makeSeriesPage();

}  // namespace cards
