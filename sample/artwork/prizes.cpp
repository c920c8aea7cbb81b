/*
 * Paints the prize pictures entirely in code, with each picture built back to front so that later
 * shapes cover earlier ones. A picture function passes a lambda to draw, which supplies the
 * painter, and the lambda calls small helpers for repeated motifs such as flowers, clouds and
 * cards. Most pictures begin with the shared stage backdrop, while the travel ticket paints its
 * own sky. Helpers that move, turn or scale the painter wrap that in save and restore, so the next
 * shape starts from the picture's own coordinates. At the end prizes pairs each finished image
 * with a file name.
 */
#include <cmath>
#include <numbers>

#include "artwork.h"
#include "paint.h"

namespace artwork {

namespace {

// The pictures place their shapes with plain numbers chosen for this size, so changing it crops or
// leaves gaps instead of rescaling anything.
constexpr QSize kPrizeSize(280, 200);

// A soft spot-lit backdrop with faint rays, shared by every prize, in the prize's own colours.
void stage(QPainter& p, const QColor& light, const QColor& dark) {
    // The farthest corners are about 178 units from the centre, just inside the radius of 190, so
    // they come close to the dark colour without a flat rim showing.
    QRadialGradient glow(QPointF(140, 90), 190);
    glow.setColorAt(0, light);
    glow.setColorAt(1, dark);
    p.fillRect(QRect(QPoint(0, 0), kPrizeSize), glow);
    p.save();
    p.translate(140, 90);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 28));
    // Each ray is about 8 degrees wide and the painter turns 22.5 degrees per pass, which leaves a
    // gap of backdrop between neighbours. The rays are 260 long, past the farthest corner, so
    // their blunt ends stay outside the picture.
    for (int i = 0; i < 16; ++i) {
        p.drawPolygon(QPolygonF({QPointF(0, 0), QPointF(-18, -260), QPointF(18, -260)}));
        p.rotate(360.0 / 16);
    }
    p.restore();
}

void floorShadow(QPainter& p, const QRectF& rect) {
    QRadialGradient shade(rect.center(), rect.width() / 2);
    shade.setColorAt(0, QColor(0, 0, 0, 70));
    shade.setColorAt(1, QColor(0, 0, 0, 0));
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.translate(rect.center());
    p.scale(1.0, rect.height() / rect.width());
    p.drawEllipse(QPointF(0, 0), rect.width() / 2, rect.width() / 2);
    p.restore();
}

// Dots sit on a 28-unit grid with odd rows pushed along by half a step. Columns reach x = 280 and
// rows y = 196, which is just enough to cover the picture.
void polkaDots(QPainter& p, const QColor& colour) {
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 11; ++column)
            p.drawEllipse(QPointF(column * 28 + (row % 2) * 14, row * 28), 4, 4);
    p.restore();
}

// The berry is modelled around the origin, from leaf tips at y = -12 to its point at y = 10, and
// then scaled. With size 1.1 the point lands 11 units below the given position.
void strawberry(QPainter& p, QPointF at, double size) {
    p.save();
    p.translate(at);
    p.scale(size, size);
    QPainterPath berry;
    berry.moveTo(0, 10);
    berry.cubicTo(-9, 4, -9, -7, 0, -6);
    berry.cubicTo(9, -7, 9, 4, 0, 10);
    // The gradient's centre lies up and to the left of the middle, which makes the berry look
    // round and lit from that side.
    QRadialGradient red(QPointF(-2, -3), 11);
    red.setColorAt(0, QColor(0xFF, 0x5A, 0x5A));
    red.setColorAt(1, QColor(0xC0, 0x0A, 0x1E));
    p.setPen(Qt::NoPen);
    p.setBrush(red);
    p.drawPath(berry);
    p.setBrush(QColor(0xFF, 0xE6, 0x80));
    for (QPointF seed :
         {QPointF(-3, -1), QPointF(2, -2), QPointF(0, 3), QPointF(-2, 5), QPointF(3, 3)})
        p.drawEllipse(seed, 0.7, 0.9);
    p.setBrush(QColor(0x2E, 0x9E, 0x3A));
    p.drawPolygon(QPolygonF({QPointF(-6, -7), QPointF(0, -4), QPointF(6, -7), QPointF(2, -9),
                             QPointF(0, -12), QPointF(-2, -9)}));
    p.restore();
}

