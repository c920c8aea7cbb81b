#include "mainwin/gamearea.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>

namespace {

// The colour seen through white of the given opacity (0 to 255).
QRgb underWhite(QRgb colour, int alpha) {
    auto mix = [alpha](int c) { return c + ((255 - c) * alpha + 127) / 255; };
    return qRgb(mix(qRed(colour)), mix(qGreen(colour)), mix(qBlue(colour)));
}

}  // namespace

QImage brushedMetalColumn(int height) {
    QImage column(1, std::max(height, 1), QImage::Format_RGB32);
    QPainter painter(&column);
    QLinearGradient metal(0, 0, 0, height);
    metal.setColorAt(0.0, QColor(0xE4, 0xE4, 0xE4));
    metal.setColorAt(0.5, QColor(0xC8, 0xC8, 0xC8));
    metal.setColorAt(1.0, QColor(0xA9, 0xA9, 0xA9));
    painter.fillRect(column.rect(), metal);
    painter.end();
    // Fine horizontal streaks give the brushed look.
    for (int y = 0; y < column.height(); y += 2)
        column.setPixel(0, y, underWhite(column.pixel(0, y), 6 + (y * 7919) % 9 * 2));
    return column;
}

void GameArea::setColour(bool used, const QColor& colour) {
    m_used = used;
    m_colour = colour;
    update();
}

void GameArea::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (m_used) {
        painter.fillRect(rect(), m_colour);
        return;
    }
    // Each row of the metal is one colour, so a narrow strip repeated across is the whole
    // picture; it is at most as tall as the largest screen, and a taller area stretches it down.
    const QImage& look = metal();
    const qreal down = qreal(look.height()) / height();
    const QRect damaged = event->rect();
    const int across = look.width();
    for (int x = damaged.left() / across * across; x <= damaged.right(); x += across) {
        const QRect part = damaged & QRect(x, 0, across, height());
        painter.drawImage(
            QRectF(part), look,
            QRectF(part.left() - x, part.top() * down, part.width(), part.height() * down));
    }
}

QSize GameArea::metalSize() const {
    constexpr int kStripWidth = 128;
    QSize largest;
    for (const QScreen* screen : QGuiApplication::screens())
        largest = largest.expandedTo(screen->size());
    const QSize bounded = size().boundedTo(largest.isEmpty() ? size() : largest);
    return QSize(std::min(bounded.width(), kStripWidth), bounded.height()).expandedTo(QSize(1, 1));
}

const QImage& GameArea::metal() {
    const QSize wanted = metalSize();
    if (m_metal.size() == wanted) return m_metal;
    const QImage column = brushedMetalColumn(wanted.height());
    m_metal = QImage(wanted, QImage::Format_RGB32);
    for (int y = 0; y < wanted.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(m_metal.scanLine(y));
        std::fill(line, line + wanted.width(), column.pixel(0, y));
    }
    return m_metal;
}
