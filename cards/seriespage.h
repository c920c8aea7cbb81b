#pragma once

class QWidget;
namespace game {
class Game;
}

namespace cards {

// The 拡張設定 page of the cards: the series in use and how many of it were printed, a new series
// or one printed elsewhere (each asked first), the pattern of play, and the cards of the hall.
QWidget* makeSeriesPage(const game::Game& game);

}  // namespace cards