// Takes the centre line and the top edge of the wax; the flame rises another 18 units above that.
// Unlike the other motif helpers it does not save the painter, so the caller is left with no pen
// and the flame's brush and must set its own before drawing on.
void candle(QPainter& p, double x, double top, const QColor& stripe) {
    const QRectF body(x - 3.5, top, 7, 34);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xFF, 0xF4));
    p.drawRect(body);
    p.setBrush(stripe);
    // Each stripe is a slanted band whose left end is 4 units lower than its right. The lowest one
    // ends at top + 31, inside the 34-unit body, so no clipping is needed.
    for (int i = 0; i < 4; ++i)
        p.drawPolygon(
            QPolygonF({QPointF(x - 3.5, top + 4 + i * 8), QPointF(x + 3.5, top + i * 8),
                       QPointF(x + 3.5, top + 3 + i * 8), QPointF(x - 3.5, top + 7 + i * 8)}));
    QPainterPath flame;
    // Both curves run between the tip and the wick with mirrored control points, so an edit to one
    // side needs the same edit on the other.
    flame.moveTo(x, top - 18);
    flame.cubicTo(x + 7, top - 8, x + 5, top - 1, x, top - 1);
    flame.cubicTo(x - 5, top - 1, x - 7, top - 8, x, top - 18);
    QRadialGradient fire(QPointF(x, top - 6), 10);
    fire.setColorAt(0, QColor(0xFF, 0xFF, 0xD0));
    fire.setColorAt(0.5, QColor(0xFF, 0xC8, 0x30));
    fire.setColorAt(1, QColor(0xFF, 0x70, 0x10));
    p.setBrush(fire);
    p.drawPath(flame);
}

QImage cake() {
    return draw(kPrizeSize, Qt::white, [](QPainter& p) {
        stage(p, QColor(0xFF, 0xEE, 0xF4), QColor(0xF2, 0x8C, 0xB1));
        polkaDots(p, QColor(255, 255, 255, 70));
        floorShadow(p, QRectF(40, 160, 200, 34));
        p.setPen(QPen(QColor(0xC8, 0xC8, 0xD8), 1.5));
        p.setBrush(QColor(0xFA, 0xFA, 0xFF));
        p.drawEllipse(QRectF(50, 148, 180, 32));

        // This ellipse is the cake's upper face. The sides below start at its centre height, y =
        // 97, where it is widest, so wall and face meet without a step.
        const QRectF top(72, 82, 136, 30);
        QPainterPath body;
        body.moveTo(top.left(), top.center().y());
        body.lineTo(top.left(), 150);
        // Qt measures angles counter-clockwise from three o'clock, so starting at 180 and sweeping
        // 180 runs from the left side through the bottom to the right. That gives the base a curve
        // matching the upper face.
        body.arcTo(QRectF(top.left(), 135, top.width(), 30), 180, 180);
        body.lineTo(top.right(), top.center().y());
        body.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xFF, 0xF8, 0xF0));
        p.drawPath(body);
        p.save();
        // With the body as clip, the layers and the shading can be plain rectangles, even where
        // they run past the curved base or the right side. The clip must go again before the
        // icing, which spills over the edge.
        p.setClipPath(body);
        p.setBrush(QColor(0xF2, 0xC9, 0x7E));
        // The bands cover y = 112 to 128 and 136 to 148, and the cream body colour left between
        // them reads as a filling.
        p.drawRect(QRectF(72, 112, 136, 12));
        p.drawRect(QRectF(72, 136, 136, 12));
        p.setBrush(QColor(0xE2, 0x3A, 0x4C));
        p.drawRect(QRectF(72, 124, 136, 4));
        QLinearGradient shade(150, 0, 208, 0);
        shade.setColorAt(0, QColor(0, 0, 0, 0));
        shade.setColorAt(1, QColor(0, 0, 0, 40));
        p.setBrush(shade);
        p.drawRect(QRectF(150, 90, 60, 80));
        p.restore();

        // Painting the upper face now hides the straight line that closed the body path across its
        // middle.
        p.setBrush(QColor(0xFF, 0xFF, 0xFF));
        p.drawEllipse(top);
        p.setBrush(QColor(0xFF, 0xF4, 0xEA));
        for (int i = 0; i < 9; ++i) {
            // The angle goes from 0.05 to 0.95 of half a turn, so the blobs follow the front rim
            // from left to right. The first lands near (79, 99), the middle one at (140, 109).
            const double angle = std::numbers::pi * (0.05 + 0.9 * i / 8.0);
            p.drawEllipse(QPointF(140 - 62 * std::cos(angle), 97 + 12 * std::sin(angle)), 8, 6);
        }
        // The middle candle starts 6 units higher and its foot ends at y = 88 instead of 94, so it
        // appears to stand further back.
        candle(p, 112, 60, QColor(0x4F, 0xA3, 0xF7));
        candle(p, 140, 54, QColor(0xFF, 0x5C, 0x8A));
        candle(p, 168, 60, QColor(0x66, 0xCC, 0x66));
        for (QPointF at : {QPointF(92, 96), QPointF(126, 102), QPointF(156, 102), QPointF(188, 96)})
            strawberry(p, at, 1.1);
    });
}

