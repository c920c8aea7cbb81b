#include <QTest>
#include <algorithm>
#include <numeric>
#include <random>

#include "cards/cards.h"
#include "cards/roomcount.h"

Q_DECLARE_METATYPE(cards::Pattern)

namespace {

const QString kSeries = QStringLiteral("K7QF");

std::vector<cards::InPlay> cardsNumbered(const std::vector<int>& numbers) {
    std::vector<cards::InPlay> cards;
    for (const int number : numbers) cards.push_back({number, cards::deal(kSeries, number)});
    return cards;
}

// What checking every card in play one by one gives.
struct BruteForce {
    int reach = 0;
    int bingo = 0;
    std::vector<cards::Completed> bingos;
    std::array<int, cards::kGameMax + 1> completing{};
};

BruteForce bruteForce(const std::vector<cards::InPlay>& inPlay, const std::vector<int>& drawn,
                      cards::Pattern pattern) {
    BruteForce counted;
    const QList<int> order(drawn.begin(), drawn.end());
    for (const cards::InPlay& each : inPlay) {
        const cards::Check check = cards::check(each.card, order, pattern);
        if (check.bingo()) {
            ++counted.bingo;
            counted.bingos.push_back({each.number, check.bingoAfter});
            continue;
        }
        if (check.reach > 0) ++counted.reach;
        for (const int number : check.wanted) ++counted.completing[size_t(number)];
    }
    std::sort(
        counted.bingos.begin(), counted.bingos.end(),
        [](const cards::Completed& a, const cards::Completed& b) { return a.number < b.number; });
    return counted;
}

bool sameAsBruteForce(const cards::RoomCount& count, const std::vector<cards::InPlay>& inPlay) {
    const BruteForce expected = bruteForce(inPlay, count.drawn(), count.pattern());
    const bool same = count.reach() == expected.reach && count.bingo() == expected.bingo &&
                      count.bingos() == expected.bingos &&
                      count.completing() == expected.completing;
    if (!same)
        qWarning("after %d draws: reach %d (brute force %d), bingo %d (%d)",
                 int(count.drawn().size()), count.reach(), expected.reach, count.bingo(),
                 expected.bingo);
    return same;
}

}  // namespace

class TestRoom : public QObject {
    Q_OBJECT
private slots:
    void countsEqualCheckingEveryCard_data();
    void countsEqualCheckingEveryCard();
    void likeliestIsTheDrumsNumberCompletingMost();
};

void TestRoom::countsEqualCheckingEveryCard_data() {
    QTest::addColumn<unsigned>("seed");
    QTest::addColumn<cards::Pattern>("pattern");
    const unsigned seeds[] = {1, 7, 2024};
    for (const unsigned seed : seeds)
        for (const cards::Pattern pattern : cards::patterns())
            QTest::addRow("seed %u, %s", seed, qPrintable(cards::patternKey(pattern)))
                << seed << pattern;
}

// Settle by settle, take-back by take-back and in a recount, the counts are those of checking
// every card in play on its own.
void TestRoom::countsEqualCheckingEveryCard() {
    QFETCH(unsigned, seed);
    QFETCH(cards::Pattern, pattern);
    std::mt19937 random(seed);
    std::vector<int> numbers;
    for (int number = 1; number <= 400; ++number)
        if (random() % 3 == 0) numbers.push_back(number);
    const std::vector<cards::InPlay> inPlay = cardsNumbered(numbers);
    std::vector<int> drum(cards::kGameMax);
    std::iota(drum.begin(), drum.end(), 1);
    std::shuffle(drum.begin(), drum.end(), random);

    cards::RoomCount count(inPlay, pattern);
    QVERIFY(sameAsBruteForce(count, inPlay));
    for (size_t next = 0; next < drum.size();) {
        // Now and then the host takes a number or two back, and draws them again.
        if (next > 0 && random() % 7 == 0) {
            count.takeBack();
            --next;
        } else {
            count.settle(drum[next++]);
        }
        QVERIFY(sameAsBruteForce(count, inPlay));
    }
    QCOMPARE(count.bingo(), int(inPlay.size()));

    const std::vector<int> half(drum.begin(), drum.begin() + 30);
    count.recount(half);
    QVERIFY(sameAsBruteForce(count, inPlay));
    // A number out of the game, or one already drawn, takes a draw and marks nothing.
    count.settle(0);
    count.settle(half.front());
    count.settle(cards::kGameMax + 1);
    QVERIFY(sameAsBruteForce(count, inPlay));
    count.takeBack();
    count.takeBack();
    QVERIFY(sameAsBruteForce(count, inPlay));
}

// The host's preview names the number that would complete the most cards, the lowest of equals.
void TestRoom::likeliestIsTheDrumsNumberCompletingMost() {
    const std::vector<cards::InPlay> inPlay = cardsNumbered({1, 2, 3, 4, 5, 6, 7, 8});
    cards::RoomCount count(inPlay, cards::Pattern::OneLine);
    QCOMPARE(count.likeliest().cards, 0);
    QCOMPARE(count.likeliest().number, 0);
    // Card 1's top row but its last number: 74 completes it.
    for (const int number : {8, 18, 41, 59}) count.settle(number);
    const std::array<int, cards::kGameMax + 1> completing = count.completing();
    const cards::Likeliest best = count.likeliest();
    QVERIFY(best.cards >= 1);
    QCOMPARE(completing[size_t(best.number)], best.cards);
    for (int number = 1; number <= cards::kGameMax; ++number) {
        QVERIFY(completing[size_t(number)] <= best.cards);
        if (number < best.number) QVERIFY(completing[size_t(number)] < best.cards);
    }
    QVERIFY(completing[74] >= 1);
}

QTEST_GUILESS_MAIN(TestRoom)
#include "test_room.moc"
