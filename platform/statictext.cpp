#include "platform/statictext.h"

#include <QPainter>
#include <QStyle>
#include <cmath>
#include <numbers>

void StaticText::setText(const QString& text) {
    m_text = text;
    QString shown = text;
    shown.replace("\r\n", "\n");
    shown.replace('\r', '\n');
    QLabel::setText(shown);
    emit changed();
}

void StaticText::setTextColor(const QColor& colour) {
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, colour);
    setPalette(palette);
    emit changed();
}

void StaticText::setTextSize(int pixels) {
    QFont font = this->font();
    font.setPixelSize(std::max(pixels, 1));
    setFont(font);
    emit changed();
}

void StaticText::setEdgeColor(const QColor& colour) {
    m_edge = colour;
    update();
}

void StaticText::paintEvent(QPaintEvent* event) {
    if (!m_edge.isValid() || QLabel::text().isEmpty()) {
        QLabel::paintEvent(event);
        return;
    }
    // The text is laid out as the label lays out plain text; drawn first in the edge colour a
    // little off all round, it leaves that colour just outside every stroke.
    QPainter painter(this);
    painter.setFont(font());
    const QRect box = contentsRect();
    const int flags = int(alignment()) | (wordWrap() ? Qt::TextWordWrap : 0);
    const double reach = std::max(1.0, textSize() / 60.0);
    painter.setPen(m_edge);
    for (int step = 0; step < 8; ++step) {
        const double angle = step * std::numbers::pi / 4;
        const QPoint off(int(std::lround(reach * std::cos(angle))),
                         int(std::lround(reach * std::sin(angle))));
        painter.drawText(box.translated(off), flags, QLabel::text());
    }
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(box, flags, QLabel::text());
}
