#include "audience/boardpainter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

#include "game/boardcells.h"

namespace audience {

void BoardPainter::paint(QPainter& painter, const QTransform& toTarget, const QSize& size,
                         const std::function<BoardContent()>& read) {
    const QRect at = toTarget.mapRect(QRectF(QPointF(), QSizeF(size))).toAlignedRect();
    const qreal ratio = painter.device()->devicePixelRatioF();
    if (m_layer.isNull() || m_layerFor != toTarget || m_layerAt != at ||
        m_layer.devicePixelRatio() != ratio)
        drawLayer(toTarget, at, ratio, read());
    painter.drawImage(at.topLeft(), m_layer);
}

void BoardPainter::drawLayer(const QTransform& toTarget, const QRect& at, qreal ratio,
                             const BoardContent& content) {
    // On a screen of more pixels than points the drawing is kept at the screen's own pixels.
    m_layer = QImage(at.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    m_layer.setDevicePixelRatio(ratio);
    m_layer.fill(Qt::transparent);
    QPainter layer(&m_layer);
    layer.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                         QPainter::SmoothPixmapTransform);
    layer.setTransform(toTarget * QTransform::fromTranslate(-at.x(), -at.y()));
    layer.setClipRect(QRectF(QPointF(), QSizeF(content.size)));
    layer.save();
    layer.resetTransform();
    layer.drawImage(0, 0, backdrop(content, at.size() * ratio));
    layer.restore();
    drawDiscs(layer, content, content.discs);
    drawDiscs(layer, content, content.checked);
    m_layerFor = toTarget;
    m_layerAt = at;
}

// Lays the discs out cell by cell as the main window does, with the same whole-pixel positions:
// first the fills, drawn under the transform, then the numbers and rings, copied at the layer's
// own pixels.
void BoardPainter::drawDiscs(QPainter& layer, const BoardContent& board,
                             const std::vector<BoardContent::Disc>& discs) {
    QFont font(board.font);
    font.setPixelSize(std::max(board.textSize, 1));
    const QFontMetricsF metrics(font);
    const int diameter = game::boardCell(0, board.columns).width();
    const double half = diameter / 2.0;
    auto cellAt = [&](size_t cell) { return game::boardCell(int(cell), board.columns).topLeft(); };
    // The cells only move down: the first that starts below the board ends the discs shown.
    size_t shown = 0;
    while (shown < discs.size() && cellAt(shown).y() < board.size.height()) ++shown;
    layer.setPen(Qt::NoPen);
    for (size_t cell = 0; cell < shown; ++cell) {
        layer.setBrush(discs[cell].fill);
        layer.drawEllipse(QRectF(cellAt(cell), QSizeF(diameter, diameter)));
    }
    const qreal ratio = layer.device()->devicePixelRatioF();
    const QTransform toPixels = layer.transform() * QTransform::fromScale(ratio, ratio);
    m_stamps.prepare(font, diameter, toPixels.m11());
    layer.save();
    layer.resetTransform();
    layer.scale(1 / ratio, 1 / ratio);
    for (size_t cell = 0; cell < shown; ++cell) {
        const QPoint x = cellAt(cell);
        const QString& number = discs[cell].number;
        const double width = metrics.horizontalAdvance(number);
        const QPointF baseline(int(x.x() + half - width / 2.0),
                               int(x.y() + half + metrics.height() / 3.0));
        m_stamps.drawNumber(layer, number, toPixels.map(baseline));
        m_stamps.drawRing(layer, toPixels.map(QPointF(x)));
    }
    layer.restore();
}

// The picture is a bitmap: the part the board shows is scaled smoothly, once per picture and size,
// since scaling it at every draw of the board would take longer than all the discs.
const QImage& BoardPainter::backdrop(const BoardContent& content, const QSize& pixels) {
    if (m_backdropOf != content.backdrop.cacheKey() || m_backdropSize != pixels) {
        const QImage shown = content.backdrop.copy(QRect(QPoint(), content.size));
        m_backdrop = shown.isNull()
                         ? QImage()
                         : shown.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        m_backdropOf = content.backdrop.cacheKey();
        m_backdropSize = pixels;
    }
    return m_backdrop;
}

}  // namespace audience