// The radius is measured from the centre to a petal's tip, and the outline is derived from the
// petal colour so any colour works.
void flower(QPainter& p, QPointF at, double radius, const QColor& petal, const QColor& heart) {
    p.save();
    p.translate(at);
    p.setPen(QPen(petal.darker(125), 1));
    p.setBrush(petal);
    for (int i = 0; i < 6; ++i) {
        // One petal reaches from the centre straight up, and turning the painter by 60 degrees
        // places the next. For a radius of 20 it is 15.2 wide and 20 long; the heart drawn
        // afterwards covers the point where all six meet.
        p.drawEllipse(QRectF(-radius * 0.38, -radius, radius * 0.76, radius));
        p.rotate(60);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(heart);
    p.drawEllipse(QPointF(0, 0), radius * 0.3, radius * 0.3);
    p.restore();
}

// The position is the leaf's base, not its middle. At angle 0 it points up, and positive angles
// lean it to the right, so -55 at (86, 92) puts the tip near (56, 71).
void leaf(QPainter& p, QPointF at, double angle) {
    p.save();
    p.translate(at);
    p.rotate(angle);
    QPainterPath shape;
    shape.moveTo(0, 0);
    // A curve like this reaches three quarters of the way to its control points, so the leaf is 12
    // wide, not 16.
    shape.cubicTo(8, -10, 8, -26, 0, -36);
    shape.cubicTo(-8, -26, -8, -10, 0, 0);
    p.setPen(QPen(QColor(0x1E, 0x6E, 0x2A), 1));
    p.setBrush(QColor(0x3C, 0xA5, 0x4A));
    p.drawPath(shape);
    p.restore();
}

QImage bouquet() {
    return draw(kPrizeSize, Qt::white, [](QPainter& p) {
        stage(p, QColor(0xF0, 0xFF, 0xF4), QColor(0x7C, 0xCB, 0x9A));
        floorShadow(p, QRectF(90, 176, 100, 20));
        // The first entry names std::tuple so that the element type can be deduced; the bare
        // braces after it could not supply a type by themselves. The leaves come first because the
        // blooms must cover their bases.
        for (auto [x, y, a] : {std::tuple{86.0, 92.0, -55.0},
                               {194.0, 92.0, 55.0},
                               {104.0, 60.0, -25.0},
                               {176.0, 60.0, 25.0},
                               {140.0, 44.0, 0.0}})
            leaf(p, QPointF(x, y), a);

        struct Bloom {
            double x, y, r;
            QColor petal, heart;
        };
        // Order is depth here: the back row is listed first and the two front blooms last, so
        // those overlap their neighbours.
        const Bloom blooms[] = {
            {110, 66, 20, QColor(0xFF, 0x8A, 0xB0), QColor(0xFF, 0xE0, 0x66)},
            {170, 66, 20, QColor(0xB3, 0x8C, 0xFF), QColor(0xFF, 0xF0, 0xA0)},
            {140, 52, 21, QColor(0xFF, 0xD2, 0x3F), QColor(0xE0, 0x7A, 0x10)},
            {92, 96, 18, QColor(0xFF, 0xF6, 0xF8), QColor(0xFF, 0xC0, 0x40)},
            {188, 96, 18, QColor(0xFF, 0x6B, 0x6B), QColor(0xFF, 0xE0, 0x66)},
            {124, 92, 20, QColor(0xFF, 0x5E, 0x9A), QColor(0xFF, 0xF0, 0xA0)},
            {158, 92, 20, QColor(0xFF, 0xA0, 0x50), QColor(0xFF, 0xF0, 0xA0)},
        };
        for (const Bloom& b : blooms) flower(p, QPointF(b.x, b.y), b.r, b.petal, b.heart);

        QPainterPath wrap;
        // The upper edge sags to y = 110 in the middle. Because the paper is painted after the
        // blooms, it hides their lower petals and makes them appear to stand inside it.
        wrap.moveTo(78, 100);
        wrap.quadTo(140, 120, 202, 100);
        wrap.lineTo(150, 186);
        wrap.lineTo(130, 186);
        wrap.closeSubpath();
        p.setPen(QPen(QColor(0x9C, 0x7A, 0xC8), 1.5));
        // Taking the bounds from the path keeps the gradient running from the paper's highest to
        // its lowest point if the shape changes.
        p.setBrush(
            vertical(wrap.boundingRect(), QColor(0xF4, 0xEC, 0xFF), QColor(0xC9, 0xB2, 0xF0)));
        p.drawPath(wrap);
        p.setPen(QPen(QColor(0x9C, 0x7A, 0xC8, 140), 1.2));
        p.drawLine(QPointF(112, 112), QPointF(136, 184));
        p.drawLine(QPointF(168, 112), QPointF(144, 184));

        p.setPen(QPen(QColor(0xB0, 0x1E, 0x50), 1.2));
        p.setBrush(QColor(0xF0, 0x3E, 0x7A));
        // The bow is mirrored about x = 140. Its loops leave a gap of 4 units and the tails start
        // beside it, so the knot has to be drawn last to cover both.
        p.drawEllipse(QRectF(118, 140, 20, 13));
        p.drawEllipse(QRectF(142, 140, 20, 13));
        p.drawPolygon(QPolygonF({QPointF(136, 148), QPointF(124, 172), QPointF(131, 170)}));
        p.drawPolygon(QPolygonF({QPointF(144, 148), QPointF(156, 172), QPointF(149, 170)}));
        p.drawEllipse(QRectF(134, 141, 12, 12));
    });
}

// Built from three overlapping ellipses about 60 wide at scale 1. The white is slightly
// see-through, so the overlaps come out a little denser.
void cloud(QPainter& p, QPointF at, double scale) {
    p.save();
    p.translate(at);
    p.scale(scale, scale);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 225));
    p.drawEllipse(QRectF(-30, -8, 60, 22));
    p.drawEllipse(QRectF(-18, -20, 26, 26));
    p.drawEllipse(QRectF(-2, -16, 22, 22));
    p.restore();
}

