#pragma once

#include <QObject>
#include <QString>

namespace cards {

// "No. 0037（シリーズ K7QF）", as the winners' record names a card.
QString cardName(const QString& series, int number);

// The cards confirmed as winners, as they are: a check showed ビンゴ！. A confirmation is withdrawn
// when a number taken back or a change of series or pattern ends that bingo.
class Confirmations : public QObject {
    Q_OBJECT
public:
    void confirm(const QString& series, int number) { emit confirmed(cardName(series, number)); }
    void withdraw(const QString& series, int number) { emit withdrawn(cardName(series, number)); }
signals:
    void confirmed(const QString& card);
    void withdrawn(const QString& card);
};
Confirmations& confirmations();

}  // namespace cards
