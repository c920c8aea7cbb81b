#include "mainwin/gamearea.h"

#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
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
    painter.drawImage(event->rect(), metal(), event->rect());
}

const QImage& GameArea::metal() {
    if (m_metal.size() == size()) return m_metal;
    QImage column(1, height(), QImage::Format_RGB32);
    QPainter painter(&column);
    QLinearGradient metal(0, 0, 0, height());
    metal.setColorAt(0.0, QColor(0xE4, 0xE4, 0xE4));
    metal.setColorAt(0.5, QColor(0xC8, 0xC8, 0xC8));
    metal.setColorAt(1.0, QColor(0xA9, 0xA9, 0xA9));
    painter.fillRect(column.rect(), metal);
    painter.end();
    m_metal = QImage(size(), QImage::Format_RGB32);
    for (int y = 0; y < height(); ++y) {
        QRgb shade = column.pixel(0, y);
        // Fine horizontal streaks give the brushed look.
        if (y % 2 == 0) shade = underWhite(shade, 6 + (y * 7919) % 9 * 2);
        auto* line = reinterpret_cast<QRgb*>(m_metal.scanLine(y));
        std::fill(line, line + width(), shade);
    }
    return m_metal;
}
