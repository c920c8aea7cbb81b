#pragma once

#include <QImage>
#include <QObject>
#include <QRegion>
#include <optional>
#include <vector>

#include "audience/ballpainter.h"
#include "audience/boardpainter.h"
#include "audience/halllayout.h"
#include "audience/workers.h"
#include "game/views.h"

namespace game {
class Game;
}

namespace audience {

// The game as the hall sees it, laid out for the target it is shown on: the ball and the board
// on the window's look, and what the stage shows over them, drawn straight onto the target's
// pixels. Nothing of the window's size is kept: the target keeps what it shows, so a change
// says only where it is, and a paint draws the look, the discs and the ball of that part anew.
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
    QRect picture() const { return QRect(m_at, m_shown); }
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
    void prepareBoard();
    void placeCells();
    std::optional<QRegion> oneCellChanged(const std::vector<game::Drawn>& drawn) const;
    void announce(const QRegion& pixels);
    void paintPixels(QPainter& painter, QImage& target, const QRegion& pixels);
    void paintThroughTile(QPainter& painter, const QRegion& pixels);
    void paintLook(QPainter& painter, QImage& target, const QPoint& offset, const QRegion& look);
    std::vector<int> bandTops(const QRect& rows, int bands) const;
    void paintPart(QPainter& painter, QImage& target, const QPoint& offset,
                   const QRect& part) const;
    void fillGround(QImage& target, const QPoint& offset, const QRect& area) const;
    void drawCells(QPainter& painter, const QRect& area) const;

    game::Game& m_game;
    QSize m_size;
    qreal m_ratio = 1;
    QSize m_pixels;
    QPoint m_at;
    QSize m_shown;
    // The look's shade of each row of the picture, one pixel wide.
    QImage m_ground;
    game::Look m_groundOf;
    QImage m_boardPicture;
    qint64 m_boardPictureOf = 0;
    HallLayout m_layout;
    PrizePictures m_pictures;
    Workers m_workers;
    BallPainter m_ball{m_pictures, m_workers};
    BoardPainter m_board;
    std::vector<game::Drawn> m_drawn;
    std::vector<BoardCell> m_cells;
    bool m_checked = false;
    int m_max = 0;
};

}  // namespace audience
