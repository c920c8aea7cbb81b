#include "cards/roomcount.h"

#include <algorithm>
#include <bit>

namespace cards {

namespace {

constexpr int kCells = 25;
constexpr int kFree = 2 * 5 + 2;

constexpr int cellIndex(Cell cell) {
    return cell.row * 5 + cell.column;
}
constexpr std::uint32_t bitOf(int cell) {
    return std::uint32_t(1) << cell;
}

std::vector<std::uint32_t> shapeMasks(Pattern pattern) {
    std::vector<std::uint32_t> masks;
    for (const Shape& shape : shapesOf(pattern)) {
        std::uint32_t mask = 0;
        for (const Cell cell : shape.cells) mask |= bitOf(cellIndex(cell));
        masks.push_back(mask);
    }
    return masks;
}

bool atBingo(const auto& tally) {
    return tally.filled > 0;
}
bool atReach(const auto& tally) {
    return !atBingo(tally) && tally.oneShort > 0;
}

}  // namespace

RoomCount::RoomCount(std::vector<InPlay> cards, Pattern pattern)
    : m_pattern(pattern), m_cards(std::move(cards)), m_shapes(shapeMasks(pattern)) {
    for (int shape = 0; shape < int(m_shapes.size()); ++shape)
        for (int cell = 0; cell < kCells; ++cell)
            if (m_shapes[size_t(shape)] & bitOf(cell))
                m_shapesOfCell[size_t(cell)].push_back(shape);
    for (int card = 0; card < int(m_cards.size()); ++card)
        for (int cell = 0; cell < kCells; ++cell) {
            const int number = m_cards[size_t(card)].card[size_t(cell / 5)][size_t(cell % 5)];
            if (cell != kFree && number >= 1 && number <= kGameMax)
                m_holders[size_t(number)].push_back({card, cell});
        }
    reset();
}

// Nothing drawn: every card has its FREE cell marked.
void RoomCount::reset() {
    const size_t cards = m_cards.size();
    m_lack.assign(cards * m_shapes.size(), 0);
    m_needed.assign(cards * kCells, 0);
    m_marked.assign(cards, bitOf(kFree));
    m_tallies.assign(cards, Tally{});
    m_drawn.clear();
    m_marks.clear();
    m_out.fill(false);
    m_reach = m_bingo = 0;
    for (int card = 0; card < int(cards); ++card) {
        for (int shape = 0; shape < int(m_shapes.size()); ++shape) {
            const std::uint32_t open = m_shapes[size_t(shape)] & ~bitOf(kFree);
            lack(card, shape) = std::uint8_t(std::popcount(open));
            if (std::popcount(open) == 1) {
                ++m_tallies[size_t(card)].oneShort;
                ++needed(card, std::countr_zero(open));
            }
        }
        retally(Tally{}, card);
    }
}

void RoomCount::retally(const Tally& before, int card) {
    const Tally& now = m_tallies[size_t(card)];
    m_reach += int(atReach(now)) - int(atReach(before));
    m_bingo += int(atBingo(now)) - int(atBingo(before));
}

void RoomCount::mark(const Holder& holder) {
    const int card = holder.card;
    Tally& tally = m_tallies[size_t(card)];
    const Tally before = tally;
    m_marked[size_t(card)] |= bitOf(holder.cell);
    for (const int shape : m_shapesOfCell[size_t(holder.cell)]) {
        const int left = --lack(card, shape);
        if (left == 1) {
            ++tally.oneShort;
            const std::uint32_t open = m_shapes[size_t(shape)] & ~m_marked[size_t(card)];
            ++needed(card, std::countr_zero(open));
        } else if (left == 0) {
            --tally.oneShort;
            ++tally.filled;
            --needed(card, holder.cell);
        }
    }
    if (!atBingo(before) && atBingo(tally)) tally.bingoAt = int(m_drawn.size());
    retally(before, card);
}

void RoomCount::unmark(const Holder& holder) {
    const int card = holder.card;
    Tally& tally = m_tallies[size_t(card)];
    const Tally before = tally;
    m_marked[size_t(card)] &= ~bitOf(holder.cell);
    for (const int shape : m_shapesOfCell[size_t(holder.cell)]) {
        const int left = ++lack(card, shape);
        if (left == 1) {
            --tally.filled;
            ++tally.oneShort;
            ++needed(card, holder.cell);
        } else if (left == 2) {
            --tally.oneShort;
            const std::uint32_t other =
                m_shapes[size_t(shape)] & ~m_marked[size_t(card)] & ~bitOf(holder.cell);
            --needed(card, std::countr_zero(other));
        }
    }
    if (!atBingo(tally)) tally.bingoAt = 0;
    retally(before, card);
}

void RoomCount::settle(int number) {
    const bool marks = number >= 1 && number <= kGameMax && !m_out[size_t(number)];
    m_drawn.push_back(number);
    m_marks.push_back(marks);
    if (!marks) return;
    m_out[size_t(number)] = true;
    for (const Holder& holder : m_holders[size_t(number)]) mark(holder);
}

void RoomCount::takeBack() {
    if (m_drawn.empty()) return;
    const int number = m_drawn.back();
    const bool marked = m_marks.back();
    if (marked) {
        m_out[size_t(number)] = false;
        for (const Holder& holder : m_holders[size_t(number)]) unmark(holder);
    }
    m_drawn.pop_back();
    m_marks.pop_back();
}

void RoomCount::recount(const std::vector<int>& drawn) {
    reset();
    for (const int number : drawn) settle(number);
}

std::vector<Completed> RoomCount::bingos() const {
    std::vector<Completed> completed;
    for (size_t card = 0; card < m_cards.size(); ++card)
        if (atBingo(m_tallies[card]))
            completed.push_back({m_cards[card].number, m_tallies[card].bingoAt});
    std::sort(completed.begin(), completed.end(),
              [](const Completed& a, const Completed& b) { return a.number < b.number; });
    return completed;
}

std::array<int, kGameMax + 1> RoomCount::completing() const {
    std::array<int, kGameMax + 1> counts{};
    for (size_t card = 0; card < m_cards.size(); ++card) {
        if (!atReach(m_tallies[card])) continue;
        const std::uint8_t* cells = &m_needed[card * kCells];
        for (int cell = 0; cell < kCells; ++cell)
            if (cells[cell])
                ++counts[size_t(m_cards[card].card[size_t(cell / 5)][size_t(cell % 5)])];
    }
    counts[0] = 0;
    return counts;
}

Likeliest RoomCount::likeliest() const {
    const std::array<int, kGameMax + 1> counts = completing();
    Likeliest best;
    for (int number = 1; number <= kGameMax; ++number)
        if (counts[size_t(number)] > best.cards) best = {counts[size_t(number)], number};
    return best;
}

}  // namespace cards
