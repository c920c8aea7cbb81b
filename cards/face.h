#pragma once

#include <QRectF>
#include <QString>

#include "cards/card.h"

class QPainter;

namespace cards {

// What a card says besides its numbers.
struct Face {
    int number = 0;
    QString series;
    QString message;  // the opening message
};

// The width to height of a card as drawn.
constexpr double kCardAspect = 900.0 / 1260.0;

// Draws the card centred in area, as large as fits. With a check, the drawn numbers are marked and
// the bingo lines highlighted.
void paintCard(QPainter& painter, const QRectF& area, const Card& card, const Face& face,
               const Check* check = nullptr);

// "No. 0037"
QString cardLabel(int number);

}  // namespace cards
