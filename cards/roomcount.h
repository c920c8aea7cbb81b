#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "cards/card.h"
#include "cards/dealt.h"
#include "cards/series.h"

namespace cards {

// A card in play in the hall: its number in the series, and its numbers.
struct InPlay {
    int number = 0;
    Card card{};
};

// A card at ビンゴ, and the draw (from 1) that completed it.
struct Completed {
    int number = 0;
    int draw = 0;
    bool operator==(const Completed&) const = default;
};

// Of the numbers still in the drum, the one that would complete the most cards; 0 cards (and
// number 0) when none would complete any.
struct Likeliest {
    int cards = 0;
    int number = 0;
};

// How the cards in play stand against the draw under a pattern, kept up to date number by
// number: each card keeps what it lacks of each shape of the pattern, so a settle or a take-back
// touches only the cards holding that number. A card at ビンゴ is not counted at リーチ too.
class RoomCount {
public:
    RoomCount() = default;
    RoomCount(std::vector<InPlay> cards, Pattern pattern);

    // The next number drawn. A number out of 1..75, or one drawn before, takes a draw and marks
    // nothing, as a card check reads it.
    void settle(int number);
    // Takes the last number drawn back.
    void takeBack();
    // Counts anew for the numbers drawn, in drawing order.
    void recount(const std::vector<int>& drawn);

    const std::vector<int>& drawn() const { return m_drawn; }
    Pattern pattern() const { return m_pattern; }
    int cardCount() const { return int(m_cards.size()); }
    int reach() const { return m_reach; }
    int bingo() const { return m_bingo; }
    // The cards at ビンゴ, by number.
    std::vector<Completed> bingos() const;
    // For each number 1..75 still in the drum, the cards it would complete (index 0 unused).
    std::array<int, kGameMax + 1> completing() const;
    Likeliest likeliest() const;

private:
    struct Holder {
        int card;
        int cell;
    };
    struct Tally {
        std::uint16_t filled = 0;    // shapes with nothing lacking
        std::uint16_t oneShort = 0;  // shapes lacking one cell
        int bingoAt = 0;
    };

    std::uint8_t& lack(int card, int shape) {
        return m_lack[size_t(card) * m_shapes.size() + size_t(shape)];
    }
    std::uint8_t& needed(int card, int cell) { return m_needed[size_t(card) * 25 + size_t(cell)]; }
    void reset();
    void mark(const Holder& holder);
    void unmark(const Holder& holder);
    // Moves the totals from the card's state before to its state now.
    void retally(const Tally& before, int card);

    Pattern m_pattern = Pattern::OneLine;
    std::vector<InPlay> m_cards;
    std::vector<std::uint32_t> m_shapes;              // the cells of each shape, a bit a cell
    std::array<std::vector<int>, 25> m_shapesOfCell;  // the shapes each cell belongs to
    std::array<std::vector<Holder>, kGameMax + 1> m_holders;  // the cards holding each number
    std::vector<std::uint8_t> m_lack;     // by card and shape, the cells not marked
    std::vector<std::uint8_t> m_needed;   // by card and cell, the shapes it alone lacks
    std::vector<std::uint32_t> m_marked;  // by card, its marked cells
    std::vector<Tally> m_tallies;
    std::vector<int> m_drawn;
    std::vector<bool> m_marks;  // by draw: whether it marked anything
    std::array<bool, kGameMax + 1> m_out{};
    int m_reach = 0;
    int m_bingo = 0;
};

}  // namespace cards
