#include "cards/card.h"
#include "cards/dealt.h"
#include "cards/series.h"
#include "extras/extrasettings.h"

namespace cards {

namespace {

// Codes are letters and digits only, so each is a key of its own.
QString countKey(const QString& series) {
    return QStringLiteral("cards/printed/") + series;
}

// -1 lies outside the range of counts, so a missing count is told apart from a kept 0.
std::optional<int> keptCount(const QString& series) {
    constexpr int kNone = -1;
    const int count = extras::number(countKey(series), 0, kMaxCards, kNone);
    return count == kNone ? std::nullopt : std::optional<int>(count);
}

bool storeCount(const QString& series, int count) {
    return extras::store(countKey(series), count);
}

}  // namespace

bool printCounted(const QString& series) {
    return keptCount(series).has_value();
}

int printedCount(const QString& series) {
    // Without a kept count, any number up to kMaxCards passes as printed.
    return keptCount(series).value_or(kMaxCards);
}

bool isIssued(const QString& series, int number) {
    return !series.isEmpty() && number >= 1 &&
           (number <= printedCount(series) || isDealt(series, number));
}

QString notIssued() {
    return QStringLiteral("このカードは印刷されていません");
}

// With 50 printed and some dealt, printing 50 again is fine, but 51 is refused, as it would reach
// into the numbers for phones.
QString printLimit(const QString& series, int count) {
    const int dealt = dealtCount(series);
    const int printed = printedCount(series);
    if (dealt == 0 || count <= printed) return {};
    return QStringLiteral(
               "シリーズ %1 の No. %2 からはスマートフォンに配っているため、印刷できるのは %3 "
               "枚まで"
               "です。もっと要るときは、拡張設定 → カード で新しいシリーズにしてください。")
        .arg(series)
        .arg(printed + 1, 4, 10, QLatin1Char('0'))
        .arg(printed);
}

PrintRecord recordPrint(const QString& series, int count) {
    PrintRecord print;
    print.series = series;
    print.before = keptCount(series);
    const QString inUse = cards::series();
    // A series in use from before counts were kept may have had any number printed.
    const bool uncounted = series == inUse && !print.before;
    // The count only grows: after 200 cards, a print of 100 leaves 200.
    if (!uncounted && print.before.value_or(0) < count) {
        if (!storeCount(series, count)) return print;
        print.counted = true;
    }
    if (inUse.isEmpty()) {
        if (!setSeries(series)) {
            // becameInUse is still false here, so only the count is undone.
            forgetPrint(print);
            return print;
        }
        print.becameInUse = true;
    }
    print.stored = true;
    return print;
}

void forgetPrint(const PrintRecord& print) {
    if (print.becameInUse) dropSeries();
    if (!print.counted) return;
    if (print.before)
        storeCount(print.series, *print.before);
    else
        extras::forget(countKey(print.series));
}

bool startNewSeries() {
    return adoptSeries(newSeriesCode(), 0);
}

bool adoptSeries(const QString& series, int count) {
    const QString code = seriesCode(series);
    // The count goes first, so when it cannot be stored the series in use stays as it was.
    return !code.isEmpty() && count >= 0 && count <= kMaxCards && storeCount(code, count) &&
           setSeries(code);
}

}  // namespace cards
