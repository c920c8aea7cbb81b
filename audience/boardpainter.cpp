#include "audience/boardpainter.h"

#include <QPainter>
#include <algorithm>

#include "cards/columns.h"

namespace audience {

namespace {

const QColor kPlate(0x1c, 0x2a, 0x5c);

QString heading(int column) {
    return QString(QLatin1Char(cards::letterOf(column)));
}

QImage discPicture(int diameter, const QBrush& fill, const QPen& pen) {
    QImage picture(diameter, diameter, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(fill);
    painter.setPen(pen);
    // A pen straddles its line, so the ellipse shrinks by half the pen's width: with a pen of 2 it
    // is inset by 1 and the stroke ends at the picture's border.
    const double inset = pen.style() == Qt::NoPen ? 0 : pen.widthF() / 2;
    painter.drawEllipse(QRectF(0, 0, diameter, diameter).adjusted(inset, inset, -inset, -inset));
    return picture;
}

// Each cell's number as it shows and as the number check shows it, and the letters heading the
// columns.
size_t keptStamps(const HallLayout& layout) {
    return 2 * size_t(std::max(layout.cells, 0)) + cards::kColumns;
}

}  // namespace

void BoardPainter::prepare(const HallLayout& layout, const QString& family, const QColor& edge) {
    QFont font(family);
    font.setPixelSize(layout.numberSize);
    m_numbers.prepare(font, edge, keptStamps(layout));
    if (layout.diameter == m_layout.diameter && !m_ring.isNull()) {
        m_layout = layout;
        return;
    }
    m_layout = layout;
    // The main window rings a disc of 52 pixels with one. A lit disc is boldly ringed, white
    // within a dark line, so that it stands out on any ground and by more than its colour; a disc
    // not yet lit keeps a faint thin ring.
    const double ring = std::max(1.0, layout.diameter / 52.0);
    const double bold = std::max(2.0, layout.diameter / 14.0);
    m_ring = discPicture(layout.diameter, Qt::NoBrush, QPen(Qt::white, bold));
    QPainter(&m_ring).drawImage(
        0, 0, discPicture(layout.diameter, Qt::NoBrush, QPen(QColor(0, 0, 0, 150), ring)));
    m_waiting =
        discPicture(layout.diameter, QColor(0, 0, 0, 40), QPen(QColor(255, 255, 255, 110), ring));
}

void BoardPainter::ready(const std::vector<BoardCell>& cells) {
    std::vector<std::pair<QString, std::optional<QColor>>> discs;
    for (const BoardCell& cell : cells) discs.emplace_back(QString::number(cell.number), cell.fill);
    if (m_layout.byLetter)
        for (int column = 0; column < cards::kColumns; ++column)
            discs.emplace_back(heading(column), kPlate);
    m_numbers.ready(discs);
}

void BoardPainter::drawCell(QPainter& painter, int index, const BoardCell& cell) const {
    const QRect disc = m_layout.cell(index);
    const QString number = QString::number(cell.number);
    if (!cell.fill) {
        painter.drawImage(disc.topLeft(), m_waiting);
        m_numbers.draw(painter, number, disc, std::nullopt);
        return;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(*cell.fill);
    painter.drawEllipse(QRectF(disc));
    m_numbers.draw(painter, number, disc, cell.fill);
    painter.drawImage(disc.topLeft(), m_ring);
}

// On a plate of its own, so it reads on any background and is never taken for a disc.
void BoardPainter::drawLetter(QPainter& painter, int column) const {
    const QRect cell = m_layout.letterCell(column);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kPlate);
    const double corner = cell.width() * 0.18;
    painter.drawRoundedRect(QRectF(cell), corner, corner);
    m_numbers.draw(painter, heading(column), cell, kPlate);
}

}  // namespace audience
