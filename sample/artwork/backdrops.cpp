/*
 * Draws two tall pictures, pale blossoms and a night sky, by scattering shapes over a vertical
 * gradient. Each picture has its own generator with a fixed seed, so a rerun of the program gives
 * the same picture. Each call to unit takes the next number, so adding or moving one changes
 * everything drawn after it.
 */
#include <cmath>
#include <numbers>
#include <random>

#include "artwork.h"
#include "paint.h"

namespace artwork {

namespace {

constexpr QSize kBoardSize(335, 803);

// One petal is built with its base at the origin and its tip pointing up; turning the painter by
// 72 degrees after each of five drawings closes the flower around at.
void blossom(QPainter& p, QPointF at, double radius, double angle, const QColor& colour) {
    QPainterPath petal;
    petal.moveTo(0, 0);
    petal.cubicTo(-radius * 0.55, -radius * 0.35, -radius * 0.5, -radius * 0.95, -radius * 0.14,
                  -radius);
    // Dipping to 0.82 of the radius between two points near the full radius cuts the notch in the
    // petal's tip.
    petal.lineTo(0, -radius * 0.82);
    petal.lineTo(radius * 0.14, -radius);
    petal.cubicTo(radius * 0.5, -radius * 0.95, radius * 0.55, -radius * 0.35, 0, 0);
    // Without the save and restore, the shift and the turns would carry over to the next blossom.
    p.save();
    p.translate(at);
    p.rotate(angle);
    p.setBrush(colour);
    for (int i = 0; i < 5; ++i) {
        p.drawPath(petal);
        p.rotate(72);
    }
    p.restore();
}

// Pale cherry blossoms drifting over a blush gradient.
QImage sakura() {
    return draw(kBoardSize, Qt::white, [](QPainter& p) {
        p.fillRect(
            QRect(QPoint(0, 0), kBoardSize),
            vertical(QRectF(0, 0, 335, 803), QColor(0xFF, 0xF3, 0xF6), QColor(0xFB, 0xD9, 0xE4)));
        std::mt19937 engine(3);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 46; ++i) {
            const QPointF at(unit(engine) * 335, unit(engine) * 803);
            const double radius = 8 + unit(engine) * 18;
            // The alpha runs from 26 to about 55 of 255, so overlapping blossoms stay faint.
            const QColor colour(0xF4, 0x9A, 0xB6, 26 + int(unit(engine) * 30));
            // A turn of up to 72 degrees covers all positions, as five equal petals look the same
            // again after that.
            blossom(p, at, radius, unit(engine) * 72, colour);
        }
    });
}

// A deep night sky with faint stars and soft lights.
QImage starryNight() {
    return draw(kBoardSize, Qt::black, [](QPainter& p) {
        p.fillRect(
            QRect(QPoint(0, 0), kBoardSize),
            vertical(QRectF(0, 0, 335, 803), QColor(0x12, 0x1A, 0x3C), QColor(0x3A, 0x1E, 0x52)));
        std::mt19937 engine(5);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 14; ++i) {
            const QPointF at(unit(engine) * 335, unit(engine) * 803);
            const double radius = 20 + unit(engine) * 50;
            QRadialGradient light(at, radius);
            light.setColorAt(0, QColor(0x8C, 0x9C, 0xFF, 34));
            // The same colour at alpha 0 lets the light fade out at the rim without a visible
            // edge.
            light.setColorAt(1, QColor(0x8C, 0x9C, 0xFF, 0));
            p.setBrush(light);
            p.drawEllipse(at, radius, radius);
        }
        for (int i = 0; i < 160; ++i) {
            const QPointF at(unit(engine) * 335, unit(engine) * 803);
            // The product of two random numbers leans towards zero, so small stars are the more
            // common: the radius lies between 0.5 and 2.1 and averages 0.9.
            const double size = 0.5 + unit(engine) * unit(engine) * 1.6;
            p.setBrush(QColor(255, 255, 255, 60 + int(unit(engine) * 110)));
            p.drawEllipse(at, size, size);
        }
        p.setBrush(QColor(0xFF, 0xF0, 0xC0, 90));
        for (int i = 0; i < 9; ++i) {
            const QPointF at(unit(engine) * 335, unit(engine) * 803);
            const double size = 3 + unit(engine) * 3;
            p.drawPath(star(at, size, size * 0.38));
        }
    });
}

}  // namespace

std::vector<Backdrop> backdrops() {
    return {
        {QStringLiteral("桜.jpg"), sakura()},
        {QStringLiteral("星空.jpg"), starryNight()},
    };
}

}  // namespace artwork
