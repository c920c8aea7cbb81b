#include "cards/hallcards.h"

#include <QRegularExpression>
#include <algorithm>

#include "cards/card.h"
#include "cards/dealt.h"
#include "cards/series.h"
#include "extras/extrasettings.h"

namespace cards {

namespace {

QString keyOf(const QString& series) {
    return QStringLiteral("cards/hall/") + series;
}

QString numbered(int number) {
    return QStringLiteral("No. %1").arg(number, 4, 10, QLatin1Char('0'));
}

// Full-width digits and signs read as ASCII, and every dash or wave between two numbers as "-".
QString plain(const QString& typed) {
    static const QRegularExpression dashes(QStringLiteral("[~〜−–—ー‐]"));
    return typed.normalized(QString::NormalizationForm_KC).replace(dashes, QStringLiteral("-"));
}

QString notCards(const QString& item) {
    return QStringLiteral(
               "「%1」はカードの番号ではありません。番号（42）や範囲（1-120）を、"
               "コンマか読点で区切って書いてください。")
        .arg(item);
}

QString beyond(int number, int highest) {
    if (highest == 0) return QStringLiteral("このシリーズのカードはまだ印刷していません。");
    return QStringLiteral("%1 は印刷していません（印刷したカードは No. 0001〜%2 です）。")
        .arg(numbered(number), numbered(highest).mid(4));
}

// One item, a number or a range; refused says why not.
std::pair<int, int> parseItem(const QString& item, int highest, QString& refused) {
    static const QRegularExpression shape(QStringLiteral("^(\\d{1,9})(?:-(\\d{1,9}))?$"));
    const QRegularExpressionMatch match = shape.match(item);
    if (!match.hasMatch()) {
        refused = notCards(item);
        return {};
    }
    const int first = match.captured(1).toInt();
    const int last = match.captured(2).isEmpty() ? first : match.captured(2).toInt();
    if (first == 0 || last == 0)
        refused = QStringLiteral("カードの番号は 1 から始まります（「%1」）。").arg(item);
    else if (first > last)
        refused = QStringLiteral("「%1」は範囲の始めが終わりより大きくなっています。").arg(item);
    else if (last > highest)
        refused = beyond(std::max(first, highest + 1), highest);
    return {first, last};
}

QList<std::pair<int, int>> merged(QList<std::pair<int, int>> spans) {
    std::sort(spans.begin(), spans.end());
    QList<std::pair<int, int>> joined;
    for (const auto& span : spans) {
        if (!joined.isEmpty() && span.first <= joined.last().second + 1)
            joined.last().second = std::max(joined.last().second, span.second);
        else
            joined << span;
    }
    return joined;
}

}  // namespace

HallCards parseHallCards(const QString& typed, int highest) {
    static const QRegularExpression separators(QStringLiteral("[,、\\s]+"));
    HallCards parsed;
    QList<std::pair<int, int>> spans;
    for (const QString& item : plain(typed).split(separators, Qt::SkipEmptyParts)) {
        spans << parseItem(item, highest, parsed.refused);
        if (!parsed.refused.isEmpty()) return parsed;
    }
    parsed.spans = merged(spans);
    return parsed;
}

QString hallCardsText(const HallCards& cards) {
    QStringList items;
    for (const auto& [first, last] : cards.spans)
        items << (first == last ? QString::number(first)
                                : QStringLiteral("%1-%2").arg(first).arg(last));
    return items.join(QStringLiteral(", "));
}

QString keptHallCards(const QString& series) {
    return series.isEmpty() ? QString() : extras::text(keyOf(series)).trimmed();
}

bool keepHallCards(const QString& series, const QString& text) {
    if (series.isEmpty()) return false;
    return text.isEmpty() ? extras::forget(keyOf(series)) : extras::store(keyOf(series), text);
}

std::vector<int> cardsInPlay(const QString& series) {
    if (series.isEmpty()) return {};
    const int printed = printedCount(series);
    const HallCards hall = parseHallCards(keptHallCards(series), kMaxCards);
    std::vector<int> numbers;
    const auto hand = [&](int first, int last) {
        for (int number = first; number <= std::min(last, printed); ++number)
            numbers.push_back(number);
    };
    if (hall.everyPrinted() || !hall.refused.isEmpty())
        hand(1, printed);
    else
        for (const auto& [first, last] : hall.spans) hand(first, last);
    for (const int number : dealtNumbers(series)) numbers.push_back(number);
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

}  // namespace cards
