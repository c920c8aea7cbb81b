#pragma once

#include <QString>

#include "cards/card.h"

namespace cards {

// 横 1 to 横 5, 縦 B to 縦 O, 斜め ＼ and 斜め ／.
QString lineName(int line);

// What a check says: a headline (ビンゴ！, リーチ or nothing) and one line of detail.
struct Verdict {
    QString headline;
    QString detail;
};
Verdict verdictOf(const Check& check, int drawnCount);

// The card number typed by the operator (ASCII or full-width digits), or 0 when it is no card.
int typedCardNumber(const QString& typed);
QString badCardNumber();
// How the card stands, in one line for a list: 「ビンゴ（横 3 ― 34 番目の抽選）」 or
// 「まだビンゴではありません」.
QString bingoLine(const Check& check);

}  // namespace cards
