#include "guests/card.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "cards/card.h"
#include "cards/series.h"

namespace guests {

namespace {

QJsonArray cellsJson(const cards::Card& card) {
    QJsonArray rows;
    for (const auto& row : card) {
        QJsonArray numbers;
        for (const int cell : row) numbers.append(cell);
        rows.append(numbers);
    }
    return rows;
}

QByteArray compact(const QJsonObject& json) {
    return QJsonDocument(json).toJson(QJsonDocument::Compact);
}

}  // namespace

QByteArray cardJson(const QString& series, int number) {
    if (!cards::isIssued(series, number))
        return compact({{"number", number}, {"series", series}, {"reason", "not-issued"}});
    const cards::Pattern pattern = cards::pattern();
    return compact({{"number", number},
                    {"series", series},
                    {"cells", cellsJson(cards::deal(series, number))},
                    {"pattern", cards::patternKey(pattern)},
                    {"lines", cards::shapesJson(pattern)}});
}

}  // namespace guests
