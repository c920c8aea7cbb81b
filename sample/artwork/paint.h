#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <functional>

namespace artwork {

// A picture of the given size, drawn with smooth edges onto the given background.
QImage draw(QSize size, const QColor& background, const std::function<void(QPainter&)>& paint);

// The bold Japanese face every picture uses for its lettering.
QFont lettering(double pixelSize);

// Text centred on a point, outlined first and then filled, so it reads on any background.
void outlinedText(QPainter& p, const QString& text, const QFont& font, QPointF centre,
                  const QBrush& fill, const QColor& outline, double outlineWidth);

// A five-pointed star around a centre.
QPainterPath star(QPointF centre, double outer, double inner);

// A rounded rectangle path.
QPainterPath rounded(const QRectF& rect, double radius);

// A vertical gradient between two colours over a rectangle.
QLinearGradient vertical(const QRectF& rect, const QColor& top, const QColor& bottom);

// Scattered specks of festive colours inside a rectangle, the same every time for a seed.
void confetti(QPainter& p, const QRectF& area, int pieces, unsigned seed, double size);

// For a picture whose white is shown as transparent: every pixel becomes either pure white
// (transparent) or an opaque colour, with soft edges blended towards the matte instead of white.
QImage flattenForWhiteKey(const QImage& picture, const QColor& matte);

}  // namespace artwork
