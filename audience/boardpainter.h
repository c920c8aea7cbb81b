#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <optional>

#include "audience/halllayout.h"
#include "audience/numerals.h"

class QPainter;

// The discs of the hall screen's board, one cell at a time, at the screen's own pixels.
namespace audience {

class BoardPainter {
public:
    // Forgets what was made for another layout, font or edge.
    void prepare(const HallLayout& layout, const QString& family, const QColor& edge);
    // The cell's disc: in the colour it settled in, or, for a number not drawn yet, faint.
    void drawCell(QPainter& painter, int index, const QString& number,
                  const std::optional<QColor>& fill);
    // The letter heading column 0..4 of a board by the card's letters.
    void drawLetter(QPainter& painter, int column);
    qint64 bytes() const { return m_ring.sizeInBytes() + m_waiting.sizeInBytes(); }
    size_t stamps() const { return m_numbers.kept(); }

private:
    HallLayout m_layout;
    DiscNumbers m_numbers;
    QImage m_ring;     // round a lit disc
    QImage m_waiting;  // a disc whose number is not drawn yet
};

}  // namespace audience
