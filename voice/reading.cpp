/*
 * Builds the kana spoken for numbers and prizes by joining table entries for thousands, hundreds,
 * tens and ones. numberCall and prizeCall both rest on reading, the first putting a spoken column
 * letter before it, the second a name. reading and columnLetter answer an empty text for a number
 * they do not cover, and numberCall relies on that to choose its form.
 */
#include "voice/reading.h"

#include <array>

namespace voice {

namespace {

// Indexed by the digit itself; entry 0 is empty so that a zero adds no sound in reading, and the
// two tables below keep the same rule.
const std::array<QString, 10> kDigits{QString(),
                                      QStringLiteral("いち"),
                                      QStringLiteral("に"),
                                      QStringLiteral("さん"),
                                      QStringLiteral("よん"),
                                      QStringLiteral("ご"),
                                      QStringLiteral("ろく"),
                                      QStringLiteral("なな"),
                                      QStringLiteral("はち"),
                                      QStringLiteral("きゅう")};

// The hundreds and thousands whose sound changes: さんびゃく, ろっぴゃく, はっぴゃく, さんぜん,
// はっせん.
const std::array<QString, 10> kHundreds{QString(),
                                        QStringLiteral("ひゃく"),
                                        QStringLiteral("にひゃく"),
                                        QStringLiteral("さんびゃく"),
                                        QStringLiteral("よんひゃく"),
                                        QStringLiteral("ごひゃく"),
                                        QStringLiteral("ろっぴゃく"),
                                        QStringLiteral("ななひゃく"),
                                        QStringLiteral("はっぴゃく"),
                                        QStringLiteral("きゅうひゃく")};

const std::array<QString, 10> kThousands{QString(),
                                         QStringLiteral("いっせん"),
                                         QStringLiteral("にせん"),
                                         QStringLiteral("さんぜん"),
                                         QStringLiteral("よんせん"),
                                         QStringLiteral("ごせん"),
                                         QStringLiteral("ろくせん"),
                                         QStringLiteral("ななせん"),
                                         QStringLiteral("はっせん"),
                                         QStringLiteral("きゅうせん")};

// Ten is said without a digit before it: 1 gives じゅう, 2 gives にじゅう.
QString tens(int digit) {
    if (digit == 0) return {};
    return (digit == 1 ? QString() : kDigits[digit]) + QStringLiteral("じゅう");
}

// The counter こ merges with the last sound: いっこ, ろっこ, はっこ, じゅっこ, ひゃっこ.
QString pieces(int count) {
    const QString said = reading(count);
    // The final kana of いち, ろく and はち gives way to っ, so じゅうろく for 16 becomes じゅうろっこ.
    if (count % 10 == 1 || count % 10 == 6 || count % 10 == 8)
        return said.chopped(1) + QStringLiteral("っこ");
    // A round ten or hundred merges too: 20 becomes にじゅっこ and 300 さんびゃっこ, while 1000 has zeros in
    // both places and stays いっせんこ.
    const bool endsInTens = count % 10 == 0 && count / 10 % 10 != 0;
    const bool endsInHundreds = count % 100 == 0 && count / 100 % 10 != 0;
    if (endsInTens || endsInHundreds) return said.chopped(1) + QStringLiteral("っこ");
    return said + QStringLiteral("こ");
}

}  // namespace

QString reading(int number) {
    if (number < 1 || number > 9999) return {};
    // Each place is cut out by division and remainder: 2305 gives にせん, さんびゃく, nothing and ご. The
    // range check keeps the thousands index at 9 or below.
    return kThousands[number / 1000] + kHundreds[number / 100 % 10] + tens(number / 10 % 10) +
           kDigits[number % 10];
}

QString columnLetter(int number, int highest) {
    if (highest != 75 || number < 1 || number > 75) return {};
    // Fifteen numbers share a letter, and subtracting 1 keeps the last of them in its column: 15
    // gives index 0 (B), 16 gives 1 (I) and 75 gives 4 (O).
    return QString(QLatin1Char("BINGO"[(number - 1) / 15]));
}

QString numberCall(int number, int highest, bool letter) {
    static const std::array<QString, 5> kLetters{QStringLiteral("ビー"), QStringLiteral("アイ"),
                                                 QStringLiteral("エヌ"), QStringLiteral("ジー"),
                                                 QStringLiteral("オー")};
    const QString column = letter ? columnLetter(number, highest) : QString();
    if (column.isEmpty()) return reading(number);
    return kLetters[QStringLiteral("BINGO").indexOf(column)] + QStringLiteral(" の ") +
           reading(number);
}

QString prizeCall(const QString& name, int left) {
    if (left <= 0) return name + QStringLiteral("、これで おしまい");
    // reading is empty past 9999, which would leave only the counter after あと, so the remainder is
    // not said.
    if (left > 9999) return name;
    return name + QStringLiteral("、あと ") + pieces(left);
}

}  // namespace voice