// Returns a plan view whose nose points along positive x and whose halves mirror each other about
// y = 0, 44 long and 36 across the wings. It carries no colour or position; the caller sets pen,
// brush and transform first.
QPainterPath airplane() {
    QPainterPath plane;
    plane.moveTo(22, 0);
    plane.cubicTo(24, -3, 20, -3, 16, -3);
    plane.lineTo(4, -3);
    plane.lineTo(-6, -18);
    plane.lineTo(-11, -18);
    plane.lineTo(-5, -3);
    plane.lineTo(-14, -3);
    plane.lineTo(-19, -9);
    plane.lineTo(-22, -9);
    plane.lineTo(-19, 0);
    plane.lineTo(-22, 9);
    plane.lineTo(-19, 9);
    plane.lineTo(-14, 3);
    plane.lineTo(-5, 3);
    plane.lineTo(-11, 18);
    plane.lineTo(-6, 18);
    plane.lineTo(4, 3);
    plane.lineTo(16, 3);
    plane.cubicTo(20, 3, 24, 3, 22, 0);
    plane.closeSubpath();
    return plane;
}

QImage travelTicket() {
    return draw(kPrizeSize, Qt::white, [](QPainter& p) {
        p.fillRect(
            QRect(QPoint(0, 0), kPrizeSize),
            vertical(QRectF(0, 0, 280, 200), QColor(0x4F, 0xA8, 0xE8), QColor(0xC4, 0xEA, 0xFF)));
        cloud(p, QPointF(46, 30), 1.0);
        cloud(p, QPointF(236, 40), 0.8);
        cloud(p, QPointF(60, 182), 0.9);
        cloud(p, QPointF(230, 178), 1.1);
        p.setPen(QPen(QColor(255, 255, 255, 170), 3, Qt::DashLine, Qt::RoundCap));
        // The trail ends just under the rear of the plane drawn next, which hides the line's end.
        p.drawLine(QPointF(120, 28), QPointF(186, 16));
        p.save();
        p.translate(202, 14);
        p.rotate(-12);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xFF, 0xFF, 0xFF));
        p.drawPath(airplane());
        p.restore();

        p.save();
        // From here to the matching restore, coordinates are relative to the ticket's middle and
        // tilt with it, including the lettering and the stub.
        p.translate(140, 108);
        p.rotate(-6);
        const QRectF ticket(-108, -46, 216, 92);
        QPainterPath shape = rounded(ticket, 10);
        QPainterPath notches;
        // The circles are centred on the upper and lower edges, so half of each bites into the
        // ticket. Cutting them from the path itself gives the shadow, the fill and the later clip
        // the same outline.
        notches.addEllipse(QPointF(50, -46), 8, 8);
        notches.addEllipse(QPointF(50, 46), 8, 8);
        shape = shape.subtracted(notches);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 50));
        p.drawPath(shape.translated(3, 5));
        p.setBrush(vertical(ticket, QColor(0xFF, 0xFB, 0xEE), QColor(0xFF, 0xEB, 0xC2)));
        p.drawPath(shape);
        p.save();
        // Clipping lets the stub be a plain rectangle from x = 50 to the right edge while keeping
        // the rounded corners and the notches.
        p.setClipPath(shape);
        p.setBrush(QColor(0xFF, 0x7A, 0x3D));
        p.drawRect(QRectF(50, -46, 58, 92));
        p.restore();
        p.setPen(QPen(QColor(0xC2, 0x8E, 0x52), 2, Qt::DashLine));
        // The notches reach inward to y = -38 and 38, so the dashed line stops 2 units short of
        // each. Its x must stay equal to that of the notches and of the stub's left side.
        p.drawLine(QPointF(50, -36), QPointF(50, 36));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xFF, 0xFF, 0xFF));
        p.save();
        // 79 is the middle of the stub, halfway between 50 and 108. Turning by -90 makes the nose
        // point up, and at scale 1.1 the wings take about 40 of the 58 units available.
        p.translate(79, 0);
        p.rotate(-90);
        p.scale(1.1, 1.1);
        p.drawPath(airplane());
        p.restore();
        // The wording is centred at x = -28, close to the middle of the part left of the
        // perforation, not of the whole ticket.
        outlinedText(p, QStringLiteral("旅行券"), lettering(38), QPointF(-28, -6),
                     QColor(0xD2, 0x3C, 0x14), QColor(0xFF, 0xFB, 0xEE), 2.0);
        QFont small = lettering(12);
        small.setLetterSpacing(QFont::AbsoluteSpacing, 3);
        outlinedText(p, QStringLiteral("TRAVEL TICKET"), small, QPointF(-28, 28),
                     QColor(0x8A, 0x5A, 0x2A), QColor(0xFF, 0xF4, 0xDC), 1.0);
        p.restore();
    });
}

