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
    // The metal is at most as big as the largest screen: its rows are even, so a wider area
    // repeats it across and a taller one stretches it down.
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
    QSize largest;
    for (const QScreen* screen : QGuiApplication::screens())
        largest = largest.expandedTo(screen->size());
    return size().boundedTo(largest.isEmpty() ? size() : largest).expandedTo(QSize(1, 1));
}

const QImage& GameArea::metal() {
    const QSize wanted = metalSize();
    if (m_metal.size() == wanted) return m_metal;
    const int rows = wanted.height();
    QImage column(1, rows, QImage::Format_RGB32);
    QPainter painter(&column);
    QLinearGradient metal(0, 0, 0, rows);
    metal.setColorAt(0.0, QColor(0xE4, 0xE4, 0xE4));
    metal.setColorAt(0.5, QColor(0xC8, 0xC8, 0xC8));
    metal.setColorAt(1.0, QColor(0xA9, 0xA9, 0xA9));
    painter.fillRect(column.rect(), metal);
    painter.end();
    m_metal = QImage(wanted, QImage::Format_RGB32);
    for (int y = 0; y < rows; ++y) {
        QRgb shade = column.pixel(0, y);
        // Fine horizontal streaks give the brushed look.
        if (y % 2 == 0) shade = underWhite(shade, 6 + (y * 7919) % 9 * 2);
        auto* line = reinterpret_cast<QRgb*>(m_metal.scanLine(y));
        std::fill(line, line + wanted.width(), shade);
    }
    return m_metal;
}
