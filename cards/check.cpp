#include <algorithm>

#include "cards/cards.h"

namespace cards {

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

Check check(const Card& card, const QList<int>& drawnInOrder) {
    // The draw that brought each number out; FREE (0) is out from the start, a number never drawn
    // stays at "never".
    constexpr int kNever = -1;
    std::array<int, kGameMax + 1> drawnAt;
    drawnAt.fill(kNever);
    drawnAt[0] = 0;
    for (int i = 0; i < drawnInOrder.size(); ++i) {
        const int number = drawnInOrder[i];
        if (number >= 1 && number <= kGameMax && drawnAt[number] == kNever) drawnAt[number] = i + 1;
    }
    const auto at = [&](Cell cell) {
        const int number = card[cell.row][cell.column];
        return number >= 0 && number <= kGameMax ? drawnAt[number] : kNever;
    };

    Check result;
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 5; ++column)
            result.marked[row][column] = at({row, column}) != kNever;
    for (int line = 0; line < kLines; ++line) {
        int missing = 0;
        int completedAt = 0;
        for (const Cell cell : cellsOf(line)) {
            const int when = at(cell);
            if (when == kNever)
                ++missing;
            else
                completedAt = std::max(completedAt, when);
        }
        if (missing == 1) ++result.reach;
        if (missing > 0) continue;
        result.lines << line;
        if (result.bingoAfter == 0 || completedAt < result.bingoAfter)
            result.bingoAfter = completedAt;
    }
    return result;
}

}  // namespace cards