QImage teddyBear() {
    return draw(kPrizeSize, Qt::white, [](QPainter& p) {
        stage(p, QColor(0xFF, 0xF8, 0xD8), QColor(0xF2, 0xB0, 0x4A));
        floorShadow(p, QRectF(80, 168, 120, 26));
        const QColor fur(0xB8, 0x74, 0x3A), furDark(0x7A, 0x44, 0x1C), furLight(0xF0, 0xCE, 0x9C);
        // Body, arms and legs share one outlined style, and the pale patches follow because they
        // lie on top of them.
        p.setPen(QPen(furDark, 2));
        p.setBrush(fur);
        p.drawEllipse(QRectF(94, 104, 92, 76));
        p.drawEllipse(QRectF(80, 108, 30, 46));
        p.drawEllipse(QRectF(170, 108, 30, 46));
        p.drawEllipse(QRectF(92, 150, 38, 34));
        p.drawEllipse(QRectF(150, 150, 38, 34));
        p.setBrush(furLight);
        p.drawEllipse(QRectF(100, 158, 22, 20));
        p.drawEllipse(QRectF(158, 158, 22, 20));
        p.drawEllipse(QRectF(116, 120, 48, 44));

        // Ears come before the head so that the head hides their inner lower parts and they seem
        // to grow from behind it.
        p.setBrush(fur);
        p.drawEllipse(QRectF(88, 16, 34, 34));
        p.drawEllipse(QRectF(158, 16, 34, 34));
        p.setBrush(furLight);
        p.drawEllipse(QRectF(96, 24, 18, 18));
        p.drawEllipse(QRectF(166, 24, 18, 18));
        p.setBrush(fur);
        p.drawEllipse(QRectF(96, 24, 88, 84));
        p.setBrush(furLight);
        p.drawEllipse(QRectF(120, 66, 40, 32));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x3A, 0x1E, 0x0C));
        p.drawEllipse(QRectF(132, 68, 16, 11));
        p.drawEllipse(QRectF(118, 52, 11, 12));
        p.drawEllipse(QRectF(151, 52, 11, 12));
        p.setBrush(QColor(0xFF, 0xFF, 0xFF));
        // Both glints sit 3 units in from the left of their eye instead of being mirrored, as if
        // one light caught both.
        p.drawEllipse(QRectF(121, 54, 4, 4));
        p.drawEllipse(QRectF(154, 54, 4, 4));
        p.setBrush(QColor(0xFF, 0x8A, 0x8A, 120));
        p.drawEllipse(QRectF(104, 70, 16, 10));
        p.drawEllipse(QRectF(160, 70, 16, 10));
        p.setPen(QPen(QColor(0x3A, 0x1E, 0x0C), 2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // drawArc counts in sixteenths of a degree, hence the factors of 16. The left arc ends and
        // the right one begins at (140, 81), so the two join into one mouth below the nose.
        p.drawArc(QRectF(132, 76, 8, 10), 200 * 16, 160 * 16);
        p.drawArc(QRectF(140, 76, 8, 10), 180 * 16, 160 * 16);

        // The bow overlaps the chin, which reaches y = 108, so it has to follow the head. Its knot
        // covers the point where the two triangles touch.
        p.setPen(QPen(QColor(0x9E, 0x10, 0x2A), 1.5));
        p.setBrush(QColor(0xE8, 0x24, 0x40));
        p.drawPolygon(QPolygonF({QPointF(140, 110), QPointF(116, 100), QPointF(116, 122)}));
        p.drawPolygon(QPolygonF({QPointF(140, 110), QPointF(164, 100), QPointF(164, 122)}));
        p.drawEllipse(QRectF(134, 104, 12, 12));

        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xFF, 0x5C, 0x8A));
        for (auto [x, y, s] : {std::tuple{48.0, 52.0, 1.0},
                               {228.0, 70.0, 0.8},
                               {40.0, 132.0, 0.7},
                               {240.0, 136.0, 1.0}}) {
            // The heart is drawn around the origin and then moved and scaled, so each row of the
            // table holds a position and a size. Saving inside the loop keeps one heart's
            // transform from adding to the next.
            QPainterPath heart;
            heart.moveTo(0, 8);
            heart.cubicTo(-14, -2, -6, -12, 0, -4);
            heart.cubicTo(6, -12, 14, -2, 0, 8);
            p.save();
            p.translate(x, y);
            p.scale(s, s);
            p.drawPath(heart);
            p.restore();
        }
    });
}

