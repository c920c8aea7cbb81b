#include "mainwin/gamearea.h"

#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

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
    painter.drawImage(event->rect(), metal(), event->rect());
}

const QImage& GameArea::metal() {
    if (m_metal.size() == size()) return m_metal;
    // One column holds the gradient and the streaks; the area repeats it across.
    QImage column(1, height(), QImage::Format_RGB32);
    QPainter painter(&column);
    QLinearGradient metal(0, 0, 0, height());
    metal.setColorAt(0.0, QColor(0xE4, 0xE4, 0xE4));
    metal.setColorAt(0.5, QColor(0xC8, 0xC8, 0xC8));
    metal.setColorAt(1.0, QColor(0xA9, 0xA9, 0xA9));
    painter.fillRect(column.rect(), metal);
    // Fine horizontal streaks give the brushed look.
    for (int y = 0; y < height(); y += 2) {
        const int shade = (y * 7919) % 9;
        painter.setPen(QColor(255, 255, 255, 6 + shade * 2));
        painter.drawPoint(0, y);
    }
    painter.end();
    m_metal = QImage(size(), QImage::Format_RGB32);
    for (int y = 0; y < height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(m_metal.scanLine(y));
        std::fill(line, line + width(), column.pixel(0, y));
    }
    return m_metal;
}
