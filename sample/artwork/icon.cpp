/*
 * Paints the icon in layers, from the shadow through the ball, the white disc with its number and
 * the sheen to the star in front. Positions are fixed for the 256 × 256 canvas, and the order
 * matters because each layer hides part of those below.
 */
#include "artwork.h"
#include "paint.h"

namespace artwork {

// The game's own green ball with its placeholder number, glossy, and a gold star for the prizes.
QImage icon() {
    return draw(QSize(256, 256), Qt::transparent, [](QPainter& p) {
        const QRectF ball(14, 14, 228, 228);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 50));
        p.drawEllipse(ball.translated(0, 6));
        // The gradient's centre lies up and left of the ball's own centre at 128, 128, so the
        // light seems to fall from there.
        QRadialGradient body(QPointF(96, 84), 170);
        body.setColorAt(0, QColor(0x8C, 0xD4, 0x3C));
        body.setColorAt(0.55, QColor(0x40, 0x80, 0x00));
        body.setColorAt(1, QColor(0x1E, 0x46, 0x00));
        p.setBrush(body);
        p.drawEllipse(ball);

        const QRectF face(58, 58, 140, 140);
        p.setBrush(QColor(0xFF, 0xFF, 0xFF));
        p.setPen(QPen(QColor(0x1E, 0x46, 0x00, 120), 3));
        p.drawEllipse(face);
        outlinedText(p, QStringLiteral("55"), lettering(92), face.center() + QPointF(0, 2),
                     QColor(0x2E, 0x5E, 0x00), QColor(0x2E, 0x5E, 0x00), 1.0);

        QLinearGradient gloss(0, 20, 0, 120);
        gloss.setColorAt(0, QColor(255, 255, 255, 170));
        gloss.setColorAt(1, QColor(255, 255, 255, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(gloss);
        p.drawEllipse(QRectF(52, 22, 152, 80));

        p.setPen(QPen(QColor(0xB3, 0x6B, 0x00), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(
            vertical(QRectF(170, 150, 80, 80), QColor(0xFF, 0xEE, 0x80), QColor(0xFF, 0xB3, 0x00)));
        // The side points reach to about 250, which with half the pen's width still stays inside
        // the canvas.
        p.drawPath(star(QPointF(208, 196), 44, 19));
    });
}

}  // namespace artwork
