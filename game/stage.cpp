#include "game/stage.h"

#include <algorithm>

namespace game {

void Stage::show(Piece piece, OverlayPainter draw) {
    m_pieces[piece] = std::move(draw);
    emit changed();
}

void Stage::hide(Piece piece) {
    askRoom(piece, 0);
    askCorner(piece, {});
    if (m_pieces.erase(piece) != 0) emit changed();
}

void Stage::askRoom(Piece piece, qreal heightShare) {
    const qreal before = roomAsked();
    if (heightShare > 0)
        m_rooms[piece] = heightShare;
    else
        m_rooms.erase(piece);
    // Only the largest share matters: with 0.2 and 0.3 asked, dropping the 0.2 leaves 0.3 and
    // sends nothing, while dropping the 0.3 does.
    if (roomAsked() != before) emit roomAskedChanged();
}

qreal Stage::roomAsked() const {
    qreal largest = 0;
    for (const auto& [piece, share] : m_rooms) largest = std::max(largest, share);
    return largest;
}

void Stage::askCorner(Piece piece, const QSizeF& heightShares) {
    const QSizeF before = cornerAsked();
    if (heightShares.isEmpty())
        m_corners.erase(piece);
    else
        m_corners[piece] = heightShares;
    if (cornerAsked() != before) emit roomAskedChanged();
}

QSizeF Stage::cornerAsked() const {
    QSizeF largest;
    for (const auto& [piece, shares] : m_corners) largest = largest.expandedTo(shares);
    return largest;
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
