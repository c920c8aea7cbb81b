/*
 * Estimates speaking time from a count of morae and commas.
 */
#include "voice/spokenlength.h"

#include <cmath>

namespace voice {

namespace {

constexpr double kMoraMs = 180;
constexpr qint64 kLeadMs = 300;
// These join the kana before them: きゃ counts one, while っ and ー count themselves.
const QString kSmallKana = QStringLiteral("ゃゅょぁぃぅぇぉャュョァィゥェォ");

bool isMora(QChar c) {
    const bool kana = (c >= QChar(0x3041) && c <= QChar(0x30FF)) || c.isLetterOrNumber();
    return kana && !kSmallKana.contains(c);
}

}  // namespace

qint64 spokenLength(const QString& kana, double rate) {
    int morae = 0;
    for (QChar c : kana) morae += isMora(c) ? 1 : 0;
    // A pause is heard at each comma.
    morae += int(kana.count(QStringLiteral("、")));
    // Only the speech scales, not the lead: five morae give 1200 ms at rate 0, 750 at 1.
    return kLeadMs + qint64(morae * kMoraMs / std::pow(2.0, qBound(-1.0, rate, 1.0)));
}

}  // namespace voice
