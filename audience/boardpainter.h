#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <optional>
#include <vector>

#include "audience/halllayout.h"
#include "audience/numerals.h"

class QPainter;

// The discs of the hall screen's board, one cell at a time, at the screen's own pixels. Once the
// cells are ready, several threads may draw at once.
namespace audience {

// A disc of the board: its number and, once drawn, the colour it settled in.
struct BoardCell {
    int number = 0;
    std::optional<QColor> fill;
};

class BoardPainter {
public:
    // Forgets what was made for another layout, font or edge.
    void prepare(const HallLayout& layout, const QString& family, const QColor& edge);
    // Makes what these cells and the letters heading them show.
    void ready(const std::vector<BoardCell>& cells);
    // The cell's disc: in the colour it settled in, or, for a number not drawn yet, faint.
    void drawCell(QPainter& painter, int index, const BoardCell& cell) const;
    // The letter heading column 0..4 of a board by the card's letters.
    void drawLetter(QPainter& painter, int column) const;
    qint64 bytes() const { return m_ring.sizeInBytes() + m_waiting.sizeInBytes(); }
    size_t stamps() const { return m_numbers.kept(); }

private:
    HallLayout m_layout;
    DiscNumbers m_numbers;
    QImage m_ring;     // round a lit disc
    QImage m_waiting;  // a disc whose number is not drawn yet
};

}  // namespace audience
