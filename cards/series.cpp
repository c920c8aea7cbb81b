#include "cards/series.h"

#include <QRandomGenerator>
#include <QRegularExpression>

#include "cards/dealt.h"
#include "extras/extrasettings.h"

namespace cards {

namespace {

const QString kSeriesKey = QStringLiteral("cards/series");
constexpr int kLongestCode = 16;
constexpr int kMadeLength = 4;
// Letters and digits that are not read as one another on paper (no 0/O, 1/I/L, 2/Z, 5/S, 8/B).
const char kMadeAlphabet[] = "ACDEFGHJKMNPQRTUVWXY34679";

QString madeCode() {
    QString made;
    // Less the closing zero of the string: 25 characters, so 25^4 = 390625 codes.
    const int letters = int(sizeof(kMadeAlphabet)) - 1;
    for (int i = 0; i < kMadeLength; ++i)
        made += QLatin1Char(kMadeAlphabet[QRandomGenerator::global()->bounded(letters)]);
    return made;
}

}  // namespace

// " k7qf " gives "K7QF"; an empty text, a hyphen or a 17th character gives an empty string.
QString seriesCode(const QString& typed) {
    static const QRegularExpression code(QStringLiteral("^[A-Za-z0-9]{1,%1}$").arg(kLongestCode));
    const QString kept = typed.trimmed();
    return code.match(kept).hasMatch() ? kept.toUpper() : QString();
}

QString series() {
    return seriesCode(extras::text(kSeriesKey));
}

bool setSeries(const QString& code) {
    const QString kept = seriesCode(code);
    if (kept.isEmpty() || !extras::store(kSeriesKey, kept)) return false;
    takeBackDealt(kept);
    return true;
}

bool dropSeries() {
    if (!extras::forget(kSeriesKey)) return false;
    takeBackDealt({});
    return true;
}

// A code made here is not stored; recordPrint does that once the cards are written.
QString seriesForPrinting() {
    const QString current = series();
    return current.isEmpty() ? madeCode() : current;
}

QString newSeriesCode() {
    const QString current = series();
    QString made = madeCode();
    while (made == current) made = madeCode();
    return made;
}

}  // namespace cards
