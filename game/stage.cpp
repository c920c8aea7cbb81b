#include "game/stage.h"

namespace game {

void Stage::show(Piece piece, OverlayPainter draw) {
    m_pieces[piece] = std::move(draw);
    emit changed();
}

void Stage::hide(Piece piece) {
    if (m_pieces.erase(piece) != 0) emit changed();
}

void Stage::paint(QPainter& painter, const QRectF& area) const {
    for (const auto& [piece, draw] : m_pieces) draw(painter, area);
}

void Stage::setScreenOpen(bool open) {
    if (m_screenOpen == open) return;
    m_screenOpen = open;
    emit screenOpenChanged(open);
}

}  // namespace game
