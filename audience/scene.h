#pragma once

#include <QImage>
#include <QObject>
#include <QRegion>
#include <optional>
#include <vector>

#include "audience/ballpainter.h"
#include "audience/boardpainter.h"
#include "audience/halllayout.h"
#include "game/views.h"

namespace game {
class Game;
}

namespace audience {

// The game as the hall sees it, laid out for the target it is shown on: the ball and the board
// on the window's look, and what the stage shows over them. The picture of the look and the
// board is kept at the target's pixels: a change of the board draws only what changed into it
// and says where, and a paint copies it. The ball, whose colour changes at every spin tick, is
// laid straight onto the target.
class Scene : public QObject {
    Q_OBJECT
public:
    Scene(game::Game& game, QObject* parent);

    // The target's size in points and its pixels a point. The picture is never larger than the
    // largest screen (or 4K, if that is larger): a larger target shows it in its middle.
    void setTarget(const QSize& size, qreal ratio);
    // The layout in the target's pixels.
    const HallLayout& layout() const { return m_layout; }
    // Where the picture lies in the target, in its pixels.
    QRect picture() const { return QRect(m_at, m_frame.size()); }
    qreal ratio() const { return m_ratio; }
    // Paints what lies within dirty, in points.
    void paint(QPainter& painter, const QRegion& dirty);
    // Lets go of everything drawn for the target.
    void releaseDrawings();
    // The pixels kept for the target, in bytes.
    qint64 heldBytes() const;

signals:
    // A part of the target changed, in points.
    void changed(const QRegion& area);

private:
    void follow();
    void rebuild();
    void ballChanged();
    void boardChanged();
    QRgb ground(int y) const;
    void fillGround(const QRect& area);
    void drawBoard();
    std::optional<QRegion> drawOneCell(const std::vector<game::Drawn>& drawn);
    void redrawCell(int number, const std::optional<QColor>& fill);
    void announce(const QRegion& pixels);

    game::Game& m_game;
    QSize m_size;
    qreal m_ratio = 1;
    QSize m_pixels;
    QPoint m_at;
    QImage m_frame;
    QImage m_metal;
    QImage m_boardPicture;
    qint64 m_boardPictureOf = 0;
    HallLayout m_layout;
    PrizePictures m_pictures;
    BallPainter m_ball{m_pictures};
    BoardPainter m_board;
    std::vector<game::Drawn> m_drawn;
    bool m_checked = false;
    int m_max = 0;
};

}  // namespace audience
