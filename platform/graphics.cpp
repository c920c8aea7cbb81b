#include "platform/graphics.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <QWidget>
#include <QtMath>
#include <cmath>

#include "platform/picture.h"

namespace {
QSize devicePixels(const QWidget& widget) {
    const qreal ratio = widget.devicePixelRatioF();
    // Rounded up so that a partly covered last pixel gets room: 101 wide at ratio 1.25 is 126.25,
    // so 127 pixels.
    return {qCeil(widget.width() * ratio), qCeil(widget.height() * ratio)};
}
}  // namespace

QImage clearPictureFor(const QWidget& widget) {
    QImage picture(devicePixels(widget), QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(widget.devicePixelRatioF());
    picture.fill(Qt::transparent);
    return picture;
}

bool coversPixelForPixel(const QImage& picture, const QWidget& widget) {
    const QSize pixels = devicePixels(widget);
    // A picture without pixels is null and cannot hold a ratio, so for an empty widget the ratios
    // are not compared.
    return picture.size() == pixels &&
           (pixels.isEmpty() || picture.devicePixelRatio() == widget.devicePixelRatioF());
}

// Only a reference is kept: the surface must outlive this object.
Graphics::Graphics(QImage& surface) : m_surface(surface) {}

void Graphics::setTextFont(const QString& family) {
    const int pixels = m_font.pixelSize();
    m_font = QFont(family);
    // A new QFont forgets the size, so it is carried over; pixelSize() is -1 when none was set in
    // pixels.
    if (pixels > 0) m_font.setPixelSize(pixels);
}

void Graphics::setTextSize(int pixels) {
    // QFont does not accept a pixel size of zero or less.
    m_font.setPixelSize(std::max(pixels, 1));
}

double Graphics::textWidth(const QString& s) const {
    return QFontMetricsF(m_font).horizontalAdvance(s);
}

double Graphics::textHeight() const {
    return QFontMetricsF(m_font).height();
}

// The hints are set once for each painter. Methods that change a hint, the transform or the
// composition mode must put it back, because the next call draws with the same painter.
QPainter& Graphics::painter() {
    if (!m_painter) {
        m_painter.emplace(&m_surface);
        m_painter->setRenderHint(QPainter::Antialiasing);
        m_painter->setRenderHint(QPainter::TextAntialiasing);
        m_painter->setRenderHint(QPainter::SmoothPixmapTransform);
    }
    return *m_painter;
}

void Graphics::flush() {
    m_painter.reset();
}

void Graphics::drawString(const QString& s, double x, double baseline) {
    QPainter& p = painter();
    // Set at every call, since the painter may be fresh after a flush and knows nothing of m_font
    // or m_fore.
    p.setFont(m_font);
    p.setPen(m_fore);
    p.drawText(QPointF(x, baseline), s);
}

void Graphics::drawEdgedString(const QString& s, double x, double baseline, const QColor& edge) {
    const TextKey key{s, m_font.key(), m_fore.rgba(), edge.rgba(), m_surface.devicePixelRatio()};
    auto found = m_texts.find(key);
    if (found == m_texts.end()) {
        // At 512 texts the whole store is emptied before the next is added, which bounds its
        // memory without tracking use.
        if (m_texts.size() >= kKeptTexts) m_texts.clear();
        found = m_texts.emplace(key, edgedText(s, edge, key.ratio)).first;
    }
    const EdgedText& text = found->second;
    painter().drawImage(QPointF(x, baseline) + text.offset, text.picture);
}

// The text drawn about its baseline origin, its edge stroked round the letters' outlines, at the
// surface's pixel ratio.
Graphics::EdgedText Graphics::edgedText(const QString& s, const QColor& edge, double ratio) const {
    QPainterPath path;
    path.addText(QPointF(0, 0), m_font, s);
    const double width = std::max(2.0, m_font.pixelSize() / 12.0);
    const QRect box = path.boundingRect().adjusted(-width, -width, width, width).toAlignedRect();
    QImage picture(box.size().expandedTo(QSize(1, 1)) * ratio, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(-box.topLeft());
    p.strokePath(path, QPen(edge, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.fillPath(path, m_fore);
    p.end();
    return {keptPicture(picture), box.topLeft()};
}

void Graphics::fillOval(int x, int y, int width, int height) {
    drawOvalPicture(true, x, y, width, height);
}

void Graphics::drawOval(int x, int y, int width, int height) {
    drawOvalPicture(false, x, y, width, height);
}

void Graphics::drawOvalPicture(bool filled, int x, int y, int width, int height) {
    if (width <= 0 || height <= 0) return;
    const double ratio = m_surface.devicePixelRatio();
    const QPointF at(x * ratio, y * ratio);
    // Rounding down, not towards zero, keeps the phase from 0 to below 1 left of the surface too:
    // -0.5 gives pixel -1 and phase 0.5. With x 3 at ratio 1.25 the oval starts at 3.75, so pixel
    // 3 and phase 0.75.
    const QPoint pixel(int(std::floor(at.x())), int(std::floor(at.y())));
    const OvalKey key{m_fore.rgba(),     width, height, filled, ratio, at.x() - pixel.x(),
                      at.y() - pixel.y()};
    auto found = m_ovals.find(key);
    if (found == m_ovals.end()) {
        if (m_ovals.size() >= kKeptOvals) m_ovals.clear();
        found = m_ovals.emplace(key, ovalPicture(key)).first;
    }
    // Copied pixel for pixel onto the device pixels, the copy needs no smoothing, and without it
    // the painter takes its fast path.
    QPainter& p = painter();
    // Cancels the scaling that the surface's ratio brings, so one unit is one device pixel.
    p.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // Steps back over the picture's one pixel margin.
    p.drawImage(pixel - QPoint(1, 1), found->second);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.resetTransform();
}

// The oval in device pixels with one of margin all round, drawn exactly as it would be on the
// surface.
QImage Graphics::ovalPicture(const OvalKey& key) const {
    const double ratio = key.ratio;
    QImage picture(int(std::ceil(key.width * ratio + key.phaseX)) + 2,
                   int(std::ceil(key.height * ratio + key.phaseY)) + 2,
                   QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(1 + key.phaseX, 1 + key.phaseY);
    p.scale(ratio, ratio);
    if (key.filled) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(key.colour));
        p.drawEllipse(QRectF(0, 0, key.width, key.height));
    } else {
        p.setPen(QPen(QColor::fromRgba(key.colour), 1));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(0.5, 0.5, key.width - 1, key.height - 1));
    }
    p.end();
    return keptPicture(picture);
}

void Graphics::clearRect(int x, int y, int width, int height) {
    QPainter& p = painter();
    // Drawing a transparent colour the usual way would change nothing; this mode wipes the pixels
    // instead. The usual mode must come back for later calls.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.fillRect(QRect(x, y, width, height), Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void Graphics::drawPicture(const QImage& picture, int x, int y, int width, int height, int sx,
                           int sy, int sw, int sh) {
    if (picture.isNull()) return;
    painter().drawImage(QRectF(x, y, width, height), picture, QRectF(sx, sy, sw, sh));
}
