/*
 * Holds the drawing tools that the pictures share. draw prepares an image and a painter and passes
 * the painter to the caller's function; the helpers called from there either build a font, path or
 * gradient, or paint directly and put the painter's state back afterwards. flattenForWhiteKey
 * works on a finished picture and gives up its transparency, so it belongs at the end.
 */
#include "paint.h"

#include <QFontMetricsF>
#include <cmath>
#include <numbers>
#include <random>

namespace artwork {

QImage draw(QSize size, const QColor& background, const std::function<void(QPainter&)>& paint) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                     QPainter::SmoothPixmapTransform);
    paint(p);
    return image;
}

QFont lettering(double pixelSize) {
    QFont font(QStringLiteral("Noto Sans CJK JP"));
    font.setPixelSize(int(std::lround(pixelSize)));
    font.setWeight(QFont::Black);
    // Without hinting the glyphs keep their true outlines, which matters because they are drawn as
    // paths.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

void outlinedText(QPainter& p, const QString& text, const QFont& font, QPointF centre,
                  const QBrush& fill, const QColor& outline, double outlineWidth) {
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF box = path.boundingRect();
    // Centres the bounds of the letter shapes themselves, not the font's line box, so the text
    // sits in the middle whatever letters it has.
    path.translate(centre - box.center());
    p.save();
    // The outline is drawn first and the fill then covers its inner half, so a width of 4 shows as
    // 2 around the letters.
    p.setPen(QPen(outline, outlineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(path);
    p.restore();
}

QPainterPath star(QPointF centre, double outer, double inner) {
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        const double radius = i % 2 == 0 ? outer : inner;
        // Ten corners 36 degrees apart alternate between the outer and inner radius. The first is
        // at -90 degrees, which is straight up because y grows downwards.
        const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        const QPointF point = centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

QPainterPath rounded(const QRectF& rect, double radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

QLinearGradient vertical(const QRectF& rect, const QColor& top, const QColor& bottom) {
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    return gradient;
}

void confetti(QPainter& p, const QRectF& area, int pieces, unsigned seed, double size) {
    static const QColor colours[] = {QColor(0xFF, 0x40, 0x81), QColor(0x29, 0xB6, 0xF6),
                                     QColor(0xFF, 0xD5, 0x2E), QColor(0x5C, 0xD6, 0x5C),
                                     QColor(0xB3, 0x5C, 0xE6), QColor(0xFF, 0x8F, 0x1F)};
    std::mt19937 engine(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    p.save();
    p.setPen(Qt::NoPen);
    for (int i = 0; i < pieces; ++i) {
        // The area bounds the centres only: a strip of size 6 measures 3.6 × 7.2 and, when turned,
        // may reach about 4 beyond it.
        const QPointF at(area.left() + unit(engine) * area.width(),
                         area.top() + unit(engine) * area.height());
        p.setBrush(colours[i % std::size(colours)]);
        p.save();
        p.translate(at);
        p.rotate(unit(engine) * 180.0);
        if (i % 3 == 0)
            p.drawEllipse(QPointF(0, 0), size * 0.45, size * 0.45);
        else
            p.drawRect(QRectF(-size * 0.3, -size * 0.6, size * 0.6, size * 1.2));
        p.restore();
    }
    p.restore();
}

QImage flattenForWhiteKey(const QImage& picture, const QColor& matte) {
    // This format stores colours not yet multiplied by alpha, as mix needs them; premultiplied
    // ones would be weighted twice and come out too dark.
    QImage flat = picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb white = qRgb(255, 255, 255);
    for (int y = 0; y < flat.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(flat.scanLine(y));
        for (int x = 0; x < flat.width(); ++x) {
            const QRgb c = line[x];
            const int a = qAlpha(c);
            // A colour key knows no half-clear pixels, so alpha 128 decides: anything below turns
            // white, the rest becomes opaque.
            if (a < 128) {
                line[x] = white;
                continue;
            }
            auto mix = [a](int colour, int under) {
                // Red 200 at alpha 128 over a matte of 92 gives (200 * 128 + 92 * 127) / 255 =
                // 146.
                return (colour * a + under * (255 - a)) / 255;
            };
            QRgb opaque = qRgb(mix(qRed(c), matte.red()), mix(qGreen(c), matte.green()),
                               mix(qBlue(c), matte.blue()));
            // Pure white would vanish; the artwork's own white stays visible.
            if ((opaque & 0xFFFFFF) == 0xFFFFFF) opaque = qRgb(254, 254, 254);
            line[x] = opaque;
        }
    }
    return flat.convertToFormat(QImage::Format_RGB32);
}

}  // namespace artwork
