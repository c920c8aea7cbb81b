#pragma once

#include <QList>
#include <QString>
#include <utility>
#include <vector>

// The cards handed out in the hall (拡張設定 → カード「会場で配ったカード」): a list of card
// numbers and ranges of the series in use, kept in korimbo.ini for each series, every printed
// card when the host set none. With the cards dealt to phones they are the cards in play.
namespace cards {

struct HallCards {
    QList<std::pair<int, int>> spans;  // first and last of each, ascending, apart
    QString refused;                   // why the text names no cards; empty when it does
    bool everyPrinted() const { return spans.isEmpty(); }
};

// Reads "1-120, 150、201〜250" (full-width digits too) for a series of which highest cards were
// printed; an empty text means every printed card.
HallCards parseHallCards(const QString& typed, int highest);
// As the settings keep and show it: "1-120, 150".
QString hallCardsText(const HallCards& cards);

// The text kept for series, empty when every printed card is in play.
QString keptHallCards(const QString& series);
// Keeps text for series, empty for every printed card; false when korimbo.ini cannot be written.
bool keepHallCards(const QString& series, const QString& text);

// The numbers of the cards of series in play, ascending: those handed out in the hall, no card
// beyond those printed, and every card dealt to a phone.
std::vector<int> cardsInPlay(const QString& series);

}  // namespace cards
