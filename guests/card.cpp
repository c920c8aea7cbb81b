#include "guests/card.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "cards/cards.h"

namespace guests {

QByteArray cardJson(const QString& series, int number) {
    const cards::Card card = cards::deal(series, number);
    QJsonArray rows;
    for (const auto& row : card) {
        QJsonArray numbers;
        for (const int cell : row) numbers.append(cell);
        rows.append(numbers);
    }
    QJsonArray lines;
    for (int line = 0; line < cards::kLines; ++line) {
        QJsonArray cells;
        for (const cards::Cell cell : cards::cellsOf(line))
            cells.append(QJsonArray{cell.row, cell.column});
        lines.append(cells);
    }
    const QJsonObject json{
        {"number", number}, {"series", series}, {"cells", rows}, {"lines", lines}};
    return QJsonDocument(json).toJson(QJsonDocument::Compact);
}

}  // namespace guests
