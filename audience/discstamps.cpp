/*
 * Keeps white numbers and one white ring as pictures in device pixels and copies them where asked.
 * prepare sets font, diameter and scale and must come before drawing; number makes a missing stamp
 * on demand and keeps it for later draws.
 */
#include "audience/discstamps.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace audience {

void DiscStamps::prepare(const QFont& font, int diameter, qreal scale) {
    if (font == m_font && diameter == m_diameter && scale == m_scale) return;
    m_font = font;
    m_diameter = diameter;
    m_scale = scale;
    // Room for smoothed edges and overhanging glyphs: a scale of 1.5 gives 3 + 2 = 5 pixels a
    // side, so a disc of 40 takes a ring picture of 60 + 10 = 70.
    m_margin = int(std::ceil(scale * 2)) + 2;
    m_numbers.clear();
    const int side = int(std::ceil(diameter * scale)) + 2 * m_margin;
    m_ring = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
    m_ring.fill(Qt::transparent);
    QPainter painter(&m_ring);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(m_margin, m_margin);
    painter.scale(scale, scale);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawEllipse(QRectF(0.5, 0.5, diameter - 1, diameter - 1));
}

// The reference holds until the stamps are next cleared, by prepare or by a new text once kKept
// are held.
const DiscStamps::Stamp& DiscStamps::number(const QString& text) {
    auto found = m_numbers.find(text);
    if (found != m_numbers.end()) return found->second;
    if (m_numbers.size() >= kKept) m_numbers.clear();
    const QFontMetricsF metrics(m_font);
    const QSize size(int(std::ceil(metrics.horizontalAdvance(text) * m_scale)) + 2 * m_margin,
                     int(std::ceil(metrics.height() * m_scale)) + 2 * m_margin);
    // The origin is where the baseline starts inside the picture; drawNumber subtracts it again.
    Stamp stamp{QImage(size, QImage::Format_ARGB32_Premultiplied),
                QPoint(m_margin, m_margin + int(std::ceil(metrics.ascent() * m_scale)))};
    stamp.image.fill(Qt::transparent);
    QPainter painter(&stamp.image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.translate(stamp.origin);
    painter.scale(m_scale, m_scale);
    painter.setFont(m_font);
    painter.setPen(Qt::white);
    painter.drawText(QPointF(), text);
    painter.end();
    return m_numbers.emplace(text, std::move(stamp)).first->second;
}

void DiscStamps::drawNumber(QPainter& painter, const QString& text, const QPointF& at) {
    const Stamp& stamp = number(text);
    // Rounded to a whole pixel, so the stamp is copied without resampling.
    painter.drawImage(at.toPoint() - stamp.origin, stamp.image);
}

void DiscStamps::drawRing(QPainter& painter, const QPointF& ring) {
    painter.drawImage(ring.toPoint() - QPoint(m_margin, m_margin), m_ring);
}

}  // namespace audience
