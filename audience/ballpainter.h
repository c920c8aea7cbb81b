#pragma once

#include <QImage>
#include <QRect>
#include <QTransform>

class QPainter;

namespace game {
struct Ball;
}

// Draws the ball with everything on it (the number or message, the prize picture and text, the
// 大当たり banner) from the main window's ball, at the scale of a transform from the ball's own
// pixels to the target's.
namespace audience {

// A bitmap of the ball (the prize picture, the banner) scaled smoothly to the target, kept while
// neither the bitmap nor the scale changes: scaling it at every tick would slow the spin.
class ScaledPicture {
public:
    // Draws picture at its own size from the top left of area, cut at area's edge.
    void draw(QPainter& painter, const QTransform& toTarget, const QRect& area,
              const QImage& picture);

private:
    QImage m_source;
    QImage m_scaled;
    QRect m_at;
    QTransform m_for;
};

class BallPainter {
public:
    void paint(QPainter& painter, const QTransform& toTarget, const game::Ball& ball);

private:
    // The highlight never follows the ball's colour, so it is kept per scale.
    const QImage& shine(const QTransform& toTarget, const QRect& at, const QSizeF& ball,
                        qreal ratio);

    QImage m_shine;
    QTransform m_shineFor;
    ScaledPicture m_picture;
    ScaledPicture m_banner;
};

}  // namespace audience
