#pragma once

// The columns of a card of 75 numbers: B holds 1 to 15, I 16 to 30, N 31 to 45, G 46 to 60 and
// O 61 to 75.
namespace cards {

constexpr int kColumns = 5;
constexpr int kPerColumn = 15;
// The highest number of the game the cards are made for.
constexpr int kGameMax = kColumns * kPerColumn;

// The column (0 for B to 4 for O) that holds number 1..75.
constexpr int columnOf(int number) {
    return (number - 1) / kPerColumn;
}
// The lowest number of column 0..4.
constexpr int firstOf(int column) {
    return column * kPerColumn + 1;
}
// The letter that heads column 0..4.
constexpr char letterOf(int column) {
    return "BINGO"[column];
}

}  // namespace cards
