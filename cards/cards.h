#pragma once

#include <QList>
#include <QString>
#include <array>

class ExtrasHub;
namespace game {
class Game;
}

// Bingo cards for the game of 75 numbers: dealt from a series code, printed, and checked against
// the draw.
namespace cards {

// A card's numbers by row and column (B I N G O); the centre cell is 0, FREE.
using Card = std::array<std::array<int, 5>, 5>;

constexpr int kMaxCards = 9999;
// The highest number of the game the cards are made for.
constexpr int kGameMax = 75;

// Card `number` (1..9999) of series `series`: the same card in every version of the program.
// Within a series no two of these cards are equal.
Card deal(const QString& series, int number);

// The series code in use (korimbo.ini "cards/series"), made at the first print when none; empty
// while there is none yet.
QString series();
// The code as it is kept (letters upper case, spaces around dropped), or empty when typed is no
// code: one to 16 of the letters A to Z and the digits 0 to 9.
QString seriesCode(const QString& typed);
// Stores code as the series in use; false (and nothing stored) when it is no code.
bool setSeries(const QString& code);

// The lines of a card: 0 to 4 the rows from the top, 5 to 9 the columns B to O, 10 the diagonal
// from the top left, 11 the one from the top right.
constexpr int kLines = 12;
struct Cell {
    int row;
    int column;
};
std::array<Cell, 5> cellsOf(int line);

// How the card stands against the drawn numbers (MainWin::p / clist order): bingo lines, reach,
// the draw after which it first had a bingo (0 for none). FREE counts as marked.
struct Check {
    std::array<std::array<bool, 5>, 5> marked{};
    QList<int> lines;    // the lines with every cell marked, in line order
    int reach = 0;       // the lines that need one number more
    int bingoAfter = 0;  // 1 when the first draw already gave the bingo
    bool bingo() const { return !lines.isEmpty(); }
};
Check check(const Card& card, const QList<int>& drawnInOrder);

void install(game::Game& game, ExtrasHub& hub);

}  // namespace cards
