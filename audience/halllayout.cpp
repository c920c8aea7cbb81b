#include "audience/halllayout.h"

#include <algorithm>
#include <cmath>

#include "cards/columns.h"

namespace audience {

namespace {

constexpr double kMargin = 0.04;  // of the height, round the ball, the board and between them
constexpr int kEveryNumberUpTo = 100;
// Above that a row of the board is an eighth of its height: a number of four digits still reads
// from the back of a hall.
constexpr int kReadableRows = 8;
constexpr double kDisc = 0.92;  // of the pitch: a gap between neighbours

int digitsOf(int max) {
    int digits = 1;
    for (int n = std::max(max, 1); n >= 10; n /= 10) ++digits;
    return digits;
}

// The pitch at which count cells fill the area best, and the columns it takes.
std::pair<int, int> fillingPitch(const QSize& area, int count) {
    int best = 1, columns = 1;
    for (int across = 1; across <= count; ++across) {
        const int down = (count + across - 1) / across;
        const int pitch = std::min(area.width() / across, area.height() / down);
        if (pitch > best) best = pitch, columns = across;
    }
    return {best, columns};
}

// Five columns of a letter and its fifteen numbers, or five rows of them, whichever is larger.
void placeByLetter(HallLayout& layout) {
    const QSize area = layout.board.size();
    constexpr int kLong = cards::kPerColumn + 1;
    const int columnsPitch = std::min(area.width() / cards::kColumns, area.height() / kLong);
    const int rowsPitch = std::min(area.width() / kLong, area.height() / cards::kColumns);
    layout.letterRows = rowsPitch > columnsPitch;
    layout.pitch = std::max(columnsPitch, rowsPitch);
    layout.columns = layout.letterRows ? kLong : cards::kColumns;
    layout.cells = cards::kGameMax;
}

int gridRows(const HallLayout& layout) {
    if (layout.byLetter) return layout.letterRows ? cards::kColumns : cards::kPerColumn + 1;
    return (std::max(layout.cells, 1) + layout.columns - 1) / layout.columns;
}

void placeCells(HallLayout& layout, int max) {
    const QRect area = layout.board;
    layout.everyNumber = max <= kEveryNumberUpTo;
    if (layout.byLetter) {
        placeByLetter(layout);
    } else if (layout.everyNumber) {
        std::tie(layout.pitch, layout.columns) = fillingPitch(area.size(), std::max(max, 1));
        layout.cells = std::max(max, 0);
    } else {
        layout.pitch = std::max(area.height() / kReadableRows, 1);
        layout.columns = std::max(area.width() / layout.pitch, 1);
        layout.cells = layout.columns * std::max(area.height() / layout.pitch, 1);
    }
    layout.pitch = std::max(layout.pitch, 1);
    layout.diameter = std::max(int(layout.pitch * kDisc), 1);
    const QSize used(layout.columns * layout.pitch, gridRows(layout) * layout.pitch);
    const int gap = (layout.pitch - layout.diameter) / 2;
    layout.first = QPoint(area.left() + (area.width() - used.width()) / 2 + gap,
                          area.top() + (area.height() - used.height()) / 2 + gap);
    // Two digits as large as on the main window's discs; more are made to fit.
    const double share = std::min(0.62, 1.35 / digitsOf(max));
    layout.numberSize = std::max(int(layout.diameter * share), 1);
}

// Beside the discs when they leave room enough there (moved to the left as far as needed), else
// above them.
void placeCorner(HallLayout& layout, int max, const QSize& asked, int margin) {
    if (asked.isEmpty()) return;
    const QRect board = layout.board;
    const QSize size = asked.boundedTo(board.size());
    layout.corner = QRect(QPoint(board.right() + 1 - size.width(), board.top()), size);
    const int discsEnd = layout.first.x() + (layout.columns - 1) * layout.pitch + layout.diameter;
    const int lacking = discsEnd + margin / 2 - layout.corner.left();
    const int spare = layout.first.x() - board.left();
    if (lacking <= 0) return;
    if (lacking <= spare) {
        layout.first.rx() -= lacking;
        return;
    }
    layout.board.setTop(std::min(layout.corner.bottom() + 1 + margin / 2, board.bottom()));
    placeCells(layout, max);
}

}  // namespace

QRect HallLayout::gridCell(int across, int down) const {
    return QRect(first + QPoint(across * pitch, down * pitch), QSize(diameter, diameter));
}

QRect HallLayout::cell(int index) const {
    if (!byLetter) return gridCell(index % columns, index / columns);
    const int number = index + 1;
    const int column = cards::columnOf(number);
    const int place = number - cards::firstOf(column) + 1;
    return letterRows ? gridCell(place, column) : gridCell(column, place);
}

QRect HallLayout::letterCell(int column) const {
    return letterRows ? gridCell(0, column) : gridCell(column, 0);
}

HallLayout hallLayout(const QSize& screen, int max, const HallAsks& asks) {
    HallLayout layout;
    const int width = std::max(screen.width(), 1), height = std::max(screen.height(), 1);
    const int margin = int(std::lround(std::min(width, height) * kMargin));
    QRect rest;
    if (width >= height) {
        const int side = std::max(std::min(height - 2 * margin, int(width * 0.55)), 1);
        layout.ball = QRect(margin, (height - side) / 2, side, side);
        rest = QRect(QPoint(layout.ball.right() + 1 + margin, margin),
                     QPoint(width - 1 - margin, height - 1 - margin));
    } else {
        const int side = std::max(std::min(width - 2 * margin, int(height * 0.55)), 1);
        layout.ball = QRect((width - side) / 2, margin, side, side);
        rest = QRect(QPoint(margin, layout.ball.bottom() + 1 + margin),
                     QPoint(width - 1 - margin, height - 1 - margin));
    }
    const int room = int(std::clamp(asks.room, 0.0, 0.5) * height);
    if (room > 0) {
        layout.room = QRect(rest.left(), rest.bottom() + 1 - room, rest.width(), room);
        rest.setBottom(layout.room.top() - 1 - margin / 2);
    }
    layout.board = rest.isValid() ? rest : QRect(rest.topLeft(), QSize(1, 1));
    layout.byLetter = asks.byLetter && max == cards::kGameMax;
    placeCells(layout, max);
    placeCorner(layout, max, (asks.corner * height).toSize(), margin);
    return layout;
}

}  // namespace audience
