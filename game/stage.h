#pragma once

#include <QObject>
#include <QRectF>
#include <QSizeF>
#include <functional>
#include <map>

class QPainter;

namespace game {

// Draws over the game on the hall screen. area is the game's rectangle in the target's own
// pixels; draw there at that resolution (text and lines, not a scaled-up picture of them).
using OverlayPainter = std::function<void(QPainter& painter, const QRectF& area)>;

// What is shown over the game on the hall screen. Each piece has one owner, who alone shows and
// hides it, so no extra takes another's off the screen.
class Stage : public QObject {
    Q_OBJECT
public:
    // Drawn in this order: a later piece lies over an earlier one.
    enum class Piece { Invitation, OnlineInvitation, Card, Room };

    using QObject::QObject;

    void show(Piece piece, OverlayPainter draw);
    void hide(Piece piece);
    bool shows(Piece piece) const { return m_pieces.count(piece) != 0; }
    // Paints every piece, the lowest first.
    void paint(QPainter& painter, const QRectF& area) const;
    bool empty() const { return m_pieces.empty(); }

    // Room on the hall screen that covers nothing of the game, for a piece that must hide no
    // disc: the piece asks for a share of the screen's height, the hall screen lays the game out
    // round the largest share asked and says where the room is, in the area's own pixels. A
    // piece's ask ends when it is hidden.
    void askRoom(Piece piece, qreal heightShare);
    qreal roomAsked() const;
    QRectF room() const { return m_room; }
    void setRoom(const QRectF& room) { m_room = room; }
    // The same in the top right corner of the board, for a short text: the piece asks for a
    // width and a height, each a share of the screen's height.
    void askCorner(Piece piece, const QSizeF& heightShares);
    QSizeF cornerAsked() const;
    QRectF corner() const { return m_corner; }
    void setCorner(const QRectF& corner) { m_corner = corner; }

    // Whether the hall screen is open; its owner keeps this up to date.
    bool screenOpen() const { return m_screenOpen; }
    void setScreenOpen(bool open);
    // Asks for the hall screen to open, for a piece that must be seen now.
    void requestScreen() { emit screenRequested(); }

signals:
    void changed();
    void roomAskedChanged();
    void screenOpenChanged(bool open);
    void screenRequested();

private:
    std::map<Piece, OverlayPainter> m_pieces;
    std::map<Piece, qreal> m_rooms;
    std::map<Piece, QSizeF> m_corners;
    QRectF m_room;
    QRectF m_corner;
    bool m_screenOpen = false;
};

}  // namespace game
