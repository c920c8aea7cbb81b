#include <algorithm>

#include "cards/card.h"
#include "cards/columns.h"

namespace cards {

namespace {

// The draw that brought each number out; FREE (0) is out from the start, a number never drawn
// stays at "never".
constexpr int kNever = -1;
using DrawnAt = std::array<int, kGameMax + 1>;

DrawnAt drawnAtOf(const QList<int>& drawnInOrder) {
    DrawnAt drawnAt;
    drawnAt.fill(kNever);
    drawnAt[0] = 0;
    for (int i = 0; i < drawnInOrder.size(); ++i) {
        const int number = drawnInOrder[i];
        // The first appearance counts: draws 7, 12, 7 give 7 the draw 1 and 12 the draw 2. A
        // number out of range is skipped but still takes up its place in the count.
        if (number >= 1 && number <= kGameMax && drawnAt[number] == kNever) drawnAt[number] = i + 1;
    }
    return drawnAt;
}

// Adds a filled shape's cells and lines to the result.
void addWon(Check& result, const Shape& shape, int completedAt) {
    for (const Cell cell : shape.cells) result.won[cell.row][cell.column] = true;
    for (const int line : shape.lines)
        if (!result.lines.contains(line)) result.lines << line;
    // Keeps the earliest bingo: shapes filled at draws 34 and 31 give 31. Zero means none so far.
    if (result.bingoAfter == 0 || completedAt < result.bingoAfter) result.bingoAfter = completedAt;
}

}  // namespace

std::array<Cell, 5> cellsOf(int line) {
    std::array<Cell, 5> cells{};
    for (int i = 0; i < 5; ++i) {
        if (line < 5)
            cells[i] = {line, i};
        else if (line < 10)
            cells[i] = {i, line - 5};
        else if (line == 10)
            cells[i] = {i, i};
        else
            cells[i] = {i, 4 - i};
    }
    return cells;
}

Check check(const Card& card, const QList<int>& drawnInOrder, Pattern pattern) {
    const DrawnAt drawnAt = drawnAtOf(drawnInOrder);
    const auto at = [&](Cell cell) {
        const int number = card[cell.row][cell.column];
        return number >= 0 && number <= kGameMax ? drawnAt[number] : kNever;
    };

    Check result;
    result.pattern = pattern;
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 5; ++column)
            result.marked[row][column] = at({row, column}) != kNever;
    for (const Shape& shape : shapesOf(pattern)) {
        int missing = 0;
        int completedAt = 0;
        Cell open{};
        for (const Cell cell : shape.cells) {
            const int when = at(cell);
            if (when == kNever) {
                ++missing;
                open = cell;
            } else {
                // A shape is complete at the latest draw among its cells.
                completedAt = std::max(completedAt, when);
            }
        }
        if (missing == 0) addWon(result, shape, completedAt);
        if (missing != 1) continue;
        // Counts shapes, while wanted holds numbers: two shapes waiting for the same number give a
        // reach of 2 and one wanted number. With one cell missing, open is that cell.
        ++result.reach;
        const int number = card[open.row][open.column];
        if (!result.wanted.contains(number)) result.wanted << number;
    }
    std::sort(result.lines.begin(), result.lines.end());
    std::sort(result.wanted.begin(), result.wanted.end());
    return result;
}

}  // namespace cards
