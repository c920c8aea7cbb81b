#pragma once

#include <QImage>
#include <QRect>
#include <QTransform>

class MainWin;
class QPainter;

// Draws the ball with everything on it (the number or message, the prize picture and text, the
// 大当たり banner) from the main window's ball, at the scale of a transform from the ball's own
// pixels to the target's.
namespace audience {

class BallPainter {
public:
    void paint(QPainter& painter, const QTransform& toTarget, const MainWin& window);

private:
    // The highlight never follows the ball's colour, so it is kept per scale.
    const QImage& shine(const QTransform& toTarget, const QRect& at, const QSizeF& ball,
                        qreal ratio);

    QImage m_shine;
    QTransform m_shineFor;
};

}  // namespace audience
