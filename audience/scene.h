#pragma once

#include <QImage>
#include <QObject>
#include <QRectF>
#include <QTransform>

#include "audience/audience.h"
#include "audience/ballpainter.h"
#include "audience/boardpainter.h"

class MainWin;

namespace audience {

// The game as the audience sees it: the ball and the whole board on the window's look, drawn
// from the main window's state at whatever size the target has. It follows the game's events
// and says which part of the game changed.
class Scene : public QObject {
    Q_OBJECT
public:
    Scene(MainWin* window, QObject* parent);

    // The game's rectangle in the main window's layout: the ball and the board with a margin.
    QRectF game() const;
    // From the layout to a target of the given size: uniform, filling it, centred.
    QTransform toTarget(const QSize& target) const;
    // Draws what lies within dirty of a target of the given size.
    void paint(QPainter& painter, const QSize& target, const QRect& dirty);
    // Lets go of the drawings kept for the last target.
    void releaseDrawings();

    bool numberCheckShown() const { return m_numberCheck; }
    void showOverlay(OverlayPainter draw);
    void hideOverlay();

signals:
    // A part of the game changed, in layout coordinates; a null rectangle means everything.
    void changed(const QRectF& area);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();
    void boardChanged();
    void paintLook(QPainter& painter, const QSize& target, const QRect& dirty);

    MainWin* m_window;
    BallPainter m_ball;
    BoardPainter m_board;
    bool m_numberCheck = false;
    OverlayPainter m_overlay;
    bool m_usesColour = false;
    QColor m_colour;
    QImage m_metal;
};

}  // namespace audience
