#include <QByteArray>

#include "cards/card.h"
#include "cards/columns.h"

// How a card is dealt. This must never change: printed cards are checked against it later, by
// this version of the program or any other. All arithmetic is on unsigned 64 bits, wrapping.
//
// mix(z) is SplitMix64's finisher: z ^= z >> 30, z *= 0xbf58476d1ce4e5b9, z ^= z >> 27,
// z *= 0x94d049bb133111eb, z ^= z >> 31. G is 0x9e3779b97f4a7c15.
//
// 1. The series key K is mix(FNV-1a 64 of the code's UTF-8 bytes + G).
// 2. The B column tells the cards of a series apart. Card n stands for the index n - 1, which a
//    keyed permutation of 0 .. 360359 turns into the index of one ordered choice of 5 of the
//    numbers 1 to 15: a Feistel network on 20 bits (halves of 10 bits, rounds r = 1 to 4, round
//    value mix(K + r * G + right half) & 1023), applied again until the value falls in range.
//    Different cards get different indices, so different B columns. The index c picks row by row
//    from the pool 1..15: row i takes the pool's element i + c mod (15 - i), swapped to place i,
//    and c becomes c / (15 - i).
// 3. The I, N, G and O columns, in that order, come from the SplitMix64 stream with the state
//    mix(K ^ mix(n)): every value adds G to the state and gives mix(state). A column of the pool
//    15c + 1 .. 15c + 15 fills its rows from the top, the t-th taking the pool's element
//    t + value mod (15 - t), swapped to place t. N skips its centre, FREE.
namespace cards {

namespace {

constexpr quint64 kGolden = 0x9e3779b97f4a7c15ULL;
// 15 * 14 * 13 * 12 * 11: the ordered choices of 5 numbers out of 15.
constexpr quint32 kColumnChoices = 360360;
constexpr int kHalfBits = 10;
constexpr quint32 kHalfMask = (1u << kHalfBits) - 1;

quint64 mix(quint64 z) {
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

class SplitMix64 {
public:
    explicit SplitMix64(quint64 seed) : m_state(seed) {}
    quint64 next() {
        m_state += kGolden;
        return mix(m_state);
    }

private:
    quint64 m_state;
};

quint64 seriesKey(const QString& series) {
    quint64 hash = 0xcbf29ce484222325ULL;
    for (const char byte : series.toUtf8()) {
        hash ^= quint8(byte);
        hash *= 0x100000001b3ULL;
    }
    return mix(hash + kGolden);
}

quint32 feistel(quint64 key, quint32 value) {
    quint32 left = value >> kHalfBits;
    quint32 right = value & kHalfMask;
    for (quint64 round = 0; round < 4; ++round) {
        const quint32 f = quint32(mix(key + (round + 1) * kGolden + right)) & kHalfMask;
        const quint32 next = left ^ f;
        left = right;
        right = next;
    }
    return (left << kHalfBits) | right;
}

quint32 permuted(quint64 key, quint32 index) {
    do index = feistel(key, index);
    while (index >= kColumnChoices);
    return index;
}

using Pool = std::array<int, kPerColumn>;

Pool poolOf(int column) {
    Pool pool;
    for (int i = 0; i < kPerColumn; ++i) pool[i] = firstOf(column) + i;
    return pool;
}

// The rows of a column that hold numbers: all but the centre of N.
QList<int> rowsOf(int column) {
    return column == 2 ? QList<int>{0, 1, 3, 4} : QList<int>{0, 1, 2, 3, 4};
}

void dealB(Card& card, quint64 key, int number) {
    quint32 choice = permuted(key, quint32(quint64(number - 1) % kColumnChoices));
    Pool pool = poolOf(0);
    for (int row = 0; row < 5; ++row) {
        const int left = kPerColumn - row;
        std::swap(pool[row], pool[row + int(choice % left)]);
        choice /= left;
        card[row][0] = pool[row];
    }
}

void dealColumn(Card& card, int column, SplitMix64& stream) {
    Pool pool = poolOf(column);
    int taken = 0;
    for (const int row : rowsOf(column)) {
        const int left = kPerColumn - taken;
        std::swap(pool[taken], pool[taken + int(stream.next() % quint64(left))]);
        card[row][column] = pool[taken++];
    }
}

}  // namespace

Card deal(const QString& series, int number) {
    const quint64 key = seriesKey(series);
    Card card{};
    dealB(card, key, number);
    SplitMix64 stream(mix(key ^ mix(quint64(quint32(number)))));
    for (int column = 1; column < kColumns; ++column) dealColumn(card, column, stream);
    return card;
}

}  // namespace cards