QImage wine() {
    return draw(kPrizeSize, Qt::white, [](QPainter& p) {
        stage(p, QColor(0xA8, 0x3A, 0x62), QColor(0x2E, 0x06, 0x18));
        floorShadow(p, QRectF(70, 170, 150, 24));

        QPainterPath bottle;
        // The outline is symmetric about x = 112: a neck from 104 to 120 widening to a body from
        // 84 to 140. The label text uses the same centre.
        bottle.moveTo(104, 20);
        bottle.lineTo(120, 20);
        bottle.lineTo(120, 56);
        bottle.cubicTo(120, 72, 140, 76, 140, 98);
        bottle.lineTo(140, 176);
        bottle.quadTo(140, 182, 134, 182);
        bottle.lineTo(90, 182);
        bottle.quadTo(84, 182, 84, 176);
        bottle.lineTo(84, 98);
        bottle.cubicTo(84, 76, 104, 72, 104, 56);
        bottle.closeSubpath();
        // The gradient runs sideways only, so its y values do not matter. The bright stop at 0.3
        // falls near x = 101, left of the middle, and makes the flat shape look round.
        QLinearGradient glass(84, 0, 140, 0);
        glass.setColorAt(0, QColor(0x0C, 0x2A, 0x16));
        glass.setColorAt(0.3, QColor(0x2A, 0x6A, 0x3A));
        glass.setColorAt(1, QColor(0x06, 0x1A, 0x0C));
        p.setPen(QPen(QColor(0x02, 0x10, 0x06), 1.5));
        p.setBrush(glass);
        p.drawPath(bottle);
        p.setPen(Qt::NoPen);
        p.setBrush(
            vertical(QRectF(102, 16, 20, 28), QColor(0xE8, 0xC2, 0x5A), QColor(0x9A, 0x6E, 0x1A)));
        // The foil starts above the bottle's mouth and is 2 units wider than the neck on either
        // side, so it hides the top of the outline.
        p.drawRoundedRect(QRectF(102, 16, 20, 28), 3, 3);
        p.setBrush(QColor(0xFF, 0xF6, 0xE2));
        p.drawRect(QRectF(86, 112, 52, 44));
        p.setPen(QPen(QColor(0xB8, 0x8A, 0x2A), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(89, 115, 46, 38));
        outlinedText(p, QStringLiteral("WINE"), lettering(14), QPointF(112, 127),
                     QColor(0x7A, 0x10, 0x2C), QColor(0xFF, 0xF6, 0xE2), 1.0);
        outlinedText(p, QStringLiteral("赤"), lettering(14), QPointF(112, 144),
                     QColor(0xB8, 0x8A, 0x2A), QColor(0xFF, 0xF6, 0xE2), 1.0);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 60));
        // This translucent streak comes after the label so that the reflection crosses glass and
        // paper alike.
        p.drawRoundedRect(QRectF(92, 88, 6, 86), 3, 3);

        QPainterPath bowl;
        bowl.moveTo(160, 70);
        bowl.lineTo(220, 70);
        bowl.cubicTo(224, 110, 210, 130, 190, 132);
        bowl.cubicTo(170, 130, 156, 110, 160, 70);
        QPainterPath drink;
        drink.moveTo(161, 96);
        drink.lineTo(219, 96);
        drink.cubicTo(218, 118, 206, 130, 190, 131);
        drink.cubicTo(174, 130, 162, 118, 161, 96);
        // The glass is built in three passes: a faint fill, the drink, then the outline. Stroking
        // the bowl last keeps its rim and sides visible over the drink.
        p.setBrush(QColor(255, 255, 255, 40));
        p.drawPath(bowl);
        p.setBrush(
            vertical(QRectF(160, 96, 60, 36), QColor(0xC8, 0x10, 0x3A), QColor(0x6A, 0x02, 0x1A)));
        p.drawPath(drink);
        p.setPen(QPen(QColor(255, 255, 255, 200), 2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(bowl);
        // The stem runs slightly into the foot's ellipse, which begins at y = 170, so no gap shows
        // between them.
        p.drawLine(QPointF(190, 132), QPointF(190, 172));
        p.drawEllipse(QRectF(172, 170, 36, 8));
        p.setPen(QPen(QColor(255, 255, 255, 150), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(168, 78), QPointF(168, 100));

        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xFF, 0xE8, 0x9A));
        p.drawPath(star(QPointF(228, 40), 9, 3));
        p.drawPath(star(QPointF(56, 60), 7, 2.5));
        p.drawPath(star(QPointF(62, 150), 5, 2));
    });
}

