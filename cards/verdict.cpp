#include "cards/verdict.h"

#include <QStringList>

#include "cards/columns.h"

namespace cards {

QString lineName(int line) {
    if (line < 5) return QStringLiteral("横 %1").arg(line + 1);
    if (line < 10) return QStringLiteral("縦 %1").arg(QLatin1Char(letterOf(line - 5)));
    return line == 10 ? QStringLiteral("斜め ＼") : QStringLiteral("斜め ／");
}

namespace {

// What filled: its lines, or the shape itself when it is no lines.
QString wonName(const Check& check) {
    if (check.lines.isEmpty())
        return check.pattern == Pattern::Corners ? QStringLiteral("四隅") : QStringLiteral("全部");
    QStringList names;
    for (const int line : check.lines) names << lineName(line);
    return names.join(QStringLiteral("・"));
}

QString reachDetail(const Check& check) {
    QStringList numbers;
    for (const int number : check.wanted) numbers << QString::number(number);
    const QString which =
        numbers.size() == 1 ? QStringLiteral("%1 が出れば") : QStringLiteral("%1 のどれか");
    return QStringLiteral("あと 1 個でビンゴ（%1）")
        .arg(which.arg(numbers.join(QStringLiteral("・"))));
}

}  // namespace

QString bingoLine(const Check& check) {
    if (!check.bingo()) return QStringLiteral("まだビンゴではありません");
    return QStringLiteral("ビンゴ（%1 ― %2 番目の抽選）").arg(wonName(check)).arg(check.bingoAfter);
}

Verdict verdictOf(const Check& check, int drawnCount) {
    if (check.bingo())
        return {QStringLiteral("ビンゴ！"),
                QStringLiteral("%1 ― %2 番目の抽選でビンゴ（いまは %3 個抽選済み）")
                    .arg(wonName(check))
                    .arg(check.bingoAfter)
                    .arg(drawnCount)};
    if (check.reach > 0) return {QStringLiteral("リーチ"), reachDetail(check)};
    return {QString(), QStringLiteral("まだビンゴもリーチもありません")};
}

int typedCardNumber(const QString& typed) {
    QString digits = typed.trimmed();
    if (digits.isEmpty() || digits.size() > 4) return 0;
    // Full-width digits are rewritten in place as ASCII, so １２ becomes 12; a sign, an inner space
    // or a letter gives 0.
    for (QChar& c : digits) {
        if (c >= QChar(0xFF10) && c <= QChar(0xFF19)) c = QChar('0' + (c.unicode() - 0xFF10));
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return 0;
    }
    return digits.toInt();
}

QString badCardNumber() {
    return QStringLiteral("カード番号は 1 から %1 までの数字です。").arg(kMaxCards);
}

}  // namespace cards
