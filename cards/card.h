#pragma once

#include <QJsonArray>
#include <QList>
#include <QString>
#include <array>

#include "cards/columns.h"

// A bingo card of the game of 75 numbers, dealt from a series code, and how it stands against the
// draw.
namespace cards {

// A card's numbers by row and column (B I N G O); the centre cell is 0, FREE.
using Card = std::array<std::array<int, 5>, 5>;

constexpr int kMaxCards = 9999;

// Card `number` (1..9999) of series `series`: the same card in every version of the program.
// Within a series no two of these cards are equal.
Card deal(const QString& series, int number);

// The lines of a card: 0 to 4 the rows from the top, 5 to 9 the columns B to O, 10 the diagonal
// from the top left, 11 the one from the top right.
constexpr int kLines = 12;
struct Cell {
    int row;
    int column;
};
std::array<Cell, 5> cellsOf(int line);

// What a card must fill for a bingo.
enum class Pattern { OneLine, TwoLines, Corners, Cross, Whole };
const QList<Pattern>& patterns();
// The pattern in use (korimbo.ini "cards/pattern"); one line when none is set.
Pattern pattern();
void setPattern(Pattern pattern);
// As korimbo.ini and the guests' page name it ("line", "two-lines", "corners", "x", "whole").
QString patternKey(Pattern pattern);
// The pattern a key of patternKey() names; one line for any other.
Pattern patternOfKey(const QString& key);
// As the operator reads it: 「2 列」, 「四隅」 ...
QString patternName(Pattern pattern);

// One way to a bingo under a pattern: the cells to fill, and the lines they make (none for the
// corners and the whole card).
struct Shape {
    QList<Cell> cells;
    QList<int> lines;
};
const QList<Shape>& shapesOf(Pattern pattern);
// The same shapes as the pages read them: for each, the [row, column] of its cells.
QJsonArray shapesJson(Pattern pattern);

// How the card stands against the drawn numbers (MainWin::p / clist order) under a pattern: the
// shapes filled, reach, the draw after which it first had a bingo (0 for none). FREE counts as
// marked.
struct Check {
    Pattern pattern = Pattern::OneLine;
    std::array<std::array<bool, 5>, 5> marked{};
    std::array<std::array<bool, 5>, 5> won{};  // the cells of the filled shapes
    QList<int> lines;                          // the lines of the filled shapes, in line order
    int reach = 0;                             // the shapes that need one number more
    QList<int> wanted;   // the numbers that would each give a bingo, ascending
    int bingoAfter = 0;  // 1 when the first draw already gave the bingo
    // No shape fills without a drawn number, so a bingo always came with some draw.
    bool bingo() const { return bingoAfter > 0; }
};
Check check(const Card& card, const QList<int>& drawnInOrder, Pattern pattern = Pattern::OneLine);

}  // namespace cards
