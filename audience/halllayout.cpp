#include "audience/halllayout.h"

#include <algorithm>
#include <cmath>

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

void placeCells(HallLayout& layout, int max) {
    const QRect area = layout.board;
    layout.everyNumber = max <= kEveryNumberUpTo;
    if (layout.everyNumber) {
        std::tie(layout.pitch, layout.columns) = fillingPitch(area.size(), std::max(max, 1));
        layout.cells = std::max(max, 0);
    } else {
        layout.pitch = std::max(area.height() / kReadableRows, 1);
        layout.columns = std::max(area.width() / layout.pitch, 1);
        layout.cells = layout.columns * std::max(area.height() / layout.pitch, 1);
    }
    layout.pitch = std::max(layout.pitch, 1);
    layout.diameter = std::max(int(layout.pitch * kDisc), 1);
    const int rows = (std::max(layout.cells, 1) + layout.columns - 1) / layout.columns;
    const QSize used(layout.columns * layout.pitch, rows * layout.pitch);
    const int gap = (layout.pitch - layout.diameter) / 2;
    layout.first = QPoint(area.left() + (area.width() - used.width()) / 2 + gap,
                          area.top() + (area.height() - used.height()) / 2 + gap);
    // Two digits as large as on the main window's discs; more are made to fit.
    const double share = std::min(0.62, 1.35 / digitsOf(max));
    layout.numberSize = std::max(int(layout.diameter * share), 1);
}

}  // namespace

QRect HallLayout::cell(int index) const {
    return QRect(first + QPoint(index % columns * pitch, index / columns * pitch),
                 QSize(diameter, diameter));
}

HallLayout hallLayout(const QSize& screen, int max, double roomShare) {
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
    const int room = int(std::clamp(roomShare, 0.0, 0.5) * height);
    if (room > 0) {
        layout.room = QRect(rest.left(), rest.bottom() + 1 - room, rest.width(), room);
        rest.setBottom(layout.room.top() - 1 - margin / 2);
    }
    layout.board = rest.isValid() ? rest : QRect(rest.topLeft(), QSize(1, 1));
    placeCells(layout, max);
    return layout;
}

}  // namespace audience
