#include "artwork.h"
#include "paint.h"

namespace artwork {

namespace {

const QColor kDeepRed(0x5C, 0x00, 0x0A);
const QColor kGold(0xFF, 0xD5, 0x4A);

// One swallow-tailed end of the ribbon, lying behind the band; mirrored for the right end.
void ribbonTail(QPainter& p, bool right) {
    p.save();
    if (right) {
        // Together with the scale this turns x into 205 - x: the tail from 3 to 34 appears from
        // 202 to 171 and so reaches under the band, which ends at 181.
        p.translate(205, 0);
        p.scale(-1, 1);
    }
    QPainterPath tail;
    tail.moveTo(3, 30);
    tail.lineTo(34, 30);
    tail.lineTo(34, 64);
    tail.lineTo(3, 64);
    // This point lies 10 inside the outer edge and halfway between 30 and 64, which cuts the
    // swallow tail.
    tail.lineTo(13, 47);
    tail.closeSubpath();
    p.setPen(QPen(kDeepRed, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(vertical(tail.boundingRect(), QColor(0xC4, 0x1A, 0x22), QColor(0x8E, 0x0B, 0x14)));
    p.drawPath(tail);
    // The dark triangle starts at 58, the band's lower edge, and looks like the ribbon folding
    // back behind it.
    QPainterPath fold;
    fold.moveTo(24, 58);
    fold.lineTo(34, 58);
    fold.lineTo(34, 64);
    fold.closeSubpath();
    p.setBrush(kDeepRed);
    p.drawPath(fold);
    p.restore();
}

void band(QPainter& p) {
    const QRectF rect(24, 18, 157, 40);
    p.setPen(QPen(kDeepRed, 1.5));
    p.setBrush(vertical(rect, QColor(0xF4, 0x3B, 0x3B), QColor(0xB8, 0x10, 0x1C)));
    p.drawRect(rect);
    p.setPen(Qt::NoPen);
    // The sheen's gradient spans the whole band but is painted on the upper half only, so it stops
    // at about half strength with the crisp edge of a gloss.
    p.setBrush(vertical(rect, QColor(255, 255, 255, 90), QColor(255, 255, 255, 0)));
    p.drawRect(QRectF(rect.left() + 1, rect.top() + 1, rect.width() - 2, rect.height() / 2));
    p.setPen(QPen(kGold, 1.5));
    p.drawLine(QPointF(rect.left() + 1, rect.top() + 3.5),
               QPointF(rect.right() - 1, rect.top() + 3.5));
    p.drawLine(QPointF(rect.left() + 1, rect.bottom() - 3.5),
               QPointF(rect.right() - 1, rect.bottom() - 3.5));
}

void title(QPainter& p) {
    QLinearGradient fill(0, 22, 0, 54);
    fill.setColorAt(0, QColor(0xFF, 0xFB, 0xD0));
    fill.setColorAt(0.5, QColor(0xFF, 0xE0, 0x40));
    fill.setColorAt(1, QColor(0xFF, 0xA8, 0x00));
    outlinedText(p, QStringLiteral("大当たり！"), lettering(30), QPointF(102.5, 38), fill, kDeepRed,
                 4.0);
}

void sparkle(QPainter& p) {
    p.setPen(QPen(QColor(0xB3, 0x6B, 0x00), 1.0));
    p.setBrush(kGold);
    p.drawPath(star(QPointF(12, 12), 8, 3.5));
    p.drawPath(star(QPointF(193, 13), 8, 3.5));
    p.drawPath(star(QPointF(102.5, 7), 5.5, 2.4));
}

// The banner's shapes drawn scale times the main window's size.
QImage ribbon(int scale) {
    return draw(QSize(205, 77) * scale, Qt::transparent, [scale](QPainter& p) {
        p.scale(scale, scale);
        confetti(p, QRectF(26, 2, 153, 12), 16, 7, 6.0);
        confetti(p, QRectF(42, 63, 121, 11), 14, 11, 6.0);
        ribbonTail(p, false);
        ribbonTail(p, true);
        band(p);
        title(p);
        sparkle(p);
    });
}

}  // namespace

QImage kete() {
    return flattenForWhiteKey(ribbon(1), kDeepRed);
}

QImage hallBanner() {
    return ribbon(8);
}

}  // namespace artwork
