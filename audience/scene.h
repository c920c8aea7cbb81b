#pragma once

#include <QImage>
#include <QObject>
#include <QRectF>
#include <QTransform>

#include "audience/ballpainter.h"
#include "audience/boardpainter.h"

namespace game {
class Game;
}

namespace audience {

// The game as the audience sees it: the ball and the whole board on the window's look, drawn
// from the main window's state at whatever size the target has. It follows the game's events
// and says which part of the game changed.
class Scene : public QObject {
    Q_OBJECT
public:
    Scene(game::Game& game, QObject* parent);

    // The game's rectangle in the main window's layout: the ball and the board with a margin.
    QRectF game() const;
    // From the layout to a target of the given size: uniform, filling it, centred.
    QTransform toTarget(const QSize& target) const;
    // Draws what lies within dirty of a target of the given size.
    void paint(QPainter& painter, const QSize& target, const QRect& dirty);
    // Lets go of the drawings kept for the last target.
    void releaseDrawings();

signals:
    // A part of the game changed, in layout coordinates; a null rectangle means everything.
    void changed(const QRectF& area);

private:
    void follow();
    void boardChanged();
    void paintLook(QPainter& painter, const QSize& target, const QRect& dirty);

    game::Game& m_game;
    BallPainter m_ball;
    BoardPainter m_board;
    QImage m_metal;
};

}  // namespace audience
