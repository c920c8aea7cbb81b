#include "cards/confirmations.h"

namespace cards {

QString cardName(const QString& series, int number) {
    return QStringLiteral("No. %1（シリーズ %2）").arg(number, 4, 10, QLatin1Char('0')).arg(series);
}

Confirmations& confirmations() {
    static Confirmations instance;
    return instance;
}

}  // namespace cards
