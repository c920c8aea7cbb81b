// Counting the hall's reach and bingo over every card a series can hold.
#include <benchmark/benchmark.h>

#include <numeric>
#include <random>

#include "cards/card.h"
#include "cards/dealt.h"
#include "cards/roomcount.h"
#include "cards/series.h"
#include "tablereporter.h"

namespace {

std::vector<cards::InPlay> everyCard() {
    std::vector<cards::InPlay> cards;
    for (int number = 1; number <= cards::kMaxCards; ++number)
        cards.push_back({number, cards::deal(QStringLiteral("K7QF"), number)});
    return cards;
}

std::vector<int> shuffledDrum() {
    std::vector<int> drum(cards::kGameMax);
    std::iota(drum.begin(), drum.end(), 1);
    std::shuffle(drum.begin(), drum.end(), std::mt19937(36));
    return drum;
}

// One settle with the counts and the host's preview read after it, at every stage of a game:
// the iterations walk through the drum and start again.
void BM_roomSettle(benchmark::State& state) {
    static const std::vector<cards::InPlay> cards = everyCard();
    const std::vector<int> drum = shuffledDrum();
    cards::RoomCount count(cards, cards::patterns().at(int(state.range(0))));
    size_t next = 0;
    for (auto _ : state) {
        if (next == drum.size()) {
            state.PauseTiming();
            count.recount({});
            next = 0;
            state.ResumeTiming();
        }
        count.settle(drum[next++]);
        benchmark::DoNotOptimize(count.reach() + count.bingo() + count.likeliest().cards);
    }
    setTarget(state, 2.0);
}

// A game of 75 numbers put back: every card dealt and counted anew, as the room does it.
void BM_roomRestore(benchmark::State& state) {
    const std::vector<int> drum = shuffledDrum();
    for (auto _ : state) {
        cards::RoomCount count(everyCard(), cards::patterns().at(int(state.range(0))));
        count.recount(drum);
        benchmark::DoNotOptimize(count.likeliest().cards);
    }
    setTarget(state, 50.0);
}

}  // namespace

BENCHMARK(BM_roomSettle)->ArgName("pattern")->DenseRange(0, 4)->Apply([](auto* b) { measured(b); });
BENCHMARK(BM_roomRestore)->ArgName("pattern")->DenseRange(0, 4)->Apply([](auto* b) {
    measured(b);
});