// Everything is laid out around the card's middle and turned as a unit, so the offset of the
// shadow turns with the card too. The two colours set the background, and darker shades of the
// second one outline the drawing and the lettering.
void bookCard(QPainter& p, QPointF centre, double angle, const QColor& top, const QColor& bottom) {
    p.save();
    p.translate(centre);
    p.rotate(angle);
    const QRectF card(-86, -54, 172, 108);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 55));
    p.drawRoundedRect(card.translated(3, 5), 10, 10);
    p.setBrush(vertical(card, top, bottom));
    p.drawRoundedRect(card, 10, 10);
    p.setBrush(QColor(255, 255, 255, 40));
    p.drawEllipse(QRectF(10, -90, 140, 120));

    // Two closed outlines share the edge at x = -28, which becomes the spine of an open book.
    // Keeping them in one path fills and strokes both pages in a single call.
    QPainterPath pages;
    pages.moveTo(-60, -30);
    pages.quadTo(-44, -38, -28, -30);
    pages.lineTo(-28, 4);
    pages.quadTo(-44, -4, -60, 4);
    pages.closeSubpath();
    pages.moveTo(-28, -30);
    pages.quadTo(-12, -38, 4, -30);
    pages.lineTo(4, 4);
    pages.quadTo(-12, -4, -28, 4);
    pages.closeSubpath();
    p.setPen(QPen(bottom.darker(140), 1.5));
    p.setBrush(QColor(0xFF, 0xFF, 0xFF));
    p.drawPath(pages);
    outlinedText(p, QStringLiteral("図書カード"), lettering(22), QPointF(0, 28),
                 QColor(0xFF, 0xFF, 0xFF), bottom.darker(150), 3.0);
    outlinedText(p, QStringLiteral("BOOK"), lettering(16), QPointF(46, -14),
                 QColor(0xFF, 0xE0, 0x66), bottom.darker(150), 2.0);
    p.restore();
}

QImage bookVoucher() {
    return draw(kPrizeSize, Qt::white, [](QPainter& p) {
        stage(p, QColor(0xFF, 0xF4, 0xE4), QColor(0xF5, 0xA6, 0x5B));
        floorShadow(p, QRectF(60, 166, 160, 28));
        bookCard(p, QPointF(132, 100), -10, QColor(0x6C, 0xD0, 0x7A), QColor(0x2A, 0x8C, 0x44));
        // The second card covers much of the first, and the opposite tilts keep the corners of the
        // lower one visible.
        bookCard(p, QPointF(148, 104), 6, QColor(0x5C, 0x9C, 0xF2), QColor(0x24, 0x58, 0xB8));
    });
}

