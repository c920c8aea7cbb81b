/*
 * Shows text with an optional coloured edge round the letters. Without a valid edge colour, or
 * with no text, the label paints itself. Smaller text is drawn directly in nine passes at each
 * repaint, while large text is rendered once into a picture, kept in a map under everything that
 * affects its look, and copied from there. Both ways must use the same layout flags and offsets to
 * look alike.
 */
#include "platform/statictext.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <cmath>
#include <numbers>

void StaticText::setText(const QString& text) {
    m_text = text;
    // The caller's text is kept untouched for text(), and the label gets the version with plain
    // line breaks. The pair is replaced first, or "\r\n" would turn into two breaks.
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
    // Qt accepts only pixel sizes above zero.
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
    const QRect box = contentsRect();
    const int flags = int(alignment()) | (wordWrap() ? Qt::TextWordWrap : 0);
    // Compared in device pixels: 40-pixel text at a ratio of 2 counts as 80 and takes the kept
    // picture.
    if (textSize() * devicePixelRatioF() < kLargeText) {
        QPainter painter(this);
        drawEdged(painter, box, flags);
        return;
    }
    const EdgedKey key{
        QLabel::text(), font().key(),       palette().color(QPalette::WindowText).rgba(),
        m_edge.rgba(),  box.width(),        box.height(),
        flags,          devicePixelRatioF()};
    auto found = m_edged.find(key);
    if (found == m_edged.end()) {
        // A full map is emptied whole, before the new entry goes in, so the iterator used below
        // stays valid.
        if (m_edged.size() >= kKeptTexts) m_edged.clear();
        found = m_edged.emplace(key, edged(box, flags)).first;
    }
    QPainter painter(this);
    painter.drawImage(box.topLeft() + found->second.at, found->second.picture);
}

// The text is laid out as the label lays out plain text; drawn first in the edge colour a little
// off all round, it leaves that colour just outside every stroke.
void StaticText::drawEdged(QPainter& painter, const QRect& box, int flags) const {
    // The edge is at least one pixel and grows with the text: size 120 gives a reach of 2, so the
    // steps are 2 pixels straight and, from 1.41 rounded, 1 and 1 diagonally.
    const double reach = std::max(1.0, textSize() / 60.0);
    painter.setFont(font());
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

// The letters are filled once: the edge is that same fill in the edge colour, laid at each of
// the eight places the passes would draw it.
StaticText::Edged StaticText::edged(const QRect& box, int flags) const {
    const double reach = std::max(1.0, textSize() / 60.0);
    // Room for the edge plus two pixels for strokes that overhang their measured bounds; the
    // result is still cut to the box.
    const int margin = int(std::ceil(reach)) + 2;
    const QRect inBox(QPoint(), box.size());
    const QRect drawn = QFontMetrics(font())
                            .boundingRect(inBox, flags, QLabel::text())
                            .adjusted(-margin, -margin, margin, margin) &
                        inBox;
    const qreal ratio = devicePixelRatioF();
    auto clear = [&] {
        // At least one pixel each way, so the painter has a real image even when no text falls
        // inside the box.
        QImage picture(drawn.size().expandedTo(QSize(1, 1)) * ratio,
                       QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        return picture;
    };
    QImage letters = clear();
    QPainter painter(&letters);
    // The text is still laid out in the full box, so its lines break as in drawEdged; only the
    // origin moves to fit the smaller picture.
    painter.translate(-drawn.topLeft());
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(inBox, flags, QLabel::text());
    painter.end();
    QImage edge = letters;
    painter.begin(&edge);
    // SourceIn keeps the letters' coverage and replaces their colour, so the smoothed outlines
    // stay smooth.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRect(QPoint(), drawn.size()), m_edge);
    painter.end();
    QImage picture = clear();
    painter.begin(&picture);
    for (int step = 0; step < 8; ++step) {
        const double angle = step * std::numbers::pi / 4;
        painter.drawImage(QPoint(int(std::lround(reach * std::cos(angle))),
                                 int(std::lround(reach * std::sin(angle)))),
                          edge);
    }
    // The letters go on last, covering the edge wherever it runs into a stroke.
    painter.drawImage(0, 0, letters);
    painter.end();
    // The position is relative to the box, and paintEvent adds the box's own corner.
    return {picture, drawn.topLeft()};
}