QImage gameConsole() {
    return draw(kPrizeSize, Qt::white, [](QPainter& p) {
        stage(p, QColor(0xEE, 0xEA, 0xFF), QColor(0x76, 0x66, 0xD8));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 200));
        for (auto [x, y, r] : {std::tuple{30.0, 30.0, 6.0},
                               {250.0, 26.0, 8.0},
                               {24.0, 170.0, 7.0},
                               {256.0, 168.0, 5.0},
                               {140.0, 14.0, 4.0}})
            p.drawPath(star(QPointF(x, y), r, r * 0.4));
        floorShadow(p, QRectF(50, 168, 180, 26));

        // The body is centred on x = 140 like the backdrop's glow, and the controls below are
        // placed by absolute coordinates, so moving it means moving them as well.
        const QRectF body(38, 44, 204, 118);
        p.setBrush(QColor(0, 0, 0, 50));
        p.drawRoundedRect(body.translated(3, 6), 40, 40);
        p.setPen(QPen(QColor(0xA0, 0x14, 0x2C), 2));
        p.setBrush(vertical(body, QColor(0xFF, 0x5A, 0x6E), QColor(0xD8, 0x1E, 0x3A)));
        p.drawRoundedRect(body, 40, 40);

        const QRectF screen(88, 58, 104, 74);
        // The thick pen doubles as the screen's frame. It straddles the edge, so 2.5 units of it
        // lie inside the rectangle, and the green ground is inset by 3 to leave the frame
        // uncovered.
        p.setPen(QPen(QColor(0x20, 0x20, 0x28), 5));
        p.setBrush(vertical(screen, QColor(0x8E, 0xD8, 0xFF), QColor(0x3A, 0x8C, 0xE0)));
        p.drawRoundedRect(screen, 6, 6);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x4C, 0xC0, 0x50));
        p.drawRect(QRectF(91, 112, 98, 17));
        QRadialGradient ball(QPointF(136, 88), 24);
        ball.setColorAt(0, QColor(0xFF, 0xE0, 0x60));
        ball.setColorAt(1, QColor(0xFF, 0x90, 0x10));
        p.setBrush(ball);
        p.drawEllipse(QPointF(140, 94), 18, 18);
        outlinedText(p, QStringLiteral("7"), lettering(22), QPointF(140, 94),
                     QColor(0xFF, 0xFF, 0xFF), QColor(0xC8, 0x60, 0x00), 2.0);

        p.setBrush(QColor(0x2A, 0x2A, 0x34));
        // Two bars crossing at (65, 95) form the direction pad; without a pen there is no seam
        // where they overlap.
        p.drawRoundedRect(QRectF(50, 90, 30, 10), 2, 2);
        p.drawRoundedRect(QRectF(60, 80, 10, 30), 2, 2);
        p.setBrush(QColor(0xFF, 0xD8, 0x3A));
        p.drawEllipse(QPointF(222, 88), 8, 8);
        p.setBrush(QColor(0x3A, 0xC8, 0xFF));
        p.drawEllipse(QPointF(206, 104), 8, 8);
        p.setBrush(QColor(0x7A, 0x0A, 0x1C));
        p.drawRoundedRect(QRectF(116, 142, 20, 6), 3, 3);
        p.drawRoundedRect(QRectF(144, 142, 20, 6), 3, 3);
        // The gloss goes on last because it has to lighten the finished body.
        p.setBrush(QColor(255, 255, 255, 60));
        p.drawRoundedRect(QRectF(60, 48, 160, 8), 4, 4);
    });
}

}  // namespace

// Each call paints all the pictures again, so a caller that needs them repeatedly should keep the
// result. Several contain text, and Qt needs a running QGuiApplication before fonts can be used.
std::vector<Prize> prizes() {
    return {
        {QStringLiteral("ケーキ_3.jpg"), cake()},
        {QStringLiteral("花束_1.jpg"), bouquet()},
        {QStringLiteral("旅行券_1.jpg"), travelTicket()},
        {QStringLiteral("ぬいぐるみ_2.jpg"), teddyBear()},
        {QStringLiteral("ワイン_2.jpg"), wine()},
        {QStringLiteral("図書カード_5.jpg"), bookVoucher()},
        {QStringLiteral("ゲーム機_1.jpg"), gameConsole()},
    };
}

}  // namespace artwork
